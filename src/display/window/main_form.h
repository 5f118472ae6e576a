#pragma once
// TMainForm: the program's one window, the board that holds the display
// modules. Its constructor reads user.ini and applies it (language, model
// name, position, user text and logos, border, live directory and feed host,
// paging, speaker mode), shows the splash, loads the current model (or a
// built-in one), starts the 100 ms timer and opens the settings dialog with
// the board already running behind it. Its destructor writes user.ini back
// and releases the modules, the mediator and the library's singletons.
//
// The keys: Esc quits, F1 the settings, Page Up / Page Down turn the ranking
// pages, F3 finds a bib in speaker mode, F5 the classification choice.
//
// It is the display host of its modules (their editors are the module
// dialogs) and owns the board's mediator, made on the parameters object it
// is given (the program's process-wide one), which must outlive it. The
// settings dialog it opens (F1, and once at every start) is the one given:
// the program gives ShowMainParametersDialog, tests a step of their own;
// without one, F1 opens nothing.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>

#include "display/editors/settings_host.h"
#include "display/window/user_settings.h"
#include "foundation/smart_ptr.h"
#include "unicode/controls/uc_controls.h"

class TKVActionList;
class TKVIniFile;
class TParameters;
class TRankingChoice;
class TTimer;

// Opens the settings dialog on the window, modally; returns once it is closed.
using TSettingsDialog = std::function<void(TSettingsHost& window)>;

class TMainForm : public TUcForm, public TSettingsHost {
public:
    TMainForm(TComponent* owner, TParameters& parameters, TSettingsDialog settingsDialog = {});
    TMainForm(const TMainForm&) = delete;
    TMainForm& operator=(const TMainForm&) = delete;
    ~TMainForm() override;
    WideString ClassName() const override { return u"TMainForm"; }

    TKVActionList* ActionList;
    TUcAction* ActionQuit;
    TUcAction* ActionParameters;
    TUcAction* ActionPgnUp;
    TUcAction* ActionPgnDown;
    TUcAction* ActionF3;
    TUcAction* ActionF5;
    TTimer* Timer;
    TTimer* WaitTimer;
    TKVImageList* ImageListLogo;

    // TDisplayHost
    TKVList2<TDisplayModule*>& GetModules() override { return FModules; }
    TWinControl& GetBoardWindow() override { return *this; }
    WideString GetUserText() const override { return FUserText; }
    WideString GetUserLogo(int index) const override;
    int GetUserLogoDuration() const override { return FUserLogoDuration; }
    TKVImageList* GetLogoList() override { return ImageListLogo; }
    // The board's mediator, the window's own.
    TMediator& GetMediator() override { return *FMediator; }

    // TSettingsHost
    TForm& GetBoardForm() override { return *this; }
    void SetLanguage(int code) override;
    int GetLanguage() const override { return FLanguageCode; }
    std::map<int, WideString> GetLanguages() const override { return ListLanguages(); }
    // Code 0 "Français" always; the other languages whose file is in the
    // start directory; ordered by code.
    static std::map<int, WideString> ListLanguages();
    WideString GetModelName() const override { return FModelName; }
    void SetModelName(const WideString& name) override { FModelName = name; }
    void SetUserText(const WideString& text) override { FUserText = text; }
    void SetUserLogo(int index, const WideString& file) override;
    void SetUserLogoDuration(int ms) override { FUserLogoDuration = ms; }

    // The window F5 opens (the F5 window unless a test gives another); it
    // keeps the operator's choice and filter between openings.
    void SetRankingChoice(std::unique_ptr<TRankingChoice> choice);

    void LoadDisplay(const WideString& fileName, bool tolerant);
    void SaveDisplay(const WideString& fileName);

    // The settings as they stand (window, fields and mediator), and their one
    // writer: at exit and each time the settings dialog closes.
    TUserSettings CurrentSettings() const;
    void SaveUserSettings();
    // F1: the settings dialog, then user.ini written.
    void ShowParameters();

    // Every 100 ms: the mediator's tick, the grids' rows handed to the
    // mediator, then each module's refresh; a tick that comes while one runs
    // (inside a modal window) returns at once; exceptions are traced, never
    // shown.
    void TimerTimer(TObject* sender);
    bool TickBusy() const { return FTickBusy; }
    // Every 100 ms while the mediator's tick runs: when the tick waits for
    // the operator in a window it opened (the question whether to convert an
    // old event), the modules refresh from the board as it stands, so the
    // board behind the window shows its clock, titles and grids rather than
    // nothing; the mediator stays where its tick stopped. Exceptions are
    // traced, never shown.
    void WaitTimerTimer(TObject* sender);
    // For tests: what the tick runs in place of the mediator's tick (false:
    // the step failed and no module is refreshed).
    using TTickStep = std::function<bool(uint32_t now)>;
    void SetTickStep(TTickStep step) { FTickStep = std::move(step); }

private:
    void MakeActions();
    void ApplySettings(const TUserSettings& settings);
    void ShowSplash();
    void LoadStartModel();
    void RefreshModules();

    // The mediator goes after the modules and the F5 window, which read it.
    std::unique_ptr<TMediator> FMediator;
    std::unique_ptr<TRankingChoice> FRankingChoice;
    TSettingsDialog FSettingsDialog;
    TKVList2<TDisplayModule*> FModules;
    SmartPtr<TKVIniFile> FUserIni;
    WideString FModelName;
    int FLanguageCode = 0;
    WideString FUserText;
    std::array<WideString, 3> FUserLogos;
    int FUserLogoDuration = 0;
    bool FTickBusy = false;
    // The innermost modal form when the running tick began.
    TForm* FTickModalForm = nullptr;
    TTickStep FTickStep;
};
