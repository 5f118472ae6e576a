// The rich text reader and writer of the wide rich edit: the characters of
// symbol words, code pages and table cells, and the formats it keeps.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <random>
#include <string>

#include "platform/rtl/utf.h"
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

// What a document holds, to compare with the reader's bounds.
struct TBuilt {
    size_t Paragraphs = 0, Runs = 0, RunsInParagraph = 0, Characters = 0, CharactersInParagraph = 0,
           NameLength = 0;
};

TBuilt BuiltOf(const TRichDocument& document) {
    TBuilt built;
    built.Paragraphs = document.Paragraphs.size();
    for (const TRichParagraph& paragraph : document.Paragraphs) {
        size_t characters = 0;
        for (const TRichRun& run : paragraph.Runs) {
            characters += run.Text.size();
            built.NameLength = std::max(built.NameLength, run.Format.Name.size());
        }
        built.Runs += paragraph.Runs.size();
        built.RunsInParagraph = std::max(built.RunsInParagraph, paragraph.Runs.size());
        built.Characters += characters;
        built.CharactersInParagraph = std::max(built.CharactersInParagraph, characters);
    }
    return built;
}

std::string Repeated(const std::string& piece, size_t times) {
    std::string text;
    text.reserve(piece.size() * times);
    for (size_t i = 0; i < times; ++i)
        text += piece;
    return text;
}

// Each bound: a document that reaches it is read, and holds that much;
// one more and it is refused, the message naming the bound.
TEST(RichTextReader, ADocumentAtEachBoundIsReadAndOnePastItRefused) {
    const TRichTextBounds bounds;
    const std::string runs500 = Repeated("a{\\b a}", 250);
    const struct {
        const char* Name;
        size_t Bound;
        std::function<std::string(bool past)> Make;
        // The document read at the bound holds that much.
        std::function<bool(const TRichDocument&)> Holds;
    } cases[] = {
        {"paragraphs", bounds.Paragraphs,
         [&](bool past) {
             return "{\\rtf1 " + Repeated("\\par ", bounds.Paragraphs - 1 + past) + "}";
         },
         [&](const TRichDocument& d) { return BuiltOf(d).Paragraphs == bounds.Paragraphs; }},
        {"runs", bounds.Runs,
         [&](bool past) {
             return "{\\rtf1 " + Repeated(runs500 + "\\par ", bounds.Runs / 500) +
                    (past ? "{\\i a}" : "") + "}";
         },
         [&](const TRichDocument& d) { return BuiltOf(d).Runs == bounds.Runs; }},
        {"runs in a paragraph", bounds.RunsInParagraph,
         [&](bool past) { return "{\\rtf1 " + runs500 + (past ? "{\\i a}" : "") + "}"; },
         [&](const TRichDocument& d) {
             return BuiltOf(d).RunsInParagraph == bounds.RunsInParagraph;
         }},
        {"characters", bounds.Characters,
         [&](bool past) {
             const std::string paragraph(bounds.CharactersInParagraph, 'x');
             return "{\\rtf1 " +
                    Repeated(paragraph + "\\par ", bounds.Characters / paragraph.size()) +
                    (past ? "y" : "") + "}";
         },
         [&](const TRichDocument& d) { return BuiltOf(d).Characters == bounds.Characters; }},
        {"characters in a paragraph", bounds.CharactersInParagraph,
         [&](bool past) {
             return "{\\rtf1 " + std::string(bounds.CharactersInParagraph + past, 'x') + "}";
         },
         [&](const TRichDocument& d) {
             return BuiltOf(d).CharactersInParagraph == bounds.CharactersInParagraph;
         }},
        {"fonts", bounds.TableEntries,
         [&](bool past) {
             std::string table;
             for (size_t i = 0; i < bounds.TableEntries + past; ++i)
                 table += "{\\f" + std::to_string(i) + " F" + std::to_string(i) + ";}";
             return "{\\rtf1{\\fonttbl" + table + "}\\f999 x}";
         },
         [](const TRichDocument& d) { return d.Paragraphs[0].Runs[0].Format.Name == u"F999"; }},
        {"colours", bounds.TableEntries,
         [&](bool past) {
             return "{\\rtf1{\\colortbl" +
                    Repeated("\\red1\\green2\\blue3;", bounds.TableEntries + past) + "}\\cf999 x}";
         },
         [](const TRichDocument& d) { return d.Paragraphs[0].Runs[0].Format.Color == 0x030201; }},
        {"a font's name", bounds.NameLength,
         [&](bool past) {
             return "{\\rtf1{\\fonttbl{\\f0 " + std::string(bounds.NameLength + past, 'n') +
                    ";}}\\f0 x}";
         },
         [&](const TRichDocument& d) { return BuiltOf(d).NameLength == bounds.NameLength; }},
        {"control words", bounds.ControlWords,
         [&](bool past) {
             return "{\\rtf1" + Repeated("\\b", bounds.ControlWords - 1 + past) + " x}";
         },
         [](const TRichDocument& d) { return d.Paragraphs[0].Runs[0].Format.Bold; }},
        {"lines of a plain text", bounds.Paragraphs,
         [&](bool past) { return std::string(bounds.Paragraphs - 1 + past, '\n'); },
         [&](const TRichDocument& d) { return BuiltOf(d).Paragraphs == bounds.Paragraphs; }},
        {"a line of a plain text", bounds.CharactersInParagraph,
         [&](bool past) { return std::string(bounds.CharactersInParagraph + past, 'x'); },
         [&](const TRichDocument& d) {
             return BuiltOf(d).CharactersInParagraph == bounds.CharactersInParagraph;
         }},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(c.Holds(RichTextToDocument(c.Make(false)))) << c.Name;
        try {
            RichTextToDocument(c.Make(true));
            ADD_FAILURE() << c.Name << ": one past the bound was read";
        } catch (const ERichTextTooLarge& e) {
            EXPECT_NE(rtl::Utf16ToUtf8(e.Message()).find("(" + std::to_string(c.Bound) + " "),
                      std::string::npos)
                << e.what();
        }
    }
}

// What fuzzing found holding the window and filling the memory, though
// under the clipboard's 64 MiB: refused, its text too, as soon as a bound
// is passed.
TEST(RichTextReader, FortyMegabytesOfParagraphMarksAndRandomBytesAreRefused) {
    const auto refused = [](const std::string& input, const char* what) {
        EXPECT_THROW(RichTextToDocument(input), ERichTextTooLarge) << what;
        EXPECT_THROW(RichTextToText(input), ERichTextTooLarge) << what;
    };
    refused("{\\rtf1 " + Repeated("\\par ", 8'000'000) + "}", "paragraph marks");
    // 60 MiB of random bytes behind the mark of rich text, then without it.
    const std::string mark = "{\\rtf1 ";
    std::mt19937_64 random(86);
    std::string noise(mark.size() + (60u << 20), '\0');
    for (size_t at = 0; at + 8 <= noise.size(); at += 8) {
        const uint64_t bytes = random();
        std::memcpy(noise.data() + at, &bytes, 8);
    }
    const std::string plainStart = noise.substr(0, mark.size());
    noise.replace(0, mark.size(), mark);
    refused(noise, "random bytes as rich text");
    noise.replace(0, mark.size(), plainStart);
    refused(noise, "random bytes");
}

} // namespace
