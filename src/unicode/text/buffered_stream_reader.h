#pragma once
// A read-only view of a stream that reads it in blocks of a fixed size, so
// that many small reads cost few reads of the stream beneath. The stream's
// size is taken once, at creation; the stream is not owned and must not be
// changed while the reader is used.
#include <cstdint>
#include <vector>

#include "platform/rtl/streams.h"

class TBufferedStreamReader : public TStream {
public:
    TBufferedStreamReader(TStream& stream, int32_t bufferSize);

    int32_t Read(void* buffer, int32_t count) override;
    // Raises EUcInternalError: the reader cannot write.
    int32_t Write(const void* buffer, int32_t count) override;
    // Moves the reader's own position; nothing is checked.
    int64_t Seek(int64_t offset, TSeekOrigin origin) override;

private:
    int32_t CopyFromBuffer(uint8_t* dest, int32_t count) const;
    void FillBuffer();

    TStream& FStream;
    int32_t FStreamSize;
    int32_t FVirtualPosition = 0;
    std::vector<uint8_t> FBuffer;
    int32_t FBufferSize;
    int32_t FBufferStartPosition;
};
