// The reads that the board and the rankings make for every bib at each
// refresh: the time, status and penalty of a race day's 5,000 bibs from the
// memory copy. Goal: under 50 microseconds for the 5,000 bibs.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "goals.h"
#include "racedb/kvdb.h"
#include "racedb/kvdb_time_infos.h"

namespace {

constexpr int kBibs = 5000;

struct TRaceTimes {
    TRaceTimes() {
        const std::filesystem::path path =
            std::filesystem::temp_directory_path() / "lumeno-bench-timeinfos.kvdb";
        std::filesystem::remove(path);
        Db.Open(path.u16string(), true);
        Infos.SetDb(&Db);
        Infos.Create();
        Infos.UpdateCache();
        Infos.SetStorageMode(TKVDbCustomTimeInfos::kMemoryOnly);
        for (int bib = 1; bib <= kBibs; ++bib)
            Infos.SetInfos(bib, {{TKVDbTimeInfos::kStatus, std::to_string(bib % 4)},
                                 {TKVDbTimeInfos::kTime, std::to_string(3600000 + bib * 37)},
                                 {TKVDbTimeInfos::kPenalty, std::to_string(bib % 3 * 1000)}});
        Infos.SetTimePrecision(4);
    }

    TKVDb Db;
    TKVDbTimeInfos Infos{0, "TTIMEINFOS_HEAT1"};
};

void BM_TimeStatusPenaltyOf5000Bibs(benchmark::State& state) {
    benchsupport::GoalAtMost(state, "time", 50);
    static const auto race = std::make_unique<TRaceTimes>();
    const TKVDbTimeInfos& infos = race->Infos;
    for (auto _ : state) {
        int64_t sum = 0;
        for (int bib = 1; bib <= kBibs; ++bib)
            sum += infos.GetTime(bib) + infos.GetStatus(bib) + infos.GetPenalty(bib);
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_TimeStatusPenaltyOf5000Bibs)->Unit(benchmark::kMicrosecond);

} // namespace
