/*
 * Loads an extract on the first request for its size and keeps the table on the heap, so later
 * benchmarks of that size share it.
 */
#include "loaded_table.h"

#include <map>
#include <memory>

#include "extract_fixture.h"
#include "table/extract_file.h"
#include "table/extract_loader.h"

namespace quarnel::bench {

const LoadedTable& Loaded(long entries) {
  static std::map<long, std::unique_ptr<LoadedTable>> cache;
  auto& slot = cache[entries];
  if (!slot) {
    slot = std::make_unique<LoadedTable>();
    InputFile file(ExtractPath(entries));
    LoadExtract(file).MoveInto(slot->table, slot->reference);
  }
  return *slot;
}

}  // namespace quarnel::bench
