// The scroll box and the frame: children laid out at each new size, then
// OnResize; the bars, the wheel and the focus scroll them.
#include <gtest/gtest.h>

#include "platform/graphics/bitmap.h"
#include "platform/ui/controls/graphic_controls.h"
#include "platform/ui/controls/scroll_box.h"
#include "platform/ui/controls/std_controls.h"
#include "platform/ui/form.h"
#include "platform/ui/grab.h"
#include "platform/ui/input.h"

namespace {

// Run for both container types, since each must keep the same order of layout and event.
template <class Container> void ExpectLaysOutThenTellsOnResize() {
    TForm form(nullptr);
    form.SetBounds(0, 0, 300, 200);
    Container box(&form);
    box.SetParent(&form);
    box.SetBounds(10, 10, 200, 100);
    TButton button(&form);
    button.SetParent(&box);
    button.SetAlign(TAlign::alBottom);
    button.SetHeight(25);
    int resized = 0;
    TRect buttonSeen;
    // The button's bounds are copied inside the handler: read after SetBounds returned, they would
    // not show whether layout came before the event.
    box.OnResize = [&](TObject* sender) {
        EXPECT_EQ(sender, &box);
        ++resized;
        buttonSeen = button.BoundsRect();
    };
    box.SetBounds(10, 10, 250, 120);
    EXPECT_EQ(resized, 1);
    // The button keeps its height of 25 and takes the full new width, so its top is 120 - 25 = 95.
    EXPECT_EQ(buttonSeen, Rect(0, 95, 250, 120)) << "laid out before OnResize";
    box.SetLeft(20);
    EXPECT_EQ(resized, 2) << "every change of bounds";
    box.SetBounds(20, 10, 250, 120);
    EXPECT_EQ(resized, 2) << "the same bounds again";
}

TEST(ScrollBox, LaysItsChildrenOutThenTellsOnResize) {
    ExpectLaysOutThenTellsOnResize<TScrollBox>();
    ExpectLaysOutThenTellsOnResize<TFrame>();
}

} // namespace

namespace {

TColor At(TBitmap& image, int x, int y) { return PixelToColor(image.Surface().Pixel(x, y)); }

// A white form holding a white container of 200 x 100 at (10, 10).
template <class Container> struct Scrolled {
    // The form is not shown here; tests that need focus, input or a grab show it once their
    // controls are in place.
    Scrolled() {
        Form.SetBounds(0, 0, 300, 200);
        Form.SetColor(clWhite);
        Box.SetParent(&Form);
        Box.SetBounds(10, 10, 200, 100);
        Box.SetColor(clWhite);
    }
    // The form is the owner but the box is the parent, so the bounds count from the box's client
    // area.
    template <typename T> T& Add(int left, int top, int width, int height) {
        auto* control = new T(&Form);
        control->SetParent(&Box);
        control->SetBounds(left, top, width, height);
        return *control;
    }
    // Declared before Box, whose initialiser takes its address; members are destroyed in reverse,
    // so the box goes first.
    TForm Form{nullptr};
    Container Box{&Form};
};

TEST(ScrollBox, ABarShowsWhileTheControlsReachBeyondTheClientArea) {
    constexpr int bar = 16;
    struct Case {
        TRect Place;
        TAlign Align;
        bool Horz, Vert;
        int HorzRange, VertRange;
    };
    // A range is the farthest right or bottom edge, recorded even when no bar is needed. An
    // aligned control counts only in the direction it does not follow the client: alLeft adds its
    // width but no height, and alClient adds neither.
    const Case cases[] = {
        {Rect(10, 10, 90, 35), TAlign::alNone, false, false, 90, 35},
        {Rect(10, 150, 90, 175), TAlign::alNone, false, true, 90, 175},  // below
        {Rect(250, 10, 330, 35), TAlign::alNone, true, false, 330, 35},  // right
        {Rect(190, 90, 220, 110), TAlign::alNone, true, true, 220, 110}, // both
        {Rect(0, 0, 30, 100), TAlign::alLeft, false, false, 30, 0},      // fits
        {Rect(0, 0, 250, 100), TAlign::alLeft, true, false, 250, 0},     // wider
        {Rect(0, 0, 250, 100), TAlign::alClient, false, false, 0, 0},    // follows the client
    };
    for (const Case& c : cases) {
        // A new form and box for each case, so no range or bar is left from the one before.
        Scrolled<TScrollBox> s;
        auto& button = s.Add<TButton>(c.Place.Left, c.Place.Top, c.Place.Width(), c.Place.Height());
        button.SetAlign(c.Align);
        const auto where = testing::Message() << "control at " << c.Place.Left << "," << c.Place.Top
                                              << " align " << static_cast<int>(c.Align);
        EXPECT_EQ(s.Box.HorzScrollBar().IsScrollBarVisible(), c.Horz) << where;
        EXPECT_EQ(s.Box.VertScrollBar().IsScrollBarVisible(), c.Vert) << where;
        EXPECT_EQ(s.Box.HorzScrollBar().Range(), c.HorzRange) << where;
        EXPECT_EQ(s.Box.VertScrollBar().Range(), c.VertRange) << where;
        // The vertical bar takes its 16 pixels from the width and the horizontal one from the
        // height, hence the crossed conditions.
        EXPECT_EQ(s.Box.ClientWidth(), 200 - (c.Vert ? bar : 0)) << where;
        EXPECT_EQ(s.Box.ClientHeight(), 100 - (c.Horz ? bar : 0)) << where;
    }
}

template <class Container> void ExpectPositionsMoveTheControls() {
    Scrolled<Container> s;
    // The word template is required because the type of s depends on Container.
    auto& top = s.template Add<TButton>(10, 10, 80, 25);
    auto& far = s.template Add<TButton>(10, 250, 80, 25);
    TControlScrollBar& vert = s.Box.VertScrollBar();
    ASSERT_TRUE(vert.IsScrollBarVisible());
    // The lower button ends at 250 + 25 = 275, and 100 pixels of that fit in the client.
    EXPECT_EQ(vert.MaxPosition(), 275 - 100);
    vert.SetPosition(60);
    EXPECT_EQ(top.Top(), -50);
    EXPECT_EQ(far.Top(), 190);
    vert.SetPosition(1000);
    EXPECT_EQ(vert.Position(), 175) << "kept at the greatest position";
    EXPECT_EQ(far.Top(), 75) << "its bottom at the client's";
    // At position 175 the upper button stands at 10 - 175 = -165, and moves to -145. The call
    // below undoes this, so that controls and position agree again for the range check.
    s.Box.ScrollBy(0, 20); // the controls alone, not the position
    EXPECT_EQ(top.Top(), -145);
    s.Box.ScrollBy(0, -20);
    // A control moved in code while scrolled: the range counts where it is.
    far.SetTop(300 - 175 - 20);
    // Top is measured from the visible edge, so the scrolled 175 is added back: the button lies at
    // 280 in the contents and ends at 305.
    EXPECT_EQ(vert.Range(), 175 + 105 + 25);
    // Grown taller than its contents, the box scrolls back to the start.
    vert.SetPosition(0);
    s.Box.SetHeight(400);
    EXPECT_FALSE(vert.IsScrollBarVisible());
    EXPECT_EQ(top.Top(), 10);
    // A hidden bar never shows.
    s.Box.SetHeight(100);
    EXPECT_TRUE(vert.IsScrollBarVisible());
    vert.SetVisible(false);
    EXPECT_FALSE(vert.IsScrollBarVisible());
    // The contents would still allow 50, but with the bar hidden the position stays at 0.
    vert.SetPosition(50);
    EXPECT_EQ(vert.Position(), 0);
}

TEST(ScrollBox, PositionsMoveTheControlsWithinTheRange) {
    ExpectPositionsMoveTheControls<TScrollBox>();
    ExpectPositionsMoveTheControls<TFrame>();
}

TEST(ScrollBox, AlignedControlsShareTheWholeContentsAndScrollWithThem) {
    Scrolled<TScrollBox> s;
    auto& header = s.Add<TButton>(0, 0, 50, 30);
    header.SetAlign(TAlign::alTop);
    // Lies below the 100-pixel client to force the bar, which narrows the header from 200 to 184.
    auto& below = s.Add<TButton>(10, 200, 50, 30);
    TControlScrollBar& vert = s.Box.VertScrollBar();
    ASSERT_TRUE(vert.IsScrollBarVisible());
    EXPECT_EQ(header.BoundsRect(), Rect(0, 0, 184, 30)) << "the width less the bar";
    vert.SetPosition(40);
    EXPECT_EQ(header.Top(), -40);
    // A new layout must start from the scrolled origin; starting from 0 would pull the header back
    // into view while the other button stayed at 160.
    s.Box.Realign();
    EXPECT_EQ(header.Top(), -40) << "laid out where the contents are";
    EXPECT_EQ(below.Top(), 160);
}

TEST(ScrollBox, TheWheelAndTheBarMoveTheControls) {
    Scrolled<TScrollBox> s;
    auto& near = s.Add<TCustomControl>(10, 40, 80, 25);
    auto& far = s.Add<TButton>(10, 250, 80, 25);
    s.Form.Show();
    // Showing the form focuses the button, and the box scrolls its bottom edge into view: 275 -
    // 100 = 175. The position is then reset so the wheel starts from 0.
    ASSERT_EQ(s.Box.VertScrollBar().Position(), 175) << "the button took the focus";
    s.Box.VertScrollBar().SetPosition(0);
    // A notch towards the user over the box, then over a control of it.
    ui::SimulateWheel(s.Box, -120, 100, 50);
    // A notch moves 24 pixels, three of the bar's increments of 8.
    EXPECT_EQ(s.Box.VertScrollBar().Position(), 24);
    EXPECT_EQ(far.Top(), 226);
    ui::SimulateWheel(near, -120, 5, 5);
    EXPECT_EQ(s.Box.VertScrollBar().Position(), 48);
    // Ten notches back would be 240 pixels, far more than the 48 scrolled, so this also checks the
    // stop at 0.
    ui::SimulateWheel(s.Box, 10 * 120, 100, 50);
    EXPECT_EQ(s.Box.VertScrollBar().Position(), 0);
    // A click on the bar's lower arrow, at the bottom of the right edge.
    ui::SimulateClick(s.Box, 200 - 8, 100 - 5);
    EXPECT_EQ(s.Box.VertScrollBar().Position(), s.Box.VertScrollBar().Increment());
    EXPECT_EQ(far.Top(), 250 - 8);
}

TEST(ScrollBox, TheFocusBroughtByTabScrollsTheControlIntoView) {
    Scrolled<TFrame> s;
    auto& first = s.Add<TEdit>(10, 10, 80, 20);
    auto& second = s.Add<TEdit>(150, 300, 120, 20);
    s.Form.Show();
    ASSERT_TRUE(first.Focused());
    ui::SimulateKey(s.Form, VK_TAB);
    ASSERT_TRUE(second.Focused());
    // Read after the scroll, with both bars taking their space. With bars of 16 the client is 184
    // x 84, so the positions are 270 - 184 = 86 across and 320 - 84 = 236 down.
    const TRect client = s.Box.ClientRect();
    EXPECT_EQ(second.Top() + second.Height(), client.Bottom) << "as little a move as shows it";
    EXPECT_EQ(second.Left() + second.Width(), client.Right);
    ui::SimulateKey(s.Form, VK_TAB);
    ASSERT_TRUE(first.Focused());
    // The box scrolls back to 10 in both directions, not to 0, because that already brings the
    // whole edit into view.
    EXPECT_EQ(first.BoundsRect(), Rect(0, 0, 80, 20)) << "at the top left edge";
    // Not with AutoScroll off.
    s.Box.SetAutoScroll(false);
    ui::SimulateKey(s.Form, VK_TAB);
    // The position stays at 10, so the edit remains at 300 - 10 = 290, out of view although it has
    // the focus.
    EXPECT_EQ(second.Top(), 290);
}

TEST(ScrollBox, AGrabShowsTheContentsMovedAndTheBar) {
    Scrolled<TScrollBox> s;
    // Both coloured controls start below the 100-pixel client, so the first grab must be white
    // where they will appear.
    auto& red = s.Add<TCustomControl>(0, 120, 50, 30);
    red.SetColor(clRed);
    auto& blue = s.Add<TShape>(100, 130, 40, 20);
    blue.Brush().SetColor(clBlue);
    // The outline gets the fill's colour, so that the whole shape is blue.
    blue.Pen().SetColor(clBlue);
    s.Form.Show();
    auto image = ui::GrabImage(s.Box);
    EXPECT_EQ(At(*image, 10, 90), clWhite);
    EXPECT_EQ(At(*image, 120, 95), clWhite);
    EXPECT_NE(At(*image, 192, 50), clWhite) << "the bar";
    // Moves red from rows 120-149 to 80-109 and blue from 130-149 to 90-109. Row 90 then shows
    // red, row 70 is still above it, and row 95 crosses blue.
    s.Box.VertScrollBar().SetPosition(40);
    image = ui::GrabImage(s.Box);
    EXPECT_EQ(At(*image, 10, 90), clRed);
    EXPECT_EQ(At(*image, 10, 70), clWhite);
    EXPECT_EQ(At(*image, 120, 95), clBlue) << "a graphic control moves too";
    EXPECT_NE(At(*image, 192, 50), clWhite);
    // Painted on a canvas, the contents stop at the bar.
    TBitmap painted;
    painted.SetSize(200, 100);
    // A second way of drawing, checked at the same scrolled position: x = 192 is the middle of the
    // bar's 184-199.
    s.Box.PaintTo(painted.Canvas(), 0, 0);
    EXPECT_EQ(At(painted, 10, 90), clRed);
    EXPECT_NE(At(painted, 192, 50), clWhite);
}

} // namespace
