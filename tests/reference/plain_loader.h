#pragma once
// The extract loader's rules read plainly, line by line, with none of the
// loader's speed-ups: what the tests and the fuzz target hold the loader to.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quarnel::reference {

using PlainRow = std::array<std::string, 7>;

struct PlainLoad {
  std::int32_t row_counter = 0;
  std::string ref_call;
  std::string ref_grid;
  std::vector<PlainRow> rows;  // the heading row first
};

// What a load of bytes leaves; ref_call_before is the reference callsign in
// place before it, which a load that finds no heading keeps.
PlainLoad PlainLoadOf(std::string_view bytes, std::string_view ref_call_before);

}  // namespace quarnel::reference
