/*
 * Two ways a control's place shapes what is around it, tested on real forms driven by simulated
 * input. A splitter between an aligned panel and a client panel is pressed, moved and released,
 * and the widths are read after each move. A control bar is grabbed as a picture, and single
 * pixels show where the band of its child begins and ends. In both tests the form is shown before
 * positions or pixels are read.
 */
#include <gtest/gtest.h>

#include "platform/graphics/surface.h"
#include "platform/ui/controls/control_bar.h"
#include "platform/ui/controls/panel.h"
#include "platform/ui/controls/splitter.h"
#include "platform/ui/form.h"
#include "platform/ui/grab.h"
#include "platform/ui/input.h"

namespace {

TEST(Splitter, ADragSizesTheControlBeforeItWithinTheRoomLeft) {
    TForm form(nullptr);
    form.SetBounds(0, 0, 300, 100);
    auto* left = new TPanel(&form);
    left->SetParent(&form);
    left->SetWidth(100);
    left->SetAlign(TAlign::alLeft);
    auto* splitter = new TSplitter(&form);
    splitter->SetParent(&form);
    // Put at the panel's right edge, so the panel is the control the splitter finds to size.
    splitter->SetLeft(100);
    auto* rest = new TPanel(&form);
    rest->SetParent(&form);
    rest->SetAlign(TAlign::alClient);
    int moved = 0;
    splitter->OnMoved = [&](TObject*) { ++moved; };
    form.Show();
    ASSERT_EQ(splitter->Left(), 100);
    ASSERT_EQ(splitter->FindControl(), left);
    ui::SimulateMouseDown(*splitter, TMouseButton::mbLeft, 1, 50);
    const struct {
        int MoveBy, Width;
    } moves[] = {{40, 140}, {-200, 30}, {400, 300 - 3 - 30}, {-60, 40}};
    for (const auto& m : moves) {
        // The splitter's own coordinates, where it is now.
        ui::SimulateMouseMove(*splitter, 100 + 1 + m.MoveBy - splitter->Left(), 50);
        EXPECT_EQ(left->Width(), m.Width) << m.MoveBy;
        EXPECT_EQ(splitter->Left(), m.Width);
        EXPECT_EQ(rest->Left(), m.Width + 3);
    }
    // OnMoved waits for the release: four moves, one call.
    EXPECT_EQ(moved, 0);
    ui::SimulateMouseUp(*splitter, TMouseButton::mbLeft, 1, 50);
    EXPECT_EQ(moved, 1);
}

TEST(ControlBar, DrawsABandWithAGripAroundEachControl) {
    TForm form(nullptr);
    form.SetBounds(0, 0, 200, 100);
    TControlBar bar(&form);
    bar.SetParent(&form);
    bar.SetBounds(0, 0, 200, 60);
    TPanel tool(&form);
    tool.SetParent(&bar);
    tool.SetBounds(30, 10, 80, 20);
    form.Show();
    // The band reaches 13 left of the tool and 2 beyond its other sides: 30 - 13 = 17, 110 + 2 =
    // 112.
    EXPECT_EQ(TCustomControlBar::BandRect(tool), (TRect{17, 8, 112, 32}));
    auto image = ui::GrabImage(bar);
    const auto at = [&](int x, int y) { return PixelToColor(image->Surface().Pixel(x, y)); };
    EXPECT_EQ(at(17, 20), ColorToRGB(clBtnHighlight));
    // Right is exclusive, so the band's last column is 112 - 1.
    EXPECT_EQ(at(111, 20), ColorToRGB(clBtnShadow));
    EXPECT_EQ(at(20, 20), ColorToRGB(clBtnHighlight)); // the grip's first line
    EXPECT_EQ(at(22, 20), ColorToRGB(clBtnShadow));
    EXPECT_EQ(at(5, 50), ColorToRGB(clBtnFace));
}

} // namespace
