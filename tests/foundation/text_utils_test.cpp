/*
 * Checks the text helpers, mostly with tables of inputs and expected results. Where a helper has
 * an 8-bit and a wide form, or a returning and an in-place form, the same row often runs through
 * each so that they cannot drift apart. Positions, fields and lines are counted from 1, and a
 * request out of range gives an empty text. Letters outside ASCII are written as bytes for the
 * 8-bit forms, since their meaning depends on the code page.
 */
#include <gtest/gtest.h>

#include <vector>

#include "foundation/text_utils.h"
#include "support/system_code_page.h"
#include "support/trace_capture.h"

namespace {

// Widens one char to one unit, which is right for ASCII only; other bytes would need a code page.
WideString Wide(const AnsiString& ascii) { return WideString(ascii.begin(), ascii.end()); }

TEST(TextUtils, GetFieldCutsTheFirstLine) {
    struct Row {
        const char* text;
        int32_t n;
        const char* separator;
        const char* enclosing;
        const char* expected;
    };
    // Trailing blanks are cut but leading ones stay, and a lone CR already ends the first line.
    // The enclosing text is taken off once at each end, before the blanks: in "x" followed by a
    // blank, the closing quote is not last, so it remains.
    const Row rows[] = {
        {"a;b;c", 1, ";", "", "a"},
        {"a;b;c", 2, ";", "", "b"},
        {"a;b;c", 3, ";", "", "c"},
        {"a;b;c", 4, ";", "", ""},
        {"a;b;c", 0, ";", "", ""},
        {"a;b;c", -1, ";", "", ""},
        {"a;b;c", 2, "", "", ""},
        {"a;;c", 2, ";", "", ""},
        {" a;", 1, ";", "", " a"},
        {"a  ;b", 1, ";", "", "a"},
        {"a;b\r\nc;d", 2, ";", "", "b"},
        {"a;b\r\nc;d", 3, ";", "", ""},
        {"x\ry", 1, ";", "", "x"},
        {"\ra;b", 1, ";", "", ""},
        {"a;;b;;c", 2, ";;", "", "b"},
        {"a;;b;;c", 3, ";;", "", "c"},
        {"\"x\";y", 1, ";", "\"", "x"},
        {"\"x\" ;y", 1, ";", "\"", "x\""},
        {"a\"x\"b", 1, ";", "\"", "a\"x\"b"},
        {"\"\"x\"\"", 1, ";", "\"", "\"x\""},
        {"\"", 1, ";", "\"", ""},
        {"\"\"", 1, ";", "\"", ""},
        {"<<x>>;y", 1, ";", "<<", "x>>"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << row.text << " n=" << row.n);
        EXPECT_EQ(GetField(row.text, row.n, row.separator, row.enclosing), row.expected);
        EXPECT_EQ(GetWideField(Wide(row.text), row.n, Wide(row.separator), Wide(row.enclosing)),
                  Wide(row.expected));
    }
}

// The count is the number of CR LF pairs plus one, except that an empty text has no lines. So "a"
// with a final CR LF counts 2, the second being empty.
TEST(TextUtils, LinesEndAtCrLfOnly) {
    struct Row {
        const char* text;
        int32_t count;
        std::vector<const char*> lines; // lines 1..count, then one past the end
    };
    const Row rows[] = {
        {"", 0, {""}},
        {"a", 1, {"a", ""}},
        {"a\r\n", 2, {"a", "", ""}},
        {"a\rb\nc", 1, {"a\rb\nc", ""}},
        {"a\r\nb\r\nc", 3, {"a", "b", "c", ""}},
        {"\r\n\r\n", 3, {"", "", "", ""}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::PrintToString(AnsiString(row.text)));
        EXPECT_EQ(CountLines(row.text), row.count);
        EXPECT_EQ(CountWideLines(Wide(row.text)), row.count);
        EXPECT_EQ(GetLine(row.text, 0), "");
        // Index i stands for line i + 1; the last entry asks for the line after the end.
        for (std::size_t i = 0; i < row.lines.size(); ++i) {
            EXPECT_EQ(GetLine(row.text, static_cast<int32_t>(i + 1)), row.lines[i]);
            EXPECT_EQ(GetWideLine(Wide(row.text), static_cast<int32_t>(i + 1)), Wide(row.lines[i]));
        }
    }
}

TEST(TextUtils, KVreplaceRepeatsUntilNoKeyIsLeft) {
    const WideString kEmptyKey = u"KVreplace Error : key is empty";
    const WideString kNotCorrect = u"KVreplace Error : key and newkey not correct";
    const WideString kNoEnd = u"KVreplace Error : replacement does not end";
    // With "baa" the b passes one a at a time and doubles it, ending in 60. With "bba" the b
    // itself doubles at each of the 30 letters, heading for 2^30, so the call gives up and keeps
    // the original text.
    const AnsiString thirtyA = AnsiString(30, 'a') + "b";
    struct Row {
        AnsiString text, key, newKey, expected;
        WideString trace;
    };
    // The search covers its own output: "abab" goes through "baab" and "baba" to "bbaa". A new key
    // that contains the key is refused, since it could never finish, but an identical one is
    // silently accepted. An empty key is reported even when both are empty.
    const Row rows[] = {
        {"aabb", "ab", "a", "aa", u""},
        {"abab", "ab", "ba", "bbaa", u""},
        {"aab", "ab", "baa", "baaaa", u""},
        {"12.34", ".", ",", "12,34", u""},
        {"Inter %d", "%d", "3", "Inter 3", u""},
        {"a.b..c", ".", "", "abc", u""},
        {"abc", "b", "b", "abc", u""},
        {"abc", "", "x", "abc", kEmptyKey},
        {"abc", "", "", "abc", kEmptyKey},
        {"abc", "a", "ba", "abc", kNotCorrect},
        {thirtyA, "ab", "baa", "b" + AnsiString(60, 'a'), u""},
        {thirtyA, "ab", "bba", thirtyA, kNoEnd},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text + " / " + row.key + " / " + row.newKey);
        testsupport::TraceCapture traces;
        EXPECT_EQ(KVreplace(row.text, row.key, row.newKey), row.expected);
        AnsiString inPlace = row.text;
        KVreplace(&inPlace, row.key, row.newKey);
        EXPECT_EQ(inPlace, row.expected);
        EXPECT_EQ(KVreplace(Wide(row.text), Wide(row.key), Wide(row.newKey)), Wide(row.expected));
        WideString wideInPlace = Wide(row.text);
        KVreplace(&wideInPlace, Wide(row.key), Wide(row.newKey));
        EXPECT_EQ(wideInPlace, Wide(row.expected));
        // The row makes four calls, and each refused one must trace its message exactly once.
        const std::vector<WideString> expected(row.trace.empty() ? 0 : 4, row.trace);
        EXPECT_EQ(traces.Texts(), expected);
    }
}

TEST(TextUtils, RemoveAndReplaceFirst) {
    AnsiString text = "xaabby";
    // Removing the inner "ab" joins a new one, which must go as well: "xaabby", "xaby", "xy".
    RemoveAll(&text, "ab");
    EXPECT_EQ(text, "xy");
    EXPECT_EQ(RemoveAll(u"a-b-c", u"-"), u"abc");
    EXPECT_EQ(RemoveAll(u"abc", u""), u"abc");
    WideString wide = u"aabb";
    RemoveAll(&wide, u"ab");
    EXPECT_EQ(wide, u"");

    EXPECT_EQ(ReplaceFirst(u"a-b-c", u"-", u"+"), u"a+b-c");
    EXPECT_EQ(ReplaceFirst(u"a-b-c", u"-", u""), u"ab-c");
    EXPECT_EQ(ReplaceFirst(u"abc", u"", u"x"), u"abc");
    EXPECT_EQ(ReplaceFirst(u"abc", u"z", u"x"), u"abc");
}

TEST(TextUtils, TrimCutReverseAndBlanks) {
    EXPECT_EQ(TrimLeftText("  a b  "), "a b  ");
    EXPECT_EQ(TrimRightText("  a b  "), "  a b");
    // The tab at the end shields the blank before it.
    EXPECT_EQ(TrimRightText("\ta \t"), "\ta \t"); // only blanks are trimmed
    EXPECT_EQ(TrimLeftWideText(u"   "), u"");
    WideString wide = u" x ";
    TrimRightWideText(&wide);
    EXPECT_EQ(wide, u" x");
    TrimLeftWideText(&wide);
    EXPECT_EQ(wide, u"x");
    // Inner blanks go too, while the tab stays.
    EXPECT_EQ(RemoveBlanks(u" a b\tc "), u"ab\tc");

    struct Row {
        int32_t n;
        const char* expected;
    };
    // A negative count means no limit, just like one beyond the end; only 0 gives an empty text.
    for (const Row& row :
         {Row{0, ""}, Row{2, "ab"}, Row{3, "abc"}, Row{5, "abc"}, Row{-1, "abc"}}) {
        EXPECT_EQ(LeftText("abc", row.n), row.expected) << row.n;
        EXPECT_EQ(LeftWideText(u"abc", row.n), Wide(row.expected)) << row.n;
        WideString truncated = u"abc";
        TruncateWideText(&truncated, row.n);
        EXPECT_EQ(truncated, Wide(row.expected)) << row.n;
    }
    EXPECT_EQ(ReverseText("abc"), "cba");
    EXPECT_EQ(ReverseWideText(u"ab"), u"ba");

    // Positions start at 1, which leaves 0 to mean not found, also for an empty search text.
    EXPECT_EQ(LastPosition(u"a.b.c", u"."), 4);
    EXPECT_EQ(LastPosition(u"a.b.c", u""), 0);
    EXPECT_EQ(LastPosition(u"abc", u"x"), 0);
    EXPECT_EQ(TextBeforeLastBlank(u"Jean de la Tour"), u"Jean de la");
    EXPECT_EQ(TextAfterLastBlank(u"Jean de la Tour"), u"Tour");
    // Without a blank the whole text counts as the part before it and nothing comes after.
    EXPECT_EQ(TextBeforeLastBlank(u"Tour"), u"Tour");
    EXPECT_EQ(TextAfterLastBlank(u"Tour"), u"");
}

TEST(TextUtils, ChangeCase) {
    struct Row {
        WideString text;
        uint8_t mode;
        WideString expected;
    };
    // Mode 0 lowers, 1 capitalises words, 2 raises, 3 folds accents, and other values change
    // nothing. In mode 1 a word starts after a blank, hyphen or dot but not after an apostrophe.
    // Mode 3 puts a blank for what it cannot fold, so the length is kept.
    const Row rows[] = {
        {u"ÉCOLE Été", 0, u"école été"},
        {u"jean-pierre de la tour", 1, u"Jean-Pierre De La Tour"},
        {u"- x", 1, u"- X"},
        {u"O'NEIL d.j.", 1, u"O'neil D.J."},
        {u"ÉLODIE", 1, u"Élodie"},
        {u"élodie zoë", 2, u"ÉLODIE ZOË"},
        {u"Crème brûlée?", 3, u"Creme brulee "},
        {u"Àb€Ç", 3, u" b C"},
        {u"日x", 3, u" x"},
        {u"Jean", 4, u"Jean"},
        {u"Jean", 255, u"Jean"},
    };
    for (const Row& row : rows) {
        // A uint8_t would be printed as a character, so it is widened to show the number.
        SCOPED_TRACE(int{row.mode});
        EXPECT_EQ(ChangeCase(row.text, row.mode), row.expected);
        WideString inPlace = row.text;
        ChangeCase(&inPlace, row.mode);
        EXPECT_EQ(inPlace, row.expected);
    }
    EXPECT_EQ(LowerWideText(u"ÉTÉ"), u"été");
    EXPECT_EQ(UpperWideText(u"été"), u"ÉTÉ");
    // The literal is split because C is a hexadecimal digit and would be read as part of the
    // escape.
    EXPECT_EQ(LowerText("\xC9"
                        "COLE \x8A"),
              "\xE9"
              "cole \x9A"); // Windows-1252 É, Š
}

// On a Polish board (system page 1250) 8-bit texts are in 1250, but folding
// reads the letters of Windows-1252, whose table it has: the byte of "č" in
// 1250 is that of "è" in 1252 and must not fold to "e".
TEST(TextUtils, FoldingKeepsToWindows1252WhateverTheSystemPage) {
    testsupport::ScopedSystemCodePage polish(1250);
    EXPECT_EQ(ChangeCase(u"Čačák Été", 3), u" a ak Ete");
    // Lowering, unlike folding, does follow the system page: 0xA3 is a letter in 1250 but the
    // pound sign in 1252.
    EXPECT_EQ(LowerText("\xA3\xD3"
                        "D\x8F"),
              "\xB3\xF3"
              "d\x9F");
}

TEST(TextUtils, FoldAccentsKeepsPlainLettersOnly) {
    struct Row {
        AnsiString bytes, expected;
    };
    // The table is not symmetrical: 0xE0 folds to "a", but its capital 0xC0 becomes a blank.
    // Digits, blanks and hyphens pass through.
    const Row rows[] = {
        {"\xC2\xC4\xC5\xC7\xC9\xCA\xCB\xCE\xCF\xD1\xD4\xD6\xDB\xDC", "AAACEEEIINOOUU"},
        {"\xE0\xE1\xE2\xE4\xE5\xE7\xE8\xE9\xEA\xEB\xEC\xED\xEE\xEF\xF1\xF2\xF3\xF4\xF6\xF9\xFA"
         "\xFB\xFC",
         "aaaaaceeeeiiiinoooouuuu"},
        {"\xC0\xC1\xC8\xCC\xCD\xD2\xD3\xD9\xDA\xC3\xE3\xF5\xDF\xE6\xF8\xFD\xFF\x80\x9A",
         AnsiString(19, ' ')},
        {"az?Z09 -", "az Z09 -"},
    };
    for (const Row& row : rows) {
        AnsiString text = row.bytes;
        FoldAccents(&text);
        EXPECT_EQ(text, row.expected);
    }
}

TEST(TextUtils, SexTexts) {
    struct Row {
        WideString text;
        bool male, female;
    };
    // The two answers are not opposites: an empty or unknown text is neither, so a false from one
    // says nothing about the other.
    const Row rows[] = {
        {u"Homme", true, false}, {u"Herr", true, false},  {u"male", true, false},
        {u"M", true, false},     {u"Dame", false, true},  {u"Femme", false, true},
        {u"Frau", false, true},  {u"Woman", false, true}, {u"lady", false, true},
        {u"", false, false},     {u"X", false, false},    {u"Élodie", false, false},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(IsMaleText(row.text), row.male) << ::testing::PrintToString(row.text);
        EXPECT_EQ(IsFemaleText(row.text), row.female) << ::testing::PrintToString(row.text);
    }
}

TEST(TextUtils, Utf8BothWays) {
    EXPECT_EQ(WideToUtf8(u"é€"), "\xC3\xA9\xE2\x82\xAC");
    EXPECT_EQ(Utf8ToWide("\xC3\xA9\xE2\x82\xAC"), u"é€");
    // The valid "A" is lost too: a malformed text gives an empty result, not a partial one.
    EXPECT_EQ(Utf8ToWide("A\xC3"), u""); // cut sequence
}

} // namespace
