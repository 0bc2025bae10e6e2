/*
 * Judges an extract date cell by its age and puts the verdict into words. ShadeDate rewrites the
 * text into scratch, reads it and compares its age with the window; ShadeMeaning words the result
 * and must be given the same window.
 */
#include "dates/date_shading.h"

#include "dates/date_reader.h"
#include "text/text.h"

namespace quarnel {

DateCellShading ShadeDate(std::string_view text, int recent_days, const DateTimeParts& now,
                          std::string& scratch) {
  if (text.empty()) return {};
  RewriteDateCell(text, scratch);
  const auto date = TryReadDateTime(scratch, ExtractDateSettings(), now.year);
  if (!date) return {DateShade::kGrey, true};
  return {
      IsRecent(*date, recent_days, EncodeDateTime(now)) ? DateShade::kLightGrey : DateShade::kGrey,
      false};
}

std::string ShadeMeaning(const DateCellShading& shading, int recent_days) {
  if (shading.shade == DateShade::kNone) return {};
  // Tested before the shade, because an unreadable date is grey as well.
  if (shading.unreadable) return "Unreadable date";
  const std::string window = recent_days == kSixMonthsDays      ? "6 months"
                             : recent_days == kTwelveMonthsDays ? "12 months"
                                                                : IntToStr(recent_days) + " days";
  return (shading.shade == DateShade::kLightGrey ? "Updated within " : "Not updated within ") +
         window;
}

}  // namespace quarnel
