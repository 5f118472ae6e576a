/*
 * Moves bytes between streams over file handles and memory. Read and Write may move fewer bytes
 * than asked; ReadBuffer and WriteBuffer turn such a shortfall into an exception, and the
 * stream-to-stream helpers are built on them. The memory streams work on a shared pointer, size
 * and position, and TMemoryStream must refresh that pointer whenever its own storage changes.
 * Lengths of 64 bits are cut into pieces because one transfer carries a 32-bit count.
 */
#include "platform/rtl/streams.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/file_io.h"

namespace {

// The most one Read or Write is asked to move: a count of 32 bits carries it.
constexpr int64_t kMostPerTransfer = int64_t{1} << 30;

// The one chunked transfer loop: calls move(done, n) for consecutive pieces of
// at most chunk bytes until size bytes are done.
template <class Move> void InChunks(int64_t size, int64_t chunk, Move&& move) {
    // A size of 150000 with a chunk of 61440 gives pieces of 61440, 61440 and 27120 at offsets 0,
    // 61440 and 122880; a zero or negative size gives none.
    for (int64_t done = 0; done < size;) {
        const auto n = static_cast<int32_t>(std::min(size - done, chunk));
        move(done, n);
        done += n;
    }
}

} // namespace

int64_t TStream::Size() {
    // A stream that cannot seek (a pipe) has no size: a failed seek would
    // otherwise read as an empty stream.
    const int64_t position = Seek(0, TSeekOrigin::soCurrent);
    const int64_t size = position < 0 ? -1 : Seek(0, TSeekOrigin::soEnd);
    // Measuring moves the stream to its end, so the old position must be restored before the size
    // counts as valid.
    if (size < 0 || Seek(position, TSeekOrigin::soBeginning) != position)
        throw EStreamError(rtl::kSeekErrorText);
    return size;
}

void TStream::SetSize(int64_t) {}

void TStream::ReadBuffer(void* buffer, int32_t count) {
    if (count != 0 && Read(buffer, count) != count) throw EReadError(rtl::kReadErrorText);
}

void TStream::WriteBuffer(const void* buffer, int32_t count) {
    if (count != 0 && Write(buffer, count) != count) throw EWriteError(rtl::kWriteErrorText);
}

// A count of 0 means the whole source from its start; a positive count copies from the current
// position. A source that runs short throws from ReadBuffer, with the earlier pieces already
// written.
int64_t TStream::CopyFrom(TStream& source, int64_t count) {
    if (count == 0) {
        source.SetPosition(0);
        count = source.Size();
    }
    constexpr int64_t kChunk = 61440;
    std::vector<uint8_t> buffer(static_cast<size_t>(std::clamp<int64_t>(count, 0, kChunk)));
    InChunks(count, kChunk, [&](int64_t, int32_t n) {
        source.ReadBuffer(buffer.data(), n);
        WriteBuffer(buffer.data(), n);
    });
    return count;
}

AnsiString ReadStreamRest(TStream& stream) {
    const int64_t size = stream.Size() - stream.Position();
    // A position past the end makes the difference negative, which yields an empty string.
    AnsiString bytes(static_cast<size_t>(std::max<int64_t>(size, 0)), '\0');
    InChunks(static_cast<int64_t>(bytes.size()), kMostPerTransfer,
             [&](int64_t done, int32_t n) { stream.ReadBuffer(bytes.data() + done, n); });
    return bytes;
}

void WriteStreamBytes(TStream& stream, const AnsiString& bytes) {
    InChunks(static_cast<int64_t>(bytes.size()), kMostPerTransfer,
             [&](int64_t done, int32_t n) { stream.WriteBuffer(bytes.data() + done, n); });
}

// --- THandleStream

int32_t THandleStream::Read(void* buffer, int32_t count) {
    if (count <= 0) return 0;
    ssize_t n;
    do {
        n = ::read(FHandle, buffer, static_cast<size_t>(count));
    } while (n < 0 && errno == EINTR);
    // A failed read is no end of file: the caller would take a truncated
    // file for a whole one.
    if (n < 0)
        throw EReadError(WideString(rtl::kReadErrorText) + u" : " + rtl::SysErrorMessage(errno));
    return static_cast<int32_t>(n);
}

// Goes on after partial writes and interrupting signals. On an error it returns the bytes written
// so far, and WriteBuffer turns that short count into an exception.
int32_t THandleStream::Write(const void* buffer, int32_t count) {
    if (count <= 0) return 0;
    const auto* bytes = static_cast<const uint8_t*>(buffer);
    int32_t done = 0;
    while (done < count) {
        const ssize_t n = ::write(FHandle, bytes + done, static_cast<size_t>(count - done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<int32_t>(n);
    }
    return done;
}

int64_t THandleStream::Seek(int64_t offset, TSeekOrigin origin) {
    const int whence = origin == TSeekOrigin::soBeginning ? SEEK_SET
                       : origin == TSeekOrigin::soCurrent ? SEEK_CUR
                                                          : SEEK_END;
    return ::lseek(FHandle, offset, whence);
}

void THandleStream::SetSize(int64_t size) {
    // ftruncate leaves the file offset alone, so the seek is what puts the position at the new
    // end.
    Seek(size, TSeekOrigin::soBeginning);
    if (::ftruncate(FHandle, size) != 0) throw EOSError::FromErrno(errno);
}

// --- TCustomMemoryStream

int32_t TCustomMemoryStream::Read(void* buffer, int32_t count) {
    if (FPosition < 0 || count <= 0) return 0;
    const int64_t n = std::min<int64_t>(count, FSize - FPosition);
    if (n <= 0) return 0;
    std::memcpy(buffer, static_cast<const uint8_t*>(FMemory) + FPosition, static_cast<size_t>(n));
    FPosition += n;
    return static_cast<int32_t>(n);
}

int32_t TCustomMemoryStream::Write(const void*, int32_t) {
    throw EStreamError(rtl::kReadOnlyStreamText);
}

// The position is not held within the data: Read answers 0 when it lies before the start, or at or
// past the end.
int64_t TCustomMemoryStream::Seek(int64_t offset, TSeekOrigin origin) {
    switch (origin) {
    case TSeekOrigin::soBeginning:
        FPosition = offset;
        break;
    case TSeekOrigin::soCurrent:
        FPosition += offset;
        break;
    case TSeekOrigin::soEnd:
        FPosition = FSize + offset;
        break;
    }
    return FPosition;
}

void TCustomMemoryStream::SetPointer(void* memory, int64_t size) {
    FMemory = memory;
    FSize = size;
}

void TCustomMemoryStream::SaveToStream(TStream& stream) {
    InChunks(FSize, kMostPerTransfer, [&](int64_t done, int32_t n) {
        stream.WriteBuffer(static_cast<const uint8_t*>(FMemory) + done, n);
    });
}

void TCustomMemoryStream::SaveToFile(const WideString& fileName) {
    rtl::TAtomicFile file(fileName);
    file.Write(FMemory, static_cast<size_t>(FSize));
    file.Commit();
}

// --- TMemoryStream

int32_t TMemoryStream::Write(const void* buffer, int32_t count) {
    if (FPosition < 0 || count <= 0) return 0;
    const int64_t end = FPosition + count;
    // Growth from a position past the end fills the gap with zeros: size 4, position 10 and count
    // 2 give size 12, with bytes 4 to 9 zero.
    if (end > FSize) SetSize(end);
    std::memcpy(FData.data() + FPosition, buffer, static_cast<size_t>(count));
    FPosition = end;
    return count;
}

void TMemoryStream::SetSize(int64_t size) {
    if (size < 0) size = 0;
    FData.resize(static_cast<size_t>(size), 0);
    // Resizing can move the storage, so the pointer that Read uses is set again before anything
    // reads through it.
    SetPointer(FData.data(), size);
    if (FPosition > size) FPosition = size;
}

void TMemoryStream::Clear() {
    FData.clear();
    SetPointer(nullptr, 0);
    FPosition = 0;
}

void TMemoryStream::LoadFromStream(TStream& stream) {
    stream.SetPosition(0);
    const int64_t size = stream.Size();
    // The storage takes its full size first, since the reads below write straight into it and do
    // not grow it.
    SetSize(size);
    InChunks(size, kMostPerTransfer,
             [&](int64_t done, int32_t n) { stream.ReadBuffer(FData.data() + done, n); });
    FPosition = 0;
}

void TMemoryStream::LoadFromFile(const WideString& fileName) {
    rtl::TFileHandle file = rtl::TFileHandle::OpenForReading(fileName);
    // Declared after file, so the handle outlives the stream that reads through it.
    THandleStream stream(file.Get());
    LoadFromStream(stream);
}
