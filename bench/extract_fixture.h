#pragma once

#include <benchmark/benchmark.h>

#include <string>

namespace quarnel::bench {

// Path of a synthetic extract of that many entries: $QUARNEL_EXTRACT_DIR/<n>.txt
// when it exists there, otherwise generated once per run into a temporary folder.
const std::string& ExtractPath(long entries);

// The entry counts every benchmark runs at: small enough for the test
// command's one quick run, and the sizes the targets are set for.
inline void EntryCounts(benchmark::internal::Benchmark* b) {
  b->Arg(1000)->Arg(100000)->Arg(1000000);
}

// The whole file, for measurements that leave the disk out.
const std::string& ExtractBytes(long entries);

}  // namespace quarnel::bench
