// The feed link alone, over a scripted line source and tick numbers: when it
// connects (the host's settling, the retry pauses), what a restart drops,
// which frames are lines, and how much of the queue one tick reads.
#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "display/live/feed_link.h"
#include "display/live_board.h"
#include "platform/rtl/clock.h"

namespace {

using testsupport::SteppingClock;

// A source whose connection and frames the test decides. Open answers
// Connecting; the test then connects it or lets it fail.
class ScriptedSource : public TFeedLineSource {
public:
    bool Open(const AnsiString& host, int port) override {
        Opens.emplace_back(host, port);
        FState = TFeedState::Connecting;
        return true;
    }
    void Close() override { FState = TFeedState::Closed; }
    TFeedState State() const override { return FState; }
    bool ReadFrame(AnsiString& frame) override {
        if (Frames.empty()) return false;
        frame = Frames.front().first;
        FTail = Frames.front().second;
        Frames.pop_front();
        return true;
    }
    bool IsTailFrame() const override { return FTail; }
    size_t QueuedBytes() const override {
        size_t bytes = 0;
        for (const auto& frame : Frames)
            bytes += frame.first.size();
        return bytes;
    }

    void Connect() { FState = TFeedState::Connected; }
    void Drop() { FState = TFeedState::Closed; }
    void Queue(const std::string& line, bool tail = false) { Frames.emplace_back(line, tail); }
    void QueueLines(int count) {
        for (int i = 1; i <= count; ++i)
            Queue("S;" + std::to_string(i) + "\n");
    }

    std::vector<std::pair<AnsiString, int>> Opens;
    std::deque<std::pair<AnsiString, bool>> Frames;

private:
    TFeedState FState = TFeedState::Closed;
    bool FTail = false;
};

// A link over a scripted source, its host set at tick 0 and settled, on a
// clock of the test's: one that stands unless the test gives another, so that
// a read ends on its lines, never on the machine's pace.
struct ScriptedLink {
    explicit ScriptedLink(TClock* clock = nullptr) : UseClock(clock ? *clock : Standing) {
        auto source = std::make_unique<ScriptedSource>();
        Source = source.get();
        Link = std::make_unique<TFeedLink>(std::move(source));
        Link->SetHost("timing-pc", 0);
        Link->Restart();
    }
    // The lines one Read hands over, with the clock standing.
    std::vector<std::string> Read(uint64_t budgetEnd = ~uint64_t{0}) {
        std::vector<std::string> lines;
        Link->Read(budgetEnd, [&](AnsiString& line, bool& stop) {
            lines.push_back(line);
            stop = line.starts_with("T;");
        });
        return lines;
    }

    rtl::TFakeClock Standing;
    rtl::TScopedClock UseClock;
    ScriptedSource* Source;
    std::unique_ptr<TFeedLink> Link;
};

TEST(FeedLinkRules, ConnectsOnceTheHostSettled) {
    ScriptedLink s;
    s.Link->Keep(TFeedLink::kHostSettle - 1);
    EXPECT_TRUE(s.Source->Opens.empty());
    s.Link->Keep(TFeedLink::kHostSettle);
    ASSERT_EQ(s.Source->Opens.size(), 1u);
    EXPECT_EQ(s.Source->Opens[0].first, "timing-pc");
    EXPECT_EQ(s.Source->Opens[0].second, TFeedLink::kPort);
    // While it connects, and once connected, nothing more is opened.
    s.Link->Keep(5000);
    s.Source->Connect();
    s.Link->Keep(60000);
    EXPECT_EQ(s.Source->Opens.size(), 1u);
    EXPECT_EQ(s.Link->GetConnections(), 1u);
}

TEST(FeedLinkRules, ANewHostRestartsTheSettling) {
    ScriptedLink s;
    s.Link->SetHost("timing-pc2", 900);
    s.Link->Restart();
    s.Link->Keep(900 + TFeedLink::kHostSettle - 1);
    EXPECT_TRUE(s.Source->Opens.empty());
    s.Link->Keep(900 + TFeedLink::kHostSettle);
    ASSERT_EQ(s.Source->Opens.size(), 1u);
    EXPECT_EQ(s.Source->Opens[0].first, "timing-pc2");
}

TEST(FeedLinkRules, NoHostNoConnection) {
    ScriptedLink s;
    s.Link->SetHost("", 0);
    s.Link->Restart();
    s.Link->Keep(100000);
    EXPECT_FALSE(s.Link->IsWanted());
    EXPECT_TRUE(s.Source->Opens.empty());
}

// Each failure noticed at tick t opens again at t + the pause, not a tick
// before: 2 s, 4, 8, then 10 every time; a connection that held starts over.
TEST(FeedLinkRules, RetryPausesDoubleUpToTheLongest) {
    ScriptedLink s;
    uint32_t now = TFeedLink::kHostSettle;
    s.Link->Keep(now);
    const uint32_t pauses[] = {2000, 4000, 8000, TFeedLink::kLongestRetry,
                               TFeedLink::kLongestRetry};
    for (const uint32_t pause : pauses) {
        SCOPED_TRACE(pause);
        const size_t opens = s.Source->Opens.size();
        s.Source->Drop();
        now += 100;
        s.Link->Keep(now); // notes the failure
        s.Link->Keep(now + pause - 1);
        EXPECT_EQ(s.Source->Opens.size(), opens);
        now += pause;
        s.Link->Keep(now);
        EXPECT_EQ(s.Source->Opens.size(), opens + 1);
    }
    s.Source->Connect();
    s.Link->Keep(now + 100);
    s.Source->Drop();
    now += 200;
    s.Link->Keep(now);
    s.Link->Keep(now + TFeedLink::kFirstRetry);
    EXPECT_EQ(s.Source->Opens.size(), std::size(pauses) + 2);
}

TEST(FeedLinkRules, ARestartDropsWhatWasQueued) {
    ScriptedLink s;
    s.Link->Keep(TFeedLink::kHostSettle);
    s.Source->Connect();
    s.Source->Queue("S;4\n");
    s.Link->Restart();
    EXPECT_EQ(s.Source->State(), TFeedState::Closed);
    s.Source->Queue("S;5\n");
    EXPECT_EQ(s.Read(), std::vector<std::string>{"S;5\n"});
    // Wanted again: connected at once, without a retry pause.
    s.Link->Keep(TFeedLink::kHostSettle + 100);
    EXPECT_EQ(s.Source->Opens.size(), 2u);
}

TEST(FeedLinkRules, ATailIsNoLineAndATimeEndsTheRead) {
    ScriptedLink s;
    s.Source->Queue("S;1\n");
    s.Source->Queue("S;99;98\n", true);
    s.Source->Queue("T;3;1;2;3\n");
    s.Source->Queue("S;2\n");
    EXPECT_EQ(s.Read(), (std::vector<std::string>{"S;1\n", "T;3;1;2;3\n"}));
    EXPECT_EQ(s.Read(), std::vector<std::string>{"S;2\n"});
}

// On a standing clock, each tick that leaves lines doubles the next one's
// share up to kMaxShare times the base; a tick that empties the queue goes
// back to the base.
TEST(FeedLinkRules, TheLineShareDoublesUpToItsLargestAndFallsBack) {
    ScriptedLink s;
    std::vector<int> expected;
    int total = 0;
    for (int share = 1; share <= TFeedLink::kMaxShare; share *= 2) {
        expected.push_back(share * TFeedLink::kLinesPerTick);
        total += share * TFeedLink::kLinesPerTick;
    }
    expected.push_back(TFeedLink::kMaxShare * TFeedLink::kLinesPerTick);
    total += TFeedLink::kMaxShare * TFeedLink::kLinesPerTick + 10;
    expected.push_back(10);
    s.Source->QueueLines(total);
    for (const int lines : expected)
        EXPECT_EQ(static_cast<int>(s.Read().size()), lines);
    s.Source->QueueLines(2 * TFeedLink::kLinesPerTick);
    EXPECT_EQ(static_cast<int>(s.Read().size()), TFeedLink::kLinesPerTick);
}

// On a clock that moves 1 ms at each reading, a tick reads for its share of
// time: the base, then doubled up to kMaxMsPerTick, and never past the
// tick's own budget beyond the base.
TEST(FeedLinkRules, TheTimeShareGrowsWithinTheTicksBudget) {
    const struct {
        const char* Name;
        uint64_t BudgetMs; // left of the tick's budget when the read starts
        std::vector<int> PerTick;
    } cases[] = {
        // The share's start and the check before each line read the clock.
        {"a whole budget", 1000, {4, 9, 19, 24, 24}},
        {"a budget of 12 ms", 12, {4, 9, 11, 11}},
        {"a budget used up", 0, {4, 4, 4}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        SteppingClock clock(1);
        ScriptedLink s(&clock);
        s.Source->QueueLines(1000);
        for (const int lines : c.PerTick) {
            const uint64_t budgetEnd = GetTickCount64() + 1 + c.BudgetMs;
            EXPECT_EQ(static_cast<int>(s.Read(budgetEnd).size()), lines);
        }
    }
}

} // namespace
