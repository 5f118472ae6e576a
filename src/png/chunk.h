#pragma once
// One chunk of a PNG file: its 4-character type, its data and its owner
// image. Derived classes (one per chunk type that the codec understands)
// interpret the data; a chunk of an unknown type stays a plain TChunk.
//
// Chunk classes are described by a TChunkClassInfo (name, parent, factory):
// the registry maps chunk types to classes, and TPNGList finds and adds
// chunks by class.
#include <array>
#include <cstdint>
#include <vector>

#include "platform/rtl/streams.h"
#include "platform/rtl/string_types.h"

class TPNGObject;
class TChunk;
class TChunkIHDR;

struct TChunkClassInfo {
    const char* Name; // the chunk type, "" for the plain class
    const TChunkClassInfo* Parent;
    TChunk* (*Create)(TPNGObject& owner);
};
using TChunkClass = const TChunkClassInfo*;
// A gamma table: a value for each of the 256 sample levels.
using TGammaTable = std::array<uint8_t, 256>;

#define PNG_CHUNK_CLASS(Class)                                                                     \
public:                                                                                            \
    static const TChunkClassInfo ClassInfo;                                                        \
    TChunkClass ClassType() const override { return &ClassInfo; }

class TChunk {
public:
    static const TChunkClassInfo ClassInfo;
    virtual TChunkClass ClassType() const { return &ClassInfo; }

    // The owner's chunk type from the class name: "IHDR" for TChunkIHDR.
    static AnsiString GetName(TChunkClass chunkClass) { return chunkClass->Name; }
    bool InheritsFrom(TChunkClass chunkClass) const;

    explicit TChunk(TPNGObject& owner);
    // A new chunk of the class; its type is the class name when that has 4
    // characters.
    static TChunk* CreateOf(TChunkClass chunkClass, TPNGObject& owner);
    virtual ~TChunk() = default;
    TChunk(const TChunk&) = delete;
    TChunk& operator=(const TChunk&) = delete;

    // Copies type and data.
    virtual void Assign(const TChunk& source);
    // Reads length data bytes and the checksum; raises EPngInvalidCRC on a
    // mismatch and EPngUnexpectedEnd when the stream ends first.
    virtual bool LoadFromStream(TStream& stream, const char* type, uint32_t length);
    // Rebuilds the data from the image's state (in the chunk classes) and
    // writes the chunk; a plain chunk writes its data as read.
    virtual bool SaveToStream(TStream& stream) { return SaveData(stream); }
    // Writes length, type, data and checksum.
    bool SaveData(TStream& stream) const;

    // This chunk as the header, or nullptr (a cast without the run-time
    // type search).
    virtual TChunkIHDR* AsHeader() { return nullptr; }

    void ResizeData(uint32_t length);
    int GetIndex() const;
    TChunkIHDR* GetHeader() const;
    AnsiString GetChunkName() const { return AnsiString(FTag, 4); }
    const uint8_t* Data() const { return FBytes.data(); }
    uint32_t DataSize() const { return uint32_t(FBytes.size()); }
    TPNGObject& Owner() const { return FImage; }

protected:
    char FTag[4] = {0, 0, 0, 0};
    std::vector<uint8_t> FBytes;
    TPNGObject& FImage;
};

// The class registered for a chunk type, or nullptr.
TChunkClass FindChunkClass(const char* type);
// Adds a class to the registry (a later one of the same type is not found,
// nor one whose name is not 4 characters).
void RegisterChunk(TChunkClass chunkClass);

// Reads exactly count bytes; raises EPngUnexpectedEnd on a short read.
void ReadChunkBytes(TStream& stream, void* buffer, int64_t count);
// Raises EPngUnexpectedEnd when a chunk of this length (with its checksum)
// cannot be in the rest of the stream, or the length is above 2^31 - 1.
void CheckChunkLength(TStream& stream, uint32_t length);
// Reads the 4-byte checksum and compares it with ~crc; raises EPngInvalidCRC.
void CheckChunkCRC(TStream& stream, uint32_t crc);
