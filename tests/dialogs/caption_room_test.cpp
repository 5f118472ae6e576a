// Captions in each of the fourteen languages the settings offer: the input
// box's buttons keep their captions clear of their pictures and frames, the
// combo boxes of the start-time preparation and of the import their items
// clear of the drop button. A grab of each dialog is kept.
#include <gtest/gtest.h>

#include <string>

#include "dialog_grabs.h"
#include "dialogs/kv_dialog_edit.h"
#include "dialogs/kv_dialog_import_info.h"
#include "dialogs/kv_dialog_prepare_start_time.h"
#include "platform/rtl/utf.h"
#include "racedb/translation_store.h"
#include "support/modal_script.h"

namespace {

constexpr const char* kLanguages[] = {"fr",  "en", "de", "at",  "nl", "it",  "esp",
                                      "cat", "pt", "ru", "pol", "si", "cze", "cn"};
// The room kept between a caption and the picture or the frame's inside.
constexpr int kClear = 2;
constexpr int kFrame = 3;

// The translation store on one language file while it lives.
class Language {
public:
    explicit Language(const char* code) {
        GetMessageInstance()->Open(
            rtl::Utf8ToUtf16(std::string(LUMENO_LANG_DIR) + "/" + code + ".kvlg"), false);
    }
    Language(const Language&) = delete;
    Language& operator=(const Language&) = delete;
    ~Language() { GetMessageInstance()->Close(); }
};

void ExpectClear(TKVButton& button, const std::string& language) {
    const TRect caption = button.CaptionRect(button.Width());
    const std::string name = rtl::Utf16ToUtf8(button.Caption()) + " in " + language;
    EXPECT_GE(caption.Left, button.PngRect().Right + kClear) << name << ": under its picture";
    EXPECT_LE(caption.Right, button.Width() - kFrame - kClear) << name << ": into its frame";
}

TEST(CaptionRoom, TheInputBoxsButtonsInEveryLanguage) {
    for (const char* code : kLanguages) {
        Language language(code);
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
    }
}

// Every item's text, a pixel into the field, and room before the button.
void ExpectItemsFit(TKVComboBox& box, const std::string& language) {
    box.Canvas().Font().Assign(&box.Font());
    for (const WideString& item : box.Items())
        EXPECT_LE(1 + box.Canvas().TextWidth(item) + 4, box.FieldWidth())
            << rtl::Utf16ToUtf8(item) << " in " << language;
    EXPECT_LE(box.Left() + box.Width(), box.Parent()->ClientWidth()) << language;
}

TEST(CaptionRoom, TheStartTimeModesAndTheImportsEncodingsInEveryLanguage) {
    for (const char* code : kLanguages) {
        Language language(code);
        TKVDialogPrepareStartTime times(nullptr);
        ExpectItemsFit(*times.ComboBoxType, code);
        times.Show();
        times.ComboBoxType->SetValue(TKVDialogPrepareStartTime::kIntervalStart);
        testsupport::KeepGrab(times, std::string("prepare-times-") + code + ".png");

        TKVDialogImportInfo import(nullptr, nullptr);
        for (TKVComboBox* box : {import.CBCodage, import.ComboBoxFieldSeparator})
            ExpectItemsFit(*box, code);
        EXPECT_LT(import.CBCodage->Left() + import.CBCodage->Width(), import.LabelDel->Left());
    }
}

} // namespace
