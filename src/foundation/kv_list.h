#pragma once
// TKVList2<T>: the library's general list, values addressed by positions
// 1..Count(). Store position 0 holds a value-initialised placeholder that no
// operation hands out or changes.
//
// Misuse (a position of 0 or less, or past the end while the constraint flag
// is on) is shown through ShowMessage with a fixed text; the operation then
// changes nothing, returns the default value and never throws. With the flag
// off, reads past the end give the default value silently, Set, Insert and
// Swap first extend the list with default values, and Delete does nothing.
//
// Lists are values: copy them, assign them, keep them in maps. Sorts are
// stable; texts order by unsigned code unit, pointers by address. A list never
// owns what a pointer item points to. `<` and `>` compare counts only.
#include <functional>
#include <vector>

#include "foundation/kv_list_support.h"
#include "platform/rtl/string_types.h"

template <typename T> class TKVList2 {
public:
    TKVList2() : FItems(1) {}
    // The copy takes the items only; its constraint flag starts on.
    TKVList2(const TKVList2& other) : FItems(1) { TKVList2::operator=(other); }
    virtual ~TKVList2() = default;

    // Takes the other's items; this list keeps its own constraint flag.
    virtual TKVList2& operator=(const TKVList2& other) {
        if (this != &other) FItems = other.FItems;
        return *this;
    }
    virtual bool operator==(const TKVList2& other) const { return FItems == other.FItems; }
    virtual bool operator!=(const TKVList2& other) const { return !(FItems == other.FItems); }
    virtual bool operator<(const TKVList2& other) const {
        return FItems.size() < other.FItems.size();
    }
    virtual bool operator>(const TKVList2& other) const {
        return FItems.size() > other.FItems.size();
    }

    virtual void SetConstraintSize(bool constraint) { FConstraintSize = constraint; }

    virtual void Add(const T& value) { FItems.push_back(value); }

    virtual void Insert(int index, const T& value) {
        if (index <= 0 || (FConstraintSize && index > StoreCount() + 1)) {
            kvlist::ReportMisuse("TKVList Error (insert) : index out of range");
            return;
        }
        if (index > StoreCount()) {
            FItems.resize(static_cast<size_t>(index));
            FItems.push_back(value);
            return;
        }
        FItems.insert(FItems.begin() + index, value);
    }

    virtual void Set(int index, const T& value) {
        if (index <= 0 || (FConstraintSize && index > StoreCount())) {
            kvlist::ReportMisuse("TKVList Error (set) : index out of range");
            return;
        }
        ExtendTo(index);
        FItems[static_cast<size_t>(index)] = value;
    }

    virtual void Swap(int index1, int index2) {
        if (index1 <= 0 || index2 <= 0 ||
            (FConstraintSize && (index1 > StoreCount() || index2 > StoreCount()))) {
            kvlist::ReportMisuse("TKVList Error (swap) : index out of range");
            return;
        }
        ExtendTo(index1);
        ExtendTo(index2);
        std::swap(FItems[static_cast<size_t>(index1)], FItems[static_cast<size_t>(index2)]);
    }

    virtual void Delete(int index) {
        if (index <= 0 || (FConstraintSize && index > StoreCount())) {
            kvlist::ReportMisuse("TKVList Error (delete) : index out of range");
            return;
        }
        if (index > StoreCount()) return;
        FItems.erase(FItems.begin() + index);
    }

    virtual void Clear() {
        FItems.clear();
        FItems.emplace_back();
    }

    virtual void SortAscending() { SortItems(false); }
    virtual void SortDescending() { SortItems(true); }

    virtual int Count() const { return StoreCount(); }

    virtual T Get(int index) const {
        return ItemOrReport(index, "TKVList Error (Get) : index out of range ",
                            "TKVList Error (Get) : index out of range");
    }
    virtual T operator[](int index) const {
        return ItemOrReport(index, "TKVList Error (operator[]) : index out of range ",
                            "TKVList Error (operator[]) : index out of range");
    }

    // The lowest position from max(start, 1) on holding the value; 0 when none does.
    virtual int Find(const T& value, int start) const {
        for (int p = start < 1 ? 1 : start; p <= StoreCount(); ++p)
            if (FItems[static_cast<size_t>(p)] == value) return p;
        return 0;
    }

    // The highest position holding the value; 0 when none does.
    virtual int FindLast(const T& value) const { return kvlist::LastPosition(FItems, value); }

protected:
    int StoreCount() const { return static_cast<int>(FItems.size()) - 1; }

    // Stable sort of positions 1..Count; returns whether any item moved.
    bool SortItems(bool descending) {
        const std::less<T> less;
        if (descending)
            return kvlist::StableSort(FItems.begin() + 1, FItems.end(), kvlist::Reversed(less));
        return kvlist::StableSort(FItems.begin() + 1, FItems.end(), less);
    }

    bool FConstraintSize = true;
    std::vector<T> FItems; // position 0: the placeholder

private:
    // Appends default values until `index` is a position of the list.
    void ExtendTo(int index) {
        if (index > StoreCount()) FItems.resize(static_cast<size_t>(index) + 1);
    }

    // The low-side text ends in a blank, the high-side one does not.
    T ItemOrReport(int index, const char* lowText, const char* highText) const {
        if (!kvlist::CheckReadPosition(index, Count(), lowText, highText, FConstraintSize))
            return T{};
        return FItems[static_cast<size_t>(index)];
    }
};

using TKVIntList = TKVList2<int>;
using TKVWideStringList = TKVList2<WideString>;
using TKVAnsiStringList = TKVList2<AnsiString>;
