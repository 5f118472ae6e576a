// The timing parameters of the open event: the timing screens' settings and
// the column layout of the result grids, with defaults written into a new
// table only.
#include <memory>
#include <string>

#include "event/db_competitors.h"
#include "event/db_teams.h"
#include "event/parameters.h"
#include "racedb/kvdb.h"
#include "racedb/kvdb_parameters.h"
#include "racedb/kvdb_transaction_guard.h"

namespace {

// These values are stored in the LUMENO_ZONE_ALIGN keys and number the sides as the alignment
// codes of canvas_text.h do. Changing one would turn the columns of tables already written.
constexpr int kLeft = 0;
constexpr int kCentre = 1;
constexpr int kRight = 2;

// A zone's code is either one of these or a field number of the competitors or teams, all in the
// same key, so the two ranges must not meet.
constexpr int kRankCode = 101;
constexpr int kTimeCode = 102;
constexpr int kGapCode = 103;
constexpr int kShotsCode = 122;
constexpr int kMedalCode = 131;
constexpr int kCategoryRankCode = 161;
// Intermediate k has the code 200 + k: the first is 201, the third 203.
constexpr int kInterCodeBase = 200;

// What the defaults depend on, read with the raising getters: a locked file
// must not give the defaults of another kind of event.
struct TEventKind {
    int Level;
    int DisciplineType;
    int Discipline;
    int InterCount;
    bool Team;
};

// Team stays false from the value initialisation unless the discipline is 21 or 31, each of which
// has its own key for it.
TEventKind ReadEventKind(TKVDbParameters& event) {
    TEventKind kind{};
    kind.Level = event.GetIntValueStrict("LEVEL", 0);
    kind.DisciplineType = event.GetIntValueStrict("DISCIPLINE_TYPE", 0);
    kind.Discipline = event.GetIntValueStrict("DISCIPLINE", 0);
    kind.InterCount = event.GetIntValueStrict("INTER_NUMBER", 0);
    if (kind.Discipline == 21) kind.Team = event.GetIntValueStrict("CROSS_COUNTRY_TEAM", 0) == 1;
    if (kind.Discipline == 31) kind.Team = event.GetIntValueStrict("BIATHLON_RELAY", 0) == 1;
    return kind;
}

// Appends the grid columns, each as its three keys.
class TZoneWriter {
public:
    explicit TZoneWriter(TKVDbParameters& table) : FTable(table) {}

    // Numbers start at 1: the first call writes LUMENO_ZONE1, LUMENO_ZONE_WIDTH1 and
    // LUMENO_ZONE_ALIGN1. The order of the calls is the order of the columns.
    void Add(int code, int width, int align) {
        const std::string n = std::to_string(++FCount);
        FTable.SetIntValue("LUMENO_ZONE" + n, code);
        FTable.SetIntValue("LUMENO_ZONE_WIDTH" + n, width);
        FTable.SetIntValue("LUMENO_ZONE_ALIGN" + n, align);
    }
    // Must follow the last Add, since the count is written nowhere else.
    void Finish() { FTable.SetIntValue("LUMENO_ZONE_COUNT", FCount); }

private:
    TKVDbParameters& FTable;
    int FCount = 0;
};

void WriteTimingDefaults(TKVDbParameters& table, const TEventKind& kind) {
    table.SetBoolValue("TIMING_DISPLAY_SQUARE_NEXT_TIME", kind.DisciplineType != 1);
    for (const char* key :
         {"TIMING_INVERT_GRID", "TIMING_DISPLAY_READY_GRIDS", "TIMING_DISPLAY_NET_TIME",
          "TIMING_ASK_NUM", "TIMING_MESSAGE_INSERT_START_LIST", "TIMING_PRINT_CHRONO"})
        table.SetBoolValue(key, true);
    table.SetIntValue("TIMING_FORERUNNERS_FIRST_BIB", 901);
    table.SetIntValue("TIMING_FORERUNNERS_LAST_BIB", 909);
    // Level 2 gives 1 for every discipline, and disciplines 21 and 31 give 1 at every level; the
    // rest get 2.
    const bool heatRanking = kind.Level == 2 || kind.Discipline == 21 || kind.Discipline == 31;
    table.SetIntValue("TIMING_CURRENT_CLASSIFICATION", heatRanking ? 1 : 2);
}

} // namespace

// Chooses the columns by kind of event. With two intermediates, an active category and level 0, an
// individual event outside discipline 31 gets rank, bib, name, category, category rank, 201, 202,
// time and gap, nine in all. At level 2 the category pair goes and a medal column ends the row,
// which makes eight.
void TParameters::WriteZones(TKVDbParameters& table, int level, int discipline, int interCount,
                             bool team) {
    TZoneWriter zones(table);
    const TDbCompetitors& competitors = *mCompetitors;
    const int bib = competitors.GetIndexField();
    const int name = competitors.GetFieldCount() + 1;
    // Tested before team, so these disciplines get bib, name and rank whatever team says, and no
    // intermediate, time, gap or medal column.
    const bool rounds = IsParallelDiscipline(discipline) || IsSkicrossDiscipline(discipline);
    if (rounds) {
        zones.Add(bib, competitors.GetDefaultWidth(bib), kCentre);
        zones.Add(name, competitors.GetDefaultWidth(name), kLeft);
        zones.Add(kRankCode, 10, kCentre);
    } else if (team) {
        const int number = mTeams->GetIndexField();
        const int teamName = mTeams->GetLastNameField();
        zones.Add(kRankCode, 5, kCentre);
        zones.Add(number, mTeams->GetDefaultWidth(number), kCentre);
        zones.Add(teamName, mTeams->GetDefaultWidth(teamName), kLeft);
    } else {
        zones.Add(kRankCode, 5, kCentre);
        zones.Add(bib, competitors.GetDefaultWidth(bib), kCentre);
        zones.Add(name, competitors.GetDefaultWidth(name), kLeft);
        const int category = competitors.GetCategoryField();
        if (level != 2 && competitors.IsFieldActive(category)) {
            // The category is set to the right and its rank to the left, so that the two texts
            // meet at their common edge.
            zones.Add(category, competitors.GetDefaultWidth(category), kRight);
            zones.Add(kCategoryRankCode, 5, kLeft);
        }
    }
    if (discipline == 31) zones.Add(kShotsCode, 8, kRight);
    if (!rounds) {
        // A count of 0 or less adds no column; the upper bound is checked by
        // CreateTimingParameters before it calls this.
        for (int k = 1; k <= interCount; ++k)
            zones.Add(kInterCodeBase + k, 10, kRight);
        zones.Add(kTimeCode, 10, kRight);
        zones.Add(kGapCode, 10, kRight);
        if (level == 2) zones.Add(kMedalCode, 10, kRight);
    }
    zones.Finish();
}

std::unique_ptr<TKVDbParameters> TParameters::CreateTimingParameters() {
    // Read before the transaction begins and the table is made, so an event setting that cannot be
    // read raises with nothing written.
    const TEventKind kind = ReadEventKind(*mEventParameters);
    // A damaged count would write a column per intermediate, billions of keys.
    if (kind.InterCount > kMaxInterCount)
        throw TKVDbException(u"CreateTimingParameters", u"INTER_NUMBER out of range");
    // Each family of disciplines has a table of its own, so the layout stored for one does not
    // serve another.
    const char* name = IsParallelDiscipline(kind.Discipline)   ? "TTIMEPARAMETERS_PAR"
                       : IsSkicrossDiscipline(kind.Discipline) ? "TTIMEPARAMETERS_SC"
                                                               : "TTIMEPARAMETERS";
    auto table = std::make_unique<TKVDbParameters>(0, name, "");
    table->SetDb(mEventDb.get());
    // The table and its defaults land together or not at all: a table left
    // without its layout would give the grids no columns for good.
    TKVDbTransactionGuard guard;
    // The same database as the table's, which is what puts CreateEx and the defaults below into
    // this transaction.
    guard.Begin(mEventDb.get());
    // No new table was made, so the settings already stored are kept and the defaults are skipped.
    if (!table->CreateEx()) return table;
    WriteTimingDefaults(*table, kind);
    WriteZones(*table, kind.Level, kind.Discipline, kind.InterCount, kind.Team);
    guard.Commit();
    return table;
}
