#include <benchmark/benchmark.h>

#include <string>

#include "dates/date_reader.h"
#include "extract_fixture.h"
#include "loaded_table.h"
#include "table/columns.h"

namespace quarnel::bench {
namespace {

// Rewrite and read of every date cell of the extract: it runs for every
// visible date cell on every repaint, so the time per item is what counts.
void BM_DateCell(benchmark::State& state) {
  const LoadedTable& loaded = Loaded(state.range(0));
  RegionalSettings regional;
  regional.ShortDateFormat = "dd/MM/yyyy";
  const DateTime now = EncodeDateTime({2026, 12, 15, 12, 0, 0, 0});
  const EntryTable::ColumnView dates = loaded.table.Column(quarnel::kUpdatedColumn);
  std::string buffer;
  std::int64_t recent = 0;
  for (auto _ : state) {
    for (int r = 1; r < dates.Rows(); ++r) {
      RewriteDateCell(dates[r], buffer);
      const auto date = TryReadDateTime(buffer, regional, 2026);
      recent += date && IsRecent(*date, 165, now);
    }
  }
  benchmark::DoNotOptimize(recent);
  state.SetItemsProcessed(state.iterations() * (dates.Rows() - 1));
}
BENCHMARK(BM_DateCell)->Apply(EntryCounts)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quarnel::bench
