#include "display/modules/display_host.h"

#include "display/live/mediator.h"
#include "display/modules/display_module.h"

namespace {

TDisplayHost* gHost = nullptr;

} // namespace

void TDisplayHost::ClearModules() {
    TKVList2<TDisplayModule*>& modules = GetModules();
    for (int i = 1; i <= modules.Count(); ++i)
        delete modules.Get(i);
    modules.Clear();
}

const TBoardState& TDisplayHost::GetBoard() { return GetMediator().GetBoard(); }

TDisplayHost* GetDisplayHost() { return gHost; }

TDisplayHost* SetDisplayHost(TDisplayHost* host) {
    TDisplayHost* previous = gHost;
    gHost = host;
    return previous;
}
