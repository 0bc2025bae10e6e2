#include <benchmark/benchmark.h>

#include "loaded_table.h"
#include "searches.h"

namespace quarnel::bench {
namespace {

// Both searches run on every keystroke; a text that matches nothing costs a
// whole pass, the worst a keystroke can cost.
void BM_CallsignSearch(benchmark::State& state) {
  const LoadedTable& loaded = Loaded(state.range(0));
  const std::string wanted = CallsignSearchText("0QQ", true);
  for (auto _ : state) benchmark::DoNotOptimize(FindCallsign(loaded.table, loaded.state, wanted));
  state.SetItemsProcessed(state.iterations() * loaded.state.RowCounter);
}
BENCHMARK(BM_CallsignSearch)->Arg(1000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMicrosecond);

void BM_GridSearch(benchmark::State& state) {
  const LoadedTable& loaded = Loaded(state.range(0));
  RunState run = loaded.state;
  for (auto _ : state) benchmark::DoNotOptimize(GridSearch(loaded.table, run, "qa0"));
  state.SetItemsProcessed(state.iterations() * loaded.state.RowCounter);
}
BENCHMARK(BM_GridSearch)->Arg(1000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace quarnel::bench
