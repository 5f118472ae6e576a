// Parallel duels and ski-cross heats as blocks of the classification grid,
// over the standard race's competitors with rounds given by the test.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "display/board_access.h"
#include "display/grid/grid_cell_parts.h"
#include "display/grid/grid_cells.h"
#include "display/grid_board.h"
#include "grid_duels.h"
#include "platform/graphics/recording_canvas.h"
#include "platform/rtl/utf.h"
#include "rankings/skicross_manager.h"

namespace {

using testsupport::Duels;
using testsupport::GridBoard;

// Heats of five; the place in the heat is the slot.
class Heats : public TKVManageSkicross {
public:
    explicit Heats(int heats) : FHeats(heats) {}
    int GetHeatCount() const override { return FHeats; }
    int GetPerHeat() const override { return 5; }
    // A bib carries its heat and slot: slot 3 of heat 2 is bib 23. A heat or slot out of range
    // gives 0, as a duel or lane does in Duels.
    int GetCompetitorAt(int heat, int slot) const override {
        return heat >= 1 && heat <= FHeats && slot >= 1 && slot <= 5 ? 10 * heat + slot : 0;
    }
    // The last digit gives the slot back, 3 for bib 23. This holds because slots end at 5 and
    // never reach ten.
    int GetPlaceInHeat(int bib) const override { return bib % 10; }
    WideString GetPlaceText(int bib) const override {
        return rtl::Utf8ToUtf16(std::to_string(GetPlaceInHeat(bib)));
    }

private:
    int FHeats;
};

// What painting one cell leaves behind: its text and the canvas colours afterwards.
struct Cell {
    WideString Text;
    TColor Font;
    TColor Brush;
};

// Every call takes a fresh canvas, black on white, so a colour that differs afterwards was set for
// this very cell and not left over from an earlier one.
Cell Paint(TMediator& m, int kind, int code, int row) {
    TRecordingCanvas canvas(FixedTextMetric(6, 10));
    canvas.Font().SetColor(clBlack);
    canvas.Brush().SetColor(clWhite);
    const WideString text = GetGridContentText(m.GetBoard(), kind, code, row, &canvas);
    return {text, canvas.Font().Color(), canvas.Brush().Color()};
}

// Reads the classification's current page from row 1 down. Only the texts are kept; colours are
// checked through Paint.
std::vector<std::u16string> Column(TMediator& m, int code, int rows) {
    std::vector<std::u16string> texts;
    for (int row = 1; row <= rows; ++row)
        texts.push_back(Paint(m, gkClassification, code, row).Text);
    return texts;
}

TEST(GridRoundCells, ParallelFinalOfTwoDuels) {
    GridBoard board; // heat 2 of 2 live: the final round
    TMediator& m = board.M();
    testsupport::FakeBoard(m).IsParallel = true;
    // A duel takes four rows: title, lane 1, lane 2 and a blank. The pair {4, 3} thus fills rows 5
    // to 8, with bib 4 in row 6 and bib 3 in row 7.
    testsupport::FakeBoard(m).Tables.ParallelManager =
        std::make_unique<Duels>(std::vector<std::pair<int, int>>{{1, 2}, {4, 3}});
    // The titles are looked for under code 38 below, so the layout must have it as its widest
    // zone.
    ASSERT_EQ(m.GetBoard().WidestZoneCode, 38);
    EXPECT_EQ(Column(m, 38, 9),
              (std::vector<std::u16string>{u"Finale", u"SUZUKI Haruto", u"D'ARAGON Noël", u"",
                                           u"Petite Finale", u"MASSON Antoine", u"HOFER Andreas",
                                           u"", u""}));
    EXPECT_EQ(Column(m, 1, 4), (std::vector<std::u16string>{u"", u"1", u"2", u""}));
    // The title rows invert the row's colours in every column.
    for (int code : {38, 1, 101}) {
        // Row 5 is the title of the second duel. Its colours are also checked in columns where the
        // title text does not stand.
        const Cell title = Paint(m, gkClassification, code, 5);
        EXPECT_EQ(title.Font, clWhite) << code;
        EXPECT_EQ(title.Brush, clBlack) << code;
    }
    // Bib 1 is the first of its pair, so GetWinner gives 1 and the text is V. The loser keeps the
    // black it started with.
    const Cell winner = Paint(m, gkClassification, 101, 2);
    EXPECT_EQ(winner.Text, u"V");
    EXPECT_EQ(winner.Font, kGridGreen);
    const Cell loser = Paint(m, gkClassification, 101, 3);
    EXPECT_EQ(loser.Text, u"D");
    EXPECT_EQ(loser.Font, clBlack);
    // Bib 1 ran 60000 + 1000 * 1 = 61000 ms. Its run data, checked next, is 10 * 1 = 10 ms.
    EXPECT_EQ(Paint(m, gkClassification, 121, 2).Text, u"1:01.00");
    // Code 131 is run 1's data in a parallel event, not a medal.
    EXPECT_EQ(Paint(m, gkClassification, 131, 2).Text, u"+0.01");
    // The other four kinds stay empty in a row where the classification has a name.
    for (int kind = 1; kind <= 4; ++kind)
        EXPECT_EQ(Paint(m, kind, 38, 2).Text, u"") << kind;
}

TEST(GridRoundCells, PagesSplitBlocksAndRoundsNumberTheirSeries) {
    GridBoard board;
    TMediator& m = board.M();
    testsupport::FakeBoard(m).IsParallel = true;
    testsupport::FakeBoard(m).CurrentHeat = 1; // not the final round
    testsupport::FakeBoard(m).Tables.ParallelManager =
        std::make_unique<Duels>(std::vector<std::pair<int, int>>{{1, 2}, {3, 4}, {5, 6}, {7, 8}});
    EXPECT_EQ(Paint(m, gkClassification, 38, 1).Text, u"Série 1");
    EXPECT_EQ(Paint(m, gkClassification, 38, 5).Text, u"Série 2");
    m.ShowPage(2); // position 11: the third row of duel 3
    // Duels 1 and 2 take positions 1 to 8; duel 3 has its title at 9, bib 5 at 10 and bib 6 at 11.
    // Duel 4 opens at 13, row 3 of this page, and ends at 16, so row 7 is already past it.
    EXPECT_EQ(Paint(m, gkClassification, 1, 1).Text, u"6");
    EXPECT_EQ(Paint(m, gkClassification, 38, 3).Text, u"Série 4");
    EXPECT_EQ(Paint(m, gkClassification, 1, 7).Text, u""); // past the last duel
}

TEST(GridRoundCells, SkiCrossQualifyingHalfInGreen) {
    GridBoard board;
    TMediator& m = board.M();
    testsupport::FakeBoard(m).IsSkicross = true;
    testsupport::FakeBoard(m).Tables.SkicrossManager = std::make_unique<Heats>(2);
    // Half of five, rounded down, is two: places 1 and 2 are green.
    const TColor expected[] = {kGridGreen, kGridGreen, clBlack, clBlack, clBlack};
    for (int place = 1; place <= 5; ++place) {
        // Row 1 holds the heat's title, so place 1 is in row 2.
        const Cell cell = Paint(m, gkClassification, 101, 1 + place);
        EXPECT_EQ(cell.Text, rtl::Utf8ToUtf16(std::to_string(place)));
        EXPECT_EQ(cell.Font, expected[place - 1]) << place;
    }
    // A heat of five takes seven rows with its title and blank, which puts the second title in row
    // 8.
    EXPECT_EQ(Paint(m, gkClassification, 38, 8).Text, u"Petite Finale");
    EXPECT_EQ(Paint(m, gkClassification, 121, 2).Text, u"");
    EXPECT_EQ(Paint(m, gkAtStart, 101, 2).Text, u"");
}

} // namespace
