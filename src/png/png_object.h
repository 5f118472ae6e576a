#pragma once
// The PNG picture: reads a PNG stream into a bottom-up BGR bitmap (indexed
// for grey and palette images) plus a top-down alpha plane, and keeps every
// chunk of the file as an object, in file order.
//
// Every failure raises one of the codec's exceptions (png_exceptions.h); a
// load that fails part way keeps the chunks read before the failure.
#include <bitset>
#include <cstddef>
#include <cstdint>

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

class TPNGObject {
public:
    TPNGObject();
    ~TPNGObject();
    TPNGObject(const TPNGObject&) = delete;
    TPNGObject& operator=(const TPNGObject&) = delete;

    void LoadFromStream(TStream& stream);
    void LoadFromFile(const WideString& fileName);
    // Copies settings and every chunk of another image.
    void Assign(const TPNGObject& source);

    bool GetEmpty() const { return FChunks.Count() == 0; }
    bool HeaderPresent() const;
    // The header chunk; raises EPNGHeaderNotPresent without one.
    TChunkIHDR* GetHeader() const;
    int GetWidth() const;
    int GetHeight() const;
    // The size comes only from the header: both raise EPngError.
    [[noreturn]] void SetWidth(int value);
    [[noreturn]] void SetHeight(int value);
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
