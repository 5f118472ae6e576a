// The live event written by a timing program before 2.00: the board asks
// whether to convert it, in a message box over the start-up settings; the
// operator clicks "Oui", and once the settings are closed the board shows
// the converted event's ranking. Return answers "Non": the board then says
// why it shows no event, in its title and its log.
#include "operator/board_session.h"
#include "support/temp_dir.h"

namespace operatortest {
namespace {

// The message box's width and its "Oui" button: 80 x 27 at 88 from the
// left, in the button row at the bottom of the box.
constexpr int kMessageWidth = 361;
constexpr int kYesCentreX = 88 + 40;
constexpr int kYesCentreFromBottom = 29 - 1 - 13;
// The title of the built-in board, above its ranking.
constexpr TScreenRect kTitle{10, 2, 560, 20};

class OldEventSession : public BoardSession {
protected:
    OldEventSession() { MakeRaceOptions = {"--version", "1.5"}; }

    std::optional<TXWindow> Question() {
        for (TXWindow& window : X().Windows())
            if (window.Rect.Width == kMessageWidth) return window;
        return std::nullopt;
    }
};

TEST_F(OldEventSession, OuiConvertsTheEventAndTheBoardShowsIt) {
    WriteUserIni({"RANKING_PAGE1_DURATION=3600000", "RANKING_PAGE_DURATION=3600000"});
    StartBoard();
    std::optional<TXWindow> question;
    ASSERT_TRUE(WaitUntil([&] { return (question = Question()).has_value(); },
                          "the question whether to convert the event"));
    ClickIn(*question, kYesCentreX, question->Rect.Height - kYesCentreFromBottom);
    ASSERT_TRUE(WaitUntil([&] { return !Question(); }, "the question answered"));
    const TXWindow board = CloseStartupSettings();
    EXPECT_TRUE(WaitUntil([&] { return LeaderOnTop(board); }, "the converted event's ranking"));
    EXPECT_FALSE(Question()) << "asked again";
}

TEST_F(OldEventSession, NonLeavesTheEventAndTheBoardSaysWhy) {
    StartBoard();
    std::optional<TXWindow> question;
    ASSERT_TRUE(WaitUntil([&] { return (question = Question()).has_value(); },
                          "the question whether to convert the event"));
    WorkOn(*question);
    X().Key("Return"); // the focus is on "Non"
    ASSERT_TRUE(WaitUntil([&] { return !Question(); }, "the question answered"));
    const TXWindow board = CloseStartupSettings();
    EXPECT_TRUE(WaitUntil([&] { return CountIn(board, kTitle, IsLight) > 100; },
                          "the title saying why the board shows no event"));
    EXPECT_NE(testsupport::ReadBytes(StartDir() / "lumeno.log")
                  .find("Event001.kvdb : Épreuve d'une version 1.xx non convertie (réponse Non)"),
              std::string::npos);
    EXPECT_FALSE(LeaderOnTop(board));
    EXPECT_FALSE(Question()) << "asked again";
}

} // namespace
} // namespace operatortest
