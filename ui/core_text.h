#pragma once
// The core's words for people (messages, the caption, dates) are UTF-8;
// only cells are in the extract's code page (cp1252.h).

#include <QString>
#include <string_view>

namespace quarnel {

inline QString CoreText(std::string_view utf8) {
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

}  // namespace quarnel
