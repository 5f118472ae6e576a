/*
 * Serves reads from one block in memory and turns to the stream beneath for what the block lacks.
 * Seek moves only a virtual position; the stream itself is positioned in Read, just before it is
 * needed.
 */
#include "unicode/text/buffered_stream_reader.h"

#include <algorithm>
#include <cstring>

#include "unicode/text/uc_exceptions.h"

// A block start of minus the block size marks the block as empty, since no position from 0 up then
// falls inside it. The size is at least 1 because Read divides by it.
TBufferedStreamReader::TBufferedStreamReader(TStream& stream, int32_t bufferSize)
    : FStream(stream), FStreamSize(static_cast<int32_t>(stream.Size())),
      FBuffer(static_cast<size_t>(std::max(bufferSize, 1))), FBufferSize(std::max(bufferSize, 1)),
      FBufferStartPosition(-FBufferSize) {}

int32_t TBufferedStreamReader::Write(const void*, int32_t) {
    throw EUcInternalError(u"Internal Error: class can not write.");
}

int64_t TBufferedStreamReader::Seek(int64_t offset, TSeekOrigin origin) {
    switch (origin) {
    case TSeekOrigin::soBeginning:
        FVirtualPosition = static_cast<int32_t>(offset);
        break;
    case TSeekOrigin::soCurrent:
        FVirtualPosition += static_cast<int32_t>(offset);
        break;
    case TSeekOrigin::soEnd:
        FVirtualPosition = FStreamSize + static_cast<int32_t>(offset);
        break;
    }
    return FVirtualPosition;
}

// Copies what the buffer holds from the virtual position on, at most count.
int32_t TBufferedStreamReader::CopyFromBuffer(uint8_t* dest, int32_t count) const {
    int32_t available = FBufferStartPosition + FBufferSize - FVirtualPosition;
    // With a block of 16 at 32, position 40 leaves 8 bytes; position 20 gives 28 and position 50
    // gives -2, both outside the block.
    if (available < 0 || available > FBufferSize) available = 0;
    const int32_t n = std::min(available, count);
    if (n > 0)
        std::memcpy(dest, FBuffer.data() + (FVirtualPosition - FBufferStartPosition),
                    static_cast<size_t>(n));
    return n;
}

void TBufferedStreamReader::FillBuffer() {
    const int64_t start = FStream.Position();
    try {
        FStream.ReadBuffer(FBuffer.data(), static_cast<int32_t>(std::min<int64_t>(
                                               FBufferSize, FStreamSize - start)));
    } catch (...) {
        // A failed read may have overwritten part of the block, so its old contents must not be
        // served again.
        FBufferStartPosition = -FBufferSize;
        throw;
    }
    FBufferStartPosition = static_cast<int32_t>(start);
}

int32_t TBufferedStreamReader::Read(void* buffer, int32_t count) {
    if (FVirtualPosition < 0 || count < 0) return 0;
    // Stopping at the stream's size also keeps stale bytes behind a short last block from being
    // copied.
    const int32_t n = std::min(count, FStreamSize - FVirtualPosition);
    if (n <= 0) return 0;
    auto* dest = static_cast<uint8_t*>(buffer);
    int32_t done = CopyFromBuffer(dest, n);
    const int32_t rest = n - done;
    if (rest > 0) {
        FStream.SetPosition(FVirtualPosition + done);
        // Whole blocks bypass the buffer: with 42 bytes left and blocks of 16, 32 go straight to
        // the caller and FillBuffer, starting where that read ended, supplies the last 10.
        const int32_t direct = rest / FBufferSize * FBufferSize;
        FStream.ReadBuffer(dest + done, direct);
        done += direct;
        if (done < n) {
            FillBuffer();
            std::memcpy(dest + done, FBuffer.data(), static_cast<size_t>(n - done));
        }
    }
    // Reached only when all reads succeeded; an exception leaves the position unchanged.
    FVirtualPosition += n;
    return n;
}
