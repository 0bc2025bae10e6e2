#pragma once

#include <benchmark/benchmark.h>

#include <string>

namespace quarnel::bench {

// Path of a synthetic extract of that many entries: $QUARNEL_EXTRACT_DIR/<n>.txt
// when it exists there, otherwise generated once per run into a temporary folder.
const std::string& ExtractPath(long entries);

// The entry counts the benchmarks run at: 1000 for the test command's one
// quick run, and sizes up to a million.
inline void EntryCounts(benchmark::internal::Benchmark* b) {
  b->Arg(1000)->Arg(100000)->Arg(1000000);
}

// The loads run at the sizes their targets are set for too: a million
// entries, and three million, every licensed amateur on Earth.
inline void TargetEntryCounts(benchmark::internal::Benchmark* b) {
  b->Arg(1000)->Arg(1000000)->Arg(3000000);
}

// The whole file, for measurements that leave the disk out.
const std::string& ExtractBytes(long entries);

}  // namespace quarnel::bench
