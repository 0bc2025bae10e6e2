#include <benchmark/benchmark.h>

#include <chrono>

#include "child_process.h"
#include "extract_fixture.h"
#include "table/extract_file.h"
#include "table/extract_loader.h"

namespace quarnel::bench {
namespace {

double SecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The whole load: open, read, clean and store. Each iteration also times
// `wc -l` on the same cached file, the yardstick: on a machine shared with
// other work both slow down alike, so their ratio (x_wc_l) is the figure to
// compare.
void TimeLoads(benchmark::State& state, const LoadOptions& options) {
  const std::string& path = ExtractPath(state.range(0));
  std::size_t file_bytes = 0;
  std::size_t table_bytes = 0;
  double load_seconds = 0;
  double wc_seconds = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    {
      InputFile file(path);
      file_bytes = file.Size();
      const LoadedExtract loaded = LoadExtract(file, options);
      file.Close();
      const double seconds = SecondsSince(start);
      state.SetIterationTime(seconds);
      load_seconds += seconds;
      table_bytes = loaded.rows.MemoryBytes();
      benchmark::DoNotOptimize(loaded.rows.RowCounter());
    }
    start = std::chrono::steady_clock::now();
    ChildProcess wc({"wc", "-l", path});
    while (!wc.ReadSome().empty()) {
    }
    wc.Wait();
    wc_seconds += SecondsSince(start);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * file_bytes));
  state.counters["table_bytes"] = static_cast<double>(table_bytes);
  state.counters["table_per_file_byte"] =
      file_bytes ? static_cast<double>(table_bytes) / static_cast<double>(file_bytes) : 0;
  state.counters["wc_l_ms"] = wc_seconds * 1000 / static_cast<double>(state.iterations());
  state.counters["x_wc_l"] = load_seconds / wc_seconds;
}

// As the window runs it: in pieces on every core once the extract is large.
void BM_LoadExtract(benchmark::State& state) {
  TimeLoads(state, {});
}
BENCHMARK(BM_LoadExtract)->Apply(TargetEntryCounts)->UseManualTime()->Unit(benchmark::kMillisecond);

// In one pass on one thread, as a one-core machine runs it: the row loop
// alone, with no threads to share or wait for.
void BM_LoadExtractInOnePass(benchmark::State& state) {
  LoadOptions options;
  options.threads = 1;
  TimeLoads(state, options);
}
BENCHMARK(BM_LoadExtractInOnePass)
    ->Arg(1000)
    ->Arg(1000000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quarnel::bench
