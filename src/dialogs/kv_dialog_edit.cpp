/*
 * Builds one form that holds every kind of editor, stacked at the same place and hidden, and runs
 * it for the input functions at the end. SetNumber or SetChoices reveals the editor needed, then
 * Place sizes and positions the box around it, the modal loop runs, and the value is read only
 * after OK. The editor has to be revealed before Place, which measures the list's texts only when
 * the list is visible. Keys and buttons both end the box through its modal result.
 */
#include "dialogs/kv_dialog_edit.h"

#include <algorithm>
#include <memory>

#include "dialogs/box_placement.h"
#include "dialogs/component_names.h"
#include "dialogs/kv_dialog_res.h"
#include "platform/ui/application.h"
#include "platform/ui/timer.h"
#include "png/png_object.h"
#include "racedb/translation_store.h"

namespace {

constexpr int kEditBoxWidth = 242;
constexpr int kEditBoxHeight = 91;
constexpr int kEditMargin = 8;
// Editors span 26 to 47, which leaves 8 pixels above the buttons at 55.
constexpr int kEditorTop = 26;
// The buttons' row: the room right of Cancel and between the buttons.
constexpr int kButtonsRight = 13;
constexpr int kButtonsGap = 4;
// The prompt's view: three lines of text and its frame.
constexpr int kPromptViewTop = 4;
constexpr int kPromptViewHeight = 48;

} // namespace

// The form is both owner and parent of the editor, so nothing else has to delete it. The left and
// right anchors make it widen with the box when Place sets the width.
template <typename T> T* TKVDialogEdit::MakeEditor(int width) {
    auto* editor = new T(this);
    editor->SetParent(this);
    editor->SetBounds(kEditMargin, kEditorTop, width, 21);
    editor->SetAnchors(TAnchors{.Left = true, .Top = true, .Right = true, .Bottom = false});
    editor->SetVisible(false);
    return editor;
}

TKVDialogEdit::TKVDialogEdit(TComponent* owner) : TUcForm(owner) {
    SetBorderStyle(TFormBorderStyle::bsNone);
    SetBounds(0, 0, kEditBoxWidth, kEditBoxHeight);
    SetColor(clInfoBk);
    // First, so that the label and the marker paint over it.
    Panel1 = new TPaintBox(this);
    Panel1->SetParent(this);
    Panel1->SetAlign(TAlign::alClient);
    Panel1->OnPaint = [this](TObject*) { PaintFace(); };
    Label = new TUcLabel(this);
    Label->SetParent(this);
    Label->SetBounds(kEditMargin, 7, 220, 13);
    Label->SetTransparent(true);
    Shape = new TShape(this);
    Shape->SetParent(this);
    // This lies over the right end of the editors, which reach 230. SetBlink makes room for it.
    Shape->SetBounds(204, 24, 25, 25);
    Shape->Brush().SetColor(clRed);
    Shape->SetAnchors(TAnchors{.Left = false, .Top = true, .Right = true, .Bottom = false});
    Shape->SetVisible(false);
    Memo = MakeEditor<TKVMemo>(220);
    Memo->SetAnchors(TAnchors{.Left = true, .Top = true, .Right = true, .Bottom = true});
    EditNum = MakeEditor<TKVEditNum>(222);
    // Starting bounds only; SetNumber replaces them with the caller's.
    EditNum->SetMinimum(-9999999);
    EditNum->SetMaximum(9999999);
    EditNum->SetDisplayZero(false);
    EditDate = MakeEditor<TKVEditDate>(222);
    EditTime = MakeEditor<TKVEditTime>(222);
    EditTime->SetTimeFormat("HHMMSSdcm");
    EditAlpha = MakeEditor<TUcEdit>(222);
    CB = MakeEditor<TKVComboBox>(222);
    BtnOk = new TKVButton(this);
    BtnOk->SetParent(this);
    BtnOk->SetBounds(69, 55, 76, 22);
    BtnOk->SetAnchors(TAnchors{.Left = false, .Top = false, .Right = true, .Bottom = true});
    BtnOk->SetCaption(GetCommonMessage(1, u"Ok"));
    BtnOk->Default = true;
    BtnOk->OnClick = [this](TObject*) { SetModalResult(mrOk); };
    BtnCancel = new TKVButton(this);
    BtnCancel->SetParent(this);
    // Same right-hand layout as FitButtons computes: 149 + 80 = 229, which is 242 less the 13 at
    // the right, and Ok ends at 145, 4 before Cancel.
    BtnCancel->SetBounds(149, 55, 80, 22);
    BtnCancel->SetAnchors(TAnchors{.Left = false, .Top = false, .Right = true, .Bottom = true});
    BtnCancel->SetCaption(GetCommonMessage(2, u"Annuler"));
    BtnCancel->OnClick = [this](TObject*) { SetModalResult(mrCancel); };
    TPNGObject ok;
    TPNGObject cancel;
    CopyDialogGlyphs(&ok, &cancel);
    BtnOk->SetPngImage(&ok);
    BtnCancel->SetPngImage(&cancel);
    PromptView = new TUcMemo(this);
    PromptView->SetParent(this);
    PromptView->SetVisible(false);
    PromptView->SetReadOnly(true);
    PromptView->SetBorderStyle(TBorderStyle::bsNone);
    PromptView->SetScrollBars(TScrollStyle::ssVertical);
    PromptView->SetColor(clInfoBk);
    PromptView->TabStop = false;
    FApplicationEvents = new TApplicationEvents(this);
    FApplicationEvents->OnShortCut = [this](TWMKey& message, bool& handled) {
        ApplicationEventsShortCut(message, handled);
    };
    // Made for every box, blinking or not; the handler checks FBlink.
    FTimer = new TTimer(this);
    FTimer->SetInterval(400);
    FTimer->OnTimer = [this](TObject* sender) { TimerTimer(sender); };
    OnShow = [this](TObject* sender) { UcFormShow(sender); };
    NameComponents({{Label, u"Label"},
                    {EditNum, u"EditNum"},
                    {EditDate, u"EditDate"},
                    {EditTime, u"EditTime"},
                    {EditAlpha, u"EditAlpha"},
                    {CB, u"CB"},
                    {Memo, u"Memo"},
                    {BtnOk, u"BtnOk"},
                    {BtnCancel, u"BtnCancel"}});
}

TKVDialogEdit::~TKVDialogEdit() = default;

// The value goes in last, so it meets the caller's decimals and bounds and not those left from the
// constructor.
void TKVDialogEdit::SetNumber(int32_t value, int32_t decimals, int32_t minimum, int32_t maximum) {
    EditNum->SetVisible(true);
    EditNum->SetDecimal(decimals);
    EditNum->SetMinimum(minimum);
    EditNum->SetMaximum(maximum);
    EditNum->SetValue(value);
}

int32_t TKVDialogEdit::Number() const { return EditNum->GetValue(); }

void TKVDialogEdit::SetBlink() {
    FBlink = true;
    // The editor goes from 8..230 to 8..200, clear of the marker that starts at 204.
    EditNum->SetWidth(EditNum->Width() - 30);
}

void TKVDialogEdit::SetChoices(const std::map<int32_t, WideString>& items, int32_t preselected) {
    CB->SetVisible(true);
    // Clearing first lets a second call replace the list instead of adding to it.
    CB->ClearItems();
    for (const auto& [itemValue, text] : items)
        CB->SetItem(itemValue, text);
    // Nothing is chosen for 0; a value not in the list shows the first item.
    if (preselected == 0)
        CB->SetItemIndex(-1);
    else
        CB->SetValue(preselected);
}

// 0 stands for no choice, so an item numbered 0 would read the same.
int32_t TKVDialogEdit::Choice() const { return CB->GetValue(); }

// Only the point (0, 0) asks for centring; (0, 5) is a real position. A point is clamped so that
// the whole box shows: on a screen 1024 wide, a box of 250 asked for at 900 lands at 774. The
// inner max with 0 keeps the upper limit from falling below the lower one, which std::clamp
// requires.
void TKVDialogEdit::Place(const WideString& prompt, int32_t left, int32_t top) {
    const int promptWidth = Label->Canvas().TextWidth(prompt);
    int width = std::max(250, promptWidth + 24);
    if (CB->Visible())
        for (const WideString& item : CB->Items())
            width = std::max(width, Label->Canvas().TextWidth(item) + 50);
    // Captions vary with the language, so the row is measured. Widths of 76 and 80 need 8 + 76 + 4
    // + 80 + 13 = 181, below the minimum of 250; longer captions can widen the box.
    const int okWidth = BtnOk->FittingWidth();
    const int cancelWidth = BtnCancel->FittingWidth();
    width = std::max(width, kEditMargin + okWidth + kButtonsGap + cancelWidth + kButtonsRight);
    // Applied last, so the screen's width wins over the prompt, the list and the buttons.
    width = std::min(width, Screen->Width());
    Label->SetCaption(prompt);
    // The anchors keep the marker and the buttons at the right edge and
    // stretch the editors.
    SetWidth(width);
    // Needs the new width, because it places the buttons from the client area's right edge.
    FitButtons(okWidth, cancelWidth);
    // True only when the screen cut the width: otherwise the width is at least the prompt's plus
    // 24, more than the 16 of margins tested here. It must run before the box is positioned, as it
    // changes the height used for that.
    if (promptWidth > width - 2 * kEditMargin) ShowPromptView(prompt);
    // A point near the screen's edge (a dialog moved down there) would put
    // the editor and the buttons out of sight: the box is moved inside.
    if (left != 0 || top != 0)
        SetBounds(std::clamp(left, 0, std::max(0, Screen->Width() - Width())),
                  std::clamp(top, 0, std::max(0, Screen->Height() - Height())), Width(), Height());
    else
        SetBounds((Screen->Width() - Width()) / 2, (Screen->Height() - Height()) / 2, Width(),
                  Height());
}

// Works from the right edge leftwards. With a client width of 250 and buttons of 76 and 80, Cancel
// starts at 250 - 13 - 80 = 157 and Ok at 157 - 4 - 76 = 77. Tops and heights are kept.
void TKVDialogEdit::FitButtons(int okWidth, int cancelWidth) {
    const int cancelLeft = ClientWidth() - kButtonsRight - cancelWidth;
    BtnCancel->SetBounds(cancelLeft, BtnCancel->Top(), cancelWidth, BtnCancel->Height());
    BtnOk->SetBounds(cancelLeft - kButtonsGap - okWidth, BtnOk->Top(), okWidth, BtnOk->Height());
}

void TKVDialogEdit::ShowPromptView(const WideString& prompt) {
    // 4 + 48 - 22 = 30: the editors move from 26 to 56, 4 pixels under the view, which ends at 52.
    const int below = kPromptViewTop + kPromptViewHeight - (kEditorTop - 4);
    // The buttons follow the bottom edge; what hangs from the top moves down.
    const TRect memo = Memo->BoundsRect();
    // The memo is anchored at top and bottom, so this stretches it; its bounds were saved
    // beforehand for that reason.
    SetHeight(std::min(Height() + below, Screen->Height()));
    for (TControl* control : {static_cast<TControl*>(Shape), static_cast<TControl*>(EditNum),
                              static_cast<TControl*>(EditDate), static_cast<TControl*>(EditTime),
                              static_cast<TControl*>(EditAlpha), static_cast<TControl*>(CB)})
        control->SetTop(control->Top() + below);
    // Restores the memo's saved size, moved down like the other editors.
    Memo->SetBounds(memo.Left, memo.Top + below, memo.Right - memo.Left, memo.Bottom - memo.Top);
    Label->SetVisible(false);
    PromptView->SetBounds(kEditMargin, kPromptViewTop, Width() - 2 * kEditMargin,
                          kPromptViewHeight);
    PromptView->SetText(prompt);
    PromptView->SetVisible(true);
}

// The last column and row are the width and height less 1, so the bevel runs one pixel inside the
// outer line. Highlight on the left and top with shadow on the bottom and right gives the raised
// look.
void TKVDialogEdit::PaintFace() {
    TCanvas& canvas = Panel1->Canvas();
    const int right = Panel1->Width() - 1;
    const int bottom = Panel1->Height() - 1;
    canvas.Brush().SetColor(clInfoBk);
    canvas.FillRect(Panel1->ClientRect());
    // A single line round the box, then a raised bevel inside it.
    canvas.Brush().SetColor(clWindowFrame);
    // FrameRect draws with the brush, not the pen, hence the brush's change of colour after the
    // fill.
    canvas.FrameRect(Panel1->ClientRect());
    canvas.Pen().SetColor(clBtnHighlight);
    canvas.Polyline({{1, bottom - 1}, {1, 1}, {right - 1, 1}});
    canvas.Pen().SetColor(clBtnShadow);
    canvas.Polyline({{1, bottom - 1}, {right - 1, bottom - 1}, {right - 1, 0}});
}

// Done on show because a window that is not yet visible cannot take the focus. Should several
// editors be visible, the last one in this list keeps it.
void TKVDialogEdit::UcFormShow(TObject*) {
    for (TWinControl* editor :
         {static_cast<TWinControl*>(EditAlpha), static_cast<TWinControl*>(EditNum),
          static_cast<TWinControl*>(EditTime), static_cast<TWinControl*>(EditDate),
          static_cast<TWinControl*>(CB)})
        if (editor->Visible()) editor->SetFocus();
}

void TKVDialogEdit::TimerTimer(TObject*) {
    if (FBlink) Shape->SetVisible(!Shape->Visible());
}

void TKVDialogEdit::ApplicationEventsShortCut(TWMKey& message, bool&) {
    // Enter is left to the memo while that is visible, since it starts a new line there; Esc
    // cancels in either case.
    if (message.CharCode == VK_RETURN && !Memo->Visible()) SetModalResult(mrOk);
    if (message.CharCode == VK_ESCAPE) SetModalResult(mrCancel);
    // The box answers its keys alone: the other events objects do not see them.
    FApplicationEvents->CancelDispatch();
}

bool InputNumber(int32_t& value, const WideString& prompt, int32_t initial, int32_t decimals,
                 int32_t minimum, int32_t maximum, int32_t left, int32_t top, bool blink,
                 bool showZero) {
    auto box = std::make_unique<TKVDialogEdit>(nullptr);
    // Set before the value, so that an initial 0 is displayed the way the caller asked.
    box->EditNum->SetDisplayZero(showZero);
    box->SetNumber(initial, decimals, minimum, maximum);
    if (blink) box->SetBlink();
    box->Place(prompt, left, top);
    if (box->ShowModal() != mrOk) return false;
    value = box->Number();
    return true;
}

bool InputInteger(int32_t& value, const WideString& prompt, int32_t initial, int32_t left,
                  int32_t top, bool blink, bool showZero) {
    return InputNumber(value, prompt, initial, 0, -9999999, 9999999, left, top, blink, showZero);
}

bool InputIntegerOver(const TControl& window, int32_t& value, const WideString& prompt,
                      int32_t initial) {
    auto box = std::make_unique<TKVDialogEdit>(nullptr);
    box->SetNumber(initial, 0, -9999999, 9999999);
    box->Place(prompt, 0, 0);
    // Comes after Place, which fixes the final size but centres on the screen; this then moves the
    // box over the window.
    CentreBoxOver(*box, window);
    if (box->ShowModal() != mrOk) return false;
    value = box->Number();
    return true;
}

bool InputChoice(int32_t& value, const WideString& prompt, int32_t preselected,
                 const std::map<int32_t, WideString>& items, int32_t left, int32_t top) {
    auto box = std::make_unique<TKVDialogEdit>(nullptr);
    // Reveals the list, so it has to precede Place for the box to be wide enough for the longest
    // text.
    box->SetChoices(items, preselected);
    box->Place(prompt, left, top);
    if (box->ShowModal() != mrOk) return false;
    value = box->Choice();
    return true;
}
