/*
 * Keeps a growable array of rectangles whose storage is sized explicitly, so the vector's size is
 * the capacity and FCount tells how much is in use. Additions call Grow when the two meet. A
 * change of capacity may move the block, which ends the validity of pointers from Get.
 */
#include "raster/rect_list.h"

#include <algorithm>

TRectList::~TRectList() {
    SetCount(0);
    SetCapacity(0);
}

int TRectList::Add(const TRect& Rect) {
    if (FCount == FCapacity) Grow();
    FList[size_t(FCount)] = Rect;
    return FCount++;
}

void TRectList::Insert(int Index, const TRect& Rect) {
    if (FCount == FCapacity) Grow();
    std::move_backward(FList.begin() + Index, FList.begin() + FCount, FList.begin() + FCount + 1);
    FList[size_t(Index)] = Rect;
    ++FCount;
}

void TRectList::Delete(int Index) {
    // Lowered first, so the end of the moved range, FCount + 1, is the old count.
    --FCount;
    std::move(FList.begin() + Index + 1, FList.begin() + FCount + 1, FList.begin() + Index);
}

void TRectList::Exchange(int Index1, int Index2) {
    std::swap(FList[size_t(Index1)], FList[size_t(Index2)]);
}

TRect* TRectList::Get(int Index) {
    if (Index < 0 || Index >= FCount) return nullptr;
    return &FList[size_t(Index)];
}

int TRectList::IndexOf(const TRect& Rect) const {
    for (int i = 0; i < FCount; ++i)
        if (FList[size_t(i)] == Rect) return i;
    return -1;
}

int TRectList::Remove(const TRect& Rect) {
    int index = IndexOf(Rect);
    if (index >= 0) Delete(index);
    return index;
}

void TRectList::Move(int CurIndex, int NewIndex) {
    if (CurIndex == NewIndex) return;
    // Copied because Delete overwrites the slot. NewIndex counts after the removal: moving 0 to 2
    // in A B C D gives B C A D.
    TRect moved = FList[size_t(CurIndex)];
    Delete(CurIndex);
    Insert(NewIndex, moved);
}

void TRectList::Clear() {
    SetCount(0);
    SetCapacity(10);
}

void TRectList::SetCount(int Value) {
    if (Value > FCapacity) SetCapacity(Value);
    // Slots past the count may hold leftovers of deleted rectangles.
    if (Value > FCount) std::fill(FList.begin() + FCount, FList.begin() + Value, TRect{});
    for (int i = FCount - 1; i >= Value; --i)
        Delete(i);
    FCount = Value;
}

void TRectList::SetCapacity(int Value) {
    if (Value == FCapacity) return;
    // Resizing to 0 would keep the memory; the swap releases it.
    if (Value == 0)
        std::vector<TRect>().swap(FList);
    else
        FList.resize(size_t(Value));
    FCapacity = Value;
}

// 8 up to a capacity of 8, then 32 up to 128, then a quarter more.
void TRectList::Grow() {
    // From empty the capacities run 0, 8, 16, 48, 80, 112, 144, 180.
    int step = FCapacity > 128 ? FCapacity / 4 : FCapacity > 8 ? 32 : 8;
    SetCapacity(FCapacity + step);
}
