// The event ranking against a reference written from the definitions, on a
// generated field of 2,000 bibs (300 under the sanitizers, support/sweep.h)
// over 4 heats, for every combination type by time and by speed: entries,
// ranks, values and counted heats; then Update after changes against a fresh
// Build.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <tuple>

#include "rankings/event_heats.h"
#include "rankings/heat_times.h"
#include "support/sweep.h"

namespace {

using testsupport::EventHeats;

constexpr int kEventBibs = testsupport::SweepCount(2000, 300);
constexpr int kHeats = 4;

struct Outcome {
    int Status;
    int Result; // time or speed
    int Penalty;
};

using EventField = std::vector<std::array<Outcome, kHeats>>; // index bib - 1

// Fixed seeds and plain remainders of mt19937 give the same field on every run. With just 40
// possible results, 10 apart, spread over the bibs, equal values are frequent, which exercises
// ties.
EventField Generate(bool speed) {
    std::mt19937 random(speed ? 7 : 3);
    EventField field(kEventBibs);
    for (auto& bib : field)
        for (Outcome& o : bib) {
            // One draw settles status and presence together: 0 to 4 gives status 2 without a
            // result, 5 to 14 no result, 15 to 99 a result, so about 85 in 100 heats have one.
            const int draw = static_cast<int>(random() % 100);
            o.Status = draw < 5 ? 2 : 0;
            o.Result =
                draw < 15 ? 0 : (speed ? 80000 : 60000) + static_cast<int>(random() % 40) * 10;
            // Draws 0, 7 and 14 get a penalty without a time; ResultOf turns those into 0, not
            // into 100.
            o.Penalty = !speed && draw % 7 == 0 ? 100 : 0;
        }
    return field;
}

// The result a heat contributes: none with a status above 0 or without time.
int64_t ResultOf(const Outcome& o, bool speed) {
    if (o.Status > 0 || o.Result == 0) return 0;
    return speed ? o.Result : static_cast<int64_t>(o.Result) + o.Penalty;
}

struct Expected {
    int64_t Value = 0;
    int Counted = 0;
    std::vector<int> CountedHeats;
    bool Ranked = false;
};

// Better first: the smaller time, the larger speed.
bool Better(bool speed, int64_t a, int64_t b) { return speed ? a > b : a < b; }

// The better of a numbered pair, or the only one present; the second on equal values.
void Pair(bool speed, const std::array<int64_t, kHeats>& v, int i, int k, Expected& e) {
    if (v[i] == 0 && v[k] == 0) return;
    // A missing result has to be excluded before comparing, since by time 0 would beat any real
    // time. On 60000 and 60000 Better is false, so k is taken.
    const int pick = v[k] == 0 || (v[i] != 0 && Better(speed, v[i], v[k])) ? i : k;
    ++e.Counted;
    e.Value += v[pick];
    e.CountedHeats.push_back(pick + 1);
}

// Works out one bib's result by plain search over at most four values. v is indexed by heat - 1,
// and 0 means no result.
Expected ReferenceEventResult(int type, bool speed, const std::array<int64_t, kHeats>& v) {
    Expected e;
    std::vector<int> present; // heat indexes with a result
    for (int h = 0; h < kHeats; ++h)
        if (v[h] != 0) present.push_back(h);
    const int j = static_cast<int>(present.size());
    // Types 0 to 5 count every result present; types 6 and 7 start at 0 and count only what they
    // add up.
    if (type <= 5) e.Counted = j;
    // The results sorted best first, equal ones in heat order.
    std::vector<int> sorted = present;
    // Stability matters: of 61000, 60000, 60000 type 1 has to name heat 2, the earlier of the
    // equal ones.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [&](int a, int b) { return Better(speed, v[a], v[b]); });
    if (type == 0) {
        for (const int h : present)
            e.Value += v[h];
        // All four heats count even where one has no result; the value is then a partial sum and
        // the bib stays unranked.
        e.CountedHeats = {1, 2, 3, 4};
        e.Ranked = j == kHeats;
    } else if (type <= 3) {
        for (int n = 0; n < std::min(type, j); ++n) {
            e.Value += v[sorted[n]];
            e.CountedHeats.push_back(sorted[n] + 1);
        }
        e.Ranked = j >= std::min(kHeats, type);
    } else if (type <= 5) {
        e.Ranked = j >= 2;
        if (j >= 2) {
            // The value from the sorted results: neighbours give the smallest
            // difference, the ends the largest.
            std::vector<int64_t> values;
            for (const int h : present)
                values.push_back(v[h]);
            std::sort(values.begin(), values.end());
            int64_t smallest = values[1] - values[0];
            for (size_t n = 1; n < values.size(); ++n)
                smallest = std::min(smallest, values[n] - values[n - 1]);
            // For 60100, 60300, 60000, 60350 the sorted values are 60000, 60100, 60300, 60350:
            // type 4 gives 50 from heats 2 and 4, type 5 gives 350 from heats 3 and 4.
            e.Value = type == 4 ? smallest : values.back() - values.front();
            // The pair: the first in heat order among those giving it.
            for (size_t a = 0; a < present.size() && e.CountedHeats.empty(); ++a)
                for (size_t b = a + 1; b < present.size() && e.CountedHeats.empty(); ++b)
                    if (std::llabs(v[present[a]] - v[present[b]]) == e.Value)
                        e.CountedHeats = {present[a] + 1, present[b] + 1};
        }
    } else {
        Pair(speed, v, 0, 1, e);
        if (type == 6) {
            if (v[2] != 0) {
                ++e.Counted;
                e.Value += v[2];
                e.CountedHeats.push_back(3);
            }
            // Heat 4 plays no part in type 6: a bib with results in heats 1 and 4 alone stays
            // unranked.
            e.Ranked = (v[0] != 0 || v[1] != 0) && v[2] != 0;
        } else {
            Pair(speed, v, 2, 3, e);
            e.Ranked = (v[0] != 0 || v[1] != 0) && (v[2] != 0 || v[3] != 0);
        }
    }
    if (j == 0) e.Ranked = false;
    return e;
}

// Compare's order as a tuple: a class of the count, the value, the higher bib.
std::tuple<int64_t, int64_t, int> OrderKey(int type, bool speed, const Expected& e, int bib) {
    // Types 1, 4 and 5 leave the class at 0. Under type 2 the cap puts a bib with four results
    // level with one that has two, as just the best two enter the value.
    int64_t countClass = 0;
    if (type == 0 || type == 6 || type == 7) countClass = e.Counted;
    if (type == 2 || type == 3) countClass = std::min(e.Counted, type);
    const bool ascending = !speed || type == 4 || type == 5;
    // Tuples compare ascending, so the count, the larger-first speeds and the bib are negated to
    // bring the larger ones forward.
    return {-countClass, ascending ? e.Value : -e.Value, -bib};
}

TEST(EventClassificationCrossCheck, EveryTypeByTimeAndSpeed) {
    for (const bool speed : {false, true}) {
        const EventField field = Generate(speed);
        for (int type = 0; type <= 7; ++type) {
            SCOPED_TRACE(testing::Message() << (speed ? "speed" : "time") << " type " << type);
            EventHeats event;
            auto ranking = EventHeats::NewEventRanking(speed);
            ranking->SetRules(type, 0, kHeats + 1, false);
            for (int heat = 1; heat <= kHeats; ++heat) {
                auto infos = event.NewInfos(heat);
                for (int bib = 1; bib <= kEventBibs; ++bib) {
                    const Outcome& o = field[static_cast<size_t>(bib - 1)][heat - 1];
                    infos->SetStatus(bib, o.Status);
                    // As in EventHeats::SetResult, a speed goes with a time of 60000 and a missing
                    // speed with time 0.
                    infos->SetTime(bib, speed ? (o.Result == 0 ? 0 : 60000) : o.Result);
                    infos->SetPenalty(bib, o.Penalty);
                    infos->SetSpeed(bib, 1, speed ? o.Result : 0);
                }
                ranking->AddUsedHeat(heat, std::move(infos), EventHeats::NewHeatRanking(speed));
            }
            ranking->Build();

            std::vector<Expected> expected(kEventBibs + 1);
            std::vector<int> order;
            for (int bib = 1; bib <= kEventBibs; ++bib) {
                std::array<int64_t, kHeats> v{};
                for (int h = 0; h < kHeats; ++h)
                    v[h] = ResultOf(field[static_cast<size_t>(bib - 1)][h], speed);
                expected[bib] = ReferenceEventResult(type, speed, v);
                if (expected[bib].Ranked) order.push_back(bib);
            }
            std::sort(order.begin(), order.end(), [&](int a, int b) {
                return OrderKey(type, speed, expected[a], a) <
                       OrderKey(type, speed, expected[b], b);
            });
            ASSERT_EQ(testsupport::Items(*ranking), order);
            int rank = 0;
            for (size_t p = 0; p < order.size(); ++p) {
                // Bib 0 on both sides takes the bib out of the key, so equal keys are ties. They
                // keep the rank of the first of them, and the next differing bib gets its own
                // place: 1, 1, 3.
                const auto key = OrderKey(type, speed, expected[order[p]], 0);
                if (p == 0 || key != OrderKey(type, speed, expected[order[p - 1]], 0))
                    rank = static_cast<int>(p) + 1;
                ASSERT_EQ(ranking->GetRankAtPlace(static_cast<int>(p) + 1), rank) << p + 1;
            }
            for (int bib = 1; bib <= kEventBibs; ++bib) {
                const Expected& e = expected[bib];
                ASSERT_EQ(speed ? ranking->Speed(bib) : ranking->Value(bib), e.Value) << bib;
                for (int heat = 1; heat <= kHeats; ++heat) {
                    const bool counted = std::find(e.CountedHeats.begin(), e.CountedHeats.end(),
                                                   heat) != e.CountedHeats.end();
                    ASSERT_EQ(ranking->IsCountedHeat(heat, bib), counted)
                        << "bib " << bib << " heat " << heat;
                }
            }

            // Changes of heat 4, each followed by Update, give what a fresh Build gives.
            std::mt19937 random(static_cast<unsigned>(type));
            for (int change = 0; change < 200; ++change) {
                const int bib = 1 + static_cast<int>(random() % kEventBibs);
                // About one change in four takes the result away, so bibs can leave the ranking
                // and return during the updates.
                const int result = random() % 4 == 0 ? 0
                                                     : (speed ? 80000 : 60000) +
                                                           static_cast<int>(random() % 40) * 10;
                TKVDbTimeInfos& infos = *ranking->GetHeatTimeInfos(kHeats);
                // Changes the stored table in place and only the result in it: status and penalty
                // stay. The reference values above no longer apply, so a fresh Build serves as the
                // measure.
                if (speed)
                    infos.SetSpeed(bib, 1, result);
                else
                    infos.SetTime(bib, result);
                // The heat's own ranking is brought up to date before the event ranking that
                // combines it.
                ranking->GetHeatClassification(kHeats)->Update(bib);
                ranking->Update(bib);
            }
            const std::vector<int> updated = testsupport::Items(*ranking);
            const std::vector<int> updatedRanks = testsupport::Ranks(*ranking);
            ranking->Build();
            ASSERT_EQ(testsupport::Items(*ranking), updated);
            ASSERT_EQ(testsupport::Ranks(*ranking), updatedRanks);
        }
    }
}

} // namespace
