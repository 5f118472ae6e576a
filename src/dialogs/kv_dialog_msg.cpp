/*
 * Builds the modal message box and wraps it in functions that ask a question or tell something.
 * The constructor makes the controls once; Prepare then fits size, heading, text and buttons to a
 * kind, and can run again because it resets what an earlier call left. The kind it stores is read
 * later by PaintImage, and the button visibility it sets is read by FormShow. AskQuestion and Tell
 * own the box for the length of one modal call.
 */
#include "dialogs/kv_dialog_msg.h"

#include <algorithm>
#include <memory>

#include "dialogs/box_placement.h"
#include "foundation/text_utils.h"
#include "platform/rtl/clock.h"
#include "platform/ui/application.h"
#include "platform/ui/timer.h"
#include "racedb/translation_store.h"

namespace {

constexpr int kWidth = 361;
// At this height the text area is 128 - 29 - (39 + 8) = 52 px, which is four lines of 13 px.
constexpr int kDesignHeight = 128;
constexpr int kBandHeight = 39;
constexpr int kSpacer = 8;
constexpr int kButtonRow = 29;

struct TKindLook {
    int32_t Heading;
    const char16_t* HeadingText;
    // A TColor holds blue in its high byte and red in its low one, so 0x0000D0 is a red disc.
    TColor Disc;
    const char16_t* Glyph;
};

TKindLook LookOf(TKVMsgKind kind) {
    switch (kind) {
    case TKVMsgKind::Question:
        return {64, u"Question", 0xC06000, u"?"};
    case TKVMsgKind::QuestionAttention:
        return {65, u"Question (Attention)", 0x00C0F0, u"!"};
    case TKVMsgKind::Information:
        return {60, u"Information", 0xC06000, u"i"};
    case TKVMsgKind::Warning:
        return {62, u"Avertissement", 0x00C0F0, u"!"};
    case TKVMsgKind::Error:
        return {63, u"Erreur", 0x0000D0, u"X"};
    }
    // Reached only by a value outside the enumerators, which then looks like Information.
    return {60, u"Information", 0xC06000, u"i"};
}

// The form owns the button and frees it. A click ends the modal box with the given result. The
// button starts hidden, and its top of 1 is provisional: Prepare moves it to the button row and
// shows the ones the kind needs.
TButton* MakeButton(TForm* form, int left, const char16_t* caption, TModalResult result) {
    auto* button = new TButton(form);
    button->SetParent(form);
    button->SetBounds(left, 1, 80, 27);
    button->Font().SetName(u"Microsoft Sans Serif");
    button->Font().SetHeight(-11);
    button->SetCaption(caption);
    button->ModalResult = result;
    button->SetVisible(false);
    return button;
}

bool AskQuestion(TKVMsgKind kind, const WideString& text) {
    auto box = std::make_unique<TKVDialogMsg>(nullptr, kind == TKVMsgKind::QuestionAttention, 0);
    box->Prepare(kind, text);
    // Closing the box without a button gives another result than mrYes, so it counts as a no.
    return box->ShowModal() == mrYes;
}

// In the middle of the screen, or of the window given.
void Tell(TKVMsgKind kind, const WideString& text, const TControl* over = nullptr) {
    auto box = std::make_unique<TKVDialogMsg>(nullptr, false, 0);
    box->Prepare(kind, text);
    // Must follow Prepare, which centres the box on the screen and would undo this placement.
    if (over) CentreBoxOver(*box, *over);
    box->ShowModal();
}

} // namespace

TKVDialogMsg::TKVDialogMsg(TComponent* owner, bool focusNo, uint32_t closeTick)
    : TUcForm(owner), FCloseTick(closeTick), FFocusNo(focusNo) {
    SetBorderStyle(TFormBorderStyle::bsDialog);
    Panel1 = new TCustomControl(this);
    Panel1->SetParent(this);
    Panel1->SetColor(clWhite);
    Panel1->TabStop = false;
    Image = new TPaintBox(this);
    Image->SetParent(Panel1);
    Image->SetBounds(0, 1, 44, 38);
    Image->OnPaint = [this](TObject*) { PaintImage(); };
    Label = new TUcLabel(this);
    Label->SetParent(Panel1);
    Label->SetAutoSize(false);
    Label->SetBounds(50, 0, 311, kBandHeight);
    Label->SetColor(clWhite);
    Label->Font().SetName(u"Arial");
    Label->Font().SetHeight(-16);
    Label->Font().SetStyle(TFontStyles{TFontStyle::fsBold});
    Label->SetLayout(TTextLayout::tlCenter);
    StaticText = new TUcStaticText(this);
    StaticText->SetParent(this);
    StaticText->SetAutoSize(false);
    StaticText->SetAlignment(TAlignment::taCenter);
    StaticText->ShowAccelChar = false; // a message shows its "&" (a file name may hold one)
    StaticText->Font().SetName(u"Microsoft Sans Serif");
    StaticText->Font().SetHeight(-11);
    ScrollText = new TUcMemo(this);
    ScrollText->SetParent(this);
    ScrollText->SetVisible(false);
    ScrollText->SetReadOnly(true);
    ScrollText->SetBorderStyle(TBorderStyle::bsNone);
    ScrollText->SetScrollBars(TScrollStyle::ssVertical);
    ScrollText->SetAlignment(TAlignment::taCenter);
    ScrollText->SetColor(clBtnFace);
    ScrollText->TabStop = false;
    Button0 = MakeButton(this, 140, u"Ok", mrOk);
    Button1 = MakeButton(this, 88, u"Oui", mrYes);
    Button2 = MakeButton(this, 197, u"Non", mrNo);
    Button3 = MakeButton(this, 4, u"Oui pour tous", 10);
    Button4 = MakeButton(this, 280, u"Non pour tous", 9);
    auto* timer = new TTimer(this);
    timer->SetInterval(100);
    timer->OnTimer = [this](TObject* sender) { TimerTimer(sender); };
    OnShow = [this](TObject*) { FormShow(); };
    // Has to stay last: Prepare uses the labels, the text controls and all five buttons. It leaves
    // a valid empty Information box until the caller prepares its own.
    Prepare(TKVMsgKind::Information, WideString());
}

void TKVDialogMsg::Prepare(TKVMsgKind kind, const WideString& text) {
    FKind = kind;
    const int64_t lines = CountWideLines(text);
    // Five lines give 5 * 13 + 89 = 154 px, a text area of 78 px, so one line more than counted.
    // The minimum is taken in 64 bits, before the cast, so a huge line count cannot overflow the
    // int.
    const int height = static_cast<int>(
        std::min<int64_t>(lines > 3 ? lines * 13 + 89 : kDesignHeight, Screen->Height()));
    SetBounds((Screen->Width() - kWidth) / 2, (Screen->Height() - height) / 2, kWidth, height);
    Panel1->SetBounds(0, 0, kWidth, kBandHeight);
    const int textTop = kBandHeight + kSpacer;
    // On a screen lower than the band, spacer and button row together the area becomes empty
    // rather than negative.
    const TRect textArea = Bounds(0, textTop, kWidth, std::max(0, height - kButtonRow - textTop));
    StaticText->SetBounds(textArea.Left, textArea.Top, textArea.Right - textArea.Left,
                          textArea.Bottom - textArea.Top);
    ScrollText->SetBounds(textArea.Left, textArea.Top, textArea.Right - textArea.Left,
                          textArea.Bottom - textArea.Top);
    // Both text controls cover the same area, and exactly one of them is visible. The memo is
    // emptied when the text fits, so it keeps nothing from an earlier call.
    const bool fits = TextFits(text, textArea.Bottom - textArea.Top);
    StaticText->SetVisible(fits);
    ScrollText->SetVisible(!fits);
    ScrollText->SetText(fits ? WideString() : text);
    // All are hidden first, so a box prepared before as a question does not keep "Oui" and "Non"
    // beside "Ok".
    for (TButton* button : {Button0, Button1, Button2, Button3, Button4}) {
        button->SetTop(height - kButtonRow + 1);
        button->SetVisible(false);
    }
    SetCaption(Application->Title);
    const TKindLook look = LookOf(kind);
    Label->SetCaption(GetCommonMessage(look.Heading, look.HeadingText));
    StaticText->SetCaption(text);
    if (kind == TKVMsgKind::Question || kind == TKVMsgKind::QuestionAttention) {
        Button1->SetCaption(GetCommonMessage(66, u"Oui"));
        Button2->SetCaption(GetCommonMessage(67, u"Non"));
        Button1->SetVisible(true);
        Button2->SetVisible(true);
    } else {
        Button0->SetCaption(GetCommonMessage(1, u"Ok"));
        Button0->SetVisible(true);
    }
    // The picture is drawn from FKind at paint time, so a changed kind shows only after a repaint.
    Image->Invalidate();
}

bool TKVDialogMsg::TextFits(const WideString& text, int height) {
    TCanvas& canvas = StaticText->Canvas();
    // The canvas must measure with the font the text is shown in. DT_CALCRECT only measures, and
    // DT_NOPREFIX counts each "&" as a character, in line with ShowAccelChar being off.
    canvas.Font().Assign(&StaticText->Font());
    // Measuring widens the rectangle for a word longer than a line.
    TRect rect{0, 0, kWidth, 0};
    const int needed =
        canvas.DrawText(text, rect, DT_CALCRECT | DT_WORDBREAK | DT_CENTER | DT_NOPREFIX);
    // The height alone is not enough: one unbroken word 400 px wide needs a single line but
    // exceeds the 361 px, so it goes to the scrolling view.
    return needed <= height && rect.Right - rect.Left <= kWidth;
}

void TKVDialogMsg::FormShow() {
    // Tested when the box is shown, not in the constructor, because Prepare decides whether "Non"
    // is visible.
    if (!Button2->Visible() || !FFocusNo) return;
    // The focused button answers Enter.
    Button2->Default = true;
    SetActiveControl(Button2);
}

void TKVDialogMsg::PaintImage() {
    const TKindLook look = LookOf(FKind);
    TCanvas& canvas = Image->Canvas();
    canvas.Pen().SetColor(look.Disc);
    canvas.Brush().SetColor(look.Disc);
    canvas.Ellipse(TRect{6, 3, 38, 35});
    canvas.Font().SetName(u"Arial");
    canvas.Font().SetHeight(-22);
    canvas.Font().SetStyle(TFontStyles{TFontStyle::fsBold});
    canvas.Font().SetColor(clWhite);
    // Set after the disc is filled, so that the glyph is drawn without a background box of its
    // own.
    canvas.Brush().SetStyle(TBrushStyle::bsClear);
    const TSize size = canvas.TextExtent(look.Glyph);
    // The disc spans 6 to 38 across and 3 to 35 down, so its centre is (22, 19); half the glyph's
    // size is taken off to centre it there.
    canvas.TextOut(22 - size.cx / 2, 19 - size.cy / 2, look.Glyph);
}

void TKVDialogMsg::TimerTimer(TObject*) {
    // By signed difference: a deadline just past the tick's wrap at 2^32 is
    // still ahead, not long gone.
    if (FCloseTick != 0 && static_cast<int32_t>(GetTickCount() - FCloseTick) > 0) Close();
}

bool ShowQuestion(const WideString& text) { return AskQuestion(TKVMsgKind::Question, text); }

bool ShowQuestionAttention(const WideString& text) {
    return AskQuestion(TKVMsgKind::QuestionAttention, text);
}

void ShowInformation(const WideString& text) { Tell(TKVMsgKind::Information, text); }

void ShowInformationOver(const TControl& window, const WideString& text) {
    Tell(TKVMsgKind::Information, text, &window);
}

void ShowWarning(const WideString& text) { Tell(TKVMsgKind::Warning, text); }

void ShowError(const WideString& text) { Tell(TKVMsgKind::Error, text); }
