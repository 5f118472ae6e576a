#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "foundation/scramblers.h"
#include "foundation/system_utils.h"

// Expected values: tests/foundation/scramble_vectors.py, which follows the
// generator's arithmetic on its own.
namespace {

const WideString kModelKey = u"\x0E\x05\x0B";

uint64_t Fnv1a64(const std::string &bytes) {
    uint64_t hash = 0xCBF29CE484222325u;
    for (unsigned char b : bytes)
        hash = (hash ^ b) * 0x100000001B3u;
    return hash;
}

std::string Utf16LeBytes(const WideString &text) {
    std::string bytes;
    for (char16_t c : text) {
        bytes += static_cast<char>(c & 0xFF);
        bytes += static_cast<char>(c >> 8);
    }
    return bytes;
}

std::string HexUnits(const WideString &text, std::size_t count) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string hex;
    for (std::size_t i = 0; i < text.size() && i < count; ++i)
        for (int shift = 12; shift >= 0; shift -= 4)
            hex += kHex[(text[i] >> shift) & 0xF];
    return hex;
}

// Units running through the whole 16-bit range, so sums wrap.
WideString SampleText(std::size_t length) {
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
    const std::string head27 = "00089e363c6ddaad78e11718b54f5380f1b78ff42e2ecc5c6a9308d3a70745"
                               "38e36f81af1fe6be145c4bfa8b98c236f6d5307367119b";
    const TTextCase cases[] = {
        {0, 0xcbf29ce484222325u},  {1, 0x084db807b5028935u},  {27, 0xf849800271f70a0au},
        {63, 0x8c342663354f1730u}, {64, 0xc97797c6dae064b4u}, {1000, 0x6238f93311a0de8bu},
    };
    for (const auto &c : cases) {
        const WideString plain = SampleText(c.Length);
        const WideString scrambled = ScrambleWideText(plain, kModelKey);
        ASSERT_EQ(scrambled.size(), c.Length);
        EXPECT_EQ(Fnv1a64(Utf16LeBytes(scrambled)), c.Hash) << c.Length;
        EXPECT_EQ(HexUnits(scrambled, 27),
                  head27.substr(0, 4 * std::min<std::size_t>(c.Length, 27)));
        EXPECT_EQ(UnscrambleWideText(scrambled, kModelKey), plain) << c.Length;
    }
}

TEST(ScrambleWideText, ReadableVectors) {
    EXPECT_EQ(ScrambleWideText(u"Dupont", kModelKey), u"\x52\x7a\x75\x7d\x79\x7f");
    EXPECT_EQ(UnscrambleWideText(u"Dupont", kModelKey), u"\x36\x70\x6b\x61\x63\x69");
    // A one-character key shifts every character by it; the whole unit counts.
    EXPECT_EQ(ScrambleWideText(u"abc", u"\x01"), u"bcd");
    EXPECT_EQ(ScrambleWideText(u"a\xFFFF", u"\x4E2D"), u"\x4E8E\x4E2C");
    EXPECT_EQ(UnscrambleWideText(u"\x4E8E\x4E2C", u"\x4E2D"), u"a\xFFFF");
    // An empty key leaves the text as it is.
    EXPECT_EQ(ScrambleWideText(u"abc", u""), u"abc");
}

TEST(ScrambleWideText, RestartsTheSequenceAtEveryCall) {
    const WideString first = ScrambleWideText(u"Martin", kModelKey);
    SetRandomSeed(99);
    RandomInRange(1, 100);
    EXPECT_EQ(ScrambleWideText(u"Martin", kModelKey), first);
    EXPECT_NE(UnscrambleWideText(first, u"\x0E\x05\x0C"), u"Martin");
}

} // namespace
