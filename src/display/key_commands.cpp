/*
 * Carries out the board's key commands on the mediator: Page Up and Page Down move the page, F3
 * looks up a bib and F5 opens the ranking parameters. Page moves and bib searches end by raising
 * the classification counter, through which the grids learn of the change. Scrolling to a found
 * bib goes directly to the grid modules through the display host.
 */
#include "display/key_commands.h"

#include <algorithm>

#include "dialogs/kv_dialog_edit.h"
#include "display/display_grid.h"
#include "display/display_host.h"
#include "display/display_module.h"
#include "display/mediator.h"
#include "platform/rtl/clock.h"
#include "platform/ui/ui_types.h"
#include "rankings/kv_classification.h"

namespace {

// Call it after CurrentPage has changed, because the new page decides the duration: going back
// from page 2 to 1 gives FirstPageDuration. The sum is unsigned 32-bit and wraps round as the tick
// counter does.
void RestartPageTime(TMediator& mediator) {
    mediator.NextPageTime = GetTickCount() + static_cast<uint32_t>(mediator.CurrentPage == 1
                                                                       ? mediator.FirstPageDuration
                                                                       : mediator.PageDuration);
    ++mediator.GridCounters[gkClassification];
}

int ClassificationCount(const TMediator& mediator) {
    return mediator.ShownClassification ? mediator.ShownClassification->GetCount() : 0;
}

// Scrolls every classification grid of the board to that place.
void ScrollClassificationGrids(int place) {
    TDisplayHost* host = GetDisplayHost();
    if (!host) return;
    TKVList2<TDisplayModule*>& modules = host->GetModules();
    // The list counts from 1. A module must match by description and also be a TDisplayGrid before
    // it is scrolled.
    for (int i = 1; i <= modules.Count(); ++i) {
        TDisplayModule* module = modules.Get(i);
        if (module && module->GetDescription() == u"GRID : CLASSIFICATION")
            if (auto* grid = dynamic_cast<TDisplayGrid*>(module)) grid->ScrollToRow(place);
    }
}

void FindBib(TMediator& mediator) {
    // Searching is for speaker mode with a loaded event; otherwise the key does nothing.
    if (!mediator.SpeakerMode || !mediator.EventLoaded) return;
    int32_t bib = mediator.FoundBib;
    // When the input returns false, the previous FoundBib and the counter stay untouched.
    if (!InputInteger(bib, u"N° :", mediator.FoundBib)) return;
    mediator.FoundBib = bib;
    // A bib missing from the ranking scrolls nothing, yet it stays in FoundBib and the grids are
    // still told of a change.
    for (int place = 1; place <= ClassificationCount(mediator); ++place)
        if (mediator.ShownClassification->GetItem(place) == bib) ScrollClassificationGrids(place);
    ++mediator.GridCounters[gkClassification];
}

} // namespace

void HandleKeyCommand(TMediator& mediator, uint16_t key) {
    switch (key) {
    case VK_PRIOR:
        mediator.CurrentPage = std::max(1, mediator.CurrentPage - 1);
        RestartPageTime(mediator);
        break;
    case VK_NEXT:
        // The last page comes from an integer division: 45 competitors at 20 rows give 45 / 20 + 1
        // = 3. RowsPerPage must not be 0, which SetGridRowCount ensures; with no classification
        // the limit is page 1.
        mediator.CurrentPage = std::min(ClassificationCount(mediator) / mediator.RowsPerPage + 1,
                                        mediator.CurrentPage + 1);
        RestartPageTime(mediator);
        break;
    case VK_F3:
        FindBib(mediator);
        break;
    case VK_F5:
        mediator.ShowRankingParametersDialog();
        break;
    default:
        break;
    }
}
