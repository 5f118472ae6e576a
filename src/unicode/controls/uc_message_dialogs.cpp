/*
 * Builds modal message boxes and an input box control by control, with French captions, and runs
 * the file dialogs to ask for a file name. The message functions all end in WideMessageDlgPosHelp,
 * which has WideCreateMessageDialog build the form, then places it, shows it and returns its modal
 * result. Layout starts from the average character size of the font, so that must be set before
 * anything is measured; text sizes are then limited to the screen. The caller's strings change
 * only when the user accepts.
 */
#include "unicode/controls/uc_message_dialogs.h"

#include <algorithm>
#include <cstdint>
#include <memory>

#include "platform/ui/application.h"
#include "platform/ui/controls/control_builders.h"
#include "unicode/controls/uc_canvas_text.h"
#include "unicode/controls/uc_clipboard.h"
#include "unicode/controls/uc_file_dialogs.h"
#include "unicode/text/uc_exceptions.h"

namespace {

// One row per button: Name becomes the control's name, Caption is what the user reads, and Result
// is the modal result the button gives. Help alone carries 0, so it stands for no answer.
struct TButtonInfo {
    TMsgDlgBtn Button;
    const char16_t* Name;
    const char16_t* Caption;
    TModalResult Result;
};

constexpr TButtonInfo kButtons[] = {
    {TMsgDlgBtn::mbYes, u"Yes", u"&Oui", 6},
    {TMsgDlgBtn::mbNo, u"No", u"&Non", 7},
    {TMsgDlgBtn::mbOK, u"OK", u"OK", 1},
    {TMsgDlgBtn::mbCancel, u"Cancel", u"Annuler", 2},
    {TMsgDlgBtn::mbAbort, u"Abort", u"&Abandonner", 3},
    {TMsgDlgBtn::mbRetry, u"Retry", u"&Retenter", 4},
    {TMsgDlgBtn::mbIgnore, u"Ignore", u"&Ignorer", 5},
    {TMsgDlgBtn::mbAll, u"All", u"&Tous", 8},
    {TMsgDlgBtn::mbNoToAll, u"NoToAll", u"Non &pour tout", 9},
    {TMsgDlgBtn::mbYesToAll, u"YesToAll", u"O&ui pour tout", 10},
    {TMsgDlgBtn::mbHelp, u"Help", u"&Aide", 0},
};

// Throws for a button without a row in the table, which WideCreateMessageDialog uses to check its
// buttons.
const TButtonInfo& InfoOf(TMsgDlgBtn button) {
    for (const TButtonInfo& info : kButtons)
        if (info.Button == button) return info;
    throw EUcInternalError(u"Unexpected MsgDlgBtn in GetButtonCaption.");
}

WideString MessageCaption(TMsgDlgType type) {
    switch (type) {
    case TMsgDlgType::mtWarning:
        return u"Avertissement";
    case TMsgDlgType::mtError:
        return u"Erreur";
    case TMsgDlgType::mtInformation:
        return u"Information";
    case TMsgDlgType::mtConfirmation:
        return u"Confirmation";
    case TMsgDlgType::mtCustom:
        return UcApplication->GetTitle();
    }
    // Reached only by a value outside the enumeration, since each case above returns.
    throw EUcInternalError(u"Unexpected MsgType in GetMessageCaption.");
}

// The platform's icons, drawn: a disc of the type's colour with its sign.
void DrawIcon(TCanvas& canvas, TMsgDlgType type) {
    // Blue with "i" stands for information; a custom message has no icon, so it does not get here.
    TColor disc = clBlue;
    WideString sign = u"i";
    if (type == TMsgDlgType::mtWarning) {
        // Red is in the low byte: 255 red, 192 green, no blue.
        disc = static_cast<TColor>(0x00C0FF); // amber
        sign = u"!";
    } else if (type == TMsgDlgType::mtError) {
        disc = clRed;
        sign = u"X";
    } else if (type == TMsgDlgType::mtConfirmation) {
        sign = u"?";
    }
    canvas.Brush().SetStyle(TBrushStyle::bsSolid);
    canvas.Brush().SetColor(disc);
    // The outline takes the disc's colour, so no ring shows around it.
    canvas.Pen().SetColor(disc);
    canvas.Ellipse(TRect{1, 1, 31, 31});
    // The brush is cleared only after the disc is filled, so that the sign is written without a
    // background box over it.
    canvas.Brush().SetStyle(TBrushStyle::bsClear);
    canvas.Font().SetColor(clWhite);
    canvas.Font().SetHeight(-20);
    canvas.Font().SetStyle(TFontStyles{TFontStyle::fsBold});
    // Measured once height and style are set, as both change the size; the sign is then centred in
    // the 32 by 32 box.
    const TSize size = WideCanvasTextExtent(canvas, sign);
    WideCanvasTextOut(canvas, (32 - size.cx) / 2, (32 - size.cy) / 2, sign);
}

// n units of a dialog of that average character size, rounded as the
// platform's MulDiv rounds (halves away from zero).
int MulDiv(int n, int numerator, int denominator) {
    // Widened to 64 bits before multiplying, so the product cannot overflow. For 50 units at a
    // character width of 7, 350 + 2 = 352, and 352 / 4 gives 88 where the exact value is 87.5.
    const int64_t product = int64_t{n} * numerator;
    const int64_t half = denominator / 2;
    return static_cast<int>((product >= 0 ? product + half : product - half) / denominator);
}

// Dialog units: one across is a quarter of the average character width, one down an eighth of the
// character height, so the layout grows with the font.
struct TDialogUnits {
    int CharWidth = 1, CharHeight = 1;
    int X(int n) const { return MulDiv(n, CharWidth, 4); }
    int Y(int n) const { return MulDiv(n, CharHeight, 8); }
};

TDialogUnits UnitsOf(TCanvas& canvas) {
    WideString letters;
    for (char16_t c = u'A'; c <= u'Z'; ++c)
        letters += c;
    for (char16_t c = u'a'; c <= u'z'; ++c)
        letters += c;
    const TSize size = WideCanvasTextExtent(canvas, letters);
    // The width of the 52 letters, divided by 52, is the average; at least 1 each way keeps the
    // units from collapsing to zero.
    return TDialogUnits{std::max(1, size.cx / 52), std::max(1, size.cy)};
}

WideString WithoutAmpersands(WideString text) {
    text.erase(std::remove(text.begin(), text.end(), u'&'), text.end());
    return text;
}

// Uses the form's current size, so it must be called after the size is set.
void CentreOnScreen(TForm& form) {
    form.SetBounds(Screen->Width() / 2 - form.Width() / 2, Screen->Height() / 2 - form.Height() / 2,
                   form.Width(), form.Height());
}

} // namespace

TUcMessageForm::TUcMessageForm(TComponent* owner) : TUcForm(owner) {
    SetBorderStyle(TFormBorderStyle::bsDialog);
    // Lets the form see Ctrl+C while one of its buttons has the focus.
    KeyPreview = true;
}

// Lays the box out as plain text: caption, message and button row, with a line of 27 dashes
// before, between and after them. The "&" of the button captions marks a shortcut letter and is
// left out, so "&Oui" and "&Non" give "Oui   Non   ".
WideString TUcMessageForm::CopyText() const {
    const WideString divider = WideString(27, u'-') + u"\r\n";
    WideString buttons;
    for (const TUcButton* button : Buttons)
        buttons += WithoutAmpersands(button->Caption()) + u"   ";
    return divider + Caption() + u"\r\n" + divider + (Message ? Message->Caption() : u"") +
           u"\r\n" + divider + buttons + u"\r\n" + divider;
}

void TUcMessageForm::KeyDown(uint16_t& key, TShiftState shift) {
    TUcForm::KeyDown(key, shift);
    // The key is a key code, the capital letter whatever is typed. Only plain Ctrl+C copies; with
    // Shift or Alt as well it does nothing more.
    if (key != 'C' || !shift.Ctrl || shift.Alt || shift.Shift) return;
    ui::Beep();
    UcClipboard().SetAsWideText(CopyText());
}

TUcMessageForm* WideCreateMessageDialog(const WideString& message, TMsgDlgType type,
                                        const TMsgDlgButtons& buttons) {
    const WideString caption = MessageCaption(type);
    // Looked up only for the exception: an unknown button is refused before any window is made.
    for (TMsgDlgBtn button : buttons)
        InfoOf(button);
    // Held by a unique_ptr so that an exception during the layout frees the half-built form;
    // release at the end hands it to the caller.
    auto form = std::make_unique<TUcMessageForm>(nullptr);
    form->SetCaption(caption);
    form->Message = new TUcLabel(form.get());
    TUcLabel& label = *form->Message;
    label.SetName(u"Message");
    label.SetParent(form.get());
    label.Font().Assign(&form->Font());
    label.SetWordWrap(true);
    TCanvas& canvas = label.Canvas();
    // The measuring canvas needs the form's font too, or the units and text sizes below would be
    // those of another font.
    canvas.Font().Assign(&form->Font());
    const TDialogUnits du = UnitsOf(canvas);
    const int marginX = du.X(8), marginY = du.Y(8), spacingX = du.X(10), spacingY = du.Y(10);
    const int buttonHeight = du.Y(14), buttonSpacing = du.X(4);
    int buttonWidth = du.X(50);
    // Each caption measured in the form's font and in the one its button
    // writes it with, which may be wider.
    TUcButton probe(nullptr);
    for (TMsgDlgBtn button : buttons) {
        TRect room{0, 0, 0, 0};
        canvas.DrawText(InfoOf(button).Caption, room, DT_CALCRECT | DT_SINGLELINE);
        probe.SetCaption(InfoOf(button).Caption);
        const int captionWidth = std::max(room.Right - room.Left, probe.CaptionWidth());
        // All buttons share one width: 50 units, or the widest caption plus 8 pixels if that is
        // more.
        buttonWidth = std::max(buttonWidth, captionWidth + 8);
    }
    // The message wraps at half the screen's width. DT_CALCRECT draws nothing and only writes the
    // needed size back into the rectangle.
    TRect text{0, 0, Screen->Width() / 2, 0};
    canvas.DrawText(message, text, DT_CALCRECT | DT_WORDBREAK | DT_EXPANDTABS);
    const bool icon = type != TMsgDlgType::mtCustom;
    // A word wider than the room, or more lines than the screen holds, is cut
    // at the screen's edges: the box never grows past the screen (Ctrl+C still
    // copies the whole text).
    const int iconWidth = icon ? 32 + spacingX : 0;
    // The lower limit of 0 keeps a very small screen from giving a negative size.
    const int widest = std::max(0, Screen->Width() - 2 * marginX - iconWidth);
    const int tallest = std::max(0, Screen->Height() - buttonHeight - spacingY - 2 * marginY);
    const int textWidth = std::min(text.Right - text.Left, widest),
              textHeight = std::min(text.Bottom - text.Top, tallest);
    const int iconTextWidth = textWidth + iconWidth;
    const int iconTextHeight = icon ? std::max(textHeight, 32) : textHeight;
    const int count = static_cast<int>(buttons.size());
    // There is one gap fewer than there are buttons: 3 buttons of 88 with gaps of 7 take 264 + 14
    // = 278. Without buttons the formula would give a negative width, hence the separate case.
    const int groupWidth = count == 0 ? 0 : count * buttonWidth + (count - 1) * buttonSpacing;
    const int clientWidth = std::max(iconTextWidth, groupWidth) + 2 * marginX;
    const int clientHeight = iconTextHeight + buttonHeight + spacingY + 2 * marginY;
    form->SetBounds(0, 0, clientWidth, clientHeight);
    CentreOnScreen(*form);
    if (icon) {
        form->Image = Place<TPaintBox>(form.get(), form.get(), marginX, marginY, 32, 32);
        form->Image->SetName(u"Image");
        TPaintBox* image = form->Image;
        // Runs when the box is painted, after this function has returned, so the pointer and the
        // type are captured by value.
        image->OnPaint = [image, type](TObject*) { DrawIcon(image->Canvas(), type); };
    }
    // Turned off before the caption is set, so that the label keeps the limited size given below.
    label.SetAutoSize(false);
    label.SetCaption(message);
    // The difference is the icon's width and its gap, or 0 without an icon, so the text starts to
    // the right of the icon.
    label.SetBounds(marginX + iconTextWidth - textWidth, marginY, textWidth, textHeight);
    // If the set holds none of the three, mbRetry matches no button below and there is no default.
    // Yes and No together give Yes as default and No as cancel; OK alone is both.
    const TMsgDlgBtn defaultButton = buttons.count(TMsgDlgBtn::mbOK)    ? TMsgDlgBtn::mbOK
                                     : buttons.count(TMsgDlgBtn::mbYes) ? TMsgDlgBtn::mbYes
                                                                        : TMsgDlgBtn::mbRetry;
    const TMsgDlgBtn cancelButton = buttons.count(TMsgDlgBtn::mbCancel) ? TMsgDlgBtn::mbCancel
                                    : buttons.count(TMsgDlgBtn::mbNo)   ? TMsgDlgBtn::mbNo
                                                                        : TMsgDlgBtn::mbOK;
    // Centres the row, which matters when the message is wider than the buttons.
    int x = (clientWidth - groupWidth) / 2;
    const int y = iconTextHeight + marginY + spacingY;
    for (TMsgDlgBtn button : buttons) {
        const TButtonInfo& info = InfoOf(button);
        auto* control = Captioned<TUcButton>(form.get(), form.get(), info.Caption, x, y,
                                             buttonWidth, buttonHeight);
        control->SetName(info.Name);
        control->ModalResult = info.Result;
        control->Default = button == defaultButton;
        control->Cancel = button == cancelButton;
        control->TabStop = true;
        // Kept in the order of the row, which CopyText follows.
        form->Buttons.push_back(control);
        x += buttonWidth + buttonSpacing;
    }
    return form.release();
}

TModalResult WideMessageDlgPosHelp(const WideString& message, TMsgDlgType type,
                                   const TMsgDlgButtons& buttons, int helpContext, int x, int y,
                                   const WideString& helpFile) {
    std::unique_ptr<TUcMessageForm> form(WideCreateMessageDialog(message, type, buttons));
    form->HelpContext = helpContext;
    form->HelpFile = helpFile;
    // A negative coordinate leaves that direction as the builder centred it: x = 100 with y = -1
    // moves the box only sideways.
    if (x >= 0) form->SetLeft(x);
    if (y >= 0) form->SetTop(y);
    if (x < 0 && y < 0) CentreOnScreen(*form);
    return form->ShowModal();
}

TModalResult WideMessageDlg(const WideString& message, TMsgDlgType type,
                            const TMsgDlgButtons& buttons, int helpContext) {
    return WideMessageDlgPosHelp(message, type, buttons, helpContext, -1, -1, u"");
}

TModalResult WideMessageDlgPos(const WideString& message, TMsgDlgType type,
                               const TMsgDlgButtons& buttons, int helpContext, int x, int y) {
    return WideMessageDlgPosHelp(message, type, buttons, helpContext, x, y, u"");
}

void WideShowMessage(const WideString& message) { WideShowMessagePos(message, -1, -1); }

void WideShowMessagePos(const WideString& message, int x, int y) {
    // A custom message has no icon and takes the application's title as its caption.
    WideMessageDlgPos(message, TMsgDlgType::mtCustom, {TMsgDlgBtn::mbOK}, 0, x, y);
}

void WideShowMessageFmt(const WideString& format, std::initializer_list<TVarRec> args) {
    WideShowMessage(WideFormat(format, args));
}

bool WideInputQuery(const WideString& caption, const WideString& prompt, WideString& value) {
    TUcForm form(nullptr);
    form.SetBorderStyle(TFormBorderStyle::bsDialog);
    form.SetCaption(caption);
    auto* label = new TUcLabel(&form);
    label->SetParent(&form);
    const TDialogUnits du = UnitsOf(label->Canvas());
    // The height of 100 is provisional; the real one is set once the buttons have their place.
    form.SetBounds(0, 0, du.X(180), 100);
    label->SetWordWrap(true);
    label->SetAutoSize(false);
    // 164 units is the form's 180 less a margin of 8 on each side.
    TRect room{0, 0, du.X(164), 0};
    label->Canvas().DrawText(prompt, room, DT_CALCRECT | DT_WORDBREAK | DT_EXPANDTABS);
    label->SetCaption(prompt);
    // A prompt taller than the screen is cut, so the edit and buttons below it stay on it.
    const int tallest = std::max(0, Screen->Height() - du.Y(8) - du.Y(12) - du.Y(14) - 33);
    label->SetBounds(du.X(8), du.Y(8), std::min(room.Right, du.X(164)),
                     std::min(room.Bottom, tallest));
    auto* edit = Place<TUcEdit>(&form, &form, du.X(8), label->Top() + label->Height() + 5,
                                du.X(164), du.Y(12));
    edit->SetMaxLength(255);
    edit->SetText(value);
    edit->TabStop = true;
    const int buttonTop = edit->Top() + edit->Height() + 15;
    // The pair is centred in the 180 units: OK covers 38 to 88, a gap of 4 follows, and Annuler
    // covers 92 to 142, leaving 38 on the right.
    auto* ok = Captioned<TUcButton>(&form, &form, u"OK", du.X(38), buttonTop, du.X(50), du.Y(14));
    ok->ModalResult = mrOk;
    ok->Default = true;
    ok->TabStop = true;
    auto* cancel =
        Captioned<TUcButton>(&form, &form, u"Annuler", du.X(92), buttonTop, du.X(50), du.Y(14));
    cancel->ModalResult = mrCancel;
    cancel->Cancel = true;
    cancel->TabStop = true;
    form.SetHeight(ok->Top() + ok->Height() + 13);
    CentreOnScreen(form);
    form.SetActiveControl(edit);
    // With the whole value selected, typing replaces it at once.
    edit->SelectAll();
    // Any other way of closing the box leaves the caller's value as it was.
    if (form.ShowModal() != mrOk) return false;
    value = edit->Text();
    return true;
}

WideString WideInputBox(const WideString& caption, const WideString& prompt,
                        const WideString& defaultValue) {
    WideString value = defaultValue;
    return WideInputQuery(caption, prompt, value) ? value : defaultValue;
}

bool WidePromptForFileName(WideString& fileName, const WideString& filter,
                           const WideString& defaultExt, const WideString& title,
                           const WideString& initialDir, bool saveDialog) {
    // The save dialog is held as an open dialog, so both kinds share the settings below.
    std::unique_ptr<TUcOpenDialog> dialog = saveDialog ? std::make_unique<TUcSaveDialog>(nullptr)
                                                       : std::make_unique<TUcOpenDialog>(nullptr);
    if (saveDialog) dialog->Options |= ofOverwritePrompt;
    dialog->Title = title;
    dialog->DefaultExt = defaultExt;
    dialog->Filter = filter.empty() ? WideString(u"Tous les fichiers (*.*)|*.*") : filter;
    dialog->SetInitialDir(initialDir);
    dialog->FileName = fileName;
    // Cancelling keeps the caller's file name.
    if (!dialog->ExecuteWide()) return false;
    fileName = dialog->FileName;
    return true;
}
