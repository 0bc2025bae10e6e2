/*
 * Answers 4 pixels for the check and radio label gaps and leaves other metrics to the base style.
 */
#include "box_spacing_style.h"

namespace quarnel {

int BoxSpacingStyle::pixelMetric(PixelMetric metric, const QStyleOption* option,
                                 const QWidget* widget) const {
  if (metric == PM_CheckBoxLabelSpacing || metric == PM_RadioButtonLabelSpacing) return 4;
  return QProxyStyle::pixelMetric(metric, option, widget);
}

}  // namespace quarnel
