#pragma once
// The image data chunk. Reading it decodes the image: the consecutive IDAT
// chunks are one zlib stream, inflated several rows at a time, unfiltered
// and converted into the header's bitmap and alpha plane.
#include <cstddef>
#include <cstdint>
#include <optional>

#include "png/chunk.h"
#include "png/png_inflater.h"

class TChunkIHDR;

class TChunkIDAT : public TChunk, private TPngInflater::TSource {
    PNG_CHUNK_CLASS(TChunkIDAT)
public:
    explicit TChunkIDAT(TPNGObject& owner);
    TChunkIDAT(const TChunkIDAT&) = delete;
    TChunkIDAT& operator=(const TChunkIDAT&) = delete;
    ~TChunkIDAT() override;

    void Assign(const TChunk& source) override;
    bool LoadFromStream(TStream& stream, const char* type, uint32_t length) override;
    // Encodes the image anew into as many IDAT chunks as it takes, colours
    // through the inverse of the gamma they were read with (a gAMA acts on
    // the chunks after it only), or of the image's gamma.
    bool SaveToStream(TStream& stream) override;

private:
    void PreparePalette();
    // The inflater's input: the rest of this IDAT's data, then (when needed)
    // the following IDAT chunks; while draining, this chunk's data only.
    size_t Fill(uint8_t* buffer, size_t size, bool needed) override;
    void PrefetchAhead(size_t count) const;
    void NextChunk();
    // The next count bytes of the stream; raises on bad data, a missing
    // chunk or a stream that ends before count bytes.
    const uint8_t* Inflate(size_t count);
    void FinishChunk();
    void DecodeNonInterlaced();
    void DecodeInterlacedAdam7();
    // Rows of one pass, a batch at a time. NextRowsInto unfilters them into
    // out (outStride apart) below previous and returns how many; NextRows
    // gives count rows stride apart, where they were inflated when none has
    // a filter, else unfiltered into the scratch rows after the row above.
    void BeginRows(size_t rowSize, uint32_t rows);
    uint32_t NextRowsInto(uint8_t* out, ptrdiff_t outStride, const uint8_t* previous);
    const uint8_t* NextRows(uint32_t& count, size_t& stride);

    TStream* FStream = nullptr;
    const uint8_t* FStreamBytes = nullptr; // a memory stream's bytes, else null
    int64_t FStreamSize = 0;
    TChunkIHDR* FHeader = nullptr;
    TPngInflater* FInflater = nullptr; // while loading
    uint8_t* FScratch = nullptr;       // while loading: unfiltered rows
    int64_t FPosition = 0;             // the stream's position, kept here
    int64_t FEndPos = 0;               // end of the current IDAT's data
    uint32_t FCrc = 0;
    bool FStreamEnded = false;
    bool FDraining = false;
    static constexpr size_t kMaxExtra = size_t(1) << 20;
    size_t FRowSize = 0, FPixelStep = 1;
    uint32_t FBatchRows = 0, FRowsLeft = 0;
    std::optional<TGammaTable> FReadInverse;
};
