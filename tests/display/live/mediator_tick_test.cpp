// The tick's page turns, the finish hold (also around midnight) and its
// deadlines near the wrap of the tick counter.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display/live_board.h"
#include "event/db_time_infos.h"
#include "foundation/list_cases.h"
#include "rankings/kv_classification.h"

namespace {

using listcases::Items;
using testsupport::FeedLine;
using testsupport::LiveBoard;

// The heat's time infos replaced by `count` finishers: a ranking of that count.
void RankFinishers(TMediator& m, int count) {
    FeedLine(m, "START_I");
    for (int bib = 1; bib <= count; ++bib)
        FeedLine(m, "I;" + std::to_string(bib) + ";0;" + std::to_string(60000 + bib));
    ASSERT_EQ(m.GetBoard().Tables.ShownClassification->GetCount(), count);
}

struct PagingCase {
    const char* Name;
    int MaxPages;
    int Ranked;
    std::vector<int> Pages; // after each turn
};

const PagingCase kPagingCases[] = {
    {"two pages at most", 2, 35, {2, 1, 2, 1}},
    {"no limit", 0, 35, {2, 3, 4, 1, 2}},
    {"exactly two pages", 0, 20, {2, 1, 2}},
    {"empty", 0, 0, {1, 1, 1}},
};

TEST(Tick, PageTurns) {
    fixtures::Race race = testsupport::LiveRace();
    race.TimingParameters.Set("TIMING_CURRENT_CLASSIFICATION", 1);
    for (const PagingCase& c : kPagingCases) {
        SCOPED_TRACE(c.Name);
        LiveBoard board(race);
        board.Load();
        TMediator& m = board.M();
        RankFinishers(m, c.Ranked);
        m.SetRankingPaging(c.MaxPages, 3000, 2000);
        std::vector<int> pages;
        for (size_t turn = 0; turn < c.Pages.size(); ++turn) {
            const int counter = m.GetBoard().GridCounters[gkClassification];
            // A page stays its whole duration: the turn comes just after.
            board.Tick(m.GetBoard().CurrentPage == 1 ? 3000 : 2000);
            EXPECT_EQ(m.GetBoard().GridCounters[gkClassification], counter);
            board.Tick(1);
            EXPECT_EQ(m.GetBoard().GridCounters[gkClassification], counter + 1);
            pages.push_back(m.GetBoard().CurrentPage);
        }
        EXPECT_EQ(pages, c.Pages);
    }
}

TEST(Tick, SpeakerModePinsPageOne) {
    LiveBoard board;
    board.Load();
    TMediator& m = board.M();
    m.SetSpeakerMode(true);
    m.ShowPage(2); // Page Down
    board.Tick();
    EXPECT_EQ(m.GetBoard().CurrentPage, 1);
}

TEST(Tick, ZeroDurationsTurnAtTheNextTick) {
    LiveBoard board;
    board.Load();
    TMediator& m = board.M();
    m.SetRankingPaging(0, 0, 0);
    const int counter = m.GetBoard().GridCounters[gkClassification];
    board.Tick(1);
    EXPECT_EQ(m.GetBoard().GridCounters[gkClassification], counter + 1);
}

constexpr int kLiveMoment = 13 * 3600000 + 22 * 60000 + 30000; // 13:22:30, device ms

TEST(Tick, FinishHold) {
    LiveBoard board;
    board.Load();
    TMediator& m = board.M();
    m.SetGridRowCount(gkRunningTimes, 5);
    FeedLine(m, "SYNC;" + std::to_string(kLiveMoment));
    // 43 finished 6 s ago, 29 and 24 (status 0) 2 s and 1 s ago, 44 (abandon) 1 s ago.
    FeedLine(m, "R;30;" + std::to_string(kLiveMoment - 50000));
    FeedLine(m, "F;43;" + std::to_string(kLiveMoment - 6000) + ";29;" +
                    std::to_string(kLiveMoment - 2000) + ";24;" +
                    std::to_string(kLiveMoment - 1000) + ";44;" +
                    std::to_string(kLiveMoment - 1000));
    const int running = m.GetBoard().GridCounters[gkRunningTimes];
    board.Tick(1);
    EXPECT_EQ(Items(m.GetBoard().RunningList), (std::vector<int>{24, 29, 30}));
    EXPECT_EQ(Items(m.GetBoard().FinishedList), (std::vector<int>{43, 44}));
    EXPECT_EQ(m.GetBoard().GridCounters[gkRunningTimes], running + 1);
    board.Tick(3600); // 29 is 5.6 s past its finish, 24 4.6 s
    EXPECT_EQ(Items(m.GetBoard().RunningList), (std::vector<int>{24, 30}));
    EXPECT_EQ(Items(m.GetBoard().FinishedList), (std::vector<int>{43, 29, 44}));
    // Without a running-times grid nothing is held.
    m.ClearGridRowCounts();
    board.Tick(1);
    EXPECT_EQ(Items(m.GetBoard().RunningList), std::vector<int>{30});
}

// A step of the board around midnight: a feed line, or, without one, the
// clock moved on by TickMs and a tick.
struct MidnightStep {
    const char* Line;
    int TickMs;
};

struct MidnightCase {
    const char* Name;
    std::vector<MidnightStep> Finish; // from 23:59:59, a finish given and ticked
    std::vector<int> Held;
    std::vector<MidnightStep> After; // the timing PC's time after midnight known
    bool SynchroReset;               // the synchroniser back on the timing PC's time
    std::vector<int> Finished;
};

// On the timing PC's side of midnight, a finish of 23:59:58 is held past
// midnight until the timing PC's time after it comes. On the device clock's
// side, the synchroniser's time goes on past 24 h until a sample after
// midnight resets it, so a finish on either side of midnight is compared
// with a time on the other.
const MidnightCase kMidnightCases[] = {
    {"the timing PC's midnight",
     {{"F;5;86398000", 0}, {nullptr, 2000}}, // 00:00:01: held, 3 s after its finish
     {5},
     {{nullptr, 9000}, {"SYNC;10000", 0}}, // 00:00:10 on the timing PC
     false,
     {5}},
    {"the device's midnight",
     // 00:00:00.5, the synchroniser reading 86,400,500; then 00:00:00.2 on
     // the timing PC: 0.3 s ago.
     {{nullptr, 1500}, {"F;6;200", 0}, {nullptr, 1}},
     {6},
     // 00:00:12: the timing PC's samples after midnight reset the
     // synchroniser to its own time (five deviating ones); 6 and a bib of
     // 23:59:58 are long past.
     {{"F;6;200;5;86398000", 0},
      {nullptr, 11000},
      {"SYNC;12000", 0},
      {"SYNC;12000", 0},
      {"SYNC;12000", 0},
      {"SYNC;12000", 0},
      {"SYNC;12000", 0}},
     true,
     {6, 5}},
};

void PlayAroundMidnight(LiveBoard& board, const std::vector<MidnightStep>& steps) {
    for (const MidnightStep& step : steps) {
        if (step.Line)
            FeedLine(board.M(), step.Line);
        else
            board.Tick(step.TickMs);
    }
}

TEST(Tick, FinishHoldAroundMidnight) {
    for (const MidnightCase& c : kMidnightCases) {
        SCOPED_TRACE(c.Name);
        LiveBoard board;
        board.Load();
        TMediator& m = board.M();
        board.Clock.SetLocalTime(testsupport::RaceDayTime(23, 59, 59));
        m.SetGridRowCount(gkRunningTimes, 5);
        FeedLine(m, "SYNC;86399000");
        PlayAroundMidnight(board, c.Finish);
        EXPECT_EQ(Items(m.GetBoard().RunningList), c.Held);
        PlayAroundMidnight(board, c.After);
        if (c.SynchroReset) {
            ASSERT_LT(m.GetBoard().Synchro.GetTimeMs(), 13000);
        }
        board.Tick(1);
        EXPECT_EQ(m.GetBoard().RunningList.Count(), 0);
        EXPECT_EQ(Items(m.GetBoard().FinishedList), c.Finished);
    }
}

TEST(Tick, DeadlinesAcrossTheWrapOfTheTickCounter) {
    LiveBoard board;
    board.Clock.SetTick((uint64_t{1} << 32) - 5000);
    board.Load();
    TMediator& m = board.M();
    m.SetRankingPaging(0, 10000, 10000);
    int dbChecks = 0;
    int reloads = 0;
    int turns = 0;
    uint32_t dbAt = m.GetNextDbCheck();
    uint32_t reloadAt = m.GetNextReload();
    int counter = m.GetBoard().GridCounters[gkClassification];
    for (int i = 0; i < 600; ++i) { // 60 s from 5 s before the wrap
        board.Tick();
        dbChecks += m.GetNextDbCheck() != dbAt;
        reloads += m.GetNextReload() != reloadAt;
        turns += m.GetBoard().GridCounters[gkClassification] != counter;
        dbAt = m.GetNextDbCheck();
        reloadAt = m.GetNextReload();
        counter = m.GetBoard().GridCounters[gkClassification];
    }
    EXPECT_EQ(dbChecks, 5); // 60 s / 10.276 s, the first check done by Load
    EXPECT_EQ(reloads, 3);  // at the tick after Load, then every 20.523 s
    EXPECT_EQ(turns, 5);    // 60 s / 10 s, the first page set at 0
}

} // namespace
