/*
 * Tests a key and value store that keeps its settings either in a database table or in a section
 * of an ini file. Typed setters turn values into text, and a second connection to the same
 * database checks the stored form or plays another program that writes or locks the file. Reads
 * come in forms that differ on failure: the plain getters trace and give the default, while the
 * Strict ones raise after the retry bound. Waiting is measured on a fake clock, so the tests state
 * exact times. Multi-line writes and copies are checked for what remains when they fail part way.
 */
#include "racedb/kvdb_parameters.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "platform/graphics/font.h"
#include "platform/rtl/clock.h"
#include "platform/rtl/exceptions.h"
#include "racedb/ini_file.h"
#include "racedb/kvdb.h"
#include "racedb/kvdb_retry.h"
#include "racedb/kvdb_transaction_guard.h"
#include "racedb/timing_program.h"
#include "support/ini_bytes.h"
#include "support/system_code_page.h"
#include "support/temp_dir.h"
#include "support/trace_capture.h"

namespace {

using testsupport::IniBytes;
using testsupport::TimingProgram;

// Each test starts with a new database file, an empty TPARAMS table and no cache; a test that
// wants the cache turns it on itself.
class KVDbParametersTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Db.Open(Dir.Wide("race.kvdb"), true));
        Params.SetDb(&Db);
        ASSERT_TRUE(Params.Create());
    }
    // Reads the stored text over another connection, past the cache and the conversions of Params.
    // The key is pasted into the SQL, so a caller must double its apostrophes.
    std::string Raw(const std::string& key) {
        return Other().Query("SELECT C_VALUE FROM TPARAMS WHERE C_PARAM = '" + key + "'");
    }
    // The timing program writes a value and bumps the table's counter.
    void WriteByOther(const std::string& key, const std::string& value) {
        // The delete makes the insert a replacement. The counter has to move as well, since it is
        // what tells a caching reader that its values are old.
        Other().Exec("DELETE FROM TPARAMS WHERE C_PARAM='" + key +
                     "';INSERT INTO TPARAMS VALUES('" + key + "','" + value +
                     "');UPDATE TUPDATEVALUES SET UPDATEVALUE = UPDATEVALUE + 1 WHERE "
                     "TABLENAME='TPARAMS'");
    }
    // Each call returns a new object, which a calling statement that doesn't name it drops at its
    // end. A test that must keep a lock gives it a name.
    TimingProgram Other() { return TimingProgram(Dir.Narrow("race.kvdb")); }

    // Members are destroyed in reverse order: Params goes before the connection it points to, and
    // the connection before the directory that holds its file.
    testsupport::TempDir Dir;
    TKVDb Db;
    TKVDbParameters Params{0, "TPARAMS", "Params"};
};

TEST_F(KVDbParametersTest, TypedValuesRoundTripThroughTheirTextForms) {
    Params.SetBoolValue("FLAG", true);
    Params.SetIntValue("COUNT", -5);
    Params.SetColorValue("BACK", clRed);
    Params.SetColorValue("FORE", 0x123456);
    // The limit counts characters, not bytes: 300 é are 600 bytes in UTF-8, and 255 whole
    // characters come back.
    Params.SetWideValue("TITLE", WideString(300, u'é'));
    TFont font;
    font.SetName(u"Tahoma");
    font.SetSize(10);
    font.SetColor(clRed);
    font.SetStyle({TFontStyle::fsBold, TFontStyle::fsUnderline});
    Params.SetFontValue("FONT", &font);

    EXPECT_EQ(Raw("FLAG"), "1");
    EXPECT_EQ(Raw("COUNT"), "-5");
    EXPECT_EQ(Raw("BACK"), "clRed");
    EXPECT_EQ(Raw("FORE"), "$00123456");
    // The four parts are name, size, colour and style flags. Bold sets the first flag and
    // underline the last, which makes 1001 here; bold alone is 1000.
    EXPECT_EQ(Raw("FONT"), "Tahoma;10;clRed;1001");
    EXPECT_TRUE(Params.GetBoolValueEx("FLAG", false));
    EXPECT_EQ(Params.GetIntValue("COUNT", 0), -5);
    EXPECT_EQ(Params.GetColorValue("BACK"), clRed);
    EXPECT_EQ(Params.GetColorValue("FORE"), 0x123456);
    EXPECT_EQ(Params.GetWideValue("TITLE"), WideString(255, u'é'));
    const TFont* read = Params.GetFontValue("FONT");
    EXPECT_EQ(read->Name(), u"Tahoma");
    EXPECT_EQ(read->Size(), 10);
    EXPECT_EQ(read->Color(), clRed);
    EXPECT_EQ(read->Style(), (TFontStyles{TFontStyle::fsBold, TFontStyle::fsUnderline}));
}

TEST_F(KVDbParametersTest, TableNamesAndKeysThatAreNoPlainSqlStillWork) {
    TKVDbParameters table(0, "T-PARAMS 2026", "");
    table.SetDb(&Db);
    ASSERT_TRUE(table.Create());
    table.SetWideValue("O'KEY", u"l'eau");
    EXPECT_EQ(table.GetWideValue("O'KEY"), u"l'eau");
    // Seen from outside, the table name needs SQL quotes and the apostrophe in the key is doubled,
    // while the callers above pass both as plain text.
    EXPECT_EQ(Other().Query("SELECT C_VALUE FROM \"T-PARAMS 2026\" WHERE C_PARAM = 'O''KEY'"),
              "l'eau");
}

TEST_F(KVDbParametersTest, MissingOrMalformedValuesGiveTheDefaults) {
    // A number must be valid to its last character: "12a" gives the default 3, not 12.
    WriteByOther("INT", "12a");
    WriteByOther("BOOL", "yes");
    WriteByOther("FONT", "Verdana");
    WriteByOther("COLOR", "notacolor");
    EXPECT_EQ(Params.GetWideValue("NONE"), u"");
    EXPECT_EQ(Params.GetIntValue("INT", 3), 3);
    EXPECT_TRUE(Params.GetBoolValue("BOOL", true));
    EXPECT_FALSE(Params.GetBoolValue("NONE", false));
    EXPECT_EQ(Params.GetColorValue("NONE"), clWhite);
    // A colour that is no colour (a damaged display model): the one-try
    // forms raise, the public getters give the default and trace.
    WriteByOther("BADFONT", "Tahoma;10;notacolor;1000");
    EXPECT_THROW(Params.GetColorValueEx("COLOR"), EConvertError);
    EXPECT_THROW(Params.GetFontValueEx("BADFONT"), EConvertError);
    {
        testsupport::TraceCapture log;
        EXPECT_EQ(Params.GetColorValue("COLOR"), clWhite);
        // Only the damaged part falls back. Name, size and bold are kept from the text, and the
        // colour becomes black.
        const TFont* bad = Params.GetFontValue("BADFONT");
        EXPECT_EQ(bad->Name(), u"Tahoma");
        EXPECT_EQ(bad->Size(), 10);
        EXPECT_EQ(bad->Color(), clBlack);
        EXPECT_EQ(bad->Style(), TFontStyles{TFontStyle::fsBold});
        // One trace for each of the two getters, so a bad value is reported once and not tried
        // again.
        EXPECT_EQ(log.Texts().size(), 2u);
        EXPECT_EQ(log.Texts().front(),
                  u"TKVDbParameters Error (GetColorValue) : 'notacolor' n'est pas une valeur "
                  u"entière correcte");
    }
    // Parts absent from the text take defaults: "Verdana" alone gives size 8, black and no style.
    // With no stored key at all, the name is Arial.
    const TFont* font = Params.GetFontValue("FONT");
    EXPECT_EQ(font->Name(), u"Verdana");
    EXPECT_EQ(font->Size(), 8);
    EXPECT_EQ(font->Color(), clBlack);
    EXPECT_TRUE(font->Style().Empty());
    EXPECT_EQ(Params.GetFontValue("NONE")->Name(), u"Arial");
    testsupport::TraceCapture log;
    EXPECT_EQ(Params.GetValueEx(""), "");
    EXPECT_EQ(log.Texts(),
              std::vector<WideString>{u"TKVDbParameters Warning (GetValueEx): index is empty"});
}

TEST_F(KVDbParametersTest, AMultiLineTextIsStoredInPiecesOf255Bytes) {
    // 254 + 2 + 4 ("\CR\") + 340 bytes: the first piece ends inside the "é".
    const WideString text = WideString(254, u'a') + u"é\r\n" + WideString(340, u'b');
    Params.SetWideTextValue("NOTE", text);
    // The count is the length in bytes after the line break was coded: 254 + 2 + 4 + 340 = 600.
    EXPECT_EQ(Raw("NOTE_COUNT"), "600");
    EXPECT_EQ(Raw("NOTE_LINE1").size(), 255u);
    // The piece starts with A9, the second byte of the é, then 4 bytes of marker and 250 of text,
    // 255 in all. That leaves 600 - 510 = 90 for the third piece. Pieces must be joined as bytes
    // before they are decoded, or the split é would be lost.
    EXPECT_EQ(Raw("NOTE_LINE2"), "\xA9\\CR\\" + std::string(250, 'b'));
    EXPECT_EQ(Raw("NOTE_LINE3"), std::string(90, 'b'));
    EXPECT_EQ(Params.GetWideTextValue("NOTE"), text);

    Params.SetWideTextValue("PLAIN", WideString(600, u'c'));
    // With the second of three pieces gone, reading gives the 255 characters before the gap,
    // without joining the third piece to them, and traces that the length is wrong.
    Other().Exec("DELETE FROM TPARAMS WHERE C_PARAM='PLAIN_LINE2'");
    testsupport::TraceCapture log;
    EXPECT_EQ(Params.GetWideTextValue("PLAIN"), WideString(255, u'c'));
    EXPECT_EQ(log.Texts(),
              std::vector<WideString>{
                  u"TKVDbParameters Warning : GetWideTextValueEx() return bad string"});
    // An empty text still stores a count, 0.
    Params.SetWideTextValue("EMPTY", u"");
    EXPECT_EQ(Raw("EMPTY_COUNT"), "0");
    EXPECT_EQ(Params.GetWideTextValue("EMPTY"), u"");
}

TEST_F(KVDbParametersTest, TheCacheAnswersFromMemoryUntilTheCounterMoves) {
    Params.SetIntValue("SPEED", 1);
    Params.UseCache(true, true);
    // A missing key is remembered too. Without this read, NEW would not be in the cache, and the
    // Strict read under the lock below would need the file.
    EXPECT_EQ(Params.GetIntValue("NEW", 0), 0); // cached as empty
    WriteByOther("SPEED", "2");
    WriteByOther("NEW", "7");
    {
        TimingProgram locker(Dir.Narrow("race.kvdb"));
        locker.Exec("BEGIN EXCLUSIVE");
        // The Strict form is used because it raises when it can't read; a plain getter could hide
        // a failed read behind its default.
        EXPECT_EQ(Params.GetIntValueStrict("SPEED", 0), 1); // no SQL: the file is locked
        EXPECT_EQ(Params.GetIntValueStrict("NEW", 0), 0);
        // A refresh that can't read the counter returns false and raises nothing.
        EXPECT_FALSE(Params.UpdateCache());
    }
    EXPECT_TRUE(Params.UpdateCache());
    EXPECT_EQ(Params.GetIntValue("SPEED", 0), 2);
    EXPECT_EQ(Params.GetIntValue("NEW", 0), 7);
    // The object's own write updates its cache and is not taken for a change from outside, so the
    // next check returns false and 3 is still read.
    Params.SetIntValue("SPEED", 3);
    EXPECT_FALSE(Params.UpdateCache());
    EXPECT_EQ(Params.GetIntValue("SPEED", 0), 3);
    // A second object counts as an outside writer even on the same connection: the cache belongs
    // to the object, so Params sees 4 only after its refresh.
    TKVDbParameters another(0, "TPARAMS", "");
    another.SetDb(&Db);
    another.SetIntValue("SPEED", 4);
    EXPECT_TRUE(Params.UpdateCache());
    EXPECT_EQ(Params.GetIntValue("SPEED", 0), 4);
}

TEST_F(KVDbParametersTest, ALockedFileMakesTheGettersGiveUpWithinTheBound) {
    Params.SetIntValue("VERSION", 5);
    TimingProgram locker(Dir.Narrow("race.kvdb"));
    locker.Exec("BEGIN EXCLUSIVE");
    // The retry pauses advance this clock instead of sleeping, so the elapsed ticks are exactly
    // the time spent waiting.
    rtl::TFakeClock clock;
    rtl::TScopedClock useClock(clock);
    TScopedRetryBound bound(20);
    testsupport::TraceCapture log;
    EXPECT_EQ(Params.GetIntValue("VERSION", -1), -1);
    EXPECT_EQ(clock.TickCount64(), 20u);
    EXPECT_EQ(log.Texts().back(),
              u"TKVDbParameters Error (GetIntValue) : The database file is locked");
    // The bound holds for each call, not for the test: the first call used 20 ticks, this one
    // another 20, so the clock shows 40.
    EXPECT_THROW(Params.GetIntValueStrict("VERSION", -1), TKVDbException);
    EXPECT_EQ(clock.TickCount64(), 40u);
    locker.Exec("COMMIT");
    EXPECT_EQ(Params.GetIntValueStrict("VERSION", -1), 5);
}

// Only a lock is worth waiting for. A missing table fails at the first try in both forms, so the
// clock stays at 0.
TEST_F(KVDbParametersTest, AMissingTableIsNotRetried) {
    TKVDbParameters missing(0, "TNONE", "");
    missing.SetDb(&Db);
    rtl::TFakeClock clock;
    rtl::TScopedClock useClock(clock);
    testsupport::TraceCapture log;
    EXPECT_EQ(missing.GetIntValue("A", 9), 9);
    EXPECT_EQ(log.Texts().back(),
              u"TKVDbParameters Error (GetIntValue) : SQL error or missing database");
    EXPECT_THROW(missing.GetBoolValueStrict("A", true), TKVDbException);
    EXPECT_EQ(clock.TickCount64(), 0u);
}

TEST_F(KVDbParametersTest, AReadOnlyFileMakesCreateRaiseAtOnce) {
    Db.Execute("PRAGMA query_only = ON");
    TKVDbParameters table(0, "TNEW", "");
    table.SetDb(&Db);
    rtl::TFakeClock clock;
    rtl::TScopedClock useClock(clock);
    EXPECT_THROW(table.Create(), TKVDbException);
    EXPECT_EQ(table.GetIntValue("A", 9), 9);
    EXPECT_EQ(clock.TickCount64(), 0u);
}

TEST_F(KVDbParametersTest, CreateRefusesATransactionAndCreateExJoinsIt) {
    EXPECT_FALSE(Params.Create()); // exists
    TKVDbParameters table(0, "TNEW", "");
    table.SetDb(&Db);
    {
        // The guard rolls back when it is destroyed without a Commit, so the end of the block
        // decides what happens to the table.
        TKVDbTransactionGuard guard;
        guard.Begin(&Db);
        testsupport::TraceCapture log;
        EXPECT_FALSE(table.Create());
        EXPECT_EQ(log.Texts(), std::vector<WideString>{
                                   u"TKVDbParameters Error : call Create with a transaction"});
        // CreateEx is the form for a caller that already has a transaction open: the new table
        // then stands or falls with the caller's other writes.
        EXPECT_TRUE(table.CreateEx());
        table.SetIntValue("A", 1);
    } // rolled back: neither the table nor its value stays
    EXPECT_FALSE(Db.IsTableCreate("TNEW"));
    {
        TKVDbTransactionGuard guard;
        guard.Begin(&Db);
        // The same two steps as above, but with a Commit before the block ends, so both the table
        // and its value stay.
        EXPECT_TRUE(table.CreateEx());
        table.SetIntValue("A", 1);
        guard.Commit();
    }
    EXPECT_EQ(table.GetIntValue("A", 0), 1);
}

TEST_F(KVDbParametersTest, CreateOnAReadOnlyAccessMakesNothingAndSaysSo) {
    // The access flag is tested, not the file: the connection could write, yet both forms return
    // false and raise nothing.
    TKVDbParameters table(TKVDbCustomAccess::kReadOnly, "TNEW", "");
    table.SetDb(&Db);
    EXPECT_FALSE(table.Create());
    EXPECT_FALSE(table.CreateEx());
    EXPECT_FALSE(Db.IsTableCreate("TNEW"));
}

TEST_F(KVDbParametersTest, CreateRaisesOnceTheBoundIsSpent) {
    TKVDbParameters table(0, "TNEW", "");
    table.SetDb(&Db);
    TimingProgram locker(Dir.Narrow("race.kvdb"));
    locker.Exec("BEGIN EXCLUSIVE");
    rtl::TFakeClock clock;
    rtl::TScopedClock useClock(clock);
    TScopedRetryBound bound(20);
    // Unlike the plain getters, Create has no default to fall back on, so when the 20 ticks are
    // used up the caller gets the exception.
    EXPECT_THROW(table.Create(), TKVDbException);
    EXPECT_EQ(clock.TickCount64(), 20u);
}

// A table whose writes fail from one key on, as when the timing program
// locks the file in the middle of a multi-line write.
class TFailingParameters : public TKVDbParameters {
public:
    using TKVDbParameters::TKVDbParameters;
    // The multi-line writer stores its pieces through this virtual method, which lets the test
    // stop it at a chosen piece. The error carries SQLITE_BUSY, the code of a locked file.
    void SetValueEx(const AnsiString& key, const AnsiString& value) override {
        if (key == FailingKey)
            throw TKVDbException(u"", u"The database file is locked", SQLITE_BUSY);
        TKVDbParameters::SetValueEx(key, value);
    }
    // Empty until a test sets it, so the old text can first be written normally.
    AnsiString FailingKey;
};

TEST_F(KVDbParametersTest, AMultiLineWriteThatFailsHalfWayLeavesTheOldText) {
    TFailingParameters table(0, "TPARAMS", "");
    table.SetDb(&Db);
    table.UseCache(true, true);
    const WideString old = WideString(300, u'o');
    table.SetWideTextValue("NOTE", old);
    table.FailingKey = "NOTE_LINE2";
    // The new text needs three pieces (255, 255 and 90), so failing on the second leaves the write
    // unfinished. The count and first piece must both be the old ones; a mix of the two texts
    // would be unreadable.
    EXPECT_THROW(table.SetWideTextValue("NOTE", WideString(600, u'n')), TKVDbException);
    EXPECT_EQ(Raw("NOTE_COUNT"), "300");
    EXPECT_EQ(Raw("NOTE_LINE1"), std::string(255, 'o'));
    // This table uses its cache, so the last read shows that the cache, too, holds none of the new
    // text.
    EXPECT_EQ(table.GetWideTextValue("NOTE"), old);
}

TEST_F(KVDbParametersTest, AMultiLineWriteIntoAFileThatFailsHalfWayLeavesTheOldText) {
    TKVIniFile ini(Dir.Wide("model.ini"));
    TFailingParameters model(0, "", "Display");
    model.SetIniFile(&ini);
    const WideString old = WideString(300, u'o');
    model.SetWideTextValue("NOTE", old);
    // Comparing the whole file also catches a new key left beside the old ones. The read at the
    // end checks what the object itself still holds.
    const std::string saved = testsupport::ReadBytes(Dir.Path() / "model.ini");
    model.FailingKey = "NOTE_LINE2";
    EXPECT_THROW(model.SetWideTextValue("NOTE", WideString(600, u'n')), TKVDbException);
    EXPECT_EQ(testsupport::ReadBytes(Dir.Path() / "model.ini"), saved);
    EXPECT_EQ(model.GetWideTextValue("NOTE"), old);
}

TEST_F(KVDbParametersTest, CopyFromAddsTheOtherKeysAndDeleteAllEmpties) {
    TKVIniFile ini(Dir.Wide("model.ini"));
    TKVDbParameters source(0, "", "Module1");
    source.SetIniFile(&ini);
    source.SetValueEx("a", "1");
    source.SetValueEx("b", "2");
    Params.SetValueEx("c", "3");
    // A copy adds to what is there: c was not in the source and is still 3 afterwards, hence
    // "123".
    Params.CopyFrom(source);
    EXPECT_EQ(Params.GetValueEx("a") + Params.GetValueEx("b") + Params.GetValueEx("c"), "123");
    Params.DeleteAllEx();
    EXPECT_EQ(Params.GetValueEx("c"), "");
    // Params is empty by now, and copying from an empty source removes nothing from the target.
    source.CopyFrom(Params);
    EXPECT_EQ(source.GetValueEx("a"), "1");
}

TEST_F(KVDbParametersTest, KeysWithApostrophesAndAccentsKeepTheirValues) {
    Params.UseCache(true, false);
    Params.SetWideValue("Titre de l'épreuve", u"Slalom");
    Params.SetWideTextValue("Note d'été", u"ligne 1\r\nligne 2");
    EXPECT_EQ(Raw("Titre de l''épreuve"), "Slalom");
    // A second object without a cache has to read the table, so these values can't come from the
    // memory of the one that wrote them.
    TKVDbParameters fresh(0, "TPARAMS", "");
    fresh.SetDb(&Db);
    EXPECT_EQ(fresh.GetWideValueStrict("Titre de l'épreuve"), u"Slalom");
    EXPECT_EQ(fresh.GetWideTextValueStrict("Note d'été"), u"ligne 1\r\nligne 2");

    // Keys travel as their bytes from a table to a file and back.
    TKVIniFile ini(Dir.Wide("model.ini"));
    TKVDbParameters file(0, "", "Copy");
    file.SetIniFile(&ini);
    file.CopyFrom(fresh);
    EXPECT_EQ(file.GetWideValue("Titre de l'épreuve"), u"Slalom");
    fresh.DeleteAllEx();
    fresh.CopyFrom(file);
    EXPECT_EQ(fresh.GetWideTextValueStrict("Note d'été"), u"ligne 1\r\nligne 2");
}

// A source that records the file on disk as each key is read, and fails on
// one key as a table locked by another program would.
class TWatchedSource : public TKVDbParameters {
public:
    // The empty table name and the section name make this a source backed by an ini file. The path
    // given is that of the target, which is the file to watch.
    TWatchedSource(const std::filesystem::path& file)
        : TKVDbParameters(0, "", "Source"), File(file) {}
    // The copy reads each value through this virtual method. It returns the key with "!" added and
    // not the stored "x", so a value like "a!" in the target proves the path taken. The file is
    // recorded before the failure check, so the failing key is recorded too.
    AnsiString GetValueEx(const AnsiString& key) override {
        FileSeen.push_back(testsupport::ReadBytes(File));
        if (key == FailingKey) throw TKVDbException(u"", u"The database file is locked");
        return key + "!";
    }
    std::filesystem::path File;
    AnsiString FailingKey;
    std::vector<std::string> FileSeen;
};

TEST(KVDbParametersFileTest, ACopyIntoAFileWritesItOnceAndKeepsWhatWasCopied) {
    testsupport::TempDir dir;
    TKVIniFile sourceIni(dir.Wide("source.ini"));
    TKVIniFile ini(dir.Wide("model.ini"));
    TWatchedSource source(dir.Path() / "model.ini");
    source.SetIniFile(&sourceIni);
    for (const char16_t* key : {u"a", u"b", u"c"})
        sourceIni.WriteString(u"Source", key, u"x");
    TKVDbParameters model(0, "", "Display");
    model.SetIniFile(&ini);
    model.CopyFrom(source);
    // At each of the three reads the target still had no entry, so the copy gathers everything and
    // writes the file after the last key.
    EXPECT_EQ(source.FileSeen, std::vector<std::string>(3, IniBytes({})));
    EXPECT_EQ(testsupport::ReadBytes(dir.Path() / "model.ini"),
              IniBytes({u"[Display]", u"a=a!", u"b=b!", u"c=c!"}));

    model.DeleteAllEx();
    source.FailingKey = "c";
    // The exception reaches the caller, yet a and b, read before it, are saved. A failed copy into
    // a file is therefore partial, unlike a failed multi-line write.
    EXPECT_THROW(model.CopyFrom(source), TKVDbException);
    EXPECT_EQ(testsupport::ReadBytes(dir.Path() / "model.ini"),
              IniBytes({u"[Display]", u"a=a!", u"b=b!"}));
}

TEST(KVDbParametersFileTest, AFileKeepsTheBytesOfUtf8ValuesAsAnsiCharacters) {
    testsupport::TempDir dir;
    TKVIniFile ini(dir.Wide("model.ini"));
    TKVDbParameters params(0, "", "Display");
    params.SetIniFile(&ini);
    testsupport::TraceCapture log;
    params.SetWideValue("TITLE", u"Été");
    // An ini entry is one line, so the text is cut at the line break and a warning is traced.
    params.SetValueEx("TWO", "first\r\nsecond");
    // Each UTF-8 byte is stored as one character of page 1252: É is C3 89, which becomes Ã and the
    // per mille sign U+2030.
    EXPECT_EQ(testsupport::ReadBytes(dir.Path() / "model.ini"),
              IniBytes({u"[Display]", u"TITLE=\u00C3\u2030t\u00C3\u00A9", u"TWO=first"}));
    EXPECT_EQ(params.GetWideValue("TITLE"), u"Été");
    // There is no table to create, so the answer is false without a trace; both messages below
    // come from other calls.
    EXPECT_FALSE(params.Create());
    params.UseCache(true, true);
    EXPECT_EQ(log.Texts(), (std::vector<WideString>{
                               u"TKVDbParameters Warning : text > 1 lines",
                               u"TKVDbParameters Warning : UseCache can't be actived",
                           }));
    // Emptying removes the section line as well, not just its entries.
    params.DeleteAllEx();
    EXPECT_EQ(testsupport::ReadBytes(dir.Path() / "model.ini"), IniBytes({}));
}

// The board's language sets the system's 8-bit page (Polish 1250, Russian
// 1251): a model keeps the same characters in its file whatever that page,
// so one written on a French board reads on a Polish or a Russian one, and
// after the language changes, with its letters.
TEST(KVDbParametersFileTest, AModelReadsTheSameWhateverTheSystemCodePage) {
    testsupport::TempDir dir;
    const WideString title = u"Łódź Été Москва";
    // Ł is C5 81 in UTF-8. Page 1252 has no letter for 81, so it is kept as the control character
    // U+0081; dropping it would lose the letter when read back.
    const std::string saved =
        IniBytes({u"[Display]", u"TITLE=\u00C5\u0081\u00C3\u00B3d\u00C5\u00BA "
                                u"\u00C3\u2030t\u00C3\u00A9 \u00D0\u0153\u00D0\u00BE"
                                u"\u00D1\u0081\u00D0\u00BA\u00D0\u00B2\u00D0\u00B0"});
    // Each page that writes is paired with each page that reads, nine pairs in all. The inner
    // blocks make new objects under each page, so no text is carried over in memory.
    for (const unsigned written : {1252u, 1250u, 1251u}) {
        {
            testsupport::ScopedSystemCodePage page(written);
            TKVIniFile ini(dir.Wide("model.ini"));
            TKVDbParameters params(0, "", "Display");
            params.SetIniFile(&ini);
            params.SetWideValue("TITLE", title);
        }
        EXPECT_EQ(testsupport::ReadBytes(dir.Path() / "model.ini"), saved) << written;
        for (const unsigned read : {1252u, 1250u, 1251u}) {
            testsupport::ScopedSystemCodePage page(read);
            TKVIniFile ini(dir.Wide("model.ini"));
            TKVDbParameters params(0, "", "Display");
            params.SetIniFile(&ini);
            EXPECT_EQ(params.GetWideValue("TITLE"), title) << written << " " << read;
        }
    }
}

} // namespace
