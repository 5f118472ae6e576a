#pragma once
// The PNG picture: reads a PNG stream into a bottom-up BGR bitmap (indexed
// for grey and palette images) plus a top-down alpha plane, and keeps every
// chunk of the file as an object, in file order. Registered with TPicture for
// the extension "PNG" ("Portable Network Graphics").
//
// Every failure raises one of the codec's exceptions (png_exceptions.h); a
// load that fails part way keeps the chunks read before the failure.
#include <bitset>
#include <cstddef>
#include <cstdint>

#include "platform/graphics/colors.h"
#include "platform/graphics/graphic.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/string_types.h"
#include "png/png_list.h"

class TBitmap;
class TSurface;
class TChunkIHDR;
class TChunktEXt;
class TChunkzTXt;

enum TFilter { pfNone, pfSub, pfUp, pfAverage, pfPaeth };
using TFilters = std::bitset<5>;
using TCompressionLevel = uint8_t;
enum TInterlaceMethod { imNone, imAdam7 };
enum TPNGTransparencyMode { ptmNone, ptmBit, ptmPartial };

struct TPixelInfo {
    size_t RowSize = 0;
    size_t PixelStep = 0;
};

class TPNGObject : public TGraphic {
public:
    TPNGObject();
    ~TPNGObject() override;
    TPNGObject(const TPNGObject&) = delete;
    TPNGObject& operator=(const TPNGObject&) = delete;

    WideString ClassName() const override { return u"TPNGObject"; }
    std::unique_ptr<TGraphic> NewGraphic() const override;
    // From another PNG image: AssignPNG.
    void Assign(const TPersistent* source) override;

    void LoadFromStream(TStream& stream) override;
    // The signature and every chunk in order, each rebuilt from the image's
    // state; the image data encoded anew (filters, level, IDAT size).
    void SaveToStream(TStream& stream) const override;
    // Nothing without a header or a surface. An opaque image is stretched to
    // the rectangle; one with a transparent colour too, leaving the pixels of
    // that colour as they were; one with alpha is blended at its own size at
    // the rectangle's top left: d = (s a + d (255 - a) + 255) >> 8.
    void Draw(TCanvas& canvas, const TRect& rect) override;
    // The image at its own size from the surface's top left over a solid
    // colour: the same pixels as filling the surface with the colour and then
    // drawing at (0, 0), but every pixel is written once, so the surface's
    // memory needs no fill first.
    void DrawOverColor(TSurface& surface, TColor color) const;
    // The image goes to the clipboard as its PNG file (alpha kept) and as
    // its picture; raises EPNGHeaderNotPresent without a header.
    void SaveToClipboardFormat() override;
    // The clipboard's "image/png" is read as a file; any other picture
    // becomes an RGB image, RGB with alpha when a pixel is not opaque.
    // Raises EInvalidGraphic when the clipboard holds no picture.
    void LoadFromClipboardFormat() override;
    // The PNG file compiled into the program under that name
    // (platform/graphics/resources.h), or under "#" and the number; raises
    // EPNGCouldNotLoadResource when there is none.
    void LoadFromResourceName(const AnsiString& name);
    void LoadFromResourceID(int id);
    // Copies settings and every chunk of another image.
    void AssignPNG(const TPNGObject& source);

    bool Empty() const override { return GetEmpty(); }
    int32_t Width() const override { return GetWidth(); }
    int32_t Height() const override { return GetHeight(); }

    bool GetEmpty() const { return FChunks.Count() == 0; }
    bool HeaderPresent() const;
    // The header chunk; raises EPNGHeaderNotPresent without one.
    TChunkIHDR* GetHeader() const;
    int GetWidth() const;
    int GetHeight() const;
    // The size comes only from the header: both raise EPngError.
    void SetWidth(int32_t value) override;
    void SetHeight(int32_t value) override;
    TPixelInfo GetPixelInfo() const;

    // Transparency (each raises EPNGHeaderNotPresent without a header).
    TPNGTransparencyMode GetTransparencyMode() const;
    bool GetTransparent() const { return GetTransparencyMode() != ptmNone; }
    // The colour the tRNS chunk names, as the pixels of that value are
    // stored; black without one.
    TColor GetTransparentColor() const;
    // Nothing without a header; raises EPNGCannotChangeTransparent for images
    // with an alpha channel.
    void SetTransparentColor(TColor color);
    // Grey becomes grey with alpha (1, 2 and 4 bits widened to 8), RGB
    // becomes RGBA, each fully opaque; a palette gets a tRNS of opaque entries.
    void CreateAlpha();

    // Bitmap row and alpha row (nullptr without alpha plane) of image row
    // row, 0 = top.
    uint8_t* GetScanline(int row) const;
    uint8_t* GetAlphaScanline(int row) const;
    // Black outside the image; indexed images give the colour table's colour
    // of the stored index.
    TColor GetPixels(int x, int y) const;
    void SetPixels(int x, int y, TColor color);

    // A palette of the colour table for grey and palette images, kept by the
    // image; nullptr for others.
    HPALETTE Palette() override;
    void SetPalette(HPALETTE palette) override;
    // Frees the cached palette.
    void DeletePalette();

    // The image becomes the bitmap: 8-bit palette image below 16 bits a
    // pixel, RGB otherwise, with the transparent colour as tRNS.
    void AssignHandle(const TBitmap& bitmap, bool transparent, TColor transparentColor);

    TChunktEXt* AddtEXt(const AnsiString& keyword, const AnsiString& text);
    TChunkzTXt* AddzTXt(const AnsiString& keyword, const AnsiString& text);
    void RemoveTransparency();
    // Frees every chunk and resets both gamma tables to identity.
    void ClearChunks();

    TPNGList& Chunks() { return FChunks; }
    const TPNGList& Chunks() const { return FChunks; }

    // The gamma tables; after changing Gamma, GammaChanged must be called.
    uint8_t* Gamma() { return FGamma; }
    uint8_t* InverseGamma() { return FInverseGamma; }
    // A copy of the inverse table now in force: a chunk read now keeps it,
    // so that saving takes it back through the gamma it was read with.
    TGammaTable InverseGammaTable() const;
    void GammaChanged();
    // The gamma table, or nullptr while it is the identity.
    const uint8_t* GammaOrNull() const { return FGammaIdentity ? nullptr : FGamma; }

    TInterlaceMethod InterlaceMethod() const { return FInterlaceMethod; }
    void SetInterlaceMethod(TInterlaceMethod value) { FInterlaceMethod = value; }
    uint32_t MaxIdatSize() const { return FMaxIdatSize; }
    // Values below 65535 are stored as 65535.
    void SetMaxIdatSize(uint32_t value) { FMaxIdatSize = value < 65535 ? 65535 : value; }
    TCompressionLevel CompressionLevel() const { return FCompressionLevel; }
    void SetCompressionLevel(TCompressionLevel value) { FCompressionLevel = value; }
    TFilters Filters() const { return FFilters; }
    void SetFilters(TFilters value) { FFilters = value; }

protected:
    // To a TBitmap: the image's pixels; with one transparent colour the
    // bitmap becomes transparent with that colour.
    void AssignTo(TPersistent* dest) const override;

private:
    void ReadChunks(TStream& stream);
    // The bitmap's pixels with their alpha: AssignHandle, then an alpha
    // plane when a pixel is not opaque.
    void AssignFromSurface(TBitmap& bitmap);
    void DrawOpaque(TSurface& surface, const TRect& rect) const;
    void DrawKeyed(TSurface& surface, const TRect& rect, TColor key) const;
    void DrawStretched(TSurface& surface, const TRect& rect, bool keyed, TColor key) const;
    void DrawPartialTrans(TSurface& surface, int32_t left, int32_t top) const;
    void BlendOverColor(TSurface& surface, int32_t width, int32_t height, uint32_t below) const;

    uint8_t FGamma[256];
    uint8_t FInverseGamma[256];
    bool FGammaIdentity = true;
    TFilters FFilters{1u << pfSub};
    TCompressionLevel FCompressionLevel = 7;
    uint32_t FMaxIdatSize = 65535;
    TInterlaceMethod FInterlaceMethod = imNone;
    TPNGList FChunks;
    std::unique_ptr<TPaletteObject> FPalette;
};
