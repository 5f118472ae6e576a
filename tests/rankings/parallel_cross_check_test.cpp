// Cross-check of the final ranking of a parallel event: a generated bracket
// of 64 competitors (random results and statuses, a qualifying event of
// random times, some competitors missing there, the last round half run)
// against a reference built here from the managers' answers by the order's
// rule, and the same order whatever order the keys are met in.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <tuple>

#include "event/db_competitors.h"
#include "rankings/extern_qualif_classification.h"
#include "rankings/parallel_classification.h"
#include "rankings/parallel_manager.h"
#include "round_events.h"

namespace {

// Generates random brackets, ranks them with the event's final ranking and compares the result
// with an independently computed order. Bracket makes the rounds and RandomQualifying a second
// event with the same people; both are written before the event is opened. ReferenceKeys then
// turns the managers' answers into one sortable tuple for each competitor, and the test sorts
// these to get the expected places and ties. Build must match them, and so must Update fed with
// the keys in shuffled order. All draws come from one generator, so adding or moving a draw
// changes the data that follows.
constexpr int kPeople = 64;
constexpr int kRounds = 6; // 32 duels, then 16, 8, 4, 2 and the two finals

fixtures::Race Bracket(std::mt19937& random, int statusRule, int exaequo) {
    fixtures::Race race = fixtures::ParallelRace();
    race.Parameters.Set("HEAT_NUMBER", kRounds);
    race.Parameters.Set("PARALLEL_FINAL_RANKING_STATUS", statusRule);
    race.Parameters.Set("PARALLEL_FINAL_RANKING_EXAEQUO", exaequo);
    race.Competitors.clear();
    for (const fixtures::Competitor& c : fixtures::LargeRace(kPeople).Competitors) {
        fixtures::Competitor moved = c;
        // Bibs are reversed (1 becomes 64) and keys shifted by 500, so that neither agrees with
        // the qualifying event and a mix-up of bib and key shows.
        moved.Bib = kPeople + 1 - c.Bib;
        moved.Idx = 500 + c.Idx;
        // Bibs 9, 18 and so on to 63, seven people, get a code that the qualifying event does not
        // have, so they have no rank there.
        if (c.Bib % 9 == 0) moved.Code = "absent" + std::to_string(c.Bib);
        race.Competitors.push_back(moved);
    }
    race.LastCompetitorKey = 500 + kPeople + 100;
    // These are bibs; the reversal above maps 1 to 64 onto itself, so each one has a competitor.
    std::vector<int> riders(kPeople);
    for (int i = 0; i < kPeople; ++i)
        riders[static_cast<size_t>(i)] = i + 1;
    std::shuffle(riders.begin(), riders.end(), random);
    race.Rounds.clear();
    for (int heat = 1; heat <= kRounds; ++heat) {
        fixtures::Round round;
        round.Results.resize(2);
        std::vector<int> next;
        std::vector<int> losers;
        for (size_t i = 0; i + 1 < riders.size(); i += 2) {
            const int a = riders[i];
            const int b = riders[i + 1];
            round.Lines.push_back(a);
            round.Lines.push_back(b);
            // One draw decides both runs of the duel: 0 gives a status in run 1 and nothing in run
            // 2, 1 gives no rows, 2 and 3 a time in run 1 only, 4 to 9 times in both.
            const int outcome = static_cast<int>(random() % 10);
            for (int run = 0; run < 2; ++run) {
                auto& rows = round.Results[static_cast<size_t>(run)];
                if (outcome == 0 && run == 0) { // a status, sometimes both
                    rows.push_back({a, 1 + static_cast<int>(random() % 3), 0});
                    if (random() % 3 == 0)
                        rows.push_back({b, 1 + static_cast<int>(random() % 3), 0});
                } else if (outcome >= 2 && (run == 0 || outcome >= 4)) { // timed; ties happen
                    // Only 40 different times, 20,000 to 20,390, so equal ones occur.
                    rows.push_back({a, 0, 20000 + 10 * static_cast<int>(random() % 40)});
                    rows.push_back({b, 0, 20000 + 10 * static_cast<int>(random() % 40)});
                } // outcome 1: not run yet
            }
            // Who goes on is drawn without regard to the times; the reference takes the round
            // reached from the lines, so the two need not agree.
            next.push_back(random() % 2 ? a : b);
            losers.push_back(next.back() == a ? b : a);
        }
        race.Rounds.push_back(round);
        riders = next;
        // Heat 5 has two duels. Its winners are already in riders and form duel 1 of heat 6, the
        // big final; its losers are added behind them and form duel 2, the small final.
        if (heat == kRounds - 1) { // the last heat: big final and small final
            riders.push_back(losers[0]);
            riders.push_back(losers[1]);
        }
    }
    return race;
}

fixtures::Race RandomQualifying(std::mt19937& random) {
    fixtures::Race race = fixtures::LargeRace(kPeople);
    race.EventNumber = 2;
    race.WriteOnline = false;
    race.Parameters.Set("FINAL_RANKING_TYPE", 0);
    race.Parameters.Set("FINAL_RANKING_USE_HEAT1", 1);
    race.Parameters.Set("FINAL_RANKING_USE_HEAT2", 0);
    for (fixtures::Run& run : race.Heats[0].Runs) {
        // 50 possible times for 64 people, so qualification ranks can tie as well.
        run.Time = 60000 + 100 * static_cast<int>(random() % 50);
        if (random() % 8 == 0) run.State = fixtures::RunState::Abandon;
    }
    return race;
}

using TReference = std::tuple<int64_t, int64_t, int64_t, int64_t, int64_t>;

// The reference key of every competitor met, from the managers and the
// join alone: last round met (+1 in the big final), status group, result,
// total time, qualification rank; the higher bib breaks what is left.
std::map<int, TReference> ReferenceKeys(TParameters& parameters, int statusRule, bool timeDecides) {
    TDbCompetitors& competitors = *parameters.GetCompetitors();
    auto join = parameters.CreateExternQualifClassification();
    // Smaller groups come first. Rule 1 only puts status 1 behind the rest; rule 2 orders the
    // statuses 0, 2, 3, 1; rule 0 makes no groups.
    const auto group = [statusRule](int status) {
        if (statusRule == 1) return status == 1 ? 1 : 0;
        if (statusRule == 2) return status == 1 ? 3 : status == 2 ? 1 : status == 3 ? 2 : 0;
        return 0;
    };
    // A missing value (0 or below) becomes the largest one, so it sorts after every real value.
    const auto last = [](int v) { return v > 0 ? int64_t{v} : INT64_MAX; };
    std::map<int, TReference> keys;
    for (int heat = 1; heat <= kRounds; ++heat) {
        auto manager = parameters.CreateParallelManager(heat, nullptr);
        for (int duel = 1; duel <= manager->GetDuelCount(); ++duel)
            for (int lane = 1; lane <= 2; ++lane) {
                const int bib = manager->GetCompetitorAt(duel, lane);
                const int key = competitors.GetIdxFromNum(bib);
                // No competitor has this bib, so there is nothing to rank.
                if (key == 0) continue;
                const int g = group(manager->GetRun1Status(bib));
                // The result counts only in the last heat and for those without a status group;
                // elsewhere the 0 becomes the same maximum for everyone and decides nothing.
                const int result = heat == kRounds && g == 0 ? manager->GetWinner(bib) : 0;
                const int round = heat == kRounds && duel == 1 ? heat + 1 : heat;
                // Later heats overwrite earlier ones, so the heats must be read in ascending order
                // to leave the last round met. The round is negated to sort the furthest first: -7
                // for the big final, -6 for the small one, -4 for a loser of heat 4. When time
                // does not decide, its column is 0 for all.
                keys[key] = {-round, g, last(result),
                             timeDecides ? last(manager->GetTotalTime(bib, 2)) : 0,
                             last(join->GetRank(key))};
            }
    }
    for (int place = 1; place <= join->GetCount(); ++place) {
        const int key = join->GetIdxAtPlace(place);
        // Someone known only from the qualification gets round 0, which sorts after every negated
        // round.
        if (key != 0 && keys.count(key) == 0)
            keys[key] = {0, 0, INT64_MAX, timeDecides ? INT64_MAX : 0, last(join->GetRank(key))};
    }
    return keys;
}

TEST(ParallelCrossCheck, GeneratedBracketsMatchTheReference) {
    std::mt19937 random(20261212);
    for (int trial = 0; trial < 3; ++trial) {
        // The trials cover status rules 0, 1 and 2; the second one also sets EXAEQUO to 1, which
        // takes the total time out of the keys.
        const int statusRule = trial;
        const int exaequo = trial == 1 ? 1 : 0;
        SCOPED_TRACE(trial);
        testsupport::RoundEvent event(Bracket(random, statusRule, exaequo), false);
        fixtures::WriteRace(event.Start.Events(), RandomQualifying(random));
        ASSERT_TRUE(event.Open());
        TParameters& parameters = *event.Parameters;
        TDbCompetitors& competitors = *parameters.GetCompetitors();
        const std::map<int, TReference> reference =
            ReferenceKeys(parameters, statusRule, exaequo == 0);

        std::vector<int> expected;
        for (const auto& entry : reference)
            expected.push_back(entry.first);
        const auto bib = [&](int key) { return competitors.GetIntValue(key, 1); };
        // Bib and then key settle equal tuples, so the expected order is unique even though
        // std::sort is not stable.
        std::sort(expected.begin(), expected.end(), [&](int a, int b) {
            const TReference& ka = reference.at(a);
            const TReference& kb = reference.at(b);
            if (ka != kb) return ka < kb;
            if (bib(a) != bib(b)) return bib(a) > bib(b);
            return a < b;
        });

        auto made = parameters.CreateEventClassification(1);
        auto& ranking = dynamic_cast<TEventParallelClassification&>(*made);
        ranking.Build();
        EXPECT_EQ(ranking.GetCount(), kPeople); // everyone rode heat 1
        std::vector<int> built;
        for (int place = 1; place <= ranking.GetCount(); ++place)
            built.push_back(ranking.GetItem(place));
        // Stops on a mismatch, because the loop below looks up the built keys in the reference
        // with at().
        ASSERT_EQ(built, expected);
        for (int place = 2; place <= ranking.GetCount(); ++place) {
            // Equal tuples must share a rank although the bib still orders them; comparing
            // neighbours is enough, as equal tuples are adjacent.
            const bool tied = reference.at(built[static_cast<size_t>(place - 1)]) ==
                              reference.at(built[static_cast<size_t>(place - 2)]);
            EXPECT_EQ(ranking.GetRankAtPlace(place) == ranking.GetRankAtPlace(place - 1), tied)
                << place;
        }

        // Met in any order, one by one, the keys take the same places.
        for (int shuffle = 0; shuffle < 3; ++shuffle) {
            std::vector<int> order = built;
            std::shuffle(order.begin(), order.end(), random);
            // Empties the ranking so that each Update has to find its place among the keys
            // inserted so far.
            ranking.Clear();
            for (const int key : order)
                ranking.Update(key);
            std::vector<int> updated;
            for (int place = 1; place <= ranking.GetCount(); ++place)
                updated.push_back(ranking.GetItem(place));
            EXPECT_EQ(updated, expected);
        }
    }
}

} // namespace
