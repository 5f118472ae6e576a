#pragma once
// The find and replace dialogs: windows that stay open beside the form they
// search, as a person goes from match to match. Execute shows the window and
// returns at once (true); its buttons put the fields into FindText,
// ReplaceText and Options and fire the events:
//   "&Suivant" (Return)          OnFind, with frFindNext
//   "&Remplacer"                 OnReplace, with frReplace
//   "Remplacer &tout"            OnReplace, with frReplaceAll
//   "Annuler" (Esc)              hides the window
// "Mot &entier" (frWholeWord), "Respecter la &casse" (frMatchCase), and in
// the find dialog "&Haut" and "&Bas" (frDown) are the options; the frHide...
// options leave a box out.
#include <cstdint>

#include "platform/ui/controls/dialogs.h"

enum TFindOption : uint32_t {
    frDown = 1 << 0,
    frFindNext = 1 << 1,
    frHideMatchCase = 1 << 2,
    frHideWholeWord = 1 << 3,
    frHideUpDown = 1 << 4,
    frMatchCase = 1 << 5,
    frReplace = 1 << 6,
    frReplaceAll = 1 << 7,
    frWholeWord = 1 << 8,
};

class TFindForm;

class TFindDialog : public TCommonDialog {
public:
    explicit TFindDialog(TComponent* owner);
    TFindDialog(const TFindDialog&) = delete;
    TFindDialog& operator=(const TFindDialog&) = delete;
    ~TFindDialog() override;
    WideString ClassName() const override { return u"TFindDialog"; }
    WideString FindText;
    uint32_t Options = frDown;
    TNotifyEvent OnFind;
    // The dialog's window, made by the first Execute (null before): its
    // controls are named EditFind, EditReplace, CheckWholeWord,
    // CheckMatchCase, RadioUp, RadioDown, BtnFindNext, BtnReplace,
    // BtnReplaceAll and BtnCancel.
    TForm* Form() const;
    // Hides the window.
    void CloseDialog();

protected:
    bool Modal() const override { return false; }
    bool ShowDialog() override;
    virtual bool Replacing() const { return false; }

private:
    friend class TFindForm;
    // A button of the window: its fields into the dialog, then the event.
    void Pressed(uint32_t action);
    virtual void DoReplace() {}
    TFindForm* FForm = nullptr;
};

class TReplaceDialog : public TFindDialog {
public:
    explicit TReplaceDialog(TComponent* owner) : TFindDialog(owner) {}
    WideString ClassName() const override { return u"TReplaceDialog"; }
    WideString ReplaceText;
    TNotifyEvent OnReplace;

protected:
    bool Replacing() const override { return true; }

private:
    void DoReplace() override {
        if (OnReplace) OnReplace(this);
    }
};
