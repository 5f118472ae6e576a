#pragma once
// GetGroupRank: the rank of a bib among the ranked competitors that share
// its value of a competitor field (a category, a sex), tied ones sharing
// it. 0 when the bib is not ranked (in the view while the filter is on) or
// its value is empty. Computed for every place once per change of the
// ranking or of the competitors table's copy.
#include "rankings/kv_custom_classification.h"

class TKVDbCompetitors;

int GetGroupRank(int bib, int field, TKVDbCompetitors& competitors,
                 const TKVCustomClassification& classification);
