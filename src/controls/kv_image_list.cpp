#include "controls/kv_image_list.h"

#include "platform/graphics/bitmap.h"

TKVImageList::TKVImageList(TComponent* owner) : TImageList(owner) {}

TKVImageList::~TKVImageList() = default;

int TKVImageList::AddPicture(const TBitmap& picture) {
    if (picture.Empty()) return -1;
    auto copy = std::make_unique<TBitmap>();
    copy->Assign(&picture);
    TBitmap fitted;
    fitted.SetSize(Width(), Height());
    fitted.Canvas().StretchDraw(TRect{0, 0, Width(), Height()}, copy.get());
    const int index = Add(&fitted, nullptr);
    if (index < 0) return -1;
    if (FPictures.size() < static_cast<size_t>(Count())) FPictures.resize(Count());
    FPictures[static_cast<size_t>(index)] = std::move(copy);
    return index;
}

const TBitmap* TKVImageList::GetPicture(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= FPictures.size() || index >= Count())
        return nullptr;
    return FPictures[static_cast<size_t>(index)].get();
}

int TKVImageList::GetItemWidth(int index) const {
    if (const TBitmap* picture = GetPicture(index)) return picture->Width();
    return index >= 0 && index < Count() ? Width() : 0;
}

int TKVImageList::GetItemHeight(int index) const {
    if (const TBitmap* picture = GetPicture(index)) return picture->Height();
    return index >= 0 && index < Count() ? Height() : 0;
}

void TKVImageList::InsertSlots(int index, int count) {
    if (static_cast<size_t>(index) >= FPictures.size()) return;
    for (int i = 0; i < count; ++i)
        FPictures.insert(FPictures.begin() + index, nullptr);
}

void TKVImageList::Insert(int index, TBitmap* image, TBitmap* mask) {
    const int before = Count();
    TImageList::Insert(index, image, mask);
    InsertSlots(index, Count() - before);
}

void TKVImageList::InsertMasked(int index, TBitmap* image, TColor maskColor) {
    const int before = Count();
    TImageList::InsertMasked(index, image, maskColor);
    InsertSlots(index, Count() - before);
}

void TKVImageList::InsertIcon(int index, TIcon* icon) {
    const int before = Count();
    TImageList::InsertIcon(index, icon);
    InsertSlots(index, Count() - before);
}

void TKVImageList::Move(int curIndex, int newIndex) {
    TImageList::Move(curIndex, newIndex);
    if (FPictures.size() < static_cast<size_t>(Count())) FPictures.resize(Count());
    auto picture = std::move(FPictures[static_cast<size_t>(curIndex)]);
    FPictures.erase(FPictures.begin() + curIndex);
    FPictures.insert(FPictures.begin() + newIndex, std::move(picture));
}

void TKVImageList::Delete(int index) {
    TImageList::Delete(index);
    if (static_cast<size_t>(index) < FPictures.size()) FPictures.erase(FPictures.begin() + index);
}

void TKVImageList::Clear() {
    TImageList::Clear();
    FPictures.clear();
}

void TKVImageList::DoDraw(int index, TCanvas* canvas, int x, int y, TDrawingStyle style,
                          bool enabled) {
    const TBitmap* picture = GetPicture(index);
    if (!picture || !enabled || !canvas) {
        TImageList::DoDraw(index, canvas, x, y, style, enabled);
        return;
    }
    canvas->Draw(x, y, const_cast<TBitmap*>(picture));
}
