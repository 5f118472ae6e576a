/*
 * Checks the text helpers: searching and replacing, line breaks and wrapping, lists packed into
 * one string, and character classes. Most tests are tables in which each row isolates one rule and
 * is named in the failure message. Two of the helpers are checked against each other, since the
 * length computed for converted line breaks must equal the length of the converted text.
 */
#include "unicode/text/wide_text_utils.h"

#include <gtest/gtest.h>

namespace {

TEST(WideTextUtilsTest, LastCharAndTextPos) {
    EXPECT_EQ(UcWideLastChar(u"abc"), u'c');
    EXPECT_EQ(UcWideLastChar(u""), 0);
    // The pattern comes first and the text second. Case is ignored and positions count from 1, so
    // "été" is found at 4 and 0 means absent.
    EXPECT_EQ(WideTextPos(u"ÉTÉ", u"un été chaud"), 4);
    EXPECT_EQ(WideTextPos(u"hiver", u"un été chaud"), 0);
}

TEST(WideTextUtilsTest, Replace) {
    struct TReplaceCase {
        const char* Name;
        WideString Text;
        WideString Old;
        WideString New;
        unsigned Flags;
        bool WholeWord;
        WideString Result;
    };
    // The search goes on after the inserted text, so replacing "a" by "aa" ends. A match refused
    // for lying inside a word does not use up the single replacement: in "cats cat" the second
    // word is changed. An empty pattern matches nowhere.
    const TReplaceCase cases[] = {
        {"first_only", u"a-a-a", u"a", u"b", 0, false, u"b-a-a"},
        {"all", u"a-a-a", u"a", u"bc", rfReplaceAll, false, u"bc-bc-bc"},
        {"case_sensitive_misses", u"Abc abc", u"ABC", u"x", rfReplaceAll, false, u"Abc abc"},
        {"ignore_case_keeps_the_rest", u"Le Chat et le CHAT", u"chat", u"chien",
         rfReplaceAll | rfIgnoreCase, false, u"Le chien et le chien"},
        {"ignore_case_accented", u"été ÉTÉ", u"été", u"x", rfReplaceAll | rfIgnoreCase, false,
         u"x x"},
        {"whole_word_skips_inside", u"cat concat cat.", u"cat", u"dog", rfReplaceAll, true,
         u"dog concat dog."},
        {"whole_word_at_start", u"cat,cats", u"cat", u"dog", rfReplaceAll, true, u"dog,cats"},
        {"whole_word_first_only_skips_inner", u"cats cat", u"cat", u"dog", 0, true, u"cats dog"},
        {"empty_pattern", u"abc", u"", u"x", rfReplaceAll, false, u"abc"},
        {"empty_text", u"", u"a", u"x", rfReplaceAll, false, u""},
        {"replacement_contains_pattern", u"aa", u"a", u"aa", rfReplaceAll, false, u"aaaa"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(Uc_WideStringReplace(c.Text, c.Old, c.New, c.Flags, c.WholeWord), c.Result);
    }
}

TEST(WideTextUtilsTest, RichTextHeader) {
    EXPECT_TRUE(IsRTF(u"{\\rtf1\\ansi}"));
    EXPECT_TRUE(IsRTF(u"{URTF"));
    // The header must be complete, and this one lacks its last letter.
    EXPECT_FALSE(IsRTF(u"{\\rt"));
    EXPECT_FALSE(IsRTF(u"rtf"));
}

TEST(WideTextUtilsTest, LineBreaks) {
    struct TBreakCase {
        const char* Name;
        WideString Text;
        TUcTextLineBreakStyle Style;
        WideString Result;
    };
    // A CR followed by LF is one break, but LF followed by CR is two. U+2028 also counts as a
    // break.
    const TBreakCase cases[] = {
        {"to_crlf", u"a\nb\rc\r\nd", tlbsCRLF, u"a\r\nb\r\nc\r\nd"},
        {"line_separator_to_crlf", u"a\u2028b", tlbsCRLF, u"a\r\nb"},
        {"lf_cr_is_two_breaks", u"a\n\rb", tlbsLF, u"a\n\nb"},
        {"to_lf", u"a\r\nb\rc", tlbsLF, u"a\nb\nc"},
        {"to_cr", u"a\r\nb\n", tlbsCR, u"a\rb\r"},
        {"nothing_to_do", u"abc", tlbsCRLF, u"abc"},
        {"empty", u"", tlbsCRLF, u""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(UcAdjustLineBreaks(c.Text, c.Style), c.Result);
        // An exact length lets a buffer be sized before the conversion.
        EXPECT_EQ(UcAdjustLineBreaksLength(c.Text, c.Style), static_cast<int>(c.Result.size()));
    }
}

TEST(WideTextUtilsTest, WrapText) {
    struct TWrapCase {
        const char* Name;
        WideString Text;
        int MaxCol;
        WideString Result;
    };
    // A line is cut after a blank or hyphen, which stays at its end and counts towards the limit:
    // "The quick " is exactly 10 long. What cannot be cut stays whole beyond the limit, such as
    // the 16 letters under a limit of 5 or the quoted passage of 13 under 6.
    const TWrapCase cases[] = {
        {"short_line_unchanged", u"abc def", 10, u"abc def"},
        {"cut_after_last_blank", u"The quick brown fox jumps", 10,
         u"The quick \r\nbrown fox \r\njumps"},
        {"cut_after_hyphen", u"Jean-Pierre Dupont", 8, u"Jean-\r\nPierre \r\nDupont"},
        {"no_break_possible", u"abcdefghijklmnop", 5, u"abcdefghijklmnop"},
        {"never_inside_quotes", u"say 'a b c d e f' now", 6, u"say \r\n'a b c d e f' \r\nnow"},
        {"existing_break_kept", u"ab\r\ncd ef", 10, u"ab\r\ncd ef"},
        {"empty", u"", 10, u""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(WideWrapText(c.Text, c.MaxCol), c.Result);
    }
    // This form takes its own break text and break characters. Each "aa;" has 3 of the 4 columns,
    // and the next pair would pass the limit.
    EXPECT_EQ(WideWrapText(u"aa;bb;cc", u"|", ";", 4), u"aa;|bb;|cc");
}

TEST(WideTextUtilsTest, NullSeparatedLists) {
    // Two terminators in a row end the list, so "zz" must never show up in a result.
    const char16_t list[] = u"ab\0c\0\0zz";
    // The six units include both closing terminators, so the copy is again a complete list.
    EXPECT_EQ(ExtractStringArrayStr(list), WideString(u"ab\0c\0\0", 6));
    const char16_t* p = list;
    EXPECT_EQ(ExtractStringFromStringArray(p), u"ab");
    // The pointer has moved past the item's terminator, to the start of "c".
    EXPECT_EQ(p, list + 3);
    EXPECT_EQ(ExtractStringsFromStringArray(list), (std::vector<WideString>{u"ab", u"c"}));

    const char16_t* q = u"x,y";
    EXPECT_EQ(ExtractStringFromStringArray(q, u','), u"x");
    EXPECT_EQ(ExtractStringFromStringArray(q, u','), u"y");
    // After the last item the pointer rests on the terminator instead of passing it, so a loop can
    // stop there.
    EXPECT_EQ(*q, 0);
    // An empty item ends the list with any separator, which is why "z" is lost.
    EXPECT_EQ(ExtractStringsFromStringArray(u"x,y,,z", u','),
              (std::vector<WideString>{u"x", u"y"}));
    EXPECT_EQ(ExtractStringArrayStr(u""), WideString(1, 0));
}

TEST(WideTextUtilsTest, CharacterClasses) {
    EXPECT_TRUE(IsWideCharUpper(u'É'));
    EXPECT_TRUE(IsWideCharLower(u'ж'));
    EXPECT_TRUE(IsWideCharDigit(u'7'));
    EXPECT_TRUE(IsWideCharSpace(u'\t'));
    EXPECT_TRUE(IsWideCharPunct(u','));
    EXPECT_TRUE(IsWideCharCntrl(u'\x01'));
    EXPECT_TRUE(IsWideCharBlank(u' '));
    EXPECT_TRUE(IsWideCharXDigit(u'f'));
    // This letter counts as alphabetic although it has no upper case of one unit in the usual
    // mapping.
    EXPECT_TRUE(IsWideCharAlpha(u'ß'));
    EXPECT_TRUE(IsWideCharAlphaNumeric(u'3'));
    EXPECT_FALSE(IsWideCharAlphaNumeric(u'-'));
    EXPECT_FALSE(IsWideCharUpper(u'1'));
}

} // namespace
