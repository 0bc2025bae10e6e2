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

}  // namespace quarnel
