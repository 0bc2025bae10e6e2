#pragma once
// The entry table's seven columns, by what they hold.

namespace quarnel {

enum Column : int {
  kCallsignColumn = 0,
  kNameColumn = 1,
  kSuburbColumn = 2,  // the third field (the suburb), "** Invalid **" where it says "Profile"
  kLocatorColumn = 3,
  kUpdatedColumn = 4,  // last-update date and time, as the extract writes it
  kDistanceColumn = 5,
  kBearingColumn = 6,
};

inline constexpr int kColumnCount = 7;

// Row 0 is the heading; the rows after it, up to the row counter, are
// stations, which the row actions act on.
inline constexpr bool IsStationRow(int row, int row_counter) {
  return row >= 1 && row < row_counter;
}

// The cells whose update date the grid shades: the update date column from
// row 2 on; row 1 keeps the grid's own drawing. Kept on purpose:
// docs/COMPATIBILITY.md.
inline constexpr bool IsShadedDateCell(int column, int row) {
  return column == kUpdatedColumn && row >= 2;
}

}  // namespace quarnel
