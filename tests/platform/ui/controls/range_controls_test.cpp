/*
 * Drives a track bar and a page scroller through setters and simulated input, and checks that both
 * hold their position inside the range. The track bar test also counts OnChange calls, so a move
 * that changes nothing must stay silent. The scroller's limits follow from its width and that of
 * the control it holds.
 */
#include <gtest/gtest.h>

#include "platform/ui/controls/page_scroller.h"
#include "platform/ui/controls/track_bar.h"
#include "platform/ui/form.h"
#include "platform/ui/input.h"

namespace {

TEST(TrackBar, PositionStaysInsideTheRangeAndEveryChangeIsReported) {
    TForm form(nullptr);
    TTrackBar bar(&form);
    bar.SetParent(&form);
    int changes = 0;
    bar.OnChange = [&](TObject*) { ++changes; };
    // In the last row Max is set after Min and wins: 5..3 becomes 3..3, which pulls the position
    // to 3.
    const struct {
        int Min, Max, Position, KeptMin, KeptMax, Kept;
    } cases[] = {
        {0, 10, 4, 0, 10, 4},
        {0, 10, 12, 0, 10, 10},
        {5, 10, 2, 5, 10, 5},
        {5, 3, 2, 3, 3, 3},
    };
    for (const auto& c : cases) {
        bar.SetMin(c.Min);
        bar.SetMax(c.Max);
        bar.SetPosition(c.Position);
        EXPECT_EQ(bar.Min(), c.KeptMin);
        EXPECT_EQ(bar.Max(), c.KeptMax);
        EXPECT_EQ(bar.Position(), c.Kept);
    }
    // One report for each row, as the position lands on 4, 10, 5 and 3.
    EXPECT_EQ(changes, 4);
    bar.SetMin(0);
    bar.SetMax(20);
    bar.SetPosition(10);
    bar.SetPageSize(5);
    form.Show();
    bar.SetFocus();
    changes = 0;
    const struct {
        uint16_t Key;
        int Position;
    } keys[] = {{VK_RIGHT, 11}, {VK_DOWN, 12}, {VK_LEFT, 11}, {VK_UP, 10}, {VK_NEXT, 15},
                {VK_PRIOR, 10}, {VK_END, 20},  {VK_NEXT, 20}, {VK_HOME, 0}};
    for (const auto& k : keys) {
        ui::SimulateKey(bar, k.Key);
        EXPECT_EQ(bar.Position(), k.Position) << k.Key;
    }
    // Nine keys but eight changes: the second VK_NEXT finds the bar at 20 already.
    EXPECT_EQ(changes, 8);
}

TEST(PageScroller, ScrollsItsControlByPagesBetweenItsEnds) {
    TForm form(nullptr);
    form.SetBounds(0, 0, 300, 100);
    TPageScroller scroller(&form);
    scroller.SetParent(&form);
    scroller.SetBounds(0, 0, 100, 30);
    TCustomControl strip(&form);
    strip.SetWidth(250);
    scroller.SetControl(&strip);
    form.Show();
    EXPECT_EQ(strip.Parent(), &scroller);
    EXPECT_EQ(scroller.MaxPosition(), 150);
    EXPECT_FALSE(scroller.BackButton().Visible());
    EXPECT_TRUE(scroller.ForwardButton().Visible());
    // A page is the width less 12 pixels at each end, 76 here. Two pages make 152, held at 250 -
    // 100 = 150, and a third click stays there.
    const int page = 100 - 2 * 12;
    const int expected[] = {page, 2 * page > 150 ? 150 : 2 * page, 150};
    for (int position : expected) {
        ui::SimulateClick(scroller.ForwardButton(), 5, 5);
        EXPECT_EQ(scroller.Position(), position);
        EXPECT_EQ(strip.Left(), -position);
    }
    EXPECT_FALSE(scroller.ForwardButton().Visible());
    ui::SimulateClick(scroller.BackButton(), 5, 5);
    EXPECT_EQ(scroller.Position(), 150 - page);
    scroller.SetPosition(-20);
    EXPECT_EQ(scroller.Position(), 0);
    // 250 - 400 is negative, so the greatest position is held at 0.
    scroller.SetWidth(400); // the whole control shows
    EXPECT_EQ(scroller.MaxPosition(), 0);
    EXPECT_FALSE(scroller.ForwardButton().Visible());
}

} // namespace
