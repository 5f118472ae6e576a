#include "display/grid/grid_round_cells.h"

#include <cstdint>
#include <cstdlib>
#include <string>

#include "display/grid/grid_cells.h"
#include "display/live/board_state.h"
#include "display/live/content_codes.h"
#include "event/parameters.h"
#include "foundation/system_utils.h"
#include "platform/rtl/plain_numbers.h"
#include "platform/rtl/utf.h"
#include "racedb/kv_message.h"
#include "rankings/parallel_manager.h"
#include "rankings/skicross_manager.h"

namespace {

WideString BlockTitle(const TBoardState& m, int block) {
    if (m.GetParameters().GetHeatCount() == m.CurrentHeat) {
        if (block == 1) return GetMessageText("CommonParallel", "Final", u"Finale");
        if (block == 2) return GetMessageText("CommonParallel", "SmallFinal", u"Petite Finale");
    }
    return GetMessageText("CommonParallel", "Serie", u"Série") + u" " + rtl::IntToWide(block);
}

WideString T(const TBoardState& m, int64_t ms) {
    return GridTime(ms, m.GetParameters().GetTimeAccuracy());
}

WideString ParallelCell(const TBoardState& m, const TKVManageParallel& p, int code, int bib,
                        TCanvas* canvas) {
    if (code == gcRank) {
        if (p.GetWinner(bib) == 1 && canvas) canvas->Font().SetColor(kGridGreen);
        return p.GetWinnerText(bib);
    }
    for (int run = 1; run <= 3; ++run) {
        if (code == gcRunTimeBase + run) return T(m, p.GetRunTime(bib, run));
        if (code == gcRunDifferenceBase + run) {
            const int v = p.GetRunData1(bib, run);
            return v != 0 ? u"+" + T(m, v) : u"";
        }
    }
    for (int run = 1; run <= 3; ++run) {
        if (code == gcRunGapBase + run) {
            const int g = p.GetRunData2(bib, run);
            if (g == 0) return u"";
            return (g < 0 ? u"-" : u"+") + T(m, std::abs(g));
        }
        for (int k = 1; k <= 9; ++k) {
            if (code == gcInterBase + 10 * run + k) return T(m, p.GetRunInter(bib, run, k));
            if (code != gcSectorBase + 10 * run + k) continue;
            int previous = 0;
            if (k >= 2) {
                previous = p.GetRunInter(bib, run, k - 1);
                if (previous == 0) return u"";
            }
            const int v = k - 1 == m.GetParameters().GetInterCount() ? p.GetRunTime(bib, run)
                                                                     : p.GetRunInter(bib, run, k);
            return v == 0 ? u"" : T(m, v - previous);
        }
    }
    return u"";
}

} // namespace

WideString PaintRoundCell(const TBoardState& board, int kind, int code, int row, TCanvas* canvas) {
    if (kind != gkClassification) return u"";
    const TKVManageParallel* parallel =
        board.IsParallel ? board.Tables.ParallelManager.get() : nullptr;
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
            canvas->Font().SetColor(InvertColor(canvas->Font().Color()));
            canvas->Brush().SetColor(InvertColor(canvas->Brush().Color()));
        }
        return code == board.WidestZoneCode ? BlockTitle(board, block) : u"";
    }
    int bib = 0;
    if (line <= perBlock)
        bib = parallel ? parallel->GetCompetitorAt(block, static_cast<int>(line))
                       : skicross->GetCompetitorAt(block, static_cast<int>(line));
    if (bib == 0) return u"";
    bool handled = false;
    WideString text = PaintCompetitorCell(board, code, bib, canvas, handled);
    if (handled) return text;
    if (parallel) return ParallelCell(board, *parallel, code, bib, canvas);
    if (code != gcRank) return u"";
    const int place = skicross->GetPlaceInHeat(bib);
    // The qualifying half of the heat in green.
    if (place >= 1 && place <= perBlock / 2 && canvas) canvas->Font().SetColor(kGridGreen);
    return skicross->GetPlaceText(bib);
}
