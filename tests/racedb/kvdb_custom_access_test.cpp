/*
 * Checks the common base through which table classes reach their storage, either a database
 * connection or an INI file. In database mode calls pass to the connection, unless the access is
 * read-only, when writes are dropped quietly and reads still work. The two back ends exclude each
 * other: setting one clears the other. Without an open back end, calls give false or 0 and a trace
 * tells why.
 */
#include "racedb/kvdb_custom_access.h"

#include <gtest/gtest.h>

#include "racedb/ini_file.h"
#include "racedb/kvdb.h"
#include "racedb/test_access.h"
#include "support/temp_dir.h"
#include "support/trace_capture.h"

namespace {

using testsupport::TTestAccess;

// Table T starts with one row and a change counter of 1, so that a write let through or held back
// shows as a different number.
class KVDbCustomAccessTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Db.Open(Dir.Wide("race.kvdb"), true));
        Db.Execute("CREATE TABLE T(X)");
        Db.Execute("INSERT INTO T VALUES(1)");
        Db.IncUpdateValue("T");
    }

    testsupport::TempDir Dir;
    TKVDb Db;
};

// The counter goes from the 1 of SetUp to 2, and the transaction is begun on Db itself, showing
// that the access reports the connection's state and keeps none of its own.
TEST_F(KVDbCustomAccessTest, TableModeForwardsToTheConnection) {
    TTestAccess access(0);
    access.SetDb(&Db);
    EXPECT_TRUE(access.IsReady());
    EXPECT_TRUE(access.IsTableCreate("T"));
    EXPECT_EQ(access.NewKey("T"), 1);
    access.IncUpdateValue("T");
    EXPECT_EQ(access.GetUpdateValue("T"), 2);
    access.Execute("DELETE FROM T");
    EXPECT_EQ(access.ExecuteSimpleQueryEx("SELECT COUNT(*) FROM T"), "0");
    Db.BeginTransactionEx();
    EXPECT_TRUE(access.IsInTransaction());
    Db.RollbackTransaction();
}

// Nothing throws: the delete and the count have no effect, and NewKey answers 0, which is not a
// usable key.
TEST_F(KVDbCustomAccessTest, ReadOnlySuppressesOnlyTheDatabaseWrites) {
    TTestAccess access(TKVDbCustomAccess::kReadOnly);
    access.SetDb(&Db);
    access.Execute("DELETE FROM T");
    EXPECT_EQ(access.NewKey("T"), 0);
    access.IncUpdateValue("T");
    EXPECT_EQ(access.ExecuteSimpleQueryEx("SELECT COUNT(*) FROM T"), "1");
    // No row here means that the refused NewKey reserved nothing in the key table either.
    EXPECT_EQ(access.ExecuteSimpleQuery("SELECT COUNT(*) FROM TKEYVALUES"), u"0");
    EXPECT_EQ(access.GetUpdateValue("T"), 1);
}

TEST_F(KVDbCustomAccessTest, FileModeHasEveryTableAndNoCounters) {
    TKVIniFile ini(Dir.Wide("table.ini"));
    TTestAccess access(0);
    access.SetDb(&Db);
    access.SetIniFile(&ini);
    // Setting the file has dropped the connection given just before, so the counter of T reads 0
    // below although the database holds 1.
    EXPECT_EQ(access.GetDb(), nullptr);
    EXPECT_TRUE(access.IsReady());
    EXPECT_TRUE(access.IsTableCreate("ANYTHING"));
    EXPECT_EQ(access.GetUpdateValue("T"), 0);
    EXPECT_EQ(access.NewKey("T"), 0);
    EXPECT_EQ(access.ExecuteSimpleQueryEx("SELECT 1"), "");
    // An update block of the file plays the part of a transaction, so callers can ask the same
    // question in both modes.
    ini.BeginUpdate();
    EXPECT_TRUE(access.IsInTransaction());
    ini.EndUpdate();
    access.SetDb(&Db);
    EXPECT_EQ(access.GetIniFile(), nullptr);
}

TEST_F(KVDbCustomAccessTest, WithoutAnOpenBackEndNothingIsReady) {
    testsupport::TraceCapture log;
    TTestAccess access(0);
    EXPECT_FALSE(access.IsReady());
    EXPECT_FALSE(access.IsTableCreate("T"));
    EXPECT_FALSE(access.IsInTransaction());
    EXPECT_EQ(access.NewKey("T"), 0);

    access.SetDb(&Db);
    Db.Close();
    EXPECT_FALSE(access.IsReady());

    // The folder does not exist, so the file cannot be created and its own error is traced before
    // the one from the access.
    TKVIniFile closed(Dir.Wide("missing-folder/table.ini"));
    access.SetIniFile(&closed);
    EXPECT_FALSE(access.IsReady());
    // Compares the full list in order. The four calls made without a back end leave a single trace
    // between them.
    EXPECT_EQ(log.Texts(), (std::vector<std::u16string>{
                               u"TTestAccess Error : mpDb & mpIniFile is NULL",
                               u"TTestAccess Error : mpDb is not opened",
                               u"TKVIniFile Error (Save) : Impossible de créer le fichier " +
                                   Dir.Wide("missing-folder/table.ini"),
                               u"TTestAccess Error : mpIniFile is not opened"}));
}

} // namespace
