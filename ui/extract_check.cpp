/*
 * Settles which extract the start-up loads, or the status to end with. A file picked in the dialog
 * becomes the location the next turn of the loop tests, so a pick that does not exist is handled
 * like any other missing file.
 */
#include "extract_check.h"

#include <QDir>
#include <QStandardPaths>

#include "app_services.h"
#include "core_text.h"
#include "native_path.h"
#include "platform/file_system.h"

namespace quarnel {

namespace {
const QString kMissingExtractCaption = QStringLiteral("Startup Error");
}  // namespace

std::variant<ExtractLocation, int> CheckExtract(QWidget* parent, ExtractLocation location,
                                                bool ask_for_extract) {
  for (;;) {
    if (FileExists(location.extract)) return location;
    // Tested before ask_for_extract: a missing named file ends the start-up even where the dialog
    // is allowed.
    if (location.named) {
      ShowMessageBox({CoreText(MissingNamedExtractMessage(location.extract)),
                      kMissingExtractCaption, QMessageBox::NoIcon});
      return 1;
    }
    if (!ask_for_extract) {
      ShowMessageBox(
          {QString::fromLatin1(kMissingExtractText), kMissingExtractCaption, QMessageBox::NoIcon});
      return 1;
    }
    const QString downloads = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    const std::optional<QString> chosen = ChooseExtractFile(
        parent, !downloads.isEmpty() && QDir(downloads).exists() ? downloads : QDir::homePath());
    if (!chosen) return 0;
    location = LocateExtract(CorePath(*chosen));
  }
}

}  // namespace quarnel
