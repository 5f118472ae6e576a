#pragma once
// TKVComboBox: a drop-down list whose items pair a text with an integer
// value; dialogs fill it with (value, text) pairs and read and write the
// value, never the index. TKVComboBoxText: a combo box with free text.
// Filling and setting in code fire nothing; a person's choice fires OnSelect
// (or OnChange without one). Its items are owner-drawn, 15 pixels high, 8
// at most in the open list: the selected one in the caption colours, then
// OnDrawItem may draw over each.
#include <cstdint>
#include <vector>

#include "controls/kv_edit.h"

class TKVComboBox : public TUcComboBox, public TKVBinding {
public:
    explicit TKVComboBox(TComponent* owner);
    WideString ClassName() const override { return u"TKVComboBox"; }

    // Replaces the text of the first item of that value, or appends an item
    // (the first item of an empty box is selected). CR LF shows as " / ".
    void SetItem(int32_t value, const WideString& text);
    void CopyItems(const TKVComboBox& other);
    void ClearItems();
    int32_t GetValueByIndex(int index) const;
    // The value of the last item of exactly that text, 0 when none.
    int32_t GetValueForText(const WideString& text) const;
    // The text of the first item of that value, "" when none.
    WideString GetText(int32_t value) const;
    // The selected item's value, 0 when none.
    int32_t GetValue() const;
    // Selects the last item of that value, or the first item when none has it.
    void SetValue(int32_t value);
    const std::vector<int32_t>& Values() const { return FValues; }

    // The least width (never less than the box's) at which every item's
    // text keeps clear of the field's edge and the drop button: a dialog
    // widens its box so for a long translation.
    int FittingWidth();

    void SetEnabled(bool enabled) override;
    static WideString Replace(const WideString& text, const WideString& oldText,
                              const WideString& newText);

protected:
    // No item (-1, or an index past the items) fills the rectangle alone.
    void DrawItem(int index, const TRect& rect, TOwnerDrawState state) override;

private:
    std::vector<int32_t> FValues;
};

class TKVComboBoxText : public TUcComboBox, public TKVBinding {
public:
    explicit TKVComboBoxText(TComponent* owner);
    WideString ClassName() const override { return u"TKVComboBoxText"; }
    void SetEnabled(bool enabled) override;
};
