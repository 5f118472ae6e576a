#pragma once
// TKVDialogCopyright in its splash form: a borderless white box with the
// software's name, "Version <version> - <date>", a comment line and a
// copyright line, shown modally at start-up and closed by its own timer
// 2,000 ms after it was made (on the platform tick, so a test's fake clock
// moves it).
//
// First cut: the about-box mode (scrolling credits), the partner logos and
// the version check over the network are not built; the display shows the
// splash without them.
#include <cstdint>

#include "unicode/controls/uc_controls.h"

class TTimer;

class TKVDialogCopyright : public TUcForm {
public:
    TKVDialogCopyright(TComponent* owner, uint32_t autoCloseMs);
    TKVDialogCopyright(const TKVDialogCopyright&) = delete;
    TKVDialogCopyright& operator=(const TKVDialogCopyright&) = delete;
    ~TKVDialogCopyright() override;
    WideString ClassName() const override { return u"TKVDialogCopyright"; }

    TUcLabel* Software;
    TUcLabel* Version;
    TUcLabel* Comments;
    TUcLabel* Copyright;

    // Every 10 ms: closes the box once the auto-close time has passed.
    void TimerTimer(TObject* sender);

private:
    TTimer* FTimer;
    uint32_t FCreated;
    uint32_t FAutoCloseMs;
    bool FInTimer = false;
};

// Shows the splash modally until it closes itself after 2,000 ms.
void ShowSplashScreen(const WideString& name, const WideString& version, const WideString& date,
                      const WideString& comments, const WideString& copyright, bool showLogos,
                      bool checkVersion);
