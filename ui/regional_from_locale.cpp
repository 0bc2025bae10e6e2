#include "regional_from_locale.h"

#include "cp1252.h"

namespace quarnel {

RegionalSettings RegionalFromLocale(const QLocale& locale) {
  RegionalSettings r;
  r.ShortDateFormat = QStringToCp1252(locale.dateFormat(QLocale::ShortFormat));
  r.LongTimeFormat = QStringToCp1252(locale.timeFormat(QLocale::LongFormat));
  r.DateSeparator = SeparatorOf(r.ShortDateFormat, '/');
  r.TimeSeparator = SeparatorOf(r.LongTimeFormat, ':');
  r.TimeAMString = QStringToCp1252(locale.amText());
  r.TimePMString = QStringToCp1252(locale.pmText());
  return r;
}

}  // namespace quarnel
