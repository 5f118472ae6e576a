// A control's parent: never the control itself nor one of the controls it
// holds, which would make the chain of parents a loop.
#include <gtest/gtest.h>

#include "platform/graphics/graphics_errors.h"
#include "platform/ui/controls/graphic_controls.h"
#include "platform/ui/controls/std_controls.h"
#include "platform/ui/form.h"
#include "platform/ui/grab.h"

namespace {

TEST(Parent, AControlOrOneItHoldsIsRefusedAsItsParentAndNothingChanges) {
    TForm form(nullptr);
    TGroupBox outer(nullptr);
    TGroupBox inner(nullptr);
    outer.SetParent(&form);
    inner.SetParent(&outer);
    const struct {
        const char* Case;
        TWinControl* Child;
        TWinControl* Parent;
        TWinControl* Kept;
    } cases[] = {
        {"itself", &outer, &outer, &form},
        {"its child", &outer, &inner, &form},
        {"its grandchild", &form, &inner, nullptr},
        {"a form itself", &form, &form, nullptr},
    };
    for (const auto& c : cases) {
        EXPECT_THROW(c.Child->SetParent(c.Parent), EInvalidOperation) << c.Case;
        EXPECT_EQ(c.Child->Parent(), c.Kept);
    }
    EXPECT_EQ(form.ControlCount(), 1);
    EXPECT_EQ(outer.ControlCount(), 1);
    EXPECT_EQ(inner.ControlCount(), 0);
    inner.SetParent(&form); // elsewhere is fine
    EXPECT_EQ(form.ControlCount(), 2);
}

// Two siblings over one another: the one brought to the front is drawn over
// the other and comes last in its parent's list, a windowed child's window
// as a graphic one.
TEST(Parent, BringToFrontPutsAChildOverItsSiblings) {
    using TMake = TControl& (*)(TForm&, TColor);
    const TMake makers[] = {
        [](TForm& form, TColor color) -> TControl& {
            auto& shape = *new TShape(&form);
            shape.Brush().SetColor(color);
            shape.Pen().SetColor(color);
            return shape;
        },
        [](TForm& form, TColor color) -> TControl& {
            auto& panel = *new TCustomControl(&form);
            panel.SetColor(color);
            return panel;
        },
    };
    for (const TMake make : makers) {
        TForm form(nullptr);
        form.SetBounds(0, 0, 100, 100);
        TControl& red = make(form, clRed);
        TControl& blue = make(form, clBlue);
        for (TControl* control : {&red, &blue}) {
            control->SetBounds(10, 10, 60, 60);
            control->SetParent(&form);
        }
        form.Show();
        const auto middle = [&] { return ui::GrabImage(form)->ScanLine(40)[40] & 0xFFFFFF; };
        EXPECT_EQ(middle(), 0x0000FFu) << "the last one made on top";
        red.BringToFront();
        EXPECT_EQ(form.Controls(1), &red);
        EXPECT_EQ(middle(), 0xFF0000u) << (red.IsWindowed() ? "windowed" : "graphic");
        blue.BringToFront();
        EXPECT_EQ(middle(), 0x0000FFu) << (blue.IsWindowed() ? "windowed" : "graphic");
    }
}

} // namespace
