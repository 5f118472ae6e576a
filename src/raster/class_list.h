#pragma once
// Class references and TClassList, a list of them looked up by class name
// (whole name, case-sensitive). A class reference is a TMetaClass that lives
// as long as the program; registries keep a richer form of it (a resampler's
// knows how to make one for a bitmap) and cast back to it.
#include <vector>

#include "platform/rtl/object.h"
#include "platform/rtl/string_types.h"

class TStrings;

class TMetaClass {
public:
    explicit constexpr TMetaClass(const char16_t* Name) : FName(Name) {}
    WideString ClassName() const { return FName; }

private:
    const char16_t* FName;
};
using TClass = const TMetaClass*;

// The platform list's operations with class-typed items. Indexes out of range
// raise EListError "Indice de liste hors limites (<index>)".
class TClassList : public TObject {
public:
    int Add(TClass Item);
    void Insert(int Index, TClass Item);
    // The first occurrence taken out of the list; null when absent.
    TClass Extract(TClass Item);
    int Remove(TClass Item);
    int IndexOf(TClass Item) const;
    TClass First() const { return GetItems(0); }
    TClass Last() const { return GetItems(Count() - 1); }
    TClass GetItems(int Index) const;
    void SetItems(int Index, TClass Item);
    void Delete(int Index);
    void Clear() { FItems.clear(); }
    int Count() const { return int(FItems.size()); }

    // The first class in list order of exactly that name; null when none.
    TClass Find(const WideString& Name) const;
    // Appends every class name, in list order.
    void GetClassNames(TStrings& Strings) const;

private:
    void CheckIndex(int Index, int Limit) const;
    std::vector<TClass> FItems;
};
