// The board as an operator first meets it: the settings window of the start
// closed with Esc, then Page Down and Page Up turn the classification's pages.
#include "operator/board_session.h"

namespace operatortest {
namespace {

TEST_F(BoardSession, StartupSettingsClosedWithEscThenPageDownAndUpTurnPages) {
    // The pages stay until a key turns them.
    WriteUserIni({"RANKING_PAGE1_DURATION=3600000", "RANKING_PAGE_DURATION=3600000"});
    const TXWindow board = StartOnTheLeader();
    X().Key("Next");
    ASSERT_TRUE(WaitUntil([&] { return OtherOnTop(board); }, "Page Down turning the page"));
    X().Key("Prior");
    EXPECT_TRUE(WaitUntil([&] { return LeaderOnTop(board); }, "Page Up turning it back"));
}

} // namespace
} // namespace operatortest
