/*
 * Gives the edits their common font and window colours, keeps the background in step with the
 * enabled state and records focus as enter and exit are reported.
 */
#include "controls/kv_edit.h"

#include "platform/rtl/show_message.h"

void TKVBinding::SetDBIndex(const std::string& value) {
    if (value.size() > 32) {
        ShowMessage(u"setdbindex : value not permit");
        return;
    }
    FDBIndex = value;
}

void SetKVFont(TFont& font) {
    font.SetName(u"Microsoft Sans Serif");
    font.SetHeight(-11);
}

TKVCustomEdit::TKVCustomEdit(TComponent* owner) : TUcEdit(owner) {
    SetKVFont(Font());
    Font().SetColor(clWindowText);
    SetColor(clWindow);
}

void TKVCustomEdit::SetEnabled(bool enabled) {
    TUcEdit::SetEnabled(enabled);
    SetColor(Enabled() ? clWindow : clBtnFace);
}

void TKVCustomEdit::Increment(int32_t /*delta*/) {}

void TKVCustomEdit::SetFontColor(TColor color) { Font().SetColor(color); }

void TKVCustomEdit::DoEnter() {
    // Set before the inherited enter, so that whatever it runs already sees HasFocus as true.
    FHasFocus = true;
    TUcEdit::DoEnter();
}

void TKVCustomEdit::DoExit() {
    FHasFocus = false;
    TUcEdit::DoExit();
}

TKVEditAlpha::TKVEditAlpha(TComponent* owner) : TKVCustomEdit(owner) { SetWidth(180); }
