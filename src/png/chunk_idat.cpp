#include "png/chunk_idat.h"

#include <algorithm>
#include <cstring>
#include <zlib.h>

#include "png/chunk_ihdr.h"
#include "png/png_crc.h"
#include "png/png_exceptions.h"
#include "png/png_filters.h"
#include "png/png_object.h"
#include "png/png_rows.h"

namespace {

constexpr size_t kInputSize = 65535;
constexpr size_t kBatchBytes = 128 * 1024;

} // namespace

const TChunkClassInfo TChunkIDAT::ClassInfo = {
    "IDAT", &TChunk::ClassInfo, [](TPNGObject& owner) -> TChunk* { return new TChunkIDAT(owner); }};

TChunkIDAT::TChunkIDAT(TPNGObject& owner) : TChunk(owner) {}
TChunkIDAT::~TChunkIDAT() = default;

void TChunkIDAT::PreparePalette() {
    const uint8_t type = FHeader->ColorType;
    if (type != COLOR_GRAYSCALE && type != COLOR_GRAYSCALEALPHA) return;
    const unsigned n = 1u << FHeader->BitmapInfo().bmiHeader.biBitCount;
    const uint8_t* gamma = FImage.Gamma();
    TRGBQuad* colors = FHeader->BitmapInfo().bmiColors;
    for (unsigned i = 0; i < n; ++i) {
        const uint8_t grey = gamma[(i * 255 + (n - 1) / 2) / (n - 1)];
        colors[i] = TRGBQuad{grey, grey, grey, 0};
    }
}

bool TChunkIDAT::LoadFromStream(TStream& stream, const char* type, uint32_t length) {
    std::memcpy(FTag, type, 4);
    FHeader = GetHeader();
    if (FHeader == nullptr || FHeader->ImageData() == nullptr)
        RaiseError<EPNGHeaderNotPresent>(EPNGHeaderNotPresentText);
    if (FHeader->Indexed()) PreparePalette();
    FStream = &stream;
    FCrc = update_crc(0xFFFFFFFFu, reinterpret_cast<const uint8_t*>(type), 4);
    FPixelStep = std::max<size_t>(1, PngPixelStep(FHeader->ColorType, FHeader->BitDepth));

    FZ = std::make_unique<z_stream_s>();
    if (inflateInit(FZ.get()) != Z_OK) RaiseError<EPNGOutMemory>(EPNGOutMemoryText);
    class TEnd {
    public:
        explicit TEnd(z_stream_s* z) : FZ(z) {}
        TEnd(const TEnd&) = delete;
        TEnd& operator=(const TEnd&) = delete;
        ~TEnd() { inflateEnd(FZ); }

    private:
        z_stream_s* FZ;
    } end{FZ.get()};
    FInput.resize(kInputSize);
    FPosition = stream.Position();
    FStreamEnded = false;
    FExtra = 0;
    FEndPos = FPosition + length;

    const size_t fullRow = PngRowBytes(FHeader->ColorType, FHeader->BitDepth, FHeader->Width);
    FBatchCapacity = std::max<size_t>(1, kBatchBytes / (fullRow + 1));
    FBatchCapacity = std::min<size_t>(FBatchCapacity, FHeader->Height);
    FRows.assign((FBatchCapacity + 1) * (fullRow + 1), 0);

    if (FHeader->InterlaceMethod == 1)
        DecodeInterlacedAdam7();
    else
        DecodeNonInterlaced();
    FinishChunk();
    FRows = {};
    FInput = {};
    return true;
}

// The rows are complete: the rest of this IDAT's data still goes through
// inflate, so that a wrong zlib checksum there is found (output past the
// image is dropped), and into the chunk's checksum before it is compared.
void TChunkIDAT::FinishChunk() {
    DrainInput();
    while (FPosition < FEndPos) {
        const size_t part = size_t(std::min<int64_t>(FEndPos - FPosition, kInputSize));
        ReadChunkBytes(*FStream, FInput.data(), int64_t(part));
        FCrc = update_crc(FCrc, FInput.data(), part);
        FPosition += int64_t(part);
        FZ->next_in = FInput.data();
        FZ->avail_in = uInt(part);
        DrainInput();
    }
    CheckChunkCRC(*FStream, FCrc);
}

// Output past the image is looked at up to kMaxExtra bytes: beyond, the
// rest is only read into the checksum (inflating a huge chunk of data that
// compresses 1000 to 1 would take hours).
void TChunkIDAT::DrainInput() {
    uint8_t scratch[4096];
    while (!FStreamEnded && FZ->avail_in > 0) {
        if (FExtra > kMaxExtra) {
            FStreamEnded = true;
            return;
        }
        FZ->next_out = scratch;
        FZ->avail_out = sizeof(scratch);
        const int rc = inflate(FZ.get(), Z_NO_FLUSH);
        if ((rc < 0 && rc != Z_BUF_ERROR) || rc == Z_NEED_DICT)
            RaiseError<EPNGZLIBError>(ZLIBErrorMessage(rc));
        FExtra += sizeof(scratch) - FZ->avail_out;
        if (rc == Z_STREAM_END) FStreamEnded = true;
        if (rc == Z_BUF_ERROR) return;
    }
}

void TChunkIDAT::NextChunk() {
    CheckChunkCRC(*FStream, FCrc);
    uint8_t head[8];
    ReadChunkBytes(*FStream, head, 8);
    FPosition += 12;
    if (std::memcmp(head + 4, "IDAT", 4) != 0)
        RaiseError<EPNGMissingMultipleIDAT>(EPNGMissingMultipleIDATText);
    const uint32_t length = ReadBigEndian32(head);
    CheckChunkLength(*FStream, length);
    FCrc = update_crc(0xFFFFFFFFu, head + 4, 4);
    FEndPos = FPosition + length;
}

void TChunkIDAT::IDATZlibRead(uint8_t* buffer, size_t count) {
    z_stream_s& z = *FZ;
    z.next_out = buffer;
    z.avail_out = uInt(count);
    while (z.avail_out > 0) {
        if (z.avail_in == 0) {
            while (FPosition >= FEndPos)
                NextChunk();
            const size_t part = size_t(std::min<int64_t>(FEndPos - FPosition, kInputSize));
            ReadChunkBytes(*FStream, FInput.data(), int64_t(part));
            FCrc = update_crc(FCrc, FInput.data(), part);
            FPosition += int64_t(part);
            z.next_in = FInput.data();
            z.avail_in = uInt(part);
        }
        const int rc = inflate(&z, Z_NO_FLUSH);
        if (rc < 0 || rc == Z_NEED_DICT) RaiseError<EPNGZLIBError>(ZLIBErrorMessage(rc));
        if (rc == Z_STREAM_END) {
            if (z.avail_out > 0) RaiseError<EPNGMissingMultipleIDAT>(EPNGMissingMultipleIDATText);
            FStreamEnded = true;
        }
    }
}

void TChunkIDAT::BeginRows(size_t rowSize, uint32_t rows) {
    FRowSize = rowSize;
    FRowsLeft = rows;
    FBatchCount = FBatchIndex = 0;
    std::memset(FRows.data(), 0, rowSize + 1);
}

const uint8_t* TChunkIDAT::NextRow() {
    const size_t stride = FRowSize + 1;
    if (FBatchIndex == FBatchCount) {
        if (FRowsLeft == 0) return nullptr;
        if (FBatchCount > 0) std::memcpy(FRows.data(), FRows.data() + FBatchCount * stride, stride);
        const size_t n = std::min<size_t>(FRowsLeft, FBatchCapacity);
        IDATZlibRead(FRows.data() + stride, n * stride);
        FilterRows(FRows.data(), n, stride, FRowSize, FPixelStep);
        FBatchCount = n;
        FBatchIndex = 0;
        FRowsLeft -= uint32_t(n);
    }
    uint8_t* row = FRows.data() + (FBatchIndex + 1) * stride;
    ++FBatchIndex;
    return row + 1;
}

void TChunkIDAT::DecodeNonInterlaced() {
    const TChunkIHDR& h = *FHeader;
    const TRowFormat format = ChooseRowFormat(h.ColorType, h.BitDepth);
    const uint8_t* gamma = FImage.GammaOrNull();
    BeginRows(PngRowBytes(h.ColorType, h.BitDepth, h.Width), h.Height);
    for (uint32_t y = 0; y < h.Height; ++y) {
        const uint8_t* row = NextRow();
        uint8_t* alpha = h.ImageAlpha() ? h.ImageAlpha() + size_t(h.Width) * y : nullptr;
        CopyRow(format, h.BitDepth, gamma, row, h.Width, {h.ImageRow(y), alpha}, 0, 1);
    }
}

void TChunkIDAT::DecodeInterlacedAdam7() {
    static constexpr uint8_t kRowStart[7] = {0, 0, 4, 0, 2, 0, 1};
    static constexpr uint8_t kColumnStart[7] = {0, 4, 0, 2, 0, 1, 0};
    static constexpr uint8_t kRowStep[7] = {8, 8, 8, 4, 4, 2, 2};
    static constexpr uint8_t kColumnStep[7] = {8, 8, 4, 4, 2, 2, 1};
    const TChunkIHDR& h = *FHeader;
    const TRowFormat format = ChooseRowFormat(h.ColorType, h.BitDepth);
    const uint8_t* gamma = FImage.GammaOrNull();
    for (int pass = 0; pass < 7; ++pass) {
        if (h.Width <= kColumnStart[pass] || h.Height <= kRowStart[pass]) continue;
        const uint32_t columns =
            (h.Width + kColumnStep[pass] - kColumnStart[pass] - 1) / kColumnStep[pass];
        const uint32_t rows = (h.Height + kRowStep[pass] - kRowStart[pass] - 1) / kRowStep[pass];
        const size_t rowSize = PngRowBytes(h.ColorType, h.BitDepth, columns);
        if (rowSize == 0) continue;
        BeginRows(rowSize, rows);
        for (uint32_t y = kRowStart[pass]; y < h.Height; y += kRowStep[pass]) {
            const uint8_t* row = NextRow();
            uint8_t* alpha = h.ImageAlpha() ? h.ImageAlpha() + size_t(h.Width) * y : nullptr;
            CopyRow(format, h.BitDepth, gamma, row, columns, {h.ImageRow(y), alpha},
                    kColumnStart[pass], kColumnStep[pass]);
        }
    }
}
