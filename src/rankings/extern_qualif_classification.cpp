/*
 * Joins two competitor tables by equal text in one field and answers places, ranks and statuses of
 * the qualifying event for rows of the current one. The constructor opens the other event, builds
 * its ranking and narrows it to the matched entries; when it returns early, mRanking stays null
 * and the queries give 0. Two hash maps, filled together on first use, hold the matches. A query
 * by row goes through MapToQualif and EntryOf to the ranking; a query by place runs the other way.
 */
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
    // Erasing by iterator removes one mark; erasing by key would also drop those of outer guards
    // for the same event.
    if (it != events.end()) events.erase(it);
}

bool TExternQualifClassification::IsJoining(int event) { return JoiningEvents().count(event) != 0; }

TExternQualifClassification::TExternQualifClassification(int event, int field,
                                                         TDbCompetitors* competitors)
    : mField(field), mCompetitors(competitors) {
    if (event <= 0 || competitors == nullptr) return;
    mQualifParameters.reset(NewParameters());
    if (!mQualifParameters->OpenEvent(false, event, true)) return;
    // Entered before the ranking is created, so IsJoining(event) is true for whatever runs while
    // it is created and built.
    TQualifJoinGuard joining(event);
    mQualifParameters->GetCompetitors()->UseCache(true, false);
    mRanking = mQualifParameters->CreateEventClassification(mQualifParameters->GetHeatCount());
    mRanking->Build();
    TKVIntList rows;
    mCompetitors->GetIdxList(rows, TKVIntList(), nullptr);
    TKVIntList bibs;
    std::set<int> seen;
    for (int i = 1; i <= rows.Count(); ++i) {
        const int entry = EntryOf(MapToQualif(rows.Get(i)));
        // Current rows with the same text map to one qualifying entry, which enters the filter
        // once.
        if (entry != 0 && seen.insert(entry).second) bibs.Add(entry);
    }
    mRanking->SetFilter(bibs);
}

TExternQualifClassification::~TExternQualifClassification() {
    // The ranking reads the qualifying event's tables: it goes first.
    mRanking.reset();
    mQualifParameters.reset();
}

void TExternQualifClassification::ReadTexts(TDbCompetitors& table, int field, TTexts& texts) {
    TKVIntList rows;
    table.GetIdxList(rows, TKVIntList(), nullptr);
    texts.FirstRow.reserve(static_cast<size_t>(rows.Count()));
    texts.Rows.reserve(static_cast<size_t>(rows.Count()));
    std::vector<const WideString*> repeated;
    for (int i = 1; i <= rows.Count(); ++i) {
        WideString text = table.GetValue(rows.Get(i), field);
        if (text.empty()) {
            texts.Rows.emplace_back(rows.Get(i), nullptr);
            continue;
        }
        // The row read first is kept. The text may be moved from even when nothing is added, so
        // only it->first is read afterwards, and rows with equal text share one key address.
        const auto [it, added] = texts.FirstRow.emplace(std::move(text), rows.Get(i));
        if (!added) repeated.push_back(&it->first);
        // The map's nodes stay where they are: the key's address is kept.
        texts.Rows.emplace_back(rows.Get(i), &it->first);
    }
    // A text held by several rows: the table's own search says which comes
    // first (its sort-field order); such texts are rare.
    for (const WideString* text : repeated) {
        // A text on three rows is listed twice here; the second search just stores its row again.
        // A result of 0 leaves the row read first.
        const int row = table.FindIdx(field, *text);
        if (row != 0) texts.FirstRow[*text] = row;
    }
}

void TExternQualifClassification::IndexQualif() {
    // The flag marks the work as done, not the maps' sizes: with empty tables the maps stay empty
    // and would be rebuilt at each query.
    if (mIndexed) return;
    mIndexed = true;
    // Each table's texts are read once: every current row's qualifying bib
    // and every qualifying row's current row are known from then on.
    TDbCompetitors& qualif = *mQualifParameters->GetCompetitors();
    TTexts qualifTexts;
    ReadTexts(qualif, mField, qualifTexts);
    TTexts currentTexts;
    ReadTexts(*mCompetitors, mField, currentTexts);
    const int qualifBibField = qualif.GetIndexField();
    mBibOfIdx.reserve(currentTexts.Rows.size());
    for (const auto& [row, text] : currentTexts.Rows) {
        const auto found =
            text == nullptr ? qualifTexts.FirstRow.end() : qualifTexts.FirstRow.find(*text);
        mBibOfIdx.emplace(row, found == qualifTexts.FirstRow.end()
                                   ? 0
                                   : qualif.GetIntValue(found->second, qualifBibField));
    }
    // Say current rows 3 and 8 and qualifying row 5, bib 41, share a text, and row 3 is its first
    // row. Then 3 and 8 both map to bib 41, but row 5 maps back to 3 alone.
    mCurrentRowOfQualifRow.reserve(qualifTexts.Rows.size());
    for (const auto& [row, text] : qualifTexts.Rows) {
        if (text == nullptr) continue;
        const auto found = currentTexts.FirstRow.find(*text);
        if (found != currentTexts.FirstRow.end())
            mCurrentRowOfQualifRow.emplace(row, found->second);
    }
}

void TExternQualifClassification::ForgetMatches() {
    mBibOfIdx.clear();
    mCurrentRowOfQualifRow.clear();
    mIndexed = false;
}

int TExternQualifClassification::MapToQualif(int idx) {
    // A ranking exists only once the qualifying event is open, so this test also covers the use of
    // mQualifParameters in IndexQualif.
    if (idx == 0 || mRanking == nullptr) return 0;
    IndexQualif();
    const auto found = mBibOfIdx.find(idx);
    return found == mBibOfIdx.end() ? 0 : found->second;
}

int TExternQualifClassification::GetCount() const {
    return mRanking == nullptr ? 0 : mRanking->GetCount();
}

int TExternQualifClassification::GetIdxAtPlace(int place) {
    if (mRanking == nullptr) return 0;
    const int entry = mRanking->GetItem(place);
    if (entry == 0) return 0;
    TDbCompetitors& qualif = *mQualifParameters->GetCompetitors();
    // A round ranking's entries are row keys already; otherwise they are bibs.
    const int row = mRanking->IsRoundRanking() ? entry : qualif.GetIdxFromNum(entry);
    if (row == 0) return 0;
    IndexQualif();
    const auto found = mCurrentRowOfQualifRow.find(row);
    return found == mCurrentRowOfQualifRow.end() ? 0 : found->second;
}

int TExternQualifClassification::GetBibAtPlace(int place) {
    const int row = GetIdxAtPlace(place);
    return row == 0 ? 0 : mCompetitors->GetIntValue(row, mCompetitors->GetIndexField());
}

int TExternQualifClassification::EntryOf(int bib) const {
    if (bib == 0 || mRanking == nullptr || !mRanking->IsRoundRanking()) return bib;
    return mQualifParameters->GetCompetitors()->GetIdxFromNum(bib);
}

int TExternQualifClassification::GetRank(int idx) {
    const int entry = EntryOf(MapToQualif(idx));
    // Without a ranking MapToQualif gives 0 and EntryOf passes it on, so mRanking is not null
    // where it is used.
    return entry == 0 ? 0 : mRanking->GetRank(entry);
}

int TExternQualifClassification::GetStatus(int idx) {
    const int entry = EntryOf(MapToQualif(idx));
    return entry == 0 ? 0 : mRanking->GetStatus(entry);
}
