// The display reads parameters for every visible cell every 100 ms. A cached
// read must cost no SQL: compare it with a read from the table (the peer) in
// the same run; a 1920 x 1080 board of about 600 cells reading a few values
// each must stay far below a millisecond per tick.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "racedb/ini_file.h"
#include "racedb/kvdb.h"
#include "racedb/kvdb_parameters.h"
#include "racedb/translation_store.h"
#include "support/temp_dir.h"

namespace {

constexpr int kKeys = 50;

struct TParameterFile {
    TParameterFile() {
        Db.Open(Dir.Wide("race.kvdb"), true);
        Params.SetDb(&Db);
        Params.Create();
        for (int i = 0; i < kKeys; ++i) {
            Keys.push_back("GRID_COLUMN" + std::to_string(i) + "_WIDTH");
            Params.SetIntValue(Keys.back(), i);
        }
    }
    testsupport::TempDir Dir;
    TKVDb Db;
    TKVDbParameters Params{0, "TPARAMS", ""};
    std::vector<AnsiString> Keys;
};

void Read(benchmark::State& state, bool cached) {
    TParameterFile file;
    if (cached) file.Params.UseCache(true, true);
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(file.Params.GetIntValue(file.Keys[i], 0));
        i = (i + 1) % file.Keys.size();
    }
}

void BM_ParameterReadFromTable(benchmark::State& state) { Read(state, false); }
void BM_ParameterReadFromCache(benchmark::State& state) { Read(state, true); }

void BM_TranslatedTextFromCache(benchmark::State& state) {
    testsupport::TempDir dir;
    TKVMessage store;
    store.Open(dir.Wide("fr.kvlg"), false);
    for (auto _ : state)
        benchmark::DoNotOptimize(store.GetText("Common", "062", u"Avertissement"));
}

// Saving a display model: every key of a table copied into an ini section.
// The file should be written once, not once per key.
void BM_CopyTableIntoFile(benchmark::State& state) {
    TParameterFile file;
    for (int i = kKeys; i < state.range(0); ++i)
        file.Params.SetIntValue("CELL" + std::to_string(i), i);
    TKVIniFile ini(file.Dir.Wide("model.ini"));
    TKVDbParameters model(0, "", "Display");
    model.SetIniFile(&ini);
    for (auto _ : state)
        model.CopyFrom(file.Params);
    state.SetComplexityN(state.range(0));
}

} // namespace

BENCHMARK(BM_CopyTableIntoFile)->Arg(50)->Arg(500)->Complexity();
BENCHMARK(BM_ParameterReadFromTable);
BENCHMARK(BM_ParameterReadFromCache);
BENCHMARK(BM_TranslatedTextFromCache);
