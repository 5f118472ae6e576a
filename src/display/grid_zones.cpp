// Grid kinds, the column layout ("zones") of the timing parameters, and the
// counters through which the grids learn what changed.
#include <algorithm>
#include <string>

#include "display/mediator.h"
#include "racedb/kvdb_competitors.h"
#include "racedb/kvdb_parameters.h"
#include "racedb/kvdb_start_list.h"
#include "rankings/kv_classification.h"

namespace {

constexpr int kRankCode = 101;
constexpr int kCategoryRankCode = 161;
constexpr int kSexRankCode = 162;
// Least total given to a classification or start list grid, so a short or empty list still has
// this many rows.
constexpr int kLeastScrollRows = 20;

} // namespace

// Adds or overwrites these five entries and leaves others in the map alone. The classification
// text is the same string that ScrollClassificationGrids compares with a module's description, so
// the two must change together.
void TMediator::ListGridTypes(std::map<int, WideString>& types) {
    types[gkClassification] = u"GRID : CLASSIFICATION";
    types[gkLastFinished] = u"GRID : LAST FINISHED";
    types[gkRunningTimes] = u"GRID : RUNNING TIMES";
    types[gkAtStart] = u"GRID : AT START";
    types[gkStartList] = u"GRID : START LIST";
}

// Classification and start list grids share RowsPerPage, so the last one to report its rows sets
// the page size and which list the paging follows. Kinds not listed change nothing.
void TMediator::SetGridRowCount(int kind, int rows) {
    switch (kind) {
    case gkClassification:
    case gkStartList:
        // A page keeps at least one row: the page turner divides by it.
        RowsPerPage = std::max(1, rows);
        PagingByStartList = kind == gkStartList;
        break;
    case gkRunningTimes:
        RunningRowCount = rows;
        break;
    case gkAtStart:
        AtStartRowCount = rows;
        break;
    default:
        break;
    }
}

// A start list has no counter of its own and follows the classification's, so bumping that one
// refreshes both. Other kinds outside 0 to 3 give 0 instead of indexing the array.
int TMediator::GetGridChangeCounter(int kind) const {
    if (kind == gkStartList) return GridCounters[gkClassification];
    return kind >= 0 && kind <= 3 ? GridCounters[kind] : 0;
}

bool TMediator::IsSpeakerGrid(int kind) const {
    return (kind == gkClassification || kind == gkStartList) && SpeakerMode;
}

int TMediator::GetGridTotalRows(int kind) const {
    if (!TimingParams) return 0;
    if (kind == gkClassification) {
        // A round's own count is returned as it is, without the minimum of 20 rows; it applies
        // only when the matching manager exists.
        if ((IsParallel && ParallelManager) || (IsSkicross && SkicrossManager))
            return GetRoundRowCount();
        const int count = ShownClassification ? ShownClassification->GetCount() : 0;
        // One row is added after the last competitor: 30 ranked give 31 rows, 5 give 20.
        return std::max(count + 1, kLeastScrollRows);
    }
    if (kind == gkStartList) {
        const int count = HeatStartList ? HeatStartList->Count() : 0;
        return std::max(count + 1, kLeastScrollRows);
    }
    return 0;
}

// The column number is appended to the key, so column 3 reads "LUMENO_ZONE3". A missing value
// reads as 0, which as a content code means an empty column.
int TMediator::ZoneValue(const char* key, int column) const {
    if (!TimingParams) return 0;
    return TimingParams->GetIntValue(AnsiString(key) + std::to_string(column), 0);
}

int TMediator::GetZoneCount() const {
    if (!TimingParams) return 0;
    // The stored count is bounded on both sides, so a negative one gives no columns and an
    // excessive one stops at kMaxZoneCount.
    return std::clamp(TimingParams->GetIntValue("LUMENO_ZONE_COUNT", 0), 0, kMaxZoneCount);
}

// The kind is ignored here and for width and alignment: all grid kinds share one layout.
int TMediator::GetZoneCode(int /*kind*/, int column) const {
    return ZoneValue("LUMENO_ZONE", column);
}

int TMediator::GetZoneWidth(int /*kind*/, int column) const {
    return ZoneValue("LUMENO_ZONE_WIDTH", column);
}

int TMediator::GetZoneAlign(int /*kind*/, int column) const {
    return ZoneValue("LUMENO_ZONE_ALIGN", column);
}

bool TMediator::IsRankColumn(int kind, int column) const {
    // In a round, code 101 holds a duel's or heat's result, so no column counts as a rank.
    if (IsParallel || IsSkicross) return false;
    const int code = GetZoneCode(kind, column);
    if (code == kCategoryRankCode || code == kSexRankCode) return true;
    // In a start list the same code shows the start order, which is not a rank.
    return kind != gkStartList && code == kRankCode;
}

bool TMediator::IsBibColumn(int kind, int column) const {
    // The bib column is the one whose code equals the competitor table's index field; without that
    // table no column qualifies.
    return CompetitorTable && GetZoneCode(kind, column) == CompetitorTable->GetIndexField();
}
