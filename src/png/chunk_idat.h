#pragma once
// The image data chunk. Reading it decodes the image: the consecutive IDAT
// chunks are one zlib stream, inflated several rows at a time, unfiltered
// and converted into the header's bitmap and alpha plane.
#include <cstdint>
#include <memory>
#include <vector>

#include "png/chunk.h"

class TChunkIHDR;
struct z_stream_s;

class TChunkIDAT : public TChunk {
    PNG_CHUNK_CLASS(TChunkIDAT)
public:
    explicit TChunkIDAT(TPNGObject& owner);
    TChunkIDAT(const TChunkIDAT&) = delete;
    TChunkIDAT& operator=(const TChunkIDAT&) = delete;
    ~TChunkIDAT() override;

    bool LoadFromStream(TStream& stream, const char* type, uint32_t length) override;
    // Encodes the image anew into as many IDAT chunks as it takes.
    bool SaveToStream(TStream& stream) override;

private:
    void PreparePalette();
    // Fills count bytes of inflated data, reading the following IDAT chunks
    // as needed; raises on bad data, a missing chunk or a stream that ends
    // before count bytes.
    void IDATZlibRead(uint8_t* buffer, size_t count);
    void NextChunk();
    void FinishChunk();
    void DrainInput();
    void DecodeNonInterlaced();
    void DecodeInterlacedAdam7();
    // Rows of one pass, inflated in batches and unfiltered one by one.
    void BeginRows(size_t rowSize, uint32_t rows);
    const uint8_t* NextRow();

    TStream* FStream = nullptr;
    TChunkIHDR* FHeader = nullptr;
    std::unique_ptr<z_stream_s> FZ;
    std::vector<uint8_t> FInput;
    int64_t FPosition = 0; // the stream's position, kept here
    int64_t FEndPos = 0;   // end of the current IDAT's data
    uint32_t FCrc = 0;
    bool FStreamEnded = false;
    size_t FExtra = 0; // bytes inflated past the image
    static constexpr size_t kMaxExtra = size_t(1) << 20;
    size_t FRowSize = 0, FPixelStep = 1;
    std::vector<uint8_t> FRows; // the previous row, then the batch
    size_t FBatchCapacity = 0, FBatchCount = 0, FBatchIndex = 0;
    uint32_t FRowsLeft = 0;
};
