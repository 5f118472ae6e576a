/*
 * Decodes the image straight from the stream into the header's bitmap and alpha plane, without
 * keeping the compressed bytes in the chunk. LoadFromStream sets up position, checksum and a
 * leased workspace, then runs the plain or the Adam7 decoder. These ask for batches of rows, which
 * come through Inflate from the inflater; it calls back into Fill for input, and Fill crosses
 * chunk borders with NextChunk. BeginRows must come before the rows of each pass, and FinishChunk
 * last, as it checks the final checksum and leaves the stream behind the chunk.
 */
#include "png/chunk_idat.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <vector>
#include <zlib.h>

#include "png/chunk_ihdr.h"
#include "png/png_crc.h"
#include "png/png_exceptions.h"
#include "png/png_filters.h"
#include "png/png_object.h"
#include "png/png_rows.h"

namespace {

constexpr size_t kBatchBytes = 128 * 1024;

// What decoding needs beside the image: the inflater and the unfiltered
// rows. One is kept between loads, as most images are small and asking for
// this memory anew at each load would cost more than decoding them; a load
// that finds it taken makes its own.
struct TWorkspace {
    TPngInflater Inflater;
    std::vector<uint8_t> Rows;
};

struct TSpareWorkspace {
    std::atomic<TWorkspace*> Workspace{nullptr};
    TSpareWorkspace() = default;
    TSpareWorkspace(const TSpareWorkspace&) = delete;
    TSpareWorkspace& operator=(const TSpareWorkspace&) = delete;
    ~TSpareWorkspace() { delete Workspace.load(); }
};

std::atomic<TWorkspace*>& Spare() {
    static TSpareWorkspace spare;
    return spare.Workspace;
}

class TWorkspaceLease {
public:
    // The exchange takes the spare and leaves null in one atomic step, so two loads at the same
    // time cannot get the same workspace.
    TWorkspaceLease() : FWorkspace(Spare().exchange(nullptr)) {
        if (FWorkspace == nullptr) FWorkspace = new TWorkspace;
    }
    TWorkspaceLease(const TWorkspaceLease&) = delete;
    TWorkspaceLease& operator=(const TWorkspaceLease&) = delete;
    ~TWorkspaceLease() {
        FWorkspace->Inflater.Trim();
        if (FWorkspace->Rows.size() > kBatchBytes * 2) FWorkspace->Rows = {};
        // Puts this workspace back as the spare and deletes the one that another load may have put
        // there meanwhile; usually that is null, which delete ignores.
        delete Spare().exchange(FWorkspace);
    }
    TWorkspace* operator->() const { return FWorkspace; }

private:
    TWorkspace* FWorkspace;
};

} // namespace

const TChunkClassInfo TChunkIDAT::ClassInfo = {
    "IDAT", &TChunk::ClassInfo, [](TPNGObject& owner) -> TChunk* { return new TChunkIDAT(owner); }};

TChunkIDAT::TChunkIDAT(TPNGObject& owner) : TChunk(owner) {}
TChunkIDAT::~TChunkIDAT() = default;

// The inverse gamma goes along, so that a copy is written with the table that its samples were
// read with. A source of another class gives type and data only.
void TChunkIDAT::Assign(const TChunk& source) {
    TChunk::Assign(source);
    if (const auto* data = dynamic_cast<const TChunkIDAT*>(&source))
        FReadInverse = data->FReadInverse;
}

void TChunkIDAT::PreparePalette() {
    const uint8_t type = FHeader->ColorType;
    if (type != COLOR_GRAYSCALE && type != COLOR_GRAYSCALEALPHA) return;
    // The count comes from the bitmap's depth, not the file's: a 2-bit greyscale image is held at
    // 4 bits and gets 16 greys. It is at least 2, so the division by n - 1 below is defined.
    const unsigned n = 1u << FHeader->BitmapInfo().bmiHeader.biBitCount;
    const uint8_t* gamma = FImage.Gamma();
    TRGBQuad* colors = FHeader->BitmapInfo().bmiColors;
    for (unsigned i = 0; i < n; ++i) {
        // Spreads the levels over 0 to 255 with rounding, then applies gamma. With n = 16, level 5
        // gives (1275 + 7) / 15 = 85.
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
    FReadInverse = FImage.InverseGammaTable();
    FStream = &stream;
    if (const auto* memory = dynamic_cast<const TCustomMemoryStream*>(&stream)) {
        FStreamBytes = static_cast<const uint8_t*>(memory->Memory());
        FStreamSize = FStreamBytes != nullptr ? stream.Size() : 0;
    }
    FCrc = update_crc(0xFFFFFFFFu, reinterpret_cast<const uint8_t*>(type), 4);
    // Filters refer to the byte one pixel to the left. Pixels smaller than a byte use the byte
    // before, so the step is at least 1.
    FPixelStep = std::max<size_t>(1, PngPixelStep(FHeader->ColorType, FHeader->BitDepth));
    FPosition = stream.Position();
    FEndPos = FPosition + length;
    FStreamEnded = FDraining = false;

    TWorkspaceLease workspace;
    // The sizes are for a full-width row. The rows of an Adam7 pass are no wider, so the same
    // buffer and batch size serve all passes.
    const size_t fullRow = PngRowBytes(FHeader->ColorType, FHeader->BitDepth, FHeader->Width);
    // As many rows as fit the batch size with their filter bytes, but at least one and at most the
    // image. For 1000 RGB pixels of 8 bits a row takes 3001 bytes, and 131072 / 3001 gives 43
    // rows.
    FBatchRows = uint32_t(std::clamp<size_t>(kBatchBytes / (fullRow + 1), 1, FHeader->Height));
    // One row more than a batch: the first holds the row above the batch, the others take the
    // unfiltered rows, which have no filter byte.
    workspace->Rows.resize((FBatchRows + 1) * fullRow);
    FScratch = workspace->Rows.data();
    FInflater = &workspace->Inflater;
    FInflater->Begin(*this, FBatchRows * (fullRow + 1));
    class TForget { // the workspace goes back when the load ends
    public:
        explicit TForget(TChunkIDAT& chunk) : FChunk(chunk) {}
        TForget(const TForget&) = delete;
        TForget& operator=(const TForget&) = delete;
        // Declared after the lease, this object is destroyed before it, also when an exception
        // leaves the load. The chunk thus drops its pointers before another load can take the
        // workspace.
        ~TForget() {
            FChunk.FInflater = nullptr;
            FChunk.FScratch = nullptr;
        }

    private:
        TChunkIDAT& FChunk;
    } forget{*this};

    if (FHeader->InterlaceMethod == 1)
        DecodeInterlacedAdam7();
    else
        DecodeNonInterlaced();
    FinishChunk();
    return true;
}

size_t TChunkIDAT::Fill(uint8_t* buffer, size_t size, bool needed) {
    if (FPosition >= FEndPos) {
        // Without need the next IDAT is not opened, and while draining never: the 0 tells the
        // inflater that there is no input.
        if (!needed || FDraining) return 0;
        // A loop, because an IDAT may be empty: with length 0 the new end equals the position and
        // the next chunk is opened at once.
        while (FPosition >= FEndPos)
            NextChunk();
    }
    const size_t part = size_t(std::min<int64_t>(FEndPos - FPosition, int64_t(size)));
    ReadChunkBytes(*FStream, buffer, int64_t(part));
    FCrc = update_crc(FCrc, buffer, part);
    FPosition += int64_t(part);
    // The 12 bytes are this chunk's checksum (4) and the next chunk's length and type (8).
    PrefetchAhead(part + 12);
    return part;
}

// Asks the processor to bring as many of a memory stream's next bytes (the
// next chunk's header and data) into its caches while the inflater works
// through the ones just read: the next read then copies from the caches, not
// from memory.
void TChunkIDAT::PrefetchAhead(size_t count) const {
    if (FStreamBytes == nullptr) return;
    const int64_t end = std::min(FStreamSize, FPosition + int64_t(count));
    for (int64_t at = FPosition; at < end; at += 64)
        __builtin_prefetch(FStreamBytes + at);
}

// The rows are complete: the rest of this IDAT's data still goes through
// inflate, so that a wrong zlib checksum there is found (output past the
// image is dropped), and into the chunk's checksum before it is compared.
// Output past the image is looked at up to kMaxExtra bytes: beyond, the rest
// is only read into the checksum (inflating a huge chunk of data that
// compresses 1000 to 1 would take hours).
void TChunkIDAT::FinishChunk() {
    FDraining = true;
    for (size_t extra = 0; !FStreamEnded && extra <= kMaxExtra;) {
        const int rc = FInflater->Inflate(4096);
        // Z_BUF_ERROR is no failure here: Fill gives nothing past this chunk's data, so inflate
        // can run dry before the zlib stream ends. The loop then just stops.
        if ((rc < 0 && rc != Z_BUF_ERROR) || rc == Z_NEED_DICT)
            RaiseError<EPNGZLIBError>(ZLIBErrorMessage(rc));
        extra += FInflater->Produced();
        if (rc == Z_STREAM_END) FStreamEnded = true;
        if (rc == Z_BUF_ERROR) break;
    }
    uint8_t part[4096];
    // Reads what Fill has not fetched. Without it the checksum would be incomplete and the stream
    // would not stand at the stored one.
    while (FPosition < FEndPos) {
        const size_t n = size_t(std::min<int64_t>(FEndPos - FPosition, int64_t(sizeof(part))));
        ReadChunkBytes(*FStream, part, int64_t(n));
        FCrc = update_crc(FCrc, part, n);
        FPosition += int64_t(n);
    }
    CheckChunkCRC(*FStream, FCrc);
}

void TChunkIDAT::NextChunk() {
    // The finished chunk's checksum lies before the next header and must be compared before FCrc
    // starts anew with the next type.
    CheckChunkCRC(*FStream, FCrc);
    uint8_t head[8];
    ReadChunkBytes(*FStream, head, 8);
    // Counts the bytes read here outside Fill: 4 of checksum, 4 of length and 4 of type. Without
    // this the kept position would fall behind the stream's.
    FPosition += 12;
    // The consecutive IDAT chunks end here although rows are still wanted, so the image data is
    // incomplete.
    if (std::memcmp(head + 4, "IDAT", 4) != 0)
        RaiseError<EPNGMissingMultipleIDAT>(EPNGMissingMultipleIDATText);
    const uint32_t length = ReadBigEndian32(head);
    CheckChunkLength(*FStream, length);
    FCrc = update_crc(0xFFFFFFFFu, head + 4, 4);
    FEndPos = FPosition + length;
}

const uint8_t* TChunkIDAT::Inflate(size_t count) {
    const int rc = FInflater->Inflate(count);
    // Unlike in FinishChunk, Z_BUF_ERROR raises here, as the rows asked for are still missing.
    if (rc != Z_OK && rc != Z_STREAM_END) RaiseError<EPNGZLIBError>(ZLIBErrorMessage(rc));
    if (rc == Z_STREAM_END) FStreamEnded = true;
    // The zlib stream may end exactly with the last row wanted; only fewer bytes than asked for
    // are an error.
    if (FInflater->Produced() < count)
        RaiseError<EPNGMissingMultipleIDAT>(EPNGMissingMultipleIDATText);
    return FInflater->Data();
}

void TChunkIDAT::BeginRows(size_t rowSize, uint32_t rows) {
    FRowSize = rowSize;
    FRowsLeft = rows;
    // The first row of an image, and of each Adam7 pass, is filtered against a row of zeros. The
    // scratch memory is reused, so it holds old rows until cleared.
    std::memset(FScratch, 0, rowSize); // the row above the first
}

uint32_t TChunkIDAT::NextRowsInto(uint8_t* out, ptrdiff_t outStride, const uint8_t* previous) {
    const uint32_t n = std::min(FRowsLeft, FBatchRows);
    // In the inflated data each row has its filter byte in front: a row of 15 bytes takes 16.
    const size_t stride = FRowSize + 1;
    const uint8_t* raw = Inflate(n * stride);
    FilterRowsInto(raw, stride, n, previous, out, outStride, FRowSize, FPixelStep);
    FRowsLeft -= n;
    return n;
}

const uint8_t* TChunkIDAT::NextRows(uint32_t& count, size_t& stride) {
    count = std::min(FRowsLeft, FBatchRows);
    FRowsLeft -= count;
    const size_t rawStride = FRowSize + 1;
    const uint8_t* raw = Inflate(count * rawStride);
    bool filtered = false;
    // Filter 0 wraps to 255 and fails the test, while 1 to 4 become 0 to 3 and pass.
    for (uint32_t k = 0; k < count; ++k)
        filtered |= uint8_t(raw[k * rawStride] - 1) < 4; // filters 1 to 4
    const uint8_t* rows = raw + 1;
    stride = rawStride;
    if (filtered) {
        rows = FScratch + FRowSize;
        stride = FRowSize;
        FilterRowsInto(raw, rawStride, count, FScratch, FScratch + FRowSize, ptrdiff_t(FRowSize),
                       FRowSize, FPixelStep);
    }
    // Needed after an unfiltered batch too, since the next batch's first row may have a filter
    // that refers to this one. It overwrites only the front row of the scratch memory, so the rows
    // returned stay intact.
    std::memcpy(FScratch, rows + (count - 1) * stride, FRowSize); // above the next batch
    return rows;
}

void TChunkIDAT::DecodeNonInterlaced() {
    const TChunkIHDR& h = *FHeader;
    const TRowFormat format = ChooseRowFormat(h.ColorType, h.BitDepth);
    const size_t rowSize = PngRowBytes(h.ColorType, h.BitDepth, h.Width);
    BeginRows(rowSize, h.Height);
    // The stride is negative because the bitmap is stored bottom-up while the rows arrive from the
    // top.
    if (format == TRowFormat::Palette148) {
        // The bitmap's rows are the unfiltered rows: straight into them.
        const ptrdiff_t up = -ptrdiff_t(h.BytesPerRow());
        // The row above is read back from the bitmap, which holds it unchanged; only the first
        // batch needs the zeroed scratch row.
        for (uint32_t y = 0; y < h.Height;)
            y += NextRowsInto(h.ImageRow(y), up, y == 0 ? FScratch : h.ImageRow(y - 1));
        return;
    }
    const uint8_t* gamma = FImage.GammaOrNull();
    for (uint32_t y = 0; y < h.Height;) {
        uint32_t n = 0;
        size_t stride = 0;
        const uint8_t* rows = NextRows(n, stride);
        // The alpha plane is top-down with one byte a pixel, so its offset grows with y, while the
        // bitmap's rows below go backwards.
        uint8_t* alpha = h.ImageAlpha() ? h.ImageAlpha() + size_t(h.Width) * y : nullptr;
        CopyRows(format, h.BitDepth, gamma, rows, stride, n, h.Width,
                 {h.ImageRow(y), -ptrdiff_t(h.BytesPerRow()), alpha});
        y += n;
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
        // A pass whose first column or row lies outside the image has no data in the stream. With
        // a width of 4, the second pass, which starts at column 4, is skipped.
        if (h.Width <= kColumnStart[pass] || h.Height <= kRowStart[pass]) continue;
        // Rounds up the pixels left after the start. For width 10 the first pass gives (10 + 8 - 0
        // - 1) / 8 = 2, columns 0 and 8; the row count works the same way.
        const uint32_t columns =
            (h.Width + kColumnStep[pass] - kColumnStart[pass] - 1) / kColumnStep[pass];
        const uint32_t rows = (h.Height + kRowStep[pass] - kRowStart[pass] - 1) / kRowStep[pass];
        const size_t rowSize = PngRowBytes(h.ColorType, h.BitDepth, columns);
        if (rowSize == 0) continue;
        BeginRows(rowSize, rows);
        // y runs on across the batches of a pass. NextRows lowers FRowsLeft before the rows are
        // copied, but the inner loop still places the whole batch before the test.
        for (uint32_t y = kRowStart[pass]; FRowsLeft > 0;) {
            uint32_t n = 0;
            size_t stride = 0;
            const uint8_t* batch = NextRows(n, stride);
            for (uint32_t k = 0; k < n; ++k, y += kRowStep[pass]) {
                uint8_t* alpha = h.ImageAlpha() ? h.ImageAlpha() + size_t(h.Width) * y : nullptr;
                CopyRow(format, h.BitDepth, gamma, batch + k * stride, columns,
                        {h.ImageRow(y), alpha}, kColumnStart[pass], kColumnStep[pass]);
            }
        }
    }
}
