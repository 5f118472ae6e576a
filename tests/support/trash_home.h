#pragma once
// A home trash of the test's own, on a fake clock: the data folder
// (XDG_DATA_HOME) a temporary one, so the trash is its "Trash" folder, and
// the local time fixed, so a trashed file's information says when.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "platform/rtl/clock.h"
#include "support/temp_dir.h"

namespace testsupport {

class TrashHomeTest : public testing::Test {
protected:
    TrashHomeTest() {
        TSystemTime at;
        at.Year = 2024, at.Month = 2, at.Day = 29, at.Hour = 13, at.Minute = 22, at.Second = 30;
        Clock.SetLocalTime(at);
    }
    // The information file of a trashed file that was at path (URL-escaped).
    static std::string Info(const std::string& path) {
        return "[Trash Info]\nPath=" + path + "\nDeletionDate=2024-02-29T13:22:30\n";
    }

    rtl::TFakeClock Clock;
    rtl::TScopedClock ClockScope{Clock};
    TempDir Data, Files;
    ScopedEnvironment Home{"XDG_DATA_HOME", Data.Path().string()};
    const std::filesystem::path Trash = Data.Path() / "Trash";
    // Where the files to trash are, as the trash's information names it.
    const std::string Folder = std::filesystem::canonical(Files.Path()).string();
};

} // namespace testsupport
