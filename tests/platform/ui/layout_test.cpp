// Layout when a parent's size changes: Align along the edges and in the
// rest, Anchors to the edges, Constraints on the sizes.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/ui/controls/graphic_controls.h"
#include "platform/ui/controls/std_controls.h"
#include "platform/ui/form.h"
#include "platform/ui/input.h"

namespace {

TEST(Layout, AlignedControlsTakeTheEdgesInOrderAndTheClientTheRest) {
    TForm form(nullptr);
    form.SetBounds(0, 0, 300, 200);
    const struct {
        TAlign Align;
        TRect Placed;  // at 300 x 200
        TRect Resized; // at 400 x 250
    } cases[] = {
        {TAlign::alTop, Rect(0, 0, 300, 30), Rect(0, 0, 400, 30)},
        {TAlign::alBottom, Rect(0, 170, 300, 200), Rect(0, 220, 400, 250)},
        {TAlign::alLeft, Rect(0, 30, 40, 170), Rect(0, 30, 40, 220)},
        {TAlign::alRight, Rect(260, 30, 300, 170), Rect(360, 30, 400, 220)},
        {TAlign::alClient, Rect(40, 30, 260, 170), Rect(40, 30, 360, 220)},
    };
    std::vector<std::unique_ptr<TControl>> controls;
    for (const auto& c : cases) {
        // Windowed and graphic controls align alike.
        controls.push_back(controls.size() % 2 ? std::unique_ptr<TControl>(new TPaintBox(nullptr))
                                               : std::make_unique<TCustomControl>(nullptr));
        // Top and bottom keep the 30 and take the full width; left and right keep the 40 in the
        // height that remains, 30 to 170. The position (5, 5) is overridden.
        controls.back()->SetBounds(5, 5, 40, 30); // 40 wide, 30 high along the edges
        controls.back()->SetAlign(c.Align);
        controls.back()->SetParent(&form);
    }
    // The client must still end up 220 wide, the room between 40 and 260.
    controls.back()->SetWidth(1000); // the client's own size counts for nothing
    for (size_t i = 0; i < controls.size(); ++i)
        EXPECT_EQ(controls[i]->BoundsRect(), cases[i].Placed) << i;
    form.SetBounds(0, 0, 400, 250);
    for (size_t i = 0; i < controls.size(); ++i)
        EXPECT_EQ(controls[i]->BoundsRect(), cases[i].Resized) << i;
    controls[0]->Hide(); // a hidden one gives its room
    EXPECT_EQ(controls[4]->BoundsRect(), Rect(40, 0, 360, 220));
}

TEST(Layout, AnchorsKeepTheDistancesToTheirEdges) {
    TForm form(nullptr);
    form.SetBounds(0, 0, 300, 200);
    // The form grows by 200 each way. Right and Bottom alone move the button by that much, 100 to
    // 300 and 80 to 280; Right with the default Left stretches the width from 60 to 260. With no
    // anchors the centre scales: 130 * 500 / 300 is 216, less half the width gives 186.
    const struct {
        TAnchors Anchors;
        TRect Resized; // placed at (100, 80, 60, 20) in 300 x 200, then at 500 x 400
    } cases[] = {
        {TAnchors{}, Rect(100, 80, 160, 100)},
        {TAnchors{.Left = false, .Top = false, .Right = true, .Bottom = true},
         Rect(300, 280, 360, 300)},
        {TAnchors{.Right = true}, Rect(100, 80, 360, 100)},
        {TAnchors{.Left = false, .Top = false}, Rect(186, 170, 246, 190)}, // centre in proportion
    };
    for (const auto& c : cases) {
        // Back to the base size before the new button comes: the last round left the form at 500 x
        // 400, and the anchor distances depend on it.
        form.SetBounds(0, 0, 300, 200);
        TButton button(nullptr);
        button.SetParent(&form);
        button.SetBounds(100, 80, 60, 20);
        button.SetAnchors(c.Anchors);
        form.SetBounds(0, 0, 500, 400);
        EXPECT_EQ(button.BoundsRect(), c.Resized) << c.Anchors.Right << c.Anchors.Bottom;
    }
}

TEST(Layout, ConstraintsBoundTheSizeSetInCodeOrByTheLayout) {
    TForm form(nullptr);
    form.SetBounds(0, 0, 300, 200);
    TEdit edit(nullptr);
    edit.SetParent(&form);
    edit.SetConstraints(TSizeConstraints{.MinWidth = 50, .MaxWidth = 250, .MaxHeight = 30});
    // The width 20 is raised to 50 and the height 100 cut to 30; the position stays, which gives
    // 60 and 40.
    edit.SetBounds(10, 10, 20, 100);
    EXPECT_EQ(edit.BoundsRect(), Rect(10, 10, 60, 40));
    edit.SetBounds(10, 10, 200, 20);
    edit.SetAnchors(TAnchors{.Right = true});
    // Left and Right both hold, so 300 more pixels would make the width 500; MaxWidth stops it at
    // 250.
    form.SetBounds(0, 0, 600, 200);
    EXPECT_EQ(edit.Width(), 250) << "stretched by its anchors up to its maximum";
}

TEST(Layout, AFormResizedKeepsItsAnchoredButtonsAtTheBottomRight) {
    TForm form(nullptr);
    form.SetBounds(0, 0, 380, 305);
    TButton ok(nullptr), cancel(nullptr);
    for (TButton* button : {&ok, &cancel}) {
        button->SetParent(&form);
        // The anchors come before the bounds here, so the later SetBounds must set the distances
        // anew: 148 + 220 gives 368 and 261 + 145 gives 406.
        button->SetAnchors(TAnchors{.Left = false, .Top = false, .Right = true, .Bottom = true});
    }
    ok.SetBounds(148, 261, 100, 30);
    cancel.SetBounds(256, 261, 100, 30);
    form.Show();
    form.SetBounds(0, 0, 600, 450);
    EXPECT_EQ(ok.BoundsRect(), Rect(368, 406, 468, 436));
    EXPECT_EQ(cancel.BoundsRect(), Rect(476, 406, 576, 436));
    EXPECT_EQ(form.Width() - cancel.Left() - cancel.Width(), 24);
}

TEST(Layout, AWindowAPersonResizesLaysItsFormOutWithinItsConstraints) {
    TForm form(nullptr);
    form.SetBounds(0, 0, 380, 305);
    TButton ok(nullptr);
    ok.SetParent(&form);
    ok.SetBounds(256, 261, 100, 30);
    ok.SetAnchors(TAnchors{.Left = false, .Top = false, .Right = true, .Bottom = true});
    form.SetConstraints(TSizeConstraints{.MaxWidth = 500});
    form.Show();
    // The button must follow the width the form really keeps, not the one asked for: 256 + 120 is
    // 376, where a width of 600 would give 476.
    ui::SimulateWindowResize(form, 600, 450);
    EXPECT_EQ(form.Width(), 500);
    EXPECT_EQ(form.Height(), 450);
    EXPECT_EQ(ok.BoundsRect(), Rect(376, 406, 476, 436));
}

} // namespace
