/*
 * Keeps a vector of icons, all cut or stretched to the list's size, and draws them by index.
 * Bitmaps come in through Split or MaskedImage and icons through Fitted; each makes new icons, so
 * the caller keeps what it passed. InsertImages or a replacement in place then stores them. Each
 * edit ends in Change, which fires OnChange at once or, between BeginUpdate and EndUpdate, only
 * notes that something changed. Drawing passes from the Draw overloads, which drop a bad index, to
 * DoDraw, which works on a copy when the mask or the colours must differ from those stored.
 */
#include "platform/graphics/image_list.h"

#include "platform/graphics/bitmap.h"
#include "platform/graphics/blit.h"
#include "platform/graphics/graphics_errors.h"
#include "platform/graphics/icon.h"

namespace {

// The grey of a disabled image: the pixel's light, washed towards white.
uint32_t Greyed(uint32_t pixel) {
    // The weights add up to 100, so light stays within 0 to 255 and grey within 128 to 255. Pure
    // red gives 255 * 30 / 100 = 76, then 128 + 38 = 166; black gives 128 and white stays 255.
    const uint32_t r = (pixel >> 16) & 0xFF, g = (pixel >> 8) & 0xFF, b = pixel & 0xFF;
    const uint32_t light = (r * 30 + g * 59 + b * 11) / 100;
    const uint32_t grey = 128 + light / 2;
    return 0xFF000000u | grey << 16 | grey << 8 | grey;
}

} // namespace

TImageList::TImageList(TComponent* owner) : TComponent(owner) {}
// Defined here, where TIcon is a complete type, because destroying the vector deletes the icons.
TImageList::~TImageList() = default;

void TImageList::Assign(const TPersistent* source) {
    const auto* other = dynamic_cast<const TImageList*>(source);
    if (!other) {
        TComponent::Assign(source);
        return;
    }
    // Without this test the clear below would empty the source before it is copied.
    if (other == this) return;
    FWidth = other->FWidth;
    FHeight = other->FHeight;
    FMasked = other->FMasked;
    FImages.clear();
    for (const auto& image : other->FImages) {
        auto copy = std::make_unique<TIcon>();
        copy->Assign(image.get());
        FImages.push_back(std::move(copy));
    }
    Change();
}

// The limit is itself a valid index: insertions pass Count(), so appending is allowed, while edits
// of an existing image pass Count() - 1, which refuses every index when the list is empty.
void TImageList::CheckIndex(int index, int limit) const {
    if (index < 0 || index > limit) throw EInvalidOperation(u"Index d'image non valide");
}

void TImageList::Change() {
    if (FUpdateCount > 0) {
        FChanged = true;
        return;
    }
    if (OnChange) OnChange(this);
}

// Holds may be nested: only the call that brings the count to 0 reports, and once however many
// changes were made. A call without a matching BeginUpdate leaves the count at 0.
void TImageList::EndUpdate() {
    if (FUpdateCount > 0) --FUpdateCount;
    if (FUpdateCount == 0 && FChanged) {
        FChanged = false;
        Change();
    }
}

void TImageList::SetWidth(int width) {
    if (width == FWidth) return;
    // At least 1, since Split divides by this width. The stored images still have the old size, so
    // they are dropped.
    FWidth = std::max(width, 1);
    Clear();
}

void TImageList::SetHeight(int height) {
    if (height == FHeight) return;
    FHeight = std::max(height, 1);
    Clear();
}

void TImageList::SetMasked(bool masked) {
    if (masked == FMasked) return;
    FMasked = masked;
    Change();
}

// Cuts the bitmap into icons from left to right, all from its top rows. With a width of 16, a
// bitmap 40 wide gives 40 / 16 = 2 images and its last 8 columns are left out; one 10 wide still
// gives 1, so the result is never empty and callers may take front().
std::vector<std::unique_ptr<TIcon>> TImageList::Split(TBitmap* image, TBitmap* mask) const {
    std::vector<std::unique_ptr<TIcon>> images;
    const int count = std::max(1, image->Width() / FWidth);
    for (int i = 0; i < count; ++i) {
        auto icon = std::make_unique<TIcon>();
        icon->SetSize(FWidth, FHeight);
        BitBlt(&icon->ColorBitmap().Surface(), 0, 0, FWidth, FHeight, &image->Surface(), i * FWidth,
               0, SRCCOPY);
        // A new icon's mask is all transparent, so it is made opaque first; then only the pixels
        // where the mask bitmap is not black are cleared again.
        icon->MaskBitmap().Surface().FillRect(TRect{0, 0, FWidth, FHeight}, TIcon::kMaskOpaque);
        if (mask)
            for (int32_t y = 0; y < FHeight; ++y)
                for (int32_t x = 0; x < FWidth; ++x)
                    if ((mask->Surface().Pixel(i * FWidth + x, y) & 0xFFFFFF) != 0)
                        icon->MaskBitmap().ScanLine(y)[x] = TIcon::kMaskTransparent;
        images.push_back(std::move(icon));
    }
    return images;
}

// Uses only the first image of a wide bitmap. The key is compared without its top byte, so a
// pixel's alpha does not matter. Pixels beyond a small bitmap's edges are skipped: they stay
// opaque even when the key is black, the colour of an icon's new pixels.
std::unique_ptr<TIcon> TImageList::MaskedImage(TBitmap* image, TColor maskColor) const {
    if (maskColor == clDefault) maskColor = image->TransparentColor();
    const uint32_t key = ColorToPixel(maskColor) & 0xFFFFFF;
    auto icon = std::move(Split(image, nullptr).front());
    for (int32_t y = 0; y < FHeight; ++y)
        for (int32_t x = 0; x < FWidth; ++x)
            if (x < image->Width() && y < image->Height() &&
                (icon->ColorBitmap().ScanLine(y)[x] & 0xFFFFFF) == key) {
                icon->ColorBitmap().ScanLine(y)[x] = 0xFF000000;
                icon->MaskBitmap().ScanLine(y)[x] = TIcon::kMaskTransparent;
            }
    return icon;
}

std::unique_ptr<TIcon> TImageList::Fitted(TIcon* icon) const {
    return icon->Stretched(FWidth, FHeight);
}

// The index must already be valid, from 0 to Count(). The icons are moved in as one block, so a
// strip of several images causes a single Change.
void TImageList::InsertImages(int index, std::vector<std::unique_ptr<TIcon>> images) {
    FImages.insert(FImages.begin() + index, std::make_move_iterator(images.begin()),
                   std::make_move_iterator(images.end()));
    Change();
}

int TImageList::Add(TBitmap* image, TBitmap* mask) {
    if (!image) return -1;
    const int index = Count();
    InsertImages(index, Split(image, FMasked ? mask : nullptr));
    return index;
}

int TImageList::AddMasked(TBitmap* image, TColor maskColor) {
    if (!image) return -1;
    const int index = Count();
    std::vector<std::unique_ptr<TIcon>> images;
    images.push_back(MaskedImage(image, maskColor));
    InsertImages(index, std::move(images));
    return index;
}

int TImageList::AddIcon(TIcon* icon) {
    if (!icon || icon->Empty()) return -1;
    const int index = Count();
    std::vector<std::unique_ptr<TIcon>> images;
    images.push_back(Fitted(icon));
    InsertImages(index, std::move(images));
    return index;
}

// Each image passes through the virtual AddIcon, which stretches it to this list's size. Holding
// the updates turns one change per image into a single one at the end, or none when the other list
// is empty.
void TImageList::AddImages(TImageList* other) {
    if (!other || other == this) return;
    BeginUpdate();
    for (int i = 0; i < other->Count(); ++i) {
        TIcon copy;
        other->GetIcon(i, &copy);
        AddIcon(&copy);
    }
    EndUpdate();
}

void TImageList::Insert(int index, TBitmap* image, TBitmap* mask) {
    CheckIndex(index, Count());
    if (image) InsertImages(index, Split(image, FMasked ? mask : nullptr));
}

void TImageList::InsertMasked(int index, TBitmap* image, TColor maskColor) {
    CheckIndex(index, Count());
    if (!image) return;
    std::vector<std::unique_ptr<TIcon>> images;
    images.push_back(MaskedImage(image, maskColor));
    InsertImages(index, std::move(images));
}

void TImageList::InsertIcon(int index, TIcon* icon) {
    CheckIndex(index, Count());
    if (!icon || icon->Empty()) return;
    std::vector<std::unique_ptr<TIcon>> images;
    images.push_back(Fitted(icon));
    InsertImages(index, std::move(images));
}

void TImageList::Replace(int index, TBitmap* image, TBitmap* mask) {
    CheckIndex(index, Count() - 1);
    if (!image) return;
    // A wider bitmap does not add images here: only its first one is used.
    FImages[static_cast<size_t>(index)] = std::move(Split(image, FMasked ? mask : nullptr).front());
    Change();
}

void TImageList::ReplaceMasked(int index, TBitmap* image, TColor maskColor) {
    CheckIndex(index, Count() - 1);
    if (!image) return;
    FImages[static_cast<size_t>(index)] = MaskedImage(image, maskColor);
    Change();
}

void TImageList::ReplaceIcon(int index, TIcon* icon) {
    CheckIndex(index, Count() - 1);
    if (!icon || icon->Empty()) return;
    FImages[static_cast<size_t>(index)] = Fitted(icon);
    Change();
}

void TImageList::Move(int curIndex, int newIndex) {
    CheckIndex(curIndex, Count() - 1);
    CheckIndex(newIndex, Count() - 1);
    if (curIndex == newIndex) return;
    std::unique_ptr<TIcon> image = std::move(FImages[static_cast<size_t>(curIndex)]);
    FImages.erase(FImages.begin() + curIndex);
    // The new index counts places after the removal, so it is the image's final position: moving 0
    // to 2 in A B C D leaves B C D, then gives B C A D.
    FImages.insert(FImages.begin() + newIndex, std::move(image));
    Change();
}

void TImageList::Delete(int index) {
    CheckIndex(index, Count() - 1);
    FImages.erase(FImages.begin() + index);
    Change();
}

void TImageList::Clear() {
    FImages.clear();
    Change();
}

bool TImageList::GetBitmap(int index, TBitmap* image) const {
    if (!image || index < 0 || index >= Count()) return false;
    // Shrinking to nothing first discards the old pixels, so the masked ones, which the loop
    // skips, do not show what the bitmap held before.
    image->SetSize(0, 0);
    image->SetSize(FWidth, FHeight);
    const TIcon& icon = Image(index);
    for (int32_t y = 0; y < FHeight; ++y)
        for (int32_t x = 0; x < FWidth; ++x)
            if (!FMasked || !icon.IsTransparentAt(x, y))
                image->ScanLine(y)[x] = icon.ColorBitmap().Surface().Pixel(x, y);
    return true;
}

void TImageList::GetIcon(int index, TIcon* icon) const {
    if (!icon || index < 0 || index >= Count()) return;
    icon->Assign(&Image(index));
}

void TImageList::Draw(TCanvas* canvas, int x, int y, int index, bool enabled) {
    Draw(canvas, x, y, index, TDrawingStyle::dsNormal, enabled);
}

void TImageList::Draw(TCanvas* canvas, int x, int y, int index, TDrawingStyle style, bool enabled) {
    if (!canvas || index < 0 || index >= Count()) return;
    DoDraw(index, canvas, x, y, style, enabled);
}

// Only an enabled image of a masked list can be drawn as stored. Otherwise the work is done on a
// copy, so the list's own icon keeps its mask and colours for the next drawing.
void TImageList::DoDraw(int index, TCanvas* canvas, int x, int y, TDrawingStyle, bool enabled) {
    const TIcon& image = Image(index);
    if (enabled && FMasked) {
        canvas->Draw(x, y, const_cast<TIcon*>(&image));
        return;
    }
    TIcon shown;
    shown.Assign(&image);
    // An unmasked list still stores whatever masks its images came with; an opaque one on the copy
    // makes every pixel show.
    if (!FMasked)
        shown.MaskBitmap().Surface().FillRect(TRect{0, 0, FWidth, FHeight}, TIcon::kMaskOpaque);
    if (!enabled)
        for (int32_t row = 0; row < FHeight; ++row)
            for (int32_t column = 0; column < FWidth; ++column) {
                uint32_t& pixel = shown.ColorBitmap().ScanLine(row)[column];
                pixel = Greyed(pixel);
            }
    canvas->Draw(x, y, &shown);
}
