#pragma once
// Which background the grid paints under a cell: update dates younger than
// the chosen window are light grey, older ones grey.

#include <string>
#include <string_view>

#include "dates/date_time.h"

namespace quarnel {

enum class DateShade { kNone, kGrey, kLightGrey };

// The two windows the user chooses between, in days: "6 months old" (the
// start's) and "12 months old". 165, not 182, is kept on purpose:
// docs/COMPATIBILITY.md.
inline constexpr int kSixMonthsDays = 165;
inline constexpr int kTwelveMonthsDays = 365;

struct DateCellShading {
  DateShade shade = DateShade::kNone;
  bool unreadable = false;  // the rewritten text (left in scratch) is no date
};

// The shade of an update date's text, judged against now: light grey when
// younger than recent_days, grey when older or when the reader rejects it;
// none for an empty cell. scratch takes the rewritten text and keeps its
// memory between cells. Which cells carry a date is the grid's rule
// (table/columns.h, IsShadedDateCell).
DateCellShading ShadeDate(std::string_view text, int recent_days, const DateTimeParts& now,
                          std::string& scratch);

// What a shade tells, for those who cannot see it, under the window of
// recent_days: "Updated within 6 months" for light grey, "Not updated
// within 6 months" for grey, "Unreadable date" for a date painted grey as
// unreadable; empty for an unshaded cell. The two windows are named as the
// user chose them, any other in days.
std::string ShadeMeaning(const DateCellShading& shading, int recent_days);

}  // namespace quarnel
