// The input box's buttons in each of the fourteen languages the settings
// offer: every caption keeps clear of its button's picture and frame, the
// buttons of each other and of the box's edge. A grab of each box is kept.
#include <gtest/gtest.h>

#include <string>

#include "dialog_grabs.h"
#include "dialogs/kv_dialog_edit.h"
#include "platform/rtl/utf.h"
#include "racedb/kv_message.h"
#include "support/modal_script.h"

namespace {

constexpr const char* kLanguages[] = {"fr",  "en", "de", "at",  "nl", "it",  "esp",
                                      "cat", "pt", "ru", "pol", "si", "cze", "cn"};
// The room kept between a caption and the picture or the frame's inside.
constexpr int kClear = 2;
constexpr int kFrame = 3;

void ExpectClear(TKVButton& button, const std::string& language) {
    const TRect caption = button.CaptionRect(button.Width());
    const std::string name = rtl::Utf16ToUtf8(button.Caption()) + " in " + language;
    EXPECT_GE(caption.Left, button.PngRect().Right + kClear) << name << ": under its picture";
    EXPECT_LE(caption.Right, button.Width() - kFrame - kClear) << name << ": into its frame";
}

TEST(PromptCaptions, ClearOfTheirPicturesAndFramesInEveryLanguage) {
    for (const char* code : kLanguages) {
        GetMessageInstance()->Open(
            rtl::Utf8ToUtf16(std::string(LUMENO_LANG_DIR) + "/" + code + ".kvlg"), false);
        testsupport::ModalScript script;
        script.Form([&](TForm& form) {
            auto& box = dynamic_cast<TKVDialogEdit&>(form);
            ExpectClear(*box.BtnOk, code);
            ExpectClear(*box.BtnCancel, code);
            EXPECT_LT(box.BtnOk->Left() + box.BtnOk->Width(), box.BtnCancel->Left()) << code;
            EXPECT_LT(box.BtnCancel->Left() + box.BtnCancel->Width(), box.ClientWidth()) << code;
            EXPECT_GE(box.BtnOk->Left(), 8) << code;
            testsupport::KeepGrab(box, std::string("prompt-") + code + ".png");
            form.SetModalResult(mrCancel);
        });
        int32_t bib = 0;
        EXPECT_FALSE(InputInteger(bib, u"N° :", 0)) << code;
        GetMessageInstance()->Close();
    }
}

} // namespace
