// The order of a control's mouse events as a person's presses give them,
// with the buttons held and the double-click mark in the shift state.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/ui/controls/graphic_controls.h"
#include "platform/ui/form.h"
#include "platform/ui/input.h"

namespace {

// Each mark brings its own leading space and the order is fixed, so results can be joined to an
// event name and compared as text: a second left press gives "down L double".
std::string Marks(TShiftState shift) {
    std::string marks;
    if (shift.Left) marks += " L";
    if (shift.Right) marks += " R";
    if (shift.Double) marks += " double";
    return marks;
}

// Collects the events of one control in the order they arrive. The handlers keep a pointer to this
// log, so it must not be copied or moved, nor die while the control still gets input.
struct MouseLog {
    explicit MouseLog(TControl& control) {
        control.OnMouseDown = [this](TObject*, TMouseButton, TShiftState shift, int, int) {
            Seen.push_back("down" + Marks(shift));
        };
        control.OnMouseUp = [this](TObject*, TMouseButton, TShiftState shift, int, int) {
            Seen.push_back("up" + Marks(shift));
        };
        control.OnClick = [this](TObject*) { Seen.push_back("click"); };
        control.OnDblClick = [this](TObject*) { Seen.push_back("double click"); };
    }
    std::vector<std::string> Seen;
};

// Runs four gestures on a windowed and on a graphic control, eight runs with the same expected
// lists. The click comes before the up event, and up carries no button mark because the button is
// no longer held. In a double click the second press reports "double click" ahead of its down, and
// its release gives no further click.
TEST(MouseOrder, ClicksAndDoubleClicksOfWindowedAndGraphicControls) {
    const struct {
        const char* Name;
        std::function<void(TControl&)> Act;
        std::vector<std::string> Expected;
    } cases[] = {
        {"click", [](TControl& c) { ui::SimulateClick(c, 5, 5); }, {"down L", "click", "up"}},
        {"double click",
         [](TControl& c) { ui::SimulateDoubleClick(c, 5, 5); },
         {"down L", "click", "up", "double click", "down L double", "up"}},
        {"right button",
         [](TControl& c) {
             ui::SimulateMouseDown(c, TMouseButton::mbRight, 5, 5);
             ui::SimulateMouseUp(c, TMouseButton::mbRight, 5, 5);
         },
         {"down R", "up"}},
        {"released outside",
         [](TControl& c) {
             ui::SimulateMouseDown(c, TMouseButton::mbLeft, 5, 5);
             // The control is 40 high, so y = 60 lies below it: the control that got the press
             // still gets the release, but no click.
             ui::SimulateMouseUp(c, TMouseButton::mbLeft, 5, 60);
         },
         {"down L", "up"}},
    };
    for (const bool windowed : {true, false})
        for (const auto& c : cases) {
            // A new form and new controls for every run, so no press or handler carries over from
            // the case before. Being declared first, the form is destroyed after the controls it
            // holds.
            TForm form(nullptr);
            form.SetBounds(0, 0, 200, 200);
            TCustomControl box(nullptr);
            TPaintBox paintBox(nullptr);
            TControl& target = windowed ? static_cast<TControl&>(box) : paintBox;
            target.SetBounds(10, 10, 50, 40);
            target.SetParent(&form);
            form.Show();
            MouseLog log(target);
            c.Act(target);
            EXPECT_EQ(log.Seen, c.Expected) << c.Name << (windowed ? " (windowed)" : " (graphic)");
        }
}

} // namespace
