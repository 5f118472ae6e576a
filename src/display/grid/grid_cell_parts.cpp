/*
 * Turns milliseconds into cell text through a mask and looks up the bib and competitor columns.
 * The time functions differ only in their mask, so zero, sign and overflow are treated alike.
 */
#include "display/grid/grid_cell_parts.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "display/live/board_state.h"
#include "display/live/content_codes.h"
#include "foundation/kv_time.h"
#include "foundation/text_utils.h"
#include "platform/rtl/plain_numbers.h"
#include "platform/rtl/utf.h"
#include "racedb/kvdb_competitors.h"

namespace {

WideString FormatGridTime(int64_t ms, const AnsiString& mask) {
    if (ms == 0 || mask.empty()) return u"";
    // The sign is dropped here, so callers write their own; beyond about 24.8 days the value stays
    // at INT32_MAX.
    const auto magnitude = static_cast<int32_t>(std::min<int64_t>(std::llabs(ms), INT32_MAX));
    const AnsiString text = TrimLeftText(FormatTimeMask(magnitude, mask, true));
    if (text.find_first_not_of(' ') == AnsiString::npos) return u"";
    return rtl::Utf8ToUtf16(text);
}

} // namespace

WideString GridTime(int64_t ms, uint8_t accuracy) {
    return FormatGridTime(ms, GetTimeMask(accuracy, false));
}

WideString GridTime6(int64_t ms) { return FormatGridTime(ms, "HHMMSS"); }

WideString GridRunningTime(int64_t ms, uint8_t accuracy) {
    return FormatGridTime(ms, GetTimeDisplayMask(accuracy, false));
}

bool GetCompetitorCellText(const TBoardState& board, int code, int bib, TCanvas* canvas,
                           WideString& text) {
    TKVDbCompetitors* competitors = board.Tables.CompetitorTable;
    // A competitor code is claimed even without the table, with the text untouched, so the caller
    // does not try it as another kind of column.
    if (!competitors) return code <= gcLastCompetitorField;
    if (code == competitors->GetIndexField()) {
        if (bib == board.FoundBib && canvas) canvas->Brush().SetColor(kGridGreen);
        text = rtl::IntToWide(bib);
        return true;
    }
    if (code > gcLastCompetitorField) return false;
    const int idx = competitors->GetIdxFromNum(bib);
    // An unknown bib leaves the text as it came.
    if (idx > 0) text = competitors->GetDisplayValue(idx, code);
    return true;
}
