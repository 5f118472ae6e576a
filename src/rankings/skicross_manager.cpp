/*
 * Maps bibs to heats and slots by their line in the start list, then reads each slot's result from
 * the time infos to answer places, statuses, colours and who qualifies. Queries by bib go through
 * Locate, and results through ResultAt, which bounds the slot. Nothing is cached but the settings,
 * so LoadSettings must run again after the round or the parameters change, while table changes
 * show up at the next query.
 */
#include "rankings/skicross_manager.h"

#include <algorithm>
#include <string>
#include <unordered_set>

#include "event/db_competitors.h"
#include "foundation/kv_list.h"
#include "platform/rtl/utf.h"
#include "racedb/kvdb_parameters.h"
#include "racedb/kvdb_start_list.h"
#include "racedb/kvdb_time_infos.h"
#include "rankings/held_table.h"
#include "rankings/round_counts.h"
#include "rankings/round_start_list.h"

TKVManageSkicross::TKVManageSkicross() = default;

TKVManageSkicross::~TKVManageSkicross() = default;

void TKVManageSkicross::SetStartList(TKVDbStartList* list, bool owned) {
    HoldTable(mStartList, mOwnedStartList, list, owned);
}

void TKVManageSkicross::SetTimeInfos(TKVDbTimeInfos* table, bool owned) {
    HoldTable(mTimeInfos, mOwnedTimeInfos, table, owned);
}

// Without parameters there are 0 slots per heat, so Locate finds no bib, and the colour lists stay
// empty.
void TKVManageSkicross::LoadSettings() {
    TKVDbParameters* p = mParameters;
    const auto flag = [p](const char* key) { return p != nullptr && p->GetBoolValue(key, false); };
    mPerHeat = p == nullptr ? 0 : p->GetIntValue("SKICROSS_NUMBER_BY_SERIE", 0);
    // Rounds 1 and 3 can have one heat more than the power of two: the final 2 instead of 1, round
    // 3 5 instead of 4. Other rounds double: round 2 has 2 heats, round 4 has 8.
    if (mRound == 1)
        mHeatCount = flag("SKICROSS_SMALL_FINAL") ? 2 : 1;
    else if (mRound == 3)
        mHeatCount = flag("SKICROSS_FORCE_5_SERIES") ? 5 : 4;
    else
        mHeatCount = SaturatedPowerOfTwo(mRound - 1);
    mUseColour = flag("SKICROSS_USE_COLOR");
    mColourMode = p == nullptr ? 0 : p->GetIntValue("SKICROSS_COLOR_MODE", 0);
    mColours.clear();
    mTextColours.clear();
    for (int n = 1; n <= 6 && p != nullptr; ++n) {
        mColours.push_back(p->GetColorValue("SKICROSS_COLOR" + std::to_string(n)));
        mTextColours.push_back(p->GetWideValue("SKICROSS_TEXT_COLOR" + std::to_string(n)));
    }
}

void TKVManageSkicross::Refresh() {
    if (mStartList != nullptr) mStartList->UpdateCache();
    if (mTimeInfos != nullptr) mTimeInfos->UpdateCache();
}

// The per-heat test also keeps the divisions below from dividing by zero. On false, heat and slot
// are left untouched.
bool TKVManageSkicross::Locate(int bib, int& heat, int& slot) const {
    if (bib == 0 || mStartList == nullptr || mPerHeat <= 0) return false;
    const int line = mStartList->GetLine(bib);
    if (line == 0) return false;
    heat = (line - 1) / mPerHeat + 1;
    slot = (line - 1) % mPerHeat + 1;
    return true;
}

int TKVManageSkicross::EditStartList() {
    return EditRoundStartList(mCompetitors, mStartList, mPerHeat, mHeatCount);
}

int TKVManageSkicross::GetHeatOfBib(int bib) const {
    int heat = 0;
    int slot = 0;
    return Locate(bib, heat, slot) ? heat : 0;
}

int TKVManageSkicross::GetCompetitorAt(int heat, int slot) const {
    if (mStartList == nullptr || heat <= 0 || slot <= 0 || slot > mPerHeat) return 0;
    const long long line = static_cast<long long>(heat - 1) * mPerHeat + slot;
    return line > mStartList->Count() ? 0 : mStartList->GetNum(static_cast<int>(line));
}

int TKVManageSkicross::ResultAt(int heat, int slot) const {
    if (mTimeInfos == nullptr || slot < 1 || slot > kResultSlots) return 0;
    return mTimeInfos->GetData(heat, slot);
}

int TKVManageSkicross::ResultOf(int bib) const {
    int heat = 0;
    int slot = 0;
    return Locate(bib, heat, slot) ? ResultAt(heat, slot) : 0;
}

int TKVManageSkicross::GetPlaceInHeat(int bib) const {
    const int result = ResultOf(bib);
    return result >= 1 && result <= mPerHeat ? result : 0;
}

int TKVManageSkicross::GetCompetitorAtPlace(int heat, int place) const {
    if (heat <= 0 || place <= 0 || place > mPerHeat) return 0;
    const int slots = std::min(mPerHeat, kResultSlots);
    // If two slots hold the same place, the lower slot answers.
    for (int slot = 1; slot <= slots; ++slot)
        if (ResultAt(heat, slot) == place) return GetCompetitorAt(heat, slot);
    return 0;
}

int TKVManageSkicross::GetStatusInHeat(int bib) const {
    const int result = ResultOf(bib);
    // A stored 12 is status 2; results up to 10 carry no status.
    return result > 10 ? result - 10 : 0;
}

WideString TKVManageSkicross::GetPlaceText(int bib) const {
    const int place = GetPlaceInHeat(bib);
    if (place != 0) {
        const std::string text = std::to_string(place);
        return WideString(text.begin(), text.end());
    }
    const int status = GetStatusInHeat(bib);
    if (status != 0 && mTimeInfos != nullptr) return mTimeInfos->GetStatusText(status);
    return {};
}

std::vector<int> TKVManageSkicross::HeatBibs(int heat) const {
    std::vector<int> bibs;
    if (mStartList == nullptr || heat <= 0 || mPerHeat <= 0) return bibs;
    const long long first = static_cast<long long>(heat - 1) * mPerHeat + 1;
    const long long last = std::min<long long>(first + mPerHeat - 1, mStartList->Count());
    for (long long line = first; line <= last; ++line) {
        const int bib = mStartList->GetNum(static_cast<int>(line));
        if (bib != 0) bibs.push_back(bib);
    }
    return bibs;
}

// Ranks by bib number, not by slot: in a heat with bibs 12, 5 and 31, bib 12 is second.
int TKVManageSkicross::GetStartOrderInHeat(int bib) const {
    const int heat = GetHeatOfBib(bib);
    if (heat == 0) return 0;
    std::vector<int> bibs = HeatBibs(heat);
    std::sort(bibs.begin(), bibs.end());
    const auto it = std::find(bibs.begin(), bibs.end(), bib);
    return it == bibs.end() ? 0 : static_cast<int>(it - bibs.begin()) + 1;
}

int TKVManageSkicross::GetQualifPlace(int bib) const {
    const auto it = mQualifPlaces.find(bib);
    return it == mQualifPlaces.end() ? kNoQualifPlace : it->second;
}

int TKVManageSkicross::GetQualifOrderInHeat(int bib) const {
    const int heat = GetHeatOfBib(bib);
    if (heat == 0) return 0;
    std::vector<int> bibs = HeatBibs(heat);
    // Bibs without a qualification place share kNoQualifPlace, so they come after those with a
    // smaller place, in slot order.
    std::stable_sort(bibs.begin(), bibs.end(),
                     [this](int a, int b) { return GetQualifPlace(a) < GetQualifPlace(b); });
    const auto it = std::find(bibs.begin(), bibs.end(), bib);
    return it == bibs.end() ? 0 : static_cast<int>(it - bibs.begin()) + 1;
}

// Both orders count from 1, so the 0 of another mode or of a bib without a heat falls outside the
// colour lists.
int TKVManageSkicross::ColourIndex(int bib) const {
    if (mColourMode == 0) return GetStartOrderInHeat(bib);
    if (mColourMode == 1) return GetQualifOrderInHeat(bib);
    return 0;
}

TColor TKVManageSkicross::GetColour(int bib) const {
    if (!mUseColour) return kNoColour;
    const int index = ColourIndex(bib);
    // Six colours are loaded, so in a heat of 8 the seventh and eighth bibs get kNoColour.
    if (index < 1 || index > static_cast<int>(mColours.size())) return kNoColour;
    return mColours[static_cast<size_t>(index - 1)];
}

AnsiString TKVManageSkicross::GetTextColour(int bib) const {
    if (!mUseColour) return {};
    const int index = ColourIndex(bib);
    if (index < 1 || index > static_cast<int>(mTextColours.size())) return {};
    return rtl::Utf16ToUtf8(mTextColours[static_cast<size_t>(index - 1)]);
}

// Clears the list first, so it ends up empty when there is no start list.
void TKVManageSkicross::GetQualified(TKVList2<int>& list) const {
    list.Clear();
    if (mStartList == nullptr) return;
    std::unordered_set<int> listed;
    const int count = mStartList->Count();
    for (int line = 1; line <= count; ++line) {
        const int bib = mStartList->GetNum(line);
        const int place = GetPlaceInHeat(bib);
        // The division rounds down: with 5 per heat, places 1 and 2 qualify.
        if (bib == 0 || place < 1 || place > mPerHeat / 2) continue;
        // A bib entered on two lines resolves to the same place both times, so the set keeps it
        // from being added twice.
        if (listed.insert(bib).second) list.Add(bib);
    }
}
