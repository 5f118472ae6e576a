// The feed over a real loopback connection: framing at the link's limit, the
// reading stop after a time, reconnection after drops, a host typed letter
// by letter, and frames left over from before a reopening.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display/live_board.h"
#include "event/db_time_infos.h"

namespace {

using testsupport::LiveBoard;
using testsupport::LoopbackPeer;
using testsupport::SteppingClock;

// "S;1" to "S;<count>", a line each.
std::string StartLines(int count) {
    std::string lines;
    for (int i = 1; i <= count; ++i)
        lines += "S;" + std::to_string(i) + "\n";
    return lines;
}

// Ticks, letting the sockets' events in between, until the condition holds.
template <class Condition> bool FeedTickUntil(LiveBoard& board, Condition condition, int maxTicks) {
    for (int i = 0; i < maxTicks; ++i) {
        if (net::PumpUntil(condition, 20)) return true;
        board.Tick();
    }
    return condition();
}

TEST(FeedLink, OverlongLineAndItsTailChangeNothing) {
    LiveBoard board;
    LoopbackPeer peer;
    board.Connect(peer);
    TMediator& m = board.M();
    const int atStart = m.GetBoard().GridCounters[gkAtStart];
    // 2,048 bytes fill the link's frame; the next one overflows it and the
    // rest ("S;99;98") must not pass for a line.
    board.Send(peer, std::string(2049, 'x') + "S;99;98\n" + "garbage\n");
    board.Tick();
    EXPECT_EQ(m.GetBoard().AtStartList.Count(), 0);
    EXPECT_EQ(m.GetBoard().GridCounters[gkAtStart], atStart);
    // NUL bytes are dropped; a line of exactly 2,048 bytes is whole.
    std::string full = "S";
    while (full.size() < 2047)
        full += ";7";
    board.Send(peer, std::string("S;1\0"
                                 "2\n",
                                 6) +
                         full + "\n");
    board.Tick();
    EXPECT_EQ(m.GetBoard().AtStartList.Count(), 1023);
    EXPECT_EQ(m.GetBoard().GridCounters[gkAtStart], atStart + 2);
}

// The line after an overlong one is read, whether the overlong line's rest
// came as a tail or the line was dropped at its own line feed (which leaves
// no tail: the next line used to be taken for one and lost).
TEST(FeedLink, TheLineAfterAnOverlongOneIsRead) {
    LiveBoard board;
    LoopbackPeer peer;
    board.Connect(peer);
    TMediator& m = board.M();
    // Bytes of the overlong line before its line feed.
    for (const size_t length : {2048u, 2049u, 4096u, 4097u, 5000u}) {
        SCOPED_TRACE(length);
        const int bib = static_cast<int>(length);
        board.Send(peer, std::string(length, 'x') + "\nS;" + std::to_string(bib) + "\n");
        board.Tick();
        ASSERT_EQ(m.GetBoard().AtStartList.Count(), 1);
        EXPECT_EQ(m.GetBoard().AtStartList[1], bib);
    }
}

TEST(FeedLink, NulBytesInALineAreDropped) {
    LiveBoard board;
    LoopbackPeer peer;
    board.Connect(peer);
    TMediator& m = board.M();
    board.Send(peer, std::string("S;1\0"
                                 "2;\0"
                                 "3\n",
                                 9));
    board.Tick();
    ASSERT_EQ(m.GetBoard().AtStartList.Count(), 2);
    EXPECT_EQ(m.GetBoard().AtStartList[1], 12);
    EXPECT_EQ(m.GetBoard().AtStartList[2], 3);
}

TEST(FeedLink, ReadingStopsAfterATime) {
    LiveBoard board;
    LoopbackPeer peer;
    board.Connect(peer);
    TMediator& m = board.M();
    board.Send(peer, "T;3;48000000;21000;63000\nT;8;48060000;21500;63100\nS;9\n");
    board.Tick();
    EXPECT_EQ(m.GetBoard().Tables.HeatTimeInfos->GetTime(3), 63000);
    EXPECT_EQ(m.GetBoard().Tables.HeatTimeInfos->GetTime(8), 0);
    board.Tick();
    EXPECT_EQ(m.GetBoard().Tables.HeatTimeInfos->GetTime(8), 63100);
    EXPECT_EQ(m.GetBoard().AtStartList.Count(), 0);
    board.Tick();
    EXPECT_EQ(m.GetBoard().AtStartList.Count(), 1);
}

// A peer that sends other lines than times without a pause: each tick reads
// its share (lines, then time of the clock), the rest waits, in order; the
// share used up, the next tick's doubles.
TEST(FeedLink, AFloodIsReadAShareATickWithoutLossOrReordering) {
    const struct {
        int64_t ClockStep; // ms the clock moves at each reading
        int Lines;
        std::vector<int> PerTick;
    } cases[] = {
        {0,
         2 * TFeedLink::kLinesPerTick + 500,
         {TFeedLink::kLinesPerTick, TFeedLink::kLinesPerTick + 500, 0}},
        // The share's start and the check before each line read the clock.
        {1, 10, {TFeedLink::kMsPerTick - 1, 6, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ClockStep);
        LiveBoard board;
        LoopbackPeer peer;
        board.Connect(peer);
        TMediator& m = board.M();
        board.Send(peer, StartLines(c.Lines));
        SteppingClock clock(c.ClockStep);
        rtl::TScopedClock useClock(clock);
        int read = 0;
        for (const int expected : c.PerTick) {
            const int before = m.GetBoard().GridCounters[gkAtStart];
            board.Tick();
            EXPECT_EQ(m.GetBoard().GridCounters[gkAtStart] - before, expected);
            read += expected;
            ASSERT_EQ(m.GetBoard().AtStartList.Count(), 1);
            EXPECT_EQ(m.GetBoard().AtStartList[1], read); // the last line read is the read-th sent
        }
    }
}

// A backlog of ordinary lines with a time behind it: while lines are left at
// the end of a tick, the next tick's share grows, so the time shows after a
// handful of ticks instead of one tick per thousand lines; on a clock that
// moves at every reading, no tick reads past the feed's largest share of
// time (a flood then leaves the window its repaint within 50 ms).
TEST(FeedLink, TheShareGrowsWhileABacklogWaits) {
    const struct {
        const char* Name;
        int64_t ClockStep; // ms the clock moves at each reading
        int Lines;
        int MaxTicks; // ticks until the time line shows
    } cases[] = {
        {"a standing clock", 0, 60 * TFeedLink::kLinesPerTick, 8},
        {"a clock that moves 1 ms at every reading", 1, 300, 20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        LiveBoard board;
        LoopbackPeer peer;
        board.Connect(peer);
        TMediator& m = board.M();
        board.Send(peer, StartLines(c.Lines) + "T;3;48000000;21000;63000\n");
        SteppingClock clock(c.ClockStep);
        rtl::TScopedClock useClock(clock);
        int ticks = 0;
        int read = 0;
        while (ticks < c.MaxTicks && m.GetBoard().Tables.HeatTimeInfos->GetTime(3) == 0) {
            const int before = m.GetBoard().GridCounters[gkAtStart];
            board.Tick();
            ++ticks;
            const int lines = m.GetBoard().GridCounters[gkAtStart] - before;
            // A tick's reading never outlasts its budget.
            if (c.ClockStep != 0) {
                EXPECT_LE(lines, static_cast<int>(TFeedLink::kMaxMsPerTick));
            }
            read += lines;
            if (read > 0) {
                EXPECT_EQ(m.GetBoard().AtStartList[1], read); // in order, none lost
            }
        }
        EXPECT_EQ(m.GetBoard().Tables.HeatTimeInfos->GetTime(3), 63000);
        EXPECT_EQ(read, c.Lines);
        EXPECT_LE(ticks, c.MaxTicks);
    }
}

TEST(FeedLink, ReconnectsAfterEachRestartOfTheServer) {
    LiveBoard board;
    LoopbackPeer peer;
    board.Connect(peer);
    TMediator& m = board.M();
    for (int round = 1; round <= 10; ++round) {
        SCOPED_TRACE(round);
        const int before = m.GetBoard().GridCounters[gkAtStart];
        board.Send(peer, "S;" + std::to_string(round) + "\n");
        board.Tick();
        EXPECT_EQ(m.GetBoard().GridCounters[gkAtStart], before + 1);
        EXPECT_EQ(m.GetBoard().AtStartList.Count() == 1 ? m.GetBoard().AtStartList[1] : 0, round);
        // The server goes away and comes back on the same port.
        peer.Close().Restart();
        ASSERT_TRUE(net::PumpUntil([&] { return peer.Idle(); }, 5000));
        ASSERT_TRUE(FeedTickUntil(
            board, [&] { return board.FeedState() != TFeedState::Connected; }, 100));
        peer.Accept();
        ASSERT_TRUE(FeedTickUntil(
            board, [&] { return peer.Idle() && board.FeedState() == TFeedState::Connected; }, 150));
        EXPECT_FALSE(peer.Failed());
    }
    // Each line came once: nothing was read twice across the connections.
    EXPECT_EQ(m.GetBoard().AtStartList.Count(), 1);
}

TEST(FeedLink, AHostTypedLetterByLetterMakesOneConnection) {
    LiveBoard board;
    LoopbackPeer peer;
    board.Load();
    TMediator& m = board.M();
    m.SetFeedPort(peer.Port());
    const std::string host = "127.0.0.1";
    for (size_t n = 1; n <= host.size(); ++n) {
        m.SetEventDirectoryAndServer(m.GetEventDirectory(), host.substr(0, n));
        board.Tick(150);
        EXPECT_EQ(m.GetFeedLink().GetConnections(), 0u);
    }
    peer.Accept();
    ASSERT_TRUE(FeedTickUntil(
        board, [&] { return peer.Idle() && board.FeedState() == TFeedState::Connected; }, 30));
    EXPECT_EQ(m.GetFeedLink().GetConnections(), 1u);
    EXPECT_TRUE(m.GetBoard().EventLoaded);
}

TEST(FeedLink, FramesQueuedBeforeAReopeningAreDropped) {
    LiveBoard board;
    LoopbackPeer peer;
    board.Connect(peer);
    TMediator& m = board.M();
    board.Send(peer, "I;3;0;63000\nS;4\n");
    m.OpenOnlineEvent(); // the timing program changed the live database
    ASSERT_TRUE(m.GetBoard().EventLoaded);
    board.Tick(); // the tick connects again
    board.Accept(peer);
    board.Send(peer, "S;5\n");
    board.Tick();
    EXPECT_EQ(m.GetBoard().Tables.HeatTimeInfos->GetTime(3), 0);
    ASSERT_EQ(m.GetBoard().AtStartList.Count(), 1);
    EXPECT_EQ(m.GetBoard().AtStartList[1], 5);
}

} // namespace
