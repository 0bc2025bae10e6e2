#include "search/station_key.h"

#include <gtest/gtest.h>

#include <vector>

namespace quarnel {
namespace {

EntryTable Table(const std::vector<std::pair<std::string_view, std::string_view>>& stations) {
  EntryTable table;
  table.WriteRow(0, {"Callsign", "", "", "Locator", "", "", ""});
  for (std::size_t i = 0; i < stations.size(); ++i)
    table.WriteRow(static_cast<int>(i + 1),
                   {stations[i].first, "", "", stations[i].second, "", "", ""});
  table.SetRowCounter(static_cast<int>(stations.size() + 1));
  return table;
}

TEST(StationKey, ARowsStationTrimmedWithItsLocatorUpperCased) {
  const EntryTable table = Table({{" VK3UL\t", "qf22le "}, {"", "QF22"}, {"VK2DG", ""}});
  EXPECT_EQ(StationAt(table, 1), (StationKey{"VK3UL", "QF22LE"}));
  EXPECT_EQ(StationAt(table, 2), std::nullopt);  // no callsign: no station
  EXPECT_EQ(StationAt(table, 3), (StationKey{"VK2DG", ""}));
  EXPECT_EQ(StationAt(table, 0), std::nullopt);  // the heading
  EXPECT_EQ(StationAt(table, 4), std::nullopt);  // past the list
}

TEST(StationKey, TheSameStationIsFoundWhereverTheListMovedIt) {
  // VK2DG twice, at two locators: each is its own station.
  const EntryTable table = Table({{"VK4QBI", "QG62"},
                                  {"VK2DG", "QG11BI"},
                                  {"VK3UL", "QF22LE"},
                                  {"VK2DG", "QF95ED"},
                                  {"VK3UL", "QF22LE"}});
  struct Case {
    StationKey station;
    int near_row;
    std::optional<int> row;
  };
  for (const Case& c : {
           Case{{"VK2DG", "QF95ED"}, 1, 4},   // not the other VK2DG at row 2
           Case{{"VK2DG", "QG11BI"}, 5, 2},   //
           Case{{"VK3UL", "QF22LE"}, 4, 3},   // of two alike, the nearer; on a tie the upper
           Case{{"VK3UL", "QF22LE"}, 5, 5},   //
           Case{{"VK3UL", "QF22LE"}, 99, 5},  // a row past the end looks from the last
           Case{{"VK4QBI", "QG62"}, -3, 1},   //
           Case{{"VK2DG", ""}, 2, {}},        // another locator is another station
           Case{{"VK9XX", "QF22LE"}, 3, {}},  // gone from the list
       }) {
    SCOPED_TRACE(c.station.callsign + " " + c.station.locator + " near " +
                 std::to_string(c.near_row));
    EXPECT_EQ(FindStation(table, c.station, c.near_row), c.row);
  }
  EXPECT_EQ(FindStation(Table({}), {"VK3UL", "QF22LE"}, 1), std::nullopt);
}

}  // namespace
}  // namespace quarnel
