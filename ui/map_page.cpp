#include "map_page.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include "native_path.h"

namespace quarnel {

namespace {

QString& MapPageOverride() {
  static QString path;
  return path;
}

}  // namespace

void SetMapPageOverride(const QString& path) {
  MapPageOverride() = path;
}

QString MapPagePath() {
  if (!MapPageOverride().isEmpty()) return MapPageOverride();
  const QDir program(QCoreApplication::applicationDirPath());
  // From the install's program folder to its data folder, as configured.
  const QString installed =
      QDir::cleanPath(program.absoluteFilePath(QStringLiteral(QUARNEL_MAP_PAGE_FROM_PROGRAM)));
  if (QFileInfo::exists(installed)) return installed;
  // A build folder links the page the map build makes beside its program.
  const QString built = program.absoluteFilePath(QStringLiteral("map/index.html"));
  if (QFileInfo::exists(built)) return QFileInfo(built).canonicalFilePath();
  return {};
}

QString MapPageUrl(const QString& page, const std::string& script, const std::string& extra) {
  const QByteArray data = QUrl::fromLocalFile(QtPath(script)).toEncoded();
  QByteArray url = QUrl::fromLocalFile(page).toEncoded() +
                   "?data=" + QUrl::toPercentEncoding(QString::fromLatin1(data));
  if (!extra.empty()) url += '&' + QByteArray::fromStdString(extra);
  return QString::fromLatin1(url);
}

}  // namespace quarnel
