#include <gtest/gtest.h>

#include <memory>

#include "controls/kv_label_info.h"
#include "dialog_grabs.h"
#include "dialogs/kv_dialog_progress.h"
#include "platform/net/event_loop.h"
#include "platform/ui/application.h"
#include "platform/ui/controls/control_builders.h"
#include "platform/ui/controls/progress_bar.h"
#include "platform/ui/grab.h"
#include "platform/ui/input.h"

namespace {

TEST(KVDialogProgress, ShowsThePercentageAndTheCount) {
    struct Case {
        bool ShowNumber;
        int Max, Position;
        WideString PerCent, Number;
    };
    const Case cases[] = {
        {true, 250, 125, u"50%", u"125"},
        {false, 250, 125, u"50%", u""},
        {true, 3, 2, u"66%", u"2"},
        {true, 0, 5, u"", u""}, // maximum 0: the labels keep their text
    };
    for (const Case& c : cases) {
        TKVDialogProgress box(nullptr, c.ShowNumber, false);
        EXPECT_EQ(box.FormStyle(), TFormStyle::fsStayOnTop);
        EXPECT_EQ(box.Width(), 345);
        EXPECT_EQ(box.Height(), 36);
        box.SetMax(c.Max);
        box.SetPosition(c.Position);
        EXPECT_EQ(box.LabelPerCent->Caption(), c.PerCent) << c.Max << ' ' << c.Position;
        EXPECT_EQ(box.LabelNumber->Caption(), c.Number);
        EXPECT_EQ(box.LabelNumber->Visible(), c.ShowNumber);
    }
}

TEST(KVDialogProgress, GrabbedAtHalfwayTheBarIsHalfFilled) {
    TKVDialogProgress box(nullptr, true, true);
    box.Show();
    box.SetMax(250);
    box.SetPosition(125);
    const TProgressBar& bar = *box.ProgressBar;
    EXPECT_EQ(bar.Width(), 345 - 36 - 37) << "the labels at the right";
    testsupport::KeepGrab(box, "progress-50.png");
    const auto shot = ui::GrabImage(box);
    ASSERT_GE(shot->Width(), bar.Width());
    // Filled: the highlight's blue well above its red; empty: the bar's white.
    const auto filled = [&](int x) {
        const uint32_t pixel = shot->ScanLine(bar.Top() + bar.Height() / 2)[x];
        return int(pixel & 0xFF) - int((pixel >> 16) & 0xFF) > 50;
    };
    const int half = bar.Left() + bar.Width() / 2;
    EXPECT_TRUE(filled(bar.Left() + 5));
    EXPECT_TRUE(filled(half - 4)) << "filled up to the middle";
    EXPECT_FALSE(filled(half + 4)) << "empty after it";
    EXPECT_FALSE(filled(bar.Left() + bar.Width() - 5));
    EXPECT_EQ(Screen->Cursor(), TCursor::crHourGlass);
}

// The operation behind a button: while it runs, the box lets pending events
// through at every update; a second click on the button must not start the
// operation again inside the first (its objects may be gone by then).
TEST(KVDialogProgress, TheCallerTakesNoClickWhileTheBoxExistsAndIsEnabledAfter) {
    TUcForm caller(nullptr);
    caller.SetBounds(0, 0, 200, 100);
    auto* start = Place<TUcButton>(&caller, &caller, 10, 10, 80, 25);
    start->Default = true;
    caller.Show();
    int runs = 0, depth = 0, reentered = 0;
    start->OnClick = [&](TObject*) {
        ++runs;
        if (depth > 0) {
            ++reentered;
            return;
        }
        ++depth;
        auto box = std::make_unique<TKVDialogProgress>(&caller, false, false);
        box->Show();
        box->SetMax(3);
        for (int step = 1; step <= 3; ++step) {
            ui::SimulateClick(*start, 5, 5);    // impatient: clicks again
            ui::SimulateKey(caller, VK_RETURN); // or presses Return on it
            box->SetPosition(step);
        }
        EXPECT_FALSE(caller.Enabled());
        box.reset();
        EXPECT_TRUE(caller.Enabled()) << "never activated, yet enabled again";
        EXPECT_EQ(Screen->Cursor(), TCursor::crDefault);
        --depth;
    };
    ui::SimulateClick(*start, 5, 5);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(reentered, 0);
    ui::SimulateClick(*start, 5, 5);
    EXPECT_EQ(runs, 2) << "the caller answers again";
}

// A person turned to another window while the operation ran: once the box
// goes, the caller is enabled, in front and active, and takes the keys.
TEST(KVDialogProgress, TheCallerComesToTheFrontWhenTheBoxGoes) {
    TUcForm caller(nullptr), other(nullptr);
    caller.SetBounds(0, 0, 200, 100);
    other.SetBounds(50, 50, 200, 100);
    caller.Show();
    other.Show();
    auto box = std::make_unique<TKVDialogProgress>(&caller, false, false);
    box->Show();
    other.BringToFront();
    ASSERT_TRUE(net::PumpUntil([&] { return Screen->ActiveForm() == &other; }, 5000));
    box.reset();
    EXPECT_TRUE(caller.Enabled());
    EXPECT_TRUE(net::PumpUntil([&] { return Screen->ActiveForm() == &caller; }, 5000));
}

TEST(KVDialogProgress, ACallerFreedFirstIsLeftAlone) {
    auto caller = std::make_unique<TUcForm>(nullptr);
    TKVDialogProgress box(caller.get(), false, false);
    EXPECT_FALSE(caller->Enabled());
    caller.reset();
    box.SetPosition(10);
}

} // namespace
