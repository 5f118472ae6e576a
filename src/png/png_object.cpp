/*
 * Holds a PNG picture as its list of chunks and moves it between streams, other pictures and the
 * picture registry. Loading empties the object, checks the signature and then turns the stream
 * into chunk objects one by one; saving writes the signature and lets the chunks write themselves
 * in list order. Size and pixel layout are asked of the header chunk, which counts only at index
 * 0. The gamma tables and their identity flag are shared state that must change together.
 */
#include "png/png_object.h"

#include <cstring>

#include "platform/graphics/bitmap.h"
#include "platform/graphics/picture.h"

#include "png/chunk_idat.h"
#include "png/chunk_ihdr.h"
#include "png/chunks_ancillary.h"
#include "png/png_crc.h"
#include "png/png_exceptions.h"
#include "png/png_rows.h"

namespace {

constexpr uint8_t kSignature[8] = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A};

// Filled at compile time, so the table is ready even for an image constructed during start-up,
// whatever the order of the other initialisers.
struct TIdentityTable {
    uint8_t Bytes[256];
    constexpr TIdentityTable() : Bytes() {
        for (int i = 0; i < 256; ++i)
            Bytes[i] = uint8_t(i);
    }
};
constexpr TIdentityTable kIdentity;

// Registers the class with the picture framework at start-up and removes it
// at shut-down.
struct TPngFormat {
    TPngFormat() {
        TPicture::RegisterFileFormat(u"PNG", u"Portable Network Graphics",
                                     [] { return std::make_unique<TPNGObject>(); });
    }
    // A copy's destructor would unregister the format while the first object still lives.
    TPngFormat(const TPngFormat&) = delete;
    TPngFormat& operator=(const TPngFormat&) = delete;
    ~TPngFormat() { TPicture::UnregisterFileFormat(u"PNG"); }
} gPngFormat;

} // namespace

// The gamma arrays have no initialisers of their own; ClearChunks gives them their first values.
TPNGObject::TPNGObject() : FChunks(*this) { ClearChunks(); }

// Frees the chunks while the other members still exist; left to member destruction, FPalette would
// be gone before them.
TPNGObject::~TPNGObject() { FChunks.Clear(); }

void TPNGObject::ClearChunks() {
    FChunks.Clear();
    std::memcpy(FGamma, kIdentity.Bytes, 256);
    std::memcpy(FInverseGamma, kIdentity.Bytes, 256);
    FGammaIdentity = true;
}

TGammaTable TPNGObject::InverseGammaTable() const {
    TGammaTable table;
    std::memcpy(table.data(), FInverseGamma, table.size());
    return table;
}

void TPNGObject::GammaChanged() {
    FGammaIdentity = true;
    for (int i = 0; i < 256; ++i)
        if (FGamma[i] != i) FGammaIdentity = false;
}

std::unique_ptr<TGraphic> TPNGObject::NewGraphic() const { return std::make_unique<TPNGObject>(); }

void TPNGObject::Assign(const TPersistent* source) {
    if (const auto* png = dynamic_cast<const TPNGObject*>(source)) {
        AssignPNG(*png);
        Changed();
        return;
    }
    if (const auto* bitmap = dynamic_cast<const TBitmap*>(source)) {
        AssignHandle(*bitmap, bitmap->Transparent(), bitmap->TransparentColor());
        return;
    }
    TGraphic::Assign(source);
}

void TPNGObject::SaveToStream(TStream& stream) const {
    stream.WriteBuffer(kSignature, 8);
    for (int i = 0; i < FChunks.Count(); ++i)
        FChunks.GetItem(i)->SaveToStream(stream);
}

void TPNGObject::LoadFromStream(TStream& stream) {
    // Emptied before the signature is checked, so a stream that is no PNG leaves no chunks of the
    // old image behind.
    ClearChunks();
    uint8_t signature[8] = {};
    if (stream.Read(signature, 8) != 8 || std::memcmp(signature, kSignature, 8) != 0)
        RaiseError<EPNGInvalidFileHeader>(EPNGInvalidFileHeaderText);
    FChunks.Reserve(10);
    ReadChunks(stream);
}

// A chunk begins with a big-endian length and a four-letter type and ends with a four-byte CRC
// that the length does not count. The loop runs until IEND or until a chunk's loader returns
// false. Each chunk joins the list before it is read, so one that raises while loading stays
// there.
void TPNGObject::ReadChunks(TStream& stream) {
    bool hasImageData = false;
    for (bool first = true;; first = false) {
        uint8_t head[8];
        ReadChunkBytes(stream, head, 8);
        const char* type = reinterpret_cast<const char*>(head + 4);
        const uint32_t length = ReadBigEndian32(head);
        if (first && std::memcmp(type, "IHDR", 4) != 0)
            RaiseError<EPNGIHDRNotFirst>(EPNGIHDRNotFirstText);
        CheckChunkLength(stream, length);
        const bool isData = std::memcmp(type, "IDAT", 4) == 0;
        // These get no object: cHRM, and an IDAT after the one already loaded. With a length of 32
        // the seek passes 36 bytes, data and CRC.
        if (std::memcmp(type, "cHRM", 4) == 0 || (isData && hasImageData)) {
            stream.Seek(int64_t(length) + 4, TSeekOrigin::soCurrent);
            continue;
        }
        TChunkClass chunkClass = FindChunkClass(type);
        const bool known = chunkClass != nullptr;
        if (!known) chunkClass = &TChunk::ClassInfo;
        TChunk* chunk = TChunk::CreateOf(chunkClass, *this);
        FChunks.Add(std::unique_ptr<TChunk>(chunk));
        // Bit 0x20 makes an ASCII letter lower case, which in PNG marks a chunk a reader may
        // ignore. An unknown type starting with t (0x74) is kept as a plain TChunk; one starting
        // with I (0x49) raises.
        if (!known && (type[0] & 0x20) == 0)
            RaiseError<EPNGUnknownCriticalChunk>(EPNGUnknownCriticalChunkText);
        const bool more = chunk->LoadFromStream(stream, type, length);
        if (isData) hasImageData = true;
        if (!more || std::memcmp(type, "IEND", 4) == 0) break;
    }
    if (!hasImageData) RaiseError<EPNGNoImageData>(EPNGNoImageDataText);
}

void TPNGObject::AssignPNG(const TPNGObject& source) {
    // Without this test ClearChunks would free the very chunks about to be copied.
    if (&source == this) return;
    FInterlaceMethod = source.FInterlaceMethod;
    SetMaxIdatSize(source.FMaxIdatSize);
    FCompressionLevel = source.FCompressionLevel;
    FFilters = source.FFilters;
    ClearChunks();
    // Must follow ClearChunks, which resets both tables to identity.
    std::memcpy(FGamma, source.FGamma, sizeof(FGamma));
    std::memcpy(FInverseGamma, source.FInverseGamma, sizeof(FInverseGamma));
    GammaChanged();
    for (int i = 0; i < source.FChunks.Count(); ++i) {
        const TChunk* from = source.FChunks.GetItem(i);
        std::unique_ptr<TChunk> chunk(TChunk::CreateOf(from->ClassType(), *this));
        TChunk* to = chunk.get();
        FChunks.Add(std::move(chunk));
        to->Assign(*from);
    }
}

bool TPNGObject::HeaderPresent() const {
    TChunk* first = FChunks.GetItem(0);
    return first != nullptr && first->AsHeader() != nullptr;
}

TChunkIHDR* TPNGObject::GetHeader() const {
    TChunk* first = FChunks.GetItem(0);
    TChunkIHDR* header = first != nullptr ? first->AsHeader() : nullptr;
    if (header == nullptr) RaiseError<EPNGHeaderNotPresent>(EPNGHeaderNotPresentText);
    return header;
}

// Testing first gives 0 for an image without a header, where GetHeader alone would raise.
int TPNGObject::GetWidth() const { return HeaderPresent() ? int(GetHeader()->Width) : 0; }
int TPNGObject::GetHeight() const { return HeaderPresent() ? int(GetHeader()->Height) : 0; }

void TPNGObject::SetWidth(int32_t) { RaiseError<EPngError>(EPNGCannotChangeSizeText); }
void TPNGObject::SetHeight(int32_t) { RaiseError<EPngError>(EPNGCannotChangeSizeText); }

TPixelInfo TPNGObject::GetPixelInfo() const {
    if (!HeaderPresent()) return {};
    const TChunkIHDR& h = *GetHeader();
    // An 8-bit RGB image 10 pixels wide gives a RowSize of 30 and a PixelStep of 3.
    return {PngRowBytes(h.ColorType, h.BitDepth, h.Width), PngPixelStep(h.ColorType, h.BitDepth)};
}

TChunktEXt* TPNGObject::AddtEXt(const AnsiString& keyword, const AnsiString& text) {
    // Raises before any field is set when the image lacks IHDR or IEND; otherwise the chunk lands
    // just before IEND.
    auto* chunk = static_cast<TChunktEXt*>(FChunks.Add(&TChunktEXt::ClassInfo));
    chunk->Keyword = keyword;
    chunk->Text = text;
    return chunk;
}

TChunkzTXt* TPNGObject::AddzTXt(const AnsiString& keyword, const AnsiString& text) {
    auto* chunk = static_cast<TChunkzTXt*>(FChunks.Add(&TChunkzTXt::ClassInfo));
    chunk->Keyword = keyword;
    chunk->Text = text;
    return chunk;
}

void TPNGObject::RemoveTransparency() {
    if (TChunk* chunk = FChunks.ItemFromClass(&TChunktRNS::ClassInfo)) FChunks.RemoveChunk(chunk);
}
