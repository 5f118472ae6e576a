/*
 * Builds modal boxes from a text and a fixed set of buttons and hands back the result the form was
 * closed with. ButtonsOf turns the button set into results and captions, and the form's
 * constructor makes one button from each entry, so the table's order is the order on screen.
 * MessageBox runs such a form, and InstallDialogHandlers routes the error display and ShowMessage
 * through it.
 */
#include "platform/ui/controls/message_box.h"

#include <algorithm>

#include "platform/rtl/folder_chooser.h"
#include "platform/rtl/show_message.h"
#include "platform/ui/application.h"
#include "platform/ui/controls/folder_browser.h"
#include "platform/ui/controls/graphic_controls.h"
#include "platform/ui/controls/std_controls.h"

namespace {

struct TButtonSpec {
    TModalResult Result;
    const char16_t* Caption;
};

std::vector<TButtonSpec> ButtonsOf(TMsgButtons buttons) {
    switch (buttons) {
    case TMsgButtons::mbOK:
        return {{mrOk, u"Ok"}};
    case TMsgButtons::mbOKCancel:
        return {{mrOk, u"Ok"}, {mrCancel, u"Annuler"}};
    case TMsgButtons::mbYesNo:
        return {{mrYes, u"Oui"}, {mrNo, u"Non"}};
    case TMsgButtons::mbYesNoCancel:
        return {{mrYes, u"Oui"}, {mrNo, u"Non"}, {mrCancel, u"Annuler"}};
    }
    // Reached only by a value outside the enumerators; the box still gets a button to close it
    // with.
    return {{mrOk, u"Ok"}};
}

} // namespace

TMessageForm::TMessageForm(const WideString& text, const WideString& caption, TMsgDlgType type,
                           TMsgButtons buttons, TModalResult focused)
    : TForm(nullptr), FText(text), FType(type) {
    SetCaption(caption);
    auto* label = new TLabel(this);
    label->SetWordWrap(true);
    label->SetAutoSize(false);
    label->ShowAccelChar = false; // the text as it stands: an "&" is no accelerator here
    label->SetBounds(16, 16, 368, 60);
    label->SetCaption(text);
    label->SetParent(this);
    const std::vector<TButtonSpec> specs = ButtonsOf(buttons);
    const int count = static_cast<int>(specs.size());
    // The row is set from the right, 83 pixels a button (75 wide and a gap of 8). Two buttons
    // start at 400 - 16 - 166 = 218 and 301, and the last ends at 376.
    int left = 400 - 16 - count * 83;
    for (const TButtonSpec& spec : specs) {
        auto* button = new TButton(this);
        button->SetBounds(left, 90, 75, 25);
        button->SetCaption(spec.Caption);
        // A focused result that the set lacks, such as mrCancel with mbYesNo, leaves the box
        // without a default button.
        button->ModalResult = spec.Result;
        // The first button is the default unless another is named.
        button->Default = focused == mrNone ? FButtons.empty() : spec.Result == focused;
        button->Cancel = spec.Result == mrCancel || spec.Result == mrNo || count == 1;
        button->SetParent(this);
        FButtons.push_back(button);
        left += 83;
    }
    SetBounds(0, 0, 400, 130);
}

void TMessageForm::ClickButton(TModalResult result) {
    // Returns straight after the first match, so the list is not read again once Click has run.
    for (TButton* button : FButtons)
        if (button->ModalResult == result) return button->Click();
}

namespace ui {

TModalResult MessageBox(const WideString& text, const WideString& caption, TMsgDlgType type,
                        TMsgButtons buttons, TModalResult focused) {
    TMessageForm form(text, caption, type, buttons, focused);
    return form.ShowModal();
}

void InstallDialogHandlers() {
    SetErrorBoxHandler([](const WideString& text, const WideString& caption) {
        MessageBox(text, caption, TMsgDlgType::mtError, TMsgButtons::mbOK);
    });
    // The title is read each time a box opens, so a later change of it shows.
    rtl::SetShowMessageHandler([](const WideString& text) {
        MessageBox(text, Application->Title, TMsgDlgType::mtInformation, TMsgButtons::mbOK);
    });
    rtl::SetBrowseForFolderHandler(BrowseForFolder);
}

} // namespace ui
