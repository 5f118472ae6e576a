/*
 * Checks that scrambled texts and files match fixed vectors and that unscrambling with the same
 * key gives the input back. The vector tests compare a hash of the whole result and its beginning
 * in hexadecimal; the file tests go through files in a temporary directory owned by the fixture.
 * Samples are computed from the index, so a length is enough to identify an input. The last tests
 * cover the rest of the copy's contract: progress figures, refused paths and an old destination
 * that survives a failure.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "foundation/scramblers.h"
#include "foundation/system_utils.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/file_io.h"
#include "support/temp_dir.h"

// Expected values: tests/foundation/scramble_vectors.py, which follows the
// generator's arithmetic on its own.
namespace {

const WideString kModelKey = u"\x0E\x05\x0B";

// The xor comes before the multiplication, and the product wraps modulo 2^64. Empty input returns
// the starting value, which is why the length 0 cases expect 0xcbf29ce484222325.
uint64_t Fnv1a64(const std::string& bytes) {
    uint64_t hash = 0xCBF29CE484222325u;
    // Where char is signed, a byte of 0x80 or more would otherwise be sign-extended and disturb
    // the upper bits of the hash.
    for (unsigned char b : bytes)
        hash = (hash ^ b) * 0x100000001B3u;
    return hash;
}

// Puts the low byte first whatever the host's byte order, so the hashes do not depend on the
// machine: U+4E8E becomes 8E 4E.
std::string Utf16LeBytes(const WideString& text) {
    std::string bytes;
    for (char16_t c : text) {
        bytes += static_cast<char>(c & 0xFF);
        bytes += static_cast<char>(c >> 8);
    }
    return bytes;
}

std::string HexUnits(const WideString& text, std::size_t count) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string hex;
    for (std::size_t i = 0; i < text.size() && i < count; ++i)
        for (int shift = 12; shift >= 0; shift -= 4)
            hex += kHex[(text[i] >> shift) & 0xF];
    return hex;
}

// Units running through the whole 16-bit range, so sums wrap.
WideString SampleText(std::size_t length) {
    // Unit 0 is 0xFFFA and unit 1 is 0x9E31. Adding the model key's 0x0E to the first already
    // wraps, to 0x0008.
    WideString text;
    for (std::size_t i = 0; i < length; ++i)
        text += static_cast<char16_t>((i * 40503 + 65530) % 65536);
    return text;
}

struct TTextCase {
    std::size_t Length;
    uint64_t Hash; // of the scrambled text's UTF-16LE bytes
};

TEST(ScrambleWideText, MatchesTheVectorsAndComesBack) {
    // These 27 units serve the longer cases too: the start of a scrambled text does not depend on
    // its length.
    const std::string head27 = "00089e363c6ddaad78e11718b54f5380f1b78ff42e2ecc5c6a9308d3a70745"
                               "38e36f81af1fe6be145c4bfa8b98c236f6d5307367119b";
    const TTextCase cases[] = {
        {0, 0xcbf29ce484222325u},  {1, 0x084db807b5028935u},  {27, 0xf849800271f70a0au},
        {63, 0x8c342663354f1730u}, {64, 0xc97797c6dae064b4u}, {1000, 0x6238f93311a0de8bu},
    };
    for (const auto& c : cases) {
        const WideString plain = SampleText(c.Length);
        const WideString scrambled = ScrambleWideText(plain, kModelKey);
        ASSERT_EQ(scrambled.size(), c.Length);
        EXPECT_EQ(Fnv1a64(Utf16LeBytes(scrambled)), c.Hash) << c.Length;
        // Four digits stand for one unit, so length 1 compares "0008", length 0 compares nothing
        // and lengths from 27 up compare all 108 digits.
        EXPECT_EQ(HexUnits(scrambled, 27),
                  head27.substr(0, 4 * std::min<std::size_t>(c.Length, 27)));
        EXPECT_EQ(UnscrambleWideText(scrambled, kModelKey), plain) << c.Length;
    }
}

TEST(ScrambleWideText, ReadableVectors) {
    // The key characters are not used in turn: the six letters move by 0x0E, 5, 5, 0x0E, 0x0B and
    // 0x0B, so D (0x44) becomes 0x52. Unscrambling subtracts the same amounts.
    EXPECT_EQ(ScrambleWideText(u"Dupont", kModelKey), u"\x52\x7a\x75\x7d\x79\x7f");
    EXPECT_EQ(UnscrambleWideText(u"Dupont", kModelKey), u"\x36\x70\x6b\x61\x63\x69");
    // A one-character key shifts every character by it; the whole unit counts.
    EXPECT_EQ(ScrambleWideText(u"abc", u"\x01"), u"bcd");
    // 0x61 + 0x4E2D is 0x4E8E, while 0xFFFF + 0x4E2D loses its carry and gives 0x4E2C.
    EXPECT_EQ(ScrambleWideText(u"a\xFFFF", u"\x4E2D"), u"\x4E8E\x4E2C");
    EXPECT_EQ(UnscrambleWideText(u"\x4E8E\x4E2C", u"\x4E2D"), u"a\xFFFF");
    // An empty key leaves the text as it is.
    EXPECT_EQ(ScrambleWideText(u"abc", u""), u"abc");
}

TEST(ScrambleWideText, RestartsTheSequenceAtEveryCall) {
    const WideString first = ScrambleWideText(u"Martin", kModelKey);
    // Moves the shared generator to another state between the two calls; the result must not
    // depend on where it stands.
    SetRandomSeed(99);
    RandomInRange(1, 100);
    EXPECT_EQ(ScrambleWideText(u"Martin", kModelKey), first);
    // Only the last key unit differs, by one, which is enough to spoil the letters that were
    // shifted by it.
    EXPECT_NE(UnscrambleWideText(first, u"\x0E\x05\x0C"), u"Martin");
}

std::string SampleBytes(std::size_t length) {
    std::string bytes;
    for (std::size_t i = 0; i < length; ++i)
        bytes += static_cast<char>((i * 7 + 3) % 256);
    return bytes;
}

std::string Hex(const std::string& bytes) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string hex;
    // The unsigned type keeps b >> 4 within 0 to 15; a negative char would index outside kHex.
    for (unsigned char b : bytes) {
        hex += kHex[b >> 4];
        hex += kHex[b & 0xF];
    }
    return hex;
}

struct TFileCase {
    std::size_t Length;
    uint64_t Hash;    // of the scrambled bytes
    const char* Head; // their first 64 bytes in hexadecimal
};

class ScrambleFileCopyTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture object for each test, so no files pass from one test to
    // another.
    testsupport::TempDir FDir;
};

TEST_F(ScrambleFileCopyTest, MatchesTheVectorsAndComesBack) {
    // The samples share their first bytes, yet the heads differ from length to length: here the
    // file's length affects the seed, unlike in the wide text.
    const TFileCase cases[] = {
        {0, 0xcbf29ce484222325u, ""},
        {1, 0xaf63eb4c86020609u, "76"},
        {26, 0x236c9c0c93a4746eu,
         "bdc5fbd4c4fb072d32fa07442698ff1dcc3664f86cf4cf7c5bf8"}, // seed -1
        {27, 0x5e7fd86b02ab4e12u,
         "13184e4f1da6ee44191049cb3938050a30f03b0bece517d955b809"}, // seed 0
        {63, 0x425b63b073695924u,
         "fbb3d082cf8b1bbd64529fb63c44173864a726b6ccdcdd4f89fcf7d5353254ee65d2a02e9fc007dbb49e0de52"
         "7d097"
         "2de1d3e89b6025fe9a3750dbb9600311"},
        {64, 0x983253cd833c0cf4u,
         "500e2c002235f6e04b62e73c51e8292cca63eec952be25b984c21fd23a10c7019a4c9cd9cd1fd2de36a2c16a7"
         "bed70"
         "1dd65802166560738dd66fad51eacd1db0"},
        {1000, 0x64cdce3acb17bf72u,
         "44d46e3f37659e99a8943061ad116fde85d2334008967656d9b9f6bb25d146f708e47284aa3f5883bb9dbae4f"
         "fb4b6"
         "5fe05d10c9265f09693fe1c181ae817bdf"},
    };
    for (const auto& c : cases) {
        const std::string plain = SampleBytes(c.Length);
        // From the second case on, the three files exist already, so the copies must also replace
        // an older and shorter file completely.
        testsupport::WriteBytes(FDir.Narrow("plain"), plain);
        ASSERT_TRUE(ScrambleFileCopy(FDir.Wide("plain"), FDir.Wide("model.dis"), kModelKey));
        const std::string scrambled = testsupport::ReadBytes(FDir.Narrow("model.dis"));
        ASSERT_EQ(scrambled.size(), c.Length);
        EXPECT_EQ(Fnv1a64(scrambled), c.Hash) << c.Length;
        EXPECT_EQ(Hex(scrambled.substr(0, 64)), c.Head) << c.Length;
        ASSERT_TRUE(UnscrambleFileCopy(FDir.Wide("model.dis"), FDir.Wide("back"), kModelKey));
        EXPECT_EQ(testsupport::ReadBytes(FDir.Narrow("back")), plain) << c.Length;
    }
}

TEST_F(ScrambleFileCopyTest, UsesTheLowByteOfEachKeyCharacter) {
    testsupport::WriteBytes(FDir.Narrow("plain"), "abc");
    ASSERT_TRUE(ScrambleFileCopy(FDir.Wide("plain"), FDir.Wide("a"), u"k"));
    EXPECT_EQ(Hex(testsupport::ReadBytes(FDir.Narrow("a"))), "f7dc62");
    // 0x016B has the low byte 0x6B, which is "k", so both keys must give the same bytes. In the
    // wide text the whole unit would count.
    ASSERT_TRUE(ScrambleFileCopy(FDir.Wide("plain"), FDir.Wide("b"), u"\x016B"));
    EXPECT_EQ(Hex(testsupport::ReadBytes(FDir.Narrow("b"))), "f7dc62");
    ASSERT_TRUE(UnscrambleFileCopy(FDir.Wide("a"), FDir.Wide("c"), u"j"));
    EXPECT_NE(testsupport::ReadBytes(FDir.Narrow("c")), "abc");
}

TEST_F(ScrambleFileCopyTest, ReportsProgressAfterEachRead) {
    struct TProgressCase {
        std::size_t Length;
        std::vector<int32_t> Expected;
    };
    // The figures agree with reads of 63 bytes counted one block ahead and capped at 100. For 200
    // bytes that gives 126/200 = 63, 189/200 = 94 rounded down, then 100 twice; an empty file
    // reports nothing.
    const TProgressCase cases[] = {
        {0, {}}, {63, {100}}, {64, {100, 100}}, {200, {63, 94, 100, 100}}};
    for (const auto& c : cases) {
        testsupport::WriteBytes(FDir.Narrow("plain"), SampleBytes(c.Length));
        std::vector<int32_t> reported;
        ASSERT_TRUE(ScrambleFileCopy(FDir.Wide("plain"), FDir.Wide("out"), kModelKey,
                                     [&](int32_t percent) { reported.push_back(percent); }));
        EXPECT_EQ(reported, c.Expected) << c.Length;
    }
}

TEST_F(ScrambleFileCopyTest, RefusesTheSameFileAndUnreadableSources) {
    testsupport::WriteBytes(FDir.Narrow("model.dis"), "old model");
    // Four refusals follow: source and destination the same, a missing source, a directory as
    // source, and a destination in a folder that does not exist. None may touch the old model.dis.
    EXPECT_FALSE(ScrambleFileCopy(FDir.Wide("model.dis"), FDir.Wide("model.dis"), kModelKey));
    EXPECT_FALSE(UnscrambleFileCopy(FDir.Wide("missing"), FDir.Wide("model.dis"), kModelKey));
    EXPECT_FALSE(ScrambleFileCopy(FDir.Path().u16string(), FDir.Wide("model.dis"), kModelKey));
    EXPECT_FALSE(ScrambleFileCopy(FDir.Wide("model.dis"), FDir.Wide("no/such/dir/x"), kModelKey));
    EXPECT_EQ(testsupport::ReadBytes(FDir.Narrow("model.dis")), "old model");
}

TEST_F(ScrambleFileCopyTest, AFailureBeforeTheRenameLeavesTheOldFile) {
    testsupport::WriteBytes(FDir.Narrow("model.dis"), "old model");
    testsupport::WriteBytes(FDir.Narrow("plain"), SampleBytes(1000));
    {
        // The exception must come out of the copy as false, not escape to the caller. The braces
        // end the hook's life before the checks below.
        rtl::TScopedBeforeRenameHook failing(
            [](const AnsiString&) { throw EWriteError(u"disque plein"); });
        EXPECT_FALSE(ScrambleFileCopy(FDir.Wide("plain"), FDir.Wide("model.dis"), kModelKey));
    }
    EXPECT_EQ(testsupport::ReadBytes(FDir.Narrow("model.dis")), "old model");
    // The two files expected are plain and model.dis.
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(FDir.Path()))
        ++files;
    EXPECT_EQ(files, 2u); // no temporary file left behind
}

} // namespace
