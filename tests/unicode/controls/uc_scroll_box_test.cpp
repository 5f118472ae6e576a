// The wide scroll box and frame: the size handler's nesting bound, the wide hint.
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "platform/net/event_loop.h"
#include "platform/ui/input.h"
#include "unicode/controls/uc_application.h"
#include "unicode/controls/uc_scroll_box.h"

namespace {

// The handler widens the box from inside its own call, so each run starts the next one until the
// box stops calling it.
TEST(UcScrollBox, ASizeHandlerResizingItAgainNestsAtMost31Deep) {
    TUcForm form(nullptr);
    form.SetBounds(0, 0, 300, 200);
    TUcScrollBox box(&form);
    box.SetParent(&form);
    box.SetBounds(0, 0, 100, 100);
    int depth = 0;
    int deepest = 0;
    int runs = 0;
    bool fail = false;
    box.OnResize = [&](TObject*) {
        ++runs;
        ++depth;
        deepest = std::max(deepest, depth);
        // Thrown before the width is set again, so a failing run starts no nested one.
        if (fail) throw std::runtime_error("size handler");
        box.SetWidth(box.Width() + 1); // grows without end
        --depth;
    };
    box.SetWidth(101);
    EXPECT_EQ(deepest, TUcScrollBox::MaxNestedWMSize);
    EXPECT_EQ(runs, 31);
    // Run n sets the width to 101 + n: the first sets 102, the 31st 132, and that last size is
    // kept though it calls no handler.
    EXPECT_EQ(box.Width(), 101 + 31) << "the dropped handler's size stays";

    // A handler that fails leaves the count as it was: the next size runs again.
    runs = depth = 0;
    fail = true;
    EXPECT_THROW(box.SetWidth(50), std::runtime_error);
    fail = false;
    box.OnResize = [&](TObject*) { ++runs; };
    box.SetWidth(60);
    // One run threw at width 50, the other counted at 60.
    EXPECT_EQ(runs, 2);
}

TEST(UcScrollBox, AFramesHintShowsItsShortPartAndGivesTheApplicationTheLongOne) {
    // Application outlives the test, so the pause is set back at the end.
    Application->HintPause = 0;
    TUcForm form(nullptr);
    form.SetBounds(0, 0, 300, 200);
    TUcFrame frame(&form);
    frame.SetParent(&form);
    frame.SetBounds(20, 40, 200, 100);
    frame.Hint = u"Départ|Les concurrents au départ";
    frame.SetShowHint(true);
    form.Show();
    ui::SimulateMouseMove(frame, 7, 9);
    // The pointer is tested first because no hint window may exist yet; the assertion ends the
    // test before the lines below would dereference null.
    ASSERT_TRUE(net::PumpUntil(
        [] { return Application->HintWindow() && Application->HintWindow()->Active(); }, 5000));
    EXPECT_NE(dynamic_cast<TUcCustomHintWindow*>(Application->HintWindow()), nullptr);
    EXPECT_EQ(Application->HintWindow()->Caption(), u"Départ");
    ASSERT_TRUE(net::PumpUntil([] { return UcApplication->GetHint() != u""; }, 5000));
    EXPECT_EQ(UcApplication->GetHint(), u"Les concurrents au départ");
    Application->HintPause = 500;
}

} // namespace
