#pragma once
// TPointerMap: untyped keys to untyped data, hashed on bits 8 to 15 of the
// key's address into 256 buckets searched linearly. The map owns only its
// bucket storage, never what keys or data point to. A data slot address from
// Add or Find stays valid until its bucket grows or loses an entry, or the map
// is cleared. TPointerMapIterator walks the buckets upwards, each bucket's
// entries from the last to the first; the map must not change meanwhile.
#include <cstdint>
#include <vector>

#include "platform/rtl/object.h"

struct TPointerBucketItem {
    void* Item = nullptr;
    void* Data = nullptr;
};
using TPointerBucketItemArray = std::vector<TPointerBucketItem>; // length = capacity
struct TPointerBucket {
    int32_t Count = 0;
    TPointerBucketItemArray Items;
};

class TPointerMap : public TObject {
public:
    TPointerMap() = default;
    TPointerMap(const TPointerMap&) = delete;
    TPointerMap& operator=(const TPointerMap&) = delete;
    ~TPointerMap() override;

    void** Add(void* Item, void* Data, bool& IsNew);
    void** Add(void* Item, void* Data);
    void** Add(void* Item, bool& IsNew) { return Add(Item, nullptr, IsNew); }
    void** Add(void* Item) { return Add(Item, nullptr); }
    bool Exists(void* Item, int& BucketIndex, int& ItemIndex) const;
    bool Contains(void* Item) const;
    bool Find(void* Item, void**& Data);
    // Raise EListError "Elément non trouvé ($0<hex>)" for a key not held.
    void* GetData(void* Item) const;
    void SetData(void* Item, void* Data);
    void* Remove(void* Item);
    // The indexes must name an entry in use.
    virtual void* Delete(int BucketIndex, int ItemIndex);
    void Clear();

    int32_t Count() const { return FCount; }
    const TPointerBucket& Bucket(int Index) const { return FBuckets[Index]; }
    static int BucketOf(const void* Item) { return int((uintptr_t(Item) >> 8) & 0xFF); }

private:
    TPointerBucket FBuckets[256];
    int32_t FCount = 0;
};

class TPointerMapIterator : public TObject {
public:
    explicit TPointerMapIterator(const TPointerMap& Map) : FMap(Map) {}
    bool Next();
    void* Item() const { return FItem; }
    void* Data() const { return FData; }

private:
    const TPointerMap& FMap;
    void* FItem = nullptr;
    void* FData = nullptr;
    int FBucketIndex = -1;
    int FItemIndex = -1;
};
