#pragma once
// TUcComboBox: a combo box whose wide items (each with an object beside it)
// are read and written through GetItems(), the one item model of the wide
// list controls. Clearing the items keeps the text. A list-only box
// searches its items as a person types: the keys typed within 1,250 ms of
// each other make one prefix, a longer pause starts a new one (the tick
// comes from the current clock). An editable box completes what is typed
// with the first item it starts (ignoring case): the typed part keeps its
// case unless GetAutoComplete_PreserveDataEntryCase says no, and the rest
// is selected. A choice made by the search or the completion fires Click,
// then OnSelect (OnChange without it), only when the choice changed.
#include "platform/ui/controls/std_controls.h"
#include "unicode/controls/uc_item_strings.h"
#include "unicode/controls/uc_list_control.h"
#include "unicode/controls/uc_wide_control.h"

// The combo's wide items over the platform combo's own: a text read outside
// the list is empty, and clearing keeps the combo's text.
class TUcComboBoxStrings : public TUcItemStrings {
public:
    TUcComboBoxStrings(IUcItemStore& store, TComboBox& comboBox)
        : TUcItemStrings(store), FComboBox(comboBox) {}
    WideString ClassName() const override { return u"TUcComboBoxStrings"; }
    WideString Get(int index) const override;
    void Clear() override;

private:
    TComboBox& FComboBox;
};

class TUcComboBox : public TUcWideControl<TComboBox>,
                    public IWideCustomListControl,
                    private IUcItemStore {
public:
    // The pause that starts a new search of a list-only box.
    static constexpr uint32_t kSearchPauseMs = 1250;

    explicit TUcComboBox(TComponent* owner);
    WideString ClassName() const override { return u"TUcComboBox"; }

    TUcStrings& GetItems() { return FWideItems; }
    void SetItems(const TWideStrings& items) { FWideItems.Assign(&items); }
    using TComboBox::AddItem;
    void AddItem(const WideString& item, TObject* object) override {
        FWideItems.AddObject(item, object);
    }
    // Adds the selected item with its object to another list control.
    void CopySelection(TControl& destination);
    // The selected part of an editable box's text; empty in a list-only box.
    WideString GetSelText() const;
    // Replaces the selected part of an editable box's text, the caret after
    // it, then OnChange; a list-only box is left as it is.
    void SetSelText(const WideString& text);

    bool AutoComplete = true;
    bool AutoDropDown = false;

    void KeyPress(char16_t& key) override;

protected:
    // The first item from after start (-1: from the first) whose text
    // starts with text, ignoring case, wrapping round; -1 for none.
    virtual int FindString(const WideString& text, int start) const;
    // Fires OnSelect, else OnChange.
    virtual void Select();
    virtual bool GetAutoComplete_PreserveDataEntryCase() const { return true; }
    virtual bool GetAutoComplete_UniqueMatchOnly() const { return false; }
    // Chooses the first item (the only one with uniqueOnly) starting with
    // text; Click and Select when the choice changed. False when there is
    // none.
    bool SelectMatch(const WideString& text, bool preserveCase, bool uniqueOnly);

private:
    int ItemCount() const override { return static_cast<int>(Items().size()); }
    WideString ItemText(int index) const override { return Items()[static_cast<size_t>(index)]; }
    TObject* ItemData(int index) const override { return ItemObject(index); }
    void SetItemData(int index, TObject* object) override { SetItemObject(index, object); }
    bool ItemSelected(int index) const override { return ItemIndex() == index; }
    void SetItemSelected(int index, bool selected) override;
    void InsertItemAt(int index, const WideString& text, TObject* object) override {
        InsertItem(index, text, object);
    }
    void DeleteItemAt(int index) override { DeleteItem(index); }
    void ClearItemsAll() override { ClearItems(); }
    void TypeAhead(char16_t& key);
    void Complete(char16_t& key);
    int UniqueMatch(const WideString& text) const;

    TUcComboBoxStrings FWideItems;
    WideString FSearchText;
    uint32_t FLastKeyTime = 0;
    bool FSearched = false; // FLastKeyTime holds a key
};
