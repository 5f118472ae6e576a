#include "dialogs/show_error.h"

#include <gtest/gtest.h>

#include "platform/ui/message_box.h"
#include "platform/ui/std_controls.h"
#include "support/modal_script.h"

namespace {

TEST(ShowError, ErrorBoxWithOneOkButtonTitledErreur) {
    testsupport::ModalScript script;
    script.Form([](TForm& form) {
        auto* box = dynamic_cast<TMessageForm*>(&form);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->Caption(), u"Erreur");
        EXPECT_EQ(box->Text(), u"Bad model");
        EXPECT_EQ(box->Type(), TMsgDlgType::mtError);
        ASSERT_EQ(box->Buttons().size(), 1u);
        EXPECT_EQ(box->Buttons().front()->Caption(), u"Ok");
        box->ClickButton(mrOk);
    });
    ShowError(u"Bad model");
    EXPECT_EQ(script.Taken(), 1);
}

} // namespace
