/*
 * Runs ShowError's modal box under a script whose handler checks the caption, label, text, kind
 * and buttons, then presses the first button to end the modal call; the test then checks that one
 * box was taken.
 */
#include "dialogs/show_error.h"

#include <gtest/gtest.h>

#include "platform/ui/application.h"
#include "platform/ui/controls/std_controls.h"
#include "support/modal_script.h"

namespace {

TEST(ShowError, ErrorBoxWithOneOkButtonTitledErreur) {
    testsupport::ModalScript script;
    script.Form([](TForm& form) {
        auto* box = dynamic_cast<TKVDialogMsg*>(&form);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->Caption(), Application->Title);
        EXPECT_EQ(box->Label->Caption(), u"Erreur");
        EXPECT_EQ(box->StaticText->Caption(), u"Bad model");
        EXPECT_EQ(box->Kind(), TKVMsgKind::Error);
        EXPECT_TRUE(box->Button0->Visible());
        EXPECT_EQ(box->Button0->Caption(), u"Ok");
        for (TButton* other : {box->Button1, box->Button2, box->Button3, box->Button4})
            EXPECT_FALSE(other->Visible());
        // ShowError is modal, so the handler itself has to press a button for the call below to
        // return.
        box->Button0->Click();
    });
    ShowError(u"Bad model");
    EXPECT_EQ(script.Taken(), 1);
}

} // namespace
