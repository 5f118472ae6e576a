/*
 * Builds the one window that serves both the find and the replace dialog, and moves values between
 * its controls and the dialog's fields. ShowDialog makes the window on the first call, keeps it
 * for later ones and fills it through ShowFields. A search or replace button goes to Pressed,
 * which reads the controls back through TakeFields, adds the button's action bit to Options and
 * then fires the event, so handlers find everything in the dialog.
 */
#include "platform/ui/controls/find_dialog.h"

#include "platform/ui/controls/graphic_controls.h"
#include "platform/ui/controls/radio_button.h"
#include "platform/ui/controls/std_controls.h"

// The window of a find or replace dialog.
class TFindForm : public TForm {
public:
    TFindForm(TFindDialog& dialog, bool replacing);
    WideString ClassName() const override { return u"TFindForm"; }
    // The dialog's fields into the controls, and back.
    void ShowFields();
    void TakeFields();

private:
    template <class Control>
    Control* Add(const WideString& name, const WideString& caption, int left, int top, int width,
                 int height);
    TButton* AddButton(const WideString& name, const WideString& caption, int top);

    TFindDialog& FDialog;
    TEdit* FFind = nullptr;
    // Null in a find dialog; the methods below test it to know whether there is a replacement text
    // to carry.
    TEdit* FReplace = nullptr;
    TCheckBox* FWholeWord = nullptr;
    TCheckBox* FMatchCase = nullptr;
    // FUp and FDown are made together or not at all, so a test of FUp covers both.
    TRadioButton* FUp = nullptr;
    TRadioButton* FDown = nullptr;
};

template <class Control>
Control* TFindForm::Add(const WideString& name, const WideString& caption, int left, int top,
                        int width, int height) {
    auto* control = new Control(this);
    control->SetName(name);
    if (!caption.empty()) control->SetCaption(caption);
    control->SetBounds(left, top, width, height);
    control->SetParent(this);
    return control;
}

TButton* TFindForm::AddButton(const WideString& name, const WideString& caption, int top) {
    return Add<TButton>(name, caption, 290, top, 85, 25);
}

TFindForm::TFindForm(TFindDialog& dialog, bool replacing) : TForm(&dialog), FDialog(dialog) {
    SetCaption(replacing ? u"Remplacer" : u"Rechercher");
    Add<TLabel>(u"LabelFind", u"Rechercher :", 8, 12, 90, 17);
    FFind = Add<TEdit>(u"EditFind", u"", 100, 8, 180, 21);
    // Row of the first check box: 40, or 68 when the replacement row takes the space above it.
    int top = 40;
    if (replacing) {
        Add<TLabel>(u"LabelReplace", u"Remplacer par :", 8, 40, 90, 17);
        FReplace = Add<TEdit>(u"EditReplace", u"", 100, 36, 180, 21);
        top = 68;
    }
    FWholeWord = Add<TCheckBox>(u"CheckWholeWord", u"Mot &entier", 8, top, 170, 19);
    FMatchCase = Add<TCheckBox>(u"CheckMatchCase", u"Respecter la &casse", 8, top + 24, 170, 19);
    if (!replacing) {
        FUp = Add<TRadioButton>(u"RadioUp", u"&Haut", 190, top, 90, 19);
        FDown = Add<TRadioButton>(u"RadioDown", u"&Bas", 190, top + 24, 90, 19);
    }
    TButton* next = AddButton(u"BtnFindNext", u"&Suivant", 8);
    next->Default = true;
    next->OnClick = [this](TObject*) { FDialog.Pressed(frFindNext); };
    int buttonTop = 36;
    if (replacing) {
        AddButton(u"BtnReplace", u"&Remplacer", 36)->OnClick = [this](TObject*) {
            FDialog.Pressed(frReplace);
        };
        AddButton(u"BtnReplaceAll", u"Remplacer &tout", 64)->OnClick = [this](TObject*) {
            FDialog.Pressed(frReplaceAll);
        };
        buttonTop = 92;
    }
    TButton* cancel = AddButton(u"BtnCancel", u"Annuler", buttonTop);
    cancel->Cancel = true;
    cancel->OnClick = [this](TObject*) { Close(); };
    // The height follows the last button: 36 + 60 = 96 for find, 92 + 60 = 152 for replace.
    SetBounds(0, 0, 384, buttonTop + 60);
}

void TFindForm::ShowFields() {
    const uint32_t options = FDialog.Options;
    FFind->SetText(FDialog.FindText);
    // The cast holds because FReplace exists only when Replacing() returned true, as
    // TReplaceDialog does.
    if (FReplace) FReplace->SetText(static_cast<TReplaceDialog&>(FDialog).ReplaceText);
    FWholeWord->SetChecked(options & frWholeWord);
    FMatchCase->SetChecked(options & frMatchCase);
    // A hidden box still carries its check mark, so TakeFields gives its option back unchanged.
    FWholeWord->SetVisible(!(options & frHideWholeWord));
    FMatchCase->SetVisible(!(options & frHideMatchCase));
    if (FUp) {
        (options & frDown ? FDown : FUp)->SetChecked(true);
        FUp->SetVisible(!(options & frHideUpDown));
        FDown->SetVisible(!(options & frHideUpDown));
    }
    SetActiveControl(FFind);
}

void TFindForm::TakeFields() {
    FDialog.FindText = FFind->Text();
    if (FReplace) static_cast<TReplaceDialog&>(FDialog).ReplaceText = FReplace->Text();
    // Clears what the controls and buttons decide and keeps the frHide bits. With frDown,
    // frFindNext and frHideUpDown set (1 + 2 + 16 = 19), 16 is left, and frDown comes back below
    // if FDown is checked.
    uint32_t options = FDialog.Options & ~(frWholeWord | frMatchCase | frDown | frFindNext |
                                           frReplace | frReplaceAll);
    if (FWholeWord->Checked()) options |= frWholeWord;
    if (FMatchCase->Checked()) options |= frMatchCase;
    // The replace dialog searches down.
    if (!FUp || FDown->Checked()) options |= frDown;
    FDialog.Options = options;
}

TFindDialog::TFindDialog(TComponent* owner) : TCommonDialog(owner) {}

TFindDialog::~TFindDialog() = default;

TForm* TFindDialog::Form() const { return FForm; }

bool TFindDialog::ShowDialog() {
    // Made here rather than in the constructor, where the virtual Replacing() would not yet reach
    // TReplaceDialog's answer.
    if (!FForm) FForm = new TFindForm(*this, Replacing());
    if (!Title.empty()) FForm->SetCaption(Title);
    FForm->ShowFields();
    FForm->Show();
    if (FForm->ActiveControl()) FForm->ActiveControl()->SetFocus();
    return true;
}

void TFindDialog::CloseDialog() {
    if (FForm) FForm->Close();
}

void TFindDialog::Pressed(uint32_t action) {
    // Must come before the action bit is added: TakeFields clears all three action bits, which
    // also leaves exactly one set when the event fires.
    FForm->TakeFields();
    Options |= action;
    if (action == frFindNext) {
        if (OnFind) OnFind(this);
    } else {
        // Serves both replace buttons; the handler tells them apart by frReplace or frReplaceAll
        // in Options.
        DoReplace();
    }
}
