// The ranking keys of the live board: F5 chooses the classification shown,
// F3 finds a bib in speaker mode.
#include "operator/board_session.h"

namespace operatortest {
namespace {

// The classification box and the Ok button of the F5 window.
constexpr int kChoiceX = 150, kChoiceY = 38;
constexpr int kOkX = 226, kOkY = 111;

TEST_F(BoardSession, F5ChoosesAnotherClassification) {
    WriteUserIni({"RANKING_PAGE1_DURATION=3600000", "RANKING_PAGE_DURATION=3600000"});
    const TXWindow board = StartOnTheLeader();
    const TShot leader = GrabIn(board, kFirstRowBib);
    X().Key("F5");
    const TXWindow choice = WaitDialog();
    ClickIn(choice, kChoiceX, kChoiceY); // the list opens
    for (int i = 0; i < 3; ++i)          // past the heat and the event: the first intermediate
        X().Key("Down");
    X().Key("Return");
    ClickIn(choice, kOkX, kOkY); // Esc leaves this window open
    WaitDialogGone("the F5 window closed by its Ok button");
    EXPECT_TRUE(WaitUntil([&] { return GrabIn(board, kFirstRowBib) != leader; },
                          "another leader: the first intermediate's"));
}

TEST_F(BoardSession, F3FindsABibInSpeakerMode) {
    WriteUserIni({"MODE_SPEAKER=1", "RANKING_PAGE1_DURATION=3600000"});
    const TXWindow board = StartOnTheLeader();
    X().Key("F3");
    const TXWindow ask = WaitDialog();
    WorkOn(ask);
    X().Type("23"); // 18th at the start of the race
    X().Key("Return");
    WaitDialogGone("the bib box closed by Return");
    EXPECT_TRUE(WaitUntil([&] { return OtherOnTop(board); }, "the grid scrolled to the bib"));
    // The box offers the last bib, selected: the next one typed replaces it.
    WorkOn(board);
    X().Key("F3");
    WorkOn(WaitDialog());
    X().Type("15"); // among the first five all race long
    X().Key("Return");
    WaitDialogGone("the bib box closed by Return");
    EXPECT_TRUE(WaitUntil([&] { return LeaderOnTop(board); }, "the grid back at the top"));
}

} // namespace
} // namespace operatortest
