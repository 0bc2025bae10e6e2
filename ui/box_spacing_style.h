#pragma once
// Check and radio boxes with the design gap between box and text, so that
// their texts fit the design widths. A style sheet could set the gap too,
// but a window with one no longer hands its font down to its controls.

#include <QProxyStyle>

namespace quarnel {

class BoxSpacingStyle : public QProxyStyle {
 public:
  int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                  const QWidget* widget = nullptr) const override;
};

}  // namespace quarnel
