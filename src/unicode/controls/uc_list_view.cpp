/*
 * Draws the rows of a list view itself and turns mouse, wheel and key input into scrolling,
 * selection, checking and caption editing. Input is resolved to an item index, then changes the
 * selection or the focus, and the next paint shows the result. FTopIndex, FFocused, FAnchor and
 * FDropTarget are plain indexes, so ItemInserted, ItemDeleting and ItemsChanged must correct them
 * as the collection changes. In owner-data mode a single item is refilled through OnData for each
 * row asked for, and the focused row stands for the selection. Geometry for the report style is
 * worked out here; the other styles branch off to the cell methods.
 */
#include "unicode/controls/uc_list_view.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "platform/graphics/colors.h"
#include "platform/graphics/image_list.h"
#include "platform/rtl/clock.h"
#include "platform/ui/ui_types.h"
#include "unicode/controls/uc_canvas_text.h"
#include "unicode/controls/uc_label_editor.h"
#include "unicode/text/uc_exceptions.h"
#include "unicode/text/wide_platform.h"

namespace {

// Case is ignored unit by unit, so lengths stay.
bool CaptionMatches(const WideString& caption, const WideString& upperValue, bool partial) {
    // Lengths are compared before the costlier upper-casing. With the value "AB", a partial match
    // takes "abc" and refuses "a"; a full match takes just "ab" in any case. An empty value
    // matches every caption when partial, and only empty captions otherwise. The caller must pass
    // upperValue already upper-cased.
    if (partial ? caption.size() < upperValue.size() : caption.size() != upperValue.size())
        return false;
    return Uc_WideUpperCase(caption.substr(0, upperValue.size())) == upperValue;
}

} // namespace

TUcCustomListView::TUcCustomListView(TComponent* owner)
    : TUcWideControl<TCustomControl>(owner), TUcItemDragSource(static_cast<TObject&>(*this)) {
    TabStop = true;
    SetBounds(0, 0, 250, 150);
    SetColor(clWindow);
}

TUcCustomListView::~TUcCustomListView() {
    // The editor, a child, goes after the items: it reports to nobody.
    if (FEditor) FEditor->OnDone = nullptr;
    FEditing = nullptr;
    // FItems is a member and is destroyed after this body has run. Without an owner it has no
    // half-destroyed view to call back.
    FItems.FOwner = nullptr;
}

void TUcCustomListView::ItemsChanged() {
    // Rows gone from the end: the last page shows, and a focus past them goes.
    const int count = FItems.Count();
    // With 10 rows visible, cutting 100 rows to 30 while row 80 is on top gives 30 - 10 = 20. An
    // empty list gives 0.
    if (FTopIndex >= count) FTopIndex = std::max(count - VisibleRows(), 0);
    if (!Report()) FTopIndex = LineStart(FTopIndex);
    FCellWidth = -1;
    if (FFocused >= count) FFocused = -1;
    if (FAnchor >= count) FAnchor = -1;
    if (FDropTarget >= count) FDropTarget = -1;
    // The row count decides whether the vertical bar shows, and with it the width left for the
    // columns, so the sideways offset is limited again.
    FLeftPos = std::min(FLeftPos, LastLeftPos());
    // Inside an update, or while OnData fills the shared item, only the painting is held back; the
    // indexes above are corrected in any case.
    if (FUpdateCount == 0 && !FFetching) Invalidate();
}

void TUcCustomListView::ItemDeleting(const TUcListItem& item) {
    // FEditing is cleared before the editor is cancelled, so OnDone finds no item to write a
    // caption to while that item is going away.
    if (FEditing == &item) {
        FEditing = nullptr;
        EndEdit(true);
    }
    // The focus and the anchor stay on their items while the ones before them go.
    FTip.Hide();
    // Relies on the item still having its old index. With the focus on 5, deleting item 2 moves it
    // to 4, and deleting item 5 itself leaves -1, none.
    for (int* index : {&FFocused, &FAnchor, &FDropTarget})
        if (*index == item.Index())
            *index = -1;
        else if (*index > item.Index())
            --*index;
}

void TUcCustomListView::ItemInserted(const TUcListItem& item) {
    // The item already has its new index here. An index equal to it moves too, because the item
    // that stood there was pushed down: focus 3 becomes 4 after an insert at 3. The value -1 stays
    // below any real place and is left alone.
    for (int* index : {&FFocused, &FAnchor, &FDropTarget})
        if (*index >= item.Index()) ++*index;
}

void TUcCustomListView::ItemChecked(TUcListItem& item) {
    // Check changes made while OnData fills the shared item are part of the filling, so they raise
    // no event.
    if (OnItemChecked && !FFetching) OnItemChecked(this, &item);
}

// The early return makes OnSelectItem fire only for a real change. The new state is stored before
// the event, so a handler already reads it from the item.
void TUcCustomListView::ChangeSelected(TUcListItem& item, bool selected) {
    if (item.FSelected == selected) return;
    item.FSelected = selected;
    Invalidate();
    if (OnSelectItem && !FFetching) OnSelectItem(this, &item, selected);
}

// A null item, or one of another collection, clears the selection and leaves the focus and anchor
// where they are. Otherwise the other items are unselected first, so handlers hear of the losses
// before the gain.
void TUcCustomListView::SelectOnly(TUcListItem* item) {
    if (item && item->FOwner != &FItems) item = nullptr;
    // By index: a handler of OnSelectItem may change the items.
    for (size_t i = 0; i < FItems.FItems.size(); ++i)
        if (FItems.FItems[i].get() != item) ChangeSelected(*FItems.FItems[i], false);
    if (item) {
        ChangeSelected(*item, true);
        // The anchor moves along with the focus, so a later Shift+click or Shift+arrow extends the
        // selection from this item.
        FFocused = FAnchor = item->FIndex;
        MakeVisible(FFocused);
    }
    Invalidate();
}

void TUcCustomListView::SetCheckboxes(bool checkboxes) {
    FCheckboxes = checkboxes;
    Invalidate();
}

void TUcCustomListView::SetOwnerData(bool ownerData) {
    if (FOwnerData == ownerData) return;
    // The collection is emptied while the old mode is still set. The indexes are reset afterwards
    // because they counted rows of the old mode.
    FItems.Clear();
    FOwnerData = ownerData;
    FTopIndex = 0;
    FFocused = FAnchor = -1;
    ItemsChanged();
}

// Returns the same object for every row, so its contents hold only until the next row is asked
// for. Code that needs two rows at once must copy the first. An index outside 0 .. FDataCount - 1
// gives none.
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
        // The caption, sub-items and Data are emptied first, so a handler that leaves them unset
        // does not show those of the row fetched before.
        item->FCaption.clear();
        item->FSubItems.Clear();
        item->Data = nullptr;
        // Owner-data rows store no selection of their own; the focused row counts as the selected
        // one, which agrees with Selected and SelCount.
        item->FSelected = index == FFocused;
        self->OwnerDataFetch(item, index);
    } catch (...) {
        // Without this reset an exception from OnData would leave the view silent: ItemsChanged
        // would no longer repaint, and check and selection events would stop.
        self->FFetching = false;
        throw;
    }
    self->FFetching = false;
    return item;
}

// The handler receives the default factory and may replace it. The result is checked before it is
// cast, so a replacement that makes some other kind of object ends in an exception.
std::unique_ptr<TUcListItem> TUcCustomListView::CreateListItem() {
    TListItemClass itemClass = [](TUcListItems* owner) {
        return std::make_unique<TUcListItem>(owner);
    };
    if (OnCreateItemClass) OnCreateItemClass(this, itemClass);
    std::unique_ptr<TObject> made = itemClass ? itemClass(&FItems) : nullptr;
    // The cast gives null for a null pointer as well, so an empty factory and one that returns
    // nothing are refused here too.
    if (!dynamic_cast<TUcListItem*>(made.get())) throw EUcInternalError(kItemClassErrorText);
    std::unique_ptr<TUcListItem> item(static_cast<TUcListItem*>(made.release()));
    // Set again because a replaced factory may ignore the owner it was given; the FOwner checks
    // elsewhere depend on this pointer.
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
    // Stays -1, not found, when there is no handler or the handler leaves it alone.
    int index = -1;
    if (OnDataFind)
        OnDataFind(this, find, findString, findPosition, findData, startIndex, direction, wrap,
                   index);
    return index;
}

void TUcCustomListView::SetMultiSelect(bool multiSelect) {
    FMultiSelect = multiSelect;
    // Turning multiple selection off keeps the first selected item in list order, since Selected
    // returns that one, and unselects the rest. It also focuses that item and scrolls to it.
    if (!multiSelect) SetSelected(Selected());
}

TUcListItem* TUcCustomListView::Selected() const {
    if (FOwnerData) return FItems.Item(FFocused);
    for (const auto& item : FItems.FItems)
        if (item->FSelected) return item.get();
    return nullptr;
}

void TUcCustomListView::SetSelected(TUcListItem* item) { SelectOnly(item); }

int TUcCustomListView::SelCount() const {
    if (FOwnerData) return FFocused >= 0 ? 1 : 0;
    return static_cast<int>(std::count_if(FItems.FItems.begin(), FItems.FItems.end(),
                                          [](const auto& item) { return item->FSelected; }));
}

TUcListItem* TUcCustomListView::ItemFocused() const { return FItems.Item(FFocused); }

void TUcCustomListView::SetItemFocused(TUcListItem* item) {
    // Moves the focus alone: selection, anchor and scroll position stay. A null item or one of
    // another collection means no focus.
    FFocused = item && item->FOwner == &FItems ? item->FIndex : -1;
    Invalidate();
}

void TUcCustomListView::SetTopIndex(int index) {
    // The limit is the last item, not the last full page, so that item may stand alone at the top.
    // An empty list gives 0.
    FTopIndex = std::clamp(index, 0, std::max(FItems.Count() - 1, 0));
    if (!Report()) FTopIndex = LineStart(FTopIndex);
    Invalidate();
}

int TUcCustomListView::HeaderHeight() const {
    return Report() && FColumns.Count() > 0 ? RowHeight + 2 : 0;
}

int TUcCustomListView::VisibleRows() const {
    if (!Report()) return CellsShown();
    // Counts whole rows only, and at least 1 so that paging always moves. With RowHeight 16, a
    // header of 18 and the bottom at 150, (150 - 18) / 16 gives 8; the partly shown ninth row is
    // added by PaintControl.
    return std::max((RowsBottom() - HeaderHeight()) / std::max(RowHeight, 1), 1);
}

// Each bar takes room from the other, so they are decided in turn. With a view 250 wide, columns
// of 240 and a bar 17 wide, the columns fit at first; once the rows need a vertical bar only 233
// remain, and the horizontal bar appears as well.
TUcCustomListView::TBars TUcCustomListView::Bars() const {
    if (!Report()) return CellBars();
    TBars bars;
    const bool columns = FColumns.Count() > 0;
    const int width = columns ? ColumnsWidth() : 0;
    const int rowHeight = std::max(RowHeight, 1);
    // Repeats the row arithmetic of VisibleRows on purpose. Calling that method would lead through
    // RowsBottom back to Bars without end.
    const auto overflows = [&](int height) {
        return FItems.Count() > std::max((height - HeaderHeight()) / rowHeight, 1);
    };
    bars.Horz = columns && width > Width();
    bars.Vert = overflows(ClientHeight() - (bars.Horz ? ui::kScrollBarSize : 0));
    // The vertical bar narrows the rows: the columns may overflow them now.
    if (bars.Vert && !bars.Horz) bars.Horz = columns && width > Width() - ui::kScrollBarSize;
    return bars;
}

int TUcCustomListView::RowsBottom() const {
    return std::max(ClientHeight() - (Bars().Horz ? ui::kScrollBarSize : 0), 0);
}

// Scrolls no further than needed: with 8 rows visible from row 0, index 10 makes row 3 the top,
// showing 3 to 10. The index must be a real row, since a negative one would be stored as the top.
// The report branch asks for no repaint.
void TUcCustomListView::MakeVisible(int index) {
    if (!Report()) return MakeCellVisible(index);
    if (index < FTopIndex)
        FTopIndex = index;
    else if (index >= FTopIndex + VisibleRows())
        FTopIndex = index - VisibleRows() + 1;
}

int TUcCustomListView::ItemsWidth() const {
    return std::max(Width() - (ShowsScrollBar() ? ui::kScrollBarSize : 0), 0);
}

ui::TScrollBarParts TUcCustomListView::ScrollBarParts() const {
    if (!Report()) return CellScrollBarParts();
    // FTopIndex may lie past the last page because SetTopIndex allows it, so the position handed
    // to the bar is capped.
    return ui::LayoutScrollBar(TRect{ItemsWidth(), 0, Width(), RowsBottom()}, true, 0,
                               LastTopIndex(), std::min(FTopIndex, LastTopIndex()), VisibleRows(),
                               FItems.Count());
}

TUcListItem* TUcCustomListView::GetItemAt(int x, int y) const {
    // The header and both bars lie inside the control but belong to no row.
    if (x < 0 || x >= ItemsWidth() || y < HeaderHeight() || y >= RowsBottom()) return nullptr;
    if (!Report()) return FItems.Item(CellAt(x, y));
    return FItems.Item(FTopIndex + (y - HeaderHeight()) / std::max(RowHeight, 1));
}

TRect TUcCustomListView::ItemRect(int index) const {
    if (!Report()) return CellRect(index);
    const int row = index - FTopIndex;
    // A row number equal to VisibleRows is let through: it is the row that may show in part at the
    // bottom.
    if (index < 0 || index >= FItems.Count() || row < 0 || row > VisibleRows()) return TRect{};
    const int top = HeaderHeight() + row * RowHeight;
    if (top >= RowsBottom()) return TRect{}; // below the last row, even in part
    return TRect{0, top, ItemsWidth(), top + RowHeight};
}

void TUcCustomListView::AddItem(const WideString& item, TObject* object) {
    TUcListItem* added = FItems.Add();
    if (!added) return;
    // The caption ends at the first null character. When there is none, find returns npos and
    // substr takes the whole text.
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
    // An owner-data handler is given the index before the first one to search. An inclusive start
    // of 5 becomes 4, an exclusive one stays 5, and -1 means from the beginning.
    const int start = static_cast<int>(std::clamp<int64_t>(after - 1, -1, INT_MAX));
    if (FOwnerData) {
        const int found =
            OwnerDataFind(partial ? TItemFind::ifPartialString : TItemFind::ifExactString, value,
                          TPoint{}, nullptr, start, TSearchDirection::sdAll, wrap);
        return found < 0 ? nullptr : FItems.Item(found);
    }
    const WideString upper = Uc_WideUpperCase(value);
    const int count = FItems.Count();
    // A start past the end becomes count, so the first loop does nothing and a wrapping search
    // goes through the whole list.
    const auto first = static_cast<int>(std::clamp<int64_t>(after, 0, count));
    for (int i = first; i < count; ++i)
        if (CaptionMatches(FItems.FItems[static_cast<size_t>(i)]->FCaption, upper, partial))
            return FItems.Item(i);
    if (!wrap) return nullptr;
    // The wrapped part stops just before the first index searched, so no item is tested twice.
    for (int i = 0; i < std::min(first, count); ++i)
        if (CaptionMatches(FItems.FItems[static_cast<size_t>(i)]->FCaption, upper, partial))
            return FItems.Item(i);
    return nullptr;
}

int TUcCustomListView::StringWidth(const WideString& text) {
    // Painting may have left another font on the canvas, so the control's own is set before
    // measuring.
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

// Sorting moves the owning pointers, not the items, so the focused item's pointer stays valid and
// selection and check states travel with their items. Items that compare equal keep their order.
// The comparison must be a consistent ordering and must not add or remove items.
void TUcCustomListView::CustomSort(const TLVItemCompare& compare, int data) {
    if (FOwnerData) return;
    TUcListItem* focused = ItemFocused();
    auto& items = FItems.FItems;
    std::stable_sort(items.begin(), items.end(), [&](const auto& a, const auto& b) {
        return (compare ? compare(a.get(), b.get()) : CompareItems(a.get(), b.get(), data)) < 0;
    });
    // Has to come before FIndex is read below, since the items still carry their places from
    // before the sort.
    FItems.Renumber(0);
    FFocused = focused ? focused->FIndex : -1;
    ItemsChanged();
}

// Returns none when the item is null or foreign, the view is read-only or in owner-data mode, or
// OnEditing refuses.
TUcLabelEditor* TUcCustomListView::EditItem(TUcListItem* item) {
    if (!item || FOwnerData || item->FOwner != &FItems || ReadOnly) return nullptr;
    bool allow = true;
    if (OnEditing) OnEditing(this, item, allow);
    if (!allow) return nullptr;
    // An edit still open is finished and kept first. Its OnDone clears FEditing, so this must
    // happen before FEditing is set to the new item.
    EndEdit(false);
    MakeVisible(item->FIndex);
    if (!FEditor) {
        FEditor = new TUcLabelEditor(this);
        FEditor->SetParent(this);
        FEditor->OnDone = [this](const WideString* text) {
            TUcListItem* edited = FEditing;
            // Cleared before Edit runs, so an OnEdited handler that begins another edit does not
            // have its item wiped afterwards.
            FEditing = nullptr;
            if (edited && text) Edit(edited, text);
        };
    }
    FEditing = item;
    TRect rect = ItemRect(item->FIndex);
    // In a report the editor covers only the caption's column, wherever the header order has put
    // it, and starts no further left than the view's edge. Without columns it keeps the full row.
    for (const TColumnSpan& span : Report() ? ColumnSpans() : std::vector<TColumnSpan>{})
        if (span.Column == 0) {
            rect.Left = std::max(span.Left, 0);
            rect.Right = std::min(rect.Right, span.Right);
        }
    // In the icon style CellLabel gives the place of the text; in the others the editor starts
    // after the check box and images, where the caption is drawn.
    if (FViewStyle == TViewStyle::vsIcon)
        rect = CellLabel(rect);
    else
        rect.Left += LeadWidth();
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
    // The handler may change the text before it is stored. It is called even when item is null, in
    // which case nothing is stored.
    if (OnEdited) OnEdited(this, item, edited);
    if (item) item->SetCaption(edited);
}

void TUcCustomListView::DrawItem(TUcListItem* item, const TRect& rect, TOwnerDrawState state) {
    // A handler takes over the whole row, background included; only without one is the plain
    // caption drawn.
    if (OnDrawItem) {
        OnDrawItem(this, item, rect, state);
        return;
    }
    TCanvas& canvas = Canvas();
    canvas.FillRect(rect);
    WideCanvasTextOut(canvas, rect.Left + 2, rect.Top, item->Caption());
}

WideString TUcCustomListView::CellText(const TUcListItem& item, int column) {
    if (column == 0) return item.Caption();
    const TUcStringList& subItems = item.SubItems();
    // Column n shows sub-item n - 1. Column 3 of an item with two sub-items asks for sub-item 2,
    // which is missing, and stays blank.
    return column - 1 < subItems.GetCount() ? subItems.Get(column - 1) : WideString();
}

// Both DrawColumns and FollowTip use this, so a tip lies exactly over the text it repeats. The
// images and check box narrow only column 0.
TRect TUcCustomListView::TextCell(const TRect& row, const TColumnSpan& span) const {
    TRect cell{span.Left + 2, row.Top, span.Right - 2, row.Bottom};
    if (span.Column == 0) cell.Left += LeadWidth();
    return cell;
}

// Must agree with the steps DrawLead takes, or captions would run into the images. Check boxes
// take the place of state images. Room for a small image is kept even for items without one, so
// captions line up.
int TUcCustomListView::LeadWidth() const {
    int width = 0;
    if (FCheckboxes)
        width += kCheckBoxSize + 3;
    else if (StateImages)
        width += StateImages->Width();
    if (SmallImages) width += SmallImages->Width() + 2;
    return width;
}

void TUcCustomListView::DrawColumns(TUcListItem* item, const TRect& rect) {
    TCanvas& canvas = Canvas();
    canvas.FillRect(rect);
    std::vector<TColumnSpan> spans = ColumnSpans();
    if (spans.empty()) spans.push_back(TColumnSpan{0, 0, rect.Right});
    for (const TColumnSpan& span : spans) {
        // Columns scrolled out on either side are skipped; scrolling gives them a negative left
        // edge or one past the row.
        if (span.Left >= rect.Right || span.Right <= 0) continue;
        if (span.Column == 0) DrawLead(*item, rect, span.Left + 2);
        TRect cell = TextCell(rect, span);
        // DT_NOPREFIX shows an ampersand as it is instead of underlining the next letter, and
        // DT_VCENTER works only together with DT_SINGLELINE.
        canvas.DrawText(CellText(*item, span.Column), cell,
                        DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    }
}

void TUcCustomListView::DrawLead(const TUcListItem& item, const TRect& row, int left) {
    TCanvas& canvas = Canvas();
    if (FCheckboxes) {
        DrawCheckBox(CheckBoxRect(item.FIndex), item.FChecked);
        left += kCheckBoxSize + 3;
    } else if (StateImages) {
        // An index outside the list draws nothing, but the width is still added below, so the
        // small images stay in one column.
        if (item.StateIndex >= 0 && item.StateIndex < StateImages->Count())
            StateImages->Draw(&canvas, left, row.Top + (row.Height() - StateImages->Height()) / 2,
                              item.StateIndex);
        left += StateImages->Width();
    }
    if (SmallImages && item.ImageIndex >= 0 && item.ImageIndex < SmallImages->Count())
        SmallImages->Draw(&canvas, left, row.Top + (row.Height() - SmallImages->Height()) / 2,
                          item.ImageIndex);
}

void TUcCustomListView::DrawCheckBox(const TRect& box, bool checked) {
    TCanvas& canvas = Canvas();
    // The row's colours are saved because DrawColumns draws the texts after the box and needs the
    // highlight colours unchanged.
    const TColor brush = canvas.Brush().Color();
    const TColor font = canvas.Font().Color();
    canvas.Brush().SetColor(clWindow);
    canvas.FillRect(box);
    canvas.Brush().SetColor(clBtnShadow);
    canvas.FrameRect(box);
    if (checked) { // a tick of two strokes, two pixels thick
        canvas.Pen().SetColor(clWindowText);
        canvas.Pen().SetWidth(2);
        canvas.Polyline({TPoint{box.Left + 3, box.Top + 6}, TPoint{box.Left + 5, box.Top + 9},
                         TPoint{box.Left + 10, box.Top + 3}});
        canvas.Pen().SetWidth(1);
    }
    canvas.Brush().SetColor(brush);
    canvas.Font().SetColor(font);
}

void TUcCustomListView::PaintControl() {
    TCanvas& canvas = Canvas();
    canvas.Brush().SetColor(Color());
    canvas.FillRect(ClientRect());
    if (!Report()) PaintCells();
    // One row more than fits whole, so the part of a row at the bottom is painted too. The bars
    // are drawn after the rows and cover what reaches under them.
    const int rows = Report() ? VisibleRows() + 1 : 0;
    for (int row = 0; row < rows && FTopIndex + row < FItems.Count(); ++row) {
        // Fetched right before it is drawn, as in owner-data mode the next call overwrites the
        // same item.
        TUcListItem* item = FItems.Item(FTopIndex + row);
        if (!item) break;
        TOwnerDrawState state;
        // While a drop target is marked it alone is highlighted and the real selection is not
        // shown, though it is kept.
        state.Selected = FDropTarget >= 0 ? FTopIndex + row == FDropTarget : item->FSelected;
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
    canvas.Font().Assign(&Font());
    DrawHeader();
    const TBars bars = Bars();
    if (bars.Vert) ui::DrawScrollBar(canvas, ScrollBarParts(), true);
    if (bars.Horz) ui::DrawScrollBar(canvas, HorzBarParts(), false);
    if (bars.Vert && bars.Horz) { // the corner between them
        canvas.Brush().SetColor(clBtnFace);
        canvas.FillRect(TRect{ItemsWidth(), RowsBottom(), Width(), ClientHeight()});
    }
}

// The bars are asked first, then the header, and only then are mouse events raised and a row
// looked up. A press taken at one step goes no further.
void TUcCustomListView::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    FTip.Hide();
    int top = TopPosition();
    if (FBarMouse.Down(Bars().Vert, ScrollBarParts(), button, TPoint{x, y}, top)) {
        ScrollTo(top); // the bar is no part of the rows: no mouse events
        return;
    }
    int left = 0;
    if (FHorzBarMouse.Down(Bars().Horz, HorzBarParts(), button, TPoint{x, y}, left)) {
        // The horizontal bar counts in steps of kHorzStep, so its position is multiplied back into
        // an offset.
        SetLeftPos(left * kHorzStep);
        return;
    }
    // The header is a window of its own: the rows hear nothing of it.
    if (button == TMouseButton::mbLeft && HeaderMouseDown(shift, x, y)) return;
    TUcWideControl<TCustomControl>::MouseDown(button, shift, x, y);
    if (button != TMouseButton::mbLeft) return;
    // Looked up after the inherited call, so a mouse handler that changes the items cannot leave
    // an old pointer here.
    TUcListItem* item = GetItemAt(x, y);
    if (!item) return;
    if (FCheckboxes && !FOwnerData && CheckBoxRect(item->FIndex).Contains(TPoint{x, y})) {
        // A click on the box moves the focus and the check, but neither the selection nor the
        // anchor.
        FFocused = item->FIndex;
        item->SetChecked(!item->Checked());
        return;
    }
    ClickRow(*item, shift);
    PressItem(TPoint{x, y});
}

// With multiple selection, Shift selects from the anchor to this row, Shift+Ctrl adds that range
// to what is selected, and Ctrl alone toggles the row and makes it the anchor. Any other click
// selects just this row. In owner-data mode only the focus moves.
void TUcCustomListView::ClickRow(TUcListItem& item, TShiftState shift) {
    if (FOwnerData) {
        FFocused = item.FIndex;
        Invalidate();
    } else if (FMultiSelect && shift.Shift) {
        SelectRange(item.FIndex, shift.Ctrl);
    } else if (FMultiSelect && shift.Ctrl) {
        FFocused = FAnchor = item.FIndex;
        ChangeSelected(item, !item.FSelected);
    } else {
        SelectOnly(&item);
    }
}

// The anchor stays put, so the range can be drawn again from the same point. With anchor 3, index
// 6 selects 3 to 6; index 1 next selects 1 to 3 and drops 4 to 6, unless adding is set. Without a
// valid anchor the range is this one row.
void TUcCustomListView::SelectRange(int index, bool adding) {
    if (FAnchor < 0 || FAnchor >= FItems.Count()) FAnchor = index;
    const int first = std::min(FAnchor, index), last = std::max(FAnchor, index);
    for (size_t i = 0; i < FItems.FItems.size(); ++i) {
        const bool inside = static_cast<int>(i) >= first && static_cast<int>(i) <= last;
        if (inside || !adding) ChangeSelected(*FItems.FItems[i], inside);
    }
    FFocused = index;
    MakeVisible(index);
    Invalidate();
}

void TUcCustomListView::ToggleChecks() {
    TUcListItem* focused = ItemFocused();
    if (FOwnerData || !focused) return;
    // The selected items all take the focused item's new state instead of each being toggled, so a
    // mixed selection ends up alike.
    const bool checked = !focused->Checked();
    focused->SetChecked(checked);
    if (!FMultiSelect) return;
    for (size_t i = 0; i < FItems.FItems.size(); ++i)
        if (FItems.FItems[i]->FSelected) FItems.FItems[i]->SetChecked(checked);
}

void TUcCustomListView::MouseMove(TShiftState shift, int x, int y) {
    if (int top = 0; FBarMouse.Move(ScrollBarParts(), TPoint{x, y}, top)) return ScrollTo(top);
    if (int left = 0; FHorzBarMouse.Move(HorzBarParts(), TPoint{x, y}, left))
        return SetLeftPos(left * kHorzStep);
    if (HeaderMouseMove(x) || DragMove(shift, x, y)) return;
    FollowTip(x, y);
    TUcWideControl<TCustomControl>::MouseMove(shift, x, y);
}

void TUcCustomListView::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    if (FBarMouse.Up(button) || FHorzBarMouse.Up(button)) return;
    if (button == TMouseButton::mbLeft && HeaderMouseUp(x)) return;
    if (DragRelease(button, x, y)) return;
    TUcWideControl<TCustomControl>::MouseUp(button, shift, x, y);
}

void TUcCustomListView::MouseLeave() {
    FTip.Hide();
    TUcWideControl<TCustomControl>::MouseLeave();
}

TUcListItem* TUcCustomListView::DropTarget() const { return FItems.Item(FDropTarget); }

void TUcCustomListView::SetDropTarget(TUcListItem* item) {
    const int index = item && item->FOwner == &FItems ? item->FIndex : -1;
    // Mouse moves during a drag often name the same row again; returning here saves a repaint each
    // time.
    if (index == FDropTarget) return;
    FDropTarget = index;
    Invalidate();
}

void TUcCustomListView::MarkDropTarget(int x, int y, bool accepted) {
    SetDropTarget(accepted ? GetItemAt(x, y) : nullptr);
}

void TUcCustomListView::FollowTip(int x, int y) {
    // Tips need to know where each text stands, which holds only for report rows this class draws
    // itself.
    TUcListItem* item = InfoTips && !OwnerDraw && Report() ? GetItemAt(x, y) : nullptr;
    if (!item) return FTip.Hide();
    const TRect row = ItemRect(item->FIndex);
    std::vector<TColumnSpan> spans = ColumnSpans();
    if (spans.empty()) spans.push_back(TColumnSpan{0, 0, row.Right});
    for (const TColumnSpan& span : spans) {
        TRect cell = TextCell(row, span);
        if (x < span.Left || x >= span.Right) continue;
        // The pointer is over the check box, the images or the margin, not the text.
        if (x < cell.Left) break;
        const WideString text = CellText(*item, span.Column);
        Canvas().Font().Assign(&Font());
        const int needed = Canvas().TextWidth(text);
        // The visible part also ends at the rows' right edge, not just the column's. A cell from
        // 10 to 60 shows 50, so a text 80 wide counts as cut off, and the rectangle passed on is
        // widened to 10 .. 90.
        const int shown = std::min(cell.Right, ItemsWidth()) - cell.Left;
        cell.Right = cell.Left + needed;
        return FTip.Follow(*this, cell, text, needed > shown);
    }
    FTip.Hide();
}

void TUcCustomListView::Click() {
    // Asked ahead of the condition below, whose short circuit would otherwise skip this call when
    // the horizontal bar took the click.
    const bool bar = FBarMouse.TakeClick();
    if (FHorzBarMouse.TakeClick() || bar || std::exchange(FHeaderClick, false)) return;
    TUcWideControl<TCustomControl>::Click();
}

WideString TUcCustomListView::GetSearchString() const {
    // Letters typed less than kSearchPauseMs apart build up one search text; after a longer pause
    // the next letter starts a new one.
    return GetTickCount() - FLastKeyTime < kSearchPauseMs ? FSearchText : WideString();
}

void TUcCustomListView::KeyPress(char16_t& key) {
    TUcWideControl<TCustomControl>::KeyPress(key);
    // The inherited call runs first, so a handler that sets the key to 0 stops the search here, as
    // control characters do.
    if (key < u' ') return;
    if (key == u' ' && FCheckboxes) { // Space ticked the box
        key = 0;
        return;
    }
    const WideString searched = GetSearchString() + key;
    FSearchText = searched;
    FLastKeyTime = GetTickCount();
    key = 0;
    // A single letter searches from the item after the focus, so typing it again after a pause
    // goes to the next match. Longer text includes the focused item: "b" may stop at "bat", and
    // "ba" then stays there. The search wraps round the end.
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
    FTip.Hide();
    if (TUcWideControl<TCustomControl>::MouseWheel(shift, delta, x, y)) return true;
    ScrollTo(TopPosition() + (delta < 0 ? 3 : -3));
    return true;
}

int TUcCustomListView::KeyTarget(uint16_t key) const {
    // One row less than is visible, so a row of the old page stays in sight: with 8 rows, Page
    // Down from row 0 goes to row 7.
    const int page = std::max(VisibleRows() - 1, 1);
    const int last = FItems.Count() - 1;
    if (!Report()) {
        // The cell styles answer first; keys they leave open fall through to the common ones.
        const int moved = CellKeyTarget(key);
        if (moved != kNoTarget) return moved;
    }
    // The result may lie outside the list: Up from row 0 gives -1, and Down from the last row
    // gives the item count. KeyDown moves only to a row that exists.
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
    FTip.Hide();
    if (DragCancelKey(key)) return;
    if (key == VK_F2) {
        EditItem(ItemFocused());
        key = 0;
        return;
    }
    if (key == VK_SPACE && FCheckboxes) {
        ToggleChecks();
        key = 0;
        return;
    }
    const int next = KeyTarget(key);
    if (next == kNoTarget) return;
    if (next >= 0 && next < FItems.Count()) MoveFocus(next, shift);
    // The key counts as used even at the ends of the list, where nothing moves.
    key = 0;
}

// The index must be a real row. Ctrl alone has no effect here: without Shift, or without multiple
// selection, the new row becomes the only one selected.
void TUcCustomListView::MoveFocus(int index, TShiftState shift) {
    if (FOwnerData) {
        FFocused = index;
        MakeVisible(index);
        Invalidate();
    } else if (FMultiSelect && shift.Shift) {
        SelectRange(index, shift.Ctrl);
    } else {
        SelectOnly(FItems.Item(index));
    }
}
