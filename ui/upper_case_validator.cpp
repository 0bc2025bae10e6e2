/*
 * Edits the text in place, 'q' (113) becoming 'Q' (81), and accepts every input.
 */
#include "upper_case_validator.h"

namespace quarnel {

QValidator::State UpperCaseValidator::validate(QString& input, int& /*pos*/) const {
  for (QChar& c : input)
    if (c >= QLatin1Char('a') && c <= QLatin1Char('z')) c = QChar(c.unicode() - 32);
  return Acceptable;
}

}  // namespace quarnel
