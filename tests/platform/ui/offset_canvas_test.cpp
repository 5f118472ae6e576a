// A control's canvas over its parent's: its device context carries it, so
// text drawn on the context lands in the control's coordinates.
#include "platform/ui/offset_canvas.h"

#include <algorithm>

#include <gtest/gtest.h>

#include "platform/graphics/painter_canvas.h"

namespace {

// All bytes are equal, so the value is the same in any channel order.
constexpr uint32_t kWhite = 0xFFFFFFFF;

// Draws one text twice: straight onto a surface in the room 20,10 to 44,30, and through a
// control's device context at 0,0 to 24,20. The offset of 20,10 must make both pictures equal bit
// for bit.
TEST(OffsetCanvas, ItsDeviceContextDrawsInItsOwnCoordinates) {
    TSurface surface(60, 40);
    TSurface expected(60, 40);
    surface.FillRect(surface.BoundsRect(), kWhite);
    expected.FillRect(expected.BoundsRect(), kWhite);
    TPainterCanvas target(&surface);
    TPainterCanvas reference(&expected);
    reference.Brush().SetStyle(TBrushStyle::bsClear);
    TRect room = Rect(20, 10, 44, 30);
    reference.DrawText(u"Ab", room, DT_SINGLELINE);
    {
        TOffsetCanvas control(target, Point(20, 10), Rect(20, 10, 44, 30));
        control.Brush().SetStyle(TBrushStyle::bsClear);
        TCanvas* context = DeviceContextCanvas(control.Handle());
        // Has to stop the test on failure, as the context is used right after.
        ASSERT_EQ(context, &control);
        TRect rect = Rect(0, 0, 24, 20);
        context->DrawText(u"Ab", rect, DT_SINGLELINE);
    }
    EXPECT_TRUE(std::equal(surface.Bits(), surface.Bits() + 60 * 40, expected.Bits()));
    // Two blank surfaces would be equal too; this makes sure that something was drawn.
    EXPECT_NE(std::count(surface.Bits(), surface.Bits() + 60 * 40, kWhite), 60 * 40);
    EXPECT_EQ(DeviceContextCanvas(target.Handle()), &target);
}

} // namespace
