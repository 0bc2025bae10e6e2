#include <benchmark/benchmark.h>

#include "extract_fixture.h"
#include "loaded_table.h"
#include "search/searches.h"
#include "table/columns.h"

namespace quarnel::bench {
namespace {

// Both searches run on every keystroke; a text that matches nothing costs a
// whole pass, the worst a keystroke can cost.
void BM_CallsignSearch(benchmark::State& state) {
  const LoadedTable& loaded = Loaded(state.range(0));
  // Longer than any callsign the generator makes, so it matches none.
  const std::string wanted = CallsignSearchText("0QQQQ", true);
  if (FindCallsign(loaded.table, wanted)) state.SkipWithError("the text matched");
  for (auto _ : state) benchmark::DoNotOptimize(FindCallsign(loaded.table, wanted));
  state.SetItemsProcessed(state.iterations() * loaded.table.RowCounter());
}
BENCHMARK(BM_CallsignSearch)->Apply(EntryCounts)->Unit(benchmark::kMicrosecond);

void BM_GridSearch(benchmark::State& state) {
  const LoadedTable& loaded = Loaded(state.range(0));
  if (GridSearch(loaded.table, "qa0", 0, false).hit) state.SkipWithError("the text matched");
  for (auto _ : state) benchmark::DoNotOptimize(GridSearch(loaded.table, "qa0", 0, false));
  state.SetItemsProcessed(state.iterations() * loaded.table.RowCounter());
}
BENCHMARK(BM_GridSearch)->Apply(EntryCounts)->Unit(benchmark::kMicrosecond);

// The first search after a load also makes the column's prefix keys.
void BM_FirstSearchAfterLoad(benchmark::State& state) {
  const LoadedTable& loaded = Loaded(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    EntryTable copy;  // a fresh table has no keys yet
    const EntryTable::ColumnView calls = loaded.table.Column(quarnel::kCallsignColumn);
    for (int r = 0; r < calls.Rows(); ++r) copy.WriteRow(r, {calls[r], "", "", "", "", "", ""});
    copy.SetRowCounter(calls.Rows());
    state.ResumeTiming();
    benchmark::DoNotOptimize(FindCallsign(copy, "VK0QQQ"));
  }
}
BENCHMARK(BM_FirstSearchAfterLoad)->Apply(EntryCounts)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quarnel::bench
