#include "netlink/byte_ring.h"

#include <algorithm>

TByteRing::TByteRing(size_t capacity)
    : FBlock(new char[capacity]), // untouched pages cost no memory until used
      FCapacity(capacity) {}

char* TByteRing::WriteSpan(size_t& count) {
    const size_t end = static_cast<size_t>(FWritten % FCapacity);
    count = std::min(FCapacity - Count(), FCapacity - end);
    return FBlock.get() + end;
}

const char* TByteRing::ReadSpan(size_t& count) const {
    const size_t start = static_cast<size_t>(FRead % FCapacity);
    count = std::min(Count(), FCapacity - start);
    return FBlock.get() + start;
}
