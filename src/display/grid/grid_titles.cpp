#include "display/grid/grid_titles.h"

#include <string>

#include "display/live/board_state.h"
#include "event/parameters.h"
#include "foundation/text_utils.h"
#include "platform/rtl/plain_numbers.h"
#include "platform/rtl/utf.h"
#include "racedb/kv_message.h"
#include "racedb/kvdb_competitors.h"
#include "racedb/kvdb_parameters.h"
#include "rankings/kv_classification.h"
#include "rankings/parallel_manager.h"

namespace {

// The common message with every "%d" replaced by the number.
WideString Numbered(int message, const WideString& defaultText, int number) {
    return KVreplace(GetCommonMessage(message, defaultText), u"%d", rtl::IntToWide(number));
}

WideString ParallelTitle(const TBoardState& board, int code) {
    if (code == 101) return GetMessageText("CommonParallel", "Result", u"Résultat");
    if (code == 121 && board.Tables.ParallelManager &&
        board.Tables.ParallelManager->GetRunCount() == 1)
        return GetCommonMessage(640, u"Temps");
    for (int run = 1; run <= 3; ++run) {
        if (code == 120 + run || code == 130 + run) return Numbered(707, u"Manche %d", run);
        if (code == 190 + run) return u"";
        for (int k = 1; k <= 3; ++k) {
            if (code == 200 + 10 * run + k) return Numbered(611, u"Inter %d", k);
            if (code == 400 + 10 * run + k) return Numbered(710, u"Secteur %d", k);
        }
    }
    return u"";
}

WideString ShotsTitle(const TBoardState& board) {
    TKVDbParameters* event = board.GetParameters().GetEventParameters();
    WideString title = event ? event->GetWideTextValue("BIATHLON_SHOTS_TITLE") : u"";
    if (!title.empty()) return title;
    return GetMessageText("CommonSki", "BiathlonShots", u"Tirs");
}

// Intermediates, sectors, speeds and heats, numbered after the code.
WideString NumberedTitle(const TBoardState& board, int code) {
    const int inters = board.InterCount;
    if (code > 200 && code <= 200 + inters) return board.GetParameters().GetInterName(code - 200);
    if (code > 400 && code <= 401 + inters) return Numbered(710, u"Secteur %d", code - 400);
    if (code > 600 && code <= 600 + inters) return Numbered(612, u"Vitesse %d", code - 600);
    if (code > 900 && code <= 909) return board.GetParameters().GetHeatName(code - 900, false);
    return u"";
}

WideString TimeTitle(const TBoardState& board) {
    const TKVClassification* shown = board.Tables.ShownClassification.get();
    if (shown && shown->IsTimeRanking()) return GetCommonMessage(640, u"Temps");
    if (shown && shown->IsSpeedRanking()) return GetCommonMessage(644, u"Vitesse");
    return u"";
}

} // namespace

WideString GetGridColumnTitle(const TBoardState& board, int kind, int code) {
    if (!board.EventLoaded || code == 0) return u"";
    if (code >= 1 && code <= 99)
        return board.Tables.CompetitorTable ? board.Tables.CompetitorTable->GetCaption(code) : u"";
    if (board.IsParallel) return ParallelTitle(board, code);
    switch (code) {
    case 101:
        return kind == gkStartList ? GetCommonMessage(681, u"Ordre")
                                   : GetCommonMessage(647, u"Clt");
    case 102:
    case 141:
        return TimeTitle(board);
    case 103:
    case 142:
        return GetCommonMessage(650, u"Ecart");
    case 104:
        return GetCommonMessage(642, u"Pénalité");
    case 121:
        return GetMessageText("CommonSki", "BiathlonSkiTime", u"Temps Ski");
    case 122:
        return ShotsTitle(board);
    case 131:
        return u"Médaille";
    case 161:
    case 162:
        return u"[" + GetCommonMessage(647, u"Clt") + u"]";
    default:
        return NumberedTitle(board, code);
    }
}

WideString GetGridColumnTitleText(const TBoardState& board, int kind, int column) {
    if (!board.EventLoaded) return u"";
    return GetGridColumnTitle(board, kind, board.GetZoneCode(kind, column));
}
