#include "unicode/controls/uc_list_view.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "platform/graphics/colors.h"
#include "platform/rtl/clock.h"
#include "platform/ui/ui_types.h"
#include "unicode/controls/uc_canvas_text.h"
#include "unicode/controls/uc_label_editor.h"
#include "unicode/text/uc_exceptions.h"
#include "unicode/text/wide_platform.h"

namespace {

// Case is ignored unit by unit, so lengths stay.
bool CaptionMatches(const WideString& caption, const WideString& upperValue, bool partial) {
    if (partial ? caption.size() < upperValue.size() : caption.size() != upperValue.size())
        return false;
    return Uc_WideUpperCase(caption.substr(0, upperValue.size())) == upperValue;
}

} // namespace

TUcCustomListView::TUcCustomListView(TComponent* owner) : TUcWideControl<TCustomControl>(owner) {
    TabStop = true;
    SetBounds(0, 0, 250, 150);
    SetColor(clWindow);
}

TUcCustomListView::~TUcCustomListView() {
    // The editor, a child, goes after the items: it reports to nobody.
    if (FEditor) FEditor->OnDone = nullptr;
    FEditing = nullptr;
    FItems.FOwner = nullptr;
}

void TUcCustomListView::ItemsChanged() {
    // Rows gone from the end: the last page shows, and a focus past them goes.
    const int count = FItems.Count();
    if (FTopIndex >= count) FTopIndex = std::max(count - VisibleRows(), 0);
    if (FFocused >= count) FFocused = -1;
    if (FUpdateCount == 0 && !FFetching) Invalidate();
}

void TUcCustomListView::ItemDeleting(const TUcListItem& item) {
    if (FEditing == &item) {
        FEditing = nullptr;
        EndEdit(true);
    }
    // The focus stays on its item while the ones before it go.
    if (FFocused == item.Index())
        FFocused = -1;
    else if (FFocused > item.Index())
        --FFocused;
}

void TUcCustomListView::ItemInserted(const TUcListItem& item) {
    if (FFocused >= item.Index()) ++FFocused;
}

void TUcCustomListView::SetOwnerData(bool ownerData) {
    if (FOwnerData == ownerData) return;
    FItems.Clear();
    FOwnerData = ownerData;
    FTopIndex = 0;
    FFocused = -1;
    ItemsChanged();
}

TUcListItem* TUcCustomListView::OwnerDataItem(int index) const {
    if (index < 0 || index >= FItems.FDataCount) return nullptr;
    auto* self = const_cast<TUcCustomListView*>(this);
    if (!FOwnerDataItem) self->FOwnerDataItem = self->CreateListItem();
    TUcListItem* item = FOwnerDataItem.get();
    // Filling the one item changes nothing shown (rows are filled as they
    // are painted): it asks for no painting, which would paint again.
    self->FFetching = true;
    try {
        item->FIndex = index;
        item->FCaption.clear();
        item->FSubItems.Clear();
        item->Data = nullptr;
        item->FSelected = index == FFocused;
        self->OwnerDataFetch(item, index);
    } catch (...) {
        self->FFetching = false;
        throw;
    }
    self->FFetching = false;
    return item;
}

std::unique_ptr<TUcListItem> TUcCustomListView::CreateListItem() {
    TListItemClass itemClass = [](TUcListItems* owner) {
        return std::make_unique<TUcListItem>(owner);
    };
    if (OnCreateItemClass) OnCreateItemClass(this, itemClass);
    std::unique_ptr<TObject> made = itemClass ? itemClass(&FItems) : nullptr;
    if (!dynamic_cast<TUcListItem*>(made.get())) throw EUcInternalError(kItemClassErrorText);
    std::unique_ptr<TUcListItem> item(static_cast<TUcListItem*>(made.release()));
    item->FOwner = &FItems;
    return item;
}

bool TUcCustomListView::OwnerDataFetch(TUcListItem* item, int) {
    if (!OnData) return false;
    OnData(this, item);
    return true;
}

int TUcCustomListView::OwnerDataFind(TItemFind find, const WideString& findString,
                                     const TPoint& findPosition, void* findData, int startIndex,
                                     TSearchDirection direction, bool wrap) {
    int index = -1;
    if (OnDataFind)
        OnDataFind(this, find, findString, findPosition, findData, startIndex, direction, wrap,
                   index);
    return index;
}

void TUcCustomListView::SetMultiSelect(bool multiSelect) {
    FMultiSelect = multiSelect;
    if (!multiSelect) SetSelected(Selected());
}

TUcListItem* TUcCustomListView::Selected() const {
    if (FOwnerData) return FItems.Item(FFocused);
    for (const auto& item : FItems.FItems)
        if (item->FSelected) return item.get();
    return nullptr;
}

void TUcCustomListView::SetSelected(TUcListItem* item) {
    for (const auto& each : FItems.FItems)
        each->FSelected = false;
    if (item && item->FOwner == &FItems) {
        item->FSelected = true;
        FFocused = item->FIndex;
        MakeVisible(FFocused);
    }
    Invalidate();
}

int TUcCustomListView::SelCount() const {
    if (FOwnerData) return FFocused >= 0 ? 1 : 0;
    return static_cast<int>(std::count_if(FItems.FItems.begin(), FItems.FItems.end(),
                                          [](const auto& item) { return item->FSelected; }));
}

TUcListItem* TUcCustomListView::ItemFocused() const { return FItems.Item(FFocused); }

void TUcCustomListView::SetItemFocused(TUcListItem* item) {
    FFocused = item && item->FOwner == &FItems ? item->FIndex : -1;
    Invalidate();
}

void TUcCustomListView::SetTopIndex(int index) {
    FTopIndex = std::clamp(index, 0, std::max(FItems.Count() - 1, 0));
    Invalidate();
}

int TUcCustomListView::HeaderHeight() const { return FColumns.Count() > 0 ? RowHeight + 2 : 0; }

int TUcCustomListView::VisibleRows() const {
    return std::max((ClientHeight() - HeaderHeight()) / std::max(RowHeight, 1), 1);
}

void TUcCustomListView::MakeVisible(int index) {
    if (index < FTopIndex)
        FTopIndex = index;
    else if (index >= FTopIndex + VisibleRows())
        FTopIndex = index - VisibleRows() + 1;
}

int TUcCustomListView::ItemsWidth() const {
    return std::max(Width() - (ShowsScrollBar() ? ui::kScrollBarSize : 0), 0);
}

ui::TScrollBarParts TUcCustomListView::ScrollBarParts() const {
    return ui::LayoutScrollBar(TRect{ItemsWidth(), 0, Width(), ClientHeight()}, true, 0,
                               LastTopIndex(), std::min(FTopIndex, LastTopIndex()), VisibleRows(),
                               FItems.Count());
}

TUcListItem* TUcCustomListView::GetItemAt(int x, int y) const {
    if (x < 0 || x >= ItemsWidth() || y < HeaderHeight()) return nullptr;
    return FItems.Item(FTopIndex + (y - HeaderHeight()) / std::max(RowHeight, 1));
}

TRect TUcCustomListView::ItemRect(int index) const {
    const int row = index - FTopIndex;
    if (index < 0 || index >= FItems.Count() || row < 0 || row > VisibleRows()) return TRect{};
    const int top = HeaderHeight() + row * RowHeight;
    if (top >= ClientHeight()) return TRect{}; // below the last row, even in part
    return TRect{0, top, ItemsWidth(), top + RowHeight};
}

void TUcCustomListView::AddItem(const WideString& item, TObject* object) {
    TUcListItem* added = FItems.Add();
    if (!added) return;
    added->SetCaption(item.substr(0, item.find(u'\0')));
    added->Data = object;
}

void TUcCustomListView::CopySelection(TControl& destination) {
    std::vector<std::pair<WideString, TObject*>> selected; // the destination may be this view
    for (const auto& item : FItems.FItems)
        if (item->FSelected) selected.emplace_back(item->FCaption, item->Data);
    for (const auto& [caption, data] : selected)
        WideListControl_AddItem(destination, caption, data);
}

TUcListItem* TUcCustomListView::FindCaption(int startIndex, const WideString& value, bool partial,
                                            bool inclusive, bool wrap) {
    // The first index searched, in 64 bits: any start is taken, none overflows.
    const int64_t after = static_cast<int64_t>(startIndex) + (inclusive ? 0 : 1);
    const int start = static_cast<int>(std::clamp<int64_t>(after - 1, -1, INT_MAX));
    if (FOwnerData) {
        const int found =
            OwnerDataFind(partial ? TItemFind::ifPartialString : TItemFind::ifExactString, value,
                          TPoint{}, nullptr, start, TSearchDirection::sdAll, wrap);
        return found < 0 ? nullptr : FItems.Item(found);
    }
    const WideString upper = Uc_WideUpperCase(value);
    const int count = FItems.Count();
    const auto first = static_cast<int>(std::clamp<int64_t>(after, 0, count));
    for (int i = first; i < count; ++i)
        if (CaptionMatches(FItems.FItems[static_cast<size_t>(i)]->FCaption, upper, partial))
            return FItems.Item(i);
    if (!wrap) return nullptr;
    for (int i = 0; i < std::min(first, count); ++i)
        if (CaptionMatches(FItems.FItems[static_cast<size_t>(i)]->FCaption, upper, partial))
            return FItems.Item(i);
    return nullptr;
}

int TUcCustomListView::StringWidth(const WideString& text) {
    Canvas().Font().Assign(&Font());
    return Canvas().TextWidth(text);
}

int TUcCustomListView::CompareItems(TUcListItem* item1, TUcListItem* item2, int data) {
    if (!OnCompare) return UcCompareItemTexts(item1->Caption(), item2->Caption());
    int compare = 0;
    OnCompare(this, item1, item2, data, compare);
    return compare;
}

void TUcCustomListView::AlphaSort() { CustomSort(nullptr, 0); }

void TUcCustomListView::CustomSort(const TLVItemCompare& compare, int data) {
    if (FOwnerData) return;
    TUcListItem* focused = ItemFocused();
    auto& items = FItems.FItems;
    std::stable_sort(items.begin(), items.end(), [&](const auto& a, const auto& b) {
        return (compare ? compare(a.get(), b.get()) : CompareItems(a.get(), b.get(), data)) < 0;
    });
    FItems.Renumber(0);
    FFocused = focused ? focused->FIndex : -1;
    ItemsChanged();
}

TUcLabelEditor* TUcCustomListView::EditItem(TUcListItem* item) {
    if (!item || FOwnerData || item->FOwner != &FItems || ReadOnly) return nullptr;
    bool allow = true;
    if (OnEditing) OnEditing(this, item, allow);
    if (!allow) return nullptr;
    EndEdit(false);
    MakeVisible(item->FIndex);
    if (!FEditor) {
        FEditor = new TUcLabelEditor(this);
        FEditor->SetParent(this);
        FEditor->OnDone = [this](const WideString* text) {
            TUcListItem* edited = FEditing;
            FEditing = nullptr;
            if (edited && text) Edit(edited, text);
        };
    }
    FEditing = item;
    TRect rect = ItemRect(item->FIndex);
    if (FColumns.Count() > 0) rect.Right = std::min(rect.Right, FColumns.Items(0)->Width());
    FEditor->Open(item->FCaption, rect);
    return FEditor;
}

bool TUcCustomListView::IsEditing() const { return FEditor && FEditor->Editing(); }

void TUcCustomListView::EndEdit(bool cancel) {
    if (FEditor) FEditor->Finish(cancel);
}

void TUcCustomListView::Edit(TUcListItem* item, const WideString* text) {
    if (!text) return;
    WideString edited = *text;
    if (OnEdited) OnEdited(this, item, edited);
    if (item) item->SetCaption(edited);
}

void TUcCustomListView::DrawItem(TUcListItem* item, const TRect& rect, TOwnerDrawState state) {
    if (OnDrawItem) {
        OnDrawItem(this, item, rect, state);
        return;
    }
    TCanvas& canvas = Canvas();
    canvas.FillRect(rect);
    WideCanvasTextOut(canvas, rect.Left + 2, rect.Top, item->Caption());
}

void TUcCustomListView::DrawColumns(TUcListItem* item, const TRect& rect) {
    TCanvas& canvas = Canvas();
    canvas.FillRect(rect);
    int left = 0;
    const int columns = std::max(FColumns.Count(), 1);
    for (int column = 0; column < columns && left < rect.Right; ++column) {
        const int width = FColumns.Count() > 0 ? FColumns.Items(column)->Width() : rect.Right;
        const WideString text = column == 0 ? item->Caption()
                                : column - 1 < item->SubItems().GetCount()
                                    ? item->SubItems().Get(column - 1)
                                    : WideString();
        TRect cell{left + 2, rect.Top, left + width - 2, rect.Bottom};
        canvas.DrawText(text, cell, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
        left += width;
    }
}

void TUcCustomListView::PaintControl() {
    TCanvas& canvas = Canvas();
    canvas.Brush().SetColor(Color());
    canvas.FillRect(ClientRect());
    canvas.Font().Assign(&Font());
    for (int column = 0, left = 0; column < FColumns.Count() && left < ItemsWidth(); ++column) {
        const TUcListColumn& each = *FColumns.Items(column);
        canvas.Brush().SetColor(clBtnFace);
        TRect cell{left, 0, std::min(left + each.Width(), ItemsWidth()), HeaderHeight()};
        canvas.FillRect(cell);
        cell.Left += 4;
        canvas.DrawText(each.Caption(), cell, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
        left += each.Width();
    }
    const int rows = VisibleRows() + 1;
    for (int row = 0; row < rows && FTopIndex + row < FItems.Count(); ++row) {
        TUcListItem* item = FItems.Item(FTopIndex + row);
        if (!item) break;
        TOwnerDrawState state;
        state.Selected = item->FSelected;
        state.Disabled = !Enabled();
        canvas.Font().Assign(&Font());
        canvas.Brush().SetColor(state.Selected ? clHighlight : Color());
        if (state.Selected) canvas.Font().SetColor(clHighlightText);
        const TRect rect = ItemRect(FTopIndex + row);
        if (OwnerDraw)
            DrawItem(item, rect, state);
        else
            DrawColumns(item, rect);
    }
    if (ShowsScrollBar()) ui::DrawScrollBar(canvas, ScrollBarParts(), true);
}

void TUcCustomListView::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    int top = FTopIndex;
    if (FBarMouse.Down(ShowsScrollBar(), ScrollBarParts(), button, TPoint{x, y}, top)) {
        ScrollTo(top); // the bar is no part of the rows: no mouse events
        return;
    }
    TUcWideControl<TCustomControl>::MouseDown(button, shift, x, y);
    if (button != TMouseButton::mbLeft) return;
    TUcListItem* item = GetItemAt(x, y);
    if (!item) return;
    if (FOwnerData) {
        FFocused = item->FIndex;
        Invalidate();
    } else if (FMultiSelect && shift.Ctrl) {
        item->SetSelected(!item->Selected());
        FFocused = item->FIndex;
    } else {
        SetSelected(item);
    }
}

void TUcCustomListView::MouseMove(TShiftState shift, int x, int y) {
    if (int top = 0; FBarMouse.Move(ScrollBarParts(), TPoint{x, y}, top)) return ScrollTo(top);
    TUcWideControl<TCustomControl>::MouseMove(shift, x, y);
}

void TUcCustomListView::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    if (FBarMouse.Up(button)) return;
    TUcWideControl<TCustomControl>::MouseUp(button, shift, x, y);
}

void TUcCustomListView::Click() {
    if (FBarMouse.TakeClick()) return;
    TUcWideControl<TCustomControl>::Click();
}

WideString TUcCustomListView::GetSearchString() const {
    return GetTickCount() - FLastKeyTime < kSearchPauseMs ? FSearchText : WideString();
}

void TUcCustomListView::KeyPress(char16_t& key) {
    TUcWideControl<TCustomControl>::KeyPress(key);
    if (key < u' ') return;
    const WideString searched = GetSearchString() + key;
    FSearchText = searched;
    FLastKeyTime = GetTickCount();
    key = 0;
    TUcListItem* found = FindCaption(FFocused, searched, true, searched.size() > 1, true);
    if (!found) return;
    if (FOwnerData) {
        FFocused = found->Index();
        MakeVisible(FFocused);
        Invalidate();
    } else {
        SetSelected(found);
    }
}

bool TUcCustomListView::MouseWheel(TShiftState shift, int delta, int x, int y) {
    if (TUcWideControl<TCustomControl>::MouseWheel(shift, delta, x, y)) return true;
    ScrollTo(FTopIndex + (delta < 0 ? 3 : -3));
    return true;
}

int TUcCustomListView::KeyTarget(uint16_t key) const {
    const int page = std::max(VisibleRows() - 1, 1);
    const int last = FItems.Count() - 1;
    switch (key) {
    case VK_UP:
        return FFocused < 0 ? 0 : FFocused - 1;
    case VK_DOWN:
        return FFocused < 0 ? 0 : FFocused + 1;
    case VK_HOME:
        return 0;
    case VK_END:
        return last;
    case VK_PRIOR:
        return std::max(FFocused - page, 0);
    case VK_NEXT:
        return std::min(std::max(FFocused, 0) + page, last);
    default:
        return kNoTarget;
    }
}

void TUcCustomListView::KeyDown(uint16_t& key, TShiftState shift) {
    TUcWideControl<TCustomControl>::KeyDown(key, shift);
    if (key == VK_F2) {
        EditItem(ItemFocused());
        key = 0;
        return;
    }
    const int next = KeyTarget(key);
    if (next == kNoTarget) return;
    if (next >= 0 && next < FItems.Count()) {
        if (FOwnerData) {
            FFocused = next;
            MakeVisible(next);
            Invalidate();
        } else {
            SetSelected(FItems.Item(next));
        }
    }
    key = 0;
}
