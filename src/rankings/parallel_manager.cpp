/*
 * Answers for one round of duels: who meets whom, who won and by how much. The start list is read
 * in pairs of lines, one pair per duel, and the run tables give status, times and data for each
 * bib. LoadSettings derives the counts from the parameters and the round, Refresh updates the
 * tables, and the getters then work out their answers afresh on each call. When a qualification
 * ranking is set there are no duels, and its ranks take the place of winners.
 */
#include "rankings/parallel_manager.h"

#include <algorithm>
#include <climits>
#include <unordered_set>

#include "event/db_competitors.h"
#include "foundation/kv_list.h"
#include "foundation/kv_time.h"
#include "foundation/system_utils.h"
#include "racedb/kvdb.h"
#include "racedb/kvdb_parameters.h"
#include "racedb/kvdb_start_list.h"
#include "racedb/kvdb_time_infos.h"
#include "racedb/kvdb_transaction_guard.h"
#include "racedb/translation_store.h"
#include "rankings/held_table.h"
#include "rankings/kv_classification.h"
#include "rankings/round_counts.h"
#include "rankings/round_start_list.h"

namespace {

// The most lines SetCompetitorAt makes: far above any real round (a round of
// 2^15 duels), far below what would hold the one thread.
constexpr long long kMaxNewLines = 1LL << 16;

// Sums and differences are built in long long and cut to the int range here, so an overflow ends
// at the limit instead of changing sign.
int ClampToInt(long long value) {
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

// Drops leading spaces only; spaces after the first other character stay. The cast through
// unsigned char keeps a byte above 127 from being sign-extended into a wrong character.
WideString WidenAscii(const AnsiString& text) {
    WideString wide;
    for (const char c : text)
        if (c != ' ' || !wide.empty()) wide += static_cast<char16_t>(static_cast<unsigned char>(c));
    return wide;
}

WideString WinnerText() { return GetMessageText("CommonParallel", "Winner", u"Vainqueur"); }

} // namespace

TKVManageParallel::TKVManageParallel() = default;

TKVManageParallel::~TKVManageParallel() = default;

void TKVManageParallel::SetStartList(TKVDbStartList* list, bool owned) {
    HoldTable(mStartList, mOwnedStartList, list, owned);
}

void TKVManageParallel::SetTimeInfos(int run, TKVDbTimeInfos* table, bool owned) {
    if (run < 1 || run > kMaxRuns) return;
    const auto slot = static_cast<size_t>(run - 1);
    HoldTable(mRuns[slot], mOwnedRuns[slot], table, owned);
}

// Must run again after the parameters, the round or the qualification change, since the counts are
// copied here. Rounds are numbered back from the final: round 1 has one duel, or two with the
// small final, and round 3 has 2^2 = 4.
void TKVManageParallel::LoadSettings() {
    mStandardColours =
        mParameters == nullptr || !mParameters->GetBoolValue("PARALLEL_TRACKS_COLOR", false);
    if (mQualif != nullptr) {
        mRound = 0;
        mRunCount = 1;
        mDuelCount = 0;
        mMaxGapRun1 = 0;
        return;
    }
    if (mParameters != nullptr) {
        mRunCount = mParameters->GetIntValue("PARALLEL_RUN_NUMBER", 0);
        mMaxGapRun1 = mParameters->GetIntValue("PARALLEL_MAX_GAP_RUN_1", 0);
    } else {
        mRunCount = 0;
        mMaxGapRun1 = 0;
    }
    if (mRound == 1)
        mDuelCount =
            mParameters != nullptr && mParameters->GetBoolValue("PARALLEL_SMALL_FINAL", false) ? 2
                                                                                               : 1;
    else if (mRound >= 2)
        mDuelCount = SaturatedPowerOfTwo(mRound - 1);
}

// The getters do not call this themselves; a caller that wants fresh data, as the final ranking
// does before collecting, calls it first.
void TKVManageParallel::Refresh() {
    if (mStartList != nullptr) mStartList->UpdateCache();
    for (TKVDbTimeInfos* table : mRuns)
        if (table != nullptr) table->UpdateCache();
}

TKVDbTimeInfos* TKVManageParallel::GetTimeInfos(int run) const {
    if (run < 1 || run > kMaxRuns) return nullptr;
    return mRuns[static_cast<size_t>(run - 1)];
}

// Lane 1 is red and lane 2 blue with the standard colours; otherwise the two are exchanged, so
// both getters must change together.
TColor TKVManageParallel::GetLane1Colour() const {
    return mStandardColours ? MakeColor(255, 0, 0) : MakeColor(0, 120, 255);
}

TColor TKVManageParallel::GetLane2Colour() const {
    return mStandardColours ? MakeColor(0, 120, 255) : MakeColor(255, 0, 0);
}

int TKVManageParallel::EditStartList() {
    return EditRoundStartList(mCompetitors, mStartList, 2, mDuelCount);
}

int TKVManageParallel::GetDuelOfBib(int bib) const {
    if (mStartList == nullptr || bib == 0) return 0;
    const int line = mStartList->GetLine(bib);
    return line == 0 ? 0 : (line - 1) / 2 + 1;
}

int TKVManageParallel::GetCompetitorAt(int duel, int lane) const {
    if (mStartList == nullptr || duel <= 0 || lane <= 0 || lane > 2) return 0;
    const long long line = 2LL * duel + lane - 2;
    return line > INT_MAX ? 0 : mStartList->GetNum(static_cast<int>(line));
}

// Returns 0 for a bib that is not in the list as well as for one facing an empty lane.
int TKVManageParallel::GetOpponent(int bib) const {
    const int duel = GetDuelOfBib(bib);
    if (duel == 0) return 0;
    const int lane1 = GetCompetitorAt(duel, 1);
    return lane1 == bib ? GetCompetitorAt(duel, 2) : lane1;
}

int TKVManageParallel::UsedRuns() const { return std::clamp(mRunCount, 0, kMaxRuns); }

const TKVDbTimeInfos* TKVManageParallel::RunTable(int run) const {
    if (run < 1 || run > kMaxRuns) return nullptr;
    return mRuns[static_cast<size_t>(run - 1)];
}

// The status in run 1 stands for the whole duel; later runs are not asked.
int TKVManageParallel::GetRun1Status(int bib) const {
    const TKVDbTimeInfos* table = RunTable(1);
    return table == nullptr ? 0 : table->GetStatus(bib);
}

// A run counts only when both have a time, so the sums compare like with like. With 31000 against
// 31200 in run 1 and a second run timed for one of them only, the sums stay 31000 and 31200.
void TKVManageParallel::BothTimedSums(int bib, int opponent, long long& c, long long& d) const {
    c = d = 0;
    for (int run = 1; run <= UsedRuns(); ++run) {
        const TKVDbTimeInfos* table = RunTable(run);
        if (table == nullptr) continue;
        const int mine = table->GetTime(bib);
        const int theirs = table->GetTime(opponent);
        if (mine == 0 || theirs == 0) continue;
        c += mine;
        d += theirs;
    }
}

// Unlike BothTimedSums, adds the first data value of each run without asking that both have one.
// The callers turn to it when the times cannot decide.
void TKVManageParallel::DataSums(int bib, int opponent, long long& c, long long& d) const {
    c = d = 0;
    for (int run = 1; run <= UsedRuns(); ++run) {
        const TKVDbTimeInfos* table = RunTable(run);
        if (table == nullptr) continue;
        c += table->GetData(bib, 1);
        d += table->GetData(opponent, 1);
    }
}

// Returns 1 for won, 2 for lost and 0 for undecided, but the rank itself when there is a
// qualification. Status goes before times, and times before data: 61000 against 61250 gives 1 to
// the first and 2 to the other. GetWinnerText follows the same steps, so a change here must be
// made there too.
int TKVManageParallel::GetWinner(int bib) const {
    if (bib == 0) return 0;
    if (mQualif != nullptr) {
        // Re-ranks this bib first, so that its rank reflects its current data.
        mQualif->Update(bib);
        return mQualif->GetRank(bib);
    }
    const int opponent = GetOpponent(bib);
    // Without an opponent the bib advances, and its own status is not looked at.
    if (opponent == 0) return 1;
    const int sa = GetRun1Status(bib);
    const int so = GetRun1Status(opponent);
    if (sa > 0 && so > 0) return 0;
    if (so > 0) return 1;
    if (sa > 0) return 2;
    long long c = 0;
    long long d = 0;
    BothTimedSums(bib, opponent, c, d);
    if (c < d && c != 0) return 1;
    if (d < c && d != 0) return 2;
    // Equal sums of common times leave the duel undecided; the data count only when no run was
    // timed for both.
    if (c != 0 || d != 0) return 0;
    DataSums(bib, opponent, c, d);
    if (d > c) return 1;
    if (c > d) return 2;
    return 0;
}

// Tries lane 1 before lane 2, so result 0 on an undecided duel gives the first bib found. A
// qualification is excluded because GetWinner would return ranks there.
int TKVManageParallel::GetCompetitorOfResult(int duel, int result) const {
    if (duel <= 0 || mQualif != nullptr) return 0;
    for (int lane = 1; lane <= 2; ++lane) {
        const int bib = GetCompetitorAt(duel, lane);
        if (bib != 0 && GetWinner(bib) == result) return bib;
    }
    return 0;
}

// The gap takes the time precision of run 1, or 5 without that table. WidenAscii strips the
// padding so that the plus sign touches the first digit.
WideString TKVManageParallel::FormatGap(long long ms) const {
    const TKVDbTimeInfos* table = RunTable(1);
    const uint8_t precision = table == nullptr ? 5 : table->GetTimePrecision();
    return u"+" + WidenAscii(FormatTimeMask(ClampToInt(ms), GetTimeMask(precision, false), true));
}

// Needs mQualif, which GetWinnerText has checked. An unranked bib shows its status text, if any. A
// ranked one shows its gap to the first place with the rank in brackets, or the bracketed rank
// alone when it leads or equals the leader.
WideString TKVManageParallel::QualifText(int bib) const {
    mQualif->Update(bib);
    const int rank = mQualif->GetRank(bib);
    if (rank == 0) {
        const TKVDbTimeInfos* table = RunTable(1);
        const int status = GetRun1Status(bib);
        return status >= 1 && table != nullptr ? table->GetStatusText(status) : WideString();
    }
    const WideString rankText = WidenAscii(std::to_string(rank));
    const long long gap = mQualif->Value(bib) - mQualif->ValueAt(1);
    if (gap > 0) return FormatGap(gap) + u" (" + rankText + u")";
    return u"(" + rankText + u")";
}

// The winner gets the word, the loser the status text or the gap, and an undecided duel nothing.
// With 61250 against 61000 the first bib shows a gap of 250 and the other the word.
WideString TKVManageParallel::GetWinnerText(int bib) const {
    if (bib == 0) return {};
    if (mQualif != nullptr) return QualifText(bib);
    const int opponent = GetOpponent(bib);
    const int sa = GetRun1Status(bib);
    const int so = GetRun1Status(opponent);
    if (opponent == 0 || (so > 0 && sa <= 0)) return WinnerText();
    if (sa > 0 && so > 0) return {};
    if (sa > 0) {
        const TKVDbTimeInfos* table = RunTable(1);
        return table == nullptr ? WideString() : table->GetStatusText(sa);
    }
    long long c = 0;
    long long d = 0;
    BothTimedSums(bib, opponent, c, d);
    if (c < d && c != 0) return WinnerText();
    if (d < c && d != 0) return FormatGap(c - d);
    if (c != 0 || d != 0) return {};
    DataSums(bib, opponent, c, d);
    if (c < d) return WinnerText();
    if (c > d) return FormatGap(c - d);
    return {};
}

// Answers 0 in a qualification, whereas the other run getters below still read their table there.
int TKVManageParallel::GetRunData1(int bib, int run) const {
    const TKVDbTimeInfos* table = RunTable(run);
    if (bib == 0 || mQualif != nullptr || table == nullptr) return 0;
    return table->GetData(bib, 1);
}

int TKVManageParallel::GetRunTime(int bib, int run) const {
    const TKVDbTimeInfos* table = RunTable(run);
    return bib == 0 || table == nullptr ? 0 : table->GetTime(bib);
}

int TKVManageParallel::GetRunData2(int bib, int run) const {
    const TKVDbTimeInfos* table = RunTable(run);
    return bib == 0 || table == nullptr ? 0 : table->GetData(bib, 2);
}

int TKVManageParallel::GetRunInter(int bib, int run, int inter) const {
    const TKVDbTimeInfos* table = RunTable(run);
    return bib == 0 || table == nullptr ? 0 : table->GetInter(bib, inter);
}

// Only the bib that is behind gets a gap; the one ahead gets 0, as do both when either has a
// status. The data are consulted only when the bib's own times add up to 0.
int TKVManageParallel::GetGap(int bib) const {
    if (bib == 0 || mQualif != nullptr) return 0;
    const int opponent = GetOpponent(bib);
    if (opponent == 0 || GetRun1Status(bib) > 0 || GetRun1Status(opponent) > 0) return 0;
    long long c = 0;
    long long d = 0;
    for (int run = 1; run <= UsedRuns(); ++run) {
        c += GetRunTime(bib, run);
        d += GetRunTime(opponent, run);
    }
    if (c > d) return ClampToInt(c - d);
    if (c != 0) return 0;
    long long dataC = 0;
    long long dataD = 0;
    DataSums(bib, opponent, dataC, dataD);
    c += dataC;
    d += dataD;
    return c > d ? ClampToInt(c - d) : 0;
}

int TKVManageParallel::GetTotalTime(int bib, int runs) const {
    // A run past 9 has no table, hence no time: the sum is then 0.
    if (bib == 0 || runs > kMaxRuns) return 0;
    long long total = 0;
    for (int run = 1; run <= runs; ++run) {
        const int time = GetRunTime(bib, run);
        // One missing run voids the total: 31000 and no second time give 0, not 31000, which would
        // look like a fast complete ride. The final ranking sorts that 0 last.
        if (time == 0) return 0;
        total += time;
    }
    return ClampToInt(total);
}

void TKVManageParallel::SetCompetitorAt(int duel, int lane, int bib) {
    if (mStartList == nullptr || duel <= 0 || lane <= 0 || lane > 2) return;
    const long long line = 2LL * duel + lane - 2;
    // Lines are made only within the round's duels, and never more than
    // kMaxNewLines: a damaged duel number or round would otherwise append
    // billions of empty lines.
    const long long limit = std::min(2LL * mDuelCount, kMaxNewLines);
    if (line > mStartList->Count() && line > limit) return;
    // Covers the added lines and the bib together, so a failure does not leave a list that is
    // longer but lacks the bib. Declared outside the try so that the handler can reach it.
    TKVDbTransactionGuard transaction;
    try {
        transaction.Begin(mStartList);
        while (mStartList->Count() < line)
            mStartList->Add(0, 0);
        mStartList->SetNum(static_cast<int>(line), bib);
        transaction.Commit();
    } catch (const TKVDbException&) {
        transaction.Rollback();
        // Reads the list again so that its cache matches the table after the rollback.
        mStartList->UpdateCache();
    }
}

void TKVManageParallel::SwapLanes(int duel) {
    // The upper bound keeps 2 * duel within an int.
    if (mStartList == nullptr || duel <= 0 || duel > INT_MAX / 2) return;
    try {
        mStartList->SwapNums(2 * duel - 1, 2 * duel);
    } catch (const TKVDbException&) {}
}

// Lists the winners in start-list order, which keeps neighbouring duels together. A bib without
// opponent is included, as GetWinner gives it 1. The set keeps a bib entered on two lines from
// being listed twice.
void TKVManageParallel::GetWinners(TKVList2<int>& list) const {
    list.Clear();
    if (mQualif != nullptr || mStartList == nullptr) return;
    std::unordered_set<int> listed;
    const int count = mStartList->Count();
    for (int line = 1; line <= count; ++line) {
        const int bib = mStartList->GetNum(line);
        if (bib != 0 && GetWinner(bib) == 1 && listed.insert(bib).second) list.Add(bib);
    }
}
