#pragma once
// TDialogDisplayTextParameters: the dialog of a text module: position, the
// label's alignment, background colour, font and font colour, and what it
// shows (a fixed text, the user text or a text data source) with its caption.
#include "display/editors/module_parameters_dialog.h"

class TDisplayText;
class TKVEditAlpha;

class TDialogDisplayTextParameters : public TDialogModuleParameters {
public:
    TDialogDisplayTextParameters(TComponent* owner, TDisplayText* module);
    WideString ClassName() const override { return u"TDialogDisplayTextParameters"; }

    void CBAlignSelect(TObject* sender);
    void EditBkColorChange(TObject* sender);
    void EditFontChange(TObject* sender);
    void EditFontColorChange(TObject* sender);
    void CBDataSelect(TObject* sender);
    void EditTextChange(TObject* sender);

    TDisplayText* Module;
    TKVGroupBox* GBAppearance;
    TKVComboBox* CBAlign;
    TKVEditColor* EditBkColor;
    TKVEditFont* EditFont;
    TKVEditColor* EditFontColor;
    TKVGroupBox* GBData;
    TKVComboBox* CBData;
    TKVEditAlpha* EditText;

private:
    void Fill();
    void Hook();
};
