/*
 * Gives dialogs their common frame: size and place on the screen, standard buttons and keys. The
 * constructor keeps the two fit flags and hooks the application's shortcut event; a derived form
 * can then set its own size and ask for one of the two button sets, which also settles what Esc
 * returns. Keys arrive in OnApplicationShortCut, which passes them to DoShortCut before it looks
 * at Esc.
 */
#include "dialogs/kv_dialog.h"

#include <algorithm>

#include "dialogs/kv_dialog_msg.h"
#include "dialogs/kv_dialog_res.h"
#include "platform/ui/application.h"
#include "png/png_object.h"
#include "racedb/translation_store.h"

TKVDialog::TKVDialog(TComponent* owner, bool fitWidth, bool fitHeight)
    : TUcForm(owner), FAppEvents(new TApplicationEvents(nullptr)), FFitWidth(fitWidth),
      FFitHeight(fitHeight) {
    SetBorderStyle(TFormBorderStyle::bsDialog);
    Font().SetName(u"MS Sans Serif");
    Font().SetHeight(-11);
    FAppEvents->OnShortCut = [this](TWMKey& message, bool& handled) {
        OnApplicationShortCut(message, handled);
    };
    SetDesignSize(380, 305);
}

void TKVDialog::SetDesignSize(int width, int height) {
    // A set flag replaces the given measure altogether, so the caller's value counts just where
    // the flag is off.
    if (FFitWidth) width = FitWidth(Screen->Width());
    if (FFitHeight) height = FitHeight(Screen->Height());
    SetBounds((Screen->Width() - width) / 2, (Screen->Height() - height) / 2, width, height);
}

TKVDialog::~TKVDialog() = default;

int TKVDialog::FitWidth(int screenWidth) {
    // Leaves 250 px of the screen free, then holds the result to 725..1205: a screen 1024 wide
    // gives 774, 800 gives 725 and 1920 gives 1205.
    return std::min(std::max(screenWidth - 250, 725), 1205);
}

int TKVDialog::FitHeight(int screenHeight) {
    return std::min(std::max(screenHeight - 250, 525), 949);
}

TKVButton* TKVDialog::MakeButton(TWinControl* parent, int left, int32_t message,
                                 const char16_t* text, TModalResult result) {
    auto* button = new TKVButton(parent);
    button->SetParent(parent);
    // The place comes from the parent's client size at this moment, so the parent needs its size
    // before the buttons are made; the anchors keep the distance to the right and bottom edges
    // when it is resized later.
    button->SetBounds(left, parent->ClientHeight() - 44, 100, 30);
    button->SetAnchors(TAnchors{.Left = false, .Top = false, .Right = true, .Bottom = true});
    button->AutoLoadMessage = false;
    button->SetCaption(GetCommonMessage(message, text));
    button->ModalResult = result;
    return button;
}

void TKVDialog::SetGlyphs() {
    TPNGObject ok;
    TPNGObject cancel;
    CopyDialogGlyphs(&ok, &cancel);
    // Both pointers are tested because a dialog with the single OK button has no Cancel.
    if (FBtnOk) FBtnOk->SetPngImage(&ok);
    if (FBtnCancel) FBtnCancel->SetPngImage(&cancel);
}

void TKVDialog::CreateButtonOk(TWinControl* parent, bool isDefault, bool escCloses) {
    if (!parent) return;
    FBtnOk = MakeButton(parent, parent->ClientWidth() - 124, 1, u"Ok", mrOk);
    FBtnOk->Default = isDefault;
    SetGlyphs();
    FEscCloses = escCloses;
    FEscResult = mrOk;
}

void TKVDialog::CreateButtonsOkCancel(TWinControl* parent, bool isDefault, bool escCloses) {
    if (!parent) return;
    FBtnOk = MakeButton(parent, parent->ClientWidth() - 232, 1, u"Ok", mrOk);
    FBtnOk->SetName(u"DefaultBtnOk");
    FBtnOk->Default = isDefault;
    // The Cancel button's result is 3; Esc gives 2.
    FBtnCancel = MakeButton(parent, parent->ClientWidth() - 124, 2, u"Annuler", mrAbort);
    FBtnCancel->SetName(u"DefaultBtnCancel");
    SetGlyphs();
    FEscCloses = escCloses;
    FEscResult = mrCancel;
}

void TKVDialog::OnApplicationShortCut(TWMKey& message, bool& handled) {
    handled = false;
    // Returning here skips CancelDispatch as well, so a dialog that is not the active form leaves
    // the key to other events objects.
    if (FShortCutsDisabled || Screen->ActiveForm() != this) return;
    DoShortCut(message.CharCode, handled);
    // Comes after DoShortCut and does not look at handled: Esc sets the result even when the
    // derived form has acted on the key.
    if (FEscCloses && message.CharCode == VK_ESCAPE) SetModalResult(FEscResult);
    FAppEvents->CancelDispatch();
}

void TKVDialog::DoShortCut(uint16_t, bool&) {}

void TKVDialog::DisableShortCuts() { FShortCutsDisabled = true; }

void TKVDialog::ShowSaveError(const WideString& detail) {
    ShowError(GetCommonMessage(
                  801, u"Problème avec la base de donnée lors de la sauvegarde des valeurs.") +
              u" (" + detail + u")");
}

void TKVDialog::WarnParametersChanged() {
    ShowWarning(GetCommonMessage(802, u"Les paramètres ont changés. Cliquer sur Ok pour valider "
                                      u"vos modifications ou sur Annuler pour annuler les "
                                      u"modifications."));
}
