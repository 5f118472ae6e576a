/*
 * Checks the translation table, from the marks found in one text to the comparison of a whole
 * table with the French list. FormatTable and ParseTable are tried as a round trip, then
 * ParseTable alone on lines it must refuse. CheckTable and CollectTexts are given small hand-made
 * inputs and judged by their exact messages. Unreadable or conflicting entries are gathered as
 * strings in a problems list, while the entries that could be read still come back in the table.
 */
#include "lang/language_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lang/format_marks.h"

namespace {

using lang::TTextTable;
using TLines = std::vector<std::string>;

TEST(FormatMarks, ConversionsInOrderThenAccelerators) {
    // The marks come grouped rather than by position: "&Ouvrir %s" gives "%s" before "&". A
    // doubled "%%" or "&&" gives no mark, nor does a percent or an ampersand followed by a blank.
    const struct {
        const char* Text;
        TLines Marks;
    } cases[] = {
        {"Inter %d", {"%d"}},
        {"%s Finale", {"%s"}},
        {"Le transpondeur %d ... numéro %d ... %d ?", {"%d", "%d", "%d"}},
        {"Event%03d.kvdb and %-5.2f", {"%03d", "%-5.2f"}},
        {"100 %% sur 5 % ou % s", {}},
        {"&Charger", {"&"}},
        {"Durand && Fils & Co", {}},
        {"&Ouvrir %s", {"%s", "&"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(lang::FormatMarks(c.Text), c.Marks) << c.Text;
}

TEST(LanguageTable, ReadsWhatItWritesAndOrdersNumbersByValue) {
    const TTextTable texts = {
        {{"Common", "1234"}, "beaucoup"},
        {{"Common", "611"}, "Inter %d"},
        {{"Common", "007"}, " blanks at both ends "},
        {{"CommonSki", "Gate"}, "Back\\slash, tab\tand\nline"},
        {{"Common", "Name"}, "after the numbers"},
    };
    // The expected text fixes the padding too: sections are filled to the longest, "CommonSki",
    // plus two blanks, and names to four characters plus two. Compared as strings, "1234" would
    // come before "611".
    const std::string written = lang::FormatTable(texts, "Heading\n\nsecond line");
    EXPECT_EQ(written, "# Heading\n"
                       "#\n"
                       "# second line\n"
                       "Common     007   \\sblanks at both ends\\s\n"
                       "Common     611   Inter %d\n"
                       "Common     1234  beaucoup\n"
                       "Common     Name  after the numbers\n"
                       "CommonSki  Gate  Back\\\\slash, tab\\tand\\nline\n");
    std::vector<std::string> problems;
    EXPECT_EQ(lang::ParseTable(written, "t.txt", problems), texts);
    EXPECT_EQ(problems, TLines{});
}

TEST(LanguageTable, NamesTheLinesItCannotRead) {
    std::vector<std::string> problems;
    // Blank and comment lines still count in the numbering, so the first refused line is number 4.
    // The repeated key 001 keeps its first text, "Ok".
    const TTextTable table = lang::ParseTable("Common 001 Ok\r\n"
                                              "  # a comment\n"
                                              "\n"
                                              "Common 002\n"
                                              "Common 001 OK again\n"
                                              "Common 003 a \\q escape\n"
                                              "Common\t004\tTabs  and  inner  blanks\t\n",
                                              "en.txt", problems);
    EXPECT_EQ(table, (TTextTable{{{"Common", "001"}, "Ok"},
                                 {{"Common", "004"}, "Tabs  and  inner  blanks"}}));
    EXPECT_EQ(problems,
              (TLines{"en.txt:4: not \"section name text\"", "en.txt:5: Common 001 is given twice",
                      "en.txt:6: a backslash that is none of \\n \\r \\t \\s \\\\"}));
}

TEST(LanguageTable, ATableLacksStaleOrMisMarkedTexts) {
    const TTextTable list = {
        {{"Common", "001"}, "Ok"},
        {{"Common", "611"}, "Inter %d"},
        {{"Common", "633"}, "Le transpondeur %d est affecté au numéro %d."},
        {{"Menu", "Load"}, "&Charger"},
    };
    const TTextTable table = {
        {{"Common", "611"}, "Split"},
        {{"Common", "633"}, "Transponder %d is assigned to bib %d."},
        {{"Menu", "Load"}, "Load"},
        {{"Common", "999"}, "Gone"},
    };
    // Problems follow the order of the list, and the stale keys of the table come last. Common 633
    // passes because both texts hold %d twice.
    EXPECT_EQ(lang::CheckTable(list, table, "en.txt"),
              (TLines{"en.txt: missing, to translate: Common 001 Ok",
                      "en.txt: Common 611 has the marks none where the French \"Inter %d\" has %d",
                      "en.txt: Menu Load has the marks none where the French \"&Charger\" has &",
                      "en.txt: Common 999 is a text the program no longer asks for"}));
}

TEST(LanguageTable, OneKeyHoldsOneFrenchText) {
    lang::TTextScan scan;
    // The same text at a second place is no conflict, so b.cpp:9 stays silent. The message cites
    // a.cpp:3, where the kept text was first seen.
    scan.Uses = {{"Common", "611", "Inter %d", "a.cpp:3"},
                 {"Common", "611", "Inter %d", "b.cpp:9"},
                 {"Common", "611", "Int. %d", "c.cpp:5"}};
    std::vector<std::string> problems;
    EXPECT_EQ(lang::CollectTexts(scan, problems), (TTextTable{{{"Common", "611"}, "Inter %d"}}));
    EXPECT_EQ(problems, TLines{"c.cpp:5: Common 611 is asked with \"Int. %d\" here and with "
                               "\"Inter %d\" at a.cpp:3: one key holds one text"});
}

} // namespace
