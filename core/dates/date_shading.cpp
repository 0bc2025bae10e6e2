#include "dates/date_shading.h"

#include "dates/date_reader.h"
#include "table/columns.h"
#include "text/text.h"

namespace quarnel {

DateCellShading ShadeDateCell(int column, int row, std::string_view cell, int recent_days,
                              const DateTimeParts& now, std::string& scratch) {
  // Row 1, the first entry, is left unshaded. Kept on purpose: docs/COMPATIBILITY.md.
  if (column != kUpdatedColumn || row < 2 || cell.empty()) return {};
  RewriteDateCell(cell, scratch);
  const auto date = TryReadDateTime(scratch, ExtractDateSettings(), now.year);
  if (!date) return {DateShade::kGrey, true};
  return {
      IsRecent(*date, recent_days, EncodeDateTime(now)) ? DateShade::kLightGrey : DateShade::kGrey,
      false};
}

std::string ShadeMeaning(const DateCellShading& shading, int recent_days) {
  if (shading.shade == DateShade::kNone) return {};
  if (shading.unreadable) return "Unreadable date";
  const std::string window = recent_days == kSixMonthsDays      ? "6 months"
                             : recent_days == kTwelveMonthsDays ? "12 months"
                                                                : IntToStr(recent_days) + " days";
  return (shading.shade == DateShade::kLightGrey ? "Updated within " : "Not updated within ") +
         window;
}

}  // namespace quarnel
