#include "export/map_address.h"

#include <gtest/gtest.h>

namespace quarnel {
namespace {

TEST(MapAddress, SelectAndNearFromCells) {
  struct Case {
    std::string cell;
    std::string select;
    std::string near;
  };
  const Case cases[] = {
      {"VK3ABC", "select=VK3ABC", "near=VK3ABC&km=500"},
      {"QF22le", "select=QF22le", "near=QF22le&km=500"},
      {" VK3ABC\t", "select=VK3ABC", "near=VK3ABC&km=500"},  // trimmed, as the page trims
      {"VK3ABC/P", "select=VK3ABC%2FP", "near=VK3ABC%2FP&km=500"},
      {"A&B=C+D#E F", "select=A%26B%3DC%2BD%23E%20F", "near=A%26B%3DC%2BD%23E%20F&km=500"},
      {"-._~", "select=-._~", "near=-._~&km=500"},
      {"\x80\xE9", "select=%E2%82%AC%C3%A9", "near=%E2%82%AC%C3%A9&km=500"},  // UTF-8
      {"", "", ""},
      {" \t ", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cell);
    EXPECT_EQ(MapSelectParameter(c.cell, ""), c.select);  // no locator, no part for it
    EXPECT_EQ(MapNearParameter(c.cell), c.near);
  }
}

// The station is named by its callsign and its locator as the data file
// writes it (upper-cased), since one callsign may be listed at several.
TEST(MapAddress, SelectNamesTheLocatorToo) {
  struct Case {
    std::string callsign;
    std::string locator;
    std::string select;
  };
  const Case cases[] = {
      {"VK2DG", "QF95ed", "select=VK2DG&at=QF95ED"},
      {"VK2DG", "QG11BI", "select=VK2DG&at=QG11BI"},
      {"vk3abc", "qf22le", "select=vk3abc&at=QF22LE"},        // the callsign as the cell has it
      {" VK3ABC\t", " QF22le\t", "select=VK3ABC&at=QF22LE"},  // trimmed, as the page trims
      {"VK3ABC/P", "QF22", "select=VK3ABC%2FP&at=QF22"},
      {"A&B", "q&f=2+2#l e", "select=A%26B&at=Q%26F%3D2%2B2%23L%20E"},
      {"-._~", "-._~", "select=-._~&at=-._~"},
      {"\xE9", "\xE9\x80", "select=%C3%A9&at=%C3%A9%E2%82%AC"},  // UTF-8, only a-z upper-cased
      {"VK4NOL", " \t ", "select=VK4NOL"},
      {"", "QF22LE", ""},  // no callsign, no station
      {" \t ", "QF22LE", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.callsign + " | " + c.locator);
    EXPECT_EQ(MapSelectParameter(c.callsign, c.locator), c.select);
  }
}

}  // namespace
}  // namespace quarnel
