/*
 * Keeps an ordered vector of class references in which nulls and duplicates are allowed. Access by
 * index goes through CheckIndex, which throws before the vector is touched, while Extract and
 * Remove find the first match through IndexOf and then delete it.
 */
#include "raster/class_list.h"

#include <algorithm>
#include <string>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/plain_numbers.h"
#include "platform/rtl/strings.h"
#include "platform/rtl/utf.h"

void TClassList::CheckIndex(int Index, int Limit) const {
    if (Index < 0 || Index >= Limit)
        throw EListError(u"Indice de liste hors limites (" + rtl::IntToWide(Index) + u")");
}

int TClassList::Add(TClass Item) {
    FItems.push_back(Item);
    return Count() - 1;
}

void TClassList::Insert(int Index, TClass Item) {
    // The limit is one above the count so that an insertion can also append: with 3 items, indexes
    // 0 to 3 pass.
    CheckIndex(Index, Count() + 1);
    FItems.insert(FItems.begin() + Index, Item);
}

TClass TClassList::Extract(TClass Item) {
    int index = IndexOf(Item);
    if (index < 0) return nullptr;
    Delete(index);
    return Item;
}

int TClassList::Remove(TClass Item) {
    int index = IndexOf(Item);
    if (index >= 0) Delete(index);
    return index;
}

int TClassList::IndexOf(TClass Item) const {
    auto it = std::find(FItems.begin(), FItems.end(), Item);
    return it == FItems.end() ? -1 : int(it - FItems.begin());
}

TClass TClassList::GetItems(int Index) const {
    CheckIndex(Index, Count());
    return FItems[size_t(Index)];
}

void TClassList::SetItems(int Index, TClass Item) {
    CheckIndex(Index, Count());
    FItems[size_t(Index)] = Item;
}

void TClassList::Delete(int Index) {
    CheckIndex(Index, Count());
    FItems.erase(FItems.begin() + Index);
}

TClass TClassList::Find(const WideString& Name) const {
    // Null entries are skipped here because ClassName() cannot be called on them.
    for (TClass c : FItems)
        if (c && c->ClassName() == Name) return c;
    return nullptr;
}

void TClassList::GetClassNames(TStrings& Strings) const {
    // A null entry adds an empty string, so every list entry yields exactly one Add.
    for (TClass c : FItems)
        Strings.Add(c ? rtl::Utf16ToUtf8(c->ClassName()) : AnsiString());
}
