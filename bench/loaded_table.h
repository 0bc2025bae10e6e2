#pragma once

#include "table/entry_table.h"
#include "table/reference_station.h"

namespace quarnel::bench {

struct LoadedTable {
  EntryTable table;
  ReferenceStation reference;
};

// The synthetic extract of that many entries, loaded once per run.
const LoadedTable& Loaded(long entries);

}  // namespace quarnel::bench
