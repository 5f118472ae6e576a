// The board as an operator first meets it: the settings window of the start
// closed with Esc, then Page Down and Page Up turn the classification's pages.
#include "operator/board_session.h"

namespace operatortest {
namespace {

// A dark pixel: text on the grid's light rows.
bool IsInk(uint32_t pixel) {
    return ((pixel >> 16) & 0xFF) + ((pixel >> 8) & 0xFF) + (pixel & 0xFF) < 384;
}

// The first row of the classification grid (the model's module at 10, 68;
// a title row of 28, rows of 22): its time and its gap to the leader, in
// board coordinates. The leader's gap is blank: on the first page only.
constexpr TScreenRect kFirstTime{625, 98, 75, 17};
constexpr TScreenRect kFirstGap{710, 98, 75, 17};

class Paging : public BoardSession {
protected:
    int InkIn(const TXWindow& board, TScreenRect cell) {
        cell.Left += board.Rect.Left;
        cell.Top += board.Rect.Top;
        return X().Grab(cell).Count(IsInk);
    }
    bool ShowsFirstPage(const TXWindow& board) {
        return InkIn(board, kFirstTime) > 0 && InkIn(board, kFirstGap) == 0;
    }
    bool ShowsLaterPage(const TXWindow& board) {
        return InkIn(board, kFirstTime) > 0 && InkIn(board, kFirstGap) > 0;
    }
};

TEST_F(Paging, StartupSettingsClosedWithEscThenPageDownAndUpTurnPages) {
    // The pages stay until a key turns them.
    WriteUserIni({"RANKING_PAGE1_DURATION=3600000", "RANKING_PAGE_DURATION=3600000"});
    StartBoard();
    const TXWindow board = CloseStartupSettings();
    ASSERT_TRUE(WaitUntil([&] { return ShowsFirstPage(board); }, "the first page"));
    X().Key("Next");
    ASSERT_TRUE(WaitUntil([&] { return ShowsLaterPage(board); }, "Page Down turning the page"));
    X().Key("Prior");
    EXPECT_TRUE(WaitUntil([&] { return ShowsFirstPage(board); }, "Page Up turning it back"));
}

} // namespace
} // namespace operatortest
