/*
 * Keeps an ordered collection of PNG images and mirrors it into the platform image list as icons.
 * Changes to the collection end in its Update, whose callback in TPngImageList is CopyPngs, which
 * throws the icons away and builds them again. The list's own add, insert and replace methods turn
 * their pictures into PNGs and put them into the collection, so the icons follow from the notice.
 * Inside the rebuild the base class methods are called by their qualified names, because the
 * overrides would change the collection again. Drawing bypasses the icons and uses the
 * collection's PNGs.
 */
#include "png/png_image_list.h"

#include <algorithm>
#include <cstring>

#include "platform/graphics/bitmap.h"
#include "platform/graphics/icon.h"
#include "platform/rtl/exceptions.h"

#include "png/chunk_ihdr.h"
#include "png/chunks_ancillary.h"

namespace {

// White in an icon mask lets the background through, black shows the icon's colour.
constexpr uint32_t kMaskTransparent = 0xFFFFFFFF;
constexpr uint32_t kMaskOpaque = 0xFF000000;

// Alpha of a pixel of an image with per-pixel alpha (alpha plane or
// palette alphas).
uint8_t PixelAlpha(const TPNGObject& png, int x, int y) {
    // A null row means that the image has no alpha plane; its alpha can then only come from the
    // palette's tRNS values.
    if (const uint8_t* row = png.GetAlphaScanline(y)) return row[x];
    const TChunkIHDR& header = *png.GetHeader();
    const auto* trns = static_cast<TChunktRNS*>(png.Chunks().ItemFromClass(&TChunktRNS::ClassInfo));
    if (!trns) return 255;
    const unsigned bits = header.BitmapInfo().bmiHeader.biBitCount;
    const uint8_t* data = header.ImageRow(uint32_t(y));
    // Pixels are packed with the leftmost in the highest bits. At 1 bit, x = 10 is in byte 1,
    // shifted right by 7 - 2 = 5; at 4 bits, x = 4 is the high half of byte 2 and x = 5 the low
    // half.
    const unsigned index = bits == 1   ? (data[x >> 3] >> (7 - (x & 7))) & 1
                           : bits == 4 ? (data[x >> 1] >> ((x & 1) ? 0 : 4)) & 15
                                       : data[x];
    return trns->AlphaValues()[index];
}

// Writes the lowest byte first whatever the machine's own order, so 0x01020304 is stored as 04 03
// 02 01. ReadU32 relies on the same order.
void WriteU32(TStream& stream, uint32_t v) {
    const uint8_t b[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
    stream.WriteBuffer(b, 4);
}

uint32_t ReadU32(TStream& stream) {
    uint8_t b[4];
    stream.ReadBuffer(b, 4);
    return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
}

AnsiString ReadBytes(TStream& stream, uint32_t length) {
    // Checked before the string is allocated, as a damaged length could otherwise ask for up to 4
    // GB. The comparison is in 64 bits so that large lengths don't turn negative.
    if (int64_t(length) > stream.Size() - stream.Position()) throw EReadError(rtl::kReadErrorText);
    AnsiString bytes(length, '\0');
    if (length > 0) stream.ReadBuffer(bytes.data(), int32_t(length));
    return bytes;
}

} // namespace

// ---- item

TPngImageCollectionItem::TPngImageCollectionItem(TPngImageCollectionItems& collection,
                                                 bool withImage)
    : FCollection(collection) {
    // The item holds a reference to its collection, so it must not outlive it. Without an image
    // the pointer stays null until TakePngImage, and users of PngImage have to allow for that.
    if (withImage) FPngImage = std::make_unique<TPNGObject>();
}

// A linear search by address. An item not yet placed in the collection gives -1.
int TPngImageCollectionItem::Index() const {
    const auto& items = FCollection.FItems;
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].get() == this) return int(i);
    return -1;
}

void TPngImageCollectionItem::SetPngImage(const TPNGObject* image) {
    auto copy = std::make_unique<TPNGObject>();
    // A null image leaves the item with an empty PNG, not with a null pointer.
    if (image) copy->AssignPNG(*image);
    TakePngImage(std::move(copy));
}

void TPngImageCollectionItem::TakePngImage(std::unique_ptr<TPNGObject> image) {
    FPngImage = std::move(image);
    // In a TPngImageList this notice rebuilds all icons, so the new image must already be in
    // place.
    FCollection.Update();
}

void TPngImageCollectionItem::SetName(const AnsiString& name) {
    FName = name;
    FCollection.Update();
}

void TPngImageCollectionItem::SetBackground(TColor color) {
    if (color == FBackground) return;
    FBackground = color;
    FCollection.Update();
}

void TPngImageCollectionItem::Assign(const TPngImageCollectionItem& source) {
    if (&source == this) return;
    FBackground = source.FBackground;
    FName = source.FName;
    // The other two fields are set directly, so the whole assignment gives a single notice, the
    // one from SetPngImage.
    SetPngImage(source.FPngImage.get());
}

std::unique_ptr<TPNGObject> TPngImageCollectionItem::Duplicate() const {
    auto copy = std::make_unique<TPNGObject>();
    if (FPngImage) copy->AssignPNG(*FPngImage);
    return copy;
}

AnsiString TPngImageCollectionItem::DisplayName() const {
    return FName.empty() ? AnsiString("TPngImageCollectionItem") : FName;
}

// ---- collection

TPngImageCollectionItems::TPngImageCollectionItems(std::function<void()> onUpdate)
    : FOnUpdate(std::move(onUpdate)) {}

TPngImageCollectionItem* TPngImageCollectionItems::GetItem(int index) const {
    return index >= 0 && index < Count() ? FItems[size_t(index)].get() : nullptr;
}

void TPngImageCollectionItems::SetItem(int index, const TPngImageCollectionItem& item) {
    if (TPngImageCollectionItem* target = GetItem(index)) target->Assign(item);
}

TPngImageCollectionItem* TPngImageCollectionItems::Add(bool withoutImage) {
    FItems.push_back(std::make_unique<TPngImageCollectionItem>(*this, !withoutImage));
    TPngImageCollectionItem* item = FItems.back().get();
    // The item is already counted, hence the - 1: the first one is named PngImage0.
    item->FName = "PngImage" + std::to_string(Count() - 1);
    // An item without image stays unannounced, so filling it through TakePngImage costs one
    // rebuild instead of two.
    if (!withoutImage) Update();
    return item;
}

TPngImageCollectionItem* TPngImageCollectionItems::Insert(int index, bool withoutImage) {
    // Out-of-range positions are pulled in: -5 inserts at the front, anything past the end
    // appends.
    index = std::clamp(index, 0, Count());
    FItems.insert(FItems.begin() + index,
                  std::make_unique<TPngImageCollectionItem>(*this, !withoutImage));
    TPngImageCollectionItem* item = FItems[size_t(index)].get();
    // The name comes from the position alone and may repeat: inserting at 0 before an item named
    // PngImage0 gives two of that name.
    item->FName = "PngImage" + std::to_string(index);
    if (!withoutImage) Update();
    return item;
}

void TPngImageCollectionItems::Delete(int index) {
    if (!GetItem(index)) return;
    FItems.erase(FItems.begin() + index);
    Update();
}

void TPngImageCollectionItems::Move(int from, int to) {
    if (!GetItem(from) || !GetItem(to)) return;
    auto item = std::move(FItems[size_t(from)]);
    // After the erase, to counts positions in the shortened list, which makes it the item's final
    // index. Moving 0 to 2 in A B C D leaves B C D and then B C A D.
    FItems.erase(FItems.begin() + from);
    FItems.insert(FItems.begin() + to, std::move(item));
    Update();
}

void TPngImageCollectionItems::Clear() {
    FItems.clear();
    Update();
}

void TPngImageCollectionItems::Assign(const TPngImageCollectionItems& source) {
    if (&source == this) return;
    // The copies are built aside and belong to this collection, as an item's collection reference
    // can't be changed later. If a copy throws, the old items remain. Pointers to the old items
    // are invalid after the exchange.
    std::vector<std::unique_ptr<TPngImageCollectionItem>> items;
    for (const auto& from : source.FItems) {
        auto item = std::make_unique<TPngImageCollectionItem>(*this, false);
        item->FName = from->FName;
        item->FBackground = from->FBackground;
        item->FPngImage = from->Duplicate();
        items.push_back(std::move(item));
    }
    FItems = std::move(items);
    Update();
}

void TPngImageCollectionItems::Update() {
    // The callback may be empty, as in TPngImageCollection, which has no icons to rebuild.
    if (FOnUpdate) FOnUpdate();
}

void TPngImageCollectionItems::SaveToStream(TStream& stream) const {
    WriteU32(stream, uint32_t(Count()));
    for (const auto& item : FItems) {
        WriteU32(stream, uint32_t(item->FName.size()));
        if (!item->FName.empty())
            stream.WriteBuffer(item->FName.data(), int32_t(item->FName.size()));
        WriteU32(stream, uint32_t(item->FBackground));
        // The PNG goes to memory first because its size has to be written ahead of its bytes. A
        // missing or empty image is stored as size 0, so an item named PngImage0 without picture
        // takes 4 + 9 + 4 + 4 = 21 bytes.
        TMemoryStream png;
        if (item->FPngImage && !item->FPngImage->GetEmpty()) item->FPngImage->SaveToStream(png);
        WriteU32(stream, uint32_t(png.Size()));
        if (png.Size() > 0) stream.WriteBuffer(png.Memory(), int32_t(png.Size()));
    }
}

void TPngImageCollectionItems::LoadFromStream(TStream& stream) {
    const uint32_t count = ReadU32(stream);
    std::vector<std::unique_ptr<TPngImageCollectionItem>> items;
    for (uint32_t i = 0; i < count; ++i) {
        // Created with an empty PNG, which stays when the stored size is 0 and is otherwise loaded
        // into.
        auto item = std::make_unique<TPngImageCollectionItem>(*this, true);
        item->FName = ReadBytes(stream, ReadU32(stream));
        item->FBackground = TColor(ReadU32(stream));
        const AnsiString data = ReadBytes(stream, ReadU32(stream));
        if (!data.empty()) {
            TMemoryStream png;
            png.WriteBuffer(data.data(), int32_t(data.size()));
            // Writing left the position at the end, so it must go back to the start before the PNG
            // is read.
            png.Seek(0, TSeekOrigin::soBeginning);
            item->FPngImage->LoadFromStream(png);
        }
        items.push_back(std::move(item));
    }
    // Reached only when all items were read; an exception before this point discards the new ones
    // and leaves the collection alone.
    FItems = std::move(items);
    Update();
}

// ---- list

TPngImageList::TPngImageList(TComponent* owner)
    : TImageList(owner), FPngImages([this] { CopyPngs(); }) {}

void TPngImageList::Assign(const TPersistent* source) {
    const auto* other = dynamic_cast<const TPngImageList*>(source);
    TImageList::Assign(source);
    if (!other || other == this) return;
    // Set before the images are copied, because the copy's notice rebuilds the icons and reads
    // this flag. PngOptions is not taken over.
    FEnabledImages = other->FEnabledImages;
    FPngImages.Assign(other->FPngImages);
}

void TPngImageList::SetPngImages(const TPngImageCollectionItems& images) {
    if (&images == &FPngImages) return;
    FPngImages.Assign(images);
    Change();
}

void TPngImageList::SetEnabledImages(bool value) {
    if (value == FEnabledImages) return;
    FEnabledImages = value;
    // The disabled look is part of the icons themselves, so switching it means building them anew.
    CopyPngs();
}

void TPngImageList::SetPngOptions(TPngOptions value) {
    if (value == FPngOptions) return;
    FPngOptions = value;
    CopyPngs();
}

void TPngImageList::AddIconOf(const TPNGObject& source, TColor background) {
    TIcon icon;
    if (!source.HeaderPresent() || !source.GetHeader()->ImageData()) {
        // No picture: a transparent image keeps the indices in step.
        icon.SetSize(Width(), Height());
        // Must be the base class's AddIcon: the override would add a PNG to the collection, whose
        // notice calls CopyPngs again without end.
        TImageList::AddIcon(&icon);
        return;
    }
    TPNGObject& png = const_cast<TPNGObject&>(source);
    const int w = png.GetWidth(), h = png.GetHeight();
    icon.SetSize(w, h);
    // The background goes in before the PNG is drawn, so half-transparent pixels are mixed with
    // it. The mask can only show or hide a pixel and could not express them.
    icon.ColorBitmap().Surface().FillRect(TRect{0, 0, w, h}, ColorToPixel(background));
    png.Draw(icon.ColorBitmap().Canvas(), TRect{0, 0, w, h});
    const TPNGTransparencyMode mode = png.GetTransparencyMode();
    const TColor key = mode == ptmBit ? png.GetTransparentColor() : clBlack;
    TSurface& mask = icon.MaskBitmap().Surface();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Only alpha 0 hides a pixel; alpha 1 already counts as opaque and shows its mix with
            // the background.
            const bool clear = mode == ptmPartial ? PixelAlpha(png, x, y) == 0
                               : mode == ptmBit   ? png.GetPixels(x, y) == key
                                                  : false;
            mask.SetPixel(x, y, clear ? kMaskTransparent : kMaskOpaque);
        }
    TImageList::AddIcon(&icon);
}

void TPngImageList::CopyPngs() {
    BeginUpdate();
    // The base class's Clear empties just the icons; the override would empty the collection that
    // is about to be copied.
    TImageList::Clear();
    const TPNGObject empty;
    for (int i = 0; i < FPngImages.Count(); ++i) {
        const TPngImageCollectionItem& item = *FPngImages.GetItem(i);
        // An item without PNG still gets an icon, through the empty image, so icon i keeps
        // matching item i.
        const TPNGObject* png = item.PngImage() ? item.PngImage() : &empty;
        if (!FEnabledImages && FPngOptions != 0 && png->HeaderPresent()) {
            // The look is applied to a copy, since the collection's PNG must stay unchanged for
            // enabled drawing.
            TPNGObject look;
            look.AssignPNG(*png);
            if (FPngOptions & PngOption(pngBlendOnDisabled)) MakeImageBlended(look, 127);
            if (FPngOptions & PngOption(pngGrayscaleOnDisabled)) MakeImageGrayscale(look, 255);
            AddIconOf(look, item.Background());
        } else {
            AddIconOf(*png, item.Background());
        }
    }
    EndUpdate();
}

void TPngImageList::SetWidth(int width) { TImageList::SetWidth(width); }
void TPngImageList::SetHeight(int height) { TImageList::SetHeight(height); }

int TPngImageList::AddPng(std::unique_ptr<TPNGObject> png) {
    if (!png) return -1;
    // Added without image so that the only notice comes from TakePngImage, when the PNG is in
    // place.
    TPngImageCollectionItem* item = FPngImages.Add(true);
    item->TakePngImage(std::move(png));
    return item->Index();
}

void TPngImageList::InsertPng(int index, std::unique_ptr<TPNGObject> png) {
    // Unlike the collection's Insert, an index out of range is refused rather than clamped; Count
    // itself is allowed and appends.
    if (!png || index < 0 || index > FPngImages.Count()) return;
    FPngImages.Insert(index, true)->TakePngImage(std::move(png));
}

void TPngImageList::ReplacePng(int index, std::unique_ptr<TPNGObject> png) {
    TPngImageCollectionItem* item = FPngImages.GetItem(index);
    // Only the picture is exchanged; the item keeps its name and background.
    if (png && item) item->TakePngImage(std::move(png));
}

int TPngImageList::Add(TBitmap* image, TBitmap* mask) {
    return image ? AddPng(CreatePNG(*image, mask, false)) : -1;
}

int TPngImageList::AddIcon(TIcon* icon) { return icon ? AddPng(ConvertToPNG(*icon)) : -1; }

int TPngImageList::AddMasked(TBitmap* image, TColor maskColor) {
    return image ? AddPng(CreatePNGMasked(*image, maskColor)) : -1;
}

void TPngImageList::AddImages(TImageList* other) {
    // Adding a list to itself would never finish, because Count would grow with each pass of the
    // loop.
    if (!other || other == this) return;
    for (int i = 0; i < other->Count(); ++i) {
        auto png = std::make_unique<TPNGObject>();
        CopyImageFromImageList(*png, *other, i);
        // Added even when nothing was copied, so the new items keep the other list's order without
        // gaps. Each one triggers a full rebuild of the icons.
        AddPng(std::move(png));
    }
}

void TPngImageList::Insert(int index, TBitmap* image, TBitmap* mask) {
    if (image) InsertPng(index, CreatePNG(*image, mask, false));
}

void TPngImageList::InsertIcon(int index, TIcon* icon) {
    if (icon) InsertPng(index, ConvertToPNG(*icon));
}

void TPngImageList::InsertMasked(int index, TBitmap* image, TColor maskColor) {
    if (image) InsertPng(index, CreatePNGMasked(*image, maskColor));
}

void TPngImageList::Replace(int index, TBitmap* image, TBitmap* mask) {
    if (image) ReplacePng(index, CreatePNG(*image, mask, false));
}

void TPngImageList::ReplaceIcon(int index, TIcon* icon) {
    if (icon) ReplacePng(index, ConvertToPNG(*icon));
}

void TPngImageList::ReplaceMasked(int index, TBitmap* image, TColor maskColor) {
    if (image) ReplacePng(index, CreatePNGMasked(*image, maskColor));
}

void TPngImageList::Move(int curIndex, int newIndex) { FPngImages.Move(curIndex, newIndex); }

void TPngImageList::Delete(int index) { FPngImages.Delete(index); }

void TPngImageList::Clear() {
    FPngImages.Clear();
    TImageList::Clear();
}

void TPngImageList::DoDraw(int index, TCanvas* canvas, int x, int y, TDrawingStyle, bool enabled) {
    TPngImageCollectionItem* item = FPngImages.GetItem(index);
    if (!item || !item->PngImage() || !canvas) return;
    // The PNG is stretched to the list's Width x Height whatever its own size. Only the enabled
    // argument picks the look here; EnabledImages affects the icons alone.
    DrawPNG(*item->PngImage(), *canvas, TRect{x, y, x + Width(), y + Height()},
            enabled ? TPngOptions(0) : FPngOptions);
}
