/*
 * Checks that a paint box can be the parent of an edit that takes typed text, runs its OnPaint
 * handler when painted to a canvas, and calls OnResize for a change of size but not of place. It
 * ends with the class names of two menus.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "controls/kv_menus.h"
#include "controls/kv_paint_box.h"
#include "platform/graphics/recording_canvas.h"
#include "platform/ui/controls/control_builders.h"
#include "platform/ui/input.h"

namespace {

TEST(KVPaintBox, HoldsChildrenAndDrawsWhatOnPaintDraws) {
    TUcForm form(nullptr);
    form.SetBounds(0, 0, 300, 200);
    auto* box = Place<TKVPaintBox>(&form, &form, 10, 10, 200, 150);
    auto* child = Place<TUcEdit>(&form, box, 20, 20, 80, 21);
    int resized = 0;
    box->OnResize = [&](TObject*) { ++resized; };
    box->OnPaint = [box](TObject*) {
        box->Canvas().Brush().SetColor(clRed);
        box->Canvas().FillRect(TRect{0, 0, 5, 5});
    };
    form.Show();
    EXPECT_EQ(child->Parent(), box);
    ui::SimulateText(*child, u"Zoë");
    EXPECT_EQ(child->Text(), u"Zoë") << "the child takes the keys";
    TRecordingCanvas canvas;
    box->PaintTo(canvas, 0, 0);
    const auto& lines = canvas.Lines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "FillRect (0,0,5,5) brush=clRed"), lines.end());
    // The one resize counted is 200 to 220 across; the box was first placed before the handler was
    // set.
    box->SetBounds(10, 10, 220, 150);
    box->SetBounds(20, 10, 220, 150); // moved only
    EXPECT_EQ(resized, 1);
    TKVPopupMenu popup(&form);
    TKVMainMenu menu(&form);
    EXPECT_EQ(popup.ClassName(), u"TKVPopupMenu");
    EXPECT_EQ(menu.ClassName(), u"TKVMainMenu");
}

} // namespace
