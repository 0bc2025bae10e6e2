#include "regional_from_locale.h"

#include "cp1252.h"

namespace quarnel {

namespace {

char SingleByte(const QString& text, char fallback) {
  const std::string bytes = QStringToCp1252(text);
  return bytes.size() == 1 && bytes[0] != '?' ? bytes[0] : fallback;
}

}  // namespace

RegionalSettings RegionalFromLocale(const QLocale& locale) {
  RegionalSettings r;
  r.ShortDateFormat = QStringToCp1252(locale.dateFormat(QLocale::ShortFormat));
  r.LongTimeFormat = QStringToCp1252(locale.timeFormat(QLocale::LongFormat));
  r.DateSeparator = SeparatorOf(r.ShortDateFormat, '/');
  r.TimeSeparator = SeparatorOf(r.LongTimeFormat, ':');
  r.DecimalSeparator = SingleByte(locale.decimalPoint(), '.');
  r.TimeAMString = QStringToCp1252(locale.amText());
  r.TimePMString = QStringToCp1252(locale.pmText());
  return r;
}

}  // namespace quarnel
