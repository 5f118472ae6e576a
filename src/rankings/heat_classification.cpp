/*
 * Supplies the parts of a heat ranking that depend on statuses and on an optional list of lapped
 * bibs. FillItems adds the listed bibs to the candidates; RankedByStatus and IsBeforeByLineOrBib
 * then let a bib with the abandon status rank by its line in that list. GetFinishedCount and
 * GetBibsWithStatus keep such bibs apart from finishers and from other abandons. Without a list, a
 * status of 1 or more means unranked.
 */
#include "rankings/heat_classification.h"

#include <unordered_set>

#include "event/parameters.h"
#include "racedb/kvdb_start_list.h"

THeatClassification::~THeatClassification() {
    if (mOwnsLappedList) delete mLappedList;
}

void THeatClassification::FillItems(TKVList2<int>& list) {
    TKVClassification::FillItems(list);
    if (mLappedList == nullptr) return;
    std::unordered_set<int> listed;
    for (int i = 1; i <= list.Count(); ++i)
        listed.insert(list[i]);
    for (int line = 1; line <= mLappedList->Count(); ++line) {
        const int bib = mLappedList->GetNum(line);
        if (bib != 0 && listed.insert(bib).second) list.Add(bib);
    }
}

void THeatClassification::Init(TParameters& parameters) {
    mTiesAllowed = parameters.GetDisciplineType() != 11;
}

void THeatClassification::SetLappedList(TKVDbStartList* list, bool owned) {
    // Passing the same list again keeps it alive and only changes who deletes it.
    if (mOwnsLappedList && mLappedList != list) delete mLappedList;
    mLappedList = list;
    mOwnsLappedList = owned;
    ForgetSortHeads();
}

int THeatClassification::GetFinishedCount() const {
    if (mLappedList == nullptr) return GetCount();
    // Walks back from the last place to one with status 0: statuses 0, 0, 2 at places 1 to 3 give
    // 2.
    for (int place = GetCount(); place >= 1; --place)
        if (GetStatus(GetItem(place)) == 0) return place;
    return 0;
}

void THeatClassification::GetBibsWithStatus(int status, TKVList2<int>& list) const {
    list.Clear();
    if (GetSource() == nullptr) return;
    GetSource()->ListBibsWithStatus(status, list);
    if (!IsLappedStatus(status)) return;
    TKVList2<int> kept;
    for (int i = 1; i <= list.Count(); ++i)
        if (LappedLine(list[i]) == 0) kept.Add(list[i]);
    list = kept;
}

int THeatClassification::GetStatus(int bib) const {
    return GetSource() == nullptr ? 0 : GetSource()->GetStatus(bib);
}

int THeatClassification::LappedLine(int bib) const {
    return mLappedList == nullptr ? 0 : mLappedList->GetLine(bib);
}

bool THeatClassification::IsLappedStatus(int status) const {
    return mLappedList != nullptr && status == GetSource()->GetAbandonStatus();
}

int THeatClassification::RankedByStatus(int bib, int status) const {
    if (IsLappedStatus(status)) return LappedLine(bib) != 0 ? 1 : 0;
    if (status >= 1) return 0;
    return -1;
}

// The smaller non-zero number wins and zero loses to it: (2, 3) and (3, 0) give 1, (0, 3) gives
// -1, equal numbers 0.
int THeatClassification::CompareInters(int ia, int ib) {
    if (ia != 0 && ib > ia) return 1;
    if (ib != 0 && ia > ib) return -1;
    if (ia != 0 && ib == 0) return 1;
    if (ib != 0 && ia == 0) return -1;
    return 0;
}

bool THeatClassification::IsBeforeByLineOrBib(int a, int b, int status) const {
    if (IsLappedStatus(status)) {
        const int la = LappedLine(a);
        const int lb = LappedLine(b);
        if (la != lb) return la < lb;
    }
    return a > b;
}
