/*
 * Limits the memo's text to MaxLine lines at two moments: KeyDown swallows Enter once the text is
 * full, and DoExit trims what arrived by other ways. Counting and splitting lines are handed to
 * TKVStringGrid.
 */
#include "controls/kv_memo.h"

#include "controls/kv_string_grid.h"

TKVMemo::TKVMemo(TComponent* owner) : TUcMemo(owner) {
    SetKVFont(Font());
    Font().SetColor(clWindowText);
    SetColor(clWindow);
    SetWordWrap(true);
    SetScrollBars(TScrollStyle::ssNone);
}

WideString TKVMemo::KVcut(const WideString& text, int n) { return TKVStringGrid::Cut(text, n); }

int TKVMemo::CountLines(const WideString& text) { return TKVStringGrid::CountLines(text); }

WideString TKVMemo::GetLine(const WideString& text, int n) {
    return TKVStringGrid::GetLine(text, n);
}

void TKVMemo::SetEnabled(bool enabled) {
    TUcMemo::SetEnabled(enabled);
    SetColor(enabled ? clWindow : clBtnFace);
    Font().SetColor(clWindowText);
}

void TKVMemo::KeyDown(uint16_t& key, TShiftState shift) {
    if (key == VK_RETURN && MaxLine > 0 && CountLines(Text()) >= MaxLine) key = 0;
    TUcMemo::KeyDown(key, shift);
}

// A limit of none or fewer lines would cut the whole text: no limit then.
void TKVMemo::DoExit() {
    // The base class's exit handling runs before the cut, so it still sees the whole text.
    TUcMemo::DoExit();
    if (MaxLine <= 0 || CountLines(Text()) <= MaxLine) return;
    WideString kept = GetLine(Text(), 1);
    // With MaxLine 2, "a", "b", "c" on three lines become "a" CR LF "b", with no break at the end.
    for (int line = 2; line <= MaxLine; ++line)
        kept += u"\r\n" + GetLine(Text(), line);
    SetText(kept);
}
