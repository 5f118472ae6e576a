// The scroll box and the frame: children laid out at each new size, then
// OnResize.
#include <gtest/gtest.h>

#include "platform/ui/controls/scroll_box.h"
#include "platform/ui/controls/std_controls.h"
#include "platform/ui/form.h"

namespace {

template <class Container> void ExpectLaysOutThenTellsOnResize() {
    TForm form(nullptr);
    form.SetBounds(0, 0, 300, 200);
    Container box(&form);
    box.SetParent(&form);
    box.SetBounds(10, 10, 200, 100);
    TButton button(&form);
    button.SetParent(&box);
    button.SetAlign(TAlign::alBottom);
    button.SetHeight(25);
    int resized = 0;
    TRect buttonSeen;
    box.OnResize = [&](TObject* sender) {
        EXPECT_EQ(sender, &box);
        ++resized;
        buttonSeen = button.BoundsRect();
    };
    box.SetBounds(10, 10, 250, 120);
    EXPECT_EQ(resized, 1);
    EXPECT_EQ(buttonSeen, Rect(0, 95, 250, 120)) << "laid out before OnResize";
    box.SetLeft(20);
    EXPECT_EQ(resized, 2) << "every change of bounds";
    box.SetBounds(20, 10, 250, 120);
    EXPECT_EQ(resized, 2) << "the same bounds again";
}

TEST(ScrollBox, LaysItsChildrenOutThenTellsOnResize) {
    ExpectLaysOutThenTellsOnResize<TScrollBox>();
    ExpectLaysOutThenTellsOnResize<TFrame>();
}

} // namespace
