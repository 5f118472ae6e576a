#include "display/modules/display_model.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>

#include "dialogs/show_error.h"
#include "display/live/mediator.h"
#include "display/modules/display_host.h"
#include "display/modules/display_module.h"
#include "display/modules/module_factory.h"
#include "foundation/file_utils.h"
#include "foundation/scramblers.h"
#include "foundation/tracer.h"
#include "platform/rtl/clock.h"
#include "platform/rtl/plain_numbers.h"
#include "platform/rtl/temp_files.h"
#include "platform/rtl/trace.h"
#include "platform/rtl/utf.h"
#include "platform/ui/control.h"
#include "racedb/ini_file.h"
#include "racedb/kvdb_parameters.h"
#include "unicode/text/wide_file_utils.h"

namespace {

constexpr const char16_t* kParametersSection = u"Parameters";

void Trace(const WideString& operation, const WideString& message) {
    TraceText(MakeTraceText(u"DisplayModel", TTraceLevel::Error, operation, message));
}

// The working files' names: "lumeno-<pid>-<n>.tmp".
constexpr const char16_t* kWorkingPrefix = u"lumeno";
// Names tried for a model kept aside: the time of day, then "-2", "-3"...
constexpr int kAsideTries = 100;

// A new empty file of its own in the temporary directory, deleted with the
// guard; named by the process, so that a later start removes it when a kill
// left it there.
class TWorkingFile {
public:
    TWorkingFile() : FName(rtl::CreateWorkingFile(GetTempDirectory(), kWorkingPrefix)) {}
    ~TWorkingFile() {
        if (!FName.empty()) DeleteFileSafe(FName);
    }
    TWorkingFile(const TWorkingFile&) = delete;
    TWorkingFile& operator=(const TWorkingFile&) = delete;

    bool Made() const { return !FName.empty(); }
    const WideString& Name() const { return FName; }

private:
    WideString FName;
};

AnsiString ModuleSection(int index) { return "Module" + std::to_string(index); }

AnsiString ModuleKey(int index) { return "MODULE_" + std::to_string(index); }

// An entry that names no module: a strict load empties the board and stops
// (false); a tolerant one says "Bad model" once and goes on (true).
bool TakeBadEntry(TDisplayHost& host, bool tolerant, bool& warned) {
    if (!tolerant) {
        host.ClearModules();
        return false;
    }
    if (!warned) ShowError(u"Bad model");
    warned = true;
    return true;
}

// Reads the modules of [Parameters]; false when a strict load met a bad entry.
bool LoadModules(TDisplayHost& host, TKVIniFile& ini, TKVDbParameters& parameters, bool tolerant) {
    const int count = parameters.GetIntValue("MODULE_COUNT", 0);
    // Every module has its MODULE_i line in [Parameters]: a damaged count of
    // two billion must not keep the board reading entries that cannot exist.
    TKVList2<WideString> keys;
    ini.ReadSection(kParametersSection, keys);
    const int present = std::min(count, keys.Count());
    bool warned = false;
    for (int i = 1; i <= present; ++i) {
        std::unique_ptr<TDisplayModule> module =
            CreateDisplayModule(parameters.GetIntValue(ModuleKey(i), 0), host);
        if (!module) {
            if (!TakeBadEntry(host, tolerant, warned)) return false;
            continue;
        }
        TKVDbParameters section(0, "TPARAMETERS", ModuleSection(i));
        section.SetIniFile(&ini);
        AppendModule(host, std::move(module), &section);
    }
    if (count > present && !TakeBadEntry(host, tolerant, warned)) return false;
    return !warned;
}

bool SaveModules(TDisplayHost& host, TKVIniFile& ini, TKVDbParameters& parameters) {
    TKVList2<TDisplayModule*>& modules = host.GetModules();
    for (int i = 1; i <= modules.Count(); ++i) {
        TDisplayModule* module = modules.Get(i);
        const int code = GetDisplayModuleType(module);
        parameters.SetIntValue(ModuleKey(i), code);
        if (code == DISPLAY_MODULE_NONE) continue;
        TKVDbParameters section(0, "TPARAMETERS", ModuleSection(i));
        section.SetIniFile(&ini);
        if (!module->Save(section)) return false;
    }
    return true;
}

} // namespace

bool LoadDisplay(TDisplayHost& host, const WideString& fileName, bool tolerant) {
    const TKVTracerGuard guard("LoadDisplay");
    host.ClearModules();
    TWorkingFile working;
    if (!working.Made()) {
        Trace(u"LoadDisplay", u"no working file in " + GetTempDirectory());
        return false;
    }
    if (!UnscrambleFileCopy(fileName, working.Name(), kDisplayModelKey)) {
        if (IsExistingFile(fileName)) Trace(u"LoadDisplay", u"cannot read " + fileName);
        return false;
    }
    TKVIniFile ini(working.Name());
    if (!ini.IsOpen()) return false;
    if (ini.FindSection(kParametersSection) < 0) {
        // Noise after unscrambling: not a model. The window keeps its size.
        Trace(u"LoadDisplay", fileName + u" holds no display model");
        return false;
    }
    ini.BeginUpdate();
    TKVDbParameters parameters(0, "TPARAMETERS", "Parameters");
    parameters.SetIniFile(&ini);
    TWinControl& window = host.GetBoardWindow();
    const int width = parameters.GetIntValue("WIDTH", 0);
    const int height = parameters.GetIntValue("HEIGHT", 0);
    window.SetBounds(window.Left(), window.Top(), width, height);
    window.SetColor(parameters.GetColorValue("COLOR"));
    const bool whole = LoadModules(host, ini, parameters, tolerant);
    ini.CancelUpdate();
    // The window hands the mediator the rows of the new model's grids after
    // its next tick.
    host.GetMediator().ClearGridRowCounts();
    return whole;
}

bool SaveDisplay(TDisplayHost& host, const WideString& fileName) {
    const TKVTracerGuard guard("SaveDisplay");
    TWorkingFile working;
    if (!working.Made()) {
        Trace(u"SaveDisplay", u"no working file in " + GetTempDirectory());
        return false;
    }
    const int count = host.GetModules().Count();
    {
        TKVIniFile ini(working.Name());
        if (!ini.IsOpen()) return false;
        ini.BeginUpdate();
        TKVDbParameters parameters(0, "TPARAMETERS", "Parameters");
        parameters.SetIniFile(&ini);
        const TWinControl& window = host.GetBoardWindow();
        parameters.SetIntValue("WIDTH", window.ClientWidth());
        parameters.SetIntValue("HEIGHT", window.ClientHeight());
        parameters.SetColorValue("COLOR", window.Color());
        parameters.SetIntValue("MODULE_COUNT", count);
        if (!SaveModules(host, ini, parameters)) {
            ini.CancelUpdate();
            Trace(u"SaveDisplay", u"a module could not be written; " + fileName + u" kept");
            return false;
        }
        ini.EndUpdate();
    }
    // The ini file reports a failed write only in the trace: read the working
    // file back, so that an empty or old one never replaces the model.
    TKVIniFile written(working.Name());
    if (written.ReadString(kParametersSection, u"MODULE_COUNT", u"") != rtl::IntToWide(count)) {
        Trace(u"SaveDisplay", u"the working file was not written; " + fileName + u" kept");
        return false;
    }
    if (!ScrambleFileCopy(working.Name(), fileName, kDisplayModelKey)) {
        Trace(u"SaveDisplay", u"cannot replace " + fileName);
        return false;
    }
    return true;
}

void RemoveStaleWorkingCopies() {
    rtl::RemoveStaleWorkingFiles(GetTempDirectory(), kWorkingPrefix);
}

WideString KeepUnreadableModel(const WideString& fileName) {
    TSystemTime now;
    GetLocalTime(now);
    char stamp[64];
    std::snprintf(stamp, sizeof stamp, ".unreadable-%04u%02u%02u-%02u%02u%02u", now.Year, now.Month,
                  now.Day, now.Hour, now.Minute, now.Second);
    const WideString aside = fileName + rtl::Utf8ToUtf16(stamp);
    for (int n = 1; n <= kAsideTries; ++n) {
        WideString name = n == 1 ? aside : aside + u"-" + rtl::IntToWide(n);
        if (WideRenameFile(fileName, name)) {
            Trace(u"KeepUnreadableModel", fileName + u" did not load; kept as " + name);
            return name;
        }
        if (!IsExistingFile(name)) break;
    }
    Trace(u"KeepUnreadableModel", fileName + u" did not load and could not be kept aside");
    return {};
}
