#pragma once
// A person on a view's vertical scroll bar, through the real input path: the
// bar at x of a view height pixels high, scrolled a row at a time by its
// arrows, a page by its track, three rows a notch by the wheel, to the last
// page by the wheel and back to the first by the thumb. top() reads the row
// shown at the top; the view starts at the first row, five rows showing of
// at least fifteen, whose last page starts at lastTop.
#include <functional>

#include <gtest/gtest.h>

#include "platform/ui/controls/scroll_bar_parts.h"
#include "platform/ui/input.h"

namespace testsupport {

inline void ExpectScrollBarReachesEveryRow(TWinControl& view, int x, int height, int lastTop,
                                           const std::function<int()>& top) {
    const struct {
        const char* What;
        int Y;   // a click on the bar; -1: a wheel notch down, -2: up
        int Top; // the top row after
    } steps[] = {{"the lower arrow", height - 4, 1},
                 {"the track below the thumb", height - 20, 6},
                 {"the upper arrow", 4, 5},
                 {"a notch down", -1, 8},
                 {"a notch up", -2, 5}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.What);
        if (step.Y >= 0)
            ui::SimulateClick(view, x, step.Y);
        else
            ui::SimulateWheel(view, step.Y == -1 ? -120 : 120, 20, 20);
        EXPECT_EQ(top(), step.Top);
    }
    for (int i = 0; i < lastTop; ++i)
        ui::SimulateWheel(view, -120, 20, 20);
    EXPECT_EQ(top(), lastTop) << "the last row shows at the bottom";
    // The thumb, at the foot of the track, dragged to its top: the first row.
    const int thumb = height - ui::kScrollBarSize - 3;
    ui::SimulateMouseDown(view, TMouseButton::mbLeft, x, thumb);
    ui::SimulateMouseMove(view, x, 0);
    ui::SimulateMouseUp(view, TMouseButton::mbLeft, x, 0);
    EXPECT_EQ(top(), 0);
}

} // namespace testsupport
