/*
 * Centres a box over a window and keeps it on that monitor.
 */
#include "dialogs/box_placement.h"

#include <algorithm>

#include "platform/ui/application.h"
#include "platform/ui/form.h"

void CentreBoxOver(TForm& box, const TControl& window) {
    const TPoint origin = window.ClientToScreen(TPoint{0, 0});
    const TPoint middle{origin.X + window.Width() / 2, origin.Y + window.Height() / 2};
    const TRect monitor = Screen->MonitorRect(Screen->MonitorFromPoint(middle));
    const int left = middle.X - box.Width() / 2;
    const int top = middle.Y - box.Height() / 2;
    // The max keeps clamp's upper bound from falling below its lower one: a box wider than the
    // monitor starts at its left edge.
    box.SetBounds(
        std::clamp(left, monitor.Left, std::max(monitor.Left, monitor.Right - box.Width())),
        std::clamp(top, monitor.Top, std::max(monitor.Top, monitor.Bottom - box.Height())),
        box.Width(), box.Height());
}
