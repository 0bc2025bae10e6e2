#pragma once
// Where the map page is, and the URL that opens it on a data file.

#include <QString>
#include <string>

namespace quarnel {

// The installed page, else the one beside a program run from its build
// folder; empty when there is neither.
QString MapPagePath();
// For tests: a page to use instead; an empty path ends the override.
void SetMapPageOverride(const QString& path);

// page's file URL with "?data=" and the file URL of script (an absolute
// path), percent-encoded, as the page reads it; then "&" and extra, a
// further parameter of the query (export/map_address.h), when given.
QString MapPageUrl(const QString& page, const std::string& script, const std::string& extra = {});

}  // namespace quarnel
