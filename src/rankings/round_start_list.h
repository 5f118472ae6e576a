#pragma once
// The start-list editor as the round managers open it on a round's list.
class TDbCompetitors;
class TKVDbStartList;

// Groups of `groupSize` rows, `groupSize` x `groups` rows in all when both
// are known and at most kMaxRoundRows (a larger, damaged count leaves the
// list its free length), empty rows kept, captioned "Liste de départ". The
// editor's modal result; 0 without list, competitors or editor.
int EditRoundStartList(TDbCompetitors* competitors, TKVDbStartList* list, int groupSize,
                       int groups);

inline constexpr long long kMaxRoundRows = 1LL << 16;
