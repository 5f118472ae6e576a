#include "png/chunk_idat.h"

#include <algorithm>
#include <cstring>
#include <libdeflate.h>
#include <new>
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
// The whole image data is inflated at once up to this many filtered bytes.
constexpr size_t kWholeLimit = size_t(256) << 20;

constexpr uint8_t kRowStart[7] = {0, 0, 4, 0, 2, 0, 1};
constexpr uint8_t kColumnStart[7] = {0, 4, 0, 2, 0, 1, 0};
constexpr uint8_t kRowStep[7] = {8, 8, 8, 4, 4, 2, 2};
constexpr uint8_t kColumnStep[7] = {8, 8, 4, 4, 2, 2, 1};

// The rows of one Adam7 pass (or of the whole image, pass -1).
struct TPassSize {
    uint32_t Columns = 0, Rows = 0;
    size_t RowSize = 0; // 0 for a pass without pixels
};

TPassSize PassSize(const TChunkIHDR& h, int pass) {
    if (pass < 0) return {h.Width, h.Height, PngRowBytes(h.ColorType, h.BitDepth, h.Width)};
    const auto p = size_t(pass);
    if (h.Width <= kColumnStart[p] || h.Height <= kRowStart[p]) return {};
    const uint32_t columns = (h.Width + kColumnStep[p] - kColumnStart[p] - 1) / kColumnStep[p];
    const uint32_t rows = (h.Height + kRowStep[p] - kRowStart[p] - 1) / kRowStep[p];
    return {columns, rows, PngRowBytes(h.ColorType, h.BitDepth, columns)};
}

// Bytes of the inflated image data: every pass's rows with their filter
// bytes.
size_t FilteredSize(const TChunkIHDR& h) {
    if (h.InterlaceMethod != 1) {
        const TPassSize size = PassSize(h, -1);
        return (size.RowSize + 1) * size.Rows;
    }
    size_t total = 0;
    for (int pass = 0; pass < 7; ++pass) {
        const TPassSize size = PassSize(h, pass);
        if (size.RowSize > 0) total += (size.RowSize + 1) * size.Rows;
    }
    return total;
}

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
    if (DecodeWhole(stream, length)) return true;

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

// The consecutive IDAT chunks read whole and inflated at once, several times
// faster than inflating window by window, when all is sound: every chunk
// complete with its checksum and the zlib stream valid to its end, giving
// exactly the image's bytes. Otherwise the stream is set back, nothing is
// changed, and the windowed road decodes the file or raises its error.
bool TChunkIDAT::DecodeWhole(TStream& stream, uint32_t length) {
    const size_t filtered = FilteredSize(*FHeader);
    const size_t pad = PngRowBytes(FHeader->ColorType, FHeader->BitDepth, FHeader->Width) + 1;
    if (filtered == 0 || filtered > std::min(kWholeLimit, GetPngMemoryBudget())) return false;
    const std::unique_ptr<uint8_t[]> data(new (std::nothrow) uint8_t[pad + filtered]);
    if (!data) return false;
    const int64_t start = stream.Position();
    std::vector<uint8_t> input;
    try {
        if (!ReadWholeData(stream, length, filtered + filtered / 16 + 65536, input)) {
            stream.SetPosition(start);
            return false;
        }
    } catch (const Exception&) {
        stream.SetPosition(start);
        return false;
    }
    libdeflate_decompressor* inflater = libdeflate_alloc_decompressor();
    if (inflater == nullptr) {
        stream.SetPosition(start);
        return false;
    }
    size_t used = 0, produced = 0;
    const libdeflate_result rc = libdeflate_zlib_decompress_ex(
        inflater, input.data(), input.size(), data.get() + pad, filtered, &used, &produced);
    libdeflate_free_decompressor(inflater);
    if (rc != LIBDEFLATE_SUCCESS || produced != filtered) {
        stream.SetPosition(start);
        return false;
    }
    PlaceWhole(data.get() + pad);
    return true;
}

// Reads this chunk's data and that of the IDAT chunks right after it into
// input, each checked against its CRC; the stream is left before the next
// other chunk. False when the data would exceed limit bytes.
bool TChunkIDAT::ReadWholeData(TStream& stream, uint32_t length, size_t limit,
                               std::vector<uint8_t>& input) {
    input.reserve(
        size_t(std::clamp<int64_t>(stream.Size() - stream.Position(), 0, int64_t(limit))));
    uint8_t head[8];
    std::memcpy(head + 4, FTag, 4);
    for (;;) {
        if (input.size() + length > limit) return false;
        const size_t at = input.size();
        input.resize(at + length);
        ReadChunkBytes(stream, input.data() + at, length);
        CheckChunkCRC(stream,
                      update_crc(update_crc(0xFFFFFFFFu, head + 4, 4), input.data() + at, length));
        const int32_t got = stream.Read(head, 8);
        if (got != 8 || std::memcmp(head + 4, "IDAT", 4) != 0) {
            stream.Seek(-got, TSeekOrigin::soCurrent);
            return true;
        }
        length = ReadBigEndian32(head);
        CheckChunkLength(stream, length);
    }
}

// Unfilters and places the whole inflated image data; the bytes before data
// (a full row and its filter byte) are free to serve as the zero row above
// each pass.
void TChunkIDAT::PlaceWhole(uint8_t* data) {
    const TChunkIHDR& h = *FHeader;
    const TRowFormat format = ChooseRowFormat(h.ColorType, h.BitDepth);
    const uint8_t* gamma = FImage.GammaOrNull();
    const bool interlaced = h.InterlaceMethod == 1;
    for (int pass = interlaced ? 0 : -1; pass < (interlaced ? 7 : 0); ++pass) {
        const TPassSize size = PassSize(h, pass);
        if (size.RowSize == 0) continue;
        const size_t stride = size.RowSize + 1;
        const auto p = size_t(pass < 0 ? 6 : pass);
        const uint32_t firstRow = pass < 0 ? 0 : kRowStart[p];
        const uint32_t rowStep = pass < 0 ? 1 : kRowStep[p];
        std::memset(data - stride, 0, stride);
        // A few rows at a time, copied while they are in the cache.
        const size_t batch = std::max<size_t>(1, kBatchBytes / stride);
        for (uint32_t k = 0; k < size.Rows; k += uint32_t(batch)) {
            const size_t n = std::min<size_t>(batch, size.Rows - k);
            uint8_t* above = data - stride + size_t(k) * stride;
            FilterRows(above, n, stride, size.RowSize, FPixelStep);
            for (size_t i = 0; i < n; ++i) {
                const uint32_t y = firstRow + (k + uint32_t(i)) * rowStep;
                uint8_t* alpha = h.ImageAlpha() ? h.ImageAlpha() + size_t(h.Width) * y : nullptr;
                CopyRow(format, h.BitDepth, gamma, above + (i + 1) * stride + 1, size.Columns,
                        {h.ImageRow(y), alpha}, pass < 0 ? 0 : kColumnStart[p],
                        pass < 0 ? 1 : kColumnStep[p]);
            }
        }
        data += stride * size.Rows;
    }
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
    const TChunkIHDR& h = *FHeader;
    const TRowFormat format = ChooseRowFormat(h.ColorType, h.BitDepth);
    const uint8_t* gamma = FImage.GammaOrNull();
    for (int pass = 0; pass < 7; ++pass) {
        const TPassSize size = PassSize(h, pass);
        if (size.RowSize == 0) continue;
        const auto p = size_t(pass);
        BeginRows(size.RowSize, size.Rows);
        for (uint32_t y = kRowStart[p]; y < h.Height; y += kRowStep[p]) {
            const uint8_t* row = NextRow();
            uint8_t* alpha = h.ImageAlpha() ? h.ImageAlpha() + size_t(h.Width) * y : nullptr;
            CopyRow(format, h.BitDepth, gamma, row, size.Columns, {h.ImageRow(y), alpha},
                    kColumnStart[p], kColumnStep[p]);
        }
    }
}
