/*
 * Tests reading, writing, seeking and resizing on streams held in memory and on file descriptors,
 * and the saving of files through a temporary one. Reads and writes both start at the stream's
 * single position and move it, so the tests set it before they read back what they wrote. Tests
 * that use named files work in a temporary folder of their own.
 */
#include "platform/rtl/streams.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <type_traits>
#include <unistd.h>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/file_io.h"
#include "support/temp_dir.h"

namespace {

// A copy would share the original's buffer or descriptor: the first one freed
// leaves the other reading freed memory.
static_assert(!std::is_copy_constructible_v<TStream> && !std::is_copy_assignable_v<TStream>);
static_assert(!std::is_copy_constructible_v<TMemoryStream>);
static_assert(!std::is_copy_assignable_v<TMemoryStream>);
static_assert(!std::is_copy_constructible_v<THandleStream>);

std::string AllByteValues() {
    std::string bytes;
    // The counter is an int because a char could never reach 256 and the loop would not end.
    for (int i = 0; i < 256; ++i)
        bytes += static_cast<char>(i);
    return bytes;
}

// Copies the whole buffer whatever the position is. The explicit size keeps NUL bytes, at which a
// plain C string would stop.
std::string Contents(TCustomMemoryStream& stream) {
    return std::string(static_cast<const char*>(stream.Memory()),
                       static_cast<size_t>(stream.Size()));
}

TEST(MemoryStream, WritesGrowTheStreamAndOverwriteInside) {
    TMemoryStream stream;
    EXPECT_EQ(stream.Write("abcdef", 6), 6);
    // From position 4, X and Y replace e and f, and Z makes the stream one byte longer.
    stream.SetPosition(4);
    EXPECT_EQ(stream.Write("XYZ", 3), 3); // across the end
    EXPECT_EQ(Contents(stream), "abcdXYZ");
    EXPECT_EQ(stream.Position(), 7);

    stream.SetPosition(10); // past the end: the gap is zero-filled
    stream.Write("!", 1);
    // 7 bytes, 3 zeros and the mark make 11. Without the length the expected string would end at
    // its first NUL.
    EXPECT_EQ(Contents(stream), std::string("abcdXYZ\0\0\0!", 11));
}

TEST(MemoryStream, ReadsStopAtTheEnd) {
    TMemoryStream stream;
    stream.Write("hello", 5);
    char buffer[8] = {};
    stream.SetPosition(3);
    // Two of the five bytes are left, so Read returns 2: a short count is not an error.
    EXPECT_EQ(stream.Read(buffer, 8), 2);
    EXPECT_EQ(std::string(buffer, 2), "lo");
    EXPECT_EQ(stream.Read(buffer, 8), 0);
    stream.SetPosition(9);
    EXPECT_EQ(stream.Read(buffer, 1), 0);
    // A read beyond the end gives nothing and leaves the position where it was instead of pulling
    // it back to the size.
    EXPECT_EQ(stream.Position(), 9);
}

TEST(MemoryStream, SeeksFromEachOrigin) {
    TMemoryStream stream;
    stream.Write("0123456789", 10);
    struct Case {
        int64_t start;
        int64_t offset;
        TSeekOrigin origin;
        int64_t expected;
    };
    // The starting position matters only for soCurrent. Offsets from soEnd are added to the size,
    // so -4 gives 10 - 4 = 6.
    const Case cases[] = {
        {5, 2, TSeekOrigin::soBeginning, 2}, {5, 2, TSeekOrigin::soCurrent, 7},
        {5, -3, TSeekOrigin::soCurrent, 2},  {5, 0, TSeekOrigin::soEnd, 10},
        {5, -4, TSeekOrigin::soEnd, 6},
    };
    for (const Case& c : cases) {
        stream.SetPosition(c.start);
        EXPECT_EQ(stream.Seek(c.offset, c.origin), c.expected);
        EXPECT_EQ(stream.Position(), c.expected);
    }
    stream.Seek(-4, TSeekOrigin::soEnd);
    char byte = 0;
    stream.ReadBuffer(&byte, 1);
    EXPECT_EQ(byte, '6');
}

TEST(MemoryStream, ReadBufferPastTheEndRaises) {
    TMemoryStream stream;
    stream.Write("abc", 3);
    stream.SetPosition(1);
    char buffer[4];
    try {
        // Unlike Read, ReadBuffer must deliver the full count: two bytes are left and four are
        // asked for, so it raises.
        stream.ReadBuffer(buffer, 4);
        FAIL() << "no exception";
    } catch (const EReadError& e) {
        EXPECT_EQ(e.Message(), u"Erreur de lecture du flux");
    }
}

TEST(MemoryStream, CopyFromTakesTheWholeSourceForCountZero) {
    TMemoryStream source, dest;
    source.Write("payload", 7);
    source.SetPosition(3);
    // Count zero goes back to the start of the source first: all 7 bytes arrive although its
    // position was 3. Any other count copies from the current position, as the next case shows.
    EXPECT_EQ(dest.CopyFrom(source, 0), 7);
    EXPECT_EQ(Contents(dest), "payload");

    source.SetPosition(2);
    dest.Clear();
    EXPECT_EQ(dest.CopyFrom(source, 3), 3);
    EXPECT_EQ(Contents(dest), "ylo");
    // The previous copy left the source at 5, with two bytes to give where ten are asked for.
    EXPECT_THROW(dest.CopyFrom(source, 10), EReadError);
}

TEST(MemoryStream, FileRoundTripKeepsEveryByte) {
    testsupport::TempDir dir;
    // Holds each byte value, line ends and NUL included, so a translation made for text files
    // would show up.
    const std::string bytes = AllByteValues() + AllByteValues();
    TMemoryStream out;
    out.Write(bytes.data(), static_cast<int32_t>(bytes.size()));
    out.SaveToFile(dir.Wide("all.bin"));
    EXPECT_EQ(testsupport::ReadBytes(dir.Path() / "all.bin"), bytes);

    TMemoryStream in;
    // Loading must replace this content and put the position back to 0.
    in.Write("old", 3);
    in.LoadFromFile(dir.Wide("all.bin"));
    EXPECT_EQ(in.Position(), 0);
    EXPECT_EQ(Contents(in), bytes);
}

TEST(MemoryStream, MissingFileRaisesTheOpenErrorWithItsName) {
    testsupport::TempDir dir;
    const auto name = dir.Wide("missing-é.bin");
    TMemoryStream stream;
    try {
        stream.LoadFromFile(name);
        FAIL() << "no exception";
    } catch (const EFOpenError& e) {
        EXPECT_EQ(e.Message(), u"Impossible d'ouvrir le fichier " + name);
        EXPECT_NE(std::string(e.what()).find("missing-é.bin"), std::string::npos);
    }
}

TEST(AtomicFile, FailureBeforeTheRenameKeepsTheOldFile) {
    testsupport::TempDir dir;
    testsupport::WriteBytes(dir.Path() / "model.dis", "old content");
    {
        // The hook runs when the new content is in the temporary file but has not yet taken the
        // old file's place; throwing there stands for a save that fails at the last moment.
        rtl::TScopedBeforeRenameHook failing(
            [](const std::string&) { throw EWriteError(u"disk full"); });
        TMemoryStream stream;
        stream.Write("new", 3);
        EXPECT_THROW(stream.SaveToFile(dir.Wide("model.dis")), EWriteError);
    }

    EXPECT_EQ(testsupport::ReadBytes(dir.Path() / "model.dis"), "old content");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1)
        << "the temporary file is removed";
}

TEST(HandleStream, ReadsWritesSeeksAndTruncatesAFile) {
    testsupport::TempDir dir;
    rtl::TAtomicFile file(dir.Wide("h.bin"));
    // The stream works on the descriptor of the atomic file, which is declared first and so
    // outlives it. Cutting to 3 bytes comes before Commit, which puts the result under its final
    // name.
    THandleStream stream(file.Handle());
    stream.WriteBuffer("abcdef", 6);
    EXPECT_EQ(stream.Size(), 6);
    EXPECT_EQ(stream.Seek(-2, TSeekOrigin::soEnd), 4);
    char buffer[4] = {};
    EXPECT_EQ(stream.Read(buffer, 4), 2);
    EXPECT_EQ(std::string(buffer, 2), "ef");
    stream.SetSize(3);
    EXPECT_EQ(stream.Size(), 3);
    file.Commit();
    EXPECT_EQ(testsupport::ReadBytes(dir.Path() / "h.bin"), "abc");
}

TEST(HandleStream, AReadErrorRaisesInsteadOfEndingTheFile) {
    testsupport::TempDir dir;
    const std::string path = dir.Narrow("w.bin");
    // Opened for writing only, so reading fails whatever rights the user has. Returning 0 instead
    // would look like the end of the file and hide the error.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT, 0644); // not readable
    ASSERT_GE(fd, 0);
    THandleStream stream(fd);
    stream.WriteBuffer("abc", 3);
    stream.SetPosition(0);
    char buffer[3] = {};
    EXPECT_THROW(stream.Read(buffer, 3), EReadError);
    ::close(fd);
}

// A pipe has no position to seek to, so its size can't be found. ReadStreamRest must raise as
// well, not pass the failure off as an empty rest.
TEST(HandleStream, SizeOfADescriptorThatCannotSeekRaises) {
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    THandleStream stream(ends[0]);
    EXPECT_THROW(stream.Size(), EStreamError);
    EXPECT_THROW(ReadStreamRest(stream), EStreamError);
    ::close(ends[0]);
    ::close(ends[1]);
}

} // namespace
