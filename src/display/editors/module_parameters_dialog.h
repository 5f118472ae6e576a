#pragma once
// TDialogModuleParameters: what the four module dialogs share. Each edits one
// board module in place (no Cancel): the board shows every change at once
// behind the dialog. The dialog base is made without a parameters object and
// without fitting to the screen; the "Position" group moves and sizes the
// module's control.
//
// Construction order of every module dialog: its controls are made and filled
// from the module, then `HookHandlers` hooks the change handlers and adds the
// OK button (not the default button, closing on Esc). Filling thus fires
// nothing.
#include <map>

#include "dialogs/kv_dialog_parameters.h"
#include "platform/rtl/string_types.h"

class TControl;
class TKVCheckBox;
class TKVComboBox;
class TKVEditColor;
class TKVEditFont;
class TKVEditNum;
class TKVGroupBox;
class TKVLabel;
class TKVUpDown;

class TDialogModuleParameters : public TKVDialogParameters {
public:
    // section: where the dialog's captions are found in the translation store.
    TDialogModuleParameters(TComponent* owner, TControl& control, AnsiString section);
    TDialogModuleParameters(const TDialogModuleParameters&) = delete;
    TDialogModuleParameters& operator=(const TDialogModuleParameters&) = delete;
    ~TDialogModuleParameters() override;

    void EditXChange(TObject* sender);
    void EditYChange(TObject* sender);
    void EditWidthChange(TObject* sender);
    void EditHeightChange(TObject* sender);

    TKVGroupBox* GBPosition;
    TKVEditNum* EditX;
    TKVEditNum* EditY;
    TKVEditNum* EditWidth;
    TKVEditNum* EditHeight;

protected:
    // Hooks the position handlers and adds the OK button; the last step of
    // each dialog's construction.
    void HookHandlers();
    // A caption of this dialog from the translation store.
    WideString Text(const AnsiString& name, const WideString& frenchText) const;

    // Builders of the form's controls, owned by the dialog.
    TKVGroupBox* AddGroup(TWinControl* parent, const AnsiString& name, const WideString& caption,
                          int left, int top, int width, int height);
    TKVLabel* AddLabel(TWinControl* parent, const AnsiString& name, const WideString& caption,
                       int left, int top);
    // A number editor with its up-down button of the step at its right.
    TKVEditNum* AddEditNum(TWinControl* parent, int left, int top, int minimum, int maximum,
                           int step = 1);
    TKVEditColor* AddEditColor(TWinControl* parent, int left, int top, int width);
    TKVEditFont* AddEditFont(TWinControl* parent, int left, int top, int width);
    TKVCheckBox* AddCheckBox(TWinControl* parent, const AnsiString& name, const WideString& caption,
                             int left, int top, int width);
    // A list of values, filled in value order.
    TKVComboBox* AddComboBox(TWinControl* parent, int left, int top, int width,
                             const std::map<int, WideString>& items);

private:
    TControl& FControl;
    AnsiString FSection;
};
