#pragma once
// TKVDialogCopyright: a borderless white box with the software's name,
// "Version <version> - <date>", a comment line, a copyright line and two
// partner logos. Without credit lines it is the splash: only its top part,
// closed by its own timer after the given time. With credit lines it is
// the about box: the logos grow into view, the credits scroll up over a
// background picture, fading at the edges, a drag moves them, a click on a
// logo opens that web site, and the box ends with its Close button or once
// every line has left the top.
//
// Time is the platform clock's tick (a test's fake clock moves it), read as
// signed differences from the moment the box was made: a tick that wraps
// or goes back never closes the box early.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "dialogs/credit_lines.h"
#include "dialogs/kv_dialog.h"
#include "dialogs/version_check.h"
#include "foundation/kv_list.h"

class TImage;
class TPaintBox;
class TTimer;

// Where the logos lead.
inline constexpr const char16_t* kPublisherSite = u"https://www.oxel.example/";
inline constexpr const char16_t* kPartnerSite = u"https://www.zez-eziri.example/";

class TKVDialogCopyright : public TKVDialog {
public:
    // credits empty: the splash. autoCloseMs 0: never closes by time.
    TKVDialogCopyright(TComponent* owner, const AnsiString& versionToCheck, uint32_t autoCloseMs,
                       const TKVList2<WideString>& credits);
    TKVDialogCopyright(const TKVDialogCopyright&) = delete;
    TKVDialogCopyright& operator=(const TKVDialogCopyright&) = delete;
    ~TKVDialogCopyright() override;
    WideString ClassName() const override { return u"TKVDialogCopyright"; }

    TUcLabel* Software;
    TUcLabel* SoftwareB;
    TUcLabel* Version;
    TUcLabel* Comments;
    TUcLabel* Copyright;
    TUcLabel* CopyrightB;
    TImage* Image;      // the credits' background
    TImage* ImageTH;    // the partner's logo
    TImage* ImageOxel;  // the publisher's logo
    TImage* ImageOxel2; // the publisher's wide logo, shown without the two
    TPaintBox* PaintBox;
    TKVButton* BtnClose;

    // Every 10 ms: grows the logos, moves the credits, starts the version
    // check once, and closes the box when its time is up or the credits
    // have all gone.
    void TimerTimer(TObject* sender);
    // Asks the version service; the verdict comes later (VersionVerdict).
    void CheckVersion(const AnsiString& softwareName, const AnsiString& localVersion, int mode);
    std::optional<TVersionVerdict> VersionVerdict() const { return FVersionVerdict; }

    // Pixels the credits have moved up.
    int64_t Scroll() const { return FScroll; }
    bool CreditsGone() const;

private:
    struct TLaidLine {
        TCreditLine Line;
        int Height = 0;
    };
    void BuildFrame();
    void BuildTop();
    void BuildLogos();
    void LayCredits(const TKVList2<WideString>& credits);
    void SetCreditFont(TCanvas& canvas, const TCreditLine& line) const;
    int64_t Since(uint64_t tick) const;
    void GrowLogo(TImage* logo, int designWidth, int64_t sinceMade, int64_t delay) const;
    void PaintBoxPaint();
    void PaintCredit(TCanvas& canvas, const TLaidLine& laid, int64_t y) const;
    void PaintBoxMouseDown(int y);
    void PaintBoxMouseMove(int y);
    void ImageTHClick();
    void ImageOxelClick();

    TTimer* FTimer;
    uint64_t FMadeTick;
    uint64_t FStartTick; // the credits start moving then (drags move it)
    uint32_t FAutoCloseMs;
    AnsiString FVersionToCheck;
    std::vector<TLaidLine> FCredits;
    int64_t FScroll = 0;
    bool FDragging = false;
    int FDragY = 0;
    int FPartnerLogoWidth = 148;
    int FPublisherLogoWidth = 141;
    bool FInTimer = false;
    bool FVersionChecked = false;
    WideString FPartnerLink = kPartnerSite;
    // The check's service first: the check refers to it and goes before it.
    std::unique_ptr<TKVVersionService> FVersionService;
    std::unique_ptr<TKVVersionCheck> FVersionCheck;
    std::optional<TVersionVerdict> FVersionVerdict;
};

// Shows the splash modally until it closes itself after 2,000 ms. With
// checkVersion, the version check runs (mode 1) while it shows.
void ShowSplashScreen(const WideString& name, const WideString& version, const WideString& date,
                      const WideString& comments, const WideString& copyright, bool showLogos,
                      bool checkVersion);
