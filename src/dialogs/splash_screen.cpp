/*
 * Builds and runs one borderless box that is a splash or an about box, depending on whether credit
 * lines are passed in. The constructor makes the controls and measures the credits; a 10 ms timer
 * then works out logo widths and scroll offset from the time elapsed, so late ticks cause no
 * drift, and asks for a repaint. FStartTick is shared by the scrolling, the automatic closing and
 * the drags. Captions are left to the caller, who fills them in between construction and
 * ShowModal.
 */
#include "dialogs/splash_screen.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "controls/kv_button.h"
#include "dialogs/copyright_images.h"
#include "foundation/text_utils.h"
#include "platform/graphics/bitmap.h"
#include "platform/rtl/clock.h"
#include "platform/ui/application.h"
#include "platform/ui/controls/control_builders.h"
#include "platform/ui/controls/graphic_controls.h"
#include "platform/ui/controls/image.h"
#include "platform/ui/controls/panel.h"
#include "platform/ui/controls/web_address.h"
#include "platform/ui/timer.h"
#include "png/png_object.h"
#include "racedb/translation_store.h"

namespace {

// The credits start moving this long after the box is made, one pixel
// every kScrollMs; the logos start growing after their delays and take
// kGrowMs to reach their width.
constexpr int64_t kScrollDelayMs = 1500;
constexpr int64_t kScrollMs = 25;
// The partner's logo grows from 250 to 550 ms and the publisher's from 750 to 1,050 ms, so the
// second starts after the first is done.
constexpr int64_t kPartnerDelayMs = 250;
constexpr int64_t kPublisherDelayMs = 750;
constexpr int64_t kGrowMs = 300;
// Where a credit line's text starts.
constexpr int kCreditLeft = 15;
constexpr int kWidth = 352;
constexpr int kAboutHeight = 494;
// The splash ends with the strip under the logos, 151 + 6 = 157, which is also the top of the
// credits' paint box.
constexpr int kSplashHeight = 157;

// The label is 6 pixels higher than its letters, which leaves room for descenders since it does
// not size itself. The negative font height asks for the height of the characters rather than of
// the whole cell.
TUcLabel* MakeLabel(TWinControl* parent, TComponent* owner, int left, int top, int height,
                    TColor color) {
    auto* label = Place<TUcLabel>(owner, parent, left, top, 318, height + 6);
    label->SetAutoSize(false);
    label->SetTransparent(true);
    label->Font().SetName(u"Arial");
    label->Font().SetHeight(-height);
    label->Font().SetColor(color);
    return label;
}

// Panels are 8 pixels narrower than the box, which leaves the 4-pixel side strips of the frame
// free.
TPanel* MakePanel(TKVDialogCopyright* box, int top, int height) {
    auto* panel = Place<TPanel>(box, box, 4, top, kWidth - 8, height);
    panel->SetBevelOuter(TBevelCut::bvNone);
    panel->SetColor(clWhite);
    return panel;
}

TImage* MakeImage(TComponent* owner, TWinControl* parent, int left, int top, int width, int height,
                  const TGraphic& picture) {
    auto* image = Place<TImage>(owner, parent, left, top, width, height);
    image->SetStretch(true);
    image->Picture().SetGraphic(&picture);
    return image;
}

// The same level goes into red, green and blue: 128 gives 0x808080.
TColor GreyColor(int level) { return static_cast<TColor>(level | (level << 8) | (level << 16)); }

} // namespace

// FStartTick is computed from FMadeTick, which works because FMadeTick is declared first in the
// class; keep that order. The start lies 1,500 ms ahead, so times measured from it are negative at
// first.
TKVDialogCopyright::TKVDialogCopyright(TComponent* owner, const AnsiString& versionToCheck,
                                       uint32_t autoCloseMs, const TKVList2<WideString>& credits)
    : TKVDialog(owner, false, false), FMadeTick(GetTickCount64()),
      FStartTick(FMadeTick + kScrollDelayMs), FAutoCloseMs(autoCloseMs),
      FVersionToCheck(versionToCheck) {
    SetBorderStyle(TFormBorderStyle::bsNone);
    SetColor(clWhite);
    DoubleBuffered = true;
    SetDesignSize(kWidth, kAboutHeight);
    BuildFrame();
    BuildTop();
    BuildLogos();
    PaintBox = Place<TPaintBox>(this, this, 4, 157, kWidth - 8, 334);
    PaintBox->Font().SetName(u"Arial");
    PaintBox->Font().SetHeight(-12);
    PaintBox->OnPaint = [this](TObject*) { PaintBoxPaint(); };
    PaintBox->OnMouseDown = [this](TObject*, TMouseButton, TShiftState, int, int y) {
        PaintBoxMouseDown(y);
    };
    PaintBox->OnMouseMove = [this](TObject*, TShiftState, int, int y) { PaintBoxMouseMove(y); };
    PaintBox->OnMouseUp = [this](TObject*, TMouseButton, TShiftState, int, int) {
        FDragging = false;
    };
    BtnClose = Place<TKVButton>(this, this, 245, 457, 100, 30);
    BtnClose->ModalResult = mrOk;
    BtnClose->SetVisible(false);
    // The credits are measured with the paint box's canvas and font, so this must come after the
    // paint box is made and its font set.
    LayCredits(credits);
    if (!FCredits.empty()) {
        BtnClose->SetCaption(GetCommonMessage(3, u"Fermer"));
        BtnClose->SetVisible(true);
        // The logos were built at full width; from zero, GrowLogo widens them on later ticks. The
        // splash skips this and shows them at full width at once.
        ImageTH->SetWidth(0);
        ImageOxel->SetWidth(0);
        PaintBox->SetAnchors(TAnchors{.Left = true, .Top = true, .Right = false, .Bottom = true});
    } else {
        SetDesignSize(kWidth, kSplashHeight); // only the top part shows
    }
    FTimer = new TTimer(this);
    FTimer->SetInterval(10);
    FTimer->OnTimer = [this](TObject* sender) { TimerTimer(sender); };
}

TKVDialogCopyright::~TKVDialogCopyright() = default;

void TKVDialogCopyright::BuildFrame() {
    // One upright strip serves both sides and one level strip the four cross lines. The cross
    // lines at 119 and 151 border the logo panel; the sides have the about box's height and are
    // simply cut off in the splash.
    const auto across = FrameStrip(kWidth - 4, 6);
    const auto down = FrameStrip(4, kAboutHeight);
    MakeImage(this, this, 0, 0, 4, kAboutHeight, *down);          // Image5
    MakeImage(this, this, kWidth - 4, 0, 4, kAboutHeight, *down); // Image6
    MakeImage(this, this, 2, -2, kWidth - 4, 6, *across);         // Image3
    MakeImage(this, this, 2, 119, kWidth - 4, 3, *across);        // Image2
    MakeImage(this, this, 2, 151, kWidth - 4, 6, *across);        // Image4
    MakeImage(this, this, 2, 489, kWidth - 4, 6, *across);        // Image7
}

void TKVDialogCopyright::BuildTop() {
    TPanel* panel = MakePanel(this, 4, 115);
    Image = MakeImage(this, panel, 0, 0, kWidth - 8, 73, *CreditsBackground(kWidth - 8, 73));
    // Each silver label is a shadow, one pixel right of and below its black twin, and is made
    // first so that the black one lies over it. Both must be given the same caption.
    SoftwareB = MakeLabel(panel, this, 17, 12, 17, clSilver);
    Software = MakeLabel(panel, this, 16, 11, 17, clBlack);
    Version = MakeLabel(panel, this, 12, 37, 15, clBlack);
    Comments = MakeLabel(panel, this, 33, 68, 11, clNavy);
    CopyrightB = MakeLabel(panel, this, 15, 93, 16, clSilver);
    Copyright = MakeLabel(panel, this, 14, 92, 16, clBlack);
    for (TUcLabel* label : {Software, SoftwareB})
        label->Font().SetStyle(TFontStyles{TFontStyle::fsBold});
}

void TKVDialogCopyright::BuildLogos() {
    TPanel* panel = MakePanel(this, 123, 30);
    ImageTH =
        MakeImage(this, panel, 15, 2, FPartnerLogoWidth, 25, *PartnerLogo(FPartnerLogoWidth, 25));
    ImageOxel = MakeImage(this, panel, 188, -2, FPublisherLogoWidth, 30,
                          *PublisherLogo(FPublisherLogoWidth, 30));
    // Centred in the 344-pixel panel: (344 - 345) / 2 truncates to 0, so the wide logo starts at
    // the left edge.
    ImageOxel2 =
        MakeImage(this, panel, (kWidth - 8 - 345) / 2, 0, 345, 30, *PublisherLogo(345, 30));
    ImageOxel2->SetVisible(false);
    ImageTH->OnClick = [this](TObject*) { ImageTHClick(); };
    ImageOxel->OnClick = [this](TObject*) { ImageOxelClick(); };
}

// Parses each credit once and stores its height, so that painting and CreditsGone add up the same
// numbers. The list counts from 1.
void TKVDialogCopyright::LayCredits(const TKVList2<WideString>& credits) {
    TCanvas& canvas = PaintBox->Canvas();
    for (int i = 1; i <= credits.Count(); ++i) {
        TLaidLine laid{ParseCreditLine(credits.Get(i)), 0};
        SetCreditFont(canvas, laid.Line);
        // "Wp" has a tall letter and a descender, so the height depends on the font alone and an
        // empty line still takes up room. A text height of 16 gives a line of 24.
        laid.Height = canvas.TextHeight(u"Wp") * 3 / 2;
        FCredits.push_back(std::move(laid));
    }
}

// Used both for measuring and for drawing, which keeps the stored heights true to what is painted.
// The font is assigned afresh each time, because the canvas still holds the size, style and faded
// colour of the line before.
void TKVDialogCopyright::SetCreditFont(TCanvas& canvas, const TCreditLine& line) const {
    canvas.Font().Assign(&PaintBox->Font());
    canvas.Font().SetColor(line.Inverted ? clWhite : clBlack);
    canvas.Font().SetSize(line.Size);
    canvas.Font().SetStyle(line.Style);
    canvas.Brush().SetColor(clBlack);
    canvas.Brush().SetStyle(line.Inverted ? TBrushStyle::bsSolid : TBrushStyle::bsClear);
}

int64_t TKVDialogCopyright::Since(uint64_t tick) const {
    // Signed: a tick that wrapped or went back gives a small or negative
    // time, never a huge one.
    return static_cast<int64_t>(GetTickCount64() - tick);
}

bool TKVDialogCopyright::CreditsGone() const {
    // Without this the splash, having no lines, would count as scrolled away after a while and
    // close even when no closing time was set.
    if (FCredits.empty()) return false;
    // The same starting point as in PaintBoxPaint; change both together. With a height of 334 the
    // first line starts at 111, so lines adding up to 240 are gone once the scroll exceeds 351
    // plus the hidden zone.
    int64_t y = PaintBox->Height() / 3 - FScroll;
    for (const TLaidLine& laid : FCredits)
        y += laid.Height;
    return y < -kCreditHiddenZone;
}

// The width comes from the time elapsed, not from the last width. For a design width of 148 and a
// delay of 250, 400 ms gives (400 - 250) / 300 = 0.5 and a width of 74; past 550 ms the share
// stays at 1.
void TKVDialogCopyright::GrowLogo(TImage* logo, int designWidth, int64_t sinceMade,
                                  int64_t delay) const {
    if (sinceMade <= delay) return;
    const double share = std::min(1.0, static_cast<double>(sinceMade - delay) / kGrowMs);
    logo->SetWidth(static_cast<int>(std::lround(designWidth * share)));
}

void TKVDialogCopyright::TimerTimer(TObject*) {
    // A tick that arrives while another is being handled is dropped. The catch below lets no
    // exception skip the reset of the flag, which would stop the box for good.
    if (FInTimer) return;
    FInTimer = true;
    try {
        const int64_t sinceMade = Since(FMadeTick);
        if (!FCredits.empty()) {
            GrowLogo(ImageTH, FPartnerLogoWidth, sinceMade, kPartnerDelayMs);
            GrowLogo(ImageOxel, FPublisherLogoWidth, sinceMade, kPublisherDelayMs);
        }
        // Negative until the credits start, hence the floor at 0; 2,500 ms after the start the
        // scroll is 100 pixels.
        FScroll = std::max<int64_t>(0, Since(FStartTick) / kScrollMs);
        PaintBox->Invalidate();
        // Done on the first tick rather than in the constructor, because the software's name is
        // read from a caption the caller sets later. The flag is set before the call, so a check
        // that throws is not repeated every 10 ms.
        if (!FVersionChecked && !FVersionToCheck.empty()) {
            FVersionChecked = true;
            CheckVersion(WideToUtf8(Software->Caption()), FVersionToCheck, 1);
        }
        // The closing time counts from the making of the box, but is measured from FStartTick,
        // 1,500 ms later: for 2,000 ms the limit is 500 past the start. Signed arithmetic lets
        // shorter times work too, 1,000 giving -500. A drag moves FStartTick and so shifts the
        // closing as well.
        const bool timeUp =
            FAutoCloseMs != 0 && Since(FStartTick) > int64_t{FAutoCloseMs} - kScrollDelayMs;
        if (timeUp || CreditsGone()) Close();
    } catch (...) {
        // A tick that fails leaves the box as it is; the next one tries again.
    }
    FInTimer = false;
}

void TKVDialogCopyright::CheckVersion(const AnsiString& softwareName,
                                      const AnsiString& localVersion, int mode) {
    // The old check holds a reference to the old service, so it must go before the service is
    // replaced.
    FVersionCheck.reset();
    FVersionService = MakeVersionService();
    FVersionCheck = std::make_unique<TKVVersionCheck>(*FVersionService,
                                                      [] { ui::OpenWebAddress(kPublisherSite); });
    FVersionCheck->Start(softwareName, localVersion, mode,
                         [this](const TVersionVerdict& verdict) { FVersionVerdict = verdict; });
}

void TKVDialogCopyright::PaintBoxPaint() {
    if (FCredits.empty()) return;
    TCanvas& canvas = PaintBox->Canvas();
    const int height = PaintBox->Height();
    // The background covers the upper two thirds and is drawn first, so that the lines, whose
    // brush is clear unless inverted, show it behind their letters.
    canvas.StretchDraw(TRect{0, 0, PaintBox->Width(), height * 2 / 3}, Image->Picture().Graphic());
    int64_t y = height / 3 - FScroll;
    for (const TLaidLine& laid : FCredits) {
        // Lines run downwards, so once one starts below the box the rest do too. Lines above the
        // top are still walked through, as their heights place the next ones.
        if (y >= height) break;
        PaintCredit(canvas, laid, y);
        y += laid.Height;
    }
}

void TKVDialogCopyright::PaintCredit(TCanvas& canvas, const TLaidLine& laid, int64_t y) const {
    if (laid.Line.Text.empty()) return;
    const TCreditFade fade = FadeCredit(y, PaintBox->Height(), laid.Height);
    // The shift is part of the final position, so the test against the top edge includes it.
    if (!fade.Drawn || y + fade.Shift <= 0) return;
    SetCreditFont(canvas, laid.Line);
    // A black text fades to grey, and so does an inverted line's black
    // background (its white text stays white).
    if (fade.Grey >= 0 && laid.Line.Inverted)
        canvas.Brush().SetColor(GreyColor(fade.Grey));
    else if (fade.Grey >= 0)
        canvas.Font().SetColor(GreyColor(fade.Grey));
    canvas.TextOut(kCreditLeft, static_cast<int>(y + fade.Shift), laid.Line.Text);
}

void TKVDialogCopyright::PaintBoxMouseDown(int y) {
    FDragging = true;
    FDragY = y;
}

void TKVDialogCopyright::PaintBoxMouseMove(int y) {
    if (!FDragging) return;
    const int64_t up = int64_t{FDragY} - y;
    if (up > 0) {
        // Back down, but never to before the credits started.
        FStartTick += static_cast<uint64_t>(20 * up);
        if (Since(FStartTick) < 0) FStartTick = GetTickCount64();
    } else if (up < 0) {
        FStartTick -= static_cast<uint64_t>(10 * -up);
    }
    // Each move is measured from the previous one, not from where the button went down.
    FDragY = y;
}

void TKVDialogCopyright::ImageTHClick() { ui::OpenWebAddress(FPartnerLink); }

void TKVDialogCopyright::ImageOxelClick() { ui::OpenWebAddress(kPublisherSite); }

void ShowSplashScreen(const WideString& name, const WideString& version, const WideString& date,
                      const WideString& comments, const WideString& copyright, bool showLogos,
                      bool checkVersion) {
    // An empty version is what tells the timer to start no check.
    const AnsiString toCheck = checkVersion ? WideToUtf8(version) : AnsiString();
    auto box = std::make_unique<TKVDialogCopyright>(nullptr, toCheck, 2000, TKVList2<WideString>());
    for (TUcLabel* label : {box->Software, box->SoftwareB})
        label->SetCaption(name);
    box->Version->SetCaption(u"Version " + version + u" - " + date);
    box->Comments->SetCaption(comments);
    for (TUcLabel* label : {box->Copyright, box->CopyrightB})
        label->SetCaption(copyright);
    // The pair of logos and the wide one take the same panel, so exactly one of the two
    // arrangements is visible.
    box->ImageTH->SetVisible(showLogos);
    box->ImageOxel->SetVisible(showLogos);
    box->ImageOxel2->SetVisible(!showLogos);
    box->ShowModal();
}
