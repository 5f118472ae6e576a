#include "dialogs/kv_dialog_edit.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "dialogs/kv_dialog_res.h"
#include "foundation/number_text.h"
#include "foundation/text_utils.h"
#include "platform/ui/application.h"
#include "platform/ui/timer.h"
#include "png/png_object.h"
#include "racedb/kv_message.h"

TKVDialogEdit::TKVDialogEdit(TComponent* owner) : TUcForm(owner) {
    SetBorderStyle(TFormBorderStyle::bsNone);
    SetBounds(0, 0, 242, 91);
    SetColor(clInfoBk);
    Label = new TUcLabel(this);
    Label->SetParent(this);
    Label->SetBounds(8, 7, 220, 13);
    Label->SetTransparent(true);
    Shape = new TShape(this);
    Shape->SetParent(this);
    Shape->SetBounds(204, 24, 25, 25);
    Shape->Brush().SetColor(clRed);
    Shape->SetVisible(false);
    EditNum = new TUcEdit(this);
    EditNum->SetParent(this);
    EditNum->SetBounds(8, 26, 222, 21);
    CB = new TKVComboBox(this);
    CB->SetParent(this);
    CB->SetBounds(8, 26, 222, 21);
    CB->SetVisible(false);
    BtnOk = new TKVButton(this);
    BtnOk->SetParent(this);
    BtnOk->SetBounds(69, 55, 76, 22);
    BtnOk->SetCaption(GetCommonMessage(1, u"Ok"));
    BtnOk->Default = true;
    BtnOk->OnClick = [this](TObject*) { SetModalResult(mrOk); };
    BtnCancel = new TKVButton(this);
    BtnCancel->SetParent(this);
    BtnCancel->SetBounds(149, 55, 80, 22);
    BtnCancel->SetCaption(GetCommonMessage(2, u"Annuler"));
    BtnCancel->OnClick = [this](TObject*) { SetModalResult(mrCancel); };
    TPNGObject ok;
    TPNGObject cancel;
    CopyDialogGlyphs(&ok, &cancel);
    BtnOk->SetPngImage(&ok);
    BtnCancel->SetPngImage(&cancel);
    SetActiveControl(EditNum);
    FApplicationEvents = new TApplicationEvents(this);
    FApplicationEvents->OnShortCut = [this](TWMKey& message, bool& handled) {
        ApplicationEventsShortCut(message, handled);
    };
    FTimer = new TTimer(this);
    FTimer->SetInterval(400);
    FTimer->OnTimer = [this](TObject* sender) { TimerTimer(sender); };
}

TKVDialogEdit::~TKVDialogEdit() = default;

void TKVDialogEdit::SetNumber(int32_t value, int32_t decimals, int32_t minimum, int32_t maximum) {
    FDecimals = std::clamp(decimals, 0, 9);
    FMinimum = std::min(minimum, maximum);
    FMaximum = std::max(minimum, maximum);
    value = std::clamp(value, FMinimum, FMaximum);
    // As the number editor shows it: 0 is an empty field.
    EditNum->SetText(value == 0 ? WideString() : Utf8ToWide(FormatFixed(value, FDecimals)));
}

int32_t TKVDialogEdit::Number() const {
    const double number = ParseDecimal(WideToUtf8(EditNum->Text()));
    const double scaled = number * std::pow(10.0, FDecimals);
    return std::clamp(RoundToInt(scaled), FMinimum, FMaximum);
}

void TKVDialogEdit::SetBlink() {
    FBlink = true;
    EditNum->SetWidth(EditNum->Width() - 30);
}

void TKVDialogEdit::SetChoices(const std::map<int32_t, WideString>& items, int32_t preselected) {
    EditNum->SetVisible(false);
    CB->SetVisible(true);
    SetActiveControl(CB);
    CB->ClearItems();
    for (const auto& [itemValue, text] : items)
        CB->SetItem(itemValue, text);
    // Nothing is chosen for 0; a value not in the list shows the first item.
    if (preselected == 0)
        CB->SetItemIndex(-1);
    else
        CB->SetValue(preselected);
}

int32_t TKVDialogEdit::Choice() const { return CB->GetValue(); }

void TKVDialogEdit::Place(const WideString& prompt, int32_t left, int32_t top) {
    int width = std::max(250, Label->Canvas().TextWidth(prompt) + 24);
    if (CB->Visible())
        for (const WideString& item : CB->Items())
            width = std::max(width, Label->Canvas().TextWidth(item) + 50);
    Label->SetCaption(prompt);
    // The controls on the right keep their distance to the right edge.
    const int grow = width - Width();
    for (TControl* control : {static_cast<TControl*>(Shape), static_cast<TControl*>(BtnOk),
                              static_cast<TControl*>(BtnCancel)})
        control->SetLeft(control->Left() + grow);
    EditNum->SetWidth(EditNum->Width() + grow);
    CB->SetWidth(CB->Width() + grow);
    SetWidth(width);
    if (left != 0 || top != 0)
        SetBounds(left, top, Width(), Height());
    else
        SetBounds((Screen->Width() - Width()) / 2, (Screen->Height() - Height()) / 2, Width(),
                  Height());
}

void TKVDialogEdit::TimerTimer(TObject*) {
    if (FBlink) Shape->SetVisible(!Shape->Visible());
}

void TKVDialogEdit::ApplicationEventsShortCut(TWMKey& message, bool&) {
    if (message.CharCode == VK_RETURN) SetModalResult(mrOk);
    if (message.CharCode == VK_ESCAPE) SetModalResult(mrCancel);
    // The box answers its keys alone: the other events objects do not see them.
    FApplicationEvents->CancelDispatch();
}

bool InputNumber(int32_t& value, const WideString& prompt, int32_t initial, int32_t decimals,
                 int32_t minimum, int32_t maximum, int32_t left, int32_t top, bool blink) {
    auto box = std::make_unique<TKVDialogEdit>(nullptr);
    box->SetNumber(initial, decimals, minimum, maximum);
    if (blink) box->SetBlink();
    box->Place(prompt, left, top);
    if (box->ShowModal() != mrOk) return false;
    value = box->Number();
    return true;
}

bool InputInteger(int32_t& value, const WideString& prompt, int32_t initial, int32_t left,
                  int32_t top, bool blink) {
    return InputNumber(value, prompt, initial, 0, -9999999, 9999999, left, top, blink);
}

bool InputChoice(int32_t& value, const WideString& prompt, int32_t preselected,
                 const std::map<int32_t, WideString>& items, int32_t left, int32_t top) {
    auto box = std::make_unique<TKVDialogEdit>(nullptr);
    box->SetChoices(items, preselected);
    box->Place(prompt, left, top);
    if (box->ShowModal() != mrOk) return false;
    value = box->Choice();
    return true;
}
