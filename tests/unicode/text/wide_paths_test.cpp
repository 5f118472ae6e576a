/*
 * Checks the path functions on plain strings: cutting a name into pieces, trimming or adding
 * delimiters, testing containment, changing an extension, and making paths relative or absolute.
 * Both '/' and '\\' count as delimiters on input, and functions that build a new path write '/'.
 * Positions are counted from 1, which leaves 0 free to mean that nothing was found.
 */
#include "unicode/text/wide_paths.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

// One name with the pieces expected from it. The path keeps its final delimiter and the dir drops
// it, except at a root, where both stay "D:\\" or "/".
struct PathCase {
    const char* label;
    WideString name;
    WideString path, dir, drive, file, ext;
};

TEST(WidePaths, PiecesOfANameWithEitherDelimiter) {
    // Only a dot after the last delimiter starts an extension, so "D:\\dir.old\\file" has none and
    // "a.tar.gz" has ".gz". A share's drive is server and share together, so in "//server/share"
    // the drive and the file name overlap on "share".
    const PathCase cases[] = {
        {"drive and folder", u"D:\\dir\\file.txt", u"D:\\dir\\", u"D:\\dir", u"D:", u"file.txt",
         u".txt"},
        {"drive root", u"D:\\file.txt", u"D:\\", u"D:\\", u"D:", u"file.txt", u".txt"},
        {"drive without folder", u"C:name", u"C:", u"C:", u"C:", u"name", u""},
        {"slashes", u"/home/u/user.ini", u"/home/u/", u"/home/u", u"", u"user.ini", u".ini"},
        {"mixed", u"a\\b/c.d", u"a\\b/", u"a\\b", u"", u"c.d", u".d"},
        {"root file", u"/lumeno", u"/", u"/", u"", u"lumeno", u""},
        {"dot in a folder", u"D:\\dir.old\\file", u"D:\\dir.old\\", u"D:\\dir.old", u"D:", u"file",
         u""},
        {"two dots", u"a.tar.gz", u"", u"", u"", u"a.tar.gz", u".gz"},
        {"share", u"\\\\server\\share\\dir\\f", u"\\\\server\\share\\dir\\",
         u"\\\\server\\share\\dir", u"\\\\server\\share", u"f", u""},
        {"share of slashes", u"//server/share", u"//server/", u"//server", u"//server/share",
         u"share", u""},
        {"empty", u"", u"", u"", u"", u"", u""},
    };
    for (const PathCase& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(WideExtractFilePath(c.name), c.path);
        EXPECT_EQ(WideExtractFileDir(c.name), c.dir);
        EXPECT_EQ(WideExtractFileDrive(c.name), c.drive);
        EXPECT_EQ(WideExtractFileName(c.name), c.file);
        EXPECT_EQ(WideExtractFileExt(c.name), c.ext);
    }
}

TEST(WidePaths, TrailingDelimitersAndDelimiterTests) {
    EXPECT_EQ(WideIncludeTrailingPathDelimiter(u"a"), u"a/");
    EXPECT_EQ(WideIncludeTrailingPathDelimiter(u"a\\"), u"a\\");
    EXPECT_EQ(WideIncludeTrailingPathDelimiter(u""), u"/");
    // One delimiter is taken off per call, so "a//" keeps its first slash.
    EXPECT_EQ(WideExcludeTrailingPathDelimiter(u"a//"), u"a/");
    EXPECT_EQ(WideExcludeTrailingBackslash(u"a\\"), u"a");
    EXPECT_EQ(WideExcludeTrailingPathDelimiter(u""), u"");

    EXPECT_TRUE(WideIsPathDelimiter(u"a\\b", 2));
    EXPECT_TRUE(WideIsPathDelimiter(u"a/b", 2));
    // Positions 0 and 4 lie just outside the three characters and must answer false.
    EXPECT_FALSE(WideIsPathDelimiter(u"a/b", 0));
    EXPECT_FALSE(WideIsPathDelimiter(u"a/b", 4));
    EXPECT_TRUE(WideIsDelimiter(u";,", u"a,b", 2));
    EXPECT_FALSE(WideIsDelimiter(u";,", u"a,b", 3));
    // In "C:\\a\\b" the delimiters stand at 2, 3 and 5, and the last one counts.
    EXPECT_EQ(WideLastDelimiter(u"\\:", u"C:\\a\\b"), 5);
    EXPECT_EQ(WideLastDelimiter(u"\\:", u"abc"), 0);
}

// A folder's path as the folder browsers compare it: without its final
// delimiters, and lying in a folder only past a '/'.
TEST(WidePaths, AFolderPathAndTheFolderItLiesIn) {
    const struct {
        const char* Label;
        WideString Path, Folder;
        WideString FolderPath;
        bool LiesIn;
    } cases[] = {
        {"under the folder", u"/a/b//", u"/a", u"/a/b", true},
        {"the folder itself", u"/a\\", u"/a", u"/a", true},
        {"only delimiters", u"///", u"/", u"/", true},
        {"under the top", u"/a", u"/", u"/a", true},
        {"every path in no folder", u"a", u"", u"a", true},
        {"a name that begins as the folder", u"/ab", u"/a", u"/ab", false},
        {"beside it", u"/b/a", u"/a", u"/b/a", false},
        {"under it past a backslash", u"/a\\b", u"/a", u"/a\\b", false},
        {"empty", u"", u"/a", u"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Label);
        EXPECT_EQ(WideFolderPath(c.Path), c.FolderPath);
        // The path is trimmed before the test, while the folder is passed as it stands. A folder
        // lies in itself, and trimming "///" must leave "/", or the top folder would turn into the
        // empty path.
        EXPECT_EQ(WidePathLiesIn(WideFolderPath(c.Path), c.Folder), c.LiesIn);
    }
}

TEST(WidePaths, ChangeExtension) {
    EXPECT_EQ(WideChangeFileExt(u"a.txt", u".ini"), u"a.ini");
    EXPECT_EQ(WideChangeFileExt(u"a", u".ini"), u"a.ini");
    // The dot belongs to the folder "d.x", so the extension is appended to "a" and replaces
    // nothing.
    EXPECT_EQ(WideChangeFileExt(u"d.x/a", u".ini"), u"d.x/a.ini");
    EXPECT_EQ(WideChangeFileExt(u"a.tar.gz", u""), u"a.tar");
}

TEST(WidePaths, RelativePath) {
    // The last piece of the base is a file and is dropped: from D:\\a\\b one step up reaches
    // D:\\a, then c/y leads down. Folders match without regard to case, and with different drives
    // the target comes back unchanged.
    EXPECT_EQ(WideExtractRelativePath(u"D:\\a\\b\\x", u"D:\\a\\c\\y"), u"../c/y");
    EXPECT_EQ(WideExtractRelativePath(u"/a/b/x", u"/A/B/y"), u"y");
    EXPECT_EQ(WideExtractRelativePath(u"/a/x", u"/a/b/c/y"), u"b/c/y");
    EXPECT_EQ(WideExtractRelativePath(u"C:\\a\\x", u"D:\\a\\y"), u"D:\\a\\y");
}

TEST(WidePaths, ExpandResolvesDotsFromTheCurrentDirectory) {
    EXPECT_EQ(WideExpandFileName(u"/a/./b/../c"), u"/a/c");
    EXPECT_EQ(WideExpandFileName(u"\\a\\b\\"), u"/a/b/");
    // A ".." at the root has nothing to remove and is dropped.
    EXPECT_EQ(WideExpandFileName(u"/../x"), u"/x");
    EXPECT_EQ(WideExpandFileName(u""), u"");
    // The test does not create "sub": the dots are resolved in the text, starting from the current
    // directory.
    EXPECT_EQ(WideExpandFileName(u"sub/../f.txt"),
              (std::filesystem::current_path() / "f.txt").u16string());
}

} // namespace
