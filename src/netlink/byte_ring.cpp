/*
 * Turns the ring's running totals into block offsets by masking their distance from FOrigin;
 * callers fill a WriteSpan before Commit and copy from a ReadSpan before Drop.
 */
#include "netlink/byte_ring.h"

#include <algorithm>
#include <bit>

TByteRing::TByteRing(size_t capacity)
    : FCapacity(std::bit_ceil(std::max<size_t>(capacity, 1))), FMask(FCapacity - 1) {
    FBlock.reset(new char[FCapacity]); // untouched pages cost no memory until used
}

char* TByteRing::WriteSpan(size_t& count) {
    if (Count() == 0) FOrigin = FWritten;
    const size_t end = static_cast<size_t>(FWritten - FOrigin) & FMask;
    // Stops at the block's end: with capacity 8, 6 written and 4 read, 6 are free but only 2
    // adjoin.
    count = std::min(FCapacity - Count(), FCapacity - end);
    return FBlock.get() + end;
}

void TByteRing::Commit(size_t count) {
    const size_t end = static_cast<size_t>(FWritten - FOrigin) & FMask;
    FTouched = std::max(FTouched, std::min(end + count, FCapacity));
    FWritten += count;
}

const char* TByteRing::ReadSpan(size_t& count) const {
    const size_t start = static_cast<size_t>(FRead - FOrigin) & FMask;
    count = std::min(Count(), FCapacity - start);
    return FBlock.get() + start;
}
