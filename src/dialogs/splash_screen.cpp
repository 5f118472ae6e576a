#include "dialogs/splash_screen.h"

#include <memory>

#include "platform/rtl/clock.h"
#include "platform/ui/application.h"
#include "platform/ui/timer.h"

namespace {

TUcLabel* MakeLabel(TKVDialogCopyright* box, int left, int top, int height, TColor color) {
    auto* label = new TUcLabel(box);
    label->SetParent(box);
    label->SetAutoSize(false);
    label->SetTransparent(true);
    label->SetBounds(left, top, 318, height + 6);
    label->Font().SetName(u"Arial");
    label->Font().SetHeight(-height);
    label->Font().SetColor(color);
    return label;
}

} // namespace

TKVDialogCopyright::TKVDialogCopyright(TComponent* owner, uint32_t autoCloseMs)
    : TUcForm(owner), FCreated(GetTickCount()), FAutoCloseMs(autoCloseMs) {
    SetBorderStyle(TFormBorderStyle::bsNone);
    SetColor(clWhite);
    DoubleBuffered = true;
    // Only the top part of the box shows without credits.
    SetBounds((Screen->Width() - 352) / 2, (Screen->Height() - 157) / 2, 352, 157);
    Software = MakeLabel(this, 16, 11, 17, clBlack);
    Version = MakeLabel(this, 12, 41, 15, clBlack);
    Comments = MakeLabel(this, 33, 72, 11, clNavy);
    Copyright = MakeLabel(this, 14, 96, 16, clBlack);
    FTimer = new TTimer(this);
    FTimer->SetInterval(10);
    FTimer->OnTimer = [this](TObject* sender) { TimerTimer(sender); };
}

TKVDialogCopyright::~TKVDialogCopyright() = default;

void TKVDialogCopyright::TimerTimer(TObject*) {
    if (FInTimer) return;
    FInTimer = true;
    const auto elapsed = static_cast<int32_t>(GetTickCount() - FCreated);
    if (FAutoCloseMs != 0 && elapsed > static_cast<int32_t>(FAutoCloseMs)) Close();
    FInTimer = false;
}

void ShowSplashScreen(const WideString& name, const WideString& version, const WideString& date,
                      const WideString& comments, const WideString& copyright, bool /*showLogos*/,
                      bool /*checkVersion*/) {
    auto box = std::make_unique<TKVDialogCopyright>(nullptr, 2000);
    box->Software->SetCaption(name);
    box->Version->SetCaption(u"Version " + version + u" - " + date);
    box->Comments->SetCaption(comments);
    box->Copyright->SetCaption(copyright);
    box->ShowModal();
}
