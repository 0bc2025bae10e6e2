#pragma once

#include <string_view>

namespace quarnel {

struct LatLon {
  double latitude = 0;   // north positive
  double longitude = 0;  // east positive
};

// The south-west corner of a Maidenhead square (4 characters) or sub-square
// (5 or 6); fewer than 4 characters give 0, 0 and characters past the sixth
// are ignored. a-z count as A-Z. Nothing is range-checked: any character
// enters the arithmetic with its code.
LatLon GridToLatLon(std::string_view locator);

}  // namespace quarnel
