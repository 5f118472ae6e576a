#include "platform/rtl/temp_files.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <unistd.h>

#include "platform/rtl/file_io.h"
#include "support/temp_dir.h"

namespace {

// A process id that no process has (far above the system's largest), one
// that runs (the parent of the tests) and this process's own.
const std::string kGone = "999999999";
const std::string kRunning = std::to_string(::getppid());
const std::string kThis = std::to_string(::getpid());

std::set<std::string> Names(const std::filesystem::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

// What a killed process left goes at the next start; what another running
// process is writing, and everything else, stays.
TEST(TempFiles, TheStartRemovesWhatProcessesThatNoLongerRunLeft) {
    const struct {
        std::string Name;
        bool Removed;
    } cases[] = {
        {"user.ini.tmp-" + kGone + "-a1B2c3", true},
        {"lumeno.ini.tmp-" + kThis + "-Zz9yY8", true}, // a process of this id before this one
        {"user.ini.tmp-k3J9qP", true},                 // a version that did not name the process
        {"user.ini.tmp-" + kRunning + "-a1B2c3", false},
        {"user.ini", false},
        {"notes.tmp-today", false},
        {"user.ini.tmp-" + kGone + "-a1B2", false},
        {".tmp-" + kGone + "-a1B2c3", false},
        {"lumeno-" + kGone + "-3.tmp", true},
        {"lumeno-" + kThis + "-1.tmp", true},
        {"lumeno-" + kRunning + "-12.tmp", false},
        {"lumeno-" + kGone + ".tmp", false},
        {"other-" + kGone + "-3.tmp", false},
    };
    testsupport::TempDir folder;
    for (const auto& c : cases)
        testsupport::WriteBytes(folder.Path() / c.Name, "x");
    std::filesystem::create_directory(folder.Path() / ("cache.tmp-" + kGone + "-a1B2c3"));
    const std::u16string wide = folder.Path().u16string() + u"/";
    int removed = rtl::RemoveStaleReplacements(wide);
    removed += rtl::RemoveStaleWorkingFiles(wide, u"lumeno");
    std::set<std::string> left = {"cache.tmp-" + kGone + "-a1B2c3"};
    int expected = 0;
    for (const auto& c : cases) {
        if (c.Removed)
            ++expected;
        else
            left.insert(c.Name);
    }
    EXPECT_EQ(Names(folder.Path()), left);
    EXPECT_EQ(removed, expected);
}

// The temporary files this process makes carry its id, each a new file.
TEST(TempFiles, NewTemporaryFilesNameTheirProcess) {
    testsupport::TempDir folder;
    const std::u16string wide = folder.Path().u16string() + u"/";
    const std::u16string first = rtl::CreateWorkingFile(wide, u"lumeno");
    const std::u16string second = rtl::CreateWorkingFile(wide, u"lumeno");
    const std::u16string head =
        wide + u"lumeno-" + std::u16string(kThis.begin(), kThis.end()) + u"-";
    EXPECT_EQ(first.rfind(head, 0), 0u);
    EXPECT_EQ(second.rfind(head, 0), 0u);
    EXPECT_NE(first, second);
    EXPECT_EQ(Names(folder.Path()).size(), 2u);
    EXPECT_EQ(rtl::CreateWorkingFile(wide + u"missing/", u"lumeno"), u"");

    std::string replacement;
    rtl::TScopedBeforeRenameHook hook([&](const AnsiString& path) { replacement = path; });
    rtl::TAtomicFile file(folder.Wide("user.ini"));
    file.Write("x", 1);
    file.Commit();
    const std::string name = std::filesystem::path(replacement).filename().string();
    EXPECT_EQ(name.rfind("user.ini.tmp-" + kThis + "-", 0), 0u) << name;
    EXPECT_EQ(name.size(), std::string("user.ini.tmp-" + kThis + "-XXXXXX").size());
}

// A log's entries are appended whole; a file grown to the limit becomes
// "<name>.old" (the one there goes) and a new one begins: two files at most.
TEST(AppendToLog, EntriesGoToTheEndAndAFullLogMakesWayForANewOne) {
    testsupport::TempDir folder;
    const std::filesystem::path log = folder.Path() / "board.log";
    const WideString name = folder.Wide("board.log");
    EXPECT_TRUE(rtl::AppendToLog(name, "one\n", 10));
    EXPECT_TRUE(rtl::AppendToLog(name, "two\n", 10));
    EXPECT_TRUE(rtl::AppendToLog(name, "three\n", 10));
    EXPECT_EQ(testsupport::ReadBytes(log), "one\ntwo\nthree\n");
    EXPECT_TRUE(rtl::AppendToLog(name, "four\n", 10));
    EXPECT_TRUE(rtl::AppendToLog(name, "five\n", 10));
    EXPECT_EQ(testsupport::ReadBytes(log), "four\nfive\n");
    EXPECT_EQ(testsupport::ReadBytes(folder.Path() / "board.log.old"), "one\ntwo\nthree\n");
    EXPECT_TRUE(rtl::AppendToLog(name, "six\n", 10));
    EXPECT_EQ(testsupport::ReadBytes(folder.Path() / "board.log.old"), "four\nfive\n");
    EXPECT_EQ(Names(folder.Path()).size(), 2u);
    EXPECT_FALSE(rtl::AppendToLog(folder.Wide("missing/board.log"), "x\n", 10));
}

} // namespace
