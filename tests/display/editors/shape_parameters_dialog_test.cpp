// The shape module's dialog: each handler's effect on the shape, and the
// visibility choices that start with "-" (always visible).
#include "display/editors/shape_parameters_dialog.h"

#include <gtest/gtest.h>

#include <functional>

#include "controls/kv_combo_box.h"
#include "controls/kv_edit_num.h"
#include "controls/kv_pickers.h"
#include "dialog_driver.h"
#include "display/modules/display_shape.h"
#include "display/modules/text_sources.h"
#include "display/test_board.h"
#include "module_keys.h"
#include "platform/ui/controls/graphic_controls.h"

namespace {

using ShapeDialog = TDialogDisplayShapeParameters;

TEST(ShapeParametersDialog, EachHandlerChangesTheShapeAtOnce) {
    struct Case {
        const char* Name;
        // Changes one editor of the dialog. Check then reads the module itself, with no OK in
        // between, so a change held back until closing would fail.
        std::function<void(ShapeDialog&)> Act;
        std::function<void(TDisplayShape&)> Check;
    };
    const Case cases[] = {
        {"rounded rectangle", [](ShapeDialog& d) { testsupport::ChooseValue(*d.CBShape, 1); },
         [](TDisplayShape& m) {
             EXPECT_EQ(m.GetShapeControl().Shape(), TShapeType::stRoundRect);
             EXPECT_EQ(m.GetDescription(), u"ROUND RECT");
         }},
        {"ellipse", [](ShapeDialog& d) { testsupport::ChooseValue(*d.CBShape, 2); },
         [](TDisplayShape& m) { EXPECT_EQ(m.GetShapeControl().Shape(), TShapeType::stEllipse); }},
        {"fill", [](ShapeDialog& d) { d.EditBrushColor->SetEditColor(clTeal); },
         [](TDisplayShape& m) { EXPECT_EQ(m.GetShapeControl().Brush().Color(), clTeal); }},
        {"outline width", [](ShapeDialog& d) { d.EditPenWidth->SetValue(4); },
         [](TDisplayShape& m) {
             EXPECT_EQ(m.GetShapeControl().Pen().Width(), 4);
             // The new width must also reach the saved keys, where it is stored as text.
             EXPECT_EQ(testsupport::SavedKeys(m).at(u"PEN_WIDTH"), u"4");
         }},
        {"outline colour", [](ShapeDialog& d) { d.EditPenColor->SetEditColor(clOlive); },
         [](TDisplayShape& m) { EXPECT_EQ(m.GetShapeControl().Pen().Color(), clOlive); }},
        {"bound to a source", [](ShapeDialog& d) { testsupport::ChooseValue(*d.CBVisible, 95); },
         [](TDisplayShape& m) { EXPECT_EQ(m.GetVisibleSource(), 95); }},
        {"always visible", [](ShapeDialog& d) { testsupport::ChooseValue(*d.CBVisible, 0); },
         [](TDisplayShape& m) { EXPECT_EQ(m.GetVisibleSource(), 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        testsupport::TestBoard board;
        TDisplayShape module(board);
        // Starts bound to 97 so that both 95 and 0 are real changes. A new shape has source 0, and
        // the "always visible" case would then pass with no handler at all.
        module.SetVisibleSource(97);
        // Built after the module and destroyed before it, as the dialog keeps working on the
        // module through this pointer.
        ShapeDialog dialog(nullptr, &module);
        c.Act(dialog);
        c.Check(module);
    }
}

TEST(ShapeParametersDialog, VisibilityChoicesStartWithTheDash) {
    testsupport::TestBoard board;
    TDisplayShape module(board);
    ShapeDialog dialog(nullptr, &module);
    std::map<int, WideString> sources;
    ListTextDataSourceNames(sources);
    // The rest of the list is taken from the sources themselves, in ascending order of code, so a
    // source added later needs no change here.
    std::vector<WideString> expected = {u"-"};
    for (const auto& entry : sources)
        expected.push_back(entry.second);
    EXPECT_EQ(dialog.CBVisible->Items(), expected);
    // A new shape is bound to no source, which the list shows as its first entry, the dash.
    EXPECT_EQ(dialog.CBVisible->GetValue(), 0);
    // The entries stand in the order of their values: 0, then 1 for the rounded rectangle and 2
    // for the ellipse, as chosen in the test above.
    EXPECT_EQ(dialog.CBShape->Items(),
              (std::vector<WideString>{u"Rectangle", u"Rectangle bords arrondis", u"Ellipse"}));
}

} // namespace
