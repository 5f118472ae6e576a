/*
 * Checks the base dialog: its size, the OK and Cancel buttons it builds, the modal results, its
 * key hook and its two message boxes. The tests drive a small subclass that has a fixed-size panel
 * and records the keys reaching its hook. Tests needing a modal loop queue steps in a ModalScript
 * first, because ShowModal and the message boxes return only once a queued step has answered them.
 * Checks on an open dialog therefore sit inside the queued lambdas, and those after ShowModal see
 * the final state.
 */
#include "dialogs/kv_dialog.h"

#include <gtest/gtest.h>

#include <vector>

#include "dialogs/kv_dialog_msg.h"
#include "dialogs/kv_dialog_parameters.h"
#include "platform/ui/application.h"
#include "platform/ui/input.h"
#include "support/modal_script.h"

namespace {

// A dialog that records the keys its hook passes on.
class TRecordingDialog : public TKVDialog {
public:
    TRecordingDialog() : TKVDialog(nullptr, false, false) {
        // The dialog is passed as the panel's owner, so nothing here deletes it. The fixed 400 by
        // 200 size is what the button rectangles below are worked out from.
        Panel = new TCustomControl(this);
        Panel->SetParent(this);
        Panel->SetBounds(0, 0, 400, 200);
    }
    // F5 alone is claimed as handled; other keys are recorded but left unhandled, which lets Esc
    // still close the dialog.
    void DoShortCut(uint16_t key, bool& handled) override {
        Keys.push_back(key);
        handled = key == VK_F5;
    }
    TCustomControl* Panel;
    std::vector<uint16_t> Keys;
};

TEST(KVDialog, FitsTheScreenWithinBounds) {
    // The rows fit the screen size less 250, held between 725 and 1205 for the width and between
    // 525 and 949 for the height. For 768 that gives 518, raised to 725 and 525; for 1200 it gives
    // 950, which stands as a width but is cut to 949 as a height.
    const struct {
        int Screen, Width, Height;
    } cases[] = {{768, 725, 525},  {900, 725, 650},  {1024, 774, 774},
                 {1080, 830, 830}, {1200, 950, 949}, {1920, 1205, 949}};
    for (const auto& c : cases) {
        EXPECT_EQ(TKVDialog::FitWidth(c.Screen), c.Width) << c.Screen;
        EXPECT_EQ(TKVDialog::FitHeight(c.Screen), c.Height) << c.Screen;
    }
    const TKVDialog designed(nullptr, false, false);
    EXPECT_EQ(designed.ClientWidth(), 380);
    EXPECT_EQ(designed.ClientHeight(), 305);
    // The first flag stretches the width alone; the last one, on the parameters dialog below,
    // stretches the height alone.
    const TKVDialog wide(nullptr, true, false);
    EXPECT_EQ(wide.ClientWidth(), TKVDialog::FitWidth(Screen->Width()));
    EXPECT_EQ(wide.ClientHeight(), 305);
    const TKVDialogParameters tall(nullptr, nullptr, false, true);
    EXPECT_EQ(tall.ClientWidth(), 380);
    EXPECT_EQ(tall.ClientHeight(), TKVDialog::FitHeight(Screen->Height()));
    EXPECT_EQ(tall.Parameters(), nullptr);
}

TEST(KVDialog, ButtonsSitAtTheParentsBottomRight) {
    TRecordingDialog single;
    single.CreateButtonOk(single.Panel, true, false);
    ASSERT_NE(single.BtnOk(), nullptr);
    EXPECT_EQ(single.BtnCancel(), nullptr);
    // The button ends 24 short of the panel's right edge (276 + 100 = 376 of 400) and 14 above its
    // bottom (156 + 30 = 186 of 200).
    EXPECT_EQ(single.BtnOk()->BoundsRect(), Bounds(276, 156, 100, 30));
    EXPECT_EQ(single.BtnOk()->Caption(), u"Ok");
    EXPECT_TRUE(single.BtnOk()->Default);

    TRecordingDialog pair;
    pair.CreateButtonsOkCancel(pair.Panel, false, true);
    // With two buttons Cancel takes the corner place and OK moves left by 108, one button width
    // and a gap of 8.
    EXPECT_EQ(pair.BtnOk()->BoundsRect(), Bounds(168, 156, 100, 30));
    EXPECT_EQ(pair.BtnOk()->Name(), u"DefaultBtnOk");
    EXPECT_FALSE(pair.BtnOk()->Default);
    EXPECT_EQ(pair.BtnCancel()->BoundsRect(), Bounds(276, 156, 100, 30));
    EXPECT_EQ(pair.BtnCancel()->Name(), u"DefaultBtnCancel");
    EXPECT_EQ(pair.BtnCancel()->Caption(), u"Annuler");
    EXPECT_FALSE(pair.BtnCancel()->Default || pair.BtnCancel()->Cancel);

    TRecordingDialog none;
    // Without a parent no button is made, and the accessors stay null.
    none.CreateButtonOk(nullptr, true, true);
    none.CreateButtonsOkCancel(nullptr, true, true);
    EXPECT_EQ(none.BtnOk(), nullptr);
    EXPECT_EQ(none.BtnCancel(), nullptr);
}

TEST(KVDialog, ModalResultOfEachWayOut) {
    enum class Buttons { Ok, OkCancel };
    const struct {
        const char* Name;
        Buttons Kind;
        bool EscCloses;
        std::function<void(TRecordingDialog&)> Act;
        TModalResult Expected;
    } cases[] = {
        {"Esc, OK alone", Buttons::Ok, true,
         [](TRecordingDialog& d) { ui::SimulateKey(*d.Panel, VK_ESCAPE); }, mrOk},
        {"Esc, the pair", Buttons::OkCancel, true,
         [](TRecordingDialog& d) { ui::SimulateKey(*d.Panel, VK_ESCAPE); }, mrCancel},
        {"the Cancel button", Buttons::OkCancel, true,
         [](TRecordingDialog& d) { d.BtnCancel()->Click(); }, 3},
        {"the OK button", Buttons::OkCancel, false, [](TRecordingDialog& d) { d.BtnOk()->Click(); },
         mrOk},
        {"Esc without escCloses, then OK", Buttons::OkCancel, false,
         [](TRecordingDialog& d) {
             ui::SimulateKey(*d.Panel, VK_ESCAPE);
             // The key must leave the result unset, otherwise the click below would hide that Esc
             // had closed the dialog.
             EXPECT_EQ(d.ModalResult(), mrNone);
             d.BtnOk()->Click();
         },
         mrOk},
    };
    for (const auto& c : cases) {
        // A new dialog for each case, so no buttons or modal result carry over.
        TRecordingDialog dialog;
        if (c.Kind == Buttons::Ok)
            dialog.CreateButtonOk(dialog.Panel, true, c.EscCloses);
        else
            dialog.CreateButtonsOkCancel(dialog.Panel, true, c.EscCloses);
        testsupport::ModalScript script;
        script.Form([&](TForm&) { c.Act(dialog); });
        EXPECT_EQ(dialog.ShowModal(), c.Expected) << c.Name;
    }
}

TEST(KVDialog, HookSeesKeysOnlyWhileActiveAndEnabled) {
    TRecordingDialog dialog;
    dialog.CreateButtonsOkCancel(dialog.Panel, true, true);
    // An events object made later: the active dialog keeps the keys from it.
    TApplicationEvents later(nullptr);
    // Collects what gets past the dialog; F5, handled by the dialog, must not turn up here.
    std::vector<uint16_t> laterKeys;
    later.OnShortCut = [&](TWMKey& message, bool&) { laterKeys.push_back(message.CharCode); };

    // Not shown, so not active: the key goes on to the others.
    EXPECT_FALSE(Application->DispatchShortCut(nullptr, VK_F3, {}));
    EXPECT_TRUE(dialog.Keys.empty());
    EXPECT_EQ(laterKeys, std::vector<uint16_t>{VK_F3});

    testsupport::ModalScript script;
    script.Form([&](TForm&) {
        ui::SimulateKey(*dialog.Panel, VK_F5);
        // Under a message box the dialog is not the active form.
        script.Result(mrOk);
        // This call blocks until the answer queued just above is taken, so the order of the two
        // matters.
        ShowInformation(u"on top");
        EXPECT_EQ(dialog.Keys, std::vector<uint16_t>{VK_F5});
        dialog.DisableShortCuts();
        ui::SimulateKey(*dialog.Panel, VK_F3);
        ui::SimulateKey(*dialog.Panel, VK_ESCAPE);
        // Esc was allowed to close this dialog, but disabling the shortcuts switches that off too,
        // so only the button is left.
        EXPECT_EQ(dialog.ModalResult(), mrNone);
        dialog.BtnOk()->Click();
    });
    EXPECT_EQ(dialog.ShowModal(), mrOk);
    EXPECT_EQ(dialog.Keys, std::vector<uint16_t>{VK_F5});
    EXPECT_TRUE(dialog.ShortCutsDisabled());
    // Disabled, the dialog passed F6 and Esc on.
    EXPECT_EQ(laterKeys, (std::vector<uint16_t>{VK_F3, VK_F3, VK_ESCAPE}));
}

TEST(KVDialog, SaveErrorAndChangedParametersBoxes) {
    TKVDialog dialog(nullptr, false, false);
    std::vector<std::pair<TKVMsgKind, WideString>> shown;
    auto record = [&](TForm& form) {
        // The reference cast throws if the form shown is of another type.
        auto& box = dynamic_cast<TKVDialogMsg&>(form);
        shown.emplace_back(box.Kind(), box.StaticText->Caption());
        // The click closes the box and lets the call that opened it return.
        box.Button0->Click();
    };
    testsupport::ModalScript script;
    script.Form(record).Form(record);
    dialog.ShowSaveError(u"x");
    dialog.WarnParametersChanged();
    // An assertion that stops the test, since the lines below index both entries.
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].first, TKVMsgKind::Error);
    EXPECT_EQ(shown[0].second,
              u"Problème avec la base de donnée lors de la sauvegarde des valeurs. (x)");
    EXPECT_EQ(shown[1].first, TKVMsgKind::Warning);
    // Only the opening sentence, 27 UTF-16 units long, is compared.
    EXPECT_EQ(shown[1].second.substr(0, 27), u"Les paramètres ont changés.");
}

} // namespace
