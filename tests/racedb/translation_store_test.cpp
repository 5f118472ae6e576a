/*
 * Checks how TKVMessage answers GetText from the TMESSAGE table of a language file and falls back
 * to the default text passed by the caller. The fixture writes and reads that file through
 * short-lived TimingProgram connections, so a test can compare what is on disk with what the store
 * answers. Order matters: a text is put after Open has made the tables and before the first
 * GetText of its key, because the answer is then kept until the next Open. The last test leaves
 * the fixture and drives the process-wide store through its free functions.
 */
#include "racedb/translation_store.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "foundation/translation_store_slot.h"
#include "platform/rtl/clock.h"
#include "racedb/kvdb.h"
#include "racedb/kvdb_retry.h"
#include "racedb/timing_program.h"
#include "support/temp_dir.h"
#include "support/trace_capture.h"

namespace {

class KVMessageTest : public ::testing::Test {
protected:
    void OpenStore(bool maintenance = false) { Store.Open(Dir.Wide("fr.kvlg"), maintenance); }
    // Deletes before inserting, so a section and name keep a single row. The texts are pasted into
    // the SQL and must hold no apostrophe. The connection closes on return and leaves no lock
    // behind.
    void Put(const std::string& section, const std::string& name, const std::string& value) {
        testsupport::TimingProgram other(Dir.Narrow("fr.kvlg"));
        other.Exec("DELETE FROM TMESSAGE WHERE C_SECTION='" + section + "' AND C_NAME='" + name +
                   "'");
        other.Exec("INSERT INTO TMESSAGE VALUES('" + section + "','" + name + "','" + value + "')");
    }
    // Gives an empty string both for a missing row and for an empty value.
    std::string Stored(const std::string& section, const std::string& name) {
        testsupport::TimingProgram other(Dir.Narrow("fr.kvlg"));
        return other.Query("SELECT C_VALUE FROM TMESSAGE WHERE C_SECTION='" + section +
                           "' AND C_NAME='" + name + "'");
    }

    // Declared before Store and so destroyed after it: the folder outlives the store that has a
    // file in it.
    testsupport::TempDir Dir;
    TKVMessage Store;
};

TEST_F(KVMessageTest, ANewLanguageFileGetsItsTablesAndOverridesTheFrenchDefaults) {
    EXPECT_EQ(Store.GetText("Common", "802", u"x"), u"x");
    OpenStore();
    TKVDb file;
    ASSERT_TRUE(file.Open(Dir.Wide("fr.kvlg"), false));
    EXPECT_TRUE(file.IsTableCreate("TMESSAGE"));
    EXPECT_TRUE(file.IsTableCreate("TKEYVALUES"));
    EXPECT_TRUE(file.IsTableCreate("TUPDATEVALUES"));
    Put("Common", "802", "Parameters changed é");
    // An empty stored text counts as no translation, so 001 still answers its default below.
    Put("Common", "001", "");
    EXPECT_EQ(Store.GetText("Common", "802", u"x"), u"Parameters changed é");
    EXPECT_EQ(Store.GetText("Common", "001", u"Ok"), u"Ok");
    EXPECT_EQ(Store.GetText("Common", "062", u"Avertissement"), u"Avertissement");
    // The apostrophe in the section must not break the lookup; it simply finds nothing.
    EXPECT_EQ(Store.GetText("Co'mmon", "062", u"Avertissement"), u"Avertissement");
}

TEST_F(KVMessageTest, ATextIsReadOncePerOpenFile) {
    OpenStore();
    Put("A.B", "C", "first");
    Put("A", "B.C", "second");
    EXPECT_EQ(Store.GetText("A.B", "C", u"d"), u"first");
    EXPECT_EQ(Store.GetText("A", "B.C", u"d"), u"first"); // one cache key "A.B.C"
    // Changes the row behind the store's back: the kept answer stays until the second OpenStore
    // drops it.
    Put("A.B", "C", "changed");
    EXPECT_EQ(Store.GetText("A.B", "C", u"d"), u"first");
    OpenStore();
    EXPECT_EQ(Store.GetText("A.B", "C", u"d"), u"changed");
}

TEST_F(KVMessageTest, MaintenanceWritesTheDefaultsAndMarksWhatItFound) {
    OpenStore(true);
    Put("S", "equal", "Même");
    Put("S", "other", "Autre");
    // Made after Open, so the capture holds only what the GetText calls send.
    testsupport::TraceCapture log;
    // A missing text is inserted with its apostrophes intact. The mark *N* is only in the answer,
    // not in the stored row.
    EXPECT_EQ(Store.GetText("S", "missing", u"Manquant l'été"), u"*N* Manquant l'été");
    EXPECT_EQ(Stored("S", "missing"), "Manquant l'été");
    EXPECT_EQ(Store.GetText("S", "equal", u"Même"), u"*** Même");
    // A differing text is overwritten by the default, and of the three lookups only this one is
    // traced.
    EXPECT_EQ(Store.GetText("S", "other", u"Défaut"), u"*E* Défaut");
    EXPECT_EQ(Stored("S", "other"), "Défaut");
    EXPECT_EQ(log.Texts(),
              std::vector<WideString>{u"TKVMessage Error : (S,other) Défaut <> Autre"});
    // The row written by the first lookup is now found equal, so the mark changes from *N* to ***.
    EXPECT_EQ(Store.GetText("S", "missing", u"Manquant l'été"), u"*** Manquant l'été");
}

TEST_F(KVMessageTest, AFileLockedByAnotherProgramGivesUpWithinTheBoundAndIsLetGo) {
    {
        // The block closes this connection before the next one takes its lock.
        testsupport::TimingProgram maker(Dir.Narrow("fr.kvlg"));
        maker.Exec("CREATE TABLE OTHER(X)");
    }
    testsupport::TimingProgram other(Dir.Narrow("fr.kvlg"));
    other.Exec("BEGIN EXCLUSIVE");
    // With a fake clock the retries can be measured exactly: Open must leave it at 20, the bound
    // set below.
    rtl::TFakeClock clock;
    rtl::TScopedClock useClock(clock);
    TScopedRetryBound bound(20);
    testsupport::TraceCapture log;
    OpenStore();
    EXPECT_EQ(clock.TickCount64(), 20u);
    EXPECT_EQ(log.Texts().back(), u"TKVMessage Error (Open) : " + Dir.Wide("fr.kvlg") +
                                      u" : The database file is locked");
    EXPECT_EQ(Store.GetText("Common", "001", u"Ok"), u"Ok");
    other.Exec("CREATE TABLE TMESSAGE (C_SECTION, C_NAME, C_VALUE)");
    other.Exec("INSERT INTO TMESSAGE VALUES('Common','001','OK')");
    other.Exec("COMMIT");
    // Let go: no text waits on the file, and the French stays until the next Open.
    EXPECT_EQ(Store.GetText("Common", "001", u"Ok"), u"Ok");
    OpenStore();
    EXPECT_EQ(Store.GetText("Common", "001", u"Ok"), u"OK");
}

// A language file that gives no texts leaves every French default and says
// why in the trace; a file that is no database is left as it was.
TEST_F(KVMessageTest, AFileWithoutTextsKeepsTheFrenchAndIsTraced) {
    const std::u16string file = Dir.Wide("fr.kvlg");
    const struct {
        const char* Name;
        const char* Bytes; // the file's content, or null for none
        bool Rows;         // a TMESSAGE made, without texts
        std::u16string Path;
        std::u16string Trace;
    } cases[] = {
        {"missing", nullptr, false, file,
         u"TKVMessage Warning (Open) : " + file +
             u" did not exist and was made empty: every text keeps its default"},
        {"empty", "", false, file,
         u"TKVMessage Warning (Open) : " + file + u" holds no texts: every text keeps its default"},
        {"a table of empty texts", nullptr, true, file,
         u"TKVMessage Warning (Open) : " + file + u" holds no texts: every text keeps its default"},
        {"not a database", "This is no SQLite file, only forty-odd bytes of text.", false, file,
         u"TKVMessage Error (Open) : " + file + u" : SQL Error N.C"},
        {"a folder", nullptr, false, Dir.Wide(""),
         u"TKVMessage Error (Open) : " + Dir.Wide("") +
             u" cannot be opened or made: every text keeps its default"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // Each case starts without the file; Bytes and Rows then decide what is made.
        std::filesystem::remove(Dir.Path() / "fr.kvlg");
        if (c.Bytes) testsupport::WriteBytes(Dir.Path() / "fr.kvlg", c.Bytes);
        if (c.Rows) {
            testsupport::TimingProgram maker(Dir.Narrow("fr.kvlg"));
            maker.Exec("CREATE TABLE TMESSAGE (C_SECTION, C_NAME, C_VALUE)");
            maker.Exec("INSERT INTO TMESSAGE VALUES('Common','001','')");
        }
        testsupport::TraceCapture log;
        Store.Open(c.Path, false);
        EXPECT_EQ(Store.GetText("Common", "646", u"Classement"), u"Classement");
        ASSERT_FALSE(log.Texts().empty());
        EXPECT_EQ(log.Texts().back(), c.Trace);
        // An empty file is left out, since only content that is no database must survive
        // unchanged.
        if (c.Bytes && *c.Bytes) {
            EXPECT_EQ(testsupport::ReadBytes(Dir.Path() / "fr.kvlg"), c.Bytes);
        }
        // Lets go of the file before the next round removes it.
        Store.Close();
    }
}

TEST(KVMessageInstanceTest, TheProcessWideStoreIsMadeOnFirstUseAndDeletedAtShutDown) {
    // Drops a store that an earlier test may have left in the process.
    DeleteMessageInstance();
    EXPECT_EQ(MessageInstance(), nullptr);
    // This call makes the store; MessageInstance only reports it, as the null just before shows.
    EXPECT_EQ(GetCommonMessage(7, u"sept"), u"sept");
    TKVMessage* store = MessageInstance();
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(GetMessageInstance(), store);
    testsupport::TempDir dir;
    store->Open(dir.Wide("en.kvlg"), false);
    // The temporary connection closes at the end of this statement, before the lookups. Numbers
    // are padded to three digits: 7 is looked up as 007, while 1234 stays as it is.
    testsupport::TimingProgram(dir.Narrow("en.kvlg"))
        .Exec("INSERT INTO TMESSAGE VALUES('Common','007','seven'),('Common','1234','many')");
    EXPECT_EQ(GetCommonMessage(7, u"sept"), u"seven");
    EXPECT_EQ(GetCommonMessage(1234, u"beaucoup"), u"many");
    EXPECT_EQ(GetMessageText("Common", "007", u"sept"), u"seven");
    DeleteMessageInstance();
    EXPECT_EQ(MessageInstance(), nullptr);
    // Makes a new store with no file open, hence the default again and the second delete.
    EXPECT_EQ(GetCommonMessage(7, u"sept"), u"sept");
    DeleteMessageInstance();
}

} // namespace
