/*
 * Exercises a reader that fetches a source stream in blocks and hands the bytes out in pieces of
 * other sizes. It keeps a position of its own, which Seek may put outside the data, and it refuses
 * to write. A source that counts its reads shows that the blocks save calls.
 */
#include "unicode/text/buffered_stream_reader.h"

#include <gtest/gtest.h>

#include "unicode/text/uc_exceptions.h"

namespace {

// Counts the reads that reach the stream beneath.
class TCountingStream : public TMemoryStream {
public:
    int32_t Read(void* buffer, int32_t count) override {
        ++Reads;
        return TMemoryStream::Read(buffer, count);
    }
    int Reads = 0;
};

TEST(BufferedStreamReader, ReadsEveryByteThroughBlocks) {
    TCountingStream source;
    std::string bytes;
    for (int i = 0; i < 100; ++i)
        bytes += static_cast<char>(i);
    // Writing leaves the source at its end, yet the first read below gets byte 0, so the reader
    // places the source itself.
    source.Write(bytes.data(), 100);

    TBufferedStreamReader reader(source, 16);
    std::string read;
    char buffer[7];
    for (int32_t n; (n = reader.Read(buffer, 7)) > 0;)
        read.append(buffer, static_cast<size_t>(n));
    EXPECT_EQ(read, bytes);
    // Six full blocks make 96 bytes, a seventh read brings the last 4, and an eighth may find the
    // end.
    EXPECT_LE(source.Reads, 8); // 100 bytes in blocks of 16, not 15 reads of 7

    reader.Seek(40, TSeekOrigin::soBeginning);
    char big[40];
    EXPECT_EQ(reader.Read(big, 40), 40); // across blocks and past a whole one
    EXPECT_EQ(std::string(big, 40), bytes.substr(40, 40));
    EXPECT_EQ(reader.Seek(-5, TSeekOrigin::soEnd), 95);
    EXPECT_EQ(reader.Read(big, 40), 5);
    EXPECT_EQ(std::string(big, 5), bytes.substr(95));
}

TEST(BufferedStreamReader, PastTheEndReadsNothingAndNeverWrites) {
    TMemoryStream source;
    source.Write("abc", 3);
    TBufferedStreamReader reader(source, 4);
    reader.Seek(10, TSeekOrigin::soBeginning);
    char c;
    EXPECT_EQ(reader.Read(&c, 1), 0);
    EXPECT_EQ(reader.Position(), 10);
    reader.Seek(-1, TSeekOrigin::soBeginning);
    EXPECT_EQ(reader.Read(&c, 1), 0);
    EXPECT_THROW(reader.Write("x", 1), EUcInternalError);
}

} // namespace
