/*
 * Supplies the default ranking rules, reading the source anew at each call. IsRanked, IsBefore,
 * IsTie, Value and Penalty have an answer without a source, while Total and FillSortKey need one
 * to be set.
 */
#include "rankings/kv_classification.h"

void TKVClassification::FillItems(TKVList2<int>& list) {
    if (mSource != nullptr) mSource->ListBibs(list);
}

bool TKVClassification::IsRanked(int bib) const {
    if (mSource == nullptr || mSource->GetStatus(bib) > 0) return false;
    return mSource->GetTime(bib) > 0;
}

int64_t TKVClassification::Total(int bib) const {
    return int64_t{mSource->GetTime(bib)} + mSource->GetPenalty(bib);
}

bool TKVClassification::IsBefore(int a, int b) const {
    if (mSource == nullptr) return false;
    const int64_t ta = Total(a);
    const int64_t tb = Total(b);
    return ta != tb ? ta < tb : a < b;
}

bool TKVClassification::IsTie(int a, int b) const {
    return mSource != nullptr && Total(a) == Total(b);
}

// The total and then the bib, both ascending, repeat the order of IsBefore; sorting by keys and
// inserting by comparison rely on the two agreeing.
void TKVClassification::FillSortKey(int bib, int64_t* key) const {
    key[0] = Total(bib);
    key[1] = bib;
}

int64_t TKVClassification::Value(int bib) const {
    if (mSource == nullptr || bib == 0 || mSource->GetTime(bib) <= 0) return 0;
    return Total(bib);
}

int TKVClassification::Penalty(int bib) const {
    return mSource == nullptr ? 0 : mSource->GetPenalty(bib);
}
