/*
 * Carries out the layout editor's commands on the host's module list, whose positions count from
 * 1. Commands on a selection cut the rows down to the modules that exist, then walk them in an
 * order that suits the change. Copy and paste go through an ini file, one numbered section per
 * module, so the two must agree on section names and keys.
 */
#include "display/editors/layout_commands.h"

#include <algorithm>
#include <string>
#include <utility>

#include "display/modules/display_host.h"
#include "display/modules/display_module.h"
#include "display/modules/module_factory.h"
#include "platform/ui/control.h"
#include "racedb/ini_file.h"
#include "racedb/kvdb_parameters.h"

namespace {

// Numbered from 1, for both copying and pasting: CopySection(1) is "Copy1".
AnsiString CopySection(int k) { return "Copy" + std::to_string(k); }

// Detached and attached again in list order: the drawing order follows the list.
void ReattachAll(TDisplayHost& host) {
    // All are detached before the first is attached; otherwise modules still attached would keep
    // their old places among the new ones.
    TKVList2<TDisplayModule*>& modules = host.GetModules();
    for (int i = 1; i <= modules.Count(); ++i)
        modules.Get(i)->SetParent(nullptr);
    for (int i = 1; i <= modules.Count(); ++i)
        modules.Get(i)->SetParent(&host.GetBoardWindow());
}

// The range is worked out once, so act must not add or remove modules.
template <class Action> void ForEachSelected(TDisplayHost& host, int top, int bottom, Action act) {
    const TModuleRange range = SelectedModules(host, top, bottom);
    for (int i = range.First; i <= range.Last; ++i)
        act(*host.GetModules().Get(i));
}

} // namespace

// With five modules, rows 3..8 give 3..5. Rows 7..8 give 7..5, which no loop enters and whose Size
// is -1.
TModuleRange SelectedModules(TDisplayHost& host, int top, int bottom) {
    return TModuleRange{std::max(top, 1), std::min(bottom, host.GetModules().Count())};
}

bool MoveModulesUp(TDisplayHost& host, int top, int bottom) {
    if (top < 2) return false;
    TKVList2<TDisplayModule*>& modules = host.GetModules();
    const int last = std::min(bottom, modules.Count());
    // Top row first, so the module above the block sinks through it: A B C D with rows 2..3
    // becomes B A C D, then B C A D.
    for (int i = top; i <= last; ++i)
        modules.Swap(i, i - 1);
    ReattachAll(host);
    return true;
}

bool MoveModulesDown(TDisplayHost& host, int top, int bottom) {
    TKVList2<TDisplayModule*>& modules = host.GetModules();
    if (bottom >= modules.Count()) return false;
    // Bottom row first, for the same reason: A B C D with rows 1..2 becomes A C B D, then C A B D.
    for (int j = bottom; j >= std::max(top, 1); --j)
        modules.Swap(j, j + 1);
    ReattachAll(host);
    return true;
}

void DeleteModules(TDisplayHost& host, int top, int bottom) {
    const TModuleRange range = SelectedModules(host, top, bottom);
    TKVList2<TDisplayModule*>& modules = host.GetModules();
    // Backwards, because removing an entry shifts those after it.
    for (int i = range.Last; i >= range.First; --i) {
        delete modules.Get(i);
        modules.Delete(i);
    }
}

void CopyModules(TDisplayHost& host, const WideString& bufferFile, int top, int bottom) {
    const TModuleRange range = SelectedModules(host, top, bottom);
    TKVIniFile ini(bufferFile);
    // One save of the whole buffer, which replaces the file atomically.
    ini.BeginUpdate();
    TKVDbParameters parameters(0, "TPARAMETERS", "Parameters");
    parameters.SetIniFile(&ini);
    // A selection after the last module empties the buffer.
    parameters.SetIntValue("COPY_COUNT", std::max(range.Size(), 0));
    for (int i = range.First; i <= range.Last; ++i) {
        TDisplayModule* module = host.GetModules().Get(i);
        // Sections are numbered from the start of the selection: rows 4..6 become Copy1 to Copy3.
        TKVDbParameters section(0, "TPARAMETERS", CopySection(i - range.First + 1));
        section.SetIniFile(&ini);
        // Pasting needs the type to create the module before its settings can be loaded.
        section.SetIntValue("COPY_MODULE_TYPE", GetDisplayModuleType(module));
        module->Save(section);
    }
    ini.EndUpdate();
}

int PasteModules(TDisplayHost& host, const WideString& bufferFile) {
    TKVIniFile ini(bufferFile);
    ini.BeginUpdate();
    TKVDbParameters parameters(0, "TPARAMETERS", "Parameters");
    parameters.SetIniFile(&ini);
    // A damaged count never reads more sections than the file holds.
    TKVList2<WideString> sections;
    ini.ReadSections(sections);
    // A missing count reads as 0 and pastes nothing; a count of 500 in a file of four sections
    // tries four.
    const int count = std::min(parameters.GetIntValue("COPY_COUNT", 0), sections.Count());
    int added = 0;
    for (int k = 1; k <= count; ++k) {
        TKVDbParameters section(0, "TPARAMETERS", CopySection(k));
        section.SetIniFile(&ini);
        std::unique_ptr<TDisplayModule> module =
            CreateDisplayModule(section.GetIntValue("COPY_MODULE_TYPE", 0), host);
        if (!module) continue;
        AppendModule(host, std::move(module), &section);
        ++added;
    }
    // Pasting only reads, so the update is dropped without a save.
    ini.CancelUpdate();
    return added;
}

void MoveModules(TDisplayHost& host, int top, int bottom, int dx, int dy) {
    ForEachSelected(host, top, bottom, [&](TDisplayModule& module) { module.Move(dx, dy); });
}

void ChangeModulesFontSize(TDisplayHost& host, int top, int bottom, int step) {
    ForEachSelected(host, top, bottom,
                    [&](TDisplayModule& module) { module.ChangeFontSize(step); });
}

void ChangeGridFontSizes(TDisplayHost& host, int step) {
    TKVList2<TDisplayModule*>& modules = host.GetModules();
    for (int i = 1; i <= modules.Count(); ++i)
        if (GetDisplayModuleType(modules.Get(i)) == DISPLAY_MODULE_GRID)
            modules.Get(i)->ChangeFontSize(step);
}

void RescaleModules(TDisplayHost& host, int oldWidth, int newWidth, int oldHeight, int newHeight) {
    TKVList2<TDisplayModule*>& modules = host.GetModules();
    for (int i = 1; i <= modules.Count(); ++i)
        modules.Get(i)->Rescale(oldWidth, newWidth, oldHeight, newHeight);
}
