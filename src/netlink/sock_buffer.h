#pragma once
// TBuffer: one chunk of a socket's send list. Bytes are written after the
// written ones and taken from the front; once all are taken both counts go
// back to 0, so the chunk fills again from its start.
#include <cstdint>
#include <memory>

#include "platform/rtl/object.h"

class TBuffer : public TObject {
public:
    explicit TBuffer(int32_t size);

    // A size of 0 or less means 1514 bytes; the written bytes are kept.
    void SetBufSize(int32_t size);
    int32_t Size() const { return FSize; }
    int32_t Write(const void* data, int32_t length);
    int32_t Read(void* destination, int32_t length);
    // The unread bytes: their count and a pointer to the first (null when none).
    const char* Peek(int32_t& count) const;
    int32_t Remove(int32_t length);
    int32_t GetBufUsed() const { return FWriteCount - FReadCount; }

private:
    std::unique_ptr<char[]> FBlock;
    int32_t FSize = 0;
    int32_t FWriteCount = 0;
    int32_t FReadCount = 0;
};
