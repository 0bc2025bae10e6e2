/*
 * Checks the two query parameters built from a table cell: each cell goes through both functions,
 * which trim it, percent-encode it and give empty text when nothing is left.
 */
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
  // In the UTF-8 row the byte 0x80 is read as Windows-1252, where it is the euro sign, so it
  // becomes the three bytes E2 82 AC.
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
    EXPECT_EQ(MapSelectParameter(c.cell), c.select);
    EXPECT_EQ(MapNearParameter(c.cell), c.near);
  }
}

}  // namespace
}  // namespace quarnel
