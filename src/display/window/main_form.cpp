#include "display/window/main_form.h"

#include <exception>

#include "controls/kv_action_list.h"
#include "controls/kv_image_list.h"
#include "controls/kv_string_grid.h"
#include "dialogs/program_languages.h"
#include "dialogs/splash_screen.h"
#include "display/editors/module_dialogs.h"
#include "display/editors/ranking_choice.h"
#include "display/live/mediator.h"
#include "display/modules/board_logos.h"
#include "display/modules/display_grid.h"
#include "display/modules/display_model.h"
#include "display/modules/display_module.h"
#include "display/window/key_commands.h"
#include "foundation/day_numbers.h"
#include "foundation/file_utils.h"
#include "foundation/library.h"
#include "foundation/text_utils.h"
#include "foundation/tracer.h"
#include "platform/rtl/clock.h"
#include "platform/rtl/temp_files.h"
#include "platform/ui/application.h"
#include "platform/ui/form.h"
#include "platform/ui/timer.h"
#include "racedb/ini_file.h"
#include "racedb/kvdb_retry.h"

TMainForm::TMainForm(TComponent* owner, TParameters& parameters, TSettingsDialog settingsDialog)
    : TUcForm(owner), FMediator(std::make_unique<TMediator>(parameters)),
      FRankingChoice(NewRankingChoice()), FSettingsDialog(std::move(settingsDialog)) {
    // What a killed board left: files being replaced beside user.ini and the
    // models, working copies of the models.
    rtl::RemoveStaleReplacements(GetStartDirectory());
    RemoveStaleWorkingCopies();
    MakeActions();
    Timer = new TTimer(this);
    Timer->SetEnabled(false);
    Timer->SetInterval(100);
    Timer->OnTimer = [this](TObject* sender) { TimerTimer(sender); };
    WaitTimer = new TTimer(this);
    WaitTimer->SetEnabled(false);
    WaitTimer->SetInterval(100);
    WaitTimer->OnTimer = [this](TObject* sender) { WaitTimerTimer(sender); };
    ImageListLogo = new TKVImageList(this);
    AddBoardLogos(*ImageListLogo);
    AddModuleEditors(GetModuleEditors());

    Application->Title = TMediator::GetProgramName();
    SetCaption(TMediator::GetProgramName());
    DoubleBuffered = true;

    FUserIni = SmartPtr<TKVIniFile>(new TKVIniFile(GetStartDirectory() + u"user.ini"));
    ApplySettings(ReadUserSettings(*FUserIni));
    ShowSplash();
    if (UpgradeUserSettingsVersion(*FUserIni)) DeleteFileSafe(GetStartDirectory() + u"lumeno.ini");
    LoadStartModel();
    Timer->SetEnabled(true);
    // The board runs behind the settings dialog that opens at every start.
    Show();
    ShowParameters();
}

TMainForm::~TMainForm() {
    Timer->SetEnabled(false);
    WaitTimer->SetEnabled(false);
    try {
        SaveUserSettings();
    } catch (...) {
        TraceCaughtException(u"TMainForm", u"Destroy");
    }
    ClearModules();
    // The mediator, with the tables read from the parameters object's event,
    // goes before the library's process-wide objects (the program's
    // parameters object among them).
    FRankingChoice.reset();
    FMediator.reset();
    ReleaseLibrarySingletons();
}

void TMainForm::MakeActions() {
    ActionList = new TKVActionList(this);
    ActionQuit = ActionList->AddAction(u"", VK_ESCAPE, [this](TObject*) { Close(); });
    ActionParameters = ActionList->AddAction(u"", VK_F1, [this](TObject*) { ShowParameters(); });
    auto command = [this](uint16_t key) {
        return [this, key](TObject*) { HandleKeyCommand(*this, *FRankingChoice, key); };
    };
    ActionPgnUp = ActionList->AddAction(u"", VK_PRIOR, command(VK_PRIOR));
    ActionPgnDown = ActionList->AddAction(u"", VK_NEXT, command(VK_NEXT));
    ActionF3 = ActionList->AddAction(u"", VK_F3, command(VK_F3));
    ActionF5 = ActionList->AddAction(u"", VK_F5, command(VK_F5));
    OnCloseQuery = [](TObject*, bool& canClose) { canClose = true; };
}

void TMainForm::ApplySettings(const TUserSettings& s) {
    SetLanguage(s.Language);
    FModelName = s.ModelName;
    SetBounds(s.Left, s.Top, Width(), Height());
    FUserText = s.UserText;
    FUserLogos = s.UserLogos;
    FUserLogoDuration = s.UserLogoDuration;
    SetBorderStyle(s.Border ? TFormBorderStyle::bsSingle : TFormBorderStyle::bsNone);
    TMediator& mediator = GetMediator();
    mediator.SetEventDirectoryAndServer(s.OnlineDirectory, s.Server);
    mediator.SetRankingPaging(s.RankingMaxPage, s.RankingPage1Duration, s.RankingPageDuration);
    mediator.SetSpeakerMode(s.SpeakerMode);
}

void TMainForm::ShowSplash() {
    ShowSplashScreen(UpperWideText(TMediator::GetProgramName()), TMediator::GetProgramVersion(),
                     DayNumberToText(TMediator::GetBuildDate()), u"", u"", true, false);
}

void TMainForm::LoadStartModel() {
    const WideString start = GetStartDirectory();
    const WideString current = start + u"lumeno.ini";
    // The fallback model is saved over lumeno.ini when the settings close:
    // a model that exists but does not load goes aside first.
    if (!::LoadDisplay(*this, current, false) && IsExistingFile(current))
        KeepUnreadableModel(current);
    if (FModules.Count() > 0) return;
    const struct {
        const char16_t* File;
        const char16_t* Name;
    } defaults[] = {{u"default_800_600.dis", u"DEFAULT_800_600"},
                    {u"default1_800_600.dis", u"DEFAULT1_800_600"}};
    for (const auto& model : defaults)
        if (IsExistingFile(start + model.File)) {
            LoadDisplay(start + model.File, false);
            FModelName = model.Name;
            return;
        }
}

void TMainForm::LoadDisplay(const WideString& fileName, bool tolerant) {
    ::LoadDisplay(*this, fileName, tolerant);
}

void TMainForm::SaveDisplay(const WideString& fileName) { ::SaveDisplay(*this, fileName); }

WideString TMainForm::GetUserLogo(int index) const {
    return index >= 0 && index < 3 ? FUserLogos[static_cast<size_t>(index)] : WideString();
}

void TMainForm::SetUserLogo(int index, const WideString& file) {
    if (index >= 0 && index < 3) FUserLogos[static_cast<size_t>(index)] = file;
}

void TMainForm::SetLanguage(int code) {
    FLanguageCode = code;
    ApplyLanguage(code, GetStartDirectory());
    // The grids paint their column titles only when their rows change: they
    // are painted again so that the titles follow the language at once.
    for (TDisplayGrid* grid : GetGrids())
        grid->Grid->Invalidate();
}

std::map<int, WideString> TMainForm::ListLanguages() {
    std::map<int, WideString> languages;
    for (const TKVLanguage& language : ProgramLanguages())
        if (language.Code == 0 || IsExistingFile(GetStartDirectory() + language.File))
            languages[language.Code] = language.Name;
    return languages;
}

TUserSettings TMainForm::CurrentSettings() const {
    const TMediator& mediator = *FMediator;
    TUserSettings s;
    s.Language = FLanguageCode;
    s.ModelName = FModelName;
    s.Left = Left();
    s.Top = Top();
    s.UserText = FUserText;
    s.UserLogos = FUserLogos;
    s.UserLogoDuration = FUserLogoDuration;
    s.Border = BorderStyle() != TFormBorderStyle::bsNone;
    s.OnlineDirectory = mediator.GetEventDirectory();
    s.Server = mediator.GetServer();
    mediator.GetRankingPaging(s.RankingMaxPage, s.RankingPage1Duration, s.RankingPageDuration);
    s.SpeakerMode = mediator.IsSpeakerMode();
    return s;
}

void TMainForm::SaveUserSettings() {
    if (FUserIni.get()) WriteUserSettings(*FUserIni, CurrentSettings());
}

void TMainForm::ShowParameters() {
    // What the operator set survives a crash or a power cut from now on,
    // also when the dialog ends on a failure.
    try {
        // A copy: the dialog may be given another one while it runs.
        if (const TSettingsDialog dialog = FSettingsDialog) dialog(*this);
    } catch (...) {
        SaveUserSettings();
        throw;
    }
    SaveUserSettings();
}

void TMainForm::SetRankingChoice(std::unique_ptr<TRankingChoice> choice) {
    FRankingChoice = std::move(choice);
}

void TMainForm::TimerTimer(TObject*) {
    if (FTickBusy) return;
    FTickBusy = true;
    FTickModalForm = ui::TopModalForm();
    // The one wait budget of a tick: the mediator's tick and the modules'
    // reads after it share its wait on a locked file and its time.
    TKVDbWaitBudget waits(TMediator::kWaitsPerTick, TMediator::kTickBudgetMs);
    try {
        const uint32_t now = GetTickCount();
        WaitTimer->SetEnabled(true);
        const bool ticked = FTickStep ? FTickStep(now) : GetMediator().MediatorTick(now);
        WaitTimer->SetEnabled(false);
        if (ticked) {
            HandGridRows();
            RefreshModules();
        }
    } catch (...) {
        TraceCaughtException(u"TMainForm", u"TimerTimer");
    }
    // Also after a step that threw.
    WaitTimer->SetEnabled(false);
    FTickBusy = false;
}

void TMainForm::WaitTimerTimer(TObject*) {
    // Only behind a window the tick opened: a tick that runs under the
    // start-up settings is not waiting for anyone.
    if (!FTickBusy || ui::TopModalForm() == FTickModalForm) return;
    // The waits of the tick that asks stand still with its clock; these
    // reads have their own.
    TKVDbWaitBudget waits(TMediator::kWaitsPerTick, TMediator::kTickBudgetMs,
                          TKVDbWaitBudget::TScope::Own);
    try {
        RefreshModules();
    } catch (...) {
        TraceCaughtException(u"TMainForm", u"WaitTimerTimer");
    }
}

// A module that fails stops the refreshes after it until the next one.
void TMainForm::RefreshModules() {
    // The count is read again before each module: a refresh may change the list.
    for (int i = 1; i <= FModules.Count(); ++i)
        if (TDisplayModule* module = FModules.Get(i)) module->Refresh();
}
