// The feed's lines, one by one on a loaded board: what each changes.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "display/live_board.h"
#include "event/db_time_infos.h"
#include "foundation/list_cases.h"
#include "rankings/kv_classification.h"

namespace {

using listcases::Items;
using testsupport::LiveBoard;

// What a line may change, to tell "nothing" from something.
struct Snapshot {
    // Dereferences ShownClassification, so a snapshot may only be taken once the event has loaded.
    explicit Snapshot(const TMediator& m)
        : Counters{m.GetBoard().GridCounters[0], m.GetBoard().GridCounters[1],
                   m.GetBoard().GridCounters[2], m.GetBoard().GridCounters[3]},
          AtStart(m.GetBoard().AtStartList), Running(m.GetPendingRunningList()),
          Finished(m.GetPendingFinishedList()), References(m.GetBoard().StartReferences.size()),
          Shown(m.GetBoard().Tables.ShownClassification->GetCount()),
          Synchronised(m.GetBoard().Synchro.IsSynchronized()) {}
    // Compares member by member. Start references and ranked rows are held only as counts, so a
    // line that alters a time without changing a count needs its own Check.
    bool operator==(const Snapshot&) const = default;

    std::vector<int> Counters;
    TKVList2<int> AtStart;
    TKVList2<int> Running;
    TKVList2<int> Finished;
    size_t References;
    int Shown;
    bool Synchronised;
};

// One feed line, with its line end, and what must hold once it has been read.
struct LineCase {
    const char* Line;
    // Compared only when the test calls the parser itself; over the link the flag stays out of the
    // test's sight.
    bool Stop;
    // Receives the state just before its own line, so counters are checked as a difference and not
    // as totals.
    std::function<void(TMediator&, const Snapshot& before)> Check;
};

void NothingChanged(TMediator& m, const Snapshot& before) { EXPECT_TRUE(Snapshot(m) == before); }

// The order counts: the lines run from top to bottom on one board, each starting from what the
// former left. The bare S, for example, empties the list of three that the S line before it
// filled.
const LineCase kLineCases[] = {
    {"I;3;0;63000\n", false,
     [](TMediator& m, const Snapshot& before) {
         EXPECT_EQ(m.GetBoard().Tables.HeatTimeInfos->GetTime(3), 63000);
         EXPECT_EQ(m.GetBoard().Tables.HeatClassification->GetPlace(3), 1); // fastest in heat 2
         EXPECT_EQ(m.GetBoard().GridCounters[0], before.Counters[0] + 1);
     }},
    {"I;17\n", false,
     [](TMediator& m, const Snapshot&) {
         // Every column written: the time and status read 0 afterwards.
         EXPECT_EQ(m.GetBoard().Tables.HeatTimeInfos->GetTime(17), 0);
         EXPECT_EQ(m.GetBoard().Tables.HeatTimeInfos->GetStatus(17), 0);
         EXPECT_EQ(m.GetBoard().Tables.HeatClassification->GetPlace(17), 0);
     }},
    {"T;3;48000000;21000;64010\r\n", true,
     [](TMediator& m, const Snapshot& before) {
         // After the key 3 come the start reference, the first intermediate and the final time:
         // 48000000, 21000 and 64010.
         EXPECT_EQ(m.GetBoard().GetStartReference(3), 48000000);
         EXPECT_EQ(m.GetBoard().Tables.HeatTimeInfos->GetInter(3, 1), 21000);
         EXPECT_EQ(m.GetBoard().Tables.HeatTimeInfos->GetTime(3),
                   64010); // the CR does not reach the time
         EXPECT_EQ(m.GetBoard().GridCounters[0], before.Counters[0] + 1);
     }},
    {"T;0;1;2;3\n", false, NothingChanged},
    {"i;3;0;64000\n", false, NothingChanged},
    {"hello;world\n", false, NothingChanged},
    {"\n", false, NothingChanged},
    {"START_I;2\n", false,
     [](TMediator& m, const Snapshot& before) {
         EXPECT_EQ(m.GetBoard().Tables.HeatTimeInfos->GetTime(17), 0);
         EXPECT_EQ(m.GetBoard().Tables.ShownClassification->GetCount(), 0);
         EXPECT_EQ(m.GetBoard().Tables.HeatClassification->GetCount(), 0);
         // The emptied ranking repaints at once.
         EXPECT_EQ(m.GetBoard().GridCounters[0], before.Counters[0] + 1);
     }},
    {"START_P\n", false,
     [](TMediator& m, const Snapshot&) {
         EXPECT_EQ(m.GetBoard().Tables.ShownClassification->GetCount(), 0);
     }},
    {"P;1;3;0;64000\n", false,
     [](TMediator& m, const Snapshot&) {
         // P carries one field more than I. With 1 in front, the rest is applied as key 3 and time
         // 64000; with 2, the next case, nothing moves.
         EXPECT_EQ(m.GetBoard().Tables.HeatTimeInfos->GetTime(3), 64000);
     }},
    {"P;2;3;0;64000\n", false, NothingChanged},
    {"S;17;18;19\n", false,
     [](TMediator& m, const Snapshot& before) {
         EXPECT_EQ(Items(m.GetBoard().AtStartList), (std::vector<int>{17, 18, 19}));
         // The start list has its own counter, index 3; the ranking's, index 0, must stay still.
         EXPECT_EQ(m.GetBoard().GridCounters[3], before.Counters[3] + 1);
         EXPECT_EQ(m.GetBoard().GridCounters[0], before.Counters[0]);
     }},
    {"S\n", false,
     [](TMediator& m, const Snapshot& before) {
         // An S without keys is a valid, empty list, and still raises the counter once.
         EXPECT_EQ(m.GetBoard().AtStartList.Count(), 0);
         EXPECT_EQ(m.GetBoard().GridCounters[3], before.Counters[3] + 1);
     }},
    {"S;17;x;19\n", false,
     [](TMediator& m, const Snapshot&) {
         // The list ends at the first field that is not a number: 17 is kept, and the 19 after x
         // is not.
         EXPECT_EQ(Items(m.GetBoard().AtStartList), std::vector<int>{17});
     }},
    {"R;30;48000000;45;48060000;0;9;1\n", false,
     [](TMediator& m, const Snapshot& before) {
         // Fields go in pairs of key and start: 30 at 48000000, 45 at 48060000. The pair with key
         // 0 is not listed, nor is the last 1, which has no partner.
         EXPECT_EQ(Items(m.GetPendingRunningList()), (std::vector<int>{30, 45}));
         EXPECT_EQ(m.GetBoard().GetStartReference(45), 48060000);
         // The list is only pending at this point, so none of the four counters may move.
         EXPECT_EQ(std::vector<int>(m.GetBoard().GridCounters, m.GetBoard().GridCounters + 4),
                   before.Counters);
     }},
    {"F;43;49000000;29;48500000;43;49000001\n", false,
     [](TMediator& m, const Snapshot&) {
         // A key sent twice stays twice in the list, in feed order, while its finish time is the
         // last one sent: 49000001 replaces 49000000 for 43.
         EXPECT_EQ(Items(m.GetPendingFinishedList()), (std::vector<int>{43, 29, 43}));
         EXPECT_EQ(m.GetFinishTimes().at(43), 49000001);
     }},
    {"SYNC;0\n", false,
     [](TMediator& m, const Snapshot&) { EXPECT_FALSE(m.GetBoard().Synchro.IsSynchronized()); }},
    {"SYNC;48150000\n", false,
     [](TMediator& m, const Snapshot&) {
         EXPECT_TRUE(m.GetBoard().Synchro.IsSynchronized());
         // Milliseconds since midnight: 48150000 is 13:22:30.
         EXPECT_EQ(m.GetBoard().Synchro.GetTimeMs(), 48150000);
     }},
};

// Each line handed to the parser, then the same lines over a loopback
// connection, read by the tick.
TEST(FeedLines, EachLineType) {
    for (const bool overLink : {false, true}) {
        SCOPED_TRACE(overLink ? "over the link" : "parsed");
        // A new board for each pass, so both start from the same state and can share the expected
        // values.
        LiveBoard board;
        testsupport::LoopbackPeer peer;
        if (overLink)
            board.Connect(peer);
        else
            board.Load();
        TMediator& m = board.M();
        // Stops the test here, before a snapshot reads tables that exist only with a loaded event.
        ASSERT_TRUE(m.GetBoard().EventLoaded);
        for (const LineCase& c : kLineCases) {
            SCOPED_TRACE(c.Line);
            const Snapshot before(m);
            if (overLink) {
                board.Send(peer, c.Line);
                board.Tick(0);
            } else {
                AnsiString line = c.Line;
                // Reset for each line, so a true can only come from this call.
                bool stop = false;
                m.ParseFeedLine(line, stop);
                EXPECT_EQ(stop, c.Stop);
            }
            c.Check(m, before);
        }
    }
}

TEST(FeedLines, NoTimeInfosNoChange) {
    fixtures::Race race = testsupport::LiveRace();
    // The one departure from the usual race. The kinds of line that changed times and rankings
    // above must now do nothing.
    race.Online.Set("EVENT", 0);
    LiveBoard board(race);
    board.Load();
    TMediator& m = board.M();
    for (const char* text :
         {"I;3;0;64000\n", "T;3;1;2;3\n", "P;1;3;0\n", "START_I\n", "START_P\n"}) {
        SCOPED_TRACE(text);
        AnsiString line = text;
        bool stop = false;
        m.ParseFeedLine(line, stop);
        // Holds for the T line too, which asks to stop when its data is applied.
        EXPECT_FALSE(stop);
        EXPECT_EQ(m.GetBoard().GridCounters[0], 1); // the paging's raise only
        // A T line applied in spite of this would have left a start reference for 3.
        EXPECT_TRUE(m.GetBoard().StartReferences.empty());
    }
}

} // namespace
