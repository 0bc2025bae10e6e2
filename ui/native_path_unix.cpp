/*
 * Both directions use QFile's file name encoding, so names match what Qt itself opens.
 */
#include <QFile>

#include "native_path.h"

namespace quarnel {

std::string CorePath(const QString& path) {
  return QFile::encodeName(path).toStdString();
}

QString QtPath(const std::string& path) {
  return QFile::decodeName(QByteArray::fromStdString(path));
}

}  // namespace quarnel
