/*
 * Turns the content code of a grid column into its heading. A column number is first resolved to
 * its zone code, then the code is tried as a competitor field, as a parallel-event code, as one of
 * the fixed columns, and last as a numbered column. Texts come from the event's settings or the
 * translated messages, and an unrecognised code gives an empty title.
 */
#include "display/grid/grid_titles.h"

#include <string>

#include "display/live/board_state.h"
#include "display/live/content_codes.h"
#include "event/parameters.h"
#include "foundation/text_utils.h"
#include "platform/rtl/plain_numbers.h"
#include "platform/rtl/utf.h"
#include "racedb/kvdb_competitors.h"
#include "racedb/kvdb_parameters.h"
#include "racedb/translation_store.h"
#include "rankings/kv_classification.h"
#include "rankings/parallel_manager.h"

namespace {

// The common message with every "%d" replaced by the number.
WideString Numbered(int message, const WideString& defaultText, int number) {
    return KVreplace(GetCommonMessage(message, defaultText), u"%d", rtl::IntToWide(number));
}

WideString ParallelTitle(const TBoardState& board, int code) {
    // Rank here is the result of a duel, so it gets its own word instead of the usual rank title.
    if (code == gcRank) return GetMessageText("CommonParallel", "Result", u"Résultat");
    // Code 121 is also run 1's time (120 + 1), so this test must precede the loop: with a single
    // run the title is a plain "Temps", otherwise the loop makes it "Manche 1".
    if (code == gcSkiTime && board.Tables.ParallelManager &&
        board.Tables.ParallelManager->GetRunCount() == 1)
        return GetCommonMessage(640, u"Temps");
    for (int run = 1; run <= 3; ++run) {
        if (code == gcRunTimeBase + run || code == gcRunDifferenceBase + run)
            return Numbered(707, u"Manche %d", run);
        if (code == gcRunGapBase + run) return u"";
        for (int k = 1; k <= 3; ++k) {
            // The run sits in the tens and the point in the units: code 212 is run 1, intermediate
            // 2, titled "Inter 2". The run itself is not named in the title.
            if (code == gcInterBase + 10 * run + k) return Numbered(611, u"Inter %d", k);
            if (code == gcSectorBase + 10 * run + k) return Numbered(710, u"Secteur %d", k);
        }
    }
    return u"";
}

WideString ShotsTitle(const TBoardState& board) {
    TKVDbParameters* event = board.GetParameters().GetEventParameters();
    // A title set in the event wins; without event parameters, or when the value is empty, the
    // translated text is used.
    WideString title = event ? event->GetWideTextValue("BIATHLON_SHOTS_TITLE") : u"";
    if (!title.empty()) return title;
    return GetMessageText("CommonSki", "BiathlonShots", u"Tirs");
}

// Intermediates, sectors, speeds and heats, numbered after the code.
WideString NumberedTitle(const TBoardState& board, int code) {
    const int inters = board.InterCount;
    // The base itself is excluded since numbering starts at 1. With 3 intermediates, 201 to 203
    // are accepted here and 204 falls through to an empty title.
    if (code > gcInterBase && code <= gcInterBase + inters)
        return board.GetParameters().GetInterName(code - gcInterBase);
    // There is one sector more than intermediates: with 3 of them, 401 to 404 are valid.
    if (code > gcSectorBase && code <= gcSectorBase + inters + 1)
        return Numbered(710, u"Secteur %d", code - gcSectorBase);
    if (code > gcSpeedBase && code <= gcSpeedBase + inters)
        return Numbered(612, u"Vitesse %d", code - gcSpeedBase);
    if (code > gcHeatBase && code <= gcHeatBase + 9)
        return board.GetParameters().GetHeatName(code - gcHeatBase, false);
    return u"";
}

WideString TimeTitle(const TBoardState& board) {
    const TKVClassification* shown = board.Tables.ShownClassification.get();
    // The heading follows the kind of ranking shown; while none is shown it stays empty.
    if (shown && shown->IsTimeRanking()) return GetCommonMessage(640, u"Temps");
    if (shown && shown->IsSpeedRanking()) return GetCommonMessage(644, u"Vitesse");
    return u"";
}

} // namespace

WideString GetGridColumnTitle(const TBoardState& board, int kind, int code) {
    if (!board.EventLoaded || code == gcNothing) return u"";
    // Tested before the parallel branch, so competitor fields keep their captions in parallel
    // events too.
    if (code >= 1 && code <= gcLastCompetitorField)
        return board.Tables.CompetitorTable ? board.Tables.CompetitorTable->GetCaption(code) : u"";
    // Must come before the switch: 121, 122 and 131 are run times and a run difference in a
    // parallel event, but ski time, shots and medal elsewhere.
    if (board.IsParallel) return ParallelTitle(board, code);
    switch (code) {
    case gcRank:
        return kind == gkStartList ? GetCommonMessage(681, u"Ordre")
                                   : GetCommonMessage(647, u"Clt");
    case gcTime:
    case gcTimeSeconds:
        return TimeTitle(board);
    case gcGap:
    case gcGapSeconds:
        return GetCommonMessage(650, u"Ecart");
    case gcPenalty:
        return GetCommonMessage(642, u"Pénalité");
    case gcSkiTime:
        return GetMessageText("CommonSki", "BiathlonSkiTime", u"Temps Ski");
    case gcShots:
        return ShotsTitle(board);
    case gcMedal:
        return u"Médaille";
    // Both group ranks share the bracketed rank title, which sets them apart from the overall
    // rank.
    case gcCategoryRank:
    case gcSexRank:
        return u"[" + GetCommonMessage(647, u"Clt") + u"]";
    default:
        return NumberedTitle(board, code);
    }
}

WideString GetGridColumnTitleText(const TBoardState& board, int kind, int column) {
    if (!board.EventLoaded) return u"";
    return GetGridColumnTitle(board, kind, board.GetZoneCode(kind, column));
}
