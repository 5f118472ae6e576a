/*
 * Keeps the items and their selected flags in one vector, and is itself the store that its wide
 * string list edits. Mouse and keyboard input pass through PersonSelects or SelectRange, which
 * change the flags, remember anchor and caret, and scroll the row into view. Count() switches
 * between kept items and the virtual count, and scrolling, hit testing and painting all follow it.
 * Mouse input is offered to the scroll bar first, so a press there never reaches the rows.
 */
#include "unicode/controls/uc_list_box.h"

#include <algorithm>
#include <utility>

#include "platform/graphics/colors.h"
#include "platform/ui/ui_types.h"

TUcListBox::TUcListBox(TComponent* owner)
    : TUcWideControl<TCustomControl>(owner), FWideItems(*this) {
    TabStop = true;
    SetBounds(0, 0, 121, 97);
    SetColor(clWindow);
}

bool TUcListBox::InList(int index) const { return index >= 0 && index < Count(); }

// Tests the vector itself, whereas InList tests the rows shown; code that indexes FItems on a
// caller's index needs this one, since virtual rows have no entry there.
bool TUcListBox::HasItem(int index) const {
    return index >= 0 && index < static_cast<int>(FItems.size());
}

bool TUcListBox::IsVirtual() const {
    return FStyle == TListBoxStyle::lbVirtual || FStyle == TListBoxStyle::lbVirtualOwnerDraw;
}

int TUcListBox::Count() const { return IsVirtual() ? FVirtualCount : ItemCount(); }

void TUcListBox::SetCount(int count) {
    if (!IsVirtual()) return;
    FVirtualCount = std::max(count, 0);
    // A smaller count can leave the top row past the end, so it is clamped again.
    SetTopIndex(FTopIndex);
}

void TUcListBox::SetStyle(TListBoxStyle style) {
    FStyle = style;
    // The style decides which count applies, so the top row is clamped again against the new one.
    SetTopIndex(FTopIndex);
}

int TUcListBox::GetItemText(int index, WideString& text) const {
    text.clear();
    if (!InList(index)) return -1;
    if (!IsVirtual()) {
        // Safe to index without HasItem: outside the virtual styles Count() is the size of FItems.
        text = FItems[static_cast<size_t>(index)].Text;
        return static_cast<int>(text.size());
    }
    if (!OnData) return -1;
    OnData(const_cast<TUcListBox*>(this), index, text);
    return static_cast<int>(text.size());
}

void TUcListBox::AddItem(const WideString& item, TObject* object) {
    // Without a NUL, find gives npos and substr keeps the whole text.
    FWideItems.AddObject(item.substr(0, item.find(u'\0')), object);
}

void TUcListBox::CopySelection(TControl& destination) {
    for (const TItem& item : std::vector<TItem>(FItems)) // the destination may be this box
        if (item.Selected)
            WideListControl_AddItem(destination, item.Text.substr(0, item.Text.find(u'\0')),
                                    item.Data);
}

int TUcListBox::ItemIndex() const {
    const auto found =
        std::find_if(FItems.begin(), FItems.end(), [](const TItem& item) { return item.Selected; });
    return found == FItems.end() ? -1 : static_cast<int>(found - FItems.begin());
}

// Clears every flag before setting one, so -1 serves as "select none" for the other methods here,
// in multiple selection too.
void TUcListBox::SetItemIndex(int index) {
    for (TItem& item : FItems)
        item.Selected = false;
    if (HasItem(index)) FItems[static_cast<size_t>(index)].Selected = true;
    Invalidate();
}

int TUcListBox::SelCount() const {
    return static_cast<int>(std::count_if(FItems.begin(), FItems.end(),
                                          [](const TItem& item) { return item.Selected; }));
}

void TUcListBox::SetMultiSelect(bool multiSelect) {
    FMultiSelect = multiSelect;
    // Of several selected items only the first stays selected.
    if (!multiSelect) SetItemIndex(ItemIndex());
}

void TUcListBox::SetTopIndex(int index) {
    // With 20 rows of which 6 are visible, the top stays within 0 to 14; when all rows fit, it is
    // 0.
    FTopIndex = std::clamp(index, 0, std::max(Count() - VisibleRows(), 0));
    Invalidate();
}

int TUcListBox::VisibleRows() const { return std::max(ClientHeight() / FItemHeight, 1); }

int TUcListBox::ItemsWidth() const {
    return std::max(Width() - (ShowsScrollBar() ? ui::kScrollBarSize : 0), 0);
}

ui::TScrollBarParts TUcListBox::ScrollBarParts() const {
    return ui::LayoutScrollBar(TRect{ItemsWidth(), 0, Width(), ClientHeight()}, true, 0,
                               std::max(Count() - VisibleRows(), 0), FTopIndex, VisibleRows(),
                               Count());
}

void TUcListBox::SetItemHeight(int height) {
    // At least 1, because VisibleRows and ItemAtPos divide by it.
    FItemHeight = std::max(height, 1);
    Invalidate();
}

int TUcListBox::ItemAtPos(int x, int y) const {
    if (x < 0 || x >= ItemsWidth() || y < 0) return -1;
    // With top row 5 and 16-pixel rows, y = 40 gives 5 + 2 = 7.
    const int index = FTopIndex + y / FItemHeight;
    return InList(index) ? index : -1;
}

void TUcListBox::SetItemData(int index, TObject* object) {
    FItems[static_cast<size_t>(index)].Data = object;
}

bool TUcListBox::ItemSelected(int index) const {
    return HasItem(index) && FItems[static_cast<size_t>(index)].Selected;
}

void TUcListBox::SetItemSelected(int index, bool selected) {
    if (!HasItem(index)) return;
    // In single selection the old choice is dropped first, so at most one flag is set.
    if (selected && !FMultiSelect) SetItemIndex(-1);
    FItems[static_cast<size_t>(index)].Selected = selected;
    Invalidate();
}

void TUcListBox::InsertItemAt(int index, const WideString& text, TObject* object) {
    // The index is not checked here; TUcItemStrings does that before calling. The new item starts
    // unselected.
    FItems.insert(FItems.begin() + index, TItem{text, object, false});
    Invalidate();
}

void TUcListBox::DeleteItemAt(int index) {
    FItems.erase(FItems.begin() + index);
    // Keeps the top row on an existing item: with 10 items and top row 9, deleting one moves the
    // top to 8.
    if (FTopIndex >= Count()) FTopIndex = std::max(Count() - 1, 0);
    Invalidate();
}

void TUcListBox::ClearItemsAll() {
    FItems.clear();
    FTopIndex = 0;
    Invalidate();
}

void TUcListBox::ScrollToShow(int index) {
    // With top row 0 and 6 visible rows, showing row 8 sets the top to 3, so rows 3 to 8 are seen.
    // A row already in view scrolls nothing.
    if (index < FTopIndex)
        SetTopIndex(index);
    else if (index >= FTopIndex + VisibleRows())
        SetTopIndex(index - VisibleRows() + 1);
}

void TUcListBox::PersonSelects(int index, bool toggle) {
    if (!InList(index)) return;
    // Without toggle the item always ends up selected; with it, a selected item is unselected.
    SetItemSelected(index, !(toggle && ItemSelected(index)));
    FAnchor = FCaret = index;
    ScrollToShow(index);
}

void TUcListBox::SelectRange(int index, bool keep) {
    if (!HasItem(index)) return;
    // The anchor stays put while the caret moves, so successive Shift selections pivot on it: from
    // anchor 2, choosing 5 selects 2 to 5, and then choosing 3 leaves 2 to 3.
    if (!HasItem(FAnchor)) FAnchor = index;
    if (!keep) SetItemIndex(-1);
    for (int i = std::min(FAnchor, index); i <= std::max(FAnchor, index); ++i)
        FItems[static_cast<size_t>(i)].Selected = true;
    FCaret = index;
    ScrollToShow(index);
    Invalidate();
}

void TUcListBox::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    int top = FTopIndex;
    // The bar works on a copy of the top row, which SetTopIndex then clamps and applies.
    if (FBarMouse.Down(ShowsScrollBar(), ScrollBarParts(), button, TPoint{x, y}, top)) {
        SetTopIndex(top); // the bar is no part of the rows: no mouse events
        return;
    }
    TUcWideControl<TCustomControl>::MouseDown(button, shift, x, y);
    // The release then fires OnClick, as on every control.
    if (button != TMouseButton::mbLeft) return;
    const int index = ItemAtPos(x, y);
    // Without extended selection, a multiple selection toggles the item and a single one just
    // selects it. An index of -1, from a press below the rows, is ignored by both helpers.
    if (!FMultiSelect || !ExtendedSelect)
        PersonSelects(index, FMultiSelect);
    else if (shift.Shift)
        SelectRange(index, shift.Ctrl);
    else if (shift.Ctrl)
        PersonSelects(index, true);
    else if (InList(index)) {
        SetItemIndex(-1);
        PersonSelects(index, false);
    }
}

void TUcListBox::MouseMove(TShiftState shift, int x, int y) {
    if (int top = 0; FBarMouse.Move(ScrollBarParts(), TPoint{x, y}, top)) {
        SetTopIndex(top);
        return;
    }
    TUcWideControl<TCustomControl>::MouseMove(shift, x, y);
}

void TUcListBox::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    if (FBarMouse.Up(button)) return;
    TUcWideControl<TCustomControl>::MouseUp(button, shift, x, y);
}

void TUcListBox::Click() {
    // Swallows the click that belongs to a press on the bar, so OnClick does not fire for it.
    if (FBarMouse.TakeClick()) return;
    TUcWideControl<TCustomControl>::Click();
}

void TUcListBox::KeyDown(uint16_t& key, TShiftState shift) {
    TUcWideControl<TCustomControl>::KeyDown(key, shift);
    if (key != VK_UP && key != VK_DOWN) return;
    // The last item chosen, also unselected again with Ctrl, in a multiple
    // selection; the selected one otherwise.
    const int current = FMultiSelect && HasItem(FCaret) ? FCaret : ItemIndex();
    // With nothing selected, either arrow starts at item 0. The key is consumed even at the ends
    // of the list, where nothing changes and no click fires.
    const int next = current < 0 ? 0 : current + (key == VK_DOWN ? 1 : -1);
    key = 0;
    if (!HasItem(next) || next == current) return;
    if (FMultiSelect && ExtendedSelect && shift.Shift) {
        SelectRange(next, false);
    } else {
        // PersonSelects only adds to a multiple selection, so the others are cleared first.
        if (FMultiSelect) SetItemIndex(-1);
        PersonSelects(next, false);
    }
    Click();
}

bool TUcListBox::MouseWheel(TShiftState shift, int delta, int x, int y) {
    if (TUcWideControl<TCustomControl>::MouseWheel(shift, delta, x, y)) return true;
    FWheelRest += delta;
    // Small deltas add up: three of 50 make 150, which is one notch with 30 kept. Division and
    // remainder both truncate towards zero, so scrolling the other way gives -1 and -30. A
    // positive notch lowers the top row by 3.
    const int notches = FWheelRest / 120;
    FWheelRest %= 120;
    if (notches != 0) SetTopIndex(FTopIndex - 3 * notches);
    return true;
}

void TUcListBox::DrawItem(int index, const TRect& rect, TOwnerDrawState state) {
    const bool ownerDrawn =
        FStyle != TListBoxStyle::lbStandard && FStyle != TListBoxStyle::lbVirtual;
    // An owner-drawn style without a handler falls through to the standard drawing.
    if (ownerDrawn && OnDrawItem) {
        OnDrawItem(this, index, rect, state);
        return;
    }
    TCanvas& canvas = Canvas();
    canvas.FillRect(rect);
    WideString text;
    // A row without a text still has its background filled.
    if (GetItemText(index, text) < 0) return;
    TRect textRect = rect;
    textRect.Left += 2;
    canvas.DrawText(text, textRect, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
}

void TUcListBox::PaintControl() {
    TCanvas& canvas = Canvas();
    canvas.Brush().SetColor(Color());
    canvas.FillRect(ClientRect());
    const int width = ItemsWidth();
    // Runs until a row starts below the client area, so a partly visible last row is drawn too.
    for (int index = FTopIndex, top = 0; InList(index) && top < ClientHeight();
         ++index, top += FItemHeight) {
        TOwnerDrawState state;
        state.Selected = ItemSelected(index);
        state.Disabled = !Enabled();
        // Font and brush are set anew for each row, or the highlight colours, or those left by an
        // OnDrawItem handler, would carry over to the next.
        canvas.Font().Assign(&Font());
        canvas.Brush().SetColor(state.Selected ? clHighlight : Color());
        if (state.Selected) canvas.Font().SetColor(clHighlightText);
        DrawItem(index, TRect{0, top, width, top + FItemHeight}, state);
    }
    if (ShowsScrollBar()) ui::DrawScrollBar(canvas, ScrollBarParts(), true);
}
