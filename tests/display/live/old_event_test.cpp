// An event of a timing program before 2.00 on the live board: the question
// in the library's message box, asked once for the run. "Oui" converts the
// event and the board shows it; "Non" keeps it closed without asking again
// at each check of the live directory.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "dialogs/kv_dialog_msg.h"
#include "dialogs/kv_dialog_prompts.h"
#include "display/live_board.h"
#include "display/modules/text_sources.h"
#include "event/parameters.h"
#include "foundation/text_utils.h"
#include "platform/rtl/clock.h"
#include "platform/ui/input.h"
#include "rankings/kv_classification.h"
#include "support/modal_script.h"

namespace {

using testsupport::LiveBoard;

fixtures::Race OldLiveRace() {
    fixtures::Race race = fixtures::VersionedRace("1.5");
    race.Parameters.Set("FINAL_RANKING_USE_HEAT1", 1);
    race.Parameters.Set("FINAL_RANKING_USE_HEAT2", 1);
    return race;
}

TEST(OldEvent, TheAnswerToConvertingHoldsAndYesOpensTheEventOnTheBoard) {
    for (const bool yes : {true, false}) {
        SCOPED_TRACE(yes ? "Oui" : "Non");
        LiveBoard board(OldLiveRace());
        TKVDialogPrompts dialogs;
        TScopedPrompts useDialogs(&dialogs);
        testsupport::ModalScript script;
        script.Form([&](TForm& form) {
            auto& box = dynamic_cast<TKVDialogMsg&>(form);
            EXPECT_EQ(box.Kind(), TKVMsgKind::QuestionAttention);
            EXPECT_TRUE(box.Button2->Focused()) << "the focus on Non";
            TButton& answer = yes ? *box.Button1 : *box.Button2;
            ui::SimulateClick(answer, 10, 10);
        });
        board.Load();
        board.TickUntil([&] { return board.M().GetBoard().EventLoaded; }, 100 * 8);
        EXPECT_EQ(board.M().GetBoard().EventLoaded, yes);
        // Later checks of the live directory ask nothing (the script has no
        // step left: a question would fail the test).
        board.TickUntil([] { return false; }, 3 * TMediator::kDbCheckPeriod);
        EXPECT_EQ(board.M().GetBoard().EventLoaded, yes);
        if (yes) {
            ASSERT_NE(board.M().GetBoard().Tables.ShownClassification, nullptr);
            EXPECT_EQ(board.M().GetBoard().Tables.ShownClassification->GetItem(1), 15);
        }
    }
}

// An old event on the live board is converted over the ticks, with no pause
// on the one thread (a pause of 150 ms and a rewrite a point held the board
// for minutes), as many points a tick as its budget leaves room for and one
// at least, while the titles say how far it went; a board stopped half-way
// resumes with the points left.
TEST(OldEvent, TheConversionFillsTheTicksAndAStoppedBoardResumes) {
    LiveBoard board(OldLiveRace());
    TKVDialogPrompts dialogs;
    TScopedPrompts useDialogs(&dialogs);
    testsupport::ModalScript script;
    const auto yes = [](TForm& form) {
        ui::SimulateClick(*dynamic_cast<TKVDialogMsg&>(form).Button1, 10, 10);
    };
    constexpr int kPoints = 2 * (2 + 2); // two heats: start, two intermediates, finish
    const auto message = [](int done) {
        return u"Conversion de l'épreuve en version 2.xx : " + Utf8ToWide(std::to_string(done)) +
               u" / " + Utf8ToWide(std::to_string(kPoints));
    };
    script.Form(yes);
    const uint64_t before = board.Clock.TickCount64();
    board.Load();
    EXPECT_EQ(board.Clock.TickCount64() - before, 100u) << "no pause on the one thread";
    EXPECT_FALSE(board.M().GetBoard().EventLoaded);
    EXPECT_EQ(GetTextDataSourceValue(board.M().GetBoard(), 13), message(0));
    {
        // Points that take the conversion's whole share of a tick: one a tick.
        testsupport::SteppingClock slowWork(TMediator::kConversionBudgetMs);
        rtl::TScopedClock useSlowWork(slowWork);
        board.M().MediatorTick(GetTickCount());
        board.M().MediatorTick(GetTickCount());
    }
    EXPECT_FALSE(board.M().GetBoard().EventLoaded);
    EXPECT_EQ(GetTextDataSourceValue(board.M().GetBoard(), 14), message(2));
    // The board stops and starts again on the same files.
    board.NewMediator();
    script.Form(yes);
    board.Load();
    // Quick points: the six left in one tick, which loads the event.
    EXPECT_EQ(board.TickUntil([&] { return board.M().GetBoard().EventLoaded; }, 100 * kPoints),
              100);
    ASSERT_NE(board.M().GetBoard().Tables.ShownClassification, nullptr);
    EXPECT_EQ(board.M().GetBoard().Tables.ShownClassification->GetItem(1), 15);
}

// A clock on which each timing point converted lasts the given time and
// nothing else takes any: what a tick converts is read from the clock the
// conversion runs on, as the board's would be.
class PointClock : public rtl::TFakeClock {
public:
    PointClock(const TParameters& parameters, int64_t pointMs)
        : FParameters(parameters), FPointMs(pointMs) {}
    uint64_t TickCount64() override {
        const int done = FParameters.GetUpgradeDone();
        if (done > FDone) Advance((done - FDone) * FPointMs);
        FDone = done;
        return TFakeClock::TickCount64();
    }

private:
    const TParameters& FParameters;
    int64_t FPointMs;
    int FDone = 0;
};

// While it converts, the board shows only the conversion's message: the
// points fill most of each tick (the conversion's share, not the 40 ms the
// tick keeps for the feed and the lists, which held points of 20 ms to one a
// tick), as many as end within it and one at least, and the event loop has
// the rest of the timer's period.
TEST(OldEvent, TheConversionTakesMostOfEachTick) {
    constexpr int kPoints = 2 * (2 + 2);
    struct Case {
        int64_t PointMs;
        int PerTick;
    };
    for (const Case c : {Case{20, 4}, Case{40, 2}, Case{100, 1}}) {
        SCOPED_TRACE(c.PointMs);
        LiveBoard board(OldLiveRace());
        TKVDialogPrompts dialogs;
        TScopedPrompts useDialogs(&dialogs);
        testsupport::ModalScript script;
        script.Form([](TForm& form) {
            ui::SimulateClick(*dynamic_cast<TKVDialogMsg&>(form).Button1, 10, 10);
        });
        board.Load();
        PointClock clock(*board.Parameters, c.PointMs);
        clock.SetTick(board.Clock.TickCount64());
        rtl::TScopedClock useClock(clock);
        for (int done = c.PerTick; done < kPoints; done += c.PerTick) {
            clock.Advance(100);
            const uint64_t start = clock.TickCount64();
            EXPECT_TRUE(board.M().MediatorTick(GetTickCount()));
            EXPECT_EQ(GetTextDataSourceValue(board.M().GetBoard(), 13),
                      u"Conversion de l'épreuve en version 2.xx : " +
                          Utf8ToWide(std::to_string(done)) + u" / 8");
            EXPECT_LE(clock.TickCount64() - start,
                      std::max<uint64_t>(TMediator::kConversionBudgetMs, c.PointMs));
        }
        clock.Advance(100);
        board.M().MediatorTick(GetTickCount());
        EXPECT_TRUE(board.M().GetBoard().EventLoaded);
    }
}

} // namespace
