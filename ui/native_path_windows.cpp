/*
 * QString's std::string conversions use UTF-8 in both directions, whatever the code page.
 */
#include "native_path.h"

namespace quarnel {

std::string CorePath(const QString& path) {
  return path.toStdString();
}

QString QtPath(const std::string& path) {
  return QString::fromStdString(path);
}

}  // namespace quarnel
