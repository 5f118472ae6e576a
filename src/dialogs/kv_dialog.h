#pragma once
// TKVDialog: the base form of every dialog. It adds to the wide form a size
// bounded by the screen, a keyboard hook that sees every shortcut key while
// the dialog is the active form (DoShortCut; Esc may close it), OK or
// OK + Cancel buttons at the bottom-right corner of a given parent, and two
// ready-made message boxes. A dialog built with the pair ends its modal loop
// with 1 (mrOk) for OK, 3 (the Cancel button) or 2 (Esc); callers treat
// anything but 1 as cancelled.
#include <cstdint>

#include "controls/kv_std_controls.h"
#include "foundation/smart_ptr.h"
#include "unicode/controls/uc_controls.h"

class TApplicationEvents;
struct TWMKey;

class TKVDialog : public TUcForm {
public:
    // fitWidth / fitHeight bound the width / height by the screen's; with
    // both false the form keeps its designed size (380 x 305 for the base).
    TKVDialog(TComponent* owner, bool fitWidth, bool fitHeight);
    TKVDialog(const TKVDialog&) = delete;
    TKVDialog& operator=(const TKVDialog&) = delete;
    ~TKVDialog() override;
    WideString ClassName() const override { return u"TKVDialog"; }

    // One OK button (100 x 30, 24 px from the right and 14 px from the
    // bottom of the parent, modal result 1); Esc then gives 1 when escCloses.
    // Nothing when parent is null.
    void CreateButtonOk(TWinControl* parent, bool isDefault, bool escCloses);
    // OK ("DefaultBtnOk", result 1) and Cancel ("DefaultBtnCancel", result
    // 3) side by side; Esc then gives 2 when escCloses. Nothing when parent
    // is null.
    void CreateButtonsOkCancel(TWinControl* parent, bool isDefault, bool escCloses);
    TKVButton* BtnOk() const { return FBtnOk; }
    TKVButton* BtnCancel() const { return FBtnCancel; }

    // The keyboard hook, bound to the dialog's application events: while
    // this is the active form and shortcuts are on, the key goes to
    // DoShortCut, Esc may end the dialog, and no other events object sees it.
    void OnApplicationShortCut(TWMKey& message, bool& handled);
    // Acts on a key; empty here.
    virtual void DoShortCut(uint16_t key, bool& handled);
    // One-way: the keyboard hook does nothing from now on.
    virtual void DisableShortCuts();
    bool ShortCutsDisabled() const { return FShortCutsDisabled; }

    // The error box: message 801 followed by " (detail)".
    void ShowSaveError(const WideString& detail);
    // The warning box with message 802 (parameters changed).
    void WarnParametersChanged();

    // The size a flag gives on a screen of that size.
    static int FitWidth(int screenWidth);
    static int FitHeight(int screenHeight);

protected:
    // The derived form's own size; the flags given at construction then
    // bound it by the screen as they bound the base's, and the form is
    // centred on the screen.
    void SetDesignSize(int width, int height);

private:
    TKVButton* MakeButton(TWinControl* parent, int left, int32_t message, const char16_t* text,
                          TModalResult result);
    // The tick on OK and the no-entry sign on Cancel.
    void SetGlyphs();

    SmartPtr<TApplicationEvents> FAppEvents;
    TKVButton* FBtnOk = nullptr;
    TKVButton* FBtnCancel = nullptr;
    bool FEscCloses = false;
    int32_t FEscResult = 0;
    bool FShortCutsDisabled = false;
    bool FFitWidth;
    bool FFitHeight;
};
