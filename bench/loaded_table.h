#pragma once

#include "table/entry_table.h"
#include "table/run_state.h"

namespace quarnel::bench {

struct LoadedTable {
  EntryTable table;
  RunState state;
};

// The synthetic extract of that many entries, loaded once per run.
const LoadedTable& Loaded(long entries);

}  // namespace quarnel::bench
