#pragma once

#include <QString>

namespace quarnel {

// Opens url in the user's web browser: the BROWSER variable's, else the
// desktop's default browser, else x-www-browser, else xdg-open. The browser
// is given the URL itself, because xdg-open drops the query of a file URL,
// and the map page is told its data file there. Throws Error when no
// browser can be started.
void OpenInBrowser(const QString& url);

}  // namespace quarnel
