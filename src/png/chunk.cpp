/*
 * Holds what all chunks share: the base class, the registry that maps a chunk type to its class,
 * and the stream helpers that check lengths and checksums. FindChunkClass turns a type into a
 * class, CreateOf makes the object through that class's factory, and LoadFromStream fills it. The
 * helpers raise an exception on failure, so a caller that gets control back has its bytes. A
 * checksum runs from 0xFFFFFFFF through the update_crc calls uninverted, and only CheckChunkCRC
 * inverts it.
 */
#include "png/chunk.h"

#include <cstring>

#include "png/chunk_idat.h"
#include "png/chunk_ihdr.h"
#include "png/chunks_ancillary.h"
#include "png/png_crc.h"
#include "png/png_exceptions.h"
#include "png/png_object.h"

namespace {

// Whether a class name is a chunk type: 4 characters.
bool IsChunkType(const char* name) {
    // The tests stop at the first zero, so a short name is not read past its end.
    return name[0] != 0 && name[1] != 0 && name[2] != 0 && name[3] != 0 && name[4] == 0;
}

} // namespace

const TChunkClassInfo TChunk::ClassInfo = {"", nullptr,
                                           [](TPNGObject& owner) { return new TChunk(owner); }};

bool TChunk::InheritsFrom(TChunkClass chunkClass) const {
    // Classes are compared by the address of their ClassInfo, from the object's own class up to
    // the root, whose Parent is null.
    for (TChunkClass c = ClassType(); c != nullptr; c = c->Parent)
        if (c == chunkClass) return true;
    return false;
}

TChunk::TChunk(TPNGObject& owner) : FImage(owner) {}

TChunk* TChunk::CreateOf(TChunkClass chunkClass, TPNGObject& owner) {
    TChunk* chunk = chunkClass->Create(owner);
    if (IsChunkType(chunkClass->Name)) std::memcpy(chunk->FTag, chunkClass->Name, 4);
    return chunk;
}

void TChunk::Assign(const TChunk& source) {
    std::memcpy(FTag, source.FTag, 4);
    FBytes = source.FBytes;
}

bool TChunk::LoadFromStream(TStream& stream, const char* type, uint32_t length) {
    std::memcpy(FTag, type, 4);
    // The memory for length bytes is taken before any is read, so a length from a file belongs
    // through CheckChunkLength first.
    ResizeData(length);
    ReadChunkBytes(stream, FBytes.data(), length);
    // The checksum covers the type and the data, but not the length field.
    uint32_t crc = update_crc(0xFFFFFFFFu, reinterpret_cast<const uint8_t*>(type), 4);
    crc = update_crc(crc, FBytes.data(), FBytes.size());
    CheckChunkCRC(stream, crc);
    return true;
}

void TChunk::ResizeData(uint32_t length) { FBytes.assign(length, 0); }

int TChunk::GetIndex() const {
    const TPNGList& list = FImage.Chunks();
    for (int i = 0; i < list.Count(); ++i)
        if (list.GetItem(i) == this) return i;
    return -1;
}

TChunkIHDR* TChunk::GetHeader() const {
    // Only the first chunk is asked, so the header has to be at index 0 of the list; another class
    // there gives nullptr.
    TChunk* first = FImage.Chunks().GetItem(0);
    return first != nullptr ? first->AsHeader() : nullptr;
}

namespace {

// A class that a chunk type can name (its name has 4 characters), with the
// type as a word: finding a class compares words.
struct TRegisteredChunk {
    uint32_t Type;
    TChunkClass Class;
};

// The word's value depends on the machine's byte order, which does no harm as both sides of a
// comparison are made here.
uint32_t TypeWord(const char* type) {
    uint32_t word = 0;
    std::memcpy(&word, type, 4);
    return word;
}

// Made at the first call with the built-in classes in front. The search takes the first match, so
// a class registered later cannot replace one of them.
std::vector<TRegisteredChunk>& Registry() {
    static std::vector<TRegisteredChunk> registry = [] {
        std::vector<TRegisteredChunk> classes;
        for (TChunkClass c :
             {&TChunkIEND::ClassInfo, &TChunkIHDR::ClassInfo, &TChunkIDAT::ClassInfo,
              &TChunkPLTE::ClassInfo, &TChunkgAMA::ClassInfo, &TChunktRNS::ClassInfo,
              &TChunktIME::ClassInfo, &TChunktEXt::ClassInfo, &TChunkzTXt::ClassInfo})
            classes.push_back({TypeWord(c->Name), c});
        return classes;
    }();
    return registry;
}

} // namespace

TChunkClass FindChunkClass(const char* type) {
    const uint32_t word = TypeWord(type);
    for (const TRegisteredChunk& registered : Registry())
        if (registered.Type == word) return registered.Class;
    return nullptr;
}

void RegisterChunk(TChunkClass chunkClass) {
    if (IsChunkType(chunkClass->Name))
        Registry().push_back({TypeWord(chunkClass->Name), chunkClass});
}

void ReadChunkBytes(TStream& stream, void* buffer, int64_t count) {
    auto* out = static_cast<uint8_t*>(buffer);
    while (count > 0) {
        // Parts of at most 1 GiB keep the count within int32_t. A short read is taken as the end
        // of the stream and not tried again.
        const int32_t part = count > 0x40000000 ? 0x40000000 : int32_t(count);
        const int32_t got = stream.Read(out, part);
        if (got != part) RaiseError<EPngUnexpectedEnd>(EPNGUnexpectedEndText);
        out += got;
        count -= got;
    }
}

void CheckChunkLength(TStream& stream, uint32_t length) {
    // The 4 is the checksum: a chunk of length 13 needs 17 more bytes. The sum is made in 64 bits,
    // so it cannot overflow.
    if (length > 0x7FFFFFFFu || stream.Size() - stream.Position() < int64_t(length) + 4)
        RaiseError<EPngUnexpectedEnd>(EPNGUnexpectedEndText);
}

void CheckChunkCRC(TStream& stream, uint32_t crc) {
    uint8_t bytes[4];
    // The four bytes are read even when the comparison is compiled out, as the stream must stand
    // at the next chunk afterwards.
    ReadChunkBytes(stream, bytes, 4);
#ifndef LUMENO_PNG_NO_CRC_CHECK
    if (ReadBigEndian32(bytes) != ~crc) RaiseError<EPngInvalidCRC>(EPngInvalidCRCText);
#else
    (void)crc;
#endif
}
