/*
 * Joins one row's cells; a row outside the table still gives its six tabs.
 */
#include "export/row_text.h"

namespace quarnel {

std::string TabSeparatedRow(const EntryTable& table, int row) {
  std::string line;
  for (int column = 0; column < EntryTable::kColumnCount; ++column) {
    if (column > 0) line += '\t';
    line += table.Cell(column, row);
  }
  return line;
}

}  // namespace quarnel
