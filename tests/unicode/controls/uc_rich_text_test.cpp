// The rich text reader and writer of the wide rich edit: the characters of
// symbol words, code pages and table cells, and the formats it keeps.
#include <gtest/gtest.h>

#include "unicode/controls/uc_rich_text.h"

namespace {

TEST(RichTextReader, SymbolsCodePagesAndCells) {
    const struct {
        const char* Rtf;
        WideString Text;
    } cases[] = {
        {"{\\rtf1 don\\rquote t \\lquote x}", u"don\u2019t \u2018x"},
        {"{\\rtf1 \\ldblquote a\\rdblquote\\emdash b\\endash c\\bullet d}",
         u"\u201Ca\u201D\u2014b\u2013c\u2022d"},
        {"{\\rtf1 \\emspace\\enspace\\~.}", u"\u2003\u2002\u00A0."},
        // \'hh in the document's code page, else in its font's character set.
        {"{\\rtf1\\ansi\\ansicpg1251 \\'e0\\'e1}", u"\u0430\u0431"},
        {"{\\rtf1\\ansi\\ansicpg1252 \\'e0\\'e1}", u"\u00E0\u00E1"},
        {"{\\rtf1\\ansi{\\fonttbl{\\f0\\fcharset0 Arial;}{\\f1\\fcharset204 Arial;}}\\f0 \\'e0\\f1 "
         "\\'e0}",
         u"\u00E0\u0430"},
        {"{\\rtf1\\ansi\\ansicpg932 \\'93\\'8c}", u"\u6771"},
        // An unknown code page leaves Windows-1252.
        {"{\\rtf1\\ansi\\ansicpg99999 \\'e9}", u"\u00E9"},
        // The fallback of \uN is bytes, \'hh one each.
        {"{\\rtf1\\uc1 \\u1072\\'e0b\\uc2 \\u1073\\'e1\\'e1c}", u"\u0430b\u0431c"},
        // Cells apart by a tab, rows by a break.
        {"{\\rtf1\\trowd\\cellx1000\\cellx2000\\intbl A\\cell B\\cell\\row\\pard after\\par}",
         u"A\tB\r\nafter\r\n"},
        {"{\\rtf1\\trowd\\intbl \\cell x\\cell\\row}", u"\tx\r\n"},
        // Binary data of a picture and ignorable destinations hold no text.
        {"{\\rtf1 a{\\pict\\bin4 {}\\}}b{\\*\\blah x}{\\field{\\*\\fldinst HYPERLINK "
         "y}{\\fldrslt link}}}",
         u"ablink"},
        // The old bullet text goes; the bullet is the paragraph's numbering.
        {"{\\rtf1{\\pntext\\'B7\\tab}{\\*\\pn\\pnlvlblt{\\pntxtb\\'B7}}item}", u"item"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RichTextToText(c.Rtf), c.Text) << c.Rtf;
}

// A font's name in the font table: its \'hh bytes in the font's own
// character set, a \uN without its fallback; a name written is read back.
TEST(RichTextReader, FontNamesInTheirCharacterSetAndBackAsWritten) {
    const struct {
        const char* Rtf;
        WideString Name;
    } cases[] = {
        {"{\\rtf1\\ansi\\ansicpg1252{\\fonttbl{\\f0\\fnil\\fcharset128 "
         "\\'82\\'6c\\'82\\'72 \\'96\\'be\\'92\\'a9;}}\\f0 x}",
         u"\uFF2D\uFF33 \u660E\u671D"},
        {"{\\rtf1{\\fonttbl{\\f0\\fnil Zo\\u235?\\u776? Sans;}}\\f0 x}", u"Zo\u00EB\u0308 Sans"},
        {"{\\rtf1{\\fonttbl{\\f0 a\\u59?b;}}\\f0 x}", u"a;b"},
    };
    for (const auto& c : cases) {
        const TRichDocument document = RichTextToDocument(c.Rtf);
        ASSERT_EQ(document.Paragraphs[0].Runs.size(), 1u) << c.Rtf;
        EXPECT_EQ(document.Paragraphs[0].Runs[0].Format.Name, c.Name) << c.Rtf;
        EXPECT_EQ(RichTextToDocument(DocumentToRichText(document)), document) << c.Rtf;
    }
}

TEST(RichTextReader, DeepGroupsShareTheDeepestState) {
    const std::string rtf =
        "{\\rtf1 " + std::string(5000, '{') + "\\b x" + std::string(5000, '}') + " y}";
    const TRichDocument document = RichTextToDocument(rtf);
    ASSERT_EQ(document.Paragraphs.size(), 1u);
    const auto& runs = document.Paragraphs[0].Runs;
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].Text, u"x");
    EXPECT_TRUE(runs[0].Format.Bold);
    EXPECT_EQ(runs[1].Text, u" y");
    EXPECT_FALSE(runs[1].Format.Bold);
}

} // namespace
