// The forms built in code: in each settings dialog every control lies inside
// its parent and overlaps none of its siblings, so nothing hides another.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>

#include "display/editors/bitmap_parameters_dialog.h"
#include "display/editors/grid_parameters_dialog.h"
#include "display/editors/ranking_parameters_dialog.h"
#include "display/editors/shape_parameters_dialog.h"
#include "display/editors/text_parameters_dialog.h"
#include "display/modules/display_bitmap.h"
#include "display/modules/display_grid.h"
#include "display/modules/display_shape.h"
#include "display/modules/display_text.h"
#include "display/test_board.h"
#include "platform/rtl/utf.h"

namespace {

bool Overlap(const TRect& a, const TRect& b) {
    return a.Left < b.Right && b.Left < a.Right && a.Top < b.Bottom && b.Top < a.Bottom;
}

std::string Describe(const TControl& control) {
    std::ostringstream text;
    const TRect r = control.BoundsRect();
    text << rtl::Utf16ToUtf8(control.ClassName()) << " \"" << rtl::Utf16ToUtf8(control.Caption())
         << "\" (" << r.Left << ", " << r.Top << ", " << r.Right << ", " << r.Bottom << ")";
    return text.str();
}

// Bounds are relative to the parent, so 0, 0 and the client size are the limits, and a control
// ending exactly on the client edge still passes. EXPECT rather than ASSERT lets the walk go on
// after a failure, so one run reports the other misplaced controls too.
void ExpectTidy(TWinControl& parent) {
    for (int i = 0; i < parent.ControlCount(); ++i) {
        const TControl& child = *parent.Controls(i);
        const TRect r = child.BoundsRect();
        EXPECT_TRUE(r.Left >= 0 && r.Top >= 0 && r.Right <= parent.ClientWidth() &&
                    r.Bottom <= parent.ClientHeight())
            << Describe(child) << " leaves " << Describe(parent);
        // Starting at i + 1 compares a pair of siblings once and keeps a control from being
        // compared with itself.
        for (int j = i + 1; j < parent.ControlCount(); ++j)
            EXPECT_FALSE(Overlap(r, parent.Controls(j)->BoundsRect()))
                << Describe(child) << " overlaps " << Describe(*parent.Controls(j));
        // Grandchildren are measured against this child's own client area, so the walk starts anew
        // one level down.
        if (auto* windowed = dynamic_cast<TWinControl*>(parent.Controls(i))) ExpectTidy(*windowed);
    }
}

TEST(DialogLayout, EveryControlLiesInsideItsParentAndOverlapsNoSibling) {
    testsupport::TestBoard board;
    TDisplayText text(board);
    TDisplayShape shape(board);
    TDisplayBitmap bitmap(board);
    TDisplayGrid grid(board);
    // Building is put off to the loop, so one dialog is gone before the next is made; the modules
    // they point to are declared earlier and outlive them.
    const std::function<std::unique_ptr<TForm>()> makers[] = {
        [] { return std::make_unique<TDialogRankingParameters>(nullptr); },
        [&] { return std::make_unique<TDialogDisplayTextParameters>(nullptr, &text); },
        [&] { return std::make_unique<TDialogDisplayShapeParameters>(nullptr, &shape); },
        [&] { return std::make_unique<TDialogDisplayBitmapParameters>(nullptr, &bitmap); },
        [&] { return std::make_unique<TDialogDisplayGridParameters>(nullptr, &grid); },
    };
    for (const auto& make : makers) {
        const auto dialog = make();
        SCOPED_TRACE(rtl::Utf16ToUtf8(dialog->ClassName()));
        ExpectTidy(*dialog);
    }
}

} // namespace
