#pragma once
// TKVImageList: an image list whose items are pictures of their own sizes
// (the board's logos). Each item keeps its picture whole, with its width and
// height, and draws it at its own size; the base list keeps a copy fitted to
// the list's size for callers that draw through it by index.
//
// Images added through the base operations (Add, Insert...) have no picture
// of their own: they draw as the base list draws them.
#include <memory>
#include <vector>

#include "platform/graphics/image_list.h"

class TBitmap;

class TKVImageList : public TImageList {
public:
    explicit TKVImageList(TComponent* owner = nullptr);
    ~TKVImageList() override;
    WideString ClassName() const override { return u"TKVImageList"; }

    // Appends a copy of the picture; returns its index, -1 for an empty picture.
    int AddPicture(const TBitmap& picture);
    // The picture of item index at its own size; null outside the list or
    // for an image without a picture of its own.
    const TBitmap* GetPicture(int index) const;
    // The item's own size; 0 outside the list.
    int GetItemWidth(int index) const;
    int GetItemHeight(int index) const;

    void Insert(int index, TBitmap* image, TBitmap* mask) override;
    void InsertMasked(int index, TBitmap* image, TColor maskColor) override;
    void InsertIcon(int index, TIcon* icon) override;
    void Move(int curIndex, int newIndex) override;
    void Delete(int index) override;
    void Clear() override;

protected:
    // An item with a picture of its own is drawn at its own size, with its
    // top left at (x, y); a disabled one as the base list draws it.
    void DoDraw(int index, TCanvas* canvas, int x, int y, TDrawingStyle style,
                bool enabled) override;

private:
    // Keeps the pictures in step with the base list's images.
    void InsertSlots(int index, int count);

    std::vector<std::unique_ptr<TBitmap>> FPictures;
};
