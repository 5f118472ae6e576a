// The X clipboard: text outside the Western code page pasted into the
// settings' user text from another program, and copied back out of it.
#include <fstream>

#include "operator/board_session.h"

namespace operatortest {
namespace {

// The user text in the settings window.
constexpr int kUserTextX = 124, kUserTextY = 250;
constexpr std::string_view kWide = "Zürich – 東京 Ελλάδα";
// Installed by setup.sh.
constexpr const char* kXclip = "/usr/bin/xclip";

class Clipboard : public BoardSession {
protected:
    // Another X client (xclip, in the foreground) owns the clipboard with
    // this UTF-8 text until a copy takes it over or the case ends.
    void Offer(std::string_view text) {
        const std::filesystem::path file = StartDir().parent_path() / "offered.txt";
        std::ofstream(file, std::ios::binary) << text;
        FOwner.Start({{kXclip, "-quiet", "-selection", "clipboard", "-i", file.string()},
                      {},
                      StartDir().parent_path() / "xclip.log",
                      {{"DISPLAY", X().DisplayName()}},
                      -1});
        WaitUntil([&] { return Read() == text; }, "the offered text on the clipboard");
    }
    // What another X client reads from the clipboard as UTF-8.
    std::string Read() {
        const std::filesystem::path file = StartDir().parent_path() / "read.txt";
        std::filesystem::remove(file);
        RunToEnd({{kXclip, "-selection", "clipboard", "-o", "-target", "UTF8_STRING"},
                  {},
                  file,
                  {{"DISPLAY", X().DisplayName()}},
                  -1},
                 kPatience);
        return testsupport::ReadBytes(file);
    }

private:
    TChildGroup FOwner;
};

TEST_F(Clipboard, WideTextPastedIntoAnEditAndCopiedBackOut) {
    StartBoard();
    CloseStartupSettings();
    X().Key("F1");
    const TXWindow settings = WaitSettingsWindow();
    Offer(kWide);
    ClickIn(settings, kUserTextX, kUserTextY);
    X().Key("Control+a");
    X().Key("Control+v");
    X().Key("End");
    X().Type("."); // what comes back was in the edit
    X().Key("Control+a");
    X().Key("Control+c");
    const std::string copied = std::string(kWide) + ".";
    EXPECT_TRUE(WaitUntil([&] { return Read() == copied; }, "the edit's text on the clipboard"))
        << Read();
}

} // namespace
} // namespace operatortest
