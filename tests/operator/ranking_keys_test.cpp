// The ranking keys of the live board: F5 chooses the classification shown
// and filters it through the competitor filter dialog, F3 finds a bib in
// speaker mode (its box over the board).
#include <cstdlib>

#include "operator/board_session.h"

namespace operatortest {
namespace {

// The classification box and the Ok button of the F5 window.
constexpr int kChoiceX = 150, kChoiceY = 38;
constexpr int kOkX = 226, kOkY = 111;
// Its filter box.
constexpr int kFilterBoxX = 40, kFilterBoxY = 68;

TEST_F(BoardSession, F5ChoosesAnotherClassification) {
    WriteUserIni({"RANKING_PAGE1_DURATION=3600000", "RANKING_PAGE_DURATION=3600000"});
    const TXWindow board = StartOnTheLeader();
    const TShot leader = GrabIn(board, kFirstRowBib);
    X().Key("F5");
    const TXWindow choice = WaitDialog();
    // Past the heat and the event: the first intermediate.
    ChooseInDropList(choice, kChoiceX, kChoiceY, 3);
    ClickIn(choice, kOkX, kOkY); // Esc leaves this window open
    WaitDialogGone("the F5 window closed by its Ok button");
    EXPECT_TRUE(WaitUntil([&] { return GrabIn(board, kFirstRowBib) != leader; },
                          "another leader: the first intermediate's"));
}

// The box's middle lies in the board's middle tenth: over the board of 800 x
// 600 at 0,0 of the screen of 1920 x 1080, not at the screen's middle, off it.
bool OverTheMiddleOf(const TXWindow& box, const TXWindow& board) {
    const int x = box.Rect.Left + box.Rect.Width / 2 - board.Rect.Left;
    const int y = box.Rect.Top + box.Rect.Height / 2 - board.Rect.Top;
    return std::abs(2 * x - board.Rect.Width) <= board.Rect.Width / 10 &&
           std::abs(2 * y - board.Rect.Height) <= board.Rect.Height / 10;
}

TEST_F(BoardSession, F3FindsABibInSpeakerMode) {
    WriteUserIni({"MODE_SPEAKER=1", "RANKING_PAGE1_DURATION=3600000"});
    const TXWindow board = StartOnTheLeader();
    X().Key("F3");
    const TXWindow ask = WaitDialog();
    EXPECT_TRUE(OverTheMiddleOf(ask, board))
        << "the box at " << ask.Rect.Left << "," << ask.Rect.Top << " " << ask.Rect.Width << " x "
        << ask.Rect.Height;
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

// The filter dialog's first condition (field, operator, value) and its Ok.
constexpr int kFieldX = 100, kFieldY = 40;
constexpr int kOperatorX = 327, kOperatorY = 40;
constexpr TScreenRect kOperatorFace{319, 33, 16, 15};
constexpr int kValueX = 440, kValueY = 40;
constexpr int kFilterOkX = 421, kFilterOkY = 229;
constexpr TScreenRect kFilterCount{8, 180, 145, 25}; // "Sélection : k/n"

// The bib of the classification's row n (from 1 to the 9 of a page).
TScreenRect RowBib(int n) {
    TScreenRect rect = kFirstRowBib;
    rect.Top += 22 * (n - 1);
    return rect;
}

class RankingFilter : public BoardSession {
protected:
    // F5, the event, and in the filter dialog the category beginning with
    // "Invit": the two guests; both windows closed by their Ok.
    void ChooseTheGuests() {
        X().Key("F5");
        const TXWindow choice = WaitDialog();
        ChooseInDropList(choice, kChoiceX, kChoiceY, 2); // past the heat: the event
        ClickIn(choice, kFilterBoxX, kFilterBoxY);
        std::optional<TXWindow> filter;
        ASSERT_TRUE(WaitUntil([&] { return (filter = X().FindWindow("Filtre")).has_value(); },
                              "the filter dialog"));
        const size_t windows = X().Windows().size();
        ClickIn(*filter, kFieldX, kFieldY);
        ASSERT_TRUE(WaitUntil([&] { return X().Windows().size() > windows; }, "the field list"));
        for (int i = 0; i < 7; ++i) // past the bib, names, code, sex, year: the category
            X().Key("Down");
        X().Key("Return");
        ASSERT_TRUE(WaitUntil([&] { return X().Windows().size() == windows; }, "the list closed"));
        const TShot equals = GrabIn(*filter, kOperatorFace);
        ClickIn(*filter, kOperatorX, kOperatorY); // "=" becomes "~": begins with
        // The count is set with the operator's caption, and painted with it.
        ASSERT_TRUE(WaitUntil([&] { return GrabIn(*filter, kOperatorFace) != equals; },
                              "the operator begins with"));
        const TShot allCounted = GrabIn(*filter, kFilterCount);
        ClickIn(*filter, kValueX, kValueY);
        X().Type("Invit");
        X().Key("Delete"); // the rest of the category the box completed the text with
        ASSERT_TRUE(WaitUntil([&] { return GrabIn(*filter, kFilterCount) != allCounted; },
                              "the guests counted"));
        ClickIn(*filter, kFilterOkX, kFilterOkY);
        ASSERT_TRUE(
            WaitUntil([&] { return !X().FindWindow("Filtre"); }, "the filter dialog closed"));
        ClickIn(choice, kOkX, kOkY);
        WaitDialogGone("the F5 window closed by its Ok button");
    }

    // The two guests on the first two rows, the rows after them empty.
    bool OnlyTheGuests(const TXWindow& board) {
        if (CountIn(board, RowBib(1), IsInk) == 0) return false;
        for (int row = 3; row <= 9; ++row)
            if (CountIn(board, RowBib(row), IsInk) > 0) return false;
        return true;
    }
};

TEST_F(RankingFilter, F5FiltersTheRankingThroughTheFilterDialog) {
    WriteUserIni({"RANKING_PAGE1_DURATION=3600000", "RANKING_PAGE_DURATION=3600000"});
    StartBoard();
    const TXWindow board = CloseStartupSettings();
    ASSERT_TRUE(WaitUntil([&] { return CountIn(board, RowBib(9), IsInk) > 0; },
                          "a full first page of the classification"));
    ChooseTheGuests();
    // Two guests in the race: the rows after them stay empty.
    EXPECT_TRUE(WaitUntil([&] { return OnlyTheGuests(board); }, "only the guests ranked"));
}

// In speaker mode the grid scrolled far down by F3; the filtered ranking,
// far shorter, shows its rows (the grid's view once stayed past its end, on
// empty rows, until the operator scrolled back by hand).
TEST_F(RankingFilter, AFilterAfterF3InSpeakerModeShowsItsRows) {
    WriteUserIni({"MODE_SPEAKER=1", "RANKING_PAGE1_DURATION=3600000"});
    const TXWindow board = StartOnTheLeader();
    const TShot leader = GrabIn(board, kFirstRowBib);
    X().Key("F3");
    WorkOn(WaitDialog());
    X().Type("49"); // last of the first heat's top 30, far down the event
    X().Key("Return");
    WaitDialogGone("the bib box closed by Return");
    ASSERT_TRUE(WaitUntil(
        [&] { return GrabIn(board, kFirstRowBib) != leader && CountIn(board, RowBib(1), IsInk); },
        "the grid scrolled to the bib"));
    WorkOn(board);
    ChooseTheGuests();
    EXPECT_TRUE(WaitUntil([&] { return OnlyTheGuests(board); }, "the guests on the first rows"));
}

} // namespace
} // namespace operatortest
