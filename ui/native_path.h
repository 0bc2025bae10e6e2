#pragma once
// File names between Qt's text and the core's: the bytes the system takes
// on Linux, UTF-8 on Windows, whose core layer turns it into UTF-16.

#include <QString>
#include <string>

namespace quarnel {

std::string CorePath(const QString& path);
QString QtPath(const std::string& path);

}  // namespace quarnel
