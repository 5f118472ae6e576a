// A control's parent: never the control itself nor one of the controls it
// holds, which would make the chain of parents a loop.
#include <gtest/gtest.h>

#include "platform/graphics/graphics_errors.h"
#include "platform/ui/controls/std_controls.h"
#include "platform/ui/form.h"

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

} // namespace
