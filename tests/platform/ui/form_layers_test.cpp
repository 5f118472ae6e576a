// A see-through form's holes follow its controls: a person clicks a button
// whose handler moves, shows, hides or recolours a control, and what the
// screen shows of the window (its picture where its shape holds, what lies
// behind elsewhere) changes with it.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <ostream>

#include "platform/net/event_loop.h"
#include "platform/ui/controls/graphic_controls.h"
#include "platform/ui/controls/panel.h"
#include "platform/ui/controls/std_controls.h"
#include "platform/ui/form.h"
#include "platform/ui/grab.h"
#include "platform/ui/input.h"

namespace {

constexpr uint32_t kBehind = 0x00FF00; // what lies behind the window
constexpr uint32_t kRed = 0xFF0000;

// The pixel the screen shows at a point of the form.
uint32_t SeenAt(TForm& form, TPoint point) {
    if (!form.WindowShapeHolds(point)) return kBehind;
    const auto shot = ui::GrabImage(form);
    return shot->ScanLine(point.Y)[point.X] & 0xFFFFFF;
}

struct TFollowCase {
    const char* Name;
    bool Graphic; // a shape painted by the form, else a panel of its own
    bool StartsHidden;
    std::function<void(TControl&)> Change;
    TPoint Hole;                 // what lies behind shows there after the change
    std::optional<TPoint> Shows; // the red control shows there
};

void PrintTo(const TFollowCase& c, std::ostream* os) { *os << c.Name; }

class FormLayers : public testing::TestWithParam<TFollowCase> {};

TEST_P(FormLayers, TheHolesFollowAControlChangedByAClick) {
    const TFollowCase& c = GetParam();
    TForm form(nullptr);
    form.SetBounds(0, 0, 160, 100);
    form.SetColor(clFuchsia);
    std::unique_ptr<TControl> control;
    if (c.Graphic) {
        auto shape = std::make_unique<TShape>(&form);
        shape->Brush().SetColor(clRed);
        shape->Pen().SetColor(clRed);
        control = std::move(shape);
    } else {
        auto panel = std::make_unique<TPanel>(&form);
        panel->SetBevelOuter(TBevelCut::bvNone);
        panel->SetColor(clRed);
        control = std::move(panel);
    }
    control->SetParent(&form);
    control->SetBounds(10, 10, 30, 20);
    control->SetVisible(!c.StartsHidden);
    TButton button(&form);
    button.SetParent(&form);
    button.SetBounds(10, 60, 60, 25);
    button.OnClick = [&](TObject*) { c.Change(*control); };
    form.SetTransparentColorValue(clFuchsia);
    form.SetTransparentColor(true);
    form.Show();
    ASSERT_EQ(SeenAt(form, TPoint{100, 40}), kBehind) << "the form's own colour is a hole";

    ui::SimulateClick(button, 5, 5);
    EXPECT_TRUE(net::PumpUntil(
        [&] {
            return !form.WindowShapeHolds(c.Hole) && (!c.Shows || form.WindowShapeHolds(*c.Shows));
        },
        5000));
    EXPECT_EQ(SeenAt(form, c.Hole), kBehind);
    if (c.Shows) {
        EXPECT_EQ(SeenAt(form, *c.Shows), kRed);
    }
    EXPECT_NE(SeenAt(form, TPoint{40, 72}), kBehind) << "the button shows";
}

const TPoint kFirstPlace{25, 20}, kSecondPlace{105, 20};

INSTANTIATE_TEST_SUITE_P(
    Controls, FormLayers,
    testing::Values(TFollowCase{"PanelMoved", false, false, [](TControl& x) { x.SetLeft(90); },
                                kFirstPlace, kSecondPlace},
                    TFollowCase{"ShapeMoved", true, false, [](TControl& x) { x.SetLeft(90); },
                                kFirstPlace, kSecondPlace},
                    TFollowCase{"PanelShown", false, true,
                                [](TControl& x) {
                                    x.SetLeft(90);
                                    x.Show();
                                },
                                kFirstPlace, kSecondPlace},
                    TFollowCase{"PanelHidden", false, false, [](TControl& x) { x.Hide(); },
                                kFirstPlace, std::nullopt},
                    TFollowCase{"ShapeHidden", true, false, [](TControl& x) { x.Hide(); },
                                kFirstPlace, std::nullopt},
                    TFollowCase{"PanelPaintedInTheColour", false, false,
                                [](TControl& x) { x.SetColor(clFuchsia); }, kFirstPlace,
                                std::nullopt}),
    [](const testing::TestParamInfo<TFollowCase>& param) { return param.param.Name; });

} // namespace
