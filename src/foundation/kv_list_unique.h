#pragma once
// TKVListUnique<T>: a TKVList2<T> that holds each value at most once and knows
// the position of every value. A hash map from value to position is kept right
// by every operation that moves items, so Find, FindLast and PositionOf cost
// one look-up whatever the length of the list.
//
// An operation that would put a second copy of a value in the list, or that
// names a position outside 1..Count(), is refused with a fixed text shown
// through ShowMessage and changes nothing. The constraint flag stays on: the
// list never pads itself with default values. When a value is both present
// and placed at a bad position, the presence text wins.
//
// A unique list is a plain list: it goes wherever a TKVList2<T> is expected,
// and a plain list copied from it takes its items only.
#include <unordered_map>

#include "foundation/kv_list.h"

template <typename T> class TKVListUnique : public TKVList2<T> {
    using Base = TKVList2<T>;

public:
    TKVListUnique() = default;
    TKVListUnique(const TKVListUnique& other) : Base() { TKVListUnique::operator=(other); }
    ~TKVListUnique() override = default;

    // Clear, then the other's items in order; repeated values are dropped
    // silently, the first occurrence keeping its place.
    TKVListUnique& operator=(const Base& other) override {
        if (this == &other) return *this;
        Clear();
        const int count = other.Count();
        for (int i = 1; i <= count; ++i) {
            const T value = other[i];
            if (PositionOf(value) == 0) Append(value);
        }
        return *this;
    }

    // Items and positions copied as they are; the constraint flag stays on.
    virtual TKVListUnique& operator=(const TKVListUnique& other) {
        if (this == &other) return *this;
        this->FItems = other.FItems;
        FPositions = other.FPositions;
        return *this;
    }

    void SetConstraintSize(bool) override {
        kvlist::ReportMisuse("TKVListUnique Error : SetConstraintSize not permit");
    }

    void Add(const T& value) override {
        if (PositionOf(value) != 0) {
            kvlist::ReportMisuse("TKVListUnique Error (Add) : constraint violation");
            return;
        }
        Append(value);
    }

    void Insert(int index, const T& value) override {
        if (PositionOf(value) != 0) {
            kvlist::ReportMisuse("TKVListUnique Error (Insert) : constraint violation");
            return;
        }
        if (index < 1 || index > Size() + 1) {
            kvlist::ReportMisuse("TKVListUnique Error (insert) : index out of range");
            return;
        }
        this->FItems.insert(this->FItems.begin() + index, value);
        RecordFrom(index);
    }

    void Set(int index, const T& value) override {
        const int present = PositionOf(value);
        if (present != 0 && present != index) {
            kvlist::ReportMisuse("TKVListUnique Error (set) : constraint violation");
            return;
        }
        if (!IsPosition(index)) {
            kvlist::ReportMisuse("TKVListUnique Error (set) : index out of range");
            return;
        }
        if (present == index) return;
        T& item = At(index);
        FPositions.erase(item);
        item = value;
        FPositions[value] = index;
    }

    void Swap(int index1, int index2) override {
        if (!IsPosition(index1) || !IsPosition(index2)) {
            kvlist::ReportMisuse("TKVListUnique Error (swap) : index out of range");
            return;
        }
        std::swap(At(index1), At(index2));
        FPositions[At(index1)] = index1;
        FPositions[At(index2)] = index2;
    }

    void Delete(int index) override {
        if (!IsPosition(index)) {
            kvlist::ReportMisuse("TKVListUnique Error (delete) : index out of range");
            return;
        }
        FPositions.erase(At(index));
        this->FItems.erase(this->FItems.begin() + index);
        RecordFrom(index);
    }

    void Clear() override {
        Base::Clear();
        FPositions.clear();
    }

    void SortAscending() override { SortAndRecord(false); }
    void SortDescending() override { SortAndRecord(true); }

    int Count() const override { return Size(); }

    T Get(int index) const override {
        return ItemOrReport(index, "TKVListUnique Error (Get) : index out of range");
    }
    T operator[](int index) const override {
        return ItemOrReport(index, "TKVListUnique Error (operator[]) : index out of range");
    }

    // The value's position when it is at `start` or after it; 0 otherwise.
    int Find(const T& value, int start) const override {
        const int position = PositionOf(value);
        return position >= start ? position : 0;
    }
    int FindLast(const T& value) const override { return PositionOf(value); }

    // The position of the value, 0 when absent; one look-up, no virtual call.
    int PositionOf(const T& value) const {
        const auto found = FPositions.find(value);
        return found == FPositions.end() ? 0 : found->second;
    }

private:
    int Size() const { return this->StoreCount(); }
    bool IsPosition(int index) const { return index >= 1 && index <= Size(); }
    T& At(int index) { return this->FItems[static_cast<size_t>(index)]; }

    void Append(const T& value) {
        this->FItems.push_back(value);
        FPositions[value] = Size();
    }

    // Writes the positions of the items from `index` to the end.
    void RecordFrom(int index) {
        for (int p = index; p <= Size(); ++p)
            FPositions[At(p)] = p;
    }

    void SortAndRecord(bool descending) {
        if (this->SortItems(descending)) RecordFrom(1);
    }

    T ItemOrReport(int index, const char* text) const {
        if (!IsPosition(index)) {
            kvlist::ReportMisuse(text);
            return T{};
        }
        return this->FItems[static_cast<size_t>(index)];
    }

    std::unordered_map<T, int> FPositions;
};

using TKVIntListUnique = TKVListUnique<int>;
using TKVAnsiStringListUnique = TKVListUnique<AnsiString>;
