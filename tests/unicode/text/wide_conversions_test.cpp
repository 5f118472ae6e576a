/*
 * These tests pin down the conversions between wide strings and UTF-8, UTF-7, UCS-2 and the
 * Windows code pages, largely through tables of texts with their exact bytes. Malformed input is
 * treated differently by encoding: UTF-8 gives an empty string, UTF-7 raises, and code pages
 * substitute a replacement character. CP_ACP, the key conversion and the locale fallbacks all
 * depend on one system page shared by the process. Tests that need another page set it through a
 * scoped object, and the others expect 1252.
 */
#include "unicode/text/wide_conversions.h"

#include <gtest/gtest.h>

#include "support/system_code_page.h"
#include "unicode/text/uc_exceptions.h"

namespace {

// Holds a pair that must convert exactly in both directions; the UTF-7 table uses the same type.
struct TUtf8Case {
    const char* Name;
    WideString Wide;
    AnsiString Bytes;
};

// The rows sit at the limits of the sequence lengths: U+07FF is the last unit written in two bytes
// and U+FFFF the last in three. In the pair, D83D becomes ED A0 BD and DE00 becomes ED B8 80.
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

// These rows are for reading only, as the writer would not produce such bytes. One bad or cut
// sequence empties the whole result, even after valid text as in "A". Bytes 80 to BF are not
// rejected as leads: 81 81 gives (1 << 6) + 1 = 41 hex, and A1 80 81 gives (1 << 12) + 1 = 1001
// hex. F4 90 80 80 would be 110000 hex, one beyond the last code point.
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

// A shifted run is packed six bits at a time: 00E9 is 000000 001110 1001, filled up with two zero
// bits, hence A, O, k. The closing "-" is written only when the next character is "-" or could be
// read as part of the run, so "." needs none and neither does the end of the text. Three units
// make 48 bits and fill eight characters exactly.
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
    // The "!" cannot belong to a run, so it ends the run and is itself kept.
    EXPECT_EQ(UTF7ToWideString("+AOk!x"), u"\u00E9!x");
    // Four characters carry 24 bits: one unit and eight zero bits, which are accepted as filling.
    EXPECT_EQ(UTF7ToWideString("+AOkA-"), u"\u00E9");
}

TEST(WideConversionsTest, MalformedUtf7Fails) {
    // "+AO-" holds only 12 bits, too few for a unit. "+AOl-" has a full unit, but its two spare
    // bits are 01 instead of zero. A byte above 7F, as in the fifth text, is never valid in UTF-7.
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
    // The table leaves 81, 8D, 8F, 90 and 9D undefined; each becomes the control unit of the same
    // number, without which the trip back could not restore every byte.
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
    // U+0100 is not approximated by "A". U+0080 has no byte either, because 80 is taken by the
    // euro sign. The surrogate pair gives two question marks, one for each unit.
    EXPECT_EQ(WideStringToStringEx(u"a\u0100\u0080\u0153\u20AC\U0001F600", CP_ACP),
              "a??\x9C\x80??");
    EXPECT_FALSE(IsWideCharMappableToAnsi(u'\u0410'));
    // U+0081 can be mapped, so it is U+0410 alone that makes the whole string unmappable.
    EXPECT_FALSE(IsWideStringMappableToAnsi(u"ab\u0081\u0410"));
}

TEST(WideConversionsTest, CodePagesDispatch) {
    EXPECT_EQ(StringToWideStringEx("\xC3\xA9", CP_UTF8), UTF8ToWideString("\xC3\xA9"));
    EXPECT_EQ(StringToWideStringEx("\xC3", CP_UTF8), u"");
    EXPECT_EQ(WideStringToStringEx(u"\u00E9", CP_UTF8), "\xC3\xA9");
    EXPECT_EQ(StringToWideStringEx("+AOk-a", CP_UTF7), u"\u00E9a");
    EXPECT_EQ(WideStringToStringEx(u"\u00E9a", CP_UTF7), "+AOk-a");
    // An unknown page gives an empty result in both directions instead of raising.
    EXPECT_EQ(StringToWideStringEx("abc", 12345), u"");
    EXPECT_EQ(WideStringToStringEx(u"abc", 12345), "");
    EXPECT_EQ(DefaultSystemCodePage(), CP_ACP);
    EXPECT_TRUE(Win32PlatformIsUnicode);
}

struct TCodePageCase {
    const char* Name;
    unsigned CodePage;
    WideString Wide;
    AnsiString Bytes;
};

// One text of each family of pages with its bytes, as the platform's tables
// give them.
const TCodePageCase kCodePageTexts[] = {
    {"central_european_1250", 1250,
     u"\u0141\u00F3d\u017A \u017B\u00F3\u0142\u0107 \u0161\u010D\u0159 \u0160\u0164\u017D",
     "\xA3\xF3"
     "d\x9F \xAF\xF3\xB3\xE6 \x9A\xE8\xF8 \x8A\x8D\x8E"},
    {"central_european_oem_852", 852,
     u"\u0141\u00F3d\u017A \u017B\u00F3\u0142\u0107 \u0161\u010D\u0159 \u00AC",
     "\x9D\xA2"
     "d\xAB \xBD\xA2\x88\x86 \xE7\x9F\xFD \xAA"},
    {"cyrillic_1251", 1251, u"\u041C\u043E\u0441\u043A\u0432\u0430 \u0401\u0436 \u045E\u040E",
     "\xCC\xEE\xF1\xEA\xE2\xE0 \xA8\xE6 \xA2\xA1"},
    {"cyrillic_oem_866", 866, u"\u041C\u043E\u0441\u043A\u0432\u0430 \u0401\u0436",
     "\x8C\xAE\xE1\xAA\xA2\xA0 \xF0\xA6"},
    {"western_1252", 1252, u"Caf\u00E9 \u20AC\u0153", "Caf\xE9 \x80\x9C"},
    {"western_oem_850", 850, u"Caf\u00E9 \u00FF\u00D8", "Caf\x82 \x98\x9D"},
    // The OEM pages keep the ASCII controls as they are.
    {"us_oem_437", 437, u"Z\u00FCrich \u00BD\u00F1\u00B5\u001A\u001C\u007F",
     "Z\x81rich \xAB\xA4\xE6\x1A\x1C\x7F"},
    {"greek_1253", 1253, u"\u0391\u03B8\u03AE\u03BD\u03B1", "\xC1\xE8\xDE\xED\xE1"},
    {"turkish_1254", 1254, u"\u0130stanbul \u011F\u015F", "\xDDstanbul \xF0\xFE"},
    {"hebrew_1255", 1255, u"\u05E9\u05DC\u05D5\u05DD", "\xF9\xEC\xE5\xED"},
    {"arabic_1256", 1256, u"\u0633\u0644\u0627\u0645", "\xD3\xE1\xC7\xE3"},
    {"baltic_1257", 1257, u"Vilnius \u0105\u010D\u0119 R\u012Bga", "Vilnius \xE0\xE8\xE6 R\xEEga"},
    {"vietnamese_1258", 1258, u"\u0110 \u01A1 \u01B0 \u20AB", "\xD0 \xF5 \xFD \xFE"},
    {"thai_874", 874, u"\u0E44\u0E17\u0E22", "\xE4\xB7\xC2"},
    {"japanese_932", 932, u"\u65E5\u672C\u8A9E \uFF76\uFF85", "\x93\xFA\x96{\x8C\xEA \xB6\xC5"},
    {"chinese_simplified_936", 936, u"\u4E2D\u6587 \u7B80\u4F53 \u20AC",
     "\xD6\xD0\xCE\xC4 \xBC\xF2\xCC\xE5 \x80"},
    {"korean_949", 949, u"\uD55C\uAD6D\uC5B4", "\xC7\xD1\xB1\xB9\xBE\xEE"},
    {"chinese_traditional_950", 950, u"\u81FA\u7063", "\xBBO\xC6W"},
};

TEST(WideConversionsTest, EveryFamilyOfCodePagesBothWays) {
    // In the double-byte rows the second byte may be an ASCII character: "{" completes 96 7B in
    // page 932, and "O" and "W" do the same in page 950.
    for (const auto& c : kCodePageTexts) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(StringToWideStringEx(c.Bytes, c.CodePage), c.Wide);
        EXPECT_EQ(WideStringToStringEx(c.Wide, c.CodePage), c.Bytes);
        WideString read;
        // This function reports success separately from the text, which an empty string alone
        // could not do.
        EXPECT_TRUE(WindowsCodePageToWide(c.Bytes, c.CodePage, read));
        EXPECT_EQ(read, c.Wide);
    }
}

TEST(WideConversionsTest, EveryByteOfASingleBytePageComesBack) {
    AnsiString bytes;
    for (int b = 0; b < 256; ++b)
        bytes.push_back(static_cast<char>(b));
    for (const unsigned page : {437u, 850u, 852u, 866u, 874u, 1250u, 1251u, 1252u, 1253u, 1254u,
                                1255u, 1256u, 1257u, 1258u}) {
        SCOPED_TRACE(page);
        const WideString wide = StringToWideStringEx(bytes, page);
        ASSERT_EQ(wide.size(), 256u);
        // Below 80 hex every one of these pages must agree with ASCII, and the UTF-8 reading of
        // the same bytes serves as the reference.
        EXPECT_EQ(wide.substr(0, 0x80), StringToWideStringEx(bytes.substr(0, 0x80), CP_UTF8));
        // The bytes return only if each of them was read as a unit of its own, undefined ones
        // included.
        EXPECT_EQ(WideStringToStringEx(wide, page), bytes);
    }
    // A double-byte page reads what it does not map, and a cut lead byte, as U+FFFD.
    EXPECT_EQ(StringToWideStringEx("a\xFF\xFF\x93", 932), u"a\uFFFD\uFFFD\uFFFD");
    // Bytes a page leaves undefined: the C1 control, or a private unit.
    EXPECT_EQ(StringToWideStringEx("\x81\x98", 1250), u"\u0081\u0098");
    // The private unit is F700 plus the byte, so D2 becomes F7D2.
    EXPECT_EQ(StringToWideStringEx("\xD2\xFF", 1253), u"\uF7D2\uF7FF");
}

// The double-byte pages keep every byte below 0x80 as its ASCII unit both
// ways, as the single-byte pages do (ICU's table for 932 swaps 1A, 1C and
// 7F); a byte below 0x80 may still be the second byte of a pair.
TEST(WideConversionsTest, DoubleBytePagesKeepAscii) {
    AnsiString bytes;
    WideString units;
    for (int b = 0; b < 0x80; ++b) {
        bytes.push_back(static_cast<char>(b));
        units.push_back(static_cast<char16_t>(b));
    }
    for (const unsigned page : {932u, 936u, 949u, 950u}) {
        SCOPED_TRACE(page);
        EXPECT_EQ(StringToWideStringEx(bytes, page), units);
        EXPECT_EQ(WideStringToStringEx(units, page), bytes);
    }
    // Controls next to pairs are the delicate spots. After the lead 81, the byte 1A is no valid
    // second byte, so only the lead turns into U+FFFD and 1A is read on its own.
    const struct {
        const char* Name;
        unsigned CodePage;
        AnsiString Bytes;
        WideString Wide;
    } mixed[] = {
        {"between_pairs", 932, "\x93\xFA\x1A\x96{\x7F\x1C", u"\u65E5\u001A\u672C\u007F\u001C"},
        {"after_a_lead_it_does_not_pair", 932, "\x81\x1A", u"\uFFFD\u001A"},
        {"after_a_pair_936", 936, "\xD6\xD0\x1A\x7F", u"\u4E2D\u001A\u007F"},
    };
    for (const auto& c : mixed) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(StringToWideStringEx(c.Bytes, c.CodePage), c.Wide);
    }
    EXPECT_EQ(WideStringToStringEx(u"\u65E5\u001A\u672C\u007F\u001C", 932),
              "\x93\xFA\x1A\x96{\x7F\x1C");
}

TEST(WideConversionsTest, WhatAPageCannotHoldNarrowsToQuestionMark) {
    EXPECT_EQ(WideStringToStringEx(u"a\u0416\u00E9\u0142", 1250), "a?\xE9\xB3");
    EXPECT_EQ(WideStringToStringEx(u"\u0142\u0416", 1251), "?\xC6");
    EXPECT_EQ(WideStringToStringEx(u"\u0E01\u65E5", 932), "?\x93\xFA");
    // Here the surrogate pair narrows to a single question mark, whereas page 1252 writes one for
    // each unit.
    EXPECT_EQ(WideStringToStringEx(u"\U0001F600x", 949), "?x");
}

TEST(WideConversionsTest, TheSystemPageIsTheOneSet) {
    EXPECT_EQ(SystemAnsiCodePage(), CP_WINDOWS_1252);
    testsupport::ScopedSystemCodePage polish(1250);
    // The default stays the symbolic CP_ACP; only the page it stands for has changed to 1250.
    EXPECT_EQ(DefaultSystemCodePage(), CP_ACP);
    EXPECT_EQ(SystemAnsiCodePage(), 1250u);
    EXPECT_EQ(StringToWideStringEx("\xB3\xF3"
                                   "d\x9F",
                                   CP_ACP),
              u"\u0142\u00F3d\u017A");
    EXPECT_EQ(FromDefaultCodePage("\xA3"), u"\u0141");
    // Ł has the byte A3 in page 1250, while the Cyrillic letter has none and becomes "?".
    EXPECT_EQ(ToDefaultCodePage(u"\u0141\u0416"), "\xA3?");
    EXPECT_TRUE(IsWideStringMappableToAnsi(u"\u0141\u00F3d\u017A"));
    EXPECT_FALSE(IsWideCharMappableToAnsi(u'\u0416'));
    EXPECT_EQ(LCIDToCodePage(0x0415), 1250u);
    EXPECT_EQ(KeyUnicode(0xB3), u'\u0142');
    // An unknown page and UTF-8 are both refused as system page, and a refusal leaves the current
    // one in place.
    EXPECT_FALSE(SetSystemAnsiCodePage(12345));
    EXPECT_FALSE(SetSystemAnsiCodePage(CP_UTF8));
    EXPECT_EQ(SystemAnsiCodePage(), 1250u);
    // This changes the page while `polish` is still in scope; the tests that expect 1252 rely on
    // that object putting the earlier page back.
    ASSERT_TRUE(SetSystemAnsiCodePage(1251));
    EXPECT_EQ(FromDefaultCodePage("\xCC\xEE\xF1\xEA\xE2\xE0"),
              u"\u041C\u043E\u0441\u043A\u0432\u0430");
}

TEST(WideConversionsTest, Ucs2BytesAndByteSwap) {
    EXPECT_EQ(WideStringToUCS2(u"A\u20AC"), AnsiString("A\0\xAC\x20", 4));
    // The fifth byte is half a unit and is dropped.
    EXPECT_EQ(UCS2ToWideString(AnsiString("A\0\xAC\x20\x33", 5)), u"A\u20AC");
    // Swapping stops at the zero unit, so the 1234 behind it keeps its byte order.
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
    // Character sets 1 and 255 name no fixed page, and the conversion raises instead of falling
    // back to the system page.
    EXPECT_THROW(CharSetToCodePage(1), EOSError);
    EXPECT_THROW(CharSetToCodePage(255), EOSError);
    EXPECT_EQ(KeyboardCodePage(), 1252u);
    // Values up to FF are read as bytes of the keyboard's page, so 80 gives the euro sign; larger
    // ones such as U+0416 are already characters and pass through.
    EXPECT_EQ(KeyUnicode(0x80), u'\u20AC');
    EXPECT_EQ(KeyUnicode(u'a'), u'a');
    EXPECT_EQ(KeyUnicode(u'\r'), u'\r');
    EXPECT_EQ(KeyUnicode(u'\u0416'), u'\u0416');
}

} // namespace

namespace {

// Each identifier gives its language's ANSI code page, as a Windows of that
// language has it, whatever page the process has; the default locales, the
// keyboard's and an unknown identifier give the process's page.
TEST(WideConversionsTest, CodePageOfEachLanguage) {
    // Page 1253 makes the fallback visible: among the languages below only Greek has it, so any
    // other row expecting 1253 must have taken the process's page.
    const testsupport::ScopedSystemCodePage greek(1253);
    // The language alone is not enough: 081A and 0C1A are both Serbian but need 1250 and 1251, and
    // 0804 and 0404 are both Chinese but need 936 and 950. The bits above the low sixteen hold a
    // sort order and must not matter, so 10415 gives the same page as 0415.
    const struct {
        const char* Name;
        uint32_t Locale;
        unsigned CodePage;
    } cases[] = {
        {"french", 0x040C, 1252},
        {"austrian german", 0x0C07, 1252},
        {"portuguese", 0x0816, 1252},
        {"polish", 0x0415, 1250},
        {"czech", 0x0405, 1250},
        {"slovenian", 0x0424, 1250},
        {"serbian in latin letters", 0x081A, 1250},
        {"russian", 0x0419, 1251},
        {"ukrainian", 0x0422, 1251},
        {"serbian in cyrillic", 0x0C1A, 1251},
        {"azeri in cyrillic", 0x082C, 1251},
        {"greek", 0x0408, 1253},
        {"turkish", 0x041F, 1254},
        {"azeri in latin letters", 0x042C, 1254},
        {"hebrew", 0x040D, 1255},
        {"egyptian arabic", 0x0C01, 1256},
        {"persian", 0x0429, 1256},
        {"lithuanian", 0x0427, 1257},
        {"vietnamese", 0x042A, 1258},
        {"thai", 0x041E, 874},
        {"japanese", 0x0411, 932},
        {"chinese", 0x0804, 936},
        {"chinese of singapore", 0x1004, 936},
        {"korean", 0x0412, 949},
        {"chinese of taiwan", 0x0404, 950},
        {"chinese of hong kong", 0x0C04, 950},
        {"hindi", 0x0439, 1252},
        {"polish with a sort", 0x10415, 1250},
        {"user default", 0x0400, 1253},
        {"system default", 0x0800, 1253},
        {"neutral", 0x0000, 1253},
        {"custom default", 0x0C00, 1253},
        {"custom unspecified", 0x1000, 1253},
        {"custom interface default", 0x1400, 1253},
        {"unknown", 0x1234, 1253},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(LCIDToCodePage(c.Locale), c.CodePage);
    }
    EXPECT_EQ(KeyboardCodePage(), 1253u);
    // The key conversion follows the process's page as well: E1 is alpha in 1253.
    EXPECT_EQ(KeyUnicode(0xE1), u'\u03B1');
}

} // namespace
