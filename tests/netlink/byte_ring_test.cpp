#include "netlink/byte_ring.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Takes every waiting byte.
std::string Drain(TByteRing& ring) {
    std::string bytes;
    while (ring.Count() != 0) {
        size_t count = 0;
        const char* span = ring.ReadSpan(count);
        bytes.append(span, count);
        ring.Drop(count);
    }
    return bytes;
}

// A ring read about as fast as it is written (the feed's link: each tick
// takes what came) writes again from the block's beginning whenever it was
// emptied: it touches the pages of its largest backlog, not the whole block
// page by page over a race day (the board's memory grew so, by every byte of
// the feed, until 1 MiB). The bytes come out as they went in.
TEST(ByteRing, ARingEmptiedAsItGoesTouchesOnlyItsLargestBacklog) {
    const struct {
        const char* Name;
        int LinesBetweenReads;
        size_t Touched; // at most
    } cases[] = {
        {"read after each line", 1, 100},
        {"read after three lines", 3, 300},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TByteRing ring(size_t{1} << 20);
        std::string written;
        std::string read;
        for (int n = 0; n < 30000; ++n) { // 3 MB: the block three times over
            const std::string line = std::string(99, static_cast<char>('a' + n % 26)) + "\n";
            size_t room = 0;
            char* span = ring.WriteSpan(room);
            ASSERT_GE(room, line.size());
            std::memcpy(span, line.data(), line.size());
            ring.Commit(line.size());
            written += line;
            if (n % c.LinesBetweenReads == c.LinesBetweenReads - 1) read += Drain(ring);
        }
        read += Drain(ring);
        EXPECT_EQ(read, written);
        EXPECT_LE(ring.TouchedBytes(), c.Touched);
    }
}

// A backlog that wraps around the block keeps its bytes in order.
TEST(ByteRing, AWrappingBacklogComesOutInOrder) {
    TByteRing ring(16);
    std::string written;
    std::string read;
    for (int n = 0; n < 40; ++n) {
        const std::string bytes = std::to_string(1000 + n).substr(1, 2 + n % 2);
        size_t room = 0;
        char* span = ring.WriteSpan(room);
        const size_t part = std::min(room, bytes.size());
        std::memcpy(span, bytes.data(), part);
        ring.Commit(part);
        written += bytes.substr(0, part);
        size_t count = 0;
        const char* front = ring.ReadSpan(count);
        const size_t taken = std::min<size_t>(count, 2);
        read.append(front, taken);
        ring.Drop(taken);
    }
    read += Drain(ring);
    EXPECT_EQ(read, written);
}

} // namespace
