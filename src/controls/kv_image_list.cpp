/*
 * Keeps whole PNG pictures as items and paints an enabled item from its own picture at that
 * picture's size; disabled items and indexes without a picture go to the base list's drawing.
 */
#include "controls/kv_image_list.h"

#include "platform/graphics/bitmap.h"
#include "png/png_functions.h"
#include "png/png_object.h"

TKVImageList::TKVImageList(TComponent* owner) : TPngImageList(owner) {}

int TKVImageList::AddPngImage(std::unique_ptr<TPNGObject> png) {
    // Refused before Add, so a missing picture leaves no blank item behind.
    if (!png || png->Empty()) return -1;
    TPngImageCollectionItem* item = PngImages().Add(true);
    item->TakePngImage(std::move(png));
    return item->Index();
}

int TKVImageList::AddPicture(const TBitmap& picture) {
    if (picture.Empty()) return -1;
    return AddPngImage(CreatePNG(picture, nullptr, false));
}

// The picture stays with its item; callers must not delete it.
TPNGObject* TKVImageList::GetPng(int index) const {
    const TPngImageCollectionItem* item =
        const_cast<TKVImageList*>(this)->PngImages().GetItem(index);
    return item ? item->PngImage() : nullptr;
}

int TKVImageList::GetItemWidth(int index) const {
    const TPNGObject* png = GetPng(index);
    return png ? png->Width() : 0;
}

int TKVImageList::GetItemHeight(int index) const {
    const TPNGObject* png = GetPng(index);
    return png ? png->Height() : 0;
}

void TKVImageList::DoDraw(int index, TCanvas* canvas, int x, int y, TDrawingStyle style,
                          bool enabled) {
    TPNGObject* png = GetPng(index);
    if (!enabled || !png || !canvas) {
        TPngImageList::DoDraw(index, canvas, x, y, style, enabled);
        return;
    }
    // The rectangle comes from the picture, not the list: 30 by 20 at (5, 7) ends at (35, 27).
    DrawPNG(*png, *canvas, Bounds(x, y, png->Width(), png->Height()), 0);
}
