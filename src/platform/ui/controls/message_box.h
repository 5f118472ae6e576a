#pragma once
// Message boxes: modal forms with a text and a row of buttons. ShowMessage
// and the exception display go through them once the program installed them
// (InstallDialogHandlers, after Application->Initialize).
#include <vector>

#include "platform/ui/form.h"

enum class TMsgDlgType { mtInformation, mtWarning, mtError, mtConfirmation, mtCustom };
enum class TMsgButtons { mbOK, mbOKCancel, mbYesNo, mbYesNoCancel };

class TLabel;
class TButton;

class TMessageForm : public TForm {
public:
    TMessageForm(const WideString& text, const WideString& caption, TMsgDlgType type,
                 TMsgButtons buttons, TModalResult focused);
    WideString ClassName() const override { return u"TMessageForm"; }
    const WideString& Text() const { return FText; }
    TMsgDlgType Type() const { return FType; }
    const std::vector<TButton*>& Buttons() const { return FButtons; }
    // Clicks the button of that result (nothing when the box has none).
    void ClickButton(TModalResult result);

private:
    WideString FText;
    TMsgDlgType FType;
    std::vector<TButton*> FButtons;
};

namespace ui {

TModalResult MessageBox(const WideString& text, const WideString& caption, TMsgDlgType type,
                        TMsgButtons buttons, TModalResult focused = mrNone);
// Installs the modal boxes behind ShowMessage and the application's exception
// display (ui::SetErrorBoxHandler), and the folder browser's window
// (folder_browser.h). The folder chooser is the program's to install.
void InstallDialogHandlers();

} // namespace ui
