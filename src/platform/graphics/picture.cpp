/*
 * Holds one graphic for a picture and finds graphic classes by file extension in a table shared by
 * all pictures. Loading, copying and clearing all end in Own, which replaces the graphic, hooks
 * its change notice to the picture's and reports the change. New graphics are filled before they
 * reach Own, so a failed load or copy leaves the old one in place.
 */
#include "platform/graphics/picture.h"

#include <map>

#include "platform/graphics/bitmap.h"
#include "platform/graphics/icon.h"
#include "platform/graphics/jpeg_image.h"

namespace {

// Only A to Z are changed, so accented letters in an extension must match exactly.
WideString Lower(WideString text) {
    for (char16_t& c : text)
        if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c + 32);
    return text;
}

struct TFileFormat {
    WideString Description;
    TGraphicFactory Factory;
};

std::map<WideString, TFileFormat>& Formats() {
    // Built at the first call, so code that registers a format during static initialisation finds
    // the table ready with its built-in entries.
    static std::map<WideString, TFileFormat> formats = [] {
        std::map<WideString, TFileFormat> f;
        f[u"bmp"] = {u"Bitmaps", [] { return std::make_unique<TBitmap>(); }};
        const TGraphicFactory jpeg = [] { return std::make_unique<TJPEGImage>(); };
        f[u"jpg"] = {u"Fichier image JPEG", jpeg};
        f[u"jpeg"] = {u"Fichier image JPEG", jpeg};
        f[u"ico"] = {u"Icônes", [] { return std::make_unique<TIcon>(); }};
        return f;
    }();
    return formats;
}

WideString ExtensionOf(const WideString& fileName) {
    const size_t dot = fileName.find_last_of(u'.');
    const size_t slash = fileName.find_last_of(u"/\\");
    // A dot before the last slash belongs to a folder: "a.b/photo" has no extension, while
    // "a.b/photo.JPG" gives "jpg".
    if (dot == WideString::npos || (slash != WideString::npos && dot < slash)) return u"";
    return Lower(fileName.substr(dot + 1));
}

} // namespace

TPicture::TPicture() = default;
TPicture::~TPicture() = default;

void TPicture::Changed() {
    if (OnChange) OnChange(this);
}

void TPicture::Own(std::unique_ptr<TGraphic> graphic) {
    // The former graphic is destroyed here, so pointers got earlier from Graphic() or Bitmap()
    // dangle from now on.
    FGraphic = std::move(graphic);
    // Changes made directly to the held graphic reach the picture's OnChange this way. Capturing
    // this is sound as long as the graphic stays owned by this picture.
    if (FGraphic) FGraphic->OnChange = [this](TObject*) { Changed(); };
    Changed();
}

void TPicture::Assign(const TPersistent* source) {
    if (!source) {
        SetGraphic(nullptr);
        return;
    }
    if (const auto* picture = dynamic_cast<const TPicture*>(source)) {
        // Assigning a picture to itself is skipped; an empty source picture empties this one.
        if (picture != this) SetGraphic(picture->Graphic());
        return;
    }
    if (const auto* graphic = dynamic_cast<const TGraphic*>(source)) {
        SetGraphic(graphic);
        return;
    }
    TPersistent::Assign(source);
}

void TPicture::SetGraphic(const TGraphic* graphic) {
    if (!graphic) {
        Own(nullptr);
        return;
    }
    // The copy is complete before Own frees the old graphic, so the picture's own graphic may be
    // passed in.
    std::unique_ptr<TGraphic> copy = graphic->NewGraphic();
    copy->Assign(graphic);
    Own(std::move(copy));
}

TBitmap* TPicture::Bitmap() {
    if (auto* bitmap = dynamic_cast<TBitmap*>(FGraphic.get())) return bitmap;
    // The graphic of another class is discarded, not converted, and OnChange fires even though the
    // caller only asked for the bitmap.
    Own(std::make_unique<TBitmap>());
    return static_cast<TBitmap*>(FGraphic.get());
}

int32_t TPicture::Width() const { return FGraphic ? FGraphic->Width() : 0; }
int32_t TPicture::Height() const { return FGraphic ? FGraphic->Height() : 0; }

void TPicture::LoadFromFile(const WideString& fileName) {
    const WideString extension = ExtensionOf(fileName);
    const TGraphicFactory factory = FileFormat(extension);
    if (!factory)
        throw EInvalidGraphic(u"Extension de fichier image inconnue (." + extension + u")");
    std::unique_ptr<TGraphic> graphic = factory();
    graphic->LoadFromFile(fileName);
    Own(std::move(graphic));
}

void TPicture::SaveToFile(const WideString& fileName) const {
    if (FGraphic) FGraphic->SaveToFile(fileName);
}

void TPicture::RegisterFileFormat(const WideString& extension, const WideString& description,
                                  TGraphicFactory factory) {
    // An extension that is already registered gets the new description and factory, built-in ones
    // included.
    Formats()[Lower(extension)] = TFileFormat{description, std::move(factory)};
}

void TPicture::UnregisterFileFormat(const WideString& extension) {
    Formats().erase(Lower(extension));
}

TGraphicFactory TPicture::FileFormat(const WideString& extension) {
    const auto found = Formats().find(Lower(extension));
    // Returns a copy of the factory, so it stays usable if the format is unregistered later.
    return found == Formats().end() ? TGraphicFactory{} : found->second.Factory;
}
