/*
 * Ranks the competitors of a knockout event by turning what the rounds say about each of them into
 * a key of seven integers. FillItems brings every round's manager up to date, walks the rounds
 * from first to last so that a later round replaces what an earlier one left, then adds the
 * competitors found in the qualification alone. Sorting, IsBefore and IsTie read the collected
 * values through FillSortKey and do not go back to the managers. Rules, managers and qualification
 * must be set before a build, because the number of managers tells which round is the last.
 */
#include "rankings/parallel_classification.h"

#include <algorithm>
#include <climits>

#include "event/db_competitors.h"
#include "event/parameters.h"
#include "foundation/kv_list.h"
#include "racedb/kvdb_parameters.h"
#include "racedb/kvdb_start_list.h"
#include "rankings/extern_qualif_classification.h"
#include "rankings/heat_classification.h"
#include "rankings/parallel_manager.h"
#include "rankings/skicross_manager.h"

namespace {

// A missing value sorts after every present one.
int64_t NoneLast(int value) { return value > 0 ? value : INT64_MAX; }

} // namespace

TEventParallelClassification::TEventParallelClassification() = default;

TEventParallelClassification::~TEventParallelClassification() {
    // The managers and the qualification read tables that the caller owns;
    // they go before anything else.
    mParallel.clear();
    mSkicross.clear();
    mQualification.reset();
}

void TEventParallelClassification::SetRules(int discipline, bool totalTimeDecides, int statusRule) {
    mDiscipline = discipline;
    // The total time can decide in a parallel discipline only; ski-cross collects no times.
    mTotalTimeDecides = totalTimeDecides && TParameters::IsParallelDiscipline(discipline);
    mStatusRule = statusRule;
    // The rules change words of the sort key, so heads held since the last build no longer compare
    // correctly with new ones.
    ForgetSortHeads();
}

void TEventParallelClassification::AddParallelManager(std::unique_ptr<TKVManageParallel> manager) {
    mParallel.push_back(std::move(manager));
}

void TEventParallelClassification::AddSkicrossManager(std::unique_ptr<TKVManageSkicross> manager) {
    mSkicross.push_back(std::move(manager));
}

void TEventParallelClassification::SetQualification(
    std::unique_ptr<TExternQualifClassification> qualification) {
    mQualification = std::move(qualification);
    // Having a qualification or not switches the fifth key word, so the held heads are dropped
    // here too.
    ForgetSortHeads();
}

// Counts the managers added so far for the current discipline. IsLastHeat rests on it, so a
// manager added later moves the final to another round.
int TEventParallelClassification::GetRoundCount() const {
    return static_cast<int>(TParameters::IsParallelDiscipline(mDiscipline) ? mParallel.size()
                                                                           : mSkicross.size());
}

void TEventParallelClassification::Init(int /*heatCount*/, TParameters& parameters) {
    const int discipline = parameters.GetDiscipline();
    const bool parallel = TParameters::IsParallelDiscipline(discipline);
    TKVDbParameters& p = *parameters.GetEventParameters();
    // An absent setting reads as 0, which lets the total time decide.
    SetRules(discipline, p.GetIntValue("PARALLEL_FINAL_RANKING_EXAEQUO", 0) == 0,
             p.GetIntValue(
                 parallel ? "PARALLEL_FINAL_RANKING_STATUS" : "SKICROSS_FINAL_RANKING_STATUS", 0));
    mCompetitors = parameters.GetCompetitors();
    mQualification = parameters.CreateExternQualifClassification();
    // Every round of the event: the count is the event's, not limited to 10.
    const int heats = std::clamp(parameters.GetHeatCount(), 0, TParameters::kMaxHeatCount);
    // Managers are added in heat order because Collect takes the heat number from the position in
    // the vector: index 0 is heat 1.
    for (int heat = 1; heat <= heats; ++heat) {
        if (parallel)
            AddParallelManager(parameters.CreateParallelManager(heat, nullptr));
        else
            AddSkicrossManager(parameters.CreateSkicrossManager(heat, nullptr, nullptr));
    }
}

void TEventParallelClassification::SetCurrentHeat(THeatClassification* ranking) {
    SetSource(ranking == nullptr ? nullptr : ranking->GetSource());
}

int TEventParallelClassification::BibOf(int key) const {
    return mCompetitors == nullptr ? 0
                                   : mCompetitors->GetIntValue(key, mCompetitors->GetIndexField());
}

// Starts a fresh record on each meeting, even for a known key. Without the reset, a result or time
// from an earlier round would survive into a round where the competitor has none. The key joins
// mKeys on the first meeting only, so it is listed once. The pointer stays valid while others are
// added, as an unordered_map does not move its elements.
TEventParallelClassification::TRoundValues* TEventParallelClassification::Meet(int bib) {
    if (bib == 0 || mCompetitors == nullptr) return nullptr;
    const int key = mCompetitors->GetIdxFromNum(bib);
    if (key == 0) return nullptr;
    auto [it, added] = mValues.try_emplace(key);
    if (added) mKeys.push_back(key);
    it->second = TRoundValues{};
    it->second.Bib = bib;
    return &it->second;
}

// Group 0 comes first within a round and higher groups follow. Rule 1 puts status 1 behind
// everyone else; rule 2 orders the statuses 2, 3, 1 behind those without one of them; any other
// rule ignores the status.
int TEventParallelClassification::StatusGroupOf(int status) const {
    if (mStatusRule == 1) return status == 1 ? 1 : 0;
    if (mStatusRule == 2) {
        if (status == 1) return 3;
        if (status == 2) return 1;
        if (status == 3) return 2;
    }
    return 0;
}

void TEventParallelClassification::CollectParallel(int heat, TKVManageParallel& manager) {
    const int duels = manager.GetDuelCount();
    const int lanes = manager.GetLaneCount();
    // Two lines make a duel and an odd last line still counts: 5 lines give (5 + 1) / 2 = 3 duels.
    const int lines = manager.GetStartList() == nullptr ? 0 : manager.GetStartList()->Count();
    // Duels past the start list hold nobody: the walk stops with the list.
    const int walked = std::min<long long>(duels, (static_cast<long long>(lines) + 1) / 2);
    for (int duel = 1; duel <= walked; ++duel)
        for (int lane = 1; lane <= lanes; ++lane) {
            const int bib = manager.GetCompetitorAt(duel, lane);
            TRoundValues* values = Meet(bib);
            if (values == nullptr) continue;
            // With four rounds, duel 1 of round 4 counts as 5 and its other duels as 4, so both
            // finalists precede the winner of the small final.
            values->Round = IsLastHeat(heat) && duel == 1 ? heat + 1 : heat;
            values->TotalTime = manager.GetTotalTime(bib, manager.GetRunCount());
            values->Status = manager.GetRun1Status(bib);
            values->StatusGroup = StatusGroupOf(values->Status);
            // Earlier rounds leave Result at 0 for everyone, so those who stopped there are
            // separated by time, qualification rank and bib.
            if (IsLastHeat(heat) && values->StatusGroup == 0)
                values->Result = manager.GetWinner(bib);
        }
}

void TEventParallelClassification::CollectSkicross(int heat, TKVManageSkicross& manager) {
    const int perHeat = manager.GetPerHeat();
    // Also guards the division by perHeat below.
    if (perHeat <= 0) return;
    const int lines = manager.GetStartList() == nullptr ? 0 : manager.GetStartList()->Count();
    // Heats past the start list hold nobody: the walk stops with the list.
    const int walked = std::min<long long>(manager.GetHeatCount(),
                                           (static_cast<long long>(lines) + perHeat - 1) / perHeat);
    // Discipline 22 uses the place in the heat in every round, the other ski-cross discipline in
    // the last round only.
    const bool placesCount = mDiscipline == 22 || IsLastHeat(heat);
    for (int h = 1; h <= walked; ++h)
        for (int slot = 1; slot <= perHeat; ++slot) {
            const long long line = static_cast<long long>(h - 1) * perHeat + slot;
            // The last heat may be partly filled: 13 lines at 4 per heat give 4 heats, and heat 4
            // stops after its first slot.
            if (line > lines) break;
            const int bib = manager.GetCompetitorAt(h, slot);
            TRoundValues* values = Meet(bib);
            if (values == nullptr) continue;
            values->Round = IsLastHeat(heat) && h == 1 ? heat + 1 : heat;
            values->Status = manager.GetStatusInHeat(bib);
            values->StatusGroup = StatusGroupOf(values->Status);
            if (placesCount && values->StatusGroup == 0)
                values->Result = manager.GetPlaceInHeat(bib);
        }
}

// Must run after the rounds: a key already met there keeps its values. The others stay at round 0,
// behind everyone who rode a round.
void TEventParallelClassification::CollectQualification() {
    if (mQualification == nullptr) return;
    const int count = mQualification->GetCount();
    for (int place = 1; place <= count; ++place) {
        const int key = mQualification->GetIdxAtPlace(place);
        if (key == 0 || mValues.count(key) != 0) continue;
        mKeys.push_back(key);
        TRoundValues& values = mValues[key];
        values.Bib = BibOf(key);
    }
}

void TEventParallelClassification::Collect() {
    mKeys.clear();
    mValues.clear();
    for (size_t i = 0; i < mParallel.size(); ++i) {
        mParallel[i]->Refresh();
        CollectParallel(static_cast<int>(i) + 1, *mParallel[i]);
    }
    for (size_t i = 0; i < mSkicross.size(); ++i) {
        mSkicross[i]->Refresh();
        CollectSkicross(static_cast<int>(i) + 1, *mSkicross[i]);
    }
    CollectQualification();
    // Done last and for all keys, since Meet wipes the whole record each time a competitor turns
    // up in a further round.
    if (mQualification != nullptr)
        for (auto& [key, values] : mValues)
            values.QualifRank = mQualification->GetRank(key);
}

void TEventParallelClassification::FillItems(TKVList2<int>& list) {
    Collect();
    list.Clear();
    for (const int key : mKeys)
        list.Add(key);
}

const TEventParallelClassification::TRoundValues*
TEventParallelClassification::Values(int key) const {
    const auto it = mValues.find(key);
    return it == mValues.end() ? nullptr : &it->second;
}

bool TEventParallelClassification::IsRanked(int key) const { return Values(key) != nullptr; }

// Smaller words come first, so round and bib are negated. A criterion that is switched off writes
// 0 for everyone and leaves the decision to the next word. The winner of the big final in round 4,
// with time 61000, qualification rank 3 and bib 12, gives -5, 0, 1, 61000, 3, -12, key; the loser
// has 2 as third word and comes next, whatever the times.
void TEventParallelClassification::FillSortKey(int key, int64_t* out) const {
    const TRoundValues* found = Values(key);
    const TRoundValues values = found == nullptr ? TRoundValues{} : *found;
    out[0] = -static_cast<int64_t>(values.Round);
    out[1] = values.StatusGroup;
    out[2] = NoneLast(values.Result);
    out[3] = mTotalTimeDecides ? NoneLast(values.TotalTime) : 0;
    out[4] = mQualification != nullptr ? NoneLast(values.QualifRank) : 0;
    out[5] = -static_cast<int64_t>(values.Bib);
    out[6] = key;
}

bool TEventParallelClassification::IsBefore(int a, int b) const {
    int64_t ka[kKeyLength];
    int64_t kb[kKeyLength];
    FillSortKey(a, ka);
    FillSortKey(b, kb);
    return std::lexicographical_compare(ka, ka + kKeyLength, kb, kb + kKeyLength);
}

bool TEventParallelClassification::IsTie(int a, int b) const {
    int64_t ka[kKeyLength];
    int64_t kb[kKeyLength];
    FillSortKey(a, ka);
    FillSortKey(b, kb);
    // Stops before bib and row key, which order tied entries but must not separate their places.
    return std::equal(ka, ka + kTieLength, kb);
}

// Being placed in any round or in the qualification is enough, whatever filter is active;
// otherwise a qualification status above 1 counts.
bool TEventParallelClassification::HasStarted(int key) const {
    if (GetPlaceInAll(key) != 0) return true;
    return mQualification != nullptr && mQualification->GetStatus(key) > 1;
}

// Fills the list with competitor row keys, not bibs. Ranked competitors are left out even when
// their qualification status matches.
void TEventParallelClassification::GetBibsWithStatus(int status, TKVList2<int>& list) const {
    list.Clear();
    if (mQualification == nullptr || mCompetitors == nullptr) return;
    TKVIntList sort;
    sort.Add(mCompetitors->GetIndexField());
    TKVIntList keys;
    mCompetitors->GetIdxList(keys, sort, nullptr);
    for (int i = 1; i <= keys.Count(); ++i) {
        const int key = keys.Get(i);
        if (GetPlaceInAll(key) == 0 && mQualification->GetStatus(key) == status) list.Add(key);
    }
}

// Returns 0 both for a key that was not collected and for one without a complete time.
int TEventParallelClassification::TotalTime(int key) const {
    const TRoundValues* values = Values(key);
    return values == nullptr ? 0 : values->TotalTime;
}
