#pragma once
// TRichEdit: an edit of several lines whose window keeps its paragraphs apart
// by a single CR, as a rich edit window does. The memo below it holds the
// text with CR LF (the view); this class answers in the window's units:
// its text, selection, lines (wrapped ones separate when WordWrap is on) and
// search all count one unit per line break. Any break put in (CR LF, CR, LF)
// becomes one paragraph break.
#include <cstdint>
#include <vector>

#include "platform/ui/memo.h"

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
    WideString ClassName() const override { return u"TRichEdit"; }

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

private:
    int WrapWidth() const;
    void SelectionChange();

    uint32_t FEventMask = ENM_CHANGE | ENM_SELCHANGE;
};
