#include "foundation/picture_files.h"

#include <exception>

#include "foundation/file_utils.h"
#include "platform/graphics/bitmap.h"
#include "platform/graphics/jpeg_image.h"
#include "png/png_object.h"
#include "raster/bitmap32.h"
#include "raster/linear_resampler.h"

namespace {

void LoadPng(TBitmap& bitmap, const WideString& path) {
    TPNGObject png;
    png.LoadFromFile(path);
    bitmap.Canvas().Brush().SetColor(clWhite);
    bitmap.SetWidth(0);
    bitmap.SetHeight(0);
    bitmap.SetWidth(png.GetWidth());
    bitmap.SetHeight(png.GetHeight());
    png.Draw(bitmap.Canvas(), TRect{0, 0, bitmap.Width(), bitmap.Height()});
}

} // namespace

bool LoadPictureFile(TBitmap& bitmap, const WideString& path) {
    if (!IsExistingFile(path)) return false;
    const WideString extension = ExtractExtension(path);
    try {
        if (extension == u"bmp") {
            bitmap.LoadFromFile(path);
            return true;
        }
        if (extension == u"jpg" || extension == u"jpeg") {
            TJPEGImage jpeg;
            jpeg.LoadFromFile(path);
            bitmap.Assign(&jpeg);
            return true;
        }
        if (extension == u"png") {
            LoadPng(bitmap, path);
            return true;
        }
    } catch (const std::exception&) {
        return false;
    }
    return false;
}

void ResizeBitmap(TBitmap& bitmap, int32_t width, int32_t height) {
    if (width == bitmap.Width() && height == bitmap.Height()) return;
    if (width <= 0 || height <= 0) return;
    // The resampled picture is made before the bitmap changes, so a size that
    // cannot be allocated raises with the old picture still in place.
    TBitmap32 target;
    target.SetSize(width, height);
    TBitmap32 source;
    source.SetSize(bitmap.Width(), bitmap.Height());
    new TLinearResampler(&source); // the bitmap owns it
    // The source takes the bitmap's pixels by exchange, not by a copy; they
    // go back when the resampling raises.
    TSurface* pixels = source.Handle();
    if (pixels) bitmap.Surface().SwapPixels(*pixels);
    try {
        source.DrawTo(&target, target.BoundsRect(), source.BoundsRect());
    } catch (...) {
        if (pixels) bitmap.Surface().SwapPixels(*pixels);
        throw;
    }
    // Every pixel comes from the resampled picture: the old ones need not be
    // kept.
    bitmap.SetSize(0, 0);
    bitmap.SetSize(width, height);
    bitmap.Surface().SwapPixels(*target.Handle());
}
