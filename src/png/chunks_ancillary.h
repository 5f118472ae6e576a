#pragma once
// The chunk classes besides the header and the image data: end marker,
// palette, gamma, transparency, modification time and texts.
#include <cstdint>
#include <optional>

#include "platform/graphics/colors.h"
#include "png/chunk.h"

class TChunkIEND : public TChunk {
    PNG_CHUNK_CLASS(TChunkIEND)
public:
    using TChunk::TChunk;
};

// The palette; its colours live in the header's colour table.
class TChunkPLTE : public TChunk {
    PNG_CHUNK_CLASS(TChunkPLTE)
public:
    using TChunk::TChunk;
    void Assign(const TChunk& source) override;
    bool LoadFromStream(TStream& stream, const char* type, uint32_t length) override;
    // The colour table's entries through the inverse of the gamma the
    // palette was read with (a gAMA acts on the chunks after it only), or of
    // the image's gamma for a palette made otherwise.
    bool SaveToStream(TStream& stream) override;
    // The colour-table entry as (blue, green, red, 0) in a 32-bit value's
    // bytes; raises EPngError past the palette's entries.
    uint32_t GetPaletteItem(uint8_t index) const;
    uint32_t Count() const { return FEntryCount; }
    void SetCount(uint32_t count) { FEntryCount = count; }

private:
    uint32_t FEntryCount = 0;
    std::optional<TGammaTable> FReadInverse;
};

// The gamma value (times 100000); reading it sets the owner's gamma tables.
class TChunkgAMA : public TChunk {
    PNG_CHUNK_CLASS(TChunkgAMA)
public:
    explicit TChunkgAMA(TPNGObject& owner);
    void Assign(const TChunk& source) override;
    bool LoadFromStream(TStream& stream, const char* type, uint32_t length) override;
    uint32_t GetValue();
    void SetValue(uint32_t value);
};

class TChunktRNS : public TChunk {
    PNG_CHUNK_CLASS(TChunktRNS)
public:
    using TChunk::TChunk;
    void Assign(const TChunk& source) override;
    bool LoadFromStream(TStream& stream, const char* type, uint32_t length) override;
    bool SaveToStream(TStream& stream) override;
    // A palette image has one transparent colour only when exactly one entry
    // is below 255 and that entry is 0; otherwise its alphas blend.
    bool SingleTransparent() const { return FSingleTransparent; }
    const uint8_t* AlphaValues() const { return FAlphaValues; }
    // The colour of the pixels the chunk makes transparent, taken as the
    // decoder stores the named sample (index, high byte, gamma); black for
    // a palette without an entry of 0.
    TColor GetTransparentColor() const;
    // Names the colour in the image's own scale, so that
    // GetTransparentColor gives it back when the image can hold it.
    void SetTransparentColor(TColor color);
    // Every palette entry opaque, count data bytes.
    void SetOpaque(uint32_t count);

private:
    bool FSingleTransparent = false;
    uint8_t FAlphaValues[256] = {};
};

class TChunktIME : public TChunk {
    PNG_CHUNK_CLASS(TChunktIME)
public:
    using TChunk::TChunk;
    void Assign(const TChunk& source) override;
    bool LoadFromStream(TStream& stream, const char* type, uint32_t length) override;
    bool SaveToStream(TStream& stream) override;
    uint16_t Year = 0;
    uint8_t Month = 0, Day = 0, Hour = 0, Minute = 0, Second = 0;
};

class TChunktEXt : public TChunk {
    PNG_CHUNK_CLASS(TChunktEXt)
public:
    using TChunk::TChunk;
    void Assign(const TChunk& source) override;
    bool LoadFromStream(TStream& stream, const char* type, uint32_t length) override;
    bool SaveToStream(TStream& stream) override;
    AnsiString Keyword, Text;
};

// A compressed text: inflated on reading into at most 1 MiB; a text that is
// larger or does not inflate reads as empty.
class TChunkzTXt : public TChunktEXt {
    PNG_CHUNK_CLASS(TChunkzTXt)
public:
    using TChunktEXt::TChunktEXt;
    bool LoadFromStream(TStream& stream, const char* type, uint32_t length) override;
    // Deflated at the image's level; nothing is written when that fails.
    bool SaveToStream(TStream& stream) override;
    static constexpr size_t kMaxText = size_t(1) << 20;
};
