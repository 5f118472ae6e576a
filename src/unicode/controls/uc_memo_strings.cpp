/*
 * Serves a memo's text as a list of strings by turning a line index into a start and a length
 * within that text. Reads cut that range out; edits hand it to Replace, which selects it in the
 * memo and writes over it. No offsets are kept between calls: the memo's line starts are asked
 * afresh each time.
 */
#include "unicode/controls/uc_memo_strings.h"

#include "platform/graphics/graphics_errors.h"

namespace {

constexpr int kLongestLine = 65535;
constexpr char16_t kLineBreak[] = u"\r\n";

// The memo's own lines: an empty text has one, and a final CR LF is
// followed by an empty one.
int MemoLines(const TMemo& memo) { return static_cast<int>(memo.LineStarts().size()); }

} // namespace

int UcMemo_LineStart(const TMemo& memo, int index) {
    if (index < 0 || index >= MemoLines(memo)) return -1;
    return memo.LineStarts()[index];
}

int UcMemo_LineLength(const TMemo& memo, int index, int start) {
    if (start == -1) start = UcMemo_LineStart(memo, index);
    const WideString& text = memo.Text();
    // A missing line is still -1 after the lookup above and gets length 0, as does a start past
    // the text's end.
    if (start < 0 || static_cast<size_t>(start) > text.size()) return 0;
    if (start == UcMemo_LineStart(memo, index)) {
        // The line's end is known: the next line's start, less its CR LF.
        const bool last = index + 1 == MemoLines(memo);
        return (last ? static_cast<int>(text.size()) : memo.LineStarts()[index + 1] - 2) - start;
    }
    const size_t end = text.find(kLineBreak, static_cast<size_t>(start));
    return static_cast<int>((end == WideString::npos ? text.size() : end) - start);
}

int TUcMemoStrings::GetCount() const {
    const WideString& text = FMemo.Text();
    const bool lastEmpty = text.empty() || text.ends_with(kLineBreak);
    return MemoLines(FMemo) - (lastEmpty ? 1 : 0);
}

WideString TUcMemoStrings::Get(int index) const {
    const int start = UcMemo_LineStart(FMemo, index);
    const int length = UcMemo_LineLength(FMemo, index, start);
    // Also stops a missing line, whose start of -1 must not reach substr.
    if (length == 0) return {};
    if (length > kLongestLine) throw EOutOfResources(u"Ligne trop longue");
    return FMemo.Text().substr(start, length);
}

void TUcMemoStrings::Put(int index, const WideString& s) {
    const int start = UcMemo_LineStart(FMemo, index);
    if (start >= 0) Replace(start, UcMemo_LineLength(FMemo, index, start), s);
}

void TUcMemoStrings::Insert(int index, const WideString& s) {
    if (index < 0) return;
    int start = UcMemo_LineStart(FMemo, index);
    if (start >= 0) return Replace(start, 0, s + kLineBreak);
    // Past the last line: after it, whether it holds text or not.
    const int last = MemoLines(FMemo) - 1;
    start = UcMemo_LineStart(FMemo, last);
    // With the text "a", inserting "b" at index 5 gives "a\r\nb".
    Replace(start + UcMemo_LineLength(FMemo, last, start), 0, kLineBreak + s);
}

void TUcMemoStrings::Delete(int index) {
    const int start = UcMemo_LineStart(FMemo, index);
    if (start < 0) return;
    const int length = UcMemo_LineLength(FMemo, index, start);
    // Text after the line means that a CR LF follows, which goes with the line.
    const bool broken = static_cast<size_t>(start) + length < FMemo.Text().size();
    if (broken) return Replace(start, length + 2, u"");
    // It takes the break before it instead: deleting "b" from "a\r\nb" removes 3 units from offset
    // 1 and leaves "a".
    if (start >= 2) return Replace(start - 2, length + 2, u""); // the last line
    Replace(start, length, u"");
}

void TUcMemoStrings::SetTextStr(const WideString& text) {
    const WideString adjusted = UcAdjustLineBreaks(text, LineBreakStyle);
    if (adjusted != GetTextStr()) FMemo.SetText(adjusted);
}

void TUcMemoStrings::Replace(int start, int length, const WideString& text) {
    FMemo.SetSelStart(start);
    FMemo.SetSelLength(length);
    FMemo.SetSelText(text);
}
