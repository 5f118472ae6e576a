/*
 * Handles the host's module list, which counts from 1 and holds owning raw pointers: modules enter
 * through AppendModule and are deleted by ClearModules. The grids among them are picked out by
 * their dynamic type.
 */
#include "display/modules/display_host.h"

#include "display/live/mediator.h"
#include "display/modules/display_grid.h"
#include "display/modules/display_module.h"

void TDisplayHost::ClearModules() {
    TKVList2<TDisplayModule*>& modules = GetModules();
    for (int i = 1; i <= modules.Count(); ++i)
        delete modules.Get(i);
    // Until this call the list holds pointers to deleted modules, so nothing may walk it in
    // between.
    modules.Clear();
}

const TBoardState& TDisplayHost::GetBoard() { return GetMediator().GetBoard(); }

std::vector<TDisplayGrid*> TDisplayHost::GetGrids() {
    std::vector<TDisplayGrid*> grids;
    TKVList2<TDisplayModule*>& modules = GetModules();
    for (int i = 1; i <= modules.Count(); ++i)
        if (auto* grid = dynamic_cast<TDisplayGrid*>(modules.Get(i))) grids.push_back(grid);
    return grids;
}

void TDisplayHost::HandGridRows() {
    TMediator& mediator = GetMediator();
    for (const TDisplayGrid* grid : GetGrids())
        mediator.SetGridRowCount(grid->GridType, grid->CountedRows());
}

void AppendModule(TDisplayHost& host, std::unique_ptr<TDisplayModule> module,
                  TKVDbParameters* settings) {
    module->SetParent(&host.GetBoardWindow());
    if (settings) module->Load(*settings);
    module->Show();
    // Ownership passes to the list here; if an earlier step throws, the unique_ptr still deletes
    // the module.
    host.GetModules().Add(module.release());
}
