/*
 * Gives pictures their file access, change notice and clipboard defaults on top of the stream and
 * drawing methods each format supplies. Files pass through LoadFromStream and SaveToStream, and a
 * changed transparency ends in Changed.
 */
#include "platform/graphics/graphic.h"

#include "platform/graphics/bitmap.h"
#include "platform/graphics/surface.h"
#include "platform/rtl/file_io.h"

void TGraphic::LoadFromFile(const WideString& fileName) {
    TMemoryStream stream;
    stream.LoadFromFile(fileName);
    LoadFromStream(stream);
}

void TGraphic::SaveToFile(const WideString& fileName) const {
    rtl::TAtomicFile file(fileName);
    THandleStream stream(file.Handle());
    SaveToStream(stream);
    // Reached only when SaveToStream did not throw, so a failed save leaves the destination as it
    // was.
    file.Commit();
}

void TGraphic::SetTransparent(bool value) {
    if (value == FTransparent) return;
    FTransparent = value;
    Changed();
}

void TGraphic::Changed() {
    FModified = true;
    if (OnChange) OnChange(this);
}

void CheckPictureSize(int64_t width, int64_t height) {
    // The sides are bounded before they are multiplied; 8193 x 8192 is already too many pixels.
    if (width <= 0 || height <= 0 || width > kMaxSurfaceSide || height > kMaxSurfaceSide ||
        width * height > kMaxPicturePixels)
        throw EInvalidGraphic(u"Taille d'image non valide");
}

void TGraphic::SaveToClipboardFormat() {
    TBitmap bitmap;
    bitmap.SetSize(Width(), Height());
    Draw(bitmap.Canvas(), TRect{0, 0, Width(), Height()});
    bitmap.SaveToClipboardFormat();
}

void TGraphic::LoadFromClipboardFormat() {
    throw EInvalidGraphic(u"Format de Presse-papiers non reconnu");
}
