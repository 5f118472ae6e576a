/*
 * Pairs texts with integers by keeping FValues parallel to the base class's items, index for
 * index, so code that adds, copies or clears items must change both. SetItem and GetText search
 * from the front, while GetValueForText and SetValue search from the end, which matters once a
 * value or a text occurs twice. Drawing and fitting use the texts alone.
 */
#include "controls/kv_combo_box.h"

#include <algorithm>

#include "unicode/controls/uc_canvas_text.h"

TKVComboBox::TKVComboBox(TComponent* owner) : TUcComboBox(owner) {
    SetKVFont(Font());
    SetStyle(TComboBoxStyle::csDropDownList);
    SetOwnerDraw(true);
    SetItemHeight(15);
    SetDropDownCount(8);
}

void TKVComboBox::DrawItem(int index, const TRect& rect, TOwnerDrawState state) {
    TCanvas& canvas = Canvas();
    const bool enabled = Enabled() && !state.Disabled;
    canvas.Brush().SetStyle(TBrushStyle::bsSolid);
    // Disabled wins over selected: such an item gets the button face and the plain text colour.
    canvas.Brush().SetColor(!enabled ? clBtnFace : state.Selected ? clActiveCaption : clWindow);
    canvas.Font().SetColor(enabled && state.Selected ? clCaptionText : clWindowText);
    if (index >= 0 && index < static_cast<int>(Items().size()))
        WideCanvasTextRect(canvas, rect, rect.Left + 1, rect.Top + 1,
                           Items()[static_cast<size_t>(index)]);
    else
        canvas.FillRect(rect);
    if (OnDrawItem) OnDrawItem(this, index, rect, state);
}

WideString TKVComboBox::Replace(const WideString& text, const WideString& oldText,
                                const WideString& newText) {
    // An empty search text would be found at the same place for ever.
    if (oldText.empty()) return text;
    WideString result;
    size_t from = 0;
    for (size_t at = text.find(oldText); at != WideString::npos; at = text.find(oldText, from)) {
        result += text.substr(from, at - from) + newText;
        // The search goes on behind the match in the source text, so inserted text is not searched
        // again: "a" can become "aa".
        from = at + oldText.size();
    }
    return result + text.substr(from);
}

void TKVComboBox::SetItem(int32_t value, const WideString& text) {
    // The item holds the changed text, so GetValueForText finds it only by "A / B", not by its two
    // lines.
    const WideString shown = Replace(text, u"\r\n", u" / ");
    for (size_t i = 0; i < FValues.size() && i < Items().size(); ++i) {
        if (FValues[i] != value) continue;
        SetItemText(static_cast<int>(i), shown);
        return;
    }
    AddItem(shown);
    if (Items().size() == 1) SetItemIndex(0);
    FValues.push_back(value);
}

void TKVComboBox::CopyItems(const TKVComboBox& other) {
    // Clearing the items first would empty the source as well.
    if (&other == this) return;
    TUcComboBox::ClearItems();
    for (const WideString& item : other.Items())
        AddItem(item);
    FValues = other.FValues;
}

void TKVComboBox::ClearItems() {
    TUcComboBox::ClearItems();
    FValues.clear();
}

// 0 also answers an index outside the values, such as -1 for no selection, so it cannot be told
// from an item whose value is 0.
int32_t TKVComboBox::GetValueByIndex(int index) const {
    return index >= 0 && index < static_cast<int>(FValues.size())
               ? FValues[static_cast<size_t>(index)]
               : 0;
}

int32_t TKVComboBox::GetValueForText(const WideString& text) const {
    for (int i = static_cast<int>(Items().size()) - 1; i >= 0; --i)
        if (Items()[static_cast<size_t>(i)] == text) return GetValueByIndex(i);
    return 0;
}

WideString TKVComboBox::GetText(int32_t value) const {
    for (size_t i = 0; i < FValues.size() && i < Items().size(); ++i)
        if (FValues[i] == value) return Items()[i];
    return {};
}

int32_t TKVComboBox::GetValue() const { return GetValueByIndex(ItemIndex()); }

void TKVComboBox::SetValue(int32_t value) {
    const int count = static_cast<int>(std::min(Items().size(), FValues.size()));
    // With the values 1, 2, 1, SetValue(1) selects index 2, while GetText(1) gives the text at
    // index 0.
    for (int i = count - 1; i >= 0; --i) {
        if (FValues[static_cast<size_t>(i)] != value) continue;
        SetItemIndex(i);
        return;
    }
    SetItemIndex(Items().empty() ? -1 : 0);
}

int TKVComboBox::FittingWidth() {
    // The text is drawn a pixel into the field; room before the button.
    constexpr int kTextRoom = 1 + 4;
    TCanvas& canvas = Canvas();
    canvas.Font().Assign(&Font());
    int widest = 0;
    for (const WideString& item : Items())
        widest = std::max(widest, canvas.TextWidth(item));
    // Width less FieldWidth is what the box needs around its field: width 100, field 80 and a
    // widest text of 90 give 90 + 5 + 20 = 115.
    return std::max(Width(), widest + kTextRoom + Width() - FieldWidth());
}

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
