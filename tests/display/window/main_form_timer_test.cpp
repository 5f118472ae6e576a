#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "display/live/mediator.h"
#include "display/main_window_support.h"
#include "display/modules/display_module.h"
#include "racedb/kvdb_retry.h"
#include "support/trace_capture.h"

namespace {

// A module that records its refreshes and can be told to fail.
class TRecordingModule : public TDisplayModule {
public:
    TRecordingModule(TDisplayHost& host, std::vector<int>& log, int id)
        : TDisplayModule(host), FLog(log), FId(id) {}
    int GetTypeCode() const override { return DISPLAY_MODULE_NONE; }
    WideString GetDescription() const override { return u""; }
    void SetParent(TWinControl*) override {}
    void Show() override {}
    void Edit() override {}
    void Load(TKVDbParameters&) override {}
    bool Save(TKVDbParameters&) override { return true; }
    void Move(int, int) override {}
    void Rescale(int, int, int, int) override {}
    void Refresh() override {
        FLog.push_back(FId);
        if (OnRefresh) OnRefresh();
    }
    std::function<void()> OnRefresh;

private:
    std::vector<int>& FLog;
    int FId;
};

class MainWindowTimer : public testsupport::MainWindowFixture {
protected:
    void SetUp() override {
        WriteUserIni({});
        Open();
        for (int id = 1; id <= 3; ++id)
            Add(id);
    }
    TRecordingModule* Add(int id) {
        auto* module = new TRecordingModule(*Form, Refreshed, id);
        Form->GetModules().Add(module);
        return module;
    }
    TRecordingModule& Module(int i) {
        return *static_cast<TRecordingModule*>(Form->GetModules().Get(i));
    }
    std::vector<int> Refreshed;
};

TEST_F(MainWindowTimer, TicksInsideAModalWindowReturnAtOnce) {
    int steps = 0;
    bool innerTickRan = true;
    Form->SetTickStep([&](uint32_t) {
        ++steps;
        testsupport::ModalScript script;
        script.Form([&](TForm& message) {
            Form->TimerTimer(nullptr); // the timer goes on behind the modal window
            innerTickRan = steps != 1 || !Refreshed.empty();
            EXPECT_TRUE(Form->TickBusy());
            message.SetModalResult(mrOk);
        });
        TForm message(nullptr);
        message.ShowModal();
        return true;
    });
    Form->TimerTimer(nullptr);
    EXPECT_FALSE(innerTickRan);
    EXPECT_EQ(steps, 1);
    EXPECT_EQ(Refreshed, (std::vector<int>{1, 2, 3}));
    EXPECT_FALSE(Form->TickBusy());
}

// While the tick waits for the operator in a window it opened, the modules
// go on refreshing (the board's clock and titles drawn behind the question),
// and the mediator's tick is not entered again; before that window, after
// the tick and under a window that was there before the tick, nothing.
TEST_F(MainWindowTimer, BehindAWindowTheTickOpenedTheModulesGoOnRefreshing) {
    int steps = 0;
    std::vector<int> beforeTheWindow, behindTheWindow;
    Form->SetTickStep([&](uint32_t) {
        ++steps;
        Form->WaitTimerTimer(nullptr);
        beforeTheWindow = Refreshed;
        testsupport::ModalScript script;
        script.Form([&](TForm& question) {
            Form->WaitTimerTimer(nullptr);
            Form->WaitTimerTimer(nullptr);
            behindTheWindow = Refreshed;
            question.SetModalResult(mrOk);
        });
        TForm question(nullptr);
        question.ShowModal();
        return true;
    });
    Form->TimerTimer(nullptr);
    EXPECT_EQ(steps, 1);
    EXPECT_TRUE(beforeTheWindow.empty());
    EXPECT_EQ(behindTheWindow, (std::vector<int>{1, 2, 3, 1, 2, 3}));
    EXPECT_EQ(Refreshed, (std::vector<int>{1, 2, 3, 1, 2, 3, 1, 2, 3}));
    Refreshed.clear();
    Form->WaitTimerTimer(nullptr);
    EXPECT_TRUE(Refreshed.empty());

    // A tick under the start-up settings, which were there before it.
    Form->SetTickStep([&](uint32_t) {
        Form->WaitTimerTimer(nullptr);
        beforeTheWindow = Refreshed;
        return true;
    });
    testsupport::ModalScript script;
    script.Form([&](TForm& settings) {
        Form->TimerTimer(nullptr);
        settings.SetModalResult(mrOk);
    });
    TForm settings(nullptr);
    settings.ShowModal();
    EXPECT_TRUE(beforeTheWindow.empty());
    EXPECT_EQ(Refreshed, (std::vector<int>{1, 2, 3}));
}

// The tick that asks has spent its wait on a locked file; the modules'
// reads behind its window have their own.
TEST_F(MainWindowTimer, TheRefreshesBehindTheWindowHaveTheirOwnWait) {
    std::vector<bool> granted;
    Form->SetTickStep([&](uint32_t) {
        granted.push_back(TKVDbWaitBudget::TakeWait());
        testsupport::ModalScript script;
        script.Form([&](TForm& question) {
            Form->WaitTimerTimer(nullptr);
            question.SetModalResult(mrOk);
        });
        TForm question(nullptr);
        question.ShowModal();
        return false;
    });
    Module(1).OnRefresh = [&] { granted.push_back(TKVDbWaitBudget::TakeWait()); };
    Form->TimerTimer(nullptr);
    EXPECT_EQ(granted, (std::vector<bool>{true, true}));
}

TEST_F(MainWindowTimer, AFailedMediatorTickRefreshesNoModule) {
    testsupport::TraceCapture traces;
    bool fail = true;
    Form->SetTickStep([&](uint32_t) -> bool {
        if (fail) throw std::runtime_error("database locked");
        return true;
    });
    Form->TimerTimer(nullptr);
    EXPECT_TRUE(Refreshed.empty());
    EXPECT_EQ(traces.Texts().size(), 1u);
    // The mediator's own failures come back as false: the same.
    Form->SetTickStep([](uint32_t) { return false; });
    Form->TimerTimer(nullptr);
    EXPECT_TRUE(Refreshed.empty());
    fail = false;
    Form->SetTickStep([](uint32_t) { return true; });
    Form->TimerTimer(nullptr);
    EXPECT_EQ(Refreshed, (std::vector<int>{1, 2, 3}));
}

TEST_F(MainWindowTimer, AFailingModuleStopsTheRefreshesAfterItForThisTickOnly) {
    testsupport::TraceCapture traces;
    Form->SetTickStep([](uint32_t) { return true; });
    bool fail = true;
    Module(2).OnRefresh = [&] {
        if (fail) throw std::runtime_error("bad picture");
    };
    Form->TimerTimer(nullptr);
    EXPECT_EQ(Refreshed, (std::vector<int>{1, 2}));
    EXPECT_EQ(traces.Texts().size(), 1u);
    EXPECT_FALSE(Form->TickBusy());
    fail = false;
    Refreshed.clear();
    Form->TimerTimer(nullptr);
    EXPECT_EQ(Refreshed, (std::vector<int>{1, 2, 3}));
}

TEST_F(MainWindowTimer, TheModuleCountIsReadBeforeEachModule) {
    Form->SetTickStep([](uint32_t) { return true; });
    Module(3).OnRefresh = [&] {
        Module(3).OnRefresh = nullptr;
        Add(4);
    };
    Form->TimerTimer(nullptr);
    EXPECT_EQ(Refreshed, (std::vector<int>{1, 2, 3, 4}));
}

// A tick waits on a locked file once at most, the modules' reads after the
// mediator's included: once its wait is taken, a module's read gives up at
// once; the next tick has its own.
TEST_F(MainWindowTimer, TheModulesShareTheTicksOneWait) {
    std::vector<bool> granted;
    const auto read = [&] { granted.push_back(TKVDbWaitBudget::TakeWait()); };
    Form->SetTickStep([&](uint32_t) {
        read();
        return true;
    });
    for (int i = 1; i <= 3; ++i)
        Module(i).OnRefresh = read;
    Form->TimerTimer(nullptr);
    EXPECT_EQ(granted, (std::vector<bool>{true, false, false, false}));
    granted.clear();
    Module(1).OnRefresh = nullptr;
    Form->SetTickStep([](uint32_t) { return true; });
    Form->TimerTimer(nullptr);
    EXPECT_EQ(granted, (std::vector<bool>{true, false}));
}

// The tick's waits share its time as well: once the mediator's work has
// filled the tick's budget, a module's read takes no wait; a pause is cut
// to what the budget has left.
TEST_F(MainWindowTimer, TheModulesShareTheTicksTime) {
    std::vector<uint32_t> pauses;
    Form->SetTickStep([&](uint32_t) {
        Clock.Advance(TMediator::kTickBudgetMs - 10);
        pauses.push_back(TKVDbWaitBudget::PauseFor(100));
        return true;
    });
    Module(1).OnRefresh = [&] {
        Clock.Advance(10);
        pauses.push_back(TKVDbWaitBudget::TakeWait() ? 1 : 0);
        pauses.push_back(TKVDbWaitBudget::PauseFor(100));
    };
    Form->TimerTimer(nullptr);
    EXPECT_EQ(pauses, (std::vector<uint32_t>{10, 0, 0}));
}

TEST_F(MainWindowTimer, TheRealTickIsTheMediatorsWithTheClock) {
    // Without a step of its own the timer runs the mediator: with no live
    // directory it succeeds, and the modules refresh.
    Clock.Advance(5000);
    Form->TimerTimer(nullptr);
    EXPECT_EQ(Refreshed, (std::vector<int>{1, 2, 3}));
}

} // namespace
