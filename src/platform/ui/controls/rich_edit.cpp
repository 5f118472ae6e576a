/*
 * Answers a rich edit's questions in window units, where a paragraph break counts as one, over a
 * memo text that holds CR LF. WithBreaks converts whole texts and Walk converts positions, so
 * text, selection, lines and search agree with each other. Nothing converted is kept: ControlText
 * and ControlLines work from the memo's text at each call, and the line queries measure the lines
 * again each time.
 */
#include "platform/ui/controls/rich_edit.h"

#include <algorithm>
#include <limits>
#include <string_view>

#include "platform/graphics/bitmap.h"
#include "platform/ui/controls/text_search.h"

namespace {

bool IsBreak(char16_t c) { return c == u'\r' || c == u'\n'; }

// The units of a break starting at i: CR LF two, a lone CR or LF one.
size_t BreakSize(const WideString& text, size_t i) {
    return text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n' ? 2 : 1;
}

// Every break (CR LF, a lone CR or LF) as lineBreak: CR LF in the memo's
// form, CR in the window's.
WideString WithBreaks(const WideString& text, std::u16string_view lineBreak) {
    WideString result;
    result.reserve(text.size() + text.size() / 8);
    for (size_t i = 0; i < text.size(); ++i) {
        if (!IsBreak(text[i])) {
            result += text[i];
            continue;
        }
        result += lineBreak;
        // The loop's own step takes the last unit of the break, so CR LF yields one lineBreak,
        // while LF CR yields two.
        i += BreakSize(text, i) - 1;
    }
    return result;
}

// A position in the memo's text and the same in the window's, where a break
// is one unit.
struct TBothPositions {
    int Memo = 0;
    int Control = 0;
};

// Walks the memo's text a window unit at a time until either position is
// reached (or the text's end).
TBothPositions Walk(const WideString& memo, int memoPosition, int controlPosition) {
    // In "a", CR, LF, "b" the memo position 3 is the window position 2. A memo position between CR
    // and LF also gives 2, since a break is stepped over whole. Positions past the text stop at
    // its end.
    size_t i = 0;
    int control = 0;
    for (; i < memo.size() && static_cast<int>(i) < memoPosition && control < controlPosition;
         ++control)
        i += IsBreak(memo[i]) ? BreakSize(memo, i) : 1;
    return {static_cast<int>(i), control};
}

constexpr int kNoBound = std::numeric_limits<int>::max();

// The window's position of a position in the memo's text, and back.
int ToControl(const WideString& memo, int position) {
    return Walk(memo, position, kNoBound).Control;
}

int ToMemo(const WideString& memo, int position) { return Walk(memo, kNoBound, position).Memo; }

} // namespace

// While TMemo is being constructed a virtual call doesn't reach this class's ViewCreated, so the
// first view is followed from here.
TRichEdit::TRichEdit(TComponent* owner) : TMemo(owner) { FollowView(); }

WideString TRichEdit::ControlText() const { return WithBreaks(Text(), u"\r"); }

void TRichEdit::SetControlText(const WideString& text) {
    SetText(WithBreaks(text, u"\r\n"));
    SelectionChange();
}

void TRichEdit::GetControlSel(int& start, int& end) const {
    start = ToControl(Text(), SelStart());
    end = ToControl(Text(), SelStart() + SelLength());
}

void TRichEdit::SetControlSel(int start, int end) {
    // Clamped in window units before converting; a negative end means the end of the text, and an
    // end before start gives an empty selection.
    const int length = ControlTextLength();
    start = std::clamp(start, 0, length);
    end = end < 0 ? length : std::clamp(end, start, length);
    SetSelStart(ToMemo(Text(), start));
    // Measured from the start just set, so the start must be set first. The length is in memo
    // units and counts two for each CR LF inside the selection.
    SetSelLength(ToMemo(Text(), end) - SelStart());
    SelectionChange();
}

WideString TRichEdit::ControlSelText() const {
    int start = 0, end = 0;
    GetControlSel(start, end);
    return ControlText().substr(start, end - start);
}

void TRichEdit::SetControlSelText(const WideString& text) {
    if (ReadOnly()) return;
    SetSelText(WithBreaks(text, u"\r\n"));
    SelectionChange();
}

void TRichEdit::Change() {
    // The mask holds back only the notification; the text has changed all the same.
    if (FEventMask & ENM_CHANGE) TMemo::Change();
}

void TRichEdit::SelectionChange() {
    if ((FEventMask & ENM_SELCHANGE) && OnSelectionChange) OnSelectionChange(this);
}

// At least 1, so a very narrow control still has a width to wrap to.
int TRichEdit::WrapWidth() const { return std::max(1, ClientWidth() - 6); }

std::vector<TRichEditLine> TRichEdit::ControlLines() const {
    const WideString text = ControlText();
    std::vector<TRichEditLine> lines;
    TBitmap measure;
    measure.Canvas().Font().Assign(&Font());
    auto width = [&](int from, int count) {
        return measure.Canvas().TextWidth(text.substr(from, count));
    };
    int start = 0;
    for (;;) {
        const size_t cr = text.find(u'\r', start);
        const int end =
            cr == WideString::npos ? static_cast<int>(text.size()) : static_cast<int>(cr);
        int from = start;
        // Each turn cuts one piece off the front of the paragraph, until the rest fits or WordWrap
        // is off.
        while (WordWrap() && width(from, end - from) > WrapWidth()) {
            // The longest piece that fits, found by halves; at least one unit.
            int low = 1, high = end - from;
            while (low < high) {
                // Rounded up, so that low = mid always moves on; rounded down, low 1 and high 2
                // would repeat for ever. Starting low at 1 makes each piece take at least one
                // unit, however narrow the window.
                const int mid = (low + high + 1) / 2;
                if (width(from, mid) <= WrapWidth())
                    low = mid;
                else
                    high = mid - 1;
            }
            int cut = from + low;
            if (text[cut] == u' ') {
                // Blanks at the cut stay on the line they end, even past the width, so the next
                // line starts with a word.
                while (cut < end && text[cut] == u' ')
                    ++cut;
            } else {
                // Otherwise back to just after the last blank of this piece: with room for four
                // units "ab cd" gives "ab " and "cd". With no blank in the piece the word itself
                // is cut at the width.
                const size_t blank = text.find_last_of(u" \t", cut - 1);
                if (blank != WideString::npos && static_cast<int>(blank) >= from)
                    cut = static_cast<int>(blank) + 1;
            }
            // The cut took in all that was left, so the rest is pushed below as the paragraph's
            // last line.
            if (cut >= end) break;
            lines.push_back({from, cut - from});
            from = cut;
        }
        lines.push_back({from, end - from});
        // Only the piece without a CR after it ends the loop, so an empty text has one empty line
        // and a text ending with CR has an empty last one.
        if (cr == WideString::npos) return lines;
        start = end + 1;
    }
}

int TRichEdit::LineFromChar(int position) const {
    const std::vector<TRichEditLine> lines = ControlLines();
    int line = 0;
    while (line + 1 < static_cast<int>(lines.size()) && lines[line + 1].Start <= position)
        ++line;
    return line;
}

int TRichEdit::LineIndex(int line) const {
    const std::vector<TRichEditLine> lines = ControlLines();
    return line >= 0 && line < static_cast<int>(lines.size()) ? lines[line].Start : -1;
}

int TRichEdit::LineLength(int line) const {
    const std::vector<TRichEditLine> lines = ControlLines();
    return line >= 0 && line < static_cast<int>(lines.size()) ? lines[line].Length : 0;
}

int TRichEdit::FindText(const WideString& text, int start, int end, TSearchTypes options) const {
    // Searches the converted text, so start, end and the result are window positions that
    // SetControlSel takes as they are.
    return ui::FindInText(ControlText(), text, start, end,
                          {.MatchCase = options.MatchCase, .WholeWord = options.WholeWord});
}
