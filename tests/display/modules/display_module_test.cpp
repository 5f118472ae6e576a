/*
 * Checks what the kinds of display module share: the rescaling and moving of their controls, and
 * the table that ties a module code to its name and maker. The geometry tests work on a bare
 * control or a shape module. The factory tests go from code to module and back, because a model
 * file stores only the code and a reload depends on both directions agreeing.
 */
#include "display/modules/display_module.h"

#include <gtest/gtest.h>

#include <map>

#include "display/modules/display_shape.h"
#include "display/modules/display_text.h"
#include "display/modules/module_factory.h"
#include "display/test_board.h"
#include "platform/ui/controls/graphic_controls.h"

namespace {

struct TRescaleCase {
    const char* Name;
    int Left, Top, Width, Height;
    int OldW, NewW, OldH, NewH;
    int ExpLeft, ExpTop, ExpWidth, ExpHeight;
};

TEST(DisplayModuleGeometry, RescaleTruncatesTowardZeroProductFirst) {
    // Each value is multiplied by the new size before it is divided by the old one. A height of 30
    // gives 30 * 768 / 600 = 38.4, so 38; dividing 768 by 600 first would give 1 and change
    // nothing. A top of -7 gives -14 / 3, so -4 and not -5. In the last case 100000 * 60000 is
    // 6000000000, more than 32 bits hold.
    const TRescaleCase cases[] = {
        {"800x600 to 1024x768", 100, 50, 200, 30, 800, 1024, 600, 768, 128, 64, 256, 38},
        {"negative position", -10, -7, 3, 3, 3, 2, 3, 2, -6, -4, 2, 2},
        // Not possible from the layout editor; the module must not divide by 0.
        {"old size 0 leaves the direction", 10, 20, 30, 40, 0, 100, 50, 100, 10, 40, 30, 80},
        {"large board, no overflow", 100000, 0, 1, 1, 30000, 60000, 1, 1, 200000, 0, 2, 1},
    };
    for (const TRescaleCase& c : cases) {
        TShape control(nullptr);
        control.SetBounds(c.Left, c.Top, c.Width, c.Height);
        RescaleModuleControl(control, c.OldW, c.NewW, c.OldH, c.NewH);
        EXPECT_EQ(control.Left(), c.ExpLeft) << c.Name;
        EXPECT_EQ(control.Top(), c.ExpTop) << c.Name;
        EXPECT_EQ(control.Width(), c.ExpWidth) << c.Name;
        EXPECT_EQ(control.Height(), c.ExpHeight) << c.Name;
    }
}

TEST(DisplayModuleGeometry, MoveAllowsNegativePositionsAndKeepsTheSize) {
    testsupport::TestBoard board;
    TDisplayShape shape(board);
    shape.GetShapeControl().SetBounds(0, 0, 40, 20);
    shape.Move(-10, 5);
    // The right edge is -10 + 40 = 30 and the bottom 5 + 20 = 25.
    EXPECT_EQ(shape.GetShapeControl().BoundsRect(), (TRect{-10, 5, 30, 25}));
}

TEST(DisplayModuleFactory, CodesMakeTheirKindsAndComeBack) {
    testsupport::TestBoard board;
    for (const int code :
         {DISPLAY_MODULE_TEXT, DISPLAY_MODULE_SHAPE, DISPLAY_MODULE_IMAGE, DISPLAY_MODULE_GRID}) {
        const auto module = CreateDisplayModule(code, board);
        ASSERT_NE(module, nullptr) << code;
        EXPECT_EQ(GetDisplayModuleType(module.get()), code);
    }
    // A code without a kind gives null, not an exception, so callers must check. 0 must stay
    // unused as a code, since it is also the answer for a null module.
    for (const int code : {0, 4, 7, -1})
        EXPECT_EQ(CreateDisplayModule(code, board), nullptr) << code;
    EXPECT_EQ(GetDisplayModuleType(nullptr), 0);
    EXPECT_EQ(CreateDisplayModule(DISPLAY_MODULE_TEXT, board)->GetTypeName(), u"TEXT");
    EXPECT_EQ(CreateDisplayModule(DISPLAY_MODULE_SHAPE, board)->GetTypeName(), u"SHAPE");
    EXPECT_EQ(CreateDisplayModule(DISPLAY_MODULE_IMAGE, board)->GetTypeName(), u"IMAGE");
    EXPECT_EQ(CreateDisplayModule(DISPLAY_MODULE_GRID, board)->GetTypeName(), u"GRID");
}

// Each kind the table makes says its own code and bears the table's name,
// so a model saved and loaded again makes the same kinds.
TEST(DisplayModuleFactory, EveryKindMakesAModuleThatSaysItsCode) {
    testsupport::TestBoard board;
    for (const TDisplayModuleKind& kind : DisplayModuleKinds()) {
        const auto module = kind.Make(board);
        EXPECT_EQ(module->GetTypeCode(), kind.Code) << kind.Code;
        EXPECT_EQ(module->GetTypeName(), kind.Name) << kind.Code;
        // Compares addresses: the lookup has to return the table's own entry, not a copy.
        EXPECT_EQ(FindDisplayModuleKind(kind.Code), &kind) << kind.Code;
    }
}

TEST(DisplayModuleFactory, ListReplacesItsCodesAndKeepsOthers) {
    // Code 2 starts with a foreign name that must be overwritten, while 40 lies outside the table
    // and must survive: the list is merged into the map, which is not cleared first.
    std::map<int, WideString> types{{2, u"OTHER"}, {40, u"KEPT"}};
    ListDisplayModuleTypes(types);
    const std::map<int, WideString> expected{
        {1, u"TEXT"}, {2, u"SHAPE"}, {3, u"IMAGE"}, {11, u"GRID"}, {40, u"KEPT"}};
    EXPECT_EQ(types, expected);
}

} // namespace
