#include <benchmark/benchmark.h>

#include "extract_fixture.h"
#include "table/extract_file.h"
#include "table/extract_loader.h"

namespace quarnel::bench {
namespace {

// The whole load as the window runs it: open, read in blocks, clean and store.
void BM_LoadExtract(benchmark::State& state) {
  const std::string& path = ExtractPath(state.range(0));
  std::size_t file_bytes = 0;
  std::size_t table_bytes = 0;
  for (auto _ : state) {
    EntryTable table;
    RunState run;
    InputFile file(path);
    file_bytes = file.Size();
    LoadExtract(file, table, run);
    file.Close();
    table_bytes = table.MemoryBytes();
    benchmark::DoNotOptimize(run.RowCounter);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * file_bytes));
  state.counters["table_bytes"] = static_cast<double>(table_bytes);
  state.counters["table_per_file_byte"] =
      file_bytes ? static_cast<double>(table_bytes) / static_cast<double>(file_bytes) : 0;
}
BENCHMARK(BM_LoadExtract)->Apply(EntryCounts)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quarnel::bench
