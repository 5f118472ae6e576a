#include <gtest/gtest.h>

#include "dialogs/splash_screen.h"
#include "platform/rtl/clock.h"
#include "support/modal_script.h"

namespace {

TEST(SplashScreen, ShowsItsLinesAndClosesItselfAfterTwoSeconds) {
    rtl::TFakeClock clock;
    rtl::TScopedClock installed(clock);
    testsupport::ModalScript script;
    script.Form([&](TForm& form) {
        auto* box = dynamic_cast<TKVDialogCopyright*>(&form);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->Software->Caption(), u"BRIVANA");
        EXPECT_EQ(box->Version->Caption(), u"Version 2.22 - 19/02/2010");
        EXPECT_EQ(box->Comments->Caption(), u"");
        EXPECT_EQ(box->BorderStyle(), TFormBorderStyle::bsNone);
        clock.Advance(2000);
        box->TimerTimer(nullptr);
        EXPECT_TRUE(box->Modal()) << "open at 2000 ms";
        clock.Advance(1);
        box->TimerTimer(nullptr); // closes the box: the modal loop ends
    });
    ShowSplashScreen(u"BRIVANA", u"2.22", u"19/02/2010", u"", u"", true, false);
    EXPECT_EQ(script.Taken(), 1);
}

} // namespace
