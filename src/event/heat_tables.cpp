// The per-heat tables of the open event: start lists, lapped lists, timing
// records and time infos, named by heat (or by round, counted from the final,
// for parallel and ski-cross events), in the companion file when the event
// keeps its heats separately.
#include <memory>
#include <string>

#include "event/db_time_infos.h"
#include "event/parameters.h"
#include "foundation/tracer.h"
#include "platform/rtl/clock.h"
#include "racedb/kvdb.h"
#include "racedb/kvdb_parameters.h"
#include "racedb/kvdb_retry.h"
#include "racedb/kvdb_start_list.h"
#include "racedb/kvdb_time_records.h"

namespace {

constexpr uint32_t kLoadPauseMs = 80;

AnsiString Number(int n) { return std::to_string(n); }

// Loads a new table: its UpdateCache answers false while nothing could be
// read. Tries again every 80 ms within the data layer's bound and the pass's
// waits, then raises, so that an unreadable table never holds the one
// thread for good: the board's tick pauses once and tries again at its next
// check.
template <typename Table> void LoadTable(Table& table, const AnsiString& name) {
    const uint64_t start = GetTickCount64();
    const uint32_t bound = GetRetryBound();
    for (uint32_t tries = 1; !table.UpdateCache(); ++tries) {
        if (GetTickCount64() - start >= bound || tries > bound / kLoadPauseMs ||
            !TKVDbWaitBudget::TakeWait()) {
            TraceText(MakeTraceText(u"TParameters", TTraceLevel::Error, u"LoadTable",
                                    WideString(name.begin(), name.end())));
            throw TKVDbException(WideString(name.begin(), name.end()),
                                 u"the table could not be loaded");
        }
        Sleep(TKVDbWaitBudget::PauseFor(kLoadPauseMs));
    }
}

// Binds the new table, makes it when missing and loads it.
template <typename Table>
std::unique_ptr<Table> OpenTable(std::unique_ptr<Table> table, TKVDb* db, const AnsiString& name) {
    table->SetDb(db);
    table->Create();
    LoadTable(*table, name);
    return table;
}

} // namespace

// The round counts from the last heat: HEAT_NUMBER read now, raising when it
// cannot be, as the name decides which table gets made.
int TParameters::RoundOfHeat(int heat) {
    return mEventParameters->GetIntValueStrict("HEAT_NUMBER", 0) - heat + 1;
}

int TParameters::CachedStrict(TCachedValue& slot, const char* key) {
    if (!slot) slot = mEventParameters->GetIntValueStrict(key, 0);
    return *slot;
}

TKVDb* TParameters::GetHeatDb() const { return mSeparateFiles ? mEventExDb.get() : mEventDb.get(); }

AnsiString TParameters::GetTimeRecordsName(int heat, int point, int interCount) {
    const AnsiString prefix = "TTIMERECORDS_HEAT" + Number(heat) + "_";
    if (point == 0) return prefix + "START";
    if (int64_t{point} == int64_t{interCount} + 1) return prefix + "FINISH";
    return prefix + "INTER" + Number(point);
}

std::unique_ptr<TKVDbStartList> TParameters::CreateStartList(int heat) {
    const int discipline = CachedStrict(mDiscipline, "DISCIPLINE");
    AnsiString name;
    if (IsParallelDiscipline(discipline))
        name = "TSTARTLIST_PARF_HEAT" + Number(RoundOfHeat(heat));
    else if (IsSkicrossDiscipline(discipline))
        name = "TSTARTLIST_SC_HEAT" + Number(RoundOfHeat(heat));
    else if (discipline == 14)
        name = "TSTARTLIST_PARQ_HEAT" + Number(heat);
    else
        name = "TSTARTLIST_HEAT" + Number(heat);
    return OpenTable(std::make_unique<TKVDbStartList>(0, name), GetHeatDb(), name);
}

std::unique_ptr<TKVDbStartList> TParameters::CreateLappedList(int heat) {
    const AnsiString name = "TLAPPEDLIST_HEAT" + Number(heat);
    return OpenTable(std::make_unique<TKVDbStartList>(0, name), GetHeatDb(), name);
}

std::unique_ptr<TKVDbTimeRecords> TParameters::CreateTimeRecords(int heat, int point) {
    const int discipline = CachedStrict(mDiscipline, "DISCIPLINE");
    if (IsParallelDiscipline(discipline) || IsSkicrossDiscipline(discipline)) return nullptr;
    const AnsiString name =
        discipline == 14
            ? "TTIMERECORDS_PARALLELQ" + Number(heat) + "_I" + Number(point)
            : GetTimeRecordsName(heat, point, CachedStrict(mInterCount, "INTER_NUMBER"));
    return OpenTable(std::make_unique<TKVDbTimeRecords>(0, name), GetHeatDb(), name);
}

std::unique_ptr<TDbTimeInfos> TParameters::CreateTimeInfos(int heat, int run) {
    const int discipline = CachedStrict(mDiscipline, "DISCIPLINE");
    AnsiString name;
    if (IsParallelDiscipline(discipline)) {
        name = "TTIMEINFOS_PARF_HEAT" + Number(RoundOfHeat(heat));
        if (run != 0) name += "_RUN" + Number(run);
    } else if (IsSkicrossDiscipline(discipline)) {
        name = "TTIMEINFOS_SC_HEAT" + Number(RoundOfHeat(heat));
    } else {
        name = "TTIMEINFOS_HEAT" + Number(heat);
    }
    auto table = std::make_unique<TDbTimeInfos>(0, name, heat, discipline, this);
    table->SetTimePrecision(GetTimeAccuracy());
    table->SetSpeedPrecision(GetSpeedAccuracy());
    if (discipline == 31)
        table->SetBiathlonPenalty(mEventParameters->GetIntValue("BIATHLON_PENALTY", 0),
                                  mEventParameters->GetIntValue("BIATHLON_SHOTS_NUMBER", 0));
    return OpenTable(std::move(table), GetHeatDb(), name);
}
