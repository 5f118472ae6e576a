// The shell's folder browser over the folder chooser, and what the desktop
// says of a file from a MIME database and an icon theme of the test's own.
#include <chrono>
#include <filesystem>
#include <future>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/rtl/select_directory.h"
#include "support/temp_dir.h"
#include "unicode/text/wide_shell.h"

namespace fs = std::filesystem;
using testsupport::ScopedEnvironment;
using testsupport::TempDir;
using testsupport::WriteBytes;

namespace {

// A handler stands in for the chooser dialog, so the test can play the user. It captures by
// reference, and each later change to the answer therefore reaches the next browse.
TEST(WideShellFolders, BrowseForAFolderInsideTheRoot) {
    TempDir dir;
    fs::create_directories(dir.Path() / "Épreuves/Łódź");
    WideString asked, answer = dir.Wide("Épreuves/Łódź/");
    rtl::TScopedSelectDirectoryHandler chooser([&](const WideString& caption, WideString& folder) {
        // Caption and starting folder are recorded together, to check afterwards what the user
        // would have been shown.
        asked = caption + u"|" + folder;
        // An empty answer plays the user cancelling.
        if (answer.empty()) return false;
        folder = answer;
        return true;
    });
    const PIDLIST_ABSOLUTE root = ILCreateFromPathW(dir.Wide("Épreuves").c_str());
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(ILCreateFromPathW(dir.Wide("absent").c_str()), nullptr);
    char16_t name[260] = {};
    BROWSEINFOW info;
    info.pidlRoot = root;
    info.pszDisplayName = name;
    info.lpszTitle = u"Dossier des épreuves";
    // The list returned belongs to the caller and is released with ILFree. The chooser starts in
    // the root, and the display name receives only the last piece of the chosen path.
    const PIDLIST_ABSOLUTE chosen = Uc_SHBrowseForFolderW(&info);
    ASSERT_NE(chosen, nullptr);
    EXPECT_EQ(asked, u"Dossier des épreuves|" + dir.Wide("Épreuves"));
    EXPECT_EQ(WideString(name), u"Łódź");
    EXPECT_EQ(info.iImage, -1);
    char16_t path[260] = {};
    EXPECT_TRUE(Uc_SHGetPathFromIDListW(chosen, path));
    // The answer ended in a slash, which the stored path has lost.
    EXPECT_EQ(WideString(path), dir.Wide("Épreuves/Łódź"));
    EXPECT_FALSE(Uc_SHGetPathFromIDListW(nullptr, path));
    ILFree(chosen);

    // The parent of the root is a real folder, yet it is refused because the choice must lie
    // inside the root.
    answer = dir.Wide("");
    EXPECT_EQ(Uc_SHBrowseForFolderW(&info), nullptr) << "outside the root";
    answer.clear();
    EXPECT_EQ(Uc_SHBrowseForFolderW(&info), nullptr) << "cancelled";
    ILFree(root);

    // The path has 301 characters against a buffer of 260. The call is given no buffer size, so it
    // must refuse by itself.
    ITEMIDLIST tooLong{u"/" + WideString(300, u'a')};
    EXPECT_FALSE(Uc_SHGetPathFromIDListW(&tooLong, path));
}

// Builds a small MIME database and icon theme in one directory and the files to ask about in
// another. Both XDG variables point to the first, so the types and icons installed on the machine
// do not affect the results.
class WideShellFileInfo : public testing::Test {
protected:
    WideShellFileInfo()
        : Home("XDG_DATA_HOME", Data.Path().string()), Dirs("XDG_DATA_DIRS", Data.Path().string()) {
        fs::create_directories(Data.Path() / "mime/text");
        // The first entry has no "cs" flag, so its glob matches without regard to case and
        // "Łódź.STL" gets the type text/x-startlist.
        WriteBytes(Data.Path() / "mime/globs2",
                   "# weight:type:glob\n50:text/x-startlist:*.stl\n"
                   "60:text/x-startlist-old:*.old.stl\n10:text/x-readme:README:cs\n");
        // The comment without a language is the fallback, and its "&amp;" has to be decoded. The
        // type has no icon of its own in the theme, so the generic one named here leads to the
        // picture.
        WriteBytes(Data.Path() / "mime/text/x-startlist.xml",
                   "<?xml version=\"1.0\"?>\n<mime-type type=\"text/x-startlist\">\n"
                   "  <comment>Start list &amp; times</comment>\n"
                   "  <comment xml:lang=\"pl\">Lista startowa</comment>\n"
                   "  <comment xml:lang=\"fr_FR\">Liste de départ</comment>\n"
                   "  <generic-icon name=\"text-x-generic\"/>\n</mime-type>\n");
        fs::create_directories(Data.Path() / "icons/hicolor/48x48/mimetypes");
        WriteBytes(Data.Path() / "icons/hicolor/48x48/mimetypes/text-x-generic.png", "png");
        WriteBytes(Files.Path() / "Łódź.STL", "12;Łódź");
        fs::create_directory(Files.Path() / ".Folder");
    }

    SHFILEINFOW Info(const WideString& path, uint32_t flags, uintptr_t* result = nullptr,
                     uint32_t attributes = 0) {
        SHFILEINFOW info;
        const uintptr_t done =
            Uc_SHGetFileInfoW(path.c_str(), attributes, &info, sizeof info, flags);
        if (result) *result = done;
        return info;
    }

    // The order of declaration matters: the variables take their values from Data, so it must be
    // constructed first. They are also destroyed first, before the directories go.
    TempDir Data, Files;
    ScopedEnvironment Home, Dirs;
};

TEST_F(WideShellFileInfo, TypeNameInTheLanguageNameAttributesAndIcon) {
    const WideString file = Files.Wide("Łódź.STL");
    const struct {
        const char* Lang;
        const char16_t* TypeName;
    } languages[] = {{"pl_PL.UTF-8", u"Lista startowa"},
                     {"fr_FR.UTF-8", u"Liste de départ"},
                     {"C", u"Start list & times"}};
    for (const auto& language : languages) {
        // The language is changed between calls on the same file, so the answer has to follow the
        // environment each time. "pl_PL.UTF-8" falls back to the "pl" comment, "fr_FR.UTF-8"
        // matches once its encoding is dropped, and "C" takes the comment without a language.
        ScopedEnvironment all("LC_ALL", language.Lang);
        uintptr_t result = 0;
        const SHFILEINFOW info = Info(file, SHGFI_TYPENAME | SHGFI_DISPLAYNAME, &result);
        EXPECT_EQ(result, 1u);
        EXPECT_EQ(WideString(info.szTypeName), language.TypeName) << language.Lang;
        EXPECT_EQ(WideString(info.szDisplayName), u"Łódź.STL");
    }
    EXPECT_EQ(Info(file, SHGFI_ATTRIBUTES).dwAttributes, SFGAO_FILESYSTEM);
    // The leading dot makes the folder hidden.
    EXPECT_EQ(Info(Files.Wide(".Folder"), SHGFI_ATTRIBUTES).dwAttributes,
              SFGAO_FILESYSTEM | SFGAO_FOLDER | SFGAO_HIDDEN);
    // For this flag the icon's path is returned in the display name field.
    const SHFILEINFOW icon = Info(file, SHGFI_ICONLOCATION);
    EXPECT_EQ(WideString(icon.szDisplayName),
              (Data.Path() / "icons/hicolor/48x48/mimetypes/text-x-generic.png").u16string());
    EXPECT_EQ(icon.iIcon, 0);
}

TEST_F(WideShellFileInfo, AbsentFilesAndWhatHasNoMeaningHere) {
    // Starting from 1 shows that the failed call really gave 0.
    uintptr_t result = 1;
    Info(Files.Wide("absent.stl"), SHGFI_TYPENAME, &result);
    EXPECT_EQ(result, 0u);
    ScopedEnvironment all("LC_ALL", "C");
    // With this flag the name alone decides the type, so the file need not exist.
    const SHFILEINFOW named =
        Info(Files.Wide("absent.stl"), SHGFI_TYPENAME | SHGFI_USEFILEATTRIBUTES, &result);
    EXPECT_EQ(result, 1u);
    EXPECT_EQ(WideString(named.szTypeName), u"Start list & times");
    // These requests fail even though the file exists and its type is known.
    for (const uint32_t flags : {SHGFI_ICON, SHGFI_SYSICONINDEX, SHGFI_EXETYPE}) {
        Info(Files.Wide("Łódź.STL"), flags, &result);
        EXPECT_EQ(result, 0u) << flags;
    }
}

// A database file that never ends (the zero device) or that is larger than
// the bound, even one that starts with the right entry, is left aside: the
// file's type is then unknown.
TEST_F(WideShellFileInfo, ADatabaseFileBeyondTheBoundIsNotRead) {
    const fs::path globs = Data.Path() / "mime/globs2";
    const std::string entry = testsupport::ReadBytes(globs);
    for (const bool device : {true, false}) {
        SCOPED_TRACE(device ? "the zero device" : "a file beyond the bound");
        // The link must go before the second pass, or writing the entry would follow it to the
        // device.
        fs::remove(globs);
        if (device) {
            fs::create_symlink("/dev/zero", globs);
        } else {
            WriteBytes(globs, entry);
            // The size is 8 MiB and one byte, and the right entry still stands at the start.
            // Reading just a first part would find the type and fail the test.
            fs::resize_file(globs, (8 << 20) + 1); // sparse: no disk taken
        }
        uintptr_t result = 0;
        const SHFILEINFOW info = Info(Files.Wide("Łódź.STL"), SHGFI_TYPENAME, &result);
        // An unknown type is not a failure: the call succeeds with an empty name.
        EXPECT_EQ(result, 1u);
        EXPECT_EQ(WideString(info.szTypeName), u"");
    }
}

// A FIFO in the database, with nobody writing to it, is answered at once as
// a file that is not there, instead of waiting for a writer. Should the call
// wait, the test opens the FIFO's other end until it ends, and fails.
TEST_F(WideShellFileInfo, AFifoInTheDatabaseIsAnsweredAtOnce) {
    ScopedEnvironment all("LC_ALL", "C");
    // The first file gives the type and the second its description, so losing either leaves the
    // name empty.
    for (const char* file : {"mime/globs2", "mime/text/x-startlist.xml"}) {
        SCOPED_TRACE(file);
        const fs::path fifo = Data.Path() / file;
        // The content is kept and put back at the end of the round. Otherwise the second round
        // would find no type at all and pass without ever reaching the XML file.
        const std::string kept = testsupport::ReadBytes(fifo);
        fs::remove(fifo);
        ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
        uintptr_t result = 0;
        // The call runs on its own thread so that this one can time it.
        auto answer = std::async(std::launch::async, [&] {
            return Info(Files.Wide("Łódź.STL"), SHGFI_TYPENAME, &result);
        });
        // This must not be an ASSERT: leaving the test here would destroy the future, whose
        // destructor waits for the thread, and a blocked call would hang the whole run.
        EXPECT_EQ(answer.wait_for(std::chrono::seconds(10)), std::future_status::ready)
            << "the call waits on the FIFO";
        // Up to 600 waits of 100 ms give a blocked call about a minute to be released.
        for (int tries = 0; tries < 600 && answer.wait_for(std::chrono::milliseconds(100)) !=
                                               std::future_status::ready;
             ++tries) {
            // Without a reader, a non-blocking open for writing fails at once, so this thread
            // cannot get stuck. When it succeeds, the waiting reader is let through, and closing
            // gives it the end of the file.
            const int writer = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
            if (writer >= 0) ::close(writer);
        }
        ASSERT_EQ(answer.wait_for(std::chrono::seconds(0)), std::future_status::ready);
        EXPECT_EQ(WideString(answer.get().szTypeName), u"") << "the type is not known";
        // The other thread writes this value, so it is read only after get() has shown that the
        // thread is done.
        EXPECT_EQ(result, 1u);
        fs::remove(fifo);
        WriteBytes(fifo, kept);
    }
}

} // namespace
