#include "display/window/key_commands.h"

#include <algorithm>

#include "dialogs/kv_dialog_edit.h"
#include "display/grid/display_grid.h"
#include "display/live/mediator.h"
#include "display/modules/display_host.h"
#include "display/modules/display_module.h"
#include "platform/ui/ui_types.h"
#include "rankings/kv_classification.h"

namespace {

int ClassificationCount(const TBoardState& board) {
    return board.Tables.ShownClassification ? board.Tables.ShownClassification->GetCount() : 0;
}

// Scrolls every classification grid of the board to that place.
void ScrollClassificationGrids(int place) {
    TDisplayHost* host = GetDisplayHost();
    if (!host) return;
    TKVList2<TDisplayModule*>& modules = host->GetModules();
    for (int i = 1; i <= modules.Count(); ++i) {
        TDisplayModule* module = modules.Get(i);
        if (module && module->GetDescription() == u"GRID : CLASSIFICATION")
            if (auto* grid = dynamic_cast<TDisplayGrid*>(module)) grid->ScrollToRow(place);
    }
}

void FindBib(TMediator& mediator) {
    const TBoardState& board = mediator.GetBoard();
    if (!board.SpeakerMode || !board.EventLoaded) return;
    int32_t bib = board.FoundBib;
    if (!InputInteger(bib, u"N° :", board.FoundBib)) return;
    mediator.SetFoundBib(bib);
    for (int place = 1; place <= ClassificationCount(board); ++place)
        if (board.Tables.ShownClassification->GetItem(place) == bib)
            ScrollClassificationGrids(place);
}

} // namespace

void HandleKeyCommand(TMediator& mediator, uint16_t key) {
    const TBoardState& board = mediator.GetBoard();
    switch (key) {
    case VK_PRIOR:
        mediator.ShowPage(std::max(1, board.CurrentPage - 1));
        break;
    case VK_NEXT:
        mediator.ShowPage(
            std::min(ClassificationCount(board) / board.RowsPerPage + 1, board.CurrentPage + 1));
        break;
    case VK_F3:
        FindBib(mediator);
        break;
    case VK_F5: {
        const int generation = board.GetClassificationGeneration();
        mediator.ShowRankingParametersDialog();
        // Closed, the dialog turned to page 1, which a speaker grid shows at
        // its top: the choice made shows from its first rank.
        if (board.GetClassificationGeneration() != generation) ScrollClassificationGrids(1);
        break;
    }
    default:
        break;
    }
}
