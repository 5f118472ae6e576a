// Reading a filter from its text (a .flt file): the cost must grow with the
// text, not with its square, so that an oversized or damaged file cannot hold
// the one thread for long.
#include <benchmark/benchmark.h>

#include "platform/rtl/plain_numbers.h"
#include "racedb/competitor_sql.h"
#include "racedb/competitors_filter.h"

namespace {

WideString FilterText(int criteria) {
    TKVCompetitorsFilter filter;
    filter.SetName(u"Tous les Durand");
    for (int i = 1; i <= criteria; ++i)
        filter.Add(2, foBeginsWith, u"Durand" + rtl::IntToWide(i));
    return filter.GetText();
}

void BM_FilterSetText(benchmark::State& state) {
    const WideString text = FilterText(static_cast<int>(state.range(0)));
    TKVCompetitorsFilter filter;
    for (auto _ : state) {
        filter.SetText(text);
        benchmark::DoNotOptimize(filter.FFields.Count());
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_FilterSetText)->Arg(10)->Arg(1000)->Arg(10000)->Complexity();

} // namespace
