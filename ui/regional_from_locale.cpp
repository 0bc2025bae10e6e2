/*
 * Fills the regional settings from a Qt locale, with all texts converted to UTF-8.
 */
#include "regional_from_locale.h"

namespace quarnel {

RegionalSettings RegionalFromLocale(const QLocale& locale) {
  RegionalSettings r;
  r.ShortDateFormat = locale.dateFormat(QLocale::ShortFormat).toStdString();
  r.LongTimeFormat = locale.timeFormat(QLocale::LongFormat).toStdString();
  r.ShortTimeFormat = locale.timeFormat(QLocale::ShortFormat).toStdString();
  // Read from the fields just filled, so the formats must be set first; the time separator follows
  // the long format.
  r.DateSeparator = SeparatorOf(r.ShortDateFormat, '/');
  r.TimeSeparator = SeparatorOf(r.LongTimeFormat, ':');
  r.TimeAMString = locale.amText().toStdString();
  r.TimePMString = locale.pmText().toStdString();
  return r;
}

}  // namespace quarnel
