/*
 * Checks a parameter store that holds several numbered formats side by side, in a database table
 * or in the sections of an INI file. SetNumEdit selects the format that later reads and writes
 * apply to, so it has to come first; until then they are refused with a trace. CopyFrom carries
 * formats between the two kinds of storage, where a section name is the prefix followed by the
 * number. The tests look at rows and sections from outside the tested object to see where each
 * value landed.
 */
#include "racedb/kvdb_editing_format.h"

#include <gtest/gtest.h>

#include <string>

#include "fixtures/table_schemas.h"
#include "racedb/ini_file.h"
#include "racedb/kvdb.h"
#include "racedb/timing_program.h"
#include "support/ini_bytes.h"
#include "support/temp_dir.h"
#include "support/trace_capture.h"

namespace {

using testsupport::IniBytes;
using testsupport::TimingProgram;

class KVDbEditingFormatTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Db.Open(Dir.Wide("race.kvdb"), true));
        Formats.SetDb(&Db);
        ASSERT_TRUE(Formats.Create());
    }
    // Opens a new connection for each call, so it sees what has been committed to the file and
    // keeps no state between checks.
    TimingProgram Other() { return TimingProgram(Dir.Narrow("race.kvdb")); }
    // Sorting in the inner query gives the joined text a steady order, by number and then name:
    // format 3 comes before 12, as it would not if compared as text.
    std::string Rows() {
        return Other().Query("SELECT group_concat(C_NUMEDIT || ':' || C_PARAM || '=' || C_VALUE, "
                             "' ') FROM (SELECT * FROM TEDITINGFORMATS ORDER BY C_NUMEDIT, "
                             "C_PARAM)");
    }

    testsupport::TempDir Dir;
    TKVDb Db;
    TKVDbEditingFormat Formats{0, "TEDITINGFORMATS", "EditingFormats"};
};

TEST_F(KVDbEditingFormatTest, ReadsAndWritesOnlyTheSelectedFormat) {
    EXPECT_EQ(Other().Query("SELECT sql FROM sqlite_master WHERE name = 'TEDITINGFORMATS'"),
              fixtures::EditingFormatsSql());
    testsupport::TraceCapture log;
    // No format is selected yet, so the value is not stored under some default number; the write
    // and the read after it each leave a trace.
    Formats.SetIntValue("COLUMNS", 4);
    EXPECT_EQ(log.Texts().back(), u"TKVDbEditingFormat Error (SetValueEx): idx not defined");
    EXPECT_EQ(Formats.GetValueEx("COLUMNS"), "");
    EXPECT_EQ(log.Texts().back(), u"TKVDbEditingFormat Error (GetValueEx): idx not defined");

    Formats.SetNumEdit(12);
    Formats.SetIntValue("COLUMNS", 4);
    Formats.SetValueEx("TITLE", "l'étape\r\nfinale");
    Formats.SetNumEdit(3);
    Formats.SetIntValue("COLUMNS", 6);
    // Both formats have a COLUMNS of their own, and the line break in the title survives in the
    // table.
    EXPECT_EQ(Rows(), "3:COLUMNS=6 12:COLUMNS=4 12:TITLE=l'étape\r\nfinale");
    EXPECT_EQ(Formats.GetIntValue("COLUMNS", 0), 6);
    Formats.SetNumEdit(12);
    EXPECT_EQ(Formats.GetIntValue("COLUMNS", 0), 4);
    EXPECT_EQ(Formats.GetValueEx("TITLE"), "l'étape\r\nfinale");
    // Number 0 selects nothing, so reads are empty again although two formats exist.
    Formats.SetNumEdit(0);
    EXPECT_EQ(Formats.GetValueEx("COLUMNS"), "");

    Formats.UseCache(true, true);
    EXPECT_EQ(log.Texts().back(), u"TKVDbEditingFormat Error (UseCache) : not permit");
    EXPECT_FALSE(Formats.UpdateCache());
    // Clears both formats although neither is selected.
    Formats.DeleteAllEx();
    EXPECT_EQ(Rows(), "");
}

TEST_F(KVDbEditingFormatTest, FormatsCopyBetweenIniSectionsAndTables) {
    // Sections 1 and 12 are to be copied. "Other" lacks the prefix and "EditingFormatsX" has no
    // number after it, so their titles must not turn up in the table.
    testsupport::WriteBytes(
        Dir.Path() / "formats.ini",
        IniBytes({u"[EditingFormats1]", u"TITLE=Results", u"COLUMNS=5", u"[Other]", u"TITLE=no",
                  u"[EditingFormatsX]", u"TITLE=no", u"[EditingFormats12]", u"COLUMNS=7"}));
    TKVIniFile file(Dir.Wide("formats.ini"));
    TKVDbEditingFormat inFile(0, "", "EditingFormats");
    inFile.SetIniFile(&file);

    Formats.CopyFrom(inFile);
    EXPECT_EQ(Rows(), "1:COLUMNS=5 1:TITLE=Results 12:COLUMNS=7");
    // The copy selects each format in turn on both sides and leaves them on the last one, 12.
    // Callers have to select again afterwards, as the next step does.
    EXPECT_EQ(Formats.GetNumEdit(), 12);
    EXPECT_EQ(inFile.GetNumEdit(), 12);
    Formats.SetNumEdit(1);
    Formats.SetWideValue("TITLE", u"Résultats");

    TKVIniFile copyFile(Dir.Wide("copy.ini"));
    // Uses another prefix, so format 12 lands in section "Layouts12": the number is carried over,
    // the section name is not.
    TKVDbEditingFormat copy(0, "", "Layouts");
    copy.SetIniFile(&copyFile);
    copy.CopyFrom(Formats);
    copy.SetNumEdit(1);
    EXPECT_EQ(copy.GetWideValue("TITLE"), u"Résultats");
    // An INI value takes one line, so the text after the line break is lost, unlike in the table.
    copy.SetValueEx("NOTE", "one\r\ntwo");
    EXPECT_EQ(copy.GetValueEx("NOTE"), "one");
    // A second object reads the file from disk, which shows that the copied values were really
    // saved.
    TKVIniFile reread(Dir.Wide("copy.ini"));
    EXPECT_EQ(reread.ReadString(u"Layouts12", u"COLUMNS", u""), u"7");

    // A plain parameter store over the same file brings no formats along: the title checked at the
    // end is still "Résultats", while section 1 of that file says "Results".
    TKVDbParameters plain(0, "TEDITINGFORMATS", "EditingFormats");
    plain.SetIniFile(&file);
    copy.CopyFrom(plain);
    EXPECT_EQ(reread.ReadString(u"Layouts1", u"COLUMNS", u""), u"5");
    testsupport::TraceCapture log;
    copy.DeleteAllEx();
    EXPECT_EQ(log.Texts().back(),
              u"TKVDbEditingFormat Error (DeleteAllEx) : not permit with file mode");
    EXPECT_EQ(copy.GetValueEx("TITLE"), "Résultats");
}

} // namespace
