#include "design_font.h"

#include <QStringList>

namespace quarnel {

QFont DesignFont() {
  // The design font, else one of the same metrics, else any sans-serif.
  QFont font;
  font.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Microsoft Sans Serif"),
                    QStringLiteral("Arial"), QStringLiteral("Liberation Sans")});
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(11);
  return font;
}

}  // namespace quarnel
