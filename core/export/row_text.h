#pragma once

#include <string>

#include "table/entry_table.h"

namespace quarnel {

// A row as one line a spreadsheet or a log takes as it is: its seven cells
// with tabs between, no line end.
std::string TabSeparatedRow(const EntryTable& table, int row);

}  // namespace quarnel
