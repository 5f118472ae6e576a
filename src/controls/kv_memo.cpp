#include "controls/kv_memo.h"

TKVMemo::TKVMemo(TComponent* owner) : TUcMemo(owner) {
    SetKVFont(Font());
    Font().SetColor(clWindowText);
    SetColor(clWindow);
    SetWordWrap(true);
    SetScrollBars(TScrollStyle::ssNone);
}

void TKVMemo::SetEnabled(bool enabled) {
    TUcMemo::SetEnabled(enabled);
    SetColor(enabled ? clWindow : clBtnFace);
    Font().SetColor(clWindowText);
}
