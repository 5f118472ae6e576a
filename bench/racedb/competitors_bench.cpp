// Look-ups that the ranking and the display make for every row they draw,
// on a race day's table, with the cache preloaded: each must cost about the
// same for 500 and 5,000 competitors (one hash look-up), far below the
// 100 ms tick.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "platform/rtl/plain_numbers.h"
#include "racedb/competitor_sql.h"
#include "racedb/competitors_filter.h"
#include "racedb/kvdb.h"
#include "racedb/kvdb_competitors.h"
#include "racedb/test_competitors.h"

namespace {

using testsupport::AddRow;
using testsupport::TTestCompetitors;
using enum testsupport::TTestFieldId;

struct TRace {
    explicit TRace(int competitors) {
        const std::filesystem::path path =
            std::filesystem::temp_directory_path() /
            ("lumeno-bench-" + std::to_string(competitors) + ".kvdb");
        std::filesystem::remove(path);
        Db.Open(path.u16string(), true);
        Table.SetDb(&Db);
        Table.Create();
        Db.BeginTransactionEx();
        for (int idx = 1; idx <= competitors; ++idx)
            AddRow(Db, Table, idx,
                   {{fNum, rtl::IntToWide(idx)},
                    {fLast, u"Nom" + rtl::IntToWide(idx)},
                    {fFirst, u"Prénom"},
                    {fTrans1, rtl::IntToWide(100000 + idx)}});
        Db.CommitTransactionEx();
        Table.UseCache(true, true);
    }

    TKVDb Db;
    TTestCompetitors Table;
};

TRace& Race(int competitors) {
    static std::map<int, std::unique_ptr<TRace>> races;
    auto& race = races[competitors];
    if (!race) race = std::make_unique<TRace>(competitors);
    return *race;
}

void BM_IdxFromBib(benchmark::State& state) {
    TRace& race = Race(static_cast<int>(state.range(0)));
    int bib = 0;
    for (auto _ : state) {
        bib = bib % static_cast<int>(state.range(0)) + 1;
        benchmark::DoNotOptimize(race.Table.GetIdxFromNum(bib));
    }
}
BENCHMARK(BM_IdxFromBib)->Arg(500)->Arg(5000);

void BM_IdxFromTransponder(benchmark::State& state) {
    TRace& race = Race(static_cast<int>(state.range(0)));
    for (int idx = 1; idx <= state.range(0); ++idx) // the first look-up of each asks the table
        race.Table.GetIdxFromTransponderEx(std::to_string(100000 + idx));
    int idx = 0;
    for (auto _ : state) {
        idx = idx % static_cast<int>(state.range(0)) + 1;
        benchmark::DoNotOptimize(race.Table.GetIdxFromTransponderEx(std::to_string(100000 + idx)));
    }
}
BENCHMARK(BM_IdxFromTransponder)->Arg(500)->Arg(5000);

void BM_ValueOfRow(benchmark::State& state) {
    TRace& race = Race(static_cast<int>(state.range(0)));
    int idx = 0;
    for (auto _ : state) {
        idx = idx % static_cast<int>(state.range(0)) + 1;
        benchmark::DoNotOptimize(race.Table.GetValue(idx, fFullName));
    }
}
BENCHMARK(BM_ValueOfRow)->Arg(500)->Arg(5000);

// A filter of bib ranges answered without the table, in "any line" mode:
// each range adds the bibs that the earlier ones do not hold. The cost must
// follow the number of bibs, even for a filter of thousands of lines.
void BM_BibRangeShortcut(benchmark::State& state) {
    TRace& race = Race(500);
    TKVCompetitorsFilter filter;
    filter.SetMode(1);
    for (int line = 1; line <= state.range(0); ++line) {
        const int low = (line * 7) % 50000;
        filter.Add(fNum, foEquals, rtl::IntToWide(low) + u"|" + rtl::IntToWide(low + 9));
    }
    TKVIntList bibs;
    for (auto _ : state) {
        race.Table.GetNumListEx(bibs, TKVIntList(), &filter);
        benchmark::DoNotOptimize(bibs.Count());
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_BibRangeShortcut)->Arg(10)->Arg(1000)->Arg(5000)->Complexity();

} // namespace
