#include "foundation/picture_files.h"

#include <exception>

#include "foundation/file_utils.h"
#include "platform/graphics/bitmap.h"
#include "platform/graphics/jpeg_image.h"
#include "platform/graphics/surface.h"
#include "png/png_object.h"
#include "raster/bitmap32.h"
#include "raster/linear_resampler.h"

namespace {

// The memory of the last picture ResizeBitmap resampled, kept for the next
// picture of the same size that LoadPictureFile draws: memory the process
// has written already, where fresh memory comes from the system page by
// page, each zeroed on its first write (for a 4000 x 3000 photograph 48 MB,
// about 25 ms). One picture of at most kSparePixels is kept.
constexpr int64_t kSparePixels = int64_t{1} << 24;

TSurface& SparePicture() {
    static TSurface spare;
    return spare;
}

void LoadPng(TBitmap& bitmap, const WideString& path) {
    TPNGObject png;
    png.LoadFromFile(path);
    bitmap.Canvas().Brush().SetColor(clWhite);
    // The picture is drawn beside the bitmap, which takes it by exchange: a
    // size no surface holds raises with the old picture still in place.
    // Drawing over white writes every pixel: no fill beneath.
    TBitmap loaded;
    TSurface& spare = SparePicture();
    if (spare.Width() == png.GetWidth() && spare.Height() == png.GetHeight())
        loaded.ExchangeSurface(spare);
    else
        loaded.SetSizeUnset(png.GetWidth(), png.GetHeight());
    png.DrawOverColor(loaded.Surface(), clWhite);
    bitmap.ExchangeSurface(loaded.Surface());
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
    // The resampler writes every pixel of the target (the source draws
    // opaque over its whole rectangle): its memory needs no fill. An empty
    // picture draws nothing, so it gives pixels of 0.
    TSurface pixels;
    if (bitmap.Empty())
        pixels.SetSize(width, height);
    else
        pixels.SetSizeUnset(width, height);
    TBitmap32 target;
    target.ExchangeSurface(pixels);
    TBitmap32 source;
    new TLinearResampler(&source); // the bitmap owns it
    // The source takes the bitmap's pixels by exchange, not by a copy; they
    // go back when the resampling raises.
    source.ExchangeSurface(bitmap.Surface());
    try {
        source.DrawTo(&target, target.BoundsRect(), source.BoundsRect());
    } catch (...) {
        source.ExchangeSurface(bitmap.Surface());
        throw;
    }
    // The bitmap takes the resampled picture's memory (its old pixels went
    // with the source) and tells its observers once the picture is whole.
    TSurface result;
    target.ExchangeSurface(result);
    bitmap.ExchangeSurface(result);
    if (!source.Empty() && int64_t{source.Width()} * source.Height() <= kSparePixels)
        source.ExchangeSurface(SparePicture());
}
