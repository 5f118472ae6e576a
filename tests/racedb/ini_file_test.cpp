/*
 * Pins down how the ini object reads, edits and saves its file, mostly by comparing the exact
 * bytes on disk with those built by IniBytes. Fixture tests start with OpenWith, which writes the
 * file before constructing the object on it, and then act through the object or change the file
 * behind its back. SaveCounter watches or breaks the replacement of the file, and TraceCapture
 * collects the messages logged on the way. Reads use "-" as the default, so a missing key can be
 * told from an empty value.
 */
#include "racedb/ini_file.h"

#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>
#include <initializer_list>

#include "foundation/file_utils.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/file_io.h"
#include "platform/rtl/utf.h"
#include "support/ini_bytes.h"
#include "support/temp_dir.h"
#include "support/trace_capture.h"

namespace {

namespace fs = std::filesystem;
using testsupport::IniBytes;
using testsupport::ReadBytes;
using testsupport::WriteBytes;

// Another program rewrites the file; its last-write time moves well past
// the two-second step of the file age.
void RewriteByOtherProgram(const fs::path& path, const std::string& bytes) {
    // The old time is taken before the write, which sets a new one. Adding ten seconds to it makes
    // the change visible however quickly the test runs.
    const auto before = fs::last_write_time(path);
    WriteBytes(path, bytes);
    fs::last_write_time(path, before + std::chrono::seconds(10));
}

// Counts the files replaced while alive; throws at the replacement when told.
class SaveCounter {
public:
    explicit SaveCounter(bool fail = false)
        : FHook([this, fail](const AnsiString&) {
              // Counted before the throw, so a save that fails counts as an attempt too.
              ++Saves;
              if (fail) throw EWriteError(u"disk full");
          }) {}
    int Saves = 0;

private:
    // Declared after Saves so that the counter is initialised before the hook can touch it, and
    // outlives it. The hook captures this, so the object must stay where it was built.
    rtl::TScopedBeforeRenameHook FHook;
};

class IniFileTest : public ::testing::Test {
protected:
    fs::path Path() const { return Dir.Path() / "test.ini"; }
    // An ini object on a file that holds exactly these lines.
    std::unique_ptr<TKVIniFile> OpenWith(std::initializer_list<std::u16string> lines) {
        WriteBytes(Path(), IniBytes(lines));
        return std::make_unique<TKVIniFile>(Dir.Wide("test.ini"));
    }

    testsupport::TempDir Dir;
};

// Headers stand at line indexes 0, 3 and 6, and the blank line after a section counts as part of
// it.
const std::initializer_list<std::u16string> kThreeSections = {u"[A]", u"x=1", u"",    u"[B]",
                                                              u"y=2", u"",    u"[C]", u"z=3"};

TEST_F(IniFileTest, AMissingFileIsCreatedAsTheByteOrderMarkAlone) {
    TKVIniFile ini(Dir.Wide("test.ini"));
    EXPECT_TRUE(ini.IsOpen());
    EXPECT_EQ(ReadBytes(Path()), "\xFF\xFE");
}

TEST(IniFile, ABareNameLivesInTheStartDirectory) {
    testsupport::TempDir dir;
    // Must stay alive while the ini object is built, since the bare name is resolved against this
    // directory.
    TScopedStartDirectory start(dir.Wide(""));
    { TKVIniFile ini(u"lumeno-ini-file-test.ini"); }
    EXPECT_EQ(ReadBytes(dir.Path() / "lumeno-ini-file-test.ini"), "\xFF\xFE");
}

TEST(IniFile, AFileThatCannotBeCreatedWorksInMemoryOnly) {
    testsupport::TempDir dir;
    TKVIniFile ini(dir.Wide("missing-folder/test.ini"));
    EXPECT_FALSE(ini.IsOpen());
    ini.WriteString(u"A", u"x", u"1");
    EXPECT_EQ(ini.ReadString(u"A", u"x", u"-"), u"1");
    EXPECT_FALSE(fs::exists(dir.Path() / "missing-folder"));
}

TEST_F(IniFileTest, ReadsFollowTheLineRulesExactly) {
    // A key ends at the first equals sign, so k=a=b gives a=b, and a leading space belongs to the
    // key. Names are case-sensitive. Text after the closing bracket is ignored, so [B]junk opens
    // B, while [C without a bracket is no header and leaves w=5 in B. Lines before the first
    // header cannot be reached, even with an empty section name.
    auto ini = OpenWith({u"top=0", u"[A]", u"x=1", u"k=a=b", u" y=2", u"k", u"e=", u"[B]junk",
                         u"x=4", u"[C", u"w=5", u"[é]", u"ü=6"});
    const struct {
        const char16_t* section;
        const char16_t* key;
        const char16_t* value;
    } kCases[] = {
        {u"A", u"x", u"1"}, {u"A", u"X", u"-"},  {u"a", u"x", u"-"},  {u"A", u"k", u"a=b"},
        {u"A", u"y", u"-"}, {u"A", u" y", u"2"}, {u"A", u"e", u""},   {u"B", u"x", u"4"},
        {u"B", u"w", u"5"}, {u"C", u"w", u"-"},  {u"", u"top", u"-"}, {u"é", u"ü", u"6"},
        {u"Z", u"x", u"-"},
    };
    for (const auto& c : kCases)
        EXPECT_EQ(ini->ReadString(c.section, c.key, u"-"), c.value)
            << rtl::Utf16ToUtf8(c.section) << "/" << rtl::Utf16ToUtf8(c.key);
}

TEST_F(IniFileTest, WritesPutNewKeysWhereTheyBelong) {
    const std::initializer_list<std::u16string> kStart = {u"[A]", u"x=1", u"", u"[B]", u"v=0"};
    const struct {
        const char* name;
        const char16_t* section;
        const char16_t* key;
        std::string bytes;
    } kCases[] = {
        {"before the blank line", u"A", u"y",
         IniBytes({u"[A]", u"x=1", u"y=2", u"", u"[B]", u"v=0"})},
        {"at the end", u"B", u"y", IniBytes({u"[A]", u"x=1", u"", u"[B]", u"v=0", u"y=2"})},
        {"new section", u"Z", u"y",
         IniBytes({u"[A]", u"x=1", u"", u"[B]", u"v=0", u"[Z]", u"y=2"})},
        {"in place", u"A", u"x", IniBytes({u"[A]", u"x=2", u"", u"[B]", u"v=0"})},
    };
    for (const auto& c : kCases) {
        // Rewrites the file for each case, so no case sees the keys written by the one before.
        auto ini = OpenWith(kStart);
        ini->WriteString(c.section, c.key, u"2");
        EXPECT_EQ(ReadBytes(Path()), c.bytes) << c.name;
    }
}

TEST_F(IniFileTest, ANewKeyGoesRightBeforeTheNextHeaderWithoutABlankLine) {
    auto ini = OpenWith({u"[A]", u"x=1", u"[B]"});
    ini->WriteString(u"A", u"y", u"2");
    EXPECT_EQ(ReadBytes(Path()), IniBytes({u"[A]", u"x=1", u"y=2", u"[B]"}));
}

TEST_F(IniFileTest, AValueKeepsOnlyItsFirstLine) {
    // A U+0000 ends the text when the file is read again, losing every line after it.
    const std::u16string kNul(u"a\0b", 3);
    // CR, LF, U+2028 and NUL each cut the value, so every case stores just "a" and logs the same
    // single warning, which quotes the value after the cut.
    for (const std::u16string& value :
         {std::u16string(u"a\r\nb"), std::u16string(u"a\nb=forged"), std::u16string(u"a\r[X]"),
          std::u16string(u"a\u2028b"), kNul}) {
        auto ini = OpenWith({u"[A]"});
        testsupport::TraceCapture log;
        ini->WriteString(u"A", u"k", value);
        EXPECT_EQ(ReadBytes(Path()), IniBytes({u"[A]", u"k=a"}));
        EXPECT_EQ(log.Texts(), std::vector<std::u16string>{u"TKVIniFile Warning : \r\n find in a"});
    }
}

TEST_F(IniFileTest, EraseSectionRemovesExactlyItsLines) {
    auto ini = OpenWith(kThreeSections);
    ini->EraseSection(u"B");
    EXPECT_EQ(ReadBytes(Path()), IniBytes({u"[A]", u"x=1", u"", u"[C]", u"z=3"}));
    ini->EraseSection(u"Q");
    // Erasing B takes its header, key and blank line, so C moves from index 6 to 3. Erasing the
    // unknown Q moves nothing.
    EXPECT_EQ(ini->FindSection(u"C"), 3);
}

TEST_F(IniFileTest, EraseSectionKeepsWhatAnotherProgramWroteMeanwhile) {
    auto ini = OpenWith(kThreeSections);
    RewriteByOtherProgram(Path(), IniBytes({u"[A]", u"x=9", u"[B]", u"y=2", u"[C]", u"z=3"}));
    // The object must reload before it looks for the section: C is now at index 4 instead of 6,
    // and saving the old lines would bring back x=1 over x=9.
    ini->EraseSection(u"C");
    EXPECT_EQ(ReadBytes(Path()), IniBytes({u"[A]", u"x=9", u"[B]", u"y=2"}));
}

TEST_F(IniFileTest, AChangeByAnotherProgramIsReadBeforeTheNextAccess) {
    auto ini = OpenWith(kThreeSections);
    EXPECT_EQ(ini->ReadString(u"A", u"x", u"-"), u"1");
    RewriteByOtherProgram(Path(), IniBytes({u"[A]", u"x=7"}));
    EXPECT_EQ(ini->ReadString(u"A", u"x", u"-"), u"7");
    ini->WriteString(u"A", u"n", u"8");
    EXPECT_EQ(ReadBytes(Path()), IniBytes({u"[A]", u"x=7", u"n=8"}));
}

TEST_F(IniFileTest, AChangeWithinTheSameTwoSecondStepIsStillNoticed) {
    // 1700000000 is an even second: it and the next one share one two-second step.
    const auto step = fs::file_time_type::clock::from_sys(
        std::chrono::sys_seconds(std::chrono::seconds(1700000000)));
    auto ini = OpenWith({u"[A]", u"x=1"});
    fs::last_write_time(Path(), step);
    // This read makes the object take in the time just set, so the next change is measured from
    // the start of the step.
    EXPECT_EQ(ini->ReadString(u"A", u"x", u"-"), u"1");

    // The new content is as long as the old, so the file size cannot give the change away; the
    // times differ by one second only.
    WriteBytes(Path(), IniBytes({u"[A]", u"x=7"}));
    fs::last_write_time(Path(), step + std::chrono::seconds(1));
    EXPECT_EQ(ini->ReadString(u"A", u"x", u"-"), u"7");
}

TEST_F(IniFileTest, ABatchSavesOnceAtItsEnd) {
    auto ini = OpenWith({u"[A]"});
    SaveCounter counter;
    ini->BeginUpdate();
    for (int i = 0; i < 10; ++i)
        ini->WriteString(u"A", u"k" + std::u16string(1, u'0' + i), u"v");
    ini->BeginUpdate(); // batches do not nest
    EXPECT_EQ(counter.Saves, 0);
    EXPECT_EQ(ReadBytes(Path()), IniBytes({u"[A]"}));
    // One EndUpdate closes the batch although BeginUpdate was called twice.
    ini->EndUpdate();
    EXPECT_FALSE(ini->IsInUpdate());
    EXPECT_EQ(counter.Saves, 1);
    EXPECT_EQ(ini->ReadString(u"A", u"k9", u"-"), u"v");
    // Each added line, such as k0=v, is four characters plus CR and LF: six UTF-16 units, or 12
    // bytes.
    EXPECT_EQ(ReadBytes(Path()).size(), IniBytes({u"[A]"}).size() + size_t{10} * 12);
}

TEST_F(IniFileTest, ABatchWithoutChangesSavesNothing) {
    auto ini = OpenWith({u"[A]"});
    SaveCounter counter;
    ini->BeginUpdate();
    // Reading a missing key must not count as a change, or EndUpdate would save.
    EXPECT_EQ(ini->ReadString(u"A", u"k", u"-"), u"-");
    ini->EndUpdate();
    EXPECT_EQ(counter.Saves, 0);
}

TEST_F(IniFileTest, CancelledBatchLeavesFileAndLinesAsBefore) {
    auto ini = OpenWith(kThreeSections);
    SaveCounter counter;
    ini->BeginUpdate();
    ini->WriteString(u"A", u"x", u"changed");
    ini->EraseSection(u"C");
    // Drops both the changed value and the erased section from memory, without replacing the file.
    // The reads below show the old lines are back.
    ini->CancelUpdate();
    EXPECT_FALSE(ini->IsInUpdate());
    EXPECT_EQ(counter.Saves, 0);
    EXPECT_EQ(ReadBytes(Path()), IniBytes(kThreeSections));
    EXPECT_EQ(ini->ReadString(u"A", u"x", u"-"), u"1");
    EXPECT_EQ(ini->ReadString(u"C", u"z", u"-"), u"3");
}

TEST_F(IniFileTest, AFailedSaveLeavesTheOldFileWholeAndTheObjectUsable) {
    auto ini = OpenWith(kThreeSections);
    {
        // Lives in its own block so that the failing hook is gone before the later write, which
        // has to succeed.
        SaveCounter failing(true);
        ini->WriteString(u"A", u"x", u"lost?");
        EXPECT_EQ(failing.Saves, 1);
    }
    EXPECT_EQ(ReadBytes(Path()), IniBytes(kThreeSections));
    // The failed save is not thrown to the caller, and the object keeps the new value in memory
    // although the file still holds the old one.
    EXPECT_EQ(ini->ReadString(u"A", u"x", u"-"), u"lost?");
    // Only test.ini may remain in the directory; a failed save leaves no extra file behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(Dir.Path()), fs::directory_iterator()), 1);
    // The next save writes all lines, so the value that failed to reach the disk earlier goes out
    // together with z=4.
    ini->WriteString(u"C", u"z", u"4");
    EXPECT_EQ(ReadBytes(Path()),
              IniBytes({u"[A]", u"x=lost?", u"", u"[B]", u"y=2", u"", u"[C]", u"z=4"}));
}

TEST_F(IniFileTest, LoadAndSaveFailuresAreTraced) {
    auto ini = OpenWith(kThreeSections);
    testsupport::TraceCapture log;
    {
        SaveCounter failing(true);
        ini->WriteString(u"A", u"x", u"lost?");
    }
    // A directory now stands where the file was: reading it fails.
    fs::remove(Path());
    fs::create_directory(Path());
    EXPECT_EQ(ini->ReadString(u"B", u"y", u"-"), u"2"); // the lines are kept
    // Stops the test here if a message is missing, because the lines below index the list.
    ASSERT_EQ(log.Texts().size(), 2u);
    EXPECT_EQ(log.Texts()[0], u"TKVIniFile Error (Save) : disk full");
    // Only the start is compared, with rfind at position 0, since the rest of the message is the
    // error text of the failed read.
    EXPECT_EQ(log.Texts()[1].rfind(u"TKVIniFile Error (Load) : ", 0), 0u)
        << rtl::Utf16ToUtf8(log.Texts()[1]);
}

// Whatever the names, the file reloads to what the object holds: a line break
// or NUL in a name could forge headers and keys or lose the lines after it.
TEST_F(IniFileTest, NamesAreCutOrRefusedSoTheFileReloadsToWhatTheObjectHolds) {
    // The explicit length of 5 keeps the characters after the NUL in the string.
    const std::u16string kNul(u"Na\0me", 5);
    // Written as they are, these names would read back differently: the key Name=Admin would
    // become Name with the value Admin=yes, a key [Forged] would start a section, and Race]Forged
    // would end at its first bracket as Race.
    const struct {
        std::u16string section;
        std::u16string key;
    } kCases[] = {{u"Race", u"Name\r\n[Forged]\r\nAdmin"},
                  {u"Race\r\n[Forged]", u"Name"},
                  {u"Race\u2028Forged", u"Name"},
                  {u"Race", kNul},
                  {kNul, u"Name"},
                  {u"Race", u"Name=Admin"},
                  {u"Race", u"[Forged]"},
                  {u"Race]Forged", u"Name"}};
    for (const auto& c : kCases) {
        const std::string label = rtl::Utf16ToUtf8(c.section + u"/" + c.key);
        auto ini = OpenWith({u"[Race]", u"Other=1"});
        ini->WriteString(c.section, c.key, u"yes");
        // Written after the odd name, so finding it again after the reload shows that no later
        // line was lost.
        ini->WriteString(u"Last", u"Key", u"kept");
        // A second object reads the file afresh, so its lists show what is on disk rather than
        // what the first one holds.
        TKVIniFile reloaded(Dir.Wide("test.ini"));
        TKVList2<WideString> held, read;
        ini->ReadSections(held);
        reloaded.ReadSections(read);
        ASSERT_EQ(read.Count(), held.Count()) << label;
        for (int i = 1; i <= held.Count(); ++i) { // lists count from 1
            EXPECT_EQ(read[i], held[i]) << label;
            EXPECT_NE(read[i], u"Forged") << label;
            TKVList2<WideString> heldKeys, readKeys;
            ini->ReadSection(held[i], heldKeys);
            reloaded.ReadSection(read[i], readKeys);
            ASSERT_EQ(readKeys.Count(), heldKeys.Count()) << label;
            for (int k = 1; k <= heldKeys.Count(); ++k)
                EXPECT_EQ(readKeys[k], heldKeys[k]) << label;
        }
        EXPECT_EQ(reloaded.ReadString(u"Last", u"Key", u"-"), u"kept") << label;
        EXPECT_EQ(reloaded.ReadString(u"Race", u"Admin", u"-"), u"-") << label;
    }
}

TEST_F(IniFileTest, SectionsAndKeysAreListedInFileOrder) {
    auto ini = OpenWith({u"[B]", u"b=1", u"=empty", u"note", u"a=2", u"[A]", u"[B]", u"c=3"});
    TKVList2<WideString> list;
    ini->ReadSections(list);
    ASSERT_EQ(list.Count(), 3);
    EXPECT_EQ(list.Get(1), u"B");
    EXPECT_EQ(list.Get(2), u"A");
    EXPECT_EQ(list.Get(3), u"B");
    // The list still holds three section names here; ReadSection replaces them. Only the first [B]
    // block is read, so c is missing, and lines with an empty key or no equals sign are skipped.
    ini->ReadSection(u"B", list);
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list.Get(1), u"b");
    EXPECT_EQ(list.Get(2), u"a");
    ini->ReadSection(u"missing", list);
    EXPECT_EQ(list.Count(), 0);
}

// The values of a section in one pass answer as ReadString does, key by key.
TEST_F(IniFileTest, ASectionsValuesReadInOnePass) {
    auto ini = OpenWith(
        {u"[B]", u"b=1", u"=empty", u"note", u"a=x=y", u"b=again", u"[A]", u"q=9", u"[B]", u"c=3"});
    TKVList2<WideString> keys;
    TKVList2<WideString> values;
    // The repeated b and the second [B] block add nothing: the first b wins, as it does in
    // ReadString, and the two lists stay the same length.
    ini->ReadSectionValues(u"B", keys, values);
    ASSERT_EQ(keys.Count(), 2);
    ASSERT_EQ(values.Count(), 2);
    for (int i = 1; i <= keys.Count(); ++i)
        EXPECT_EQ(values.Get(i), ini->ReadString(u"B", keys.Get(i), u"-")) << i;
    EXPECT_EQ(keys.Get(2), u"a");
    EXPECT_EQ(values.Get(2), u"x=y");
    ini->ReadSectionValues(u"missing", keys, values);
    EXPECT_EQ(keys.Count() + values.Count(), 0);
}

TEST_F(IniFileTest, LinesNameTheirSectionKeyAndValue) {
    // Lines count from 0, and an index outside 0 to 3 gives empty text. A line that starts with a
    // bracket has no key, yet whatever follows its first equals sign is still its value, as in
    // [S]x=y and [open=1.
    auto ini = OpenWith({u"[S]x=y", u"k=v=w", u"plain", u"[open=1"});
    const struct {
        int line;
        const char16_t* section;
        const char16_t* key;
        const char16_t* value;
    } kCases[] = {{0, u"S", u"", u"y"}, {1, u"", u"k", u"v=w"}, {2, u"", u"", u""},
                  {3, u"", u"", u"1"},  {-1, u"", u"", u""},    {4, u"", u"", u""}};
    for (const auto& c : kCases) {
        EXPECT_EQ(ini->GetSectionOfLine(c.line), c.section) << c.line;
        EXPECT_EQ(ini->GetKeyOfLine(c.line), c.key) << c.line;
        EXPECT_EQ(ini->GetValueOfLine(c.line), c.value) << c.line;
    }
}

} // namespace
