#include "rankings/extern_qualif_classification.h"

#include <set>

#include "event/db_competitors.h"
#include "event/parameters.h"
#include "foundation/kv_list.h"
#include "rankings/event_classification.h"

namespace {

// The events whose ranking is being built by a join, innermost last; the
// program has one thread.
std::multiset<int>& JoiningEvents() {
    static std::multiset<int> events;
    return events;
}

} // namespace

TQualifJoinGuard::TQualifJoinGuard(int event) : mEvent(event) { JoiningEvents().insert(event); }

TQualifJoinGuard::~TQualifJoinGuard() {
    auto& events = JoiningEvents();
    const auto it = events.find(mEvent);
    if (it != events.end()) events.erase(it);
}

bool TExternQualifClassification::IsJoining(int event) { return JoiningEvents().count(event) != 0; }

TExternQualifClassification::TExternQualifClassification(int event, int field,
                                                         TDbCompetitors* competitors)
    : mField(field), mCompetitors(competitors) {
    if (event <= 0 || competitors == nullptr) return;
    mQualifParameters.reset(NewParameters());
    if (!mQualifParameters->OpenEvent(false, event, true)) return;
    TQualifJoinGuard joining(event);
    mQualifParameters->GetCompetitors()->UseCache(true, false);
    mRanking = mQualifParameters->CreateEventClassification(mQualifParameters->GetHeatCount());
    mRanking->Build();
    TKVIntList rows;
    mCompetitors->GetIdxList(rows, TKVIntList(), nullptr);
    TKVIntList bibs;
    std::set<int> seen;
    for (int i = 1; i <= rows.Count(); ++i) {
        const int bib = MapToQualif(rows.Get(i));
        if (bib != 0 && seen.insert(bib).second) bibs.Add(bib);
    }
    mRanking->SetFilter(bibs);
}

TExternQualifClassification::~TExternQualifClassification() {
    // The ranking reads the qualifying event's tables: it goes first.
    mRanking.reset();
    mQualifParameters.reset();
}

std::unordered_map<WideString, int> TExternQualifClassification::IndexTexts(TDbCompetitors& table,
                                                                            int field) {
    TKVIntList sort;
    for (const int sortField : {table.GetSortField1(), table.GetSortField2()})
        if (sortField != 0) sort.Add(sortField);
    TKVIntList rows;
    table.GetIdxList(rows, sort, nullptr);
    std::unordered_map<WideString, int> index;
    for (int i = 1; i <= rows.Count(); ++i) {
        const WideString text = table.GetValue(rows.Get(i), field);
        if (!text.empty()) index.emplace(text, rows.Get(i));
    }
    return index;
}

void TExternQualifClassification::IndexQualif() {
    if (mIndexed) return;
    mIndexed = true;
    mQualifRowOfText = IndexTexts(*mQualifParameters->GetCompetitors(), mField);
    mCurrentRowOfText = IndexTexts(*mCompetitors, mField);
}

void TExternQualifClassification::ForgetMatches() {
    mBibOfIdx.clear();
    mQualifRowOfText.clear();
    mCurrentRowOfText.clear();
    mIndexed = false;
}

int TExternQualifClassification::MapToQualif(int idx) {
    if (idx == 0 || mRanking == nullptr) return 0;
    const auto cached = mBibOfIdx.find(idx);
    if (cached != mBibOfIdx.end()) return cached->second;
    IndexQualif();
    int bib = 0;
    const WideString text = mCompetitors->GetValue(idx, mField);
    const auto found = text.empty() ? mQualifRowOfText.end() : mQualifRowOfText.find(text);
    if (found != mQualifRowOfText.end()) {
        TDbCompetitors& qualif = *mQualifParameters->GetCompetitors();
        bib = qualif.GetIntValue(found->second, qualif.GetIndexField());
    }
    mBibOfIdx.emplace(idx, bib);
    return bib;
}

int TExternQualifClassification::GetCount() const {
    return mRanking == nullptr ? 0 : mRanking->GetCount();
}

int TExternQualifClassification::GetIdxAtPlace(int place) {
    if (mRanking == nullptr) return 0;
    const int bib = mRanking->GetItem(place);
    if (bib == 0) return 0;
    TDbCompetitors& qualif = *mQualifParameters->GetCompetitors();
    const int row = qualif.GetIdxFromNum(bib);
    if (row == 0) return 0;
    const WideString text = qualif.GetValue(row, mField);
    if (text.empty()) return 0;
    IndexQualif();
    const auto found = mCurrentRowOfText.find(text);
    return found == mCurrentRowOfText.end() ? 0 : found->second;
}

int TExternQualifClassification::GetBibAtPlace(int place) {
    const int row = GetIdxAtPlace(place);
    return row == 0 ? 0 : mCompetitors->GetIntValue(row, mCompetitors->GetIndexField());
}

int TExternQualifClassification::GetRank(int idx) {
    const int bib = MapToQualif(idx);
    return bib == 0 ? 0 : mRanking->GetRank(bib);
}

int TExternQualifClassification::GetStatus(int idx) {
    const int bib = MapToQualif(idx);
    return bib == 0 ? 0 : mRanking->GetStatus(bib);
}
