/*
 * Times the export of a loaded table to a script file, and beside it the writing of the same bytes
 * from memory, so the gap between the two is roughly the cost of formatting. Both take their table
 * from the per-run cache and remove their target afterwards.
 */
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "export/map_script.h"
#include "extract_fixture.h"
#include "loaded_table.h"
#include "platform/atomic_file.h"

namespace quarnel::bench {
namespace {

// The process id keeps two runs at the same time off each other's file.
std::string TempTarget() {
  return (std::filesystem::temp_directory_path() /
          ("quarnel-bench-" + std::to_string(::getpid()) + "-spotdeskdata.js"))
      .string();
}

// The whole "Create Js": formatting, the temporary file and the rename.
void BM_ExportJs(benchmark::State& state) {
  const LoadedTable& loaded = Loaded(state.range(0));
  const std::string target = TempTarget();
  for (auto _ : state) ExportMapScript(target, loaded.table, loaded.reference);
  // Read before the remove; one size serves all iterations, as each exports the same table.
  const auto bytes = std::filesystem::file_size(target);
  std::filesystem::remove(target);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_ExportJs)->Apply(EntryCounts)->Unit(benchmark::kMillisecond);

// The yardstick: the same bytes, already made, written the same way.
void BM_ExportJsBytesFromMemory(benchmark::State& state) {
  const LoadedTable& loaded = Loaded(state.range(0));
  std::string script;
  // Built ahead of the timed loop, so formatting is not counted.
  WriteMapScript(loaded.table, loaded.reference, [&](std::string_view b) { script.append(b); });
  const std::string target = TempTarget();
  for (auto _ : state) {
    AtomicFileWriter file(target);
    file.Write(script);
    file.Commit();
  }
  std::filesystem::remove(target);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * script.size()));
}
BENCHMARK(BM_ExportJsBytesFromMemory)->Apply(EntryCounts)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quarnel::bench
