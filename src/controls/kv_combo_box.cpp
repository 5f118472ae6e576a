#include "controls/kv_combo_box.h"

TKVComboBox::TKVComboBox(TComponent* owner) : TUcComboBox(owner) {
    SetKVFont(Font());
    SetStyle(TComboBoxStyle::csDropDownList);
}

WideString TKVComboBox::Replace(const WideString& text, const WideString& oldText,
                                const WideString& newText) {
    if (oldText.empty()) return text;
    WideString result;
    size_t from = 0;
    for (size_t at = text.find(oldText); at != WideString::npos; at = text.find(oldText, from)) {
        result += text.substr(from, at - from) + newText;
        from = at + oldText.size();
    }
    return result + text.substr(from);
}

void TKVComboBox::SetItem(int32_t value, const WideString& text) {
    (void)value;
    (void)text;
}

void TKVComboBox::CopyItems(const TKVComboBox& other) { (void)other; }

void TKVComboBox::ClearItems() {
    TUcComboBox::ClearItems();
    FValues.clear();
}

int32_t TKVComboBox::GetValueByIndex(int index) const {
    return index >= 0 && index < static_cast<int>(FValues.size())
               ? FValues[static_cast<size_t>(index)]
               : 0;
}

int32_t TKVComboBox::GetValueForText(const WideString& text) const {
    (void)text;
    return 0;
}

WideString TKVComboBox::GetText(int32_t value) const {
    (void)value;
    return {};
}

int32_t TKVComboBox::GetValue() const { return GetValueByIndex(ItemIndex()); }

void TKVComboBox::SetValue(int32_t value) { (void)value; }

void TKVComboBox::SetEnabled(bool enabled) {
    TUcComboBox::SetEnabled(enabled);
    SetColor(Enabled() ? clWindow : clBtnFace);
    Font().SetColor(clWindowText);
}

TKVComboBoxText::TKVComboBoxText(TComponent* owner) : TUcComboBox(owner) {
    SetKVFont(Font());
    SetStyle(TComboBoxStyle::csDropDown);
}

void TKVComboBoxText::SetEnabled(bool enabled) {
    TUcComboBox::SetEnabled(enabled);
    SetColor(Enabled() ? clWindow : clBtnFace);
    Font().SetColor(clWindowText);
}
