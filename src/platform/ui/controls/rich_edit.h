#pragma once
// TRichEdit: an edit of several lines whose window keeps its paragraphs apart
// by a single CR, as a rich edit window does. The memo below it holds the
// text with CR LF (the view); this class answers in the window's units:
// its text, selection, lines (wrapped ones separate when WordWrap is on) and
// search all count one unit per line break. Any break put in (CR LF, CR, LF)
// becomes one paragraph break.
//
// Its text is formatted (rich_text_format.h): each character has its font,
// size, style and colour, each paragraph its alignment, indents and bullet.
// Document gives the text with its formats as shown; SelAttributes and
// Paragraph read and change the selection's, DefAttributes the whole text's.
// Typed text takes the format of the character before it. A text set as
// plain text (SetText, Lines) has the control's font.
#include <cstdint>
#include <vector>

#include "platform/graphics/font.h"
#include "platform/ui/controls/memo.h"
#include "platform/ui/controls/rich_text_format.h"

class TRichEdit;

// Which parts of a character format: for changing some and for asking
// which are the same over a selection (ConsistentAttributes).
enum TRichCharPart : uint32_t {
    rcpName = 1 << 0,
    rcpSize = 1 << 1,
    rcpBold = 1 << 2,
    rcpItalic = 1 << 3,
    rcpUnderline = 1 << 4,
    rcpStrikeOut = 1 << 5,
    rcpColor = 1 << 6,
    rcpAll = (1 << 7) - 1,
};

// The character format of a rich edit's selection (its first character, or
// at the caret the one typing would give) or of its whole text, in full:
// what the text leaves to the control comes from the control's font.
// Setting a part changes that part of the selection (at the caret: of what
// is typed next) or of the whole text.
class TTextAttributes {
public:
    TTextAttributes(TRichEdit& edit, bool wholeText) : FEdit(edit), FWholeText(wholeText) {}
    WideString Name() const { return Format().Name; }
    void SetName(const WideString& name);
    // Points.
    int Size() const { return Format().Size; }
    void SetSize(int size);
    TFontStyles Style() const;
    void SetStyle(TFontStyles style);
    TColor Color() const { return Format().Color; }
    void SetColor(TColor color);
    // The parts the same over every character of the selection (all of them
    // for the whole text or at the caret).
    uint32_t ConsistentAttributes() const;
    TRichCharFormat Format() const;
    void SetFormat(const TRichCharFormat& format, uint32_t parts);

private:
    TRichEdit& FEdit;
    bool FWholeText;
};

// The paragraph format of the selection's first paragraph; setting a part
// changes it in every paragraph the selection touches.
class TParaAttributes {
public:
    explicit TParaAttributes(TRichEdit& edit) : FEdit(edit) {}
    TAlignment Alignment() const { return Format().Alignment; }
    void SetAlignment(TAlignment alignment);
    // Points: the first line from the left indent, the others from the
    // left edge, every line's end from the right edge.
    int FirstIndent() const { return Format().FirstIndent; }
    void SetFirstIndent(int points);
    int LeftIndent() const { return Format().LeftIndent; }
    void SetLeftIndent(int points);
    int RightIndent() const { return Format().RightIndent; }
    void SetRightIndent(int points);
    TNumberingStyle Numbering() const { return Format().Numbering; }
    void SetNumbering(TNumberingStyle numbering);
    TRichParaFormat Format() const;

private:
    void Change(const std::function<void(TRichParaFormat&)>& change);
    TRichEdit& FEdit;
};

// The change notification bit of the event mask (EM_SETEVENTMASK).
inline constexpr uint32_t ENM_CHANGE = 0x1;
inline constexpr uint32_t ENM_SELCHANGE = 0x80000;

// A line of the window: where it starts and its units without its break.
struct TRichEditLine {
    int Start, Length;
};

struct TSearchTypes {
    bool WholeWord = false;
    bool MatchCase = false;
};

class TRichEdit : public TMemo {
public:
    explicit TRichEdit(TComponent* owner);
    TRichEdit(const TRichEdit&) = delete;
    TRichEdit& operator=(const TRichEdit&) = delete;
    ~TRichEdit() override;
    WideString ClassName() const override { return u"TRichEdit"; }

    // The text with its formats, as shown (its text is Text()).
    const TRichDocument& Document() const { return FDocument; }
    // How often Document was read anew from the view (a count for tests: a
    // change reads it once, whatever its lines).
    size_t DocumentReads() const { return FDocumentReads; }
    // A formatted text in place of the whole text: OnChange as SetText,
    // also when only the formats differ. Breaks inside a run (CR LF, CR,
    // LF) begin paragraphs of the run's paragraph format.
    void SetDocument(const TRichDocument& document);
    // A formatted text in place of the selection (a read-only edit refuses);
    // its first paragraph joins the paragraph of the selection, the others
    // keep their formats. The caret follows it.
    void SetSelDocument(const TRichDocument& document);
    // The selection with its formats (the paragraphs it touches, cut to it).
    TRichDocument SelDocument() const {
        return FDocument.Part(TMemo::SelStart(), TMemo::SelLength());
    }
    // Prints the formatted text, one page after another, on Printer() (a
    // PDF file when it names one), titled caption; raises EPrinter when
    // there is nowhere to print.
    void Print(const WideString& caption);
    TTextAttributes& SelAttributes() { return FSelAttributes; }
    TTextAttributes& DefAttributes() { return FDefAttributes; }
    TParaAttributes& Paragraph() { return FParagraph; }

    // Files and texts are read and written without formatting.
    bool PlainText = false;

    // The window's text: one CR between paragraphs.
    WideString ControlText() const;
    int ControlTextLength() const { return static_cast<int>(ControlText().size()); }
    void SetControlText(const WideString& text);
    // The selection as a range of the window's text (EM_EXGETSEL, EM_EXSETSEL).
    void GetControlSel(int& start, int& end) const;
    void SetControlSel(int start, int end);
    WideString ControlSelText() const;
    void SetControlSelText(const WideString& text);

    // The window's lines: a paragraph, or with WordWrap each piece of it that
    // fits the width (cut after a blank, or inside a word longer than the
    // width). A text ending with a break has an empty last line.
    std::vector<TRichEditLine> ControlLines() const;
    int ControlLineCount() const { return static_cast<int>(ControlLines().size()); }
    // The line holding a position (EM_EXLINEFROMCHAR); positions past the
    // end are on the last line.
    int LineFromChar(int position) const;
    // The position where a line starts (EM_LINEINDEX); -1 past the last.
    int LineIndex(int line) const;
    // The units of a line without its break; 0 past the last.
    int LineLength(int line) const;
    // The first match of text in [start, end) of the window's text (end -1:
    // to the end); -1 when there is none. Without MatchCase, case is ignored
    // unit by unit; WholeWord wants no letter or digit on either side.
    int FindText(const WideString& text, int start, int end, TSearchTypes options) const;

    uint32_t EventMask() const { return FEventMask; }
    void SetEventMask(uint32_t mask) { FEventMask = mask; }
    // The selection moved (with ENM_SELCHANGE in the mask).
    TNotifyEvent OnSelectionChange;

protected:
    // OnChange only with ENM_CHANGE in the event mask.
    void Change() override;
    void ShowText() override;
    // A view made anew shows the formatted text the old one showed.
    void ViewCreated() override;

private:
    friend class TTextAttributes;
    friend class TParaAttributes;
    int WrapWidth() const;
    void SelectionChange();
    // Follows the view's text and formats into Document.
    void FollowView();
    void ReadDocument();

    uint32_t FEventMask = ENM_CHANGE | ENM_SELCHANGE;
    TRichDocument FDocument;
    size_t FDocumentReads = 0;
    // The document ShowText shows (during SetDocument).
    const TRichDocument* FShowing = nullptr;
    TTextAttributes FSelAttributes{*this, false};
    TTextAttributes FDefAttributes{*this, true};
    TParaAttributes FParagraph{*this};
};
