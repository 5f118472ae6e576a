#pragma once
// Byte streams: the abstract TStream with its reading, writing and seeking
// rules, a stream over an operating-system file descriptor, and memory streams.
//
// Read and Write move at most the count asked and return what they moved;
// ReadBuffer and WriteBuffer raise EReadError / EWriteError on a short transfer.
#include <cstdint>
#include <vector>

#include "platform/rtl/string_types.h"

enum class TSeekOrigin { soBeginning = 0, soCurrent = 1, soEnd = 2 };

// Streams are never copied: a copy would share the original's file or buffer.
class TStream {
public:
    TStream() = default;
    TStream(const TStream&) = delete;
    TStream& operator=(const TStream&) = delete;
    virtual ~TStream() = default;

    virtual int32_t Read(void* buffer, int32_t count) = 0;
    virtual int32_t Write(const void* buffer, int32_t count) = 0;
    // Returns the new position.
    virtual int64_t Seek(int64_t offset, TSeekOrigin origin) = 0;

    int64_t Position() { return Seek(0, TSeekOrigin::soCurrent); }
    void SetPosition(int64_t position) { Seek(position, TSeekOrigin::soBeginning); }
    virtual int64_t Size();
    virtual void SetSize(int64_t size);

    void ReadBuffer(void* buffer, int32_t count);
    void WriteBuffer(const void* buffer, int32_t count);
    // Copies count bytes from the source's position; a count of 0 copies the
    // whole source from its start. Returns the bytes copied.
    int64_t CopyFrom(TStream& source, int64_t count);
};

// A stream over a file descriptor it does not own. A failed read raises
// EReadError with the system's text; Size raises EStreamError on a descriptor
// that cannot seek.
class THandleStream : public TStream {
public:
    explicit THandleStream(int handle) : FHandle(handle) {}

    int32_t Read(void* buffer, int32_t count) override;
    int32_t Write(const void* buffer, int32_t count) override;
    int64_t Seek(int64_t offset, TSeekOrigin origin) override;
    void SetSize(int64_t size) override;
    int Handle() const { return FHandle; }

protected:
    int FHandle;
};

// A stream over a block of memory it does not manage: reads and seeks only.
class TCustomMemoryStream : public TStream {
public:
    int32_t Read(void* buffer, int32_t count) override;
    int32_t Write(const void* buffer, int32_t count) override; // raises EStreamError
    int64_t Seek(int64_t offset, TSeekOrigin origin) override;
    int64_t Size() override { return FSize; }

    const void* Memory() const { return FMemory; }
    void SaveToStream(TStream& stream);
    // Replaces the file atomically (temporary file beside it, then rename).
    void SaveToFile(const WideString& fileName);

protected:
    void SetPointer(void* memory, int64_t size);

    void* FMemory = nullptr;
    int64_t FSize = 0;
    int64_t FPosition = 0;
};

// A growable stream held in memory.
class TMemoryStream : public TCustomMemoryStream {
public:
    int32_t Write(const void* buffer, int32_t count) override;
    void SetSize(int64_t size) override;
    void Clear();
    void LoadFromStream(TStream& stream);
    void LoadFromFile(const WideString& fileName);

private:
    std::vector<uint8_t> FData;
};

// Every byte from the stream's position to its end; raises EReadError when
// the stream gives fewer.
AnsiString ReadStreamRest(TStream& stream);
// Writes all the bytes; raises EWriteError when the stream takes fewer.
void WriteStreamBytes(TStream& stream, const AnsiString& bytes);
