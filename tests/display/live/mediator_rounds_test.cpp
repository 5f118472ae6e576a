// Parallel and ski-cross heats on the board: the round managers' rows for
// the pages and grids, the runs of the P and START_P lines, the ski-cross
// race's feed, and F5.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "display/editors/ranking_choice.h"
#include "display/live_board.h"
#include "event/db_time_infos.h"
#include "feed-sim/feed_script.h"
#include "fixtures/feed_script.h"
#include "fixtures/plain_sqlite.h"
#include "rankings/parallel_manager.h"
#include "rankings/skicross_manager.h"
#include "support/temp_dir.h"

namespace {

using testsupport::FeedLine;
using testsupport::LiveBoard;

// A round event live in the given heat, with its qualifying event beside it.
class RoundBoard : public LiveBoard {
public:
    RoundBoard(fixtures::Race race, int heat) : LiveBoard(Live(std::move(race), heat)) {
        fixtures::WriteRace(Start.Events(), fixtures::QualifyingRace());
        Load();
    }

private:
    static fixtures::Race Live(fixtures::Race race, int heat) {
        race.Online.Set("HEAT", heat);
        return race;
    }
};

TEST(RoundHeats, RowsOfARound) {
    struct Case {
        const char* Name;
        fixtures::Race (*Make)();
        int Heat;
        int Rows;
    };
    const Case cases[] = {
        {"parallel round of 8 duels", fixtures::ParallelRace, 1, 32},
        {"parallel round of 4 duels", fixtures::ParallelRace, 2, 16},
        {"ski-cross round of 4 heats of 4", fixtures::SkiCrossRace, 1, 24},
        // A damaged heat size: no more rows than a round's start list can hold.
        {"ski-cross heats of 2147483647",
         [] {
             fixtures::Race race = fixtures::SkiCrossRace();
             race.Parameters.Set("SKICROSS_NUMBER_BY_SERIE", 2147483647);
             return race;
         },
         1, TBoardState::kMaxRoundRows},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        RoundBoard board(c.Make(), c.Heat);
        TMediator& m = board.M();
        ASSERT_TRUE(m.GetBoard().EventLoaded);
        EXPECT_EQ(m.GetBoard().GetGridTotalRows(gkClassification), c.Rows);
        EXPECT_FALSE(m.GetBoard().IsRankColumn(gkClassification, 1));
    }
}

// Every table of the event files in a directory, as "file table", sorted.
std::vector<std::string> Tables(const std::filesystem::path& directory) {
    std::vector<std::string> tables;
    for (const auto& entry : std::filesystem::directory_iterator(directory)) {
        if (entry.path().extension() != ".kvdb") continue;
        for (const std::string& name :
             testsupport::QueryRows(entry.path(), "SELECT name FROM sqlite_master"))
            tables.push_back(entry.path().filename().string() + " " + name);
    }
    std::sort(tables.begin(), tables.end());
    return tables;
}

// The columns come from the timing parameters of the event's discipline, as
// the timing program left them; opening a round, whichever, makes no table in
// its files.
TEST(RoundHeats, ColumnsOfTheEventAndNoTableMade) {
    struct Case {
        const char* Name;
        fixtures::Race (*Make)();
        std::vector<int> Codes;
    };
    const Case cases[] = {
        {"parallel", fixtures::ParallelRace, {1, 38, 121, 122, 101}},
        {"ski-cross", fixtures::SkiCrossRace, {101, 1, 38, 12}},
    };
    for (const Case& c : cases) {
        testsupport::TempDir written;
        fixtures::WriteRace(written.Path(), c.Make());
        fixtures::WriteRace(written.Path(), fixtures::QualifyingRace());
        for (int heat = 1; heat <= static_cast<int>(c.Make().Rounds.size()); ++heat) {
            SCOPED_TRACE(std::string(c.Name) + " heat " + std::to_string(heat));
            RoundBoard board(c.Make(), heat);
            TMediator& m = board.M();
            ASSERT_TRUE(m.GetBoard().EventLoaded);
            std::vector<int> codes;
            for (int column = 1; column <= m.GetBoard().GetZoneCount(); ++column)
                codes.push_back(m.GetBoard().GetZoneCode(gkClassification, column));
            EXPECT_EQ(codes, c.Codes);
            EXPECT_EQ(Tables(board.Start.Events()), Tables(written.Path()));
        }
    }
}

TEST(RoundHeats, PagesOfAParallelRound) {
    // 4 duels of 2 lanes: 15 rows before the last empty one.
    RoundBoard board(fixtures::ParallelRace(), 2);
    TMediator& m = board.M();
    m.SetRankingPaging(0, 1000, 1000);
    std::vector<int> pages;
    for (int turn = 0; turn < 3; ++turn) {
        board.Tick(1001);
        pages.push_back(m.GetBoard().CurrentPage);
    }
    EXPECT_EQ(pages, (std::vector<int>{2, 1, 2}));
}

TEST(RoundHeats, RunsOfAParallelHeat) {
    RoundBoard board(fixtures::ParallelRace(), 2);
    TMediator& m = board.M();
    ASSERT_NE(m.GetBoard().Tables.ParallelManager, nullptr);
    TKVDbTimeInfos* run2 = m.GetBoard().Tables.ParallelManager->GetTimeInfos(2);
    ASSERT_NE(run2, nullptr);
    const int counter = m.GetBoard().GridCounters[gkClassification];
    FeedLine(m, "P;2;1;0;20500");
    EXPECT_EQ(run2->GetTime(1), 20500);
    EXPECT_EQ(m.GetBoard().GridCounters[gkClassification], counter + 1);
    FeedLine(m, "P;9;1;0;20500"); // no such run
    EXPECT_EQ(m.GetBoard().GridCounters[gkClassification], counter + 1);
    FeedLine(m, "START_P");
    EXPECT_EQ(run2->GetTime(1), 0);
    EXPECT_EQ(m.GetBoard().Tables.ParallelManager->GetTimeInfos(1)->GetTime(1), 0);
    // F5 does nothing in a parallel event.
    const int generation = m.GetBoard().Generation;
    ShowRankingParametersDialog(m, *NewRankingChoice());
    EXPECT_EQ(m.GetBoard().Generation, generation);
}

// The ski-cross race's feed, line by line: the big final's places come one
// by one as the heat is run, the small final's stay as the tables hold them.
TEST(RoundHeats, TheSkiCrossFeedRunsTheBigFinal) {
    const fixtures::Race race = fixtures::SkiCrossRace();
    RoundBoard board(race, 3);
    TMediator& m = board.M();
    ASSERT_NE(m.GetBoard().Tables.SkicrossManager, nullptr);
    std::vector<TScriptLine> lines;
    std::string error;
    ASSERT_TRUE(ParseScript(fixtures::FeedScript(race), lines, error)) << error;
    const auto places = [&](std::initializer_list<int> bibs) {
        std::vector<int> found;
        for (int bib : bibs)
            found.push_back(m.GetBoard().Tables.SkicrossManager->GetPlaceInHeat(bib));
        return found;
    };
    EXPECT_EQ(places({1, 4, 2, 11}), (std::vector<int>{0, 0, 0, 0}));
    std::vector<std::vector<int>> seen;
    for (const TScriptLine& line : lines) {
        std::string text = RenderLine(line.Text, 48150000);
        text.pop_back(); // its line feed: FeedLine adds one
        FeedLine(m, text);
        if (text.rfind("I;1;", 0) == 0) seen.push_back(places({1, 4, 2, 11}));
    }
    const std::vector<std::vector<int>> expected{
        {0, 1, 0, 0}, {2, 1, 0, 0}, {2, 1, 3, 0}, {2, 1, 3, 4}};
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(places({9, 5, 3, 7}), (std::vector<int>{2, 4, 1, 3}));
}

} // namespace
