/*
 * Answers the display modules' questions about the live event from its tables, the column layout
 * and the change counters. Missing tables are normal while no event is open, so the queries test
 * for them and return 0 or false. The row counts build on one another: the total adds to the
 * filled rows, and both take a parallel or ski-cross round's size from GetRoundRowCount. Releasing
 * the tables is also done here, in a fixed order.
 */
#include "display/live/board_state.h"

#include <algorithm>
#include <string>
#include <utility>

#include "display/live/content_codes.h"
#include "event/db_time_infos.h"
#include "racedb/kvdb_competitors.h"
#include "racedb/kvdb_parameters.h"
#include "racedb/kvdb_start_list.h"
#include "rankings/group_rank.h"
#include "rankings/kv_classification.h"
#include "rankings/parallel_manager.h"
#include "rankings/skicross_manager.h"

namespace {

constexpr int kLeastScrollRows = 20;

int ZoneValue(const TBoardState& board, const char* key, int column) {
    if (!board.Tables.TimingParams) return 0;
    return board.Tables.TimingParams->GetIntValue(AnsiString(key) + std::to_string(column), 0);
}

} // namespace

// Constructor, destructor and move are defined here because the header only declares the table
// classes, and unique_ptr needs the full types to delete them.
TEventTables::TEventTables() = default;
TEventTables::~TEventTables() = default;

TEventTables::TEventTables(TEventTables&&) noexcept = default;

// Moving empties the unique_ptr members here, and the local copy destroys the tables in reverse
// member order when the function ends. Resetting members one by one would leave that order to be
// kept by hand.
void TEventTables::Release() {
    // The tables move into a copy that goes at once, in its members' order.
    const TEventTables released(std::move(*this));
    // A move only copies a raw pointer, so it must be cleared by hand. Nothing is deleted, as the
    // parameters object owns this table.
    CompetitorTable = nullptr;
}

int TBoardState::GetStartReference(int bib) const {
    // Looked up with find, since operator[] would insert an entry and cannot be used in a const
    // method.
    const auto found = StartReferences.find(bib);
    return found == StartReferences.end() ? 0 : found->second;
}

int TBoardState::GetCategoryRank(int bib) const {
    // Both tables are passed on by reference, so both must exist; otherwise the bib counts as not
    // ranked.
    if (!Tables.ShownClassification || !Tables.CompetitorTable) return 0;
    return GetGroupRank(bib, 10, *Tables.CompetitorTable, *Tables.ShownClassification);
}

int TBoardState::GetSexRank(int bib) const {
    if (!Tables.ShownClassification || !Tables.CompetitorTable) return 0;
    return GetGroupRank(bib, 8, *Tables.CompetitorTable, *Tables.ShownClassification);
}

int TBoardState::GetGridChangeCounter(int kind) const {
    // The start list is kind 4, past the end of the four counters, and shares the
    // classification's.
    if (kind == gkStartList) return GridCounters[gkClassification];
    return kind >= 0 && kind <= 3 ? GridCounters[kind] : 0;
}

bool TBoardState::IsSpeakerGrid(int kind) const {
    return (kind == gkClassification || kind == gkStartList) && SpeakerMode;
}

int TBoardState::GetGridTotalRows(int kind) const {
    if (!Tables.TimingParams || (kind != gkClassification && kind != gkStartList)) return 0;
    if (kind == gkClassification &&
        ((IsParallel && Tables.ParallelManager) || (IsSkicross && Tables.SkicrossManager)))
        return GetRoundRowCount();
    // One row beyond the filled ones, and at least 20: 25 competitors give 26 rows, 3 give 20.
    return std::max(GetGridFilledRows(kind) + 1, kLeastScrollRows);
}

int TBoardState::GetGridFilledRows(int kind) const {
    if (!Tables.TimingParams) return 0;
    if (kind == gkClassification) {
        // The round's last row is the empty one that closes its final block, so it is left out: 4
        // duels of 2 lanes make 16 rows, 15 of them filled. Empty rows between blocks still count,
        // and the outer max keeps an empty round at 0 instead of -1.
        if ((IsParallel && Tables.ParallelManager) || (IsSkicross && Tables.SkicrossManager))
            return std::max(GetRoundRowCount() - 1, 0);
        return Tables.ShownClassification ? Tables.ShownClassification->GetCount() : 0;
    }
    if (kind == gkStartList) return Tables.HeatStartList ? Tables.HeatStartList->Count() : 0;
    return 0;
}

int TBoardState::GetZoneCount() const {
    if (!Tables.TimingParams) return 0;
    return std::clamp(Tables.TimingParams->GetIntValue("LUMENO_ZONE_COUNT", 0), 0, kMaxZoneCount);
}

int TBoardState::GetZoneCode(int /*kind*/, int column) const {
    return ZoneValue(*this, "LUMENO_ZONE", column);
}

int TBoardState::GetZoneWidth(int /*kind*/, int column) const {
    return ZoneValue(*this, "LUMENO_ZONE_WIDTH", column);
}

int TBoardState::GetZoneAlign(int /*kind*/, int column) const {
    return ZoneValue(*this, "LUMENO_ZONE_ALIGN", column);
}

bool TBoardState::IsRankColumn(int kind, int column) const {
    // Rounds have no rank columns, as code 101 shows a duel's or heat's result there.
    if (IsParallel || IsSkicross) return false;
    const int code = GetZoneCode(kind, column);
    if (code == gcCategoryRank || code == gcSexRank) return true;
    // Code 101 is the start order in a start list and a rank in the other kinds.
    return kind != gkStartList && code == gcRank;
}

bool TBoardState::IsBibColumn(int kind, int column) const {
    return Tables.CompetitorTable &&
           GetZoneCode(kind, column) == Tables.CompetitorTable->GetIndexField();
}

// A duel or a heat is its competitors with a title row and an empty row. A
// damaged round (billions of duels) or heat size gives at most kMaxRoundRows.
int TBoardState::GetRoundRowCount() const {
    int64_t blocks = 0;
    int64_t perBlock = 0;
    if (IsParallel && Tables.ParallelManager) {
        blocks = Tables.ParallelManager->GetDuelCount();
        perBlock = Tables.ParallelManager->GetLaneCount();
    } else if (IsSkicross && Tables.SkicrossManager) {
        blocks = Tables.SkicrossManager->GetHeatCount();
        perBlock = Tables.SkicrossManager->GetPerHeat();
    } else {
        return 0;
    }
    // Negative counts are taken as 0. The product is formed in 64 bits and capped before it is
    // narrowed to int: 8 heats of 4 give 8 * (4 + 2) = 48, while a product above 262,144 gives
    // 262,144.
    const int64_t rows = std::max<int64_t>(blocks, 0) * (std::max<int64_t>(perBlock, 0) + 2);
    return static_cast<int>(std::min<int64_t>(rows, kMaxRoundRows));
}
