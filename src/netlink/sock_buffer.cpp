/*
 * Keeps the unread bytes of one block between FReadCount and FWriteCount, with 0 <= FReadCount <=
 * FWriteCount <= FSize. Write and Read may handle fewer bytes than asked, so callers must go by
 * the returned count.
 */
#include "netlink/sock_buffer.h"

#include <algorithm>
#include <cstring>

TBuffer::TBuffer(int32_t size) { SetBufSize(size); }

void TBuffer::SetBufSize(int32_t size) {
    if (size <= 0) size = 1514;
    if (size == FSize) return;
    auto block = std::make_unique<char[]>(static_cast<size_t>(size));
    // Copies from the start of the block, taken bytes included, so that FReadCount still points at
    // the same byte.
    if (GetBufUsed() > 0)
        std::memcpy(block.get(), FBlock.get(), static_cast<size_t>(std::min(FWriteCount, size)));
    FBlock = std::move(block);
    FSize = size;
    FWriteCount = std::min(FWriteCount, size);
    FReadCount = std::min(FReadCount, FWriteCount);
}

int32_t TBuffer::Write(const void* data, int32_t length) {
    // Room freed at the front does not count until the buffer is empty: with size 10, 8 written
    // and 5 taken, only 2 more fit.
    int32_t count = std::min(FSize - FWriteCount, length);
    if (count <= 0) return 0;
    std::memcpy(FBlock.get() + FWriteCount, data, static_cast<size_t>(count));
    FWriteCount += count;
    return count;
}

int32_t TBuffer::Read(void* destination, int32_t length) {
    int32_t count = std::min(GetBufUsed(), length);
    if (count <= 0) return 0;
    std::memcpy(destination, FBlock.get() + FReadCount, static_cast<size_t>(count));
    return Remove(count);
}

const char* TBuffer::Peek(int32_t& count) const {
    count = GetBufUsed();
    return count > 0 ? FBlock.get() + FReadCount : nullptr;
}

int32_t TBuffer::Remove(int32_t length) {
    int32_t count = std::min(GetBufUsed(), length);
    if (count <= 0) return 0;
    FReadCount += count;
    if (FReadCount == FWriteCount) FReadCount = FWriteCount = 0;
    return count;
}
