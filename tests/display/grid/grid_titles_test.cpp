/*
 * Checks the titles over grid columns at three levels: by zone code, by column number, and as a
 * grid module hands them to its title band. Each test builds a GridBoard, which loads the event as
 * it is made, then changes the board or its parameters and asks for titles. Changes to the race
 * itself must come before the GridBoard, which writes the race out on construction. An empty title
 * is the right answer both for a code without a column and for a board without an event.
 */
#include "display/grid/grid_titles.h"

#include <gtest/gtest.h>

#include "controls/kv_string_grid.h"
#include "display/board_access.h"
#include "display/grid_board.h"
#include "display/modules/display_grid.h"
#include "event/parameters.h"
#include "fixtures/timing_write.h"
#include "racedb/kvdb_parameters.h"

namespace {

using testsupport::GridBoard;

struct TitleCase {
    int Kind;
    int Code;
    const char16_t* Title;
};

TEST(GridTitles, ByCodeAndKind) {
    GridBoard board;
    TMediator& m = board.M();
    ASSERT_TRUE(m.GetBoard().EventLoaded);
    // The count bounds the numbered columns. With 4, intermediates end at 204 and speeds at 604,
    // while sectors go on to 405, since the stretch from the last intermediate to the finish is
    // one more.
    testsupport::FakeBoard(m).InterCount = 4;
    const TitleCase cases[] = {
        {gkStartList, 101, u"Ordre"},
        {gkClassification, 101, u"Clt"},
        {gkRunningTimes, 101, u"Clt"},
        {gkLastFinished, 102, u"Temps"},
        {gkClassification, 141, u"Temps"},
        {gkClassification, 103, u"Ecart"},
        {gkClassification, 142, u"Ecart"},
        {gkClassification, 104, u"Pénalité"},
        {gkClassification, 121, u"Temps Ski"},
        {gkClassification, 122, u"Tirs"},
        {gkClassification, 131, u"Médaille"},
        {gkClassification, 161, u"[Clt]"},
        {gkClassification, 162, u"[Clt]"},
        {gkClassification, 38, u"Nom et prénom"},
        {gkClassification, 201, u"Mi-parcours"},
        {gkClassification, 204, u"Inter 4"},
        {gkClassification, 205, u""},
        {gkClassification, 405, u"Secteur 5"},
        {gkClassification, 406, u""},
        {gkClassification, 604, u"Vitesse 4"},
        {gkClassification, 605, u""},
        {gkClassification, 902, u"Manche 2"},
        {gkClassification, 0, u""},
        {gkClassification, -3, u""},
        {gkClassification, 999, u""},
    };
    for (const TitleCase& c : cases)
        EXPECT_EQ(GetGridColumnTitle(m.GetBoard(), c.Kind, c.Code), c.Title)
            << c.Kind << " " << c.Code;
}

TEST(GridTitles, ParallelEventsNameTheirRuns) {
    GridBoard board;
    TMediator& m = board.M();
    testsupport::FakeBoard(m).IsParallel = true;
    // The same codes read differently here: 121 and 131, ski time and medal elsewhere, both name
    // run 1. The last digit is the number shown, so 123 gives Manche 3 and 432 gives Secteur 2.
    const TitleCase cases[] = {
        {gkClassification, 101, u"Résultat"}, {gkClassification, 121, u"Manche 1"},
        {gkClassification, 131, u"Manche 1"}, {gkClassification, 123, u"Manche 3"},
        {gkClassification, 191, u""},         {gkClassification, 213, u"Inter 3"},
        {gkClassification, 214, u""},         {gkClassification, 432, u"Secteur 2"},
        {gkClassification, 102, u""},
    };
    for (const TitleCase& c : cases)
        EXPECT_EQ(GetGridColumnTitle(m.GetBoard(), c.Kind, c.Code), c.Title) << c.Code;
}

TEST(GridTitles, NothingWithoutAnEvent) {
    GridBoard board;
    // The timing program's live database names another program: the next
    // check unloads the event and keeps its tables (the zones are still read).
    fixtures::TimingWrite(board.Start.Events() / "Online.kvdb",
                          "UPDATE TPARAMETERS SET C_VALUE = 'ALVESTRO 1.08' "
                          "WHERE C_PARAM = 'SOFTWARE'");
    // One millisecond past the check period, so that this tick makes the check.
    board.Tick(TMediator::kDbCheckPeriod + 1);
    ASSERT_FALSE(board.M().GetBoard().EventLoaded);
    // Column 1 still has its code, so the empty titles below come from the unloaded event and not
    // from a missing column.
    ASSERT_EQ(board.M().GetBoard().GetZoneCode(gkClassification, 1), 101);
    EXPECT_EQ(GetGridColumnTitle(board.M().GetBoard(), gkClassification, 101), u"");
    EXPECT_EQ(GetGridColumnTitleText(board.M().GetBoard(), gkClassification, 1), u"");
}

TEST(GridTitles, TwoLineShotsTitleJoinedOnTheBoard) {
    fixtures::Race race = testsupport::LiveRace();
    race.TimingParameters.Set("LUMENO_ZONE2", 122);
    GridBoard board(race);
    // The title is set with its line break; the grid has a single title line and must join both
    // parts with a slash.
    board.Parameters->GetEventParameters()->SetWideTextValue("BIATHLON_SHOTS_TITLE",
                                                             u"Tirs\r\ncouché");
    TDisplayGrid grid(*board.Host);
    // A value other than the expected alignment, to show that the call writes it.
    uint8_t type = 9;
    WideString text;
    grid.GridTitleCell(2, type, text);
    EXPECT_EQ(text, u"Tirs / couché");
    EXPECT_EQ(type, 1); // LUMENO_ZONE_ALIGN2
    // The same variables are passed again, so the earlier title must be replaced.
    grid.GridTitleCell(1, type, text);
    EXPECT_EQ(text, u"Clt");
}

} // namespace
