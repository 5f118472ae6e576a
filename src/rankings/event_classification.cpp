/*
 * Ranks bibs over several heats: it gathers a bib's result in each used heat, combines them by the
 * ranking type, and orders bibs by a count class and a combined value. Init, or SetRules followed
 * by AddUsedHeat, sets the heats up, and SetCurrentHeat attaches the ranking of the heat in
 * progress. IsRanked, Compare and FillSortKey share one cached order key a bib, so a change of
 * heats, rules or results has to drop the keys it touches. With a single used heat, being ranked,
 * order and ties are left to that heat's own ranking.
 */
#include "rankings/event_classification.h"

#include <algorithm>
#include <array>
#include <climits>
#include <string>
#include <unordered_set>

#include "event/db_time_infos.h"
#include "event/parameters.h"
#include "racedb/kvdb_parameters.h"
#include "racedb/kvdb_start_list.h"
#include "rankings/entry_set.h"
#include "rankings/heat_classification.h"

namespace {

// Results are gathered on the stack up to this many used heats.
constexpr int kInlineHeats = 16;
// Order keys of bibs below this live in a flat array, others in a map.
constexpr int kNearBibs = 1 << 20;

int ClampToInt(int64_t value) {
    // A plain cast of a sum above INT_MAX would give an unrelated number; clamping keeps it at the
    // limit.
    return static_cast<int>(std::clamp<int64_t>(value, INT_MIN, INT_MAX));
}

} // namespace

// Not copied: Data points into the object itself (or at Many).
struct TEventClassification::THeatResults {
    THeatResults() = default;
    THeatResults(const THeatResults&) = delete;
    THeatResults& operator=(const THeatResults&) = delete;
    ~THeatResults() = default;

    std::array<THeatResult, kInlineHeats> Inline{};
    std::vector<THeatResult> Many;
    THeatResult* Data = Inline.data();
    int Count = 0;
};

TEventClassification::TEventClassification() = default;

TEventClassification::~TEventClassification() = default;

// Drops the heats already added, so it has to come before the AddUsedHeat calls.
void TEventClassification::SetRules(int type, int disciplineType, int liveHeat, bool liveHeatUsed) {
    mType = type;
    mTiesAllowed = disciplineType != 11;
    // Changes only ranking type 0, where IsRanked then accepts a result in one heat instead of
    // asking for one in each used heat.
    mAnyHeat = disciplineType == 21;
    mLiveHeat = liveHeat;
    mLiveHeatUsed = liveHeatUsed;
    mHeats.clear();
    mCurrentPosition = 0;
    mSecondStartList.reset();
    ForgetOrderKeys();
    ForgetSortHeads();
}

void TEventClassification::AddUsedHeat(int heat, std::unique_ptr<TKVDbTimeInfos> infos,
                                       std::unique_ptr<THeatClassification> ranking) {
    THeat used;
    used.Number = heat;
    // The plain pointers are what the methods read, and are taken before the moves below empty the
    // arguments. The Owned members only keep the objects alive, so SetCurrentHeat can point a heat
    // at objects it does not own.
    used.Infos = infos.get();
    used.Ranking = ranking.get();
    used.OwnedInfos = std::move(infos);
    used.OwnedRanking = std::move(ranking);
    if (used.Ranking != nullptr) {
        // The ranking needs its source before it can be built from it.
        used.Ranking->SetSource(used.Infos);
        used.Ranking->Build();
    }
    mHeats.push_back(std::move(used));
    // The heat added last is the current one until SetCurrentHeat appends the live heat.
    mCurrentPosition = GetUsedCount();
    ForgetOrderKeys();
    ForgetSortHeads();
}

void TEventClassification::Init(int heatCount, TParameters& parameters) {
    // The event's tables hold at most kMaxHeatCount heats: a damaged count
    // must not look for billions of them.
    heatCount = std::min(heatCount, TParameters::kMaxHeatCount);
    TKVDbParameters* event = parameters.GetEventParameters();
    const auto useHeat = [event](int heat) {
        return event != nullptr &&
               event->GetBoolValue(("FINAL_RANKING_USE_HEAT" + std::to_string(heat)).c_str(),
                                   false);
    };
    // Without event parameters the type is 0 and useHeat refuses each heat, which leaves the
    // ranking with no heats.
    const int type = event == nullptr ? 0 : event->GetIntValue("FINAL_RANKING_TYPE", 0);
    // The live heat is the one after those counted: with heatCount 2 it is heat 3, with its own
    // parameter FINAL_RANKING_USE_HEAT3. It is only noted here and joins mHeats in SetCurrentHeat.
    SetRules(type, parameters.GetDisciplineType(), heatCount + 1, useHeat(heatCount + 1));
    for (int heat = 1; heat <= heatCount; ++heat)
        if (useHeat(heat))
            AddUsedHeat(heat, parameters.CreateTimeInfos(heat, 0),
                        parameters.CreateHeatClassification(heat));
    // Needed by GetBibsWithStatus for status 99. The second used heat need not be heat 2: with
    // heats 1 and 3 used, this is the start list of heat 3.
    if (mType == 0 && GetUsedCount() == 2)
        mSecondStartList = parameters.CreateStartList(mHeats[1].Number);
}

// The ranking is borrowed: it must outlive its use here, or be replaced by another call. Null
// detaches it, and the heat then gives no results.
void TEventClassification::SetCurrentHeat(THeatClassification* ranking) {
    // SetSource forgets the heads of the sort keys too.
    SetSource(ranking == nullptr ? nullptr : ranking->GetSource());
    ForgetOrderKeys();
    if (!mLiveHeatUsed) return;
    // The live heat is appended once; later calls find it and only exchange its pointers.
    if (PositionOf(mLiveHeat) == 0) {
        THeat live;
        live.Number = mLiveHeat;
        mHeats.push_back(std::move(live));
        mCurrentPosition = GetUsedCount();
    }
    THeat& current = mHeats[static_cast<size_t>(mCurrentPosition - 1)];
    current.Ranking = ranking;
    current.Infos = ranking == nullptr ? nullptr : ranking->GetSource();
}

// Positions count the used heats from 1, unlike heat numbers: with heats 1 and 3 used, position 2
// gives 3.
int TEventClassification::GetUsedHeat(int position) const {
    return position >= 1 && position <= GetUsedCount()
               ? mHeats[static_cast<size_t>(position - 1)].Number
               : 0;
}

int TEventClassification::PositionOf(int heat) const {
    for (int position = 1; position <= GetUsedCount(); ++position)
        if (mHeats[static_cast<size_t>(position - 1)].Number == heat) return position;
    return 0;
}

TKVDbTimeInfos* TEventClassification::GetHeatTimeInfos(int position) const {
    return position >= 1 && position <= GetUsedCount()
               ? mHeats[static_cast<size_t>(position - 1)].Infos
               : nullptr;
}

// Null outside the positions and also for a heat without a ranking, so HeatValue, HeatSpeed and
// HeatPenalty answer 0 in both cases.
THeatClassification* TEventClassification::GetHeatClassification(int position) const {
    return position >= 1 && position <= GetUsedCount()
               ? mHeats[static_cast<size_t>(position - 1)].Ranking
               : nullptr;
}

int64_t TEventClassification::HeatValue(int position, int bib) const {
    const THeatClassification* ranking = GetHeatClassification(position);
    return ranking == nullptr ? 0 : ranking->Value(bib);
}

int TEventClassification::HeatSpeed(int position, int bib) const {
    const THeatClassification* ranking = GetHeatClassification(position);
    return ranking == nullptr ? 0 : ranking->Speed(bib);
}

int TEventClassification::HeatPenalty(int position, int bib) const {
    const THeatClassification* ranking = GetHeatClassification(position);
    return ranking == nullptr ? 0 : ranking->Penalty(bib);
}

void TEventClassification::FillItems(TKVList2<int>& list) {
    list.Clear();
    TEntrySet present;
    TKVList2<int> candidates;
    for (const THeat& heat : mHeats) {
        if (heat.Ranking == nullptr) continue;
        candidates.Clear();
        heat.Ranking->FillItems(candidates);
        // A bib is listed where it is first met: heats holding 5, 7 and 7, 9 give 5, 7, 9.
        for (int i = 1; i <= candidates.Count(); ++i)
            if (present.Insert(candidates[i])) list.Add(candidates[i]);
    }
}

void TEventClassification::GatherResults(int bib, bool includeCurrent,
                                         THeatResults& results) const {
    const int used = GetUsedCount();
    // Up to 16 heats need no allocation; beyond that Data is turned to the vector, so readers must
    // go through Data and not Inline.
    if (used > kInlineHeats) {
        results.Many.resize(static_cast<size_t>(used));
        results.Data = results.Many.data();
    }
    results.Count = 0;
    for (int position = 1; position <= used; ++position) {
        // Skipping the current heat closes the gap: with three heats and the second current,
        // Data[0] has position 1 and Data[1] position 3. The index equals position - 1 only when
        // the current heat is included.
        if (!includeCurrent && position == mCurrentPosition) continue;
        results.Data[results.Count++] = {HeatResult(position, bib), position};
    }
}

void TEventClassification::Compute(int bib, TCombination& out, bool withPositions,
                                   bool includeCurrent) const {
    THeatResults results;
    GatherResults(bib, includeCurrent, results);
    CombineHeatResults(mType, IsLargerBetter(), results.Data, results.Count, withPositions, out);
}

int64_t TEventClassification::CombinedValue(int bib) const {
    TCombination combined;
    Compute(bib, combined, false, true);
    return combined.Value;
}

TEventClassification::TOrderKey
TEventClassification::OrderKeyOf(const THeatResults& results) const {
    TCombination combined;
    CombineHeatResults(mType, IsLargerBetter(), results.Data, results.Count, false, combined);
    TOrderKey key;
    key.Known = true;
    // The count class ranks before the value. Types 0, 6 and 7 put a bib with more counted results
    // first. Types 2 and 3 cap the count: under type 2, bibs with 2 and 4 results share class 2
    // and their values decide. Other types leave the class at its default.
    switch (mType) {
    case 0:
    case 6:
    case 7:
        key.CountClass = combined.Counted;
        break;
    case 2:
    case 3:
        key.CountClass = std::min(combined.Counted, mType);
        break;
    default:
        break;
    }
    const bool ordered = mType >= 0 && mType <= 7;
    // Negated when larger values lead, so that the smaller key is the better one in both cases:
    // 500 and 480 become -500 and -480, and 500 comes first. An unknown type gives 0 to each bib.
    key.Value = !ordered ? 0 : IsSmallerValueFirst() ? combined.Value : -combined.Value;
    return key;
}

// The returned reference lasts only until the next call for another bib, which may resize the flat
// array and move its slots.
TEventClassification::TOrderKey& TEventClassification::OrderKeySlot(int bib) const {
    if (bib < 0 || bib >= kNearBibs) return mFarOrderKeys[bib];
    if (static_cast<size_t>(bib) >= mOrderKeys.size())
        mOrderKeys.resize(static_cast<size_t>(bib) + 1);
    return mOrderKeys[static_cast<size_t>(bib)];
}

const TEventClassification::TOrderKey& TEventClassification::OrderKey(int bib) const {
    TOrderKey& slot = OrderKeySlot(bib);
    // Worked out at the first request and kept, so the repeated comparisons of a sort do not read
    // the heats again.
    if (!slot.Known) {
        THeatResults results;
        GatherResults(bib, true, results);
        slot = OrderKeyOf(results);
    }
    return slot;
}

void TEventClassification::ForgetOrderKeys() {
    // After a clear, growing the array again makes fresh slots that are not Known, so no old key
    // can come back.
    mOrderKeys.clear();
    mFarOrderKeys.clear();
}

void TEventClassification::Clear() {
    ForgetOrderKeys();
    TKVClassification::Clear();
}

void TEventClassification::Build() {
    // Must come before the base class builds, or the order would rest on keys of the earlier
    // results.
    ForgetOrderKeys();
    TKVClassification::Build();
}

void TEventClassification::Update(int bib) {
    // Only this bib's key is dropped, and before the base class updates its place. A change that
    // touches other bibs needs Build.
    if (bib >= 0 && static_cast<size_t>(bib) < mOrderKeys.size())
        mOrderKeys[static_cast<size_t>(bib)].Known = false;
    mFarOrderKeys.erase(bib);
    TKVClassification::Update(bib);
}

int TEventClassification::Compare(int a, int b) const {
    // A copy, not a reference: the call for b may grow the flat array and move the slot of a.
    const TOrderKey ka = OrderKey(a);
    const TOrderKey& kb = OrderKey(b);
    // Positive means that a comes first. Class 3 beats class 2 whatever the values; within a class
    // the smaller key value wins.
    if (ka.CountClass != kb.CountClass) return ka.CountClass > kb.CountClass ? 1 : -1;
    if (ka.Value != kb.Value) return ka.Value < kb.Value ? 1 : -1;
    return 0;
}

bool TEventClassification::IsRanked(int bib) const {
    const int used = GetUsedCount();
    // The key is not filled on this path, and the sort does not need it: GetSortKeyLength is 0 for
    // one heat.
    if (used == 1) {
        const THeatClassification* ranking = GetHeatClassification(1);
        return ranking != nullptr && ranking->IsRanked(bib);
    }
    THeatResults results;
    GatherResults(bib, true, results);
    // The results read here give the order key too, when it is not held:
    // Build then reads each bib's results once.
    TOrderKey& key = OrderKeySlot(bib);
    if (!key.Known) key = OrderKeyOf(results);
    const auto has = [&results](int position) {
        // Indexing by position - 1 holds because the results were gathered with the current heat
        // included. A value of 0 means no result.
        return position <= results.Count && results.Data[position - 1].Value != 0;
    };
    int present = 0;
    for (int position = 1; position <= used; ++position)
        if (has(position)) ++present;
    if (present == 0) return false;
    switch (mType) {
    case 0:
        // Each used heat must have a result, unless mAnyHeat is set; then the one found above is
        // enough.
        return mAnyHeat || present == used;
    case 1:
        return true;
    case 2:
    case 3:
        // The need is capped by the heats used: type 3 asks for three results, but for two while
        // only two heats are used.
        return present >= std::min(used, mType);
    case 4:
    case 5:
        return present >= 2;
    case 6:
        // From three heats on, type 6 wants a result in heat position 1 or 2 and one in position
        // 3; results in 1 and 2 alone do not rank the bib. With fewer heats one result is enough.
        return used <= 2 || ((has(1) || has(2)) && has(3));
    case 7:
        // As type 6, but position 4 can stand in for position 3.
        return used <= 2 || ((has(1) || has(2)) && (has(3) || has(4)));
    default:
        return false;
    }
}

bool TEventClassification::IsBefore(int a, int b) const {
    if (GetUsedCount() == 1 && GetHeatClassification(1) != nullptr)
        return GetHeatClassification(1)->IsBefore(a, b);
    const int order = Compare(a, b);
    // Equal bibs still need a fixed order, and the higher bib goes first. The last part of
    // FillSortKey must agree with this.
    return order != 0 ? order > 0 : a > b;
}

bool TEventClassification::IsTie(int a, int b) const {
    if (!mTiesAllowed) return false;
    if (GetUsedCount() == 1) {
        const THeatClassification* ranking = GetHeatClassification(1);
        return ranking != nullptr && ranking->IsTie(a, b);
    }
    // Compare leaves the bib number out, so two bibs can tie here although IsBefore puts one
    // ahead.
    return Compare(a, b) == 0;
}

int TEventClassification::GetSortKeyLength() const {
    // One used heat orders by that heat's own rules, through IsBefore.
    return GetUsedCount() == 1 ? 0 : 3;
}

// Count class (larger first), signed value (smaller first), the higher bib first.
void TEventClassification::FillSortKey(int bib, int64_t* key) const {
    const TOrderKey& order = OrderKey(bib);
    // Class 2, value 9500 and bib 12 give -2, 9500, -12. Compared part by part with the smaller
    // first, this is the order of IsBefore.
    key[0] = -int64_t{order.CountClass};
    key[1] = order.Value;
    key[2] = -static_cast<int64_t>(bib);
}

int TEventClassification::Penalty(int bib) const {
    if (mType != 0) return 0;
    // Summed in 64 bits, so that the addition does not overflow before the clamp.
    int64_t sum = 0;
    for (int position = 1; position <= GetUsedCount(); ++position)
        sum += HeatPenalty(position, bib);
    return ClampToInt(sum);
}

int TEventClassification::GetStatus(int bib) const {
    // A ranked bib has status 0 even if one of its heats holds another; only an unranked bib takes
    // the highest status of its heats.
    if (GetPlaceInAll(bib) != 0) return 0;
    int highest = 0;
    for (const THeat& heat : mHeats)
        if (heat.Infos != nullptr) highest = std::max(highest, heat.Infos->GetStatus(bib));
    return highest;
}

bool TEventClassification::IsCountedHeat(int heat, int bib) const {
    const int position = PositionOf(heat);
    if (position == 0) return false;
    // Under type 0 a used heat counts for any bib, with or without a result.
    if (mType == 0) return true;
    if (mType < 1 || mType > 7) return false;
    TCombination combined;
    Compute(bib, combined, true, true);
    // Types 1 to 3 look at as many leading positions as their number, types 4 to 7 at two. The
    // order of Positions therefore matters.
    const size_t among = mType <= 3 ? static_cast<size_t>(mType) : 2;
    // A bib may have fewer results than the type counts: type 3 with two positions searches two,
    // where three would run past the end.
    const size_t n = std::min(among, combined.Positions.size());
    return std::find(combined.Positions.begin(), combined.Positions.begin() + static_cast<long>(n),
                     position) != combined.Positions.begin() + static_cast<long>(n);
}

bool TEventClassification::HasStartedIn(const TKVDbTimeInfos* infos, int bib) {
    if (infos == nullptr) return false;
    const int status = infos->GetStatus(bib);
    // Status 1 means not started whatever time is held, while a higher status means started even
    // without a time. Only with no positive status does the time decide.
    if (status == 1) return false;
    if (status > 0) return true;
    return infos->GetTime(bib) != 0;
}

bool TEventClassification::HasStarted(int bib) const {
    const TKVDbTimeInfos* first = GetHeatTimeInfos(1);
    if (first == nullptr) return false;
    if (HasStartedIn(first, bib)) return true;
    // Types 6 and 7 accept a result from either of the first two heats in IsRanked, so a start in
    // the second one counts too.
    return (mType == 6 || mType == 7) && HasStartedIn(GetHeatTimeInfos(2), bib);
}

int TEventClassification::GetFinishedCount() const {
    const THeatClassification* only = GetUsedCount() == 1 ? GetHeatClassification(1) : nullptr;
    // Without a lapped list the whole ranking counts as finished.
    if (only == nullptr || only->GetLappedList() == nullptr) return GetCount();
    // Searches from the end for the last place with status 0: if places 9 and 10 of 10 have
    // another status, the answer is 8.
    for (int place = GetCount(); place >= 1; --place)
        if (only->GetStatus(GetItem(place)) == 0) return place;
    return 0;
}

void TEventClassification::GetBibsWithStatus(int status, TKVList2<int>& list) const {
    list.Clear();
    // Status 99 selects the bibs ranked in the first used heat that have no line in the second
    // one's start list. They keep the order of that ranking, and the list stays empty when Init
    // made no start list.
    if (status == 99) {
        const THeatClassification* first = GetHeatClassification(1);
        if (first == nullptr || mSecondStartList == nullptr) return;
        for (int place = 1; place <= first->GetCount(); ++place)
            if (mSecondStartList->GetLine(first->GetItem(place)) == 0)
                list.Add(first->GetItem(place));
        return;
    }
    std::unordered_set<int> present;
    std::vector<int> bibs;
    TKVList2<int> inHeat;
    for (const THeat& heat : mHeats) {
        if (heat.Ranking == nullptr) continue;
        heat.Ranking->GetBibsWithStatus(status, inHeat);
        for (int i = 1; i <= inHeat.Count(); ++i)
            if (present.insert(inHeat[i]).second) bibs.push_back(inHeat[i]);
    }
    // A bib with the status in several heats is listed once, and sorting makes the result
    // independent of the order of the heats.
    std::sort(bibs.begin(), bibs.end());
    for (const int bib : bibs)
        list.Add(bib);
}

int64_t TEventTimeClassification::PreviousValue(int bib) const {
    const int type = GetRankingType();
    // A value before the current heat is given for type 0, and for type 6 only while the third
    // used heat is current; otherwise it is 0.
    if (type != 0 && !(type == 6 && GetCurrentPosition() == 3)) return 0;
    TCombination combined;
    // The last argument leaves the current heat out, so the value combines the other heats alone.
    Compute(bib, combined, false, false);
    return combined.Value;
}

int TEventSpeedClassification::Speed(int bib) const { return ClampToInt(CombinedValue(bib)); }

// OrderKeyOf reads this to choose the sign of the value: types 4 and 5 put the smaller combined
// value first, the others the larger.
bool TEventSpeedClassification::IsSmallerValueFirst() const {
    return GetRankingType() == 4 || GetRankingType() == 5;
}
