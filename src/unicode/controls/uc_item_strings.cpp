/*
 * Serves string-list calls from an item store held by reference, so texts, objects and selected
 * states live in the store alone. Indexes are checked before the store is touched, because a store
 * such as the list box indexes its vector unchecked. Replacing and moving are a delete followed by
 * an insert, so everything worth keeping is read out first and the selection is put back last.
 */
#include "unicode/controls/uc_item_strings.h"

#include "platform/graphics/graphics_errors.h"

namespace {

TObject* AsObject(void* object) { return static_cast<TObject*>(object); }

} // namespace

void TUcItemStrings::CheckIndex(int index) const {
    if (index < 0 || index >= FStore.ItemCount()) Error(kListIndexErrorText, index);
}

WideString TUcItemStrings::Get(int index) const {
    CheckIndex(index);
    return FStore.ItemText(index);
}

void* TUcItemStrings::GetObject(int index) const {
    CheckIndex(index);
    return FStore.ItemData(index);
}

void TUcItemStrings::PutObject(int index, void* object) {
    CheckIndex(index);
    FStore.SetItemData(index, AsObject(object));
}

void TUcItemStrings::Put(int index, const WideString& s) {
    CheckIndex(index);
    // Read before the delete discards them; InsertItemAt takes the object but no selected state,
    // so that is set afterwards.
    TObject* const data = FStore.ItemData(index);
    const bool selected = FStore.ItemSelected(index);
    FStore.DeleteItemAt(index);
    FStore.InsertItemAt(index, s, data);
    if (selected) FStore.SetItemSelected(index, true);
}

int TUcItemStrings::AddObject(const WideString& s, void* object) {
    const int index = FStore.ItemCount();
    InsertObject(index, s, object);
    return index;
}

void TUcItemStrings::InsertObject(int index, const WideString& s, void* object) {
    // An index equal to the count is valid and appends, which AddObject relies on.
    if (index < 0 || index > FStore.ItemCount())
        throw EOutOfResources(u"Impossible d'insérer une ligne");
    FStore.InsertItemAt(index, s, AsObject(object));
}

void TUcItemStrings::Delete(int index) {
    CheckIndex(index);
    FStore.DeleteItemAt(index);
}

void TUcItemStrings::Exchange(int index1, int index2) {
    CheckIndex(index1);
    CheckIndex(index2);
    if (index1 == index2) return;
    const WideString text1 = FStore.ItemText(index1);
    TObject* const data1 = FStore.ItemData(index1);
    const bool selected1 = FStore.ItemSelected(index1);
    const bool selected2 = FStore.ItemSelected(index2);
    // Put keeps the object already at index1, so the object is exchanged separately; item 2 is
    // still untouched here.
    Put(index1, FStore.ItemText(index2));
    FStore.SetItemData(index1, FStore.ItemData(index2));
    Put(index2, text1);
    FStore.SetItemData(index2, data1);
    FStore.SetItemSelected(index1, selected2);
    FStore.SetItemSelected(index2, selected1);
}

void TUcItemStrings::Move(int curIndex, int newIndex) {
    CheckIndex(curIndex);
    CheckIndex(newIndex);
    if (curIndex == newIndex) return;
    const WideString text = FStore.ItemText(curIndex);
    TObject* const data = FStore.ItemData(curIndex);
    const bool selected = FStore.ItemSelected(curIndex);
    FStore.DeleteItemAt(curIndex);
    // newIndex is the final position, counted after the removal: with A B C D, Move(0, 2) leaves B
    // C D, then gives B C A D.
    FStore.InsertItemAt(newIndex, text, data);
    if (selected) FStore.SetItemSelected(newIndex, true);
}
