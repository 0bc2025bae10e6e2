#include <benchmark/benchmark.h>

#include <map>
#include <memory>

#include "extract_fixture.h"
#include "loaded_table.h"
#include "search/find_text.h"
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

// The find box's index of a loaded extract, made once per run as the
// callsign search's prefix keys are.
const FindIndex& IndexOf(long entries) {
  static std::map<long, std::unique_ptr<FindIndex>> made;
  auto& slot = made[entries];
  if (!slot) slot = std::make_unique<FindIndex>(Loaded(entries).table);
  return *slot;
}

// The find box looks through every column, on Enter or F3: here the text
// the callsign search above is timed with, which no cell holds, so the
// whole table is passed over.
void BM_FindText(benchmark::State& state) {
  const LoadedTable& loaded = Loaded(state.range(0));
  const FindIndex& index = IndexOf(state.range(0));
  const std::string wanted = CallsignSearchText("0QQQQ", true);
  if (FindText(loaded.table, wanted, 0, FindDirection::kNext, &index).row)
    state.SkipWithError("the text matched");
  for (auto _ : state)
    benchmark::DoNotOptimize(FindText(loaded.table, wanted, 0, FindDirection::kNext, &index));
  state.SetItemsProcessed(state.iterations() * loaded.table.RowCounter());
  state.counters["index_bytes"] = static_cast<double>(index.MemoryBytes());
}
BENCHMARK(BM_FindText)->Apply(EntryCounts)->Unit(benchmark::kMicrosecond);

// The same find in the moment after a load, before its index is made.
void BM_FindTextUnindexed(benchmark::State& state) {
  const LoadedTable& loaded = Loaded(state.range(0));
  const std::string wanted = CallsignSearchText("0QQQQ", true);
  for (auto _ : state)
    benchmark::DoNotOptimize(FindText(loaded.table, wanted, 0, FindDirection::kNext));
  state.SetItemsProcessed(state.iterations() * loaded.table.RowCounter());
}
BENCHMARK(BM_FindTextUnindexed)->Apply(EntryCounts)->Unit(benchmark::kMillisecond);

// The index's worst case: a text that is nowhere although every run of
// three of its letters is in every block (the dates' "-20", "202", "026",
// "26-"), so that every row is looked at; no faster than without the index.
void BM_FindTextInEveryRow(benchmark::State& state) {
  const LoadedTable& loaded = Loaded(state.range(0));
  const FindIndex& index = IndexOf(state.range(0));
  if (FindText(loaded.table, "-2026-", 0, FindDirection::kNext, &index).row)
    state.SkipWithError("the text matched");
  for (auto _ : state)
    benchmark::DoNotOptimize(FindText(loaded.table, "-2026-", 0, FindDirection::kNext, &index));
  state.SetItemsProcessed(state.iterations() * loaded.table.RowCounter());
}
BENCHMARK(BM_FindTextInEveryRow)->Apply(EntryCounts)->Unit(benchmark::kMillisecond);

// Made on a worker when the find box opens.
void BM_FindIndex(benchmark::State& state) {
  const LoadedTable& loaded = Loaded(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(FindIndex(loaded.table));
}
BENCHMARK(BM_FindIndex)->Apply(EntryCounts)->Unit(benchmark::kMillisecond);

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
