#include "unicode/text/wide_conversions.h"

#include <gtest/gtest.h>

#include "unicode/text/uc_exceptions.h"

namespace {

struct TUtf8Case {
    const char* Name;
    WideString Wide;
    AnsiString Bytes;
};

const TUtf8Case kUtf8BothWays[] = {
    {"empty", u"", ""},
    {"ascii", u"Abc 1;2", "Abc 1;2"},
    {"e_acute", u"\u00E9", "\xC3\xA9"},
    {"two_byte_limit", u"\u07FF", "\xDF\xBF"},
    {"euro", u"\u20AC", "\xE2\x82\xAC"},
    {"last_unit", u"\uFFFF", "\xEF\xBF\xBF"},
    {"nul_inside", WideString(u"a\0b", 3), AnsiString("a\0b", 3)},
    // A pair is written as two three-byte sequences and reads back as is.
    {"surrogate_pair_as_two_units", u"\U0001F600", "\xED\xA0\xBD\xED\xB8\x80"},
};

TEST(WideConversionsTest, Utf8BothWays) {
    for (const auto& c : kUtf8BothWays) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(WideStringToUTF8(c.Wide), c.Bytes);
        EXPECT_EQ(UTF8ToWideString(c.Bytes), c.Wide);
    }
}

struct TUtf8ReadCase {
    const char* Name;
    AnsiString Bytes;
    WideString Wide;
};

const TUtf8ReadCase kUtf8Reads[] = {
    {"four_byte_sequence_gives_pair", "x\xF0\x9F\x98\x80y", u"x\U0001F600y"},
    {"last_plane", "\xF4\x8F\xBF\xBF", u"\U0010FFFF"},
    {"overlong_two_bytes_accepted", "\xC0\x81", u"\u0001"},
    {"lead_80_taken_as_two_byte_lead", "\x81\x81", u"\u0041"},
    {"lead_A1_taken_as_three_byte_lead", "\xA1\x80\x81", u"\u1001"},
    {"cut_lead", "\xC3", u""},
    {"bad_following_byte", "A\xC3(", u""},
    {"cut_three_bytes", "ab\xE2\x82", u""},
    {"cut_four_bytes", "\xF0\x9F\x98", u""},
    {"bad_fourth_byte",
     "\xF0\x9F\x98"
     "A",
     u""},
    {"beyond_last_plane", "\xF4\x90\x80\x80", u""},
    {"lone_following_byte", "a\x80", u""},
};

TEST(WideConversionsTest, Utf8Reading) {
    for (const auto& c : kUtf8Reads) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(UTF8ToWideString(c.Bytes), c.Wide);
    }
}

const TUtf8Case kUtf7BothWays[] = {
    {"empty", u"", ""},
    {"plus_alone", u"A+B", "A+-B"},
    {"e_acute_at_end", u"\u00E9", "+AOk"},
    {"base64_char_after_run", u"\u00E9a", "+AOk-a"},
    {"minus_after_run", u"\u00E9-", "+AOk--"},
    {"other_char_after_run", u"\u00E9.", "+AOk."},
    {"optional_direct_written", u"a!b=c", "a!b=c"},
    {"spaces_direct", u"a b\t\r\n", "a b\t\r\n"},
    {"backslash_and_tilde_shift", u"\\~", "+AFwAfg"},
    {"two_units_one_run", u"\u65E5\u672C\u8A9E", "+ZeVnLIqe"},
    {"rfc_example", u"Hi Mom -\u263A-!", "Hi Mom -+Jjo--!"},
};

TEST(WideConversionsTest, Utf7BothWays) {
    for (const auto& c : kUtf7BothWays) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(WideStringToUTF7(c.Wide), c.Bytes);
        EXPECT_EQ(UTF7ToWideString(c.Bytes), c.Wide);
    }
}

TEST(WideConversionsTest, Utf7ReadsRunsEndedByOtherBytes) {
    EXPECT_EQ(UTF7ToWideString("+AOk!x"), u"\u00E9!x");
    EXPECT_EQ(UTF7ToWideString("+AOkA-"), u"\u00E9");
}

TEST(WideConversionsTest, MalformedUtf7Fails) {
    for (const AnsiString bad : {"+!", "+", "+AO-", "+AOl-", "a\xE9", "++"}) {
        SCOPED_TRACE(bad);
        try {
            UTF7ToWideString(bad);
            ADD_FAILURE() << "no failure";
        } catch (const EUcGeneralError& e) {
            EXPECT_EQ(e.Message(), u"Invalid UTF7");
        }
    }
}

TEST(WideConversionsTest, Windows1252RoundTripsEveryByte) {
    AnsiString bytes;
    for (int b = 0; b < 256; ++b)
        bytes.push_back(static_cast<char>(b));
    const WideString wide = StringToWideStringEx(bytes, CP_ACP);
    ASSERT_EQ(wide.size(), 256u);
    EXPECT_EQ(wide[0x41], u'A');
    EXPECT_EQ(wide[0x80], u'\u20AC');
    EXPECT_EQ(wide[0x81], u'\u0081');
    EXPECT_EQ(wide[0x8D], u'\u008D');
    EXPECT_EQ(wide[0x8F], u'\u008F');
    EXPECT_EQ(wide[0x90], u'\u0090');
    EXPECT_EQ(wide[0x9D], u'\u009D');
    EXPECT_EQ(wide[0x9F], u'\u0178');
    EXPECT_EQ(wide[0xE9], u'\u00E9');
    EXPECT_EQ(WideStringToStringEx(wide, CP_ACP), bytes);
    EXPECT_EQ(StringToWideStringEx(bytes, CP_WINDOWS_1252), wide);
    EXPECT_EQ(WideStringToStringEx(wide, CP_WINDOWS_1252), bytes);
    EXPECT_TRUE(IsWideStringMappableToAnsi(wide));
}

TEST(WideConversionsTest, CharactersOutsideWindows1252NarrowToQuestionMark) {
    EXPECT_EQ(WideStringToStringEx(u"a\u0100\u0080\u0153\u20AC\U0001F600", CP_ACP),
              "a??\x9C\x80??");
    EXPECT_FALSE(IsWideCharMappableToAnsi(u'\u0410'));
    EXPECT_FALSE(IsWideStringMappableToAnsi(u"ab\u0081\u0410"));
}

TEST(WideConversionsTest, CodePagesDispatch) {
    EXPECT_EQ(StringToWideStringEx("\xC3\xA9", CP_UTF8), UTF8ToWideString("\xC3\xA9"));
    EXPECT_EQ(StringToWideStringEx("\xC3", CP_UTF8), u"");
    EXPECT_EQ(WideStringToStringEx(u"\u00E9", CP_UTF8), "\xC3\xA9");
    EXPECT_EQ(StringToWideStringEx("+AOk-a", CP_UTF7), u"\u00E9a");
    EXPECT_EQ(WideStringToStringEx(u"\u00E9a", CP_UTF7), "+AOk-a");
    EXPECT_EQ(StringToWideStringEx("abc", 1251), u"");
    EXPECT_EQ(WideStringToStringEx(u"abc", 437), "");
    EXPECT_EQ(DefaultSystemCodePage(), CP_ACP);
    EXPECT_TRUE(Win32PlatformIsUnicode);
}

TEST(WideConversionsTest, Ucs2BytesAndByteSwap) {
    EXPECT_EQ(WideStringToUCS2(u"A\u20AC"), AnsiString("A\0\xAC\x20", 4));
    EXPECT_EQ(UCS2ToWideString(AnsiString("A\0\xAC\x20\x33", 5)), u"A\u20AC");
    char16_t buffer[] = {0x4100, 0xAC20, 0, 0x1234};
    StrSwapByteOrder(buffer);
    EXPECT_EQ(buffer[0], 0x0041);
    EXPECT_EQ(buffer[1], 0x20AC);
    EXPECT_EQ(buffer[3], 0x1234);
}

} // namespace

namespace {

TEST(WideConversionsTest, CodePagesOfCharSetsAndKeys) {
    EXPECT_EQ(CharSetToCodePage(0), 1252u);
    EXPECT_EQ(CharSetToCodePage(204), 1251u);
    EXPECT_EQ(CharSetToCodePage(238), 1250u);
    EXPECT_THROW(CharSetToCodePage(1), EOSError);
    EXPECT_THROW(CharSetToCodePage(255), EOSError);
    EXPECT_EQ(LCIDToCodePage(0x040C), 1252u);
    EXPECT_EQ(KeyboardCodePage(), 1252u);
    EXPECT_EQ(KeyUnicode(0x80), u'\u20AC');
    EXPECT_EQ(KeyUnicode(u'a'), u'a');
    EXPECT_EQ(KeyUnicode(u'\r'), u'\r');
    EXPECT_EQ(KeyUnicode(u'\u0416'), u'\u0416');
}

} // namespace
