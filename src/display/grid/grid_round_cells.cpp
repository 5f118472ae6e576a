/*
 * Finds the text of a cell in a parallel or ski-cross round, which is shown in blocks of one title
 * line, one line per competitor and one blank line. GetRoundCellText folds the row, counted across
 * pages, into a block and a line within it, and asks the round's manager who stands there.
 * Competitor fields are tried first, then ParallelCell for a duel or the rank alone for ski-cross.
 */
#include "display/grid/grid_round_cells.h"

#include <cstdint>
#include <cstdlib>
#include <string>

#include "display/grid/grid_cell_parts.h"
#include "display/live/board_state.h"
#include "display/live/content_codes.h"
#include "event/parameters.h"
#include "foundation/system_utils.h"
#include "platform/rtl/plain_numbers.h"
#include "platform/rtl/utf.h"
#include "racedb/translation_store.h"
#include "rankings/parallel_manager.h"
#include "rankings/skicross_manager.h"

namespace {

// In the last heat blocks 1 and 2 are the final and the small final; further blocks there, and the
// blocks of earlier heats, are numbered series.
WideString BlockTitle(const TBoardState& board, int block) {
    if (board.GetParameters().GetHeatCount() == board.CurrentHeat) {
        if (block == 1) return GetMessageText("CommonParallel", "Final", u"Finale");
        if (block == 2) return GetMessageText("CommonParallel", "SmallFinal", u"Petite Finale");
    }
    return GetMessageText("CommonParallel", "Serie", u"Série") + u" " + rtl::IntToWide(block);
}

// A time at the event's accuracy.
WideString RoundTime(const TBoardState& board, int64_t ms) {
    return GridTime(ms, board.GetParameters().GetTimeAccuracy());
}

WideString ParallelCell(const TBoardState& board, const TKVManageParallel& parallel, int code,
                        int bib, TCanvas* canvas) {
    if (code == gcRank) {
        if (parallel.GetWinner(bib) == 1 && canvas) canvas->Font().SetColor(kGridGreen);
        return parallel.GetWinnerText(bib);
    }
    for (int run = 1; run <= 3; ++run) {
        if (code == gcRunTimeBase + run) return RoundTime(board, parallel.GetRunTime(bib, run));
        if (code == gcRunDifferenceBase + run) {
            const int difference = parallel.GetRunData1(bib, run);
            return difference != 0 ? u"+" + RoundTime(board, difference) : u"";
        }
    }
    for (int run = 1; run <= 3; ++run) {
        if (code == gcRunGapBase + run) {
            const int gap = parallel.GetRunData2(bib, run);
            if (gap == 0) return u"";
            // RoundTime drops the sign, so it is put back here.
            return (gap < 0 ? u"-" : u"+") + RoundTime(board, std::abs(gap));
        }
        // Run and point share one number: gcInterBase + 23 is point 3 of run 2. Points stop at 9
        // so that runs do not overlap.
        for (int k = 1; k <= 9; ++k) {
            if (code == gcInterBase + 10 * run + k)
                return RoundTime(board, parallel.GetRunInter(bib, run, k));
            if (code != gcSectorBase + 10 * run + k) continue;
            int previous = 0;
            if (k >= 2) {
                previous = parallel.GetRunInter(bib, run, k - 1);
                // Without the point before it the sector is unknown, not the time since the start.
                if (previous == 0) return u"";
            }
            // With 2 intermediates, sector 3 ends at the finish and takes the run time.
            const int point = k - 1 == board.GetParameters().GetInterCount()
                                  ? parallel.GetRunTime(bib, run)
                                  : parallel.GetRunInter(bib, run, k);
            return point == 0 ? u"" : RoundTime(board, point - previous);
        }
    }
    return u"";
}

} // namespace

WideString GetRoundCellText(const TBoardState& board, int kind, int code, int row,
                            TCanvas* canvas) {
    if (kind != gkClassification) return u"";
    const TKVManageParallel* parallel =
        board.IsParallel ? board.Tables.ParallelManager.get() : nullptr;
    // Ski-cross is tried only when no parallel manager was found.
    const TKVManageSkicross* skicross =
        !parallel && board.IsSkicross ? board.Tables.SkicrossManager.get() : nullptr;
    if (!parallel && !skicross) return u"";
    // In 64 bits: a damaged heat size or round must not overflow.
    const int64_t perBlock = parallel ? parallel->GetLaneCount() : skicross->GetPerHeat();
    const int64_t blocks = parallel ? parallel->GetDuelCount() : skicross->GetHeatCount();
    const int64_t position = int64_t{board.CurrentPage - 1} * board.RowsPerPage + row;
    if (position < 1 || perBlock < 1) return u"";
    const int block = static_cast<int>((position - 1) / (perBlock + 2) + 1);
    const int64_t line = (position - 1) % (perBlock + 2);
    if (block > blocks) return u"";
    if (line == 0) {
        if (canvas) {
            // Done for each column, so the whole title row is inverted although only the widest
            // column carries the title.
            canvas->Font().SetColor(InvertColor(canvas->Font().Color()));
            canvas->Brush().SetColor(InvertColor(canvas->Brush().Color()));
        }
        return code == board.WidestZoneCode ? BlockTitle(board, block) : u"";
    }
    int bib = 0;
    // The line after the last competitor keeps bib 0 and so stays blank.
    if (line <= perBlock)
        bib = parallel ? parallel->GetCompetitorAt(block, static_cast<int>(line))
                       : skicross->GetCompetitorAt(block, static_cast<int>(line));
    if (bib == 0) return u"";
    WideString text;
    if (GetCompetitorCellText(board, code, bib, canvas, text)) return text;
    if (parallel) return ParallelCell(board, *parallel, code, bib, canvas);
    if (code != gcRank) return u"";
    const int place = skicross->GetPlaceInHeat(bib);
    // The qualifying half of the heat in green.
    if (place >= 1 && place <= perBlock / 2 && canvas) canvas->Font().SetColor(kGridGreen);
    return skicross->GetPlaceText(bib);
}
