/*
 * Turns the data of several PNG chunks into usable fields and gives each chunk class a record with
 * its name, parent and factory. A loader first lets TChunk read the raw data, then interprets
 * FBytes. State shared through the owning image makes chunk order matter: gAMA rewrites the gamma
 * tables, and PLTE passes its colours through whatever they hold at that moment. A malformed time
 * or text chunk still returns true, while a bad palette length raises.
 */
#include "png/chunks_ancillary.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <zlib.h>

#include "png/chunk_ihdr.h"
#include "png/png_crc.h"
#include "png/png_exceptions.h"
#include "png/png_object.h"

#define PNG_CHUNK_INFO(Class, Name, Parent)                                                        \
    const TChunkClassInfo Class::ClassInfo = {                                                     \
        Name, &Parent::ClassInfo, [](TPNGObject& owner) -> TChunk* { return new Class(owner); }}

PNG_CHUNK_INFO(TChunkIEND, "IEND", TChunk);
PNG_CHUNK_INFO(TChunkPLTE, "PLTE", TChunk);
PNG_CHUNK_INFO(TChunkgAMA, "gAMA", TChunk);
PNG_CHUNK_INFO(TChunktRNS, "tRNS", TChunk);
PNG_CHUNK_INFO(TChunktIME, "tIME", TChunk);
PNG_CHUNK_INFO(TChunktEXt, "tEXt", TChunk);
PNG_CHUNK_INFO(TChunkzTXt, "zTXt", TChunktEXt);

#undef PNG_CHUNK_INFO

// ---- PLTE

bool TChunkPLTE::LoadFromStream(TStream& stream, const char* type, uint32_t length) {
    TChunk::LoadFromStream(stream, type, length);
    // An entry takes three bytes: 768 bytes give the largest count, 256, and 770 raise. A length
    // of 0 passes with no entries.
    if (length % 3 != 0 || length / 3 > 256) RaiseError<EPNGInvalidPalette>(EPNGInvalidPaletteText);
    FEntryCount = length / 3;
    TChunkIHDR* header = GetHeader();
    if (header == nullptr) return true;
    const uint8_t* gamma = FImage.Gamma();
    // Held by value, because a gAMA read later rewrites the image's own tables and the colours
    // below could then not be mapped back.
    FReadInverse = FImage.InverseGammaTable();
    TRGBQuad* colors = header->BitmapInfo().bmiColors;
    for (uint32_t i = 0; i < FEntryCount; ++i) {
        colors[i].rgbRed = gamma[FBytes[i * 3]];
        colors[i].rgbGreen = gamma[FBytes[i * 3 + 1]];
        colors[i].rgbBlue = gamma[FBytes[i * 3 + 2]];
        colors[i].rgbReserved = 0;
    }
    return true;
}

uint32_t TChunkPLTE::GetPaletteItem(uint8_t index) const {
    if (index >= FEntryCount) RaiseError<EPngError>(EPNGUnknownPalEntryText);
    const TRGBQuad& q = GetHeader()->BitmapInfo().bmiColors[index];
    // Red 255, green 128 and blue 0 give 0x00FF8000.
    return uint32_t(q.rgbBlue) | uint32_t(q.rgbGreen) << 8 | uint32_t(q.rgbRed) << 16;
}

void TChunkPLTE::Assign(const TChunk& source) {
    const auto* palette = dynamic_cast<const TChunkPLTE*>(&source);
    // Checked before the base class copies anything, so a source of another type leaves this
    // palette unchanged.
    if (palette == nullptr) RaiseError<EPngError>(EPNGCannotAssignChunkText);
    TChunk::Assign(source);
    FEntryCount = palette->FEntryCount;
    FReadInverse = palette->FReadInverse;
}

// ---- gAMA

TChunkgAMA::TChunkgAMA(TPNGObject& owner) : TChunk(owner) { SetValue(1); }

uint32_t TChunkgAMA::GetValue() {
    // Data of any other length is replaced by the value 1, so the read below has its four bytes.
    if (FBytes.size() != 4) SetValue(1);
    return ReadBigEndian32(FBytes.data());
}

void TChunkgAMA::SetValue(uint32_t value) {
    FBytes = {uint8_t(value >> 24), uint8_t(value >> 16), uint8_t(value >> 8), uint8_t(value)};
}

bool TChunkgAMA::LoadFromStream(TStream& stream, const char* type, uint32_t length) {
    TChunk::LoadFromStream(stream, type, length);
    const uint32_t g = GetValue();
    // Zero would divide by zero below; the tables stay as they were.
    if (g == 0) return true;
    uint8_t* gamma = FImage.Gamma();
    uint8_t* inverse = FImage.InverseGamma();
    // A stored 100000 gives 1 / 2.2, about 0.4545, which lifts sample 128 to 186; 45455 gives
    // nearly 1, so samples hardly change.
    const double exponent = 1.0 / (g / 100000.0 * 2.2);
    for (int i = 0; i < 256; ++i) {
        const double v = std::nearbyint(std::pow(i / 255.0, exponent) * 255.0);
        const uint8_t value = v <= 0 ? 0 : v >= 255 ? 255 : uint8_t(v);
        gamma[i] = value;
        // Where several samples round to the same value, the largest i wins.
        inverse[value] = uint8_t(i);
    }
    FImage.GammaChanged();
    return true;
}

void TChunkgAMA::Assign(const TChunk& source) {
    if (dynamic_cast<const TChunkgAMA*>(&source) == nullptr)
        RaiseError<EPngError>(EPNGCannotAssignChunkText);
    TChunk::Assign(source);
}

// ---- tIME

bool TChunktIME::LoadFromStream(TStream& stream, const char* type, uint32_t length) {
    TChunk::LoadFromStream(stream, type, length);
    // Any other size leaves the fields as they were.
    if (FBytes.size() != 7) return true;
    Year = uint16_t(FBytes[0] << 8 | FBytes[1]);
    Month = FBytes[2];
    Day = FBytes[3];
    Hour = FBytes[4];
    Minute = FBytes[5];
    Second = FBytes[6];
    return true;
}

// ---- tEXt and zTXt

namespace {

// The keyword (bytes up to the first 0) and the offset just past its 0.
size_t SplitKeyword(const std::vector<uint8_t>& bytes, AnsiString& keyword) {
    // For "Title", a 0 and "Hi" the offset is 6; without a 0 everything is keyword and the rest is
    // empty.
    const auto zero = std::find(bytes.begin(), bytes.end(), uint8_t(0));
    keyword.assign(bytes.begin(), zero);
    return zero == bytes.end() ? bytes.size() : size_t(zero - bytes.begin()) + 1;
}

// Inflates a whole zlib stream; false when it does not inflate completely or
// gives more than limit bytes.
bool InflateText(const uint8_t* data, size_t size, size_t limit, AnsiString& out) {
    // Zeroed, so that zlib uses its default allocator.
    z_stream z{};
    if (inflateInit(&z) != Z_OK) return false;
    z.next_in = const_cast<uint8_t*>(data);
    z.avail_in = uInt(size);
    char buffer[16384];
    int rc = Z_OK;
    while (rc == Z_OK) {
        z.next_out = reinterpret_cast<Bytef*>(buffer);
        z.avail_out = sizeof(buffer);
        rc = inflate(&z, Z_NO_FLUSH);
        out.append(buffer, sizeof(buffer) - z.avail_out);
        // Tested after each buffer, so out exceeds the limit by at most 16384 bytes before the
        // loop stops.
        if (out.size() > limit) rc = Z_MEM_ERROR;
        // Input used up with room left in the buffer means a truncated stream. With a full buffer,
        // more output may still be pending, so the loop goes on.
        if (rc == Z_OK && z.avail_in == 0 && z.avail_out != 0) rc = Z_BUF_ERROR;
    }
    inflateEnd(&z);
    return rc == Z_STREAM_END;
}

} // namespace

bool TChunktEXt::LoadFromStream(TStream& stream, const char* type, uint32_t length) {
    TChunk::LoadFromStream(stream, type, length);
    if (FBytes.size() <= 2) return true;
    const size_t start = SplitKeyword(FBytes, Keyword);
    Text.assign(FBytes.begin() + ptrdiff_t(start), FBytes.end());
    return true;
}

void TChunktEXt::Assign(const TChunk& source) {
    TChunk::Assign(source);
    // A zTXt source matches too, since it derives from tEXt; its text is copied already inflated.
    if (const auto* t = dynamic_cast<const TChunktEXt*>(&source)) {
        Keyword = t->Keyword;
        Text = t->Text;
    }
}

bool TChunkzTXt::LoadFromStream(TStream& stream, const char* type, uint32_t length) {
    // The raw bytes only: the text is compressed, so tEXt's split does not apply.
    TChunk::LoadFromStream(stream, type, length); // NOLINT(bugprone-parent-virtual-call)
    if (FBytes.size() <= 3) return true;
    const size_t method = SplitKeyword(FBytes, Keyword);
    Text.clear();
    // The byte after the keyword names the compression method, and only 0 (deflate) is read;
    // otherwise the keyword stays and the text is empty.
    if (method >= FBytes.size() || FBytes[method] != 0) return true;
    // A failed call may have appended part of the text, which is dropped.
    if (!InflateText(FBytes.data() + method + 1, FBytes.size() - method - 1, kMaxText, Text))
        Text.clear();
    return true;
}
