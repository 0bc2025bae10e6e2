#pragma once

#include <QValidator>

namespace quarnel {

// Upper-cases a-z as they are typed or pasted, leaving the caret where the
// user put it and every other character as it is.
class UpperCaseValidator : public QValidator {
 public:
  using QValidator::QValidator;
  State validate(QString& input, int& pos) const override;
};

}  // namespace quarnel
