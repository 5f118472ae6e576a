// A see-through form's holes follow its controls: a person clicks a button
// whose handler moves, shows, hides or recolours a control, and what the
// screen shows of the window (its picture where its shape holds, what lies
// behind elsewhere) changes with it.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <vector>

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

namespace {

// Only the parts painted again have their holes taken again: a panel made
// within another after the form showed, and a panel far from it recoloured,
// both in one click, each cut its own place; the rest of the shape stays.
// A first click hides a probe panel, to see the first paint of the window
// done before.
TEST(FormLayersParts, PanelsMadeAndChangedApartAfterTheFormShowed) {
    TForm form(nullptr);
    form.SetBounds(0, 0, 200, 120);
    form.SetColor(clFuchsia);
    std::vector<std::unique_ptr<TPanel>> panels;
    const auto panel = [&](TWinControl& parent, TRect bounds, TColor color) -> TPanel& {
        auto& made = panels.emplace_back(std::make_unique<TPanel>(&form));
        made->SetBevelOuter(TBevelCut::bvNone);
        made->SetColor(color);
        made->SetBounds(bounds.Left, bounds.Top, bounds.Right - bounds.Left,
                        bounds.Bottom - bounds.Top);
        made->SetParent(&parent);
        return *made;
    };
    TPanel& outer = panel(form, {10, 10, 70, 50}, clRed);
    panel(form, {100, 10, 130, 40}, clRed); // nothing changes it
    TPanel& probe = panel(form, {150, 10, 190, 50}, clRed);
    TPanel& far = panel(form, {150, 70, 190, 110}, clRed);
    int clicks = 0;
    TButton button(&form);
    button.SetParent(&form);
    button.SetBounds(10, 90, 60, 25);
    button.OnClick = [&](TObject*) {
        if (++clicks == 1) {
            probe.Hide();
            return;
        }
        panel(outer, {20, 10, 40, 30}, clFuchsia); // at 30, 20 in the form
        far.SetColor(clFuchsia);
    };
    form.SetTransparentColorValue(clFuchsia);
    form.SetTransparentColor(true);
    form.Show();
    ASSERT_TRUE(form.WindowShapeHolds(TPoint{35, 25}));
    ASSERT_TRUE(form.WindowShapeHolds(TPoint{170, 90}));
    // The first click, with the first paint of the whole window.
    ui::SimulateClick(button, 5, 5);
    ASSERT_TRUE(net::PumpUntil([&] { return !form.WindowShapeHolds(TPoint{170, 30}); }, 5000));
    ui::SimulateClick(button, 5, 5);
    EXPECT_TRUE(net::PumpUntil(
        [&] {
            return !form.WindowShapeHolds(TPoint{35, 25}) &&
                   !form.WindowShapeHolds(TPoint{170, 90});
        },
        5000));
    EXPECT_EQ(SeenAt(form, TPoint{15, 15}), kRed) << "the outer panel beside the inner one";
    EXPECT_EQ(SeenAt(form, TPoint{115, 25}), kRed) << "a panel nothing changed";
    EXPECT_EQ(SeenAt(form, TPoint{85, 20}), kBehind) << "the form's colour between";
    EXPECT_NE(SeenAt(form, TPoint{40, 102}), kBehind) << "the button shows";
}

} // namespace
