#pragma once
// TByteRing: a first-in first-out queue of bytes in one block whose
// capacity is a power of two.
// Writers fill the free span at its end, readers take from its front; the
// running totals of bytes written and read give every byte a position. An
// empty ring starts its next bytes at the block's beginning again: the block
// is left untouched beyond the most it ever held (a link that is read as
// fast as it receives touches one page, not the whole block page by page).
#include <cstddef>
#include <cstdint>
#include <memory>

class TByteRing {
public:
    // The capacity is rounded up to a power of two.
    explicit TByteRing(size_t capacity);

    size_t Capacity() const { return FCapacity; }
    size_t Count() const { return static_cast<size_t>(FWritten - FRead); }
    uint64_t TotalWritten() const { return FWritten; }
    uint64_t TotalRead() const { return FRead; }

    // The free bytes that follow one another at the end; Commit adds them.
    char* WriteSpan(size_t& count);
    // The bytes of the block ever written to, from its beginning (a wrapped
    // write counts the whole block).
    size_t TouchedBytes() const { return FTouched; }
    void Commit(size_t count);
    // The waiting bytes that follow one another at the front; Drop takes them.
    const char* ReadSpan(size_t& count) const;
    void Drop(size_t count) { FRead += count; }

private:
    std::unique_ptr<char[]> FBlock;
    size_t FCapacity;
    size_t FMask; // FCapacity - 1
    uint64_t FWritten = 0;
    uint64_t FRead = 0;
    uint64_t FOrigin = 0; // the position at the block's beginning
    size_t FTouched = 0;
};
