#pragma once
// Keeps a picture of a dialog beside the test's output (the folder
// LUMENO_DIALOG_GRAB_DIR of the build); the test's report names its path.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/rtl/utf.h"
#include "platform/ui/grab.h"

namespace testsupport {

inline void KeepGrab(TControl& dialog, const std::string& name) {
    std::filesystem::create_directories(LUMENO_DIALOG_GRAB_DIR);
    const std::string path = std::string(LUMENO_DIALOG_GRAB_DIR) + "/" + name;
    EXPECT_TRUE(ui::SaveGrabAsPng(dialog, rtl::Utf8ToUtf16(path)));
    testing::Test::RecordProperty("grab_" + name, path);
}

} // namespace testsupport
