#include "design_font.h"

#include <QStringList>

namespace quarnel {

QFont DesignFont() {
  // Windows keeps the design font as a bitmap font, which Qt does not draw;
  // its TrueType successor has the same metrics. Tahoma is what Wine offers
  // in its place, where a Wine screenshot is to look as Windows does.
  QFont font;
  font.setFamilies(
      {QStringLiteral("Microsoft Sans Serif"), QStringLiteral("Tahoma"), QStringLiteral("Arial")});
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(11);
  return font;
}

}  // namespace quarnel
