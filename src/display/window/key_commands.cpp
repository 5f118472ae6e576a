#include "display/window/key_commands.h"

#include <algorithm>

#include "dialogs/kv_dialog_edit.h"
#include "dialogs/kv_dialog_msg.h"
#include "display/editors/ranking_choice.h"
#include "display/live/mediator.h"
#include "display/modules/display_grid.h"
#include "display/modules/display_host.h"
#include "platform/ui/ui_types.h"
#include "racedb/translation_store.h"
#include "rankings/kv_classification.h"

namespace {

int ClassificationCount(const TBoardState& board) {
    return board.Tables.ShownClassification ? board.Tables.ShownClassification->GetCount() : 0;
}

// Scrolls every classification grid of the board to that place.
void ScrollClassificationGrids(TDisplayHost& host, int place) {
    for (TDisplayGrid* grid : host.GetGrids())
        if (grid->GridType == gkClassification) grid->ScrollToRow(place);
}

void FindBib(TDisplayHost& host) {
    TMediator& mediator = host.GetMediator();
    const TBoardState& board = mediator.GetBoard();
    if (!board.SpeakerMode || !board.EventLoaded) return;
    int32_t bib = board.FoundBib;
    // Over the board, where the person looks, wherever the board stands on
    // the screen (at 0,0 of a larger one, the screen's middle is off it).
    if (!InputIntegerOver(host.GetBoardWindow(), bib, u"N° :", board.FoundBib)) return;
    mediator.SetFoundBib(bib);
    for (int place = 1; place <= ClassificationCount(board); ++place)
        if (board.Tables.ShownClassification->GetItem(place) == bib)
            ScrollClassificationGrids(host, place);
}

// The live event is an old one not converted yet: its conversion runs, or
// failed and waits to be tried again.
bool AwaitsConversion(const TBoardState& board) {
    return board.ConvertingEvent || !board.ConversionFailure.empty();
}

void ChooseClassification(TDisplayHost& host, TRankingChoice& rankingChoice) {
    TMediator& mediator = host.GetMediator();
    const TBoardState& board = mediator.GetBoard();
    if (AwaitsConversion(board)) {
        // Said in a box over the board, which goes on converting behind it.
        ShowInformationOver(host.GetBoardWindow(),
                            GetMessageText("MainForm", "ActionF5_Converting",
                                           u"Le choix du classement (F5) sera possible une fois "
                                           u"la conversion de l'épreuve terminée."));
        return;
    }
    const int generation = board.GetClassificationGeneration();
    ShowRankingParametersDialog(mediator, rankingChoice);
    // Closed, the dialog turned to page 1, which a speaker grid shows at its
    // top: the choice made shows from its first rank.
    if (board.GetClassificationGeneration() != generation) ScrollClassificationGrids(host, 1);
}

} // namespace

void HandleKeyCommand(TDisplayHost& host, TRankingChoice& rankingChoice, uint16_t key) {
    TMediator& mediator = host.GetMediator();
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
        FindBib(host);
        break;
    case VK_F5:
        ChooseClassification(host, rankingChoice);
        break;
    default:
        break;
    }
}
