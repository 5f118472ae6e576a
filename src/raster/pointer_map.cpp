/*
 * Keeps pointer pairs in hashed buckets. Exists does the searching: Add, Find, GetData, SetData
 * and Remove call it, then use the bucket and entry index it reports. Remove and Clear both go
 * through the virtual Delete, so a descendant can act on entries that leave. In a bucket the first
 * Count entries are in use and the rest of Items is spare room.
 */
#include "raster/pointer_map.h"

#include <algorithm>
#include <cstdio>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/utf.h"

namespace {

[[noreturn]] void NotFound(const void* Item) {
    char hex[32];
    std::snprintf(hex, sizeof hex, "%llX", static_cast<unsigned long long>(uintptr_t(Item)));
    throw EListError(u"Elément non trouvé ($0" + rtl::Utf8ToUtf16(hex) + u")");
}

// 4 up to a capacity of 8, then 16 up to 64, then a quarter more.
int GrownCapacity(int Capacity) {
    // From empty, a bucket's capacity goes 0, 4, 8, 12, 28, 44, 60, 76, 95.
    if (Capacity > 64) return Capacity + Capacity / 4;
    if (Capacity > 8) return Capacity + 16;
    return Capacity + 4;
}

} // namespace

// A descendant's part is already destroyed here, so Clear reaches this class's Delete and not an
// override further down.
TPointerMap::~TPointerMap() { Clear(); }

void** TPointerMap::Add(void* Item, void* Data, bool& IsNew) {
    int b = 0, i = 0;
    // Exists sets b even on a miss, so a new key goes straight to its bucket. A key already held
    // keeps its old data, and Data is ignored.
    IsNew = !Exists(Item, b, i);
    TPointerBucket& bucket = FBuckets[b];
    if (!IsNew) return &bucket.Items[size_t(i)].Data;
    if (bucket.Count == int32_t(bucket.Items.size()))
        bucket.Items.resize(size_t(GrownCapacity(bucket.Count)));
    bucket.Items[size_t(bucket.Count)] = {Item, Data};
    ++FCount;
    return &bucket.Items[size_t(bucket.Count++)].Data;
}

void** TPointerMap::Add(void* Item, void* Data) {
    bool isNew = false;
    return Add(Item, Data, isNew);
}

bool TPointerMap::Exists(void* Item, int& BucketIndex, int& ItemIndex) const {
    // Address 0x12345678 falls in bucket 0x56; keys within one 256-byte block share a bucket.
    BucketIndex = BucketOf(Item);
    const TPointerBucket& bucket = FBuckets[BucketIndex];
    for (int i = 0; i < bucket.Count; ++i)
        if (bucket.Items[size_t(i)].Item == Item) {
            ItemIndex = i;
            return true;
        }
    return false;
}

bool TPointerMap::Contains(void* Item) const {
    int b = 0, i = 0;
    return Exists(Item, b, i);
}

bool TPointerMap::Find(void* Item, void**& Data) {
    int b = 0, i = 0;
    if (!Exists(Item, b, i)) return false;
    Data = &FBuckets[b].Items[size_t(i)].Data;
    return true;
}

void* TPointerMap::GetData(void* Item) const {
    int b = 0, i = 0;
    if (!Exists(Item, b, i)) NotFound(Item);
    return FBuckets[b].Items[size_t(i)].Data;
}

void TPointerMap::SetData(void* Item, void* Data) {
    int b = 0, i = 0;
    if (!Exists(Item, b, i)) NotFound(Item);
    FBuckets[b].Items[size_t(i)].Data = Data;
}

void* TPointerMap::Remove(void* Item) {
    int b = 0, i = 0;
    return Exists(Item, b, i) ? Delete(b, i) : nullptr;
}

void* TPointerMap::Delete(int BucketIndex, int ItemIndex) {
    TPointerBucket& bucket = FBuckets[BucketIndex];
    void* data = bucket.Items[size_t(ItemIndex)].Data;
    // The count is 0 with entries left only during Clear; the bucket stays intact so that Clear's
    // loop can go on indexing it.
    if (FCount == 0) return data;
    if (bucket.Count == 1)
        TPointerBucketItemArray().swap(bucket.Items);
    else
        std::move(bucket.Items.begin() + ItemIndex + 1, bucket.Items.begin() + bucket.Count,
                  bucket.Items.begin() + ItemIndex);
    --bucket.Count;
    --FCount;
    return data;
}

// The total count goes to 0 first, so the base Delete changes nothing while
// a descendant's sees every entry once.
void TPointerMap::Clear() {
    FCount = 0;
    for (int b = 0; b < 256; ++b) {
        for (int i = FBuckets[b].Count - 1; i >= 0; --i)
            Delete(b, i);
        FBuckets[b].Count = 0;
        TPointerBucketItemArray().swap(FBuckets[b].Items);
    }
}

bool TPointerMapIterator::Next() {
    // Index 0 was the bucket's last entry to visit, so the walk moves on to the next bucket in
    // use. At the end the state rests at bucket 255, entry -1, and further calls return false
    // again.
    if (FItemIndex > 0) {
        --FItemIndex;
    } else {
        FItemIndex = -1;
        while (FBucketIndex < 255 && FItemIndex == -1) {
            ++FBucketIndex;
            FItemIndex = FMap.Bucket(FBucketIndex).Count - 1;
        }
        if (FItemIndex == -1) return false;
    }
    const TPointerBucketItem& entry = FMap.Bucket(FBucketIndex).Items[size_t(FItemIndex)];
    FItem = entry.Item;
    FData = entry.Data;
    return true;
}
