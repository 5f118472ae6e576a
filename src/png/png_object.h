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

#include "platform/graphics/graphic.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/string_types.h"
#include "png/png_list.h"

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
    // Writing is not built yet: raises EPngError.
    void SaveToStream(TStream& stream) const override;
    // Drawing is not built yet: draws nothing.
    void Draw(TCanvas& canvas, const TRect& rect) override;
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

private:
    void ReadChunks(TStream& stream);

    uint8_t FGamma[256];
    uint8_t FInverseGamma[256];
    bool FGammaIdentity = true;
    TFilters FFilters{1u << pfSub};
    TCompressionLevel FCompressionLevel = 7;
    uint32_t FMaxIdatSize = 65535;
    TInterlaceMethod FInterlaceMethod = imNone;
    TPNGList FChunks;
};
