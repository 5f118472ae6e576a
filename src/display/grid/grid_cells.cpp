/*
 * Finds the text of one cell by turning the column into a content code and the row into a bib,
 * then offering the code to one family after another: competitor fields, rank, the codes of the
 * time or speed ranking, and last the common ones. The first family to accept a code ends the
 * search, even with an empty text, so the order matters. The helpers share a TCell and set colours
 * on its canvas as they go. A bib, time or rank of 0 mostly stands for none and gives an empty
 * cell.
 */
#include "display/grid/grid_cells.h"

#include <string>

#include "display/grid/grid_cell_parts.h"
#include "display/grid/grid_round_cells.h"
#include "display/live/board_state.h"
#include "display/live/content_codes.h"
#include "event/db_time_infos.h"
#include "event/parameters.h"
#include "foundation/kv_time.h"
#include "foundation/number_text.h"
#include "platform/rtl/civil_date.h"
#include "platform/rtl/plain_numbers.h"
#include "platform/rtl/utf.h"
#include "racedb/kvdb_parameters.h"
#include "racedb/kvdb_start_list.h"
#include "racedb/translation_store.h"
#include "rankings/event_classification.h"
#include "rankings/heat_classification.h"
#include "rankings/kv_classification.h"

namespace {

// S: a speed at the event's speed accuracy; zero gives the empty text.
WideString SpeedText(const TBoardState& board, int64_t value) {
    if (value == 0) return u"";
    return rtl::Utf8ToUtf16(
        FormatSeconds(static_cast<int32_t>(value), board.GetParameters().GetSpeedAccuracy()));
}

uint8_t TimeAccuracy(const TBoardState& board) { return board.GetParameters().GetTimeAccuracy(); }

WideString StatusText(int status) {
    switch (status) {
    case csAbsent:
        return GetCommonMessage(663, u"Absent");
    case csAbandon:
        return GetCommonMessage(665, u"Abandon");
    case csDisqualified:
        return GetCommonMessage(667, u"Disqualifié");
    default:
        return u"";
    }
}

// Lists count from 1; an index outside 1 to Count gives 0, which the callers take as no bib.
int ListEntry(const TKVList2<int>& list, int index) {
    return index >= 1 && index <= list.Count() ? list.Get(index) : 0;
}

// One cell whose text is being found: the board state, the grid kind, the
// row's bib and the canvas that takes the cell's colours.
struct TCell {
    // Held by reference, so a TCell must not outlive the board state it was built on.
    const TBoardState& Board;
    int Kind;
    int Bib;
    TCanvas* Canvas;

    // May be null. The helpers that take the ranking as a reference rely on GetGridContentText
    // having checked it first.
    const TKVClassification* Shown() const { return Board.Tables.ShownClassification.get(); }
    bool Running() const { return Kind == gkRunningTimes; }
    void FontColor(TColor color) const {
        if (Canvas) Canvas->Font().SetColor(color);
    }
    // Colours apply to the cell being drawn; with a null canvas only the text is found.
    void AheadOrBehind(bool behind) const { FontColor(behind ? kGridLightRed : kGridGreen); }
    int64_t Previous(int bib) const { return Shown() ? Shown()->PreviousValue(bib) : 0; }
    int Inter(int bib, int k) const {
        return Board.Tables.HeatTimeInfos ? Board.Tables.HeatTimeInfos->GetInter(bib, k) : 0;
    }
    // The time of the heat's time infos, without the penalty.
    int HeatTime(int bib) const {
        return Board.Tables.HeatTimeInfos ? Board.Tables.HeatTimeInfos->GetTime(bib) : 0;
    }
    int Status() const {
        return Board.Tables.HeatTimeInfos ? Board.Tables.HeatTimeInfos->GetStatus(Bib) : 0;
    }
    // T at the event's accuracy; T6 (whole seconds) for the codes' twins
    // that ask for seconds.
    WideString TimeText(int64_t ms, bool seconds = false) const {
        return seconds ? GridTime6(ms) : GridTime(ms, TimeAccuracy(Board));
    }
    // Adds the rank in brackets in the start list only, so rank 4 appends " (4)". It reads Shown()
    // unchecked and needs a ranking.
    WideString WithStartRank(WideString text) const {
        const int rank = Shown()->GetRank(Bib);
        if (Kind == gkStartList && rank != 0) text += u" (" + rtl::IntToWide(rank) + u")";
        return text;
    }
};

int RowBib(const TBoardState& board, int kind, int row) {
    // The place counts from 1 across pages: with 10 rows per page, row 4 of page 3 is place 24.
    // Only the ranking and the start list are paged; the other kinds use the row alone.
    const int place = (board.CurrentPage - 1) * board.RowsPerPage + row;
    switch (kind) {
    case gkClassification:
        return board.Tables.ShownClassification ? board.Tables.ShownClassification->GetItem(place)
                                                : 0;
    case gkLastFinished:
        return ListEntry(board.FinishedList, row);
    case gkRunningTimes:
        // Filled from the bottom: with 5 running rows, row 1 shows entry 5 and row 5 shows entry
        // 1. Rows past the count stay empty.
        return row <= board.RunningRowCount
                   ? ListEntry(board.RunningList, board.RunningRowCount - row + 1)
                   : 0;
    case gkAtStart:
        return row <= board.AtStartRowCount
                   ? ListEntry(board.AtStartList, board.AtStartRowCount - row + 1)
                   : 0;
    case gkStartList:
        return board.Tables.HeatStartList ? board.Tables.HeatStartList->GetNum(place) : 0;
    default:
        return 0;
    }
}

// The time on course of a competitor without result: the synchronised clock
// less the start, taken modulo a day into (-12 h, 12 h] (a start at 23:59:30
// is 60 s old at 00:00:30; a start a moment ahead of a lagging clock is a
// moment away, not a day), plus the earlier heats.
WideString RunningTime(const TCell& c, bool seconds) {
    const int start = c.Board.GetStartReference(c.Bib);
    // Without a start or a synchronised clock there is nothing to measure from.
    if (start == 0 || !c.Board.Synchro.IsSynchronized()) return u"";
    // The remainder keeps the sign of the difference, hence the two corrections below. A start at
    // 86,370,000 ms read at 30,000 gives -86,340,000; adding a day makes it 60,000.
    int64_t onCourse = (int64_t{c.Board.Synchro.GetTimeMs()} - start) % rtl::kMsPerDay;
    if (onCourse <= -rtl::kMsPerDay / 2) onCourse += rtl::kMsPerDay;
    if (onCourse > rtl::kMsPerDay / 2) onCourse -= rtl::kMsPerDay;
    const int64_t running = onCourse + c.Previous(c.Bib);
    return seconds ? GridTime6(running) : GridRunningTime(running, TimeAccuracy(c.Board));
}

// Tries the result first, then the status, and last the running time, which only the running grid
// shows.
WideString ResultTime(const TCell& c, bool seconds) {
    const TKVClassification& shown = *c.Shown();
    const int64_t v = shown.Value(c.Bib);
    bool ranked = shown.GetPlaceInAll(c.Bib) != 0;
    // The heat's ranking, where there is one, overrules the shown one: a bib with a total but no
    // place in this heat goes on to its status or running time.
    if (c.Board.Tables.HeatClassification)
        ranked = c.Board.Tables.HeatClassification->GetPlaceInAll(c.Bib) != 0;
    if (ranked && v != 0) {
        // The comparison is strict, so the leader and anyone level with the leader are green.
        if (c.Running()) c.AheadOrBehind(shown.ValueAt(1) < v);
        return c.WithStartRank(c.TimeText(v, seconds));
    }
    const int status = c.Status();
    // Relies on the three statuses bounding a range; a value between them without a text of its
    // own gives an empty cell.
    if (status >= csAbsent && status <= csDisqualified) return StatusText(status);
    if (!c.Running()) return u"";
    return RunningTime(c, seconds);
}

// An empty text stays empty, so a sign or a pair of brackets never stands alone.
WideString Signed(const WideString& sign, const WideString& text, bool brackets) {
    if (text.empty()) return u"";
    return brackets ? u"(" + sign + text + u")" : sign + text;
}

// The gap of a competitor on course to the leader over their common
// intermediates; false when it is even (the caller goes on).
bool GapOnCourse(const TCell& c, bool seconds, WideString& text) {
    const int leader = c.Shown()->GetItem(1);
    if (leader == 0) return true; // text stays empty
    int64_t sumBib = c.Previous(c.Bib);
    int64_t sumLeader = c.Previous(leader);
    for (int k = 1; k <= c.Board.InterCount; ++k) {
        const int interLeader = c.Inter(leader, k);
        const int interBib = c.Inter(c.Bib, k);
        if (interLeader == 0 || interBib == 0) break;
        sumLeader += interLeader;
        sumBib += interBib;
    }
    const int64_t d = sumBib - sumLeader;
    if (d == 0) return false;
    c.AheadOrBehind(d > 0);
    // TimeText writes only the magnitude, so the sign has to be chosen here.
    text = Signed(d < 0 ? u"-" : u"+", c.TimeText(d, seconds), true);
    return true;
}

// A competitor with a place is measured against the leader's result. One without is measured on
// course in the running and at-start grids, then by the gap the heat ranking holds at an
// intermediate.
WideString Gap(const TCell& c, bool seconds) {
    const TKVClassification& shown = *c.Shown();
    const int place = shown.GetPlace(c.Bib);
    const int64_t v = shown.Value(c.Bib);
    if (place != 0 && v != 0) {
        // In the running grid the leader shows the lead over second place: 60,000 against 60,450
        // gives a minus sign and the text of 450 ms. A leader who is alone has no gap to show.
        if (c.Running() && place == 1) {
            c.FontColor(kGridGreen);
            if (shown.GetCount() < 2) return u"";
            return Signed(u"-", c.TimeText(shown.ValueAt(2) - v, seconds), false);
        }
        if (c.Running()) c.FontColor(kGridLightRed);
        const int64_t d = v - shown.ValueAt(1);
        // Outside the running grid the leader gets d = 0, whose empty time text drops the plus
        // sign too.
        return d >= 0 ? Signed(u"+", c.TimeText(d, seconds), false) : u"";
    }
    if (c.Kind == gkRunningTimes || c.Kind == gkAtStart) {
        WideString text;
        if (GapOnCourse(c, seconds, text)) return text;
    }
    // Only a heat ranking can give a gap at an intermediate; for another ranking the cell stays
    // empty.
    const auto* heat = dynamic_cast<const THeatClassification*>(&shown);
    if (!heat) return u"";
    bool atInter = false;
    const int64_t g = heat->GetGap(c.Bib, atInter);
    const WideString t = c.TimeText(g, seconds);
    if (t.empty() || !atInter) return u"";
    if (g >= 1) return u"(+" + t + u")";
    return g < 0 ? u"(-" + t + u")" : u"";
}

// Names the first medal whose time limit the competitor's total meets. An entry without a name or
// points is skipped rather than ending the list, so the numbering may have holes.
WideString Medal(const TCell& c) {
    const TKVClassification& shown = *c.Shown();
    const int64_t v = shown.Value(c.Bib);
    if (shown.GetPlaceInAll(c.Bib) == 0 || v == 0 || !c.Board.OnlineParameters) return u"";
    const int base = c.Board.GetParameters().GetEsfBaseTime(c.Board.CurrentHeat);
    if (base == 0) return u"";
    for (int i = 1; i <= 10; ++i) {
        const AnsiString n = std::to_string(i);
        WideString name = c.Board.OnlineParameters->GetWideTextValue("MEDALS" + n);
        if (name.empty()) continue;
        const int points = c.Board.OnlineParameters->GetIntValue("POINTS" + n, 0);
        if (points == 0) continue;
        // Points are hundredths of a percent over the base time: base 60,000 with 500 points gives
        // 600 * 105 = 63,000. The first limit that is met wins, so the entries must run from the
        // tightest limit to the widest.
        const int limit = RoundToInt(0.01 * base * (0.01 * points + 100));
        if (limit >= v) return name;
    }
    return u"";
}

// The codes of a time ranking; false for a code it does not list.
bool TimeCell(const TCell& c, int code, WideString& text) {
    const TKVClassification& shown = *c.Shown();
    const int64_t v = shown.Value(c.Bib);
    switch (code) {
    case gcTime:
    case gcTimeSeconds:
        text = ResultTime(c, code == gcTimeSeconds);
        return true;
    case gcGap:
    case gcGapSeconds:
        text = Gap(c, code == gcGapSeconds);
        return true;
    case gcPenalty:
        // A penalty appears only beside a result; without one the code is still claimed and the
        // cell stays empty.
        if (shown.GetPlaceInAll(c.Bib) != 0 && v != 0 && c.Board.Tables.HeatTimeInfos)
            text = c.TimeText(c.Board.Tables.HeatTimeInfos->GetPenalty(c.Bib));
        return true;
    case gcSkiTime:
        text = c.TimeText(c.HeatTime(c.Bib));
        return true;
    case gcShots:
        if (const TDbTimeInfos* infos = c.Board.Tables.HeatTimeInfos.get())
            text = rtl::Utf8ToUtf16(infos->GetShotsText(c.Bib));
        return true;
    case gcMedal:
        text = Medal(c);
        return true;
    default:
        // Nine codes follow gcHeatBase, one for each of heats 1 to 9. A ranking that is not an
        // event's claims them too but leaves the text empty.
        if (code <= gcHeatBase || code > gcHeatBase + 9) return false;
        if (const auto* event = dynamic_cast<const TEventTimeClassification*>(&shown))
            text = c.TimeText(event->HeatValue(code - gcHeatBase, c.Bib));
        return true;
    }
}

// The counterpart of TimeCell for a speed ranking; a false return likewise sends the code on to
// CommonCell.
bool SpeedCell(const TCell& c, int code, WideString& text) {
    const TKVClassification& shown = *c.Shown();
    const int s = shown.Speed(c.Bib);
    switch (code) {
    // The time column holds the speed here, or the status text when there is no ranked speed.
    case gcTime:
        if (shown.GetPlaceInAll(c.Bib) != 0 && s != 0)
            text = c.WithStartRank(SpeedText(c.Board, s));
        else
            text = StatusText(c.Status());
        return true;
    case gcGap:
        if (shown.GetPlace(c.Bib) != 0 && s != 0)
            text = Signed(u"-", SpeedText(c.Board, int64_t{shown.SpeedAt(1)} - s), false);
        return true;
    case gcPenalty:
        if (shown.GetPlaceInAll(c.Bib) != 0 && s != 0 && c.Board.Tables.HeatTimeInfos)
            text = SpeedText(c.Board, c.Board.Tables.HeatTimeInfos->GetPenalty(c.Bib));
        return true;
    default:
        if (code <= gcHeatBase || code > gcHeatBase + 9) return false;
        if (const auto* event = dynamic_cast<const TEventSpeedClassification*>(&shown))
            text = SpeedText(c.Board, event->HeatSpeed(code - gcHeatBase, c.Bib));
        return true;
    }
}

// Sector k of a competitor: from point k - 1 to point k; 0 when a point is missing.
int64_t Sector(const TCell& c, int bib, int k) {
    // The sector after the last intermediate ends at the finish: with 3 intermediates, sector 4 is
    // the heat time less point 3. With none, sector 1 is the whole heat time.
    const int64_t v = k - 1 == c.Board.InterCount ? c.HeatTime(bib) : c.Inter(bib, k);
    if (v == 0) return 0;
    // The first sector has no earlier point to subtract.
    if (k < 2) return v;
    const int previous = c.Inter(bib, k - 1);
    // Points at 30,000 and 65,000 give 35,000 for sector 2; without the first point the sector is
    // unknown, not 65,000.
    return previous == 0 ? 0 : v - previous;
}

WideString CommonCell(const TCell& c, int code) {
    const int inters = c.Board.InterCount;
    if (code == gcCategoryRank || code == gcSexRank) {
        // The size drops by 2 on each call, even when no rank follows, so the canvas font must be
        // set again before the next cell.
        if (c.Canvas) c.Canvas->Font().SetSize(c.Canvas->Font().Size() - 2);
        const int rank =
            code == gcCategoryRank ? c.Board.GetCategoryRank(c.Bib) : c.Board.GetSexRank(c.Bib);
        return rank == 0 ? u"" : rtl::IntToWide(rank);
    }
    const int leader = c.Shown() ? c.Shown()->GetItem(1) : 0;
    if (code > gcInterBase && code <= gcInterBase + inters) {
        const int k = code - gcInterBase;
        int64_t i = c.Inter(c.Bib, k);
        if (i == 0) return u"";
        // An intermediate is shown with the earlier heats added, unlike a sector, which belongs to
        // this heat alone.
        i += c.Previous(c.Bib);
        if (c.Running() && leader != 0) {
            const int64_t l = c.Previous(leader) + c.Inter(leader, k);
            if (l != 0) c.AheadOrBehind(l < i);
        }
        return c.TimeText(i);
    }
    // There is one sector more than there are intermediates, because the last one ends at the
    // finish.
    if (code > gcSectorBase && code <= gcSectorBase + inters + 1) {
        const int64_t v = Sector(c, c.Bib, code - gcSectorBase);
        if (v == 0) return u"";
        if (c.Running() && leader != 0) {
            const int64_t lv = Sector(c, leader, code - gcSectorBase);
            if (lv != 0) c.AheadOrBehind(lv < v);
        }
        return c.TimeText(v);
    }
    if (code > gcSpeedBase && code <= gcSpeedBase + inters && c.Board.Tables.HeatTimeInfos)
        return SpeedText(c.Board,
                         c.Board.Tables.HeatTimeInfos->GetSpeed(c.Bib, code - gcSpeedBase));
    return u"";
}

} // namespace

WideString GetGridContentText(const TBoardState& board, int kind, int code, int row,
                              TCanvas* canvas) {
    if (!board.EventLoaded || code == gcNothing) return u"";
    // Rounds are laid out in blocks, so their rows cannot be turned into bibs by RowBib.
    if (board.IsParallel || board.IsSkicross)
        return GetRoundCellText(board, kind, code, row, canvas);
    const int bib = RowBib(board, kind, row);
    if (bib == 0) return u"";
    WideString text;
    if (GetCompetitorCellText(board, code, bib, canvas, text)) return text;
    const TCell cell{board, kind, bib, canvas};
    const TKVClassification* shown = cell.Shown();
    // In the start list the rank column is the bib's line in the starting order; elsewhere it is
    // the place in the shown ranking.
    if (code == gcRank) {
        if (kind == gkStartList)
            return board.Tables.HeatStartList
                       ? rtl::IntToWide(board.Tables.HeatStartList->GetLine(bib))
                       : u"";
        const int rank = shown ? shown->GetRank(bib) : 0;
        return rank == 0 ? u"" : rtl::IntToWide(rank);
    }
    // Both families need a ranking. A code they refuse, such as an intermediate or a sector, falls
    // through to CommonCell.
    if (shown && shown->IsTimeRanking() && TimeCell(cell, code, text)) return text;
    if (shown && !shown->IsTimeRanking() && shown->IsSpeedRanking() && SpeedCell(cell, code, text))
        return text;
    return CommonCell(cell, code);
}

WideString GetGridCellText(const TBoardState& board, int kind, int column, int row,
                           TCanvas* canvas) {
    if (!board.EventLoaded) return u"";
    return GetGridContentText(board, kind, board.GetZoneCode(kind, column), row, canvas);
}
