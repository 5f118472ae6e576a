#pragma once
// Formatted text as the rich edit keeps it: paragraphs, each with its
// alignment, indents and numbering, made of runs of characters that share a
// font, a size, a style and a colour. Plain data, read and written as rich
// text (RTF) by the wide layer and shown by the rich edit.
#include <vector>

#include "platform/graphics/colors.h"
#include "platform/rtl/string_types.h"
#include "platform/ui/ui_types.h"

struct TRichCharFormat {
    // The font's family; empty: the control's font.
    WideString Name;
    // Points; 0: the control's font size.
    int Size = 0;
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool StrikeOut = false;
    // clDefault: the control's font colour.
    TColor Color = clDefault;
    bool operator==(const TRichCharFormat&) const = default;
};

enum class TNumberingStyle { nsNone, nsBullet };

struct TRichParaFormat {
    TAlignment Alignment = TAlignment::taLeftJustify;
    // In points: the first line from the left indent, the other lines from
    // the left edge, the right edge of every line from the right.
    int FirstIndent = 0;
    int LeftIndent = 0;
    int RightIndent = 0;
    TNumberingStyle Numbering = TNumberingStyle::nsNone;
    bool operator==(const TRichParaFormat&) const = default;
};

struct TRichRun {
    WideString Text;
    TRichCharFormat Format;
    bool operator==(const TRichRun&) const = default;
};

struct TRichParagraph {
    std::vector<TRichRun> Runs;
    TRichParaFormat Format;
    bool operator==(const TRichParagraph&) const = default;
};

// At least one paragraph; the paragraphs are separated by one break each.
struct TRichDocument {
    std::vector<TRichParagraph> Paragraphs{1};
    bool operator==(const TRichDocument&) const = default;
    // The characters with CR LF between paragraphs.
    WideString PlainText() const;
    // Adds text in a format to the last paragraph (joined to its last run
    // when that has the same format).
    void Append(const WideString& text, const TRichCharFormat& format);
    // The part [start, start + length) of PlainText with its formats: the
    // paragraphs it touches, with their formats, cut to it (a break inside
    // it separates two of them).
    TRichDocument Part(int start, int length) const;
};
