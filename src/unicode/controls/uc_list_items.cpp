/*
 * Holds the columns and items of a list view and tells the view of changes through ItemsChanged.
 * Lists own their elements by unique_ptr, and each element stores its own index, which the lists
 * renumber after inserting or deleting. The view may be null, in which case the data changes
 * without notice to anyone. When the view is in OwnerData mode, the item list keeps just a count
 * and asks the view for items.
 */
#include "unicode/controls/uc_list_items.h"

#include <algorithm>

#include "unicode/controls/uc_list_view.h"

void TUcListColumn::SetCaption(const WideString& caption) {
    FCaption = caption;
    if (FView) FView->ItemsChanged();
}

void TUcListColumn::SetWidth(int width) {
    // The two special widths are replaced by a width the view measures, so they need a view; any
    // negative width left after that becomes 0.
    if ((width == ColumnTextWidth || width == ColumnHeaderWidth) && FView)
        width = FView->ColumnContentWidth(FIndex, width == ColumnHeaderWidth);
    FWidth = std::max(width, 0);
    if (FView) FView->ItemsChanged();
}

void TUcListColumn::Assign(const TUcListColumn& source) {
    // Set directly, so SetCaption notifies the view once for both values.
    FWidth = source.FWidth;
    SetCaption(source.FCaption);
}

TUcListColumn* TUcListColumns::Add() {
    FColumns.push_back(std::make_unique<TUcListColumn>(FOwner));
    FColumns.back()->FIndex = Count() - 1;
    // FOrder holds column indexes in an order of its own; a new column goes last in it.
    FOrder.push_back(Count() - 1);
    if (FOwner) FOwner->ItemsChanged();
    return FColumns.back().get();
}

TUcListColumn* TUcListColumns::Items(int index) const {
    return index >= 0 && index < Count() ? FColumns[static_cast<size_t>(index)].get() : nullptr;
}

void TUcListColumns::SetItems(int index, const TUcListColumn& column) {
    if (TUcListColumn* target = Items(index)) target->Assign(column);
}

void TUcListColumns::Delete(int index) {
    if (!Items(index)) return;
    FColumns.erase(FColumns.begin() + index);
    for (int i = index; i < Count(); ++i)
        FColumns[static_cast<size_t>(i)]->FIndex = i;
    // FOrder must stay a permutation of the remaining indexes: {2, 0, 1} without column 1 becomes
    // {2, 0}, then {1, 0} once the higher index moves down.
    std::erase(FOrder, index);
    for (int& column : FOrder)
        if (column > index) --column;
    if (FOwner) FOwner->ItemsChanged();
}

void TUcListColumns::Clear() {
    FColumns.clear();
    FOrder.clear();
    if (FOwner) FOwner->ItemsChanged();
}

void TUcListColumns::MoveOrder(int from, int to) {
    if (from < 0 || from >= Count() || to < 0 || to >= Count() || from == to) return;
    const int column = FOrder[static_cast<size_t>(from)];
    FOrder.erase(FOrder.begin() + from);
    // The target counts after the removal: moving 0 to 2 in {0, 1, 2} gives {1, 2, 0}. FColumns
    // and the column indexes stay as they are.
    FOrder.insert(FOrder.begin() + to, column);
    if (FOwner) FOwner->ItemsChanged();
}

TUcListItem::TUcListItem(TUcListItems* owner) : FOwner(owner) {
    // The callback captures this, which stays valid as the list grows because its vector holds
    // pointers, not the items themselves.
    FSubItems.SetOnChange([this](TUcStringList&) { Changed(); });
}

void TUcListItem::Changed() {
    if (TUcCustomListView* view = ListView()) view->ItemsChanged();
}

void TUcListItem::SetCaption(const WideString& caption) {
    if (FCaption == caption) return;
    FCaption = caption;
    Changed();
}

void TUcListItem::SetSubItems(const TWideStrings* subItems) {
    if (subItems) FSubItems.Assign(subItems);
}

void TUcListItem::SetChecked(bool checked) {
    if (FChecked == checked) return;
    FChecked = checked;
    Changed();
    // Called after the flag is set, so the view sees the new state.
    if (TUcCustomListView* view = ListView()) view->ItemChecked(*this);
}

void TUcListItem::SetSelected(bool selected) {
    TUcCustomListView* view = ListView();
    // Without a view there is no single-selection rule to keep, so the flag is simply stored.
    if (!view) {
        FSelected = selected;
        return;
    }
    if (selected && !view->MultiSelect()) view->SelectOnly(this);
    view->ChangeSelected(*this, selected);
}

int TUcListItem::Index() const { return FIndex; }

TUcCustomListView* TUcListItem::ListView() const { return FOwner ? FOwner->Owner() : nullptr; }

// Selection, index and owner stay the target's own. The checked flag is copied without the
// ItemChecked call that SetChecked makes.
void TUcListItem::Assign(const TUcListItem& source) {
    FCaption = source.FCaption;
    Data = source.Data;
    ImageIndex = source.ImageIndex;
    Indent = source.Indent;
    OverlayIndex = source.OverlayIndex;
    StateIndex = source.StateIndex;
    FSubItems.Assign(&source.FSubItems);
    FChecked = source.FChecked;
    Changed();
}

void TUcListItem::Delete() {
    // Erasing the list's unique_ptr destroys this item, so nothing may use it after the call.
    if (FOwner && FIndex >= 0) FOwner->Delete(FIndex);
}

TUcListItem* TUcListItems::Add() { return AddItem(nullptr, -1); }

TUcListItem* TUcListItems::AddItem(TUcListItem* item, int index) {
    // In OwnerData mode nothing is added, so Add and Insert return null as well.
    if (FOwner && FOwner->OwnerData()) return nullptr;
    std::unique_ptr<TUcListItem> made =
        FOwner ? FOwner->CreateListItem() : std::make_unique<TUcListItem>(this);
    // The given item is only copied from; the caller keeps it, and the returned pointer is to a
    // new item owned by the list.
    if (item) made->Assign(*item);
    // A negative or too large index appends.
    if (index < 0 || index > static_cast<int>(FItems.size()))
        index = static_cast<int>(FItems.size());
    TUcListItem* added = made.get();
    FItems.insert(FItems.begin() + index, std::move(made));
    // Done before ItemInserted, so the view already finds the right index on the new item and
    // those after it.
    Renumber(index);
    if (FOwner) {
        FOwner->ItemInserted(*added);
        FOwner->ItemsChanged();
    }
    return added;
}

TUcListItem* TUcListItems::Insert(int index) { return AddItem(nullptr, index); }

TUcListItem* TUcListItems::Item(int index) const {
    if (FOwner && FOwner->OwnerData()) return FOwner->OwnerDataItem(index);
    return index >= 0 && index < static_cast<int>(FItems.size())
               ? FItems[static_cast<size_t>(index)].get()
               : nullptr;
}

void TUcListItems::SetItem(int index, const TUcListItem& item) {
    if (TUcListItem* target = Item(index)) target->Assign(item);
}

int TUcListItems::Count() const {
    return FOwner && FOwner->OwnerData() ? FDataCount : static_cast<int>(FItems.size());
}

void TUcListItems::SetCount(int count) {
    if (!FOwner || !FOwner->OwnerData()) return;
    // Only the number of rows is kept; Item asks the view for each one.
    FDataCount = std::max(count, 0);
    FOwner->ItemsChanged();
}

void TUcListItems::Delete(int index) {
    if (index < 0 || index >= static_cast<int>(FItems.size())) return;
    // Announced while the item still exists and has its index; the erase then destroys it.
    if (FOwner) FOwner->ItemDeleting(*FItems[static_cast<size_t>(index)]);
    FItems.erase(FItems.begin() + index);
    Renumber(index);
    if (FOwner) FOwner->ItemsChanged();
}

void TUcListItems::Clear() {
    if (FOwner)
        while (!FItems.empty()) { // the last first: no index shifts
            FOwner->ItemDeleting(*FItems.back());
            FItems.pop_back();
        }
    FItems.clear();
    FDataCount = 0;
    if (FOwner) FOwner->ItemsChanged();
}

void TUcListItems::BeginUpdate() {
    // The counter is the view's, so nested updates add up: two BeginUpdate calls need two
    // EndUpdate calls before ItemsChanged runs.
    if (FOwner) ++FOwner->FUpdateCount;
}

void TUcListItems::EndUpdate() {
    // A surplus EndUpdate is ignored, so the counter never goes below 0.
    if (!FOwner || FOwner->FUpdateCount == 0) return;
    if (--FOwner->FUpdateCount == 0) FOwner->ItemsChanged();
}

// Items before from keep their indexes, so only the tail is rewritten.
void TUcListItems::Renumber(int from) {
    for (auto i = static_cast<size_t>(from); i < FItems.size(); ++i)
        FItems[i]->FIndex = static_cast<int>(i);
}
