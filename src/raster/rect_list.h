#pragma once
// TRectList: rectangles held by value in one block of exactly Capacity
// rectangles, of which the first Count are in use. Only Get checks its index;
// the other operations trust the caller's (Insert 0..Count, the others
// 0..Count-1, a capacity never below the count).
#include <cstdint>
#include <vector>

#include "platform/graphics/geometry.h"
#include "platform/rtl/object.h"

class TRectList : public TObject {
public:
    TRectList() = default;
    TRectList(const TRectList&) = delete;
    TRectList& operator=(const TRectList&) = delete;
    ~TRectList() override;

    int Add(const TRect& Rect);
    void Insert(int Index, const TRect& Rect);
    void Delete(int Index);
    void Exchange(int Index1, int Index2);
    // The stored rectangle, changeable in place; null outside 0..Count-1.
    TRect* Get(int Index);
    int IndexOf(const TRect& Rect) const;
    int Remove(const TRect& Rect);
    void Move(int CurIndex, int NewIndex);
    // Room for 10 rectangles stays.
    virtual void Clear();

    int Count() const { return FCount; }
    void SetCount(int Value);
    int Capacity() const { return FCapacity; }
    void SetCapacity(int Value);

protected:
    virtual void Grow();

private:
    std::vector<TRect> FList; // FCapacity rectangles
    int FCount = 0;
    int FCapacity = 0;
};
