/*
 * Turns a locator into degrees by adding up what each character contributes, from the coarsest
 * pair to the finest.
 */
#include "export/locator.h"

#include "text/text.h"

namespace quarnel {

LatLon GridToLatLon(std::string_view locator) {
  LatLon result;
  if (locator.size() < 4) return result;
  const auto c = [&](std::size_t i) { return static_cast<unsigned char>(UpperChar(locator[i])); };
  // "JO22" gives longitude 9 * 20 + 2 * 2 - 180 = 4 and latitude 14 * 10 + 2 - 90 = 52; "MM" after
  // it adds 1 and 0.5.
  result.longitude = (c(0) - 'A') * 20.0 + (c(2) - '0') * 2.0 - 180;
  result.latitude = (c(1) - 'A') * 10.0 + (c(3) - '0') - 90;
  if (locator.size() >= 5) result.longitude += (c(4) - 'A') * 5 / 60.0;
  if (locator.size() >= 6) result.latitude += (c(5) - 'A') * 2.5 / 60;
  return result;
}

}  // namespace quarnel
