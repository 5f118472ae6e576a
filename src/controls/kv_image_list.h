#pragma once
// TKVImageList: the library's PNG image list (the board's logos). Each item
// keeps its PNG picture with its own width and height and draws it at that
// size, with its alpha, at the point asked; a disabled item draws as the PNG
// list draws it. The platform list underneath keeps copies at the list's
// size for the callers that draw through it.
#include <memory>

#include "png/png_image_list.h"

class TBitmap;
class TPNGObject;

class TKVImageList : public TPngImageList {
public:
    explicit TKVImageList(TComponent* owner = nullptr);
    WideString ClassName() const override { return u"TKVImageList"; }

    // Appends the picture; returns its index, -1 without one.
    int AddPngImage(std::unique_ptr<TPNGObject> png);
    // Appends an opaque PNG copy of the bitmap; -1 for an empty bitmap.
    int AddPicture(const TBitmap& picture);
    // The PNG picture of item index; null outside the list.
    TPNGObject* GetPng(int index) const;
    // The item's own size; 0 outside the list.
    int GetItemWidth(int index) const;
    int GetItemHeight(int index) const;

protected:
    void DoDraw(int index, TCanvas* canvas, int x, int y, TDrawingStyle style,
                bool enabled) override;
};
