#pragma once
// TUcListBox: a list of wide items, each with an object beside it, drawn on
// the control's canvas one line of ItemHeight pixels each from TopIndex.
// A click or the arrow keys select an item and fire OnClick. With
// MultiSelect and ExtendedSelect a click selects the item alone, Ctrl and a
// click toggles it, Shift and a click or an arrow selects the items from the
// last one chosen without Shift; with MultiSelect alone a click toggles the
// item. While the rows overflow, a scroll bar at the right scrolls them (its
// presses select nothing and click nothing), and so does the wheel, three
// rows a notch unless OnMouseWheel handles it. Its items are read and written
// through GetItems(), the one item model of the wide list controls:
// exchanging and moving items keep their objects and selection.
// Each visible item is drawn by DrawItem: an owner-drawn style hands it to
// OnDrawItem; else the rectangle is filled and the text drawn on one line,
// centred in height, 2 pixels in from the left. A virtual style keeps no
// items: it shows Count() rows whose texts come from OnData, none selected.
#include <functional>
#include <vector>

#include "platform/ui/control.h"
#include "platform/ui/controls/list_selection.h"
#include "platform/ui/controls/scroll_bar_parts.h"
#include "platform/ui/menus.h"
#include "unicode/controls/uc_item_strings.h"
#include "unicode/controls/uc_list_control.h"
#include "unicode/controls/uc_wide_control.h"

enum class TListBoxStyle {
    lbStandard,
    lbOwnerDrawFixed,
    lbOwnerDrawVariable,
    lbVirtual,
    lbVirtualOwnerDraw
};
using TLBGetWideDataEvent = std::function<void(TWinControl* control, int index, WideString& data)>;
using TListDrawItemEvent =
    std::function<void(TWinControl* control, int index, const TRect& rect, TOwnerDrawState state)>;

class TUcListBox : public TUcWideControl<TCustomControl>,
                   public IWideCustomListControl,
                   public IListSelection,
                   private IUcItemStore {
public:
    explicit TUcListBox(TComponent* owner);
    WideString ClassName() const override { return u"TUcListBox"; }

    TUcStrings& GetItems() { return FWideItems; }
    void SetItems(const TWideStrings& items) { FWideItems.Assign(&items); }
    // The item cut at its first NUL.
    void AddItem(const WideString& item, TObject* object) override;
    // Adds the selected items (every one in order with MultiSelect) with
    // their objects to another list control.
    void CopySelection(TControl& destination);

    // The selected item (the first with MultiSelect); -1 for none. An index
    // outside the list selects none.
    int ItemIndex() const;
    void SetItemIndex(int index);
    bool Selected(int index) const { return ItemSelected(index); }
    void SetSelected(int index, bool selected) { SetItemSelected(index, selected); }
    int SelCount() const;
    bool MultiSelect() const { return FMultiSelect; }
    void SetMultiSelect(bool multiSelect);
    bool ExtendedSelect = true;
    int TopIndex() const { return FTopIndex; }
    // Kept from 0 to the top index that shows the last row at the bottom.
    void SetTopIndex(int index);
    int ItemHeight() const { return FItemHeight; }
    void SetItemHeight(int height);
    // The item under a point of the client area; -1 for none (the scroll
    // bar too).
    int ItemAtPos(int x, int y) const;
    // The rows that show whole (at least 1).
    int VisibleRows() const;

    TListBoxStyle Style() const { return FStyle; }
    void SetStyle(TListBoxStyle style);
    bool IsVirtual() const;
    // The rows shown: the items, or the virtual count.
    int Count() const;
    // The rows of a virtual style (negative: none); ignored by the others.
    void SetCount(int count);
    // An item's text as the list answers it: its length, or -1 (text
    // empty) for an index outside the rows, or a virtual row no OnData
    // answers.
    int GetItemText(int index, WideString& text) const;
    TLBGetWideDataEvent OnData;
    TListDrawItemEvent OnDrawItem;

protected:
    void PaintControl() override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseMove(TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
    void Click() override;
    void KeyDown(uint16_t& key, TShiftState shift) override;
    bool MouseWheel(TShiftState shift, int delta, int x, int y) override;
    // Draws one row on Canvas(), whose brush and font are set for its state.
    virtual void DrawItem(int index, const TRect& rect, TOwnerDrawState state);

private:
    struct TItem {
        WideString Text;
        TObject* Data = nullptr;
        bool Selected = false;
    };
    bool InList(int index) const;  // a row shown
    bool HasItem(int index) const; // an item kept (none in a virtual list)
    void PersonSelects(int index, bool toggle);
    // Selects the items from the anchor to index (the others only with keep).
    void SelectRange(int index, bool keep);
    void ScrollToShow(int index);
    bool ShowsScrollBar() const { return Count() > VisibleRows(); }
    int ItemsWidth() const;
    ui::TScrollBarParts ScrollBarParts() const;

    // What the list-control actions see (items and selection as a person's
    // clicks leave them; a virtual style keeps none).
    int ItemCount() const override { return static_cast<int>(FItems.size()); }
    bool ItemSelected(int index) const override;
    void SelectItem(int index, bool selected) override { SetItemSelected(index, selected); }
    bool SelectsMany() const override { return FMultiSelect; }
    void DeleteItem(int index) override { FWideItems.Delete(index); }
    void CopySelectionTo(TControl& destination) override { CopySelection(destination); }

    WideString ItemText(int index) const override {
        return FItems[static_cast<size_t>(index)].Text;
    }
    TObject* ItemData(int index) const override { return FItems[static_cast<size_t>(index)].Data; }
    void SetItemData(int index, TObject* object) override;
    void SetItemSelected(int index, bool selected) override;
    void InsertItemAt(int index, const WideString& text, TObject* object) override;
    void DeleteItemAt(int index) override;
    void ClearItemsAll() override;

    std::vector<TItem> FItems;
    TUcItemStrings FWideItems;
    bool FMultiSelect = false;
    int FTopIndex = 0;
    int FItemHeight = 16;
    TListBoxStyle FStyle = TListBoxStyle::lbStandard;
    int FVirtualCount = 0;
    int FAnchor = -1; // the last item chosen without Shift
    int FCaret = -1;  // the last item chosen
    int FWheelRest = 0;
    ui::TScrollBarMouse FBarMouse{true};
};
