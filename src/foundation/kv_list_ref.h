#pragma once
// TKVListRef<K, V>: distinct keys at positions 1..Count(), each carrying a
// value. Keys keep the order in which they were added until they are sorted
// by their values; the answer usually wanted is the position of a key in that
// order (FindLast).
//
// Values live only in a hash map keyed by key: moving keys never touches a
// value. Store position 0 holds a placeholder key that has no value, so the
// default key may also be added. Misuse is shown through ShowMessage with a
// fixed text and changes nothing; getters then return the default value.
// Missing keys are not misuse: SetValue ignores them, GetValueOf gives the
// default value.
#include <unordered_map>
#include <utility>
#include <vector>

#include "foundation/kv_list_support.h"

template <typename K, typename V> class TKVListRef {
public:
    TKVListRef() : FKeys(1) {}
    TKVListRef(const TKVListRef& other) = default;
    virtual ~TKVListRef() = default;

    virtual TKVListRef& operator=(const TKVListRef& other) {
        if (this == &other) return *this;
        FKeys = other.FKeys;
        FValues = other.FValues;
        return *this;
    }

    virtual void Add(const K& key, const V& value) {
        if (FValues.contains(key)) {
            kvlist::ReportMisuse("TKVListRef Error (Add) : constraint violation");
            return;
        }
        FKeys.push_back(key);
        FValues.emplace(key, value);
    }

    virtual void SetValue(const K& key, const V& value) {
        const auto found = FValues.find(key);
        if (found != FValues.end()) found->second = value;
    }

    virtual void Swap(int index1, int index2) {
        if (!IsPosition(index1) || !IsPosition(index2)) {
            kvlist::ReportMisuse("TKVListRef Error (swap) : index out of range");
            return;
        }
        std::swap(FKeys[static_cast<size_t>(index1)], FKeys[static_cast<size_t>(index2)]);
    }

    virtual void Delete(int index) {
        if (!IsPosition(index)) {
            kvlist::ReportMisuse("TKVList Error (delete) : index out of range");
            return;
        }
        FValues.erase(FKeys[static_cast<size_t>(index)]);
        FKeys.erase(FKeys.begin() + index);
    }

    virtual void Clear() {
        FKeys.clear();
        FKeys.emplace_back();
        FValues.clear();
    }

    // Stable sorts of the keys by their values.
    virtual void SortAscending() { SortByValue(false); }
    virtual void SortDescending() { SortByValue(true); }

    virtual int Count() const { return static_cast<int>(FKeys.size()) - 1; }

    virtual K GetKey(int index) const {
        if (!CheckPosition(index)) return K{};
        return FKeys[static_cast<size_t>(index)];
    }

    virtual V GetValue(int index) const {
        if (!CheckPosition(index)) return V{};
        return GetValueOf(FKeys[static_cast<size_t>(index)]);
    }

    virtual V GetValueOf(const K& key) const {
        const auto found = FValues.find(key);
        return found == FValues.end() ? V{} : found->second;
    }

    virtual bool Contains(const K& key) const { return FValues.contains(key); }

    // The position of the key, 0 when absent.
    virtual int FindLast(const K& key) const { return kvlist::LastPosition(FKeys, key); }

private:
    bool IsPosition(int index) const {
        return index >= 1 && index < static_cast<int>(FKeys.size());
    }

    // The low-side text ends in a blank, the high-side one does not.
    bool CheckPosition(int index) const {
        return kvlist::CheckReadPosition(index, Count(),
                                         "TKVListRef Error (Get) : index out of range ",
                                         "TKVListRef Error (Get) : index out of range", true);
    }

    void SortByValue(bool descending) {
        std::vector<std::pair<K, V>> entries;
        entries.reserve(FKeys.size() - 1);
        for (size_t p = 1; p < FKeys.size(); ++p)
            entries.emplace_back(FKeys[p], GetValueOf(FKeys[p]));
        const auto byValue = [](const std::pair<K, V>& a, const std::pair<K, V>& b) {
            return a.second < b.second;
        };
        const bool moved = descending ? kvlist::StableSort(entries.begin(), entries.end(),
                                                           kvlist::Reversed(byValue))
                                      : kvlist::StableSort(entries.begin(), entries.end(), byValue);
        if (!moved) return;
        for (size_t p = 1; p < FKeys.size(); ++p)
            FKeys[p] = entries[p - 1].first;
    }

    std::vector<K> FKeys; // position 0: the placeholder key
    std::unordered_map<K, V> FValues;
};
