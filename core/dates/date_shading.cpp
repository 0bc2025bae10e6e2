#include "dates/date_shading.h"

#include "dates/date_reader.h"
#include "table/columns.h"

namespace quarnel {

DateCellShading ShadeDateCell(int column, int row, std::string_view cell, int recent_days,
                              const DateTimeParts& now, std::string& scratch) {
  // Row 1, the first entry, is deliberately left unshaded.
  if (column != kUpdatedColumn || row < 2 || cell.empty()) return {};
  RewriteDateCell(cell, scratch);
  const auto date = TryReadDateTime(scratch, ExtractDateSettings(), now.year);
  if (!date) return {DateShade::kGrey, true};
  return {
      IsRecent(*date, recent_days, EncodeDateTime(now)) ? DateShade::kLightGrey : DateShade::kGrey,
      false};
}

}  // namespace quarnel
