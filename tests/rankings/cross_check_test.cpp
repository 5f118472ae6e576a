// Every ranking kind on a seeded field of 2,000 bibs (400 under the
// sanitizers, support/sweep.h) against a plain reference: a sort key per
// kind, ranks and group ranks by simple loops, with the filter off and on;
// then 500 random changes, each followed by Update, must leave what a fresh
// Build gives. Some kinds also draw times, penalties and intermediates from
// the extremes (negative, 0 after a penalty, past 24 h, the ends of the
// 32-bit range).
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <iterator>
#include <random>
#include <string>

#include "rankings/heat_inter_time_classification.h"
#include "rankings/heat_speed_classification.h"
#include "rankings/heat_time_classification.h"
#include "rankings/heat_times.h"
#include "support/sweep.h"

namespace {

using testsupport::HeatTimes;
using testsupport::Items;
using testsupport::Ranks;
using testsupport::ReferenceGroupRank;

constexpr int kBibs = testsupport::SweepCount(2000, 400);
constexpr int kNoRowBibs = 5; // in the lapped list without a row

using Key = std::vector<int64_t>;

// What the reference knows of one kind: ranked, its key, tied.
struct Reference {
    // The functions read the times when called, so one Reference stays valid while the field
    // changes. Keys compare element by element and the smaller one comes first.
    std::function<bool(int)> Ranked;
    std::function<Key(int)> KeyOf;
    std::function<bool(int, int)> Tied;
};

// Random times for bibs 1 to kBibs. All draws come from one seeded generator, so adding or moving
// a draw changes all the data after it.
struct Field {
    Field(uint32_t seed, bool extremes) : Random(seed), Extremes(extremes) {
        for (int bib = 1; bib <= kBibs; ++bib)
            Change(bib, true);
    }

    int Pick(int from, int to) { return std::uniform_int_distribution<int>(from, to)(Random); }
    bool Chance(int percent) { return Pick(1, 100) <= percent; }

    // A time, a penalty or an intermediate: from the extremes, or `usual`.
    int Value(int usual) {
        // 60000 is listed twice to make ties likelier, and -60000 can cancel it as a penalty. The
        // usual value is drawn by the caller even when it is not used.
        static constexpr int kExtremes[] = {
            0, 1, -1, -60000, 60000, 60000, 2 * 86400000, INT_MAX, INT_MAX - 1, INT_MIN + 1,
        };
        return Extremes ? kExtremes[Pick(0, static_cast<int>(std::size(kExtremes)) - 1)] : usual;
    }

    // Few distinct values, so equal times and speeds are common.
    void Change(int bib, bool all) {
        // -1 sets everything for a new bib; otherwise one of five kinds of change is drawn.
        const int what = all ? -1 : Pick(0, 4);
        TDbTimeInfos& infos = heat.Infos;
        if (what < 0 || what == 0) {
            // Of 100 bibs about 80 get status 0, 5 status 1, 10 status 2 and 5 status 3.
            const int roll = Pick(1, 100);
            infos.SetStatus(bib, roll <= 80 ? 0 : roll <= 85 ? 1 : roll <= 95 ? 2 : 3);
        }
        if (what < 0 || what == 1)
            infos.SetTime(bib, Value(Chance(70) ? 60000 + Pick(0, 300) * 10 : 0));
        if (what < 0 || what == 2) infos.SetPenalty(bib, Chance(30) ? Value(Pick(0, 3) * 1000) : 0);
        // For a single change the number is drawn anew in each round, so it can set none, one or
        // several intermediates.
        for (int k = 1; k <= 3; ++k)
            if (what < 0 || (what == 3 && Pick(1, 3) == k))
                infos.SetInter(bib, k, Value(Chance(60) ? k * 20000 + Pick(0, 100) * 10 : 0));
        if (what < 0 || what == 4) infos.SetSpeed(bib, 1, Chance(80) ? 97000 + Pick(0, 60) * 5 : 0);
    }

    std::mt19937 Random;
    bool Extremes;
    HeatTimes heat;
};

// Widens before adding, so two values near INT_MAX do not overflow.
int64_t Total(const TKVDbTimeInfos& t, int bib) {
    return int64_t{t.GetTime(bib)} + t.GetPenalty(bib);
}

// No time gives 0 whatever the penalty is. A time cancelled by its penalty, such as 60000 and
// -60000, gives 0 as well and then counts as none.
int64_t Result(const TKVDbTimeInfos& t, int bib) { return t.GetTime(bib) != 0 ? Total(t, bib) : 0; }

// "None" after any time, then the time.
void PushTime(Key& key, int64_t time) {
    // 60000 becomes 0, 60000 and a missing time 1, 0. The flag comes first, so a missing time
    // sorts last instead of first, and negative times still sort before positive ones.
    key.push_back(time == 0 ? 1 : 0);
    key.push_back(time);
}

// The lower bib comes first among equal sums; the other references push the negated bib and so put
// the higher one first.
Reference BaseReference(const TKVDbTimeInfos& t) {
    return {[&t](int b) { return t.GetStatus(b) == 0 && t.GetTime(b) > 0; },
            [&t](int b) {
                return Key{Total(t, b), b};
            },
            [&t](int a, int b) { return Total(t, a) == Total(t, b); }};
}

Reference TimeReference(const TKVDbTimeInfos& t, const TKVDbStartList* lapped, int inters) {
    // Without a lapped list each line is 0, which leaves every bib of status 2 unranked.
    const auto line = [lapped](int b) { return lapped ? lapped->GetLine(b) : 0; };
    return {[&t, line, inters](int b) {
                const int status = t.GetStatus(b);
                if (status == 2 && line(b) != 0) return true;
                if (status != 0) return false;
                // A positive intermediate is enough to be ranked, even without a finish time.
                bool any = t.GetTime(b) > 0;
                for (int k = 1; k <= inters; ++k)
                    any = any || t.GetInter(b, k) > 0;
                return any;
            },
            [&t, line, inters](int b) {
                // Each key has the same layout: status, result, intermediates from last to first,
                // line, negated bib. Status 0 therefore comes before the lapped bibs, which are
                // ordered by their line alone because their times are pushed as 0.
                const int status = t.GetStatus(b);
                Key key{status};
                PushTime(key, status == 0 ? Result(t, b) : 0);
                for (int k = inters; k >= 1; --k)
                    PushTime(key, status == 0 ? t.GetInter(b, k) : 0);
                key.push_back(status == 2 ? line(b) : 0);
                key.push_back(-b);
                return key;
            },
            [&t](int a, int b) {
                // Bibs without a result never share a rank, even with equal intermediates, and
                // neither do lapped ones.
                return t.GetStatus(a) == 0 && t.GetStatus(b) == 0 && Result(t, a) != 0 &&
                       Result(t, a) == Result(t, b);
            }};
}

Reference InterReference(const TKVDbTimeInfos& t, int n, bool earlier) {
    return {[&t, n, earlier](int b) {
                if (t.GetStatus(b) != 0) return false;
                // With earlier set, a positive time at any intermediate up to n admits the bib;
                // otherwise only n counts.
                bool any = t.GetInter(b, n) > 0;
                for (int k = 1; earlier && k < n; ++k)
                    any = any || t.GetInter(b, k) > 0;
                return any;
            },
            [&t, n, earlier](int b) {
                Key key;
                PushTime(key, t.GetInter(b, n));
                // Earlier intermediates break equal times, the nearest one first.
                for (int k = n - 1; earlier && k >= 1; --k)
                    PushTime(key, t.GetInter(b, k));
                key.push_back(-b);
                return key;
            },
            [&t, n](int a, int b) {
                // Only intermediate n decides a tie: earlier ones may order two bibs that still
                // share a rank.
                return t.GetInter(a, n) != 0 && t.GetInter(a, n) == t.GetInter(b, n);
            }};
}

// The penalty is cut to tens, toward zero. A penalty of INT_MIN + 1 becomes -2147483640; taken
// from a speed of 97000 it gives 2147580640, which is clamped to INT_MAX.
int SpeedLessPenalty(const TKVDbTimeInfos& t, int b) {
    const int speed = t.GetSpeed(b, 1);
    if (t.GetStatus(b) > 0 || speed <= 0) return t.GetStatus(b) > 0 ? 0 : speed;
    // hundredths at speed precision 2, within the int range
    return static_cast<int>(
        std::clamp<int64_t>(int64_t{speed} - t.GetPenalty(b) / 10 * 10, INT_MIN, INT_MAX));
}

// The list must not be null, as it is read for each bib of status 2.
Reference SpeedReference(const TKVDbTimeInfos& t, const TKVDbStartList* lapped) {
    const auto line = [lapped](int b) { return lapped->GetLine(b); };
    return {[&t, line](int b) {
                const int status = t.GetStatus(b);
                if (status == 2) return line(b) != 0;
                // The raw speed admits a bib; the speed less penalty, which can fall below 0, only
                // orders it.
                return status == 0 && t.GetSpeed(b, 1) > 0;
            },
            [&t, line](int b) {
                const int status = t.GetStatus(b);
                // The speed is negated so that the fastest sorts first.
                return Key{status, status == 0 ? -SpeedLessPenalty(t, b) : 0,
                           status == 2 ? line(b) : 0, -b};
            },
            [&t](int a, int b) {
                return t.GetStatus(a) == 0 && t.GetStatus(b) == 0 &&
                       SpeedLessPenalty(t, a) == SpeedLessPenalty(t, b);
            }};
}

// Bibs divisible by 5 get an empty key, the others one of seven groups: bib 9 gives C2.
WideString KeyOfBib(int bib) {
    if (bib % 5 == 0) return WideString();
    const std::string text = "C" + std::to_string(bib % 7);
    return WideString(text.begin(), text.end());
}

// The reference's items of the bibs admitted, and their ranks.
void ExpectAsReference(const TKVCustomClassification& ranking, const Reference& reference,
                       const std::function<bool(int)>& admitted) {
    std::vector<int> items;
    // Goes past kBibs to take in the lapped bibs that have no row.
    for (int bib = 1; bib <= kBibs + kNoRowBibs; ++bib)
        if (admitted(bib) && reference.Ranked(bib)) items.push_back(bib);
    std::sort(items.begin(), items.end(),
              [&reference](int a, int b) { return reference.KeyOf(a) < reference.KeyOf(b); });
    // A failed ASSERT leaves only this helper; the calling test goes on.
    ASSERT_EQ(Items(ranking), items);
    std::vector<int> ranks;
    // Each item is compared with the one just above it. A tie repeats that rank, and the next
    // untied item takes its place number: 1, 2, 2, 4.
    for (size_t i = 0; i < items.size(); ++i)
        ranks.push_back(i > 0 && reference.Tied(items[i], items[i - 1]) ? ranks.back()
                                                                        : static_cast<int>(i + 1));
    ASSERT_EQ(Ranks(ranking), ranks);
    // The result is indexed by place from 1, so items[i] belongs to groups[i + 1].
    const std::vector<int>& groups = ranking.GroupRanks(nullptr, 1, 0, KeyOfBib);
    for (size_t i = 0; i < items.size(); ++i)
        ASSERT_EQ(groups[i + 1], ReferenceGroupRank(items[i], KeyOfBib, ranking)) << i + 1;
}

enum class Type { Plain, Time, Inter, Speed };

struct Kind {
    const char* Name;
    Type Of;
    int Inter; // the intermediate count, or the intermediate ranked
    bool Earlier;
    bool Lapped;
    bool Extremes = false;
};

std::unique_ptr<TKVClassification> Make(const Kind& kind) {
    switch (kind.Of) {
    case Type::Plain:
        return std::make_unique<TKVClassification>();
    case Type::Time: {
        auto time = std::make_unique<THeatTimeClassification>();
        time->SetInterCount(kind.Inter);
        return time;
    }
    case Type::Inter: {
        auto inter = std::make_unique<THeatInterTimeClassification>(kind.Inter);
        inter->UseEarlierInters(kind.Earlier);
        return inter;
    }
    case Type::Speed:
        return std::make_unique<THeatSpeedClassification>();
    }
    return nullptr;
}

// Must match what Ranking sets up. A speed kind takes the list without a look at Lapped, so it has
// to set Lapped, as both speed entries of kKinds do.
Reference ReferenceOf(const Kind& kind, const TKVDbTimeInfos& infos, const TKVDbStartList* lapped) {
    switch (kind.Of) {
    case Type::Plain:
        return BaseReference(infos);
    case Type::Time:
        return TimeReference(infos, kind.Lapped ? lapped : nullptr, kind.Inter);
    case Type::Inter:
        return InterReference(infos, kind.Inter, kind.Earlier);
    case Type::Speed:
        return SpeedReference(infos, lapped);
    }
    return {};
}

std::unique_ptr<TKVClassification> Ranking(const Kind& kind, TKVDbTimeInfos& infos,
                                           TKVDbStartList* lapped) {
    auto ranking = Make(kind);
    // A plain kind must not set Lapped, because its object is a bare TKVClassification and the
    // cast would be invalid.
    if (kind.Lapped) static_cast<THeatClassification&>(*ranking).SetLappedList(lapped, false);
    ranking->SetSource(&infos);
    return ranking;
}

class CrossCheck : public ::testing::TestWithParam<Kind> {};

TEST_P(CrossCheck, BuildAndUpdateGiveTheReferenceRanking) {
    const Kind& kind = GetParam();
    Field field(20261212, kind.Extremes);
    TDbTimeInfos& infos = field.heat.Infos;
    // Takes about 60% of the bibs that start with status 2. The list then stays fixed while
    // statuses change, so later a bib can be lapped but not listed, or listed but not lapped.
    std::vector<int> lappedBibs;
    for (int bib = 1; bib <= kBibs; ++bib)
        if (infos.GetStatus(bib) == 2 && field.Chance(60)) lappedBibs.push_back(bib);
    // Shuffled so that the order of the lines differs from the order of the bibs.
    std::shuffle(lappedBibs.begin(), lappedBibs.end(), field.Random);
    for (int bib = kBibs + 1; bib <= kBibs + kNoRowBibs; ++bib)
        lappedBibs.push_back(bib);
    const auto lapped = field.heat.NewLappedList(lappedBibs);
    // Set before the first Build, since the reference cuts penalties to the tens that belong to
    // this precision.
    infos.SetSpeedPrecision(2);
    const Reference reference = ReferenceOf(kind, infos, lapped.get());

    const auto ranking = Ranking(kind, infos, lapped.get());
    ranking->Build();
    const auto all = [](int) { return true; };
    ExpectAsReference(*ranking, reference, all);
    TKVList2<int> set;
    for (int bib = 1; bib <= kBibs + kNoRowBibs; ++bib)
        if (bib % 3 == 0) set.Add(bib);
    const auto third = [](int bib) { return bib % 3 == 0; };
    ranking->SetFilter(set);
    ExpectAsReference(*ranking, reference, third);
    ranking->ClearFilter();
    ExpectAsReference(*ranking, reference, all);

    // The filter is on for changes 251 to 400.
    const auto rebuilt = Ranking(kind, infos, lapped.get());
    for (int change = 1; change <= 500; ++change) {
        // Can pick a bib without a row: nothing is changed for it, but Update must still cope.
        const int bib = field.Pick(1, kBibs + kNoRowBibs);
        if (bib <= kBibs) field.Change(bib, false);
        ranking->Update(bib);
        // Switched after the Update and before the check, so changes 250, 300 and 350 are checked
        // with the filter on and 400 with it off.
        if (change == 250) ranking->SetFilter(set);
        if (change == 400) ranking->ClearFilter();
        if (change % 50 != 0) continue;
        if (ranking->IsFilterActive()) {
            ExpectAsReference(*ranking, reference, third);
            continue;
        }
        // This second ranking never has a filter and is built from scratch, so it can be compared
        // only while the filter is off.
        rebuilt->Build();
        ASSERT_EQ(Items(*ranking), Items(*rebuilt)) << change;
        ASSERT_EQ(Ranks(*ranking), Ranks(*rebuilt)) << change;
    }
    ExpectAsReference(*ranking, reference, all);
}

const Kind kKinds[] = {
    {"plain", Type::Plain, 0, false, false},
    {"time", Type::Time, 0, false, false},
    {"time_by_3_inters_lapped", Type::Time, 3, false, true},
    {"inter_2", Type::Inter, 2, false, false},
    {"inter_3_and_earlier", Type::Inter, 3, true, false},
    {"speed_lapped", Type::Speed, 0, false, true},
    {"time_by_3_inters_lapped_extremes", Type::Time, 3, false, true, true},
    {"inter_3_and_earlier_extremes", Type::Inter, 3, true, false, true},
    {"speed_lapped_extremes", Type::Speed, 0, false, true, true},
};

// The names become part of the test names, so they must be unique and made of letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Kinds, CrossCheck, ::testing::ValuesIn(kKinds),
                         [](const auto& kind) { return std::string(kind.param.Name); });

} // namespace
