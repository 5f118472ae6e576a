#pragma once
// The wide message box, input box and file-name prompt, built at run time
// from wide forms and controls. The message form is laid out in dialog
// units of its font (a quarter of the average character width across, an
// eighth of the character height down); Ctrl+C on it puts its caption,
// message and buttons on the clipboard as text.
#include <cstdint>
#include <initializer_list>
#include <set>

#include "platform/ui/controls/message_box.h"
#include "unicode/controls/uc_controls.h"
#include "unicode/text/wide_format.h"

class TPaintBox;

// The buttons in the order they stand in the box.
enum class TMsgDlgBtn {
    mbYes,
    mbNo,
    mbOK,
    mbCancel,
    mbAbort,
    mbRetry,
    mbIgnore,
    mbAll,
    mbNoToAll,
    mbYesToAll,
    mbHelp
};
using TMsgDlgButtons = std::set<TMsgDlgBtn>;

class TUcMessageForm : public TUcForm {
public:
    explicit TUcMessageForm(TComponent* owner);
    WideString ClassName() const override { return u"TUcMessageForm"; }

    // The label holding the message ("Message"), the picture ("Image", none
    // for the custom type) and the buttons in their order.
    TUcLabel* Message = nullptr;
    TPaintBox* Image = nullptr;
    std::vector<TUcButton*> Buttons;
    int HelpContext = 0;
    WideString HelpFile;

    // What Ctrl+C puts on the clipboard.
    WideString CopyText() const;
    void KeyDown(uint16_t& key, TShiftState shift) override;
};

// Raises EUcInternalError for a type or a button outside the tables.
TUcMessageForm* WideCreateMessageDialog(const WideString& message, TMsgDlgType type,
                                        const TMsgDlgButtons& buttons);
TModalResult WideMessageDlgPosHelp(const WideString& message, TMsgDlgType type,
                                   const TMsgDlgButtons& buttons, int helpContext, int x, int y,
                                   const WideString& helpFile);
TModalResult WideMessageDlg(const WideString& message, TMsgDlgType type,
                            const TMsgDlgButtons& buttons, int helpContext);
TModalResult WideMessageDlgPos(const WideString& message, TMsgDlgType type,
                               const TMsgDlgButtons& buttons, int helpContext, int x, int y);
void WideShowMessage(const WideString& message);
void WideShowMessagePos(const WideString& message, int x, int y);
void WideShowMessageFmt(const WideString& format, std::initializer_list<TVarRec> args);

// True with the edited value when the person confirms.
bool WideInputQuery(const WideString& caption, const WideString& prompt, WideString& value);
// The edited value, or the default when cancelled.
WideString WideInputBox(const WideString& caption, const WideString& prompt,
                        const WideString& defaultValue);
// The open (or save, asking before overwriting) dialog: true with the
// chosen name. An empty filter offers every file.
bool WidePromptForFileName(WideString& fileName, const WideString& filter,
                           const WideString& defaultExt, const WideString& title,
                           const WideString& initialDir, bool saveDialog);
