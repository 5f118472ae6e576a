#include "controls/kv_edit_num.h"

TKVEditNum::TKVEditNum(TComponent* owner) : TKVCustomEdit(owner) {
    SetWidth(60);
    SetMaxLength(5);
    SetText(u"0");
}

void TKVEditNum::SetDecimal(int32_t decimal) { FDecimal = decimal; }
void TKVEditNum::SetMinimum(int32_t minimum) { FMinimum = minimum; }
void TKVEditNum::SetMaximum(int32_t maximum) { FMaximum = maximum; }
int32_t TKVEditNum::GetValue() const { return 0; }
void TKVEditNum::SetValue(int32_t value) { (void)value; }
int32_t TKVEditNum::GetCurrentValue() const { return 0; }
void TKVEditNum::Increment(int32_t delta) { (void)delta; }
std::string TKVEditNum::Replace(const std::string& text, const std::string& oldText,
                                const std::string& newText) {
    (void)oldText;
    (void)newText;
    return text;
}
char16_t TKVEditNum::DecimalSeparator() { return u'.'; }
void TKVEditNum::KeyPress(char16_t& key) { TKVCustomEdit::KeyPress(key); }
void TKVEditNum::DoExit() { TKVCustomEdit::DoExit(); }
void TKVEditNum::Change() { TKVCustomEdit::Change(); }
void TKVEditNum::UpdateMaxLength() {}
