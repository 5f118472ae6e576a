#pragma once
// The clipboard: its text, wide both ways, and its pictures
// (TPictureClipboard).
#include <cstddef>
#include <string>

#include "platform/graphics/clipboard_pictures.h"
#include "platform/rtl/string_types.h"

// The most bytes of rich text taken from the clipboard: what another program
// puts there is outside input.
inline constexpr size_t kMaxClipboardRichTextBytes = size_t{64} << 20;

class TClipboard : public TPictureClipboard {
public:
    WideString AsText() const;
    void SetAsText(const WideString& text);
    bool HasText() const;
    // The text and, beside it, the same as rich text (RTF, "text/rtf"), as a
    // rich edit copies its selection; an empty rich text puts the text alone.
    void SetAsTextAndRichText(const WideString& text, const std::string& richText);
    // The clipboard's rich text; false when it holds none (or more than
    // kMaxClipboardRichTextBytes).
    bool GetRichText(std::string& richText) const;
};

// The program's one clipboard.
TClipboard& Clipboard();
