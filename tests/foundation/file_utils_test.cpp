/*
 * Checks the file helpers: taking paths apart, start and temporary directories, copying and
 * listing files, line lists in several encodings, and turning workbooks into tab-separated text.
 * Tests that touch the disk work in a temporary directory of their own and compare raw bytes,
 * since line ends, byte order marks and code pages are part of what is promised. Many of them put
 * stale content in the list or target file first, to show whether a call replaces, empties or
 * keeps it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "foundation/file_utils.h"
#include "platform/rtl/folder_chooser.h"
#include "support/spreadsheet_files.h"
#include "support/temp_dir.h"

namespace {

// These lists count from 1, so the loop runs up to and including Count().
std::vector<WideString> Items(const TKVWideStringList& list) {
    std::vector<WideString> items;
    for (int i = 1; i <= list.Count(); ++i)
        items.push_back(list.Get(i));
    return items;
}

struct TPathCase {
    const char16_t* Path;
    const char16_t* Directory; // ExtractPath
    const char16_t* Name;      // ExtractName without extension
    const char16_t* FullName;  // ExtractName with extension
    const char16_t* Extension; // ExtractExtension
};

TEST(Paths, TakeNamesApart) {
    // Both kinds of slash separate directories, and a bare drive as in "C:file.txt" gives "C:/".
    // The extension comes back in lower case while the name keeps its own. An ending as long as
    // "backup" is not taken for an extension, so the name stays whole even when asked for without
    // one; "jpeg" still counts.
    const TPathCase cases[] = {
        {u"", u"", u"", u"", u""},
        {u"C:\\dir\\file.txt", u"C:\\dir\\", u"file", u"file.txt", u"txt"},
        {u"/home/ski/model.dis", u"/home/ski/", u"model", u"model.dis", u"dis"},
        {u"C:file.txt", u"C:/", u"file", u"file.txt", u"txt"},
        {u"file.txt", u"", u"file", u"file.txt", u"txt"},
        {u"My Documents\\file.txt", u"", u"My Documents\\file", u"My Documents\\file.txt", u"txt"},
        {u"C:\\My Documents\\file.txt", u"C:\\My Documents\\", u"file", u"file.txt", u"txt"},
        {u"/home/ski/My Models/a b.dis", u"/home/ski/My Models/", u"a b", u"a b.dis", u"dis"},
        {u"name.TXT", u"", u"name", u"name.TXT", u"txt"},
        {u"picture.JPEG", u"", u"picture", u"picture.JPEG", u"jpeg"},
        {u"archive.backup", u"", u"archive.backup", u"archive.backup", u""},
        {u"a_name_without_any_dot", u"", u"a_name_without_any_dot", u"a_name_without_any_dot", u""},
        {u"ends.", u"", u"ends.", u"ends.", u""},
        {u"a.b\\c", u"a.b\\", u"", u"c", u"b\\c"},
        {u"/dir/", u"/dir/", u"", u"", u""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ExtractPath(c.Path), c.Directory);
        EXPECT_EQ(ExtractName(c.Path, false), c.Name);
        EXPECT_EQ(ExtractName(c.Path, true), c.FullName);
        EXPECT_EQ(ExtractExtension(c.Path), c.Extension);
    }
}

TEST(Paths, AddsOneTrailingSeparator) {
    // An empty path stays empty; with a separator added it would name the root directory.
    EXPECT_EQ(IncludeTrailingSeparator(u""), u"");
    EXPECT_EQ(IncludeTrailingSeparator(u"/tmp"), u"/tmp/");
    EXPECT_EQ(IncludeTrailingSeparator(u"/tmp/"), u"/tmp/");
    EXPECT_EQ(IncludeTrailingSeparator(u"C:\\data\\"), u"C:\\data\\");
}

TEST(Directories, AScopedStartDirectoryStandsInForTheRealOne) {
    const WideString start = GetStartDirectory();
    {
        TScopedStartDirectory outer(u"/data/race/");
        EXPECT_EQ(GetStartDirectory(), u"/data/race/");
        {
            // The scopes nest: the inner one must give back the outer directory when it ends, not
            // the real one.
            TScopedStartDirectory inner(u"/data/other/");
            EXPECT_EQ(GetStartDirectory(), u"/data/other/");
        }
        EXPECT_EQ(GetStartDirectory(), u"/data/race/");
    }
    EXPECT_EQ(GetStartDirectory(), start);
}

TEST(Directories, KeepTheFirstStartDirectory) {
    const auto before = std::filesystem::current_path();
    const WideString start = GetStartDirectory();
    EXPECT_EQ(start, before.u16string() + u"/");
    testsupport::TempDir dir;
    // The working directory changes after the start directory has been asked for, and the answer
    // must not follow it.
    std::filesystem::current_path(dir.Path());
    EXPECT_EQ(GetStartDirectory(), start);
    // The working directory belongs to the whole process. It is put back before the temporary
    // directory is removed and before other tests run.
    std::filesystem::current_path(before);
    EXPECT_EQ(GetTempDirectory(), std::filesystem::temp_directory_path().u16string() + u"/");
    EXPECT_EQ(SelectDirectory(u"/data"), u"/data/"); // no chooser: cancelled
    EXPECT_EQ(SelectDirectory(u""), u"");
    // From here on the handler answers in place of the user. On false the directory passed in is
    // kept, and in both cases the result gets its trailing separator.
    rtl::TScopedSelectDirectoryHandler chooser([](const WideString&, WideString& directory) {
        if (directory == u"/cancel") return false;
        directory = u"/chosen";
        return true;
    });
    EXPECT_EQ(SelectDirectory(u"/data"), u"/chosen/");
    EXPECT_EQ(SelectDirectory(u"/cancel"), u"/cancel/");
}

// GoogleTest builds a new fixture for each test, so every test starts with its own directory and
// file names can be reused between tests.
class FilesTest : public ::testing::Test {
protected:
    testsupport::TempDir FDir;
};

TEST_F(FilesTest, TestsCopiesDeletesAndCreates) {
    testsupport::WriteBytes(FDir.Narrow("a.txt"), "A");
    testsupport::WriteBytes(FDir.Narrow("b.txt"), "B");
    EXPECT_TRUE(IsExistingFile(FDir.Wide("a.txt")));
    // An empty name gives the temporary directory itself, which exists but is not a file; the
    // directory check below accepts the same path.
    EXPECT_FALSE(IsExistingFile(FDir.Wide("")));
    EXPECT_FALSE(IsExistingFile(u""));
    EXPECT_TRUE(IsExistingDirectory(FDir.Wide("")));
    EXPECT_FALSE(IsExistingDirectory(FDir.Wide("a.txt")));
    EXPECT_FALSE(IsExistingDirectory(u""));

    // The last argument allows overwriting. Without it an existing target makes the copy fail and
    // keeps its content.
    EXPECT_FALSE(CopyFileSafe(FDir.Wide("a.txt"), FDir.Wide("b.txt"), false));
    EXPECT_EQ(testsupport::ReadBytes(FDir.Narrow("b.txt")), "B");
    EXPECT_TRUE(CopyFileSafe(FDir.Wide("a.txt"), FDir.Wide("b.txt"), true));
    EXPECT_EQ(testsupport::ReadBytes(FDir.Narrow("b.txt")), "A");
    EXPECT_FALSE(CopyFileSafe(FDir.Wide("missing"), FDir.Wide("c.txt"), true));

    EXPECT_TRUE(DeleteFileSafe(FDir.Wide("b.txt")));
    EXPECT_FALSE(DeleteFileSafe(FDir.Wide("b.txt")));
    EXPECT_TRUE(MakeDirectory(FDir.Wide("sub")));
    // A directory that already exists counts as a failure, and so does a missing parent below:
    // only one level is made.
    EXPECT_FALSE(MakeDirectory(FDir.Wide("sub")));
    EXPECT_FALSE(MakeDirectory(FDir.Wide("x/y")));
}

TEST_F(FilesTest, ListsOnlyTheFilesOfADirectory) {
    testsupport::WriteBytes(FDir.Narrow("one.ini"), "");
    testsupport::WriteBytes(FDir.Narrow(".hidden"), "");
    testsupport::WriteBytes(FDir.Narrow("Événement 1.kvdb"), "");
    std::filesystem::create_directory(FDir.Path() / "sub");
    TKVWideStringList list;
    // A leftover entry shows that the list is emptied before it is filled.
    list.Add(u"stale");
    ListFiles(list, FDir.Path().u16string()); // without a trailing separator
    auto names = Items(list);
    // A directory is read in no particular order, so the names are sorted. By character code "."
    // comes before "o", and "É" after both.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<WideString>{u".hidden", u"one.ini", u"Événement 1.kvdb"}));
    // A directory that cannot be listed must also empty the list, or the caller would go on with
    // the files of the previous one.
    ListFiles(list, FDir.Wide("missing"));
    EXPECT_EQ(list.Count(), 0);
    list.Add(u"stale");
    ListFiles(list, u"");
    EXPECT_EQ(list.Count(), 0);
}

TEST_F(FilesTest, FindsATimingProgramFileWrittenInAnotherCase) {
    testsupport::WriteBytes(FDir.Narrow("Online.KVDB"), "");
    testsupport::WriteBytes(FDir.Narrow("fr.kvlg"), "");
    EXPECT_EQ(FindFileIgnoringCase(FDir.Wide("online.kvdb")), FDir.Wide("Online.KVDB"));
    EXPECT_EQ(FindFileIgnoringCase(FDir.Wide("fr.kvlg")), FDir.Wide("fr.kvlg"));
    // Without a match in any case, the path comes back as it was asked for, so the caller can
    // still report or create it.
    EXPECT_EQ(FindFileIgnoringCase(FDir.Wide("en.kvlg")), FDir.Wide("en.kvlg"));
    EXPECT_EQ(FindFileIgnoringCase(FDir.Wide("missing/fr.kvlg")), FDir.Wide("missing/fr.kvlg"));
}

TEST(Lines, SplitAndJoinAtCrLf) {
    struct TLinesCase {
        const char16_t* Text;
        std::vector<WideString> Lines;
    };
    // Only CR LF together ends a line; a lone CR or LF stays inside it. A final CR LF leaves an
    // empty last line, so "a\r\n" gives two entries, and that is what lets joining restore the
    // text exactly. An empty text gives no line at all.
    const TLinesCase cases[] = {
        {u"", {}},
        {u"one", {u"one"}},
        {u"a\r\n", {u"a", u""}},
        {u"a\r\nb\rc\nd\r\n\r\ne", {u"a", u"b\rc\nd", u"", u"e"}},
        {u"\r\n", {u"", u""}},
    };
    for (const auto& c : cases) {
        TKVWideStringList list;
        list.Add(u"stale");
        SplitWideLines(list, c.Text);
        EXPECT_EQ(Items(list), c.Lines);
        EXPECT_EQ(JoinWideLines(list), c.Text);
    }
    TKVAnsiStringList bytes;
    SplitLines(bytes, "x;y\r\n\xE9t\xE9\r\n");
    ASSERT_EQ(bytes.Count(), 3);
    EXPECT_EQ(bytes.Get(2), "\xE9t\xE9");
    EXPECT_EQ(bytes.Get(3), "");
}

TEST_F(FilesTest, SavesAndLoadsUnicodeListFiles) {
    TKVWideStringList list;
    list.Add(u"Nom;Prénom");
    list.Add(u"");
    list.Add(u"Zoë \U0001F3BF");
    ASSERT_TRUE(SaveWideListToFile(list, FDir.Wide("filtre.flt")));
    // The file is UTF-16LE with its mark, and the character beyond 16 bits is a surrogate pair:
    // U+1F3BF is D83C DFBF, stored low byte first. Every line, the last included, ends in CR LF.
    static const char kExpected[] = "\xFF\xFE"
                                    "N\0o\0m\0;\0P\0r\0\xE9\0n\0o\0m\0\r\0\n\0"
                                    "\r\0\n\0"
                                    "Z\0o\0\xEB\0 \0\x3C\xD8\xBF\xDF\r\0\n\0";
    // The text contains zero bytes, so its length is given explicitly; the 1 taken off is the
    // literal's own terminator.
    EXPECT_EQ(testsupport::ReadBytes(FDir.Narrow("filtre.flt")),
              std::string(kExpected, sizeof kExpected - 1));
    TKVWideStringList loaded;
    ASSERT_TRUE(LoadWideListFromFile(loaded, FDir.Wide("filtre.flt")));
    // Three lines come back, not four: loading does not turn the final CR LF into an empty line as
    // SplitWideLines does.
    EXPECT_EQ(Items(loaded), Items(list));

    EXPECT_FALSE(SaveWideListToFile(list, FDir.Wide("no/such/dir.flt")));
    EXPECT_FALSE(LoadWideListFromFile(loaded, FDir.Wide("missing.flt")));
    // The list still held the three lines loaded before, so a failed load empties it.
    EXPECT_EQ(loaded.Count(), 0);
}

TEST_F(FilesTest, LoadsEveryTextEncoding) {
    struct TEncodingCase {
        std::string Bytes;
        std::vector<WideString> Lines;
    };
    // The mark decides the encoding: FE FF is big-endian UTF-16 and EF BB BF is UTF-8. Without a
    // mark the bytes are read in the 8-bit code page, where 80 is the euro sign. The UTF-8 literal
    // is split because "a" would otherwise be read as another digit of the hex escape.
    const TEncodingCase cases[] = {
        {std::string("\xFE\xFF\0a\0\r\0\n\0\xE9", 10), {u"a", u"é"}},
        {"\xEF\xBB\xBF"
         "a\r\n\xC3\xA9",
         {u"a", u"é"}},
        {"a\r\n\xE9\x80", {u"a", u"é€"}},
    };
    for (const auto& c : cases) {
        testsupport::WriteBytes(FDir.Narrow("in.txt"), c.Bytes);
        TKVWideStringList list;
        ASSERT_TRUE(LoadWideListFromFile(list, FDir.Wide("in.txt")));
        EXPECT_EQ(Items(list), c.Lines);
    }
}

TEST_F(FilesTest, SavesEightBitListsWholeOrNotAtAll) {
    TKVAnsiStringList list;
    list.Add("{\\rtf1 \xE9t\xE9");
    list.Add("}");
    const WideString target = FDir.Wide("en-tête ∑.rtf"); // a name outside the 8-bit code page
    ASSERT_TRUE(SaveListToFile(list, target));
    EXPECT_EQ(testsupport::ReadBytes(FDir.Narrow("en-tête ∑.rtf")), "{\\rtf1 \xE9t\xE9\r\n}\r\n");
    // No temporary file may remain in the start directory after a successful save.
    EXPECT_FALSE(IsExistingFile(GetStartDirectory() + u"kvlist.tmp"));
    EXPECT_FALSE(SaveListToFile(list, FDir.Wide("no/such/dir.rtf")));

    // An empty list is still saved: the file from before is replaced by one of zero bytes.
    TKVAnsiStringList empty;
    ASSERT_TRUE(SaveListToFile(empty, target));
    EXPECT_EQ(testsupport::ReadBytes(FDir.Narrow("en-tête ∑.rtf")), "");
}

TEST_F(FilesTest, ConvertsTheSheetAWorkbookWasSavedOnToTabSeparatedText) {
    testsupport::WriteXlsxSavedOnSecondSheet(FDir.Narrow("start.xlsx"),
                                             testsupport::StartListRows());
    testsupport::WriteXlsSavedOnSecondSheet(FDir.Narrow("start.xls"), testsupport::StartListRows());
    // Both formats hold the same rows and must give the same bytes, with the old content of the
    // target gone.
    for (const char* workbook : {"start.xlsx", "start.xls"}) {
        testsupport::WriteBytes(FDir.Narrow("kvtmp.txt"), "old");
        ASSERT_TRUE(ConvertExcelFile(FDir.Wide(workbook), FDir.Wide("kvtmp.txt"))) << workbook;
        // Every letter fits the 8-bit code page, so the file has no mark and one byte a character.
        // An empty row stays as an empty line and an empty cell as two tabs in a row, which keeps
        // later columns in place.
        EXPECT_EQ(testsupport::ReadBytes(FDir.Narrow("kvtmp.txt")),
                  "Dossard\tNom\tD\xE9part\r\n12\tDurand L\xE9"
                  "a\t10:01:23\r\n7\tM\xFCller J\xF6rg\t10:02:00\r\n\r\n"
                  "101\t\xD8"
                  "deg\xE5rd Kari\t10:02:30\r\n5\t\t09:59:59\r\n")
            << workbook;
    }

    // Letters outside the 8-bit code page: UTF-16LE with its mark, none lost.
    testsupport::WriteZip(FDir.Narrow("names.xlsx"),
                          testsupport::XlsxEntries("<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is>"
                                                   "<t>Łódź</t></is></c><c r=\"B1\" t="
                                                   "\"inlineStr\"><is><t>Жуков</t></is></c></row>",
                                                   ""));
    ASSERT_TRUE(ConvertExcelFile(FDir.Wide("names.xlsx"), FDir.Wide("names.txt")));
    // The 26 bytes are the mark and twelve characters of two bytes: four, a tab, five, then CR LF.
    EXPECT_EQ(testsupport::ReadBytes(FDir.Narrow("names.txt")),
              std::string("\xFF\xFE\x41\x01\xF3\x00\x64\x00\x7A\x01\x09\x00\x16\x04\x43\x04"
                          "\x3A\x04\x3E\x04\x32\x04\x0D\x00\x0A\x00",
                          26));
    TKVWideStringList read;
    ASSERT_TRUE(LoadWideListFromFile(read, FDir.Wide("names.txt")));
    EXPECT_EQ(Items(read), std::vector<WideString>{u"Łódź\tЖуков"});

    // An Excel 5.0/95 workbook's texts in the code page it names.
    testsupport::TXlsWriter excel95;
    // In code page 1250 the bytes A3, F3 and 9F are Ł, ó and ź. Read in the Western code page they
    // would be other characters, so the workbook's own setting has to be followed.
    excel95.Excel95(1250);
    excel95.Text(0, 0,
                 "\xA3\xF3"
                 "d\x9F");
    testsupport::WriteBytes(FDir.Narrow("old.xls"),
                            testsupport::CompoundFile(excel95.Stream(), u"Book"));
    ASSERT_TRUE(ConvertExcelFile(FDir.Wide("old.xls"), FDir.Wide("old.txt")));
    EXPECT_EQ(testsupport::ReadBytes(FDir.Narrow("old.txt")),
              std::string("\xFF\xFE\x41\x01\xF3\x00\x64\x00\x7A\x01\x0D\x00\x0A\x00", 14));
}

TEST_F(FilesTest, ConvertingAMissingOrUnreadableWorkbookFails) {
    testsupport::WriteBytes(FDir.Narrow("kvtmp.txt"), "old");
    // A missing workbook leaves the target alone, whereas an unreadable one, below, leaves no
    // target, so old text cannot pass for a new conversion.
    EXPECT_FALSE(ConvertExcelFile(FDir.Wide("missing.xls"), FDir.Wide("kvtmp.txt")));
    EXPECT_EQ(testsupport::ReadBytes(FDir.Narrow("kvtmp.txt")), "old");
    testsupport::WriteBytes(FDir.Narrow("book.xls"), "xls");
    EXPECT_FALSE(ConvertExcelFile(FDir.Wide("book.xls"), FDir.Wide("kvtmp.txt")));
    EXPECT_FALSE(IsExistingFile(FDir.Wide("kvtmp.txt")));

    // A workbook named as its own destination is kept, not deleted unread.
    testsupport::WriteXlsx(FDir.Narrow("start.xlsx"), testsupport::StartListRows());
    const std::string workbook = testsupport::ReadBytes(FDir.Narrow("start.xlsx"));
    EXPECT_FALSE(ConvertExcelFile(FDir.Wide("start.xlsx"), FDir.Wide("start.xlsx")));
    // Comparing inside EXPECT_TRUE keeps a failure from printing the binary content of both
    // workbooks.
    EXPECT_TRUE(testsupport::ReadBytes(FDir.Narrow("start.xlsx")) == workbook);
}

} // namespace
