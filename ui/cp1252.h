#pragma once
// Cells hold the extract's bytes in the Windows-1252 code page; the display
// converts them on the way to the screen and typed text back the same way.

#include <QString>
#include <optional>
#include <string>
#include <string_view>

namespace quarnel {

QString Cp1252ToQString(std::string_view bytes);
// Characters the code page cannot hold become "?".
std::string QStringToCp1252(const QString& text);
// Typed text to find, which ignores accents: a character the code page
// lacks stands for its letters without their marks (ā as a, ﬁ as fi);
// nothing when even those are not in it (ł), as no cell can hold the text.
std::optional<std::string> QStringToCp1252ForFind(const QString& text);

}  // namespace quarnel
