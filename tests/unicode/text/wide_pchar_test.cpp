/*
 * Checks the functions on null-terminated UTF-16 buffers: allocation, bounded copying, searching,
 * comparing and quoting. A buffer from WStrNew or WStrAlloc carries its size in a header and is
 * given back through WStrDispose. The other buffers here are plain arrays, for which the caller
 * must provide the room.
 */
#include "unicode/text/wide_pchar.h"

#include <climits>

#include <gtest/gtest.h>

#include <algorithm>
#include <new>

namespace {

TEST(WidePCharTest, AllocatedBuffersKnowTheirSize) {
    char16_t* copy = WStrNew(u"abc");
    // The size counts the terminator, so three letters give 4, whereas WStrAlloc(10) reports
    // exactly the 10 asked for.
    EXPECT_EQ(WStrBufSize(copy), 4u);
    EXPECT_EQ(WStrPas(copy), u"abc");
    WStrDispose(copy);
    WStrDispose(nullptr);
    EXPECT_EQ(WStrNew(nullptr), nullptr);
    char16_t* buffer = WStrAlloc(10);
    EXPECT_EQ(WStrBufSize(buffer), 10u);
    WStrDispose(buffer);
}

// 0x7FFFFFFE units already take 0xFFFFFFFC bytes, so a header of four bytes or more passes the
// limit. Without the check, the wrapped sum would allocate a tiny block.
TEST(WidePCharTest, SizeBeyondTheHeaderIsRefused) {
    // The byte count with its header no longer fits 32 bits.
    EXPECT_THROW(WStrAlloc(0x7FFFFFFE), std::bad_alloc);
    EXPECT_THROW(WStrAlloc(UINT32_MAX), std::bad_alloc);
}

TEST(WidePCharTest, CopiesAndConcatenations) {
    char16_t buffer[16];
    // The filler shows which elements a call wrote. The limit of WStrLCopy leaves out the
    // terminator, so a limit of 0 still writes one element and leaves the next as '#'.
    std::fill(std::begin(buffer), std::end(buffer), u'#');
    WStrLCopy(buffer, u"abc", 0);
    EXPECT_EQ(buffer[0], 0);
    EXPECT_EQ(buffer[1], u'#');
    EXPECT_EQ(WStrPas(WStrLCopy(buffer, u"abcdef", 3)), u"abc");
    EXPECT_EQ(WStrPas(WStrLCopy(buffer, u"ab", 5)), u"ab");
    EXPECT_EQ(WStrECopy(buffer, u"xyz"), buffer + 3);
    EXPECT_EQ(WStrPas(WStrCat(buffer, u"12")), u"xyz12");
    // The limit is the total length, not the number added: "xyz12" has 5, so 7 leaves room for
    // "34". A limit below the present length adds nothing and cuts nothing.
    EXPECT_EQ(WStrPas(WStrLCat(buffer, u"3456", 7)), u"xyz1234");
    EXPECT_EQ(WStrPas(WStrLCat(buffer, u"9", 3)), u"xyz1234");
    EXPECT_EQ(WStrPas(WStrPCopy(buffer, "caf\xE9")), u"café");
    EXPECT_EQ(WStrPas(WStrPLCopy(buffer, "caf\xE9", 2)), u"ca");
    WStrCopy(buffer, u"abcdef");
    // Source and target overlap by two units. Copying forwards one by one would spread the first
    // 'a' and give "aaaaef".
    WStrMove(buffer + 1, buffer, 3);
    EXPECT_EQ(WStrPas(buffer), u"aabcef");
    EXPECT_EQ(WStrLen(u""), 0u);
}

TEST(WidePCharTest, ScansAndSearches) {
    const char16_t* text = u"abcabc";
    EXPECT_EQ(WStrScan(text, u'b'), text + 1);
    EXPECT_EQ(WStrRScan(text, u'b'), text + 4);
    EXPECT_EQ(WStrScan(text, 0), text + 6);
    EXPECT_EQ(WStrRScan(text, 0), text + 6);
    EXPECT_EQ(WStrScan(text, u'z'), nullptr);
    EXPECT_EQ(WStrRScan(text, u'z'), nullptr);
    EXPECT_EQ(WStrPos(text, u"ca"), text + 2);
    EXPECT_EQ(WStrPos(text, u"cb"), nullptr);
    // An empty pattern is not found, unlike with strstr, which would return the text itself.
    EXPECT_EQ(WStrPos(text, u""), nullptr);
    EXPECT_EQ(WStrPos(nullptr, u"a"), nullptr);
}

TEST(WidePCharTest, Comparisons) {
    EXPECT_LT(WStrComp(u"abc", u"abd"), 0);
    // Collation puts lower case first here, the opposite of the order of the code units.
    EXPECT_LT(WStrComp(u"abc", u"ABC"), 0);
    EXPECT_EQ(WStrIComp(u"Été", u"éTÉ"), 0);
    EXPECT_GT(WStrComp(u"b", u"a"), 0);
    EXPECT_EQ(WStrLComp(u"abcX", u"abcY", 3), 0);
    // With a limit far beyond both texts, the comparison has to end by itself at the difference or
    // the terminator.
    EXPECT_LT(WStrLComp(u"abcX", u"abcY", INT32_MAX), 0);
    EXPECT_EQ(WStrLIComp(u"ABCx", u"abcy", 3), 0);
    char16_t text[] = u"Señor";
    EXPECT_EQ(WStrPas(WStrUpper(text)), u"SEÑOR");
    EXPECT_EQ(WStrPas(WStrLower(text)), u"señor");
}

TEST(WidePCharTest, Quoting) {
    EXPECT_EQ(WideQuotedStr(u"abQc", u'Q'), u"QabQQcQ");
    EXPECT_EQ(WideQuotedStr(u"", u'"'), u"\"\"");

    struct TExtractCase {
        const char* Name;
        const char16_t* Text;
        WideString Result;
        int StopsAt;
    };
    // The pointer is moved past what was read. In "QaQQbQ,x" the pair at 2 and 3 yields one Q and
    // the quote at 5 closes, so it stops at 6. Without an opening quote it does not move.
    const TExtractCase cases[] = {
        {"doubled_quote", u"QaQQbQ,x", u"aQb", 6},
        {"empty_quoted", u"QQ,x", u"", 2},
        {"unterminated_keeps_the_rest", u"Qabc", u"abc", 4},
        {"not_quoted", u"abc", u"", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const char16_t* p = c.Text;
        EXPECT_EQ(WideExtractQuotedStr(p, u'Q'), c.Result);
        EXPECT_EQ(p - c.Text, c.StopsAt);
    }
    // Text without quotes comes back whole, where WideExtractQuotedStr gives an empty string.
    EXPECT_EQ(WideDequotedStr(u"abc", u'"'), u"abc");
    EXPECT_EQ(WideDequotedStr(u"\"a\"\"b\"", u'"'), u"a\"b");
    WideString text = u"xy";
    EXPECT_EQ(*WideLastChar(text), u'y');
    WideString empty;
    EXPECT_EQ(WideLastChar(empty), nullptr);
}

} // namespace
