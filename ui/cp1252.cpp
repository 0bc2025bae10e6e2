#include "cp1252.h"

#include "text/cp1252.h"

namespace quarnel {

namespace {

// The core's table, a UTF-16 unit at a time: a unit the code page lacks,
// half a surrogate pair among them, is "?".
char16_t ToUnicode(unsigned char byte) {
  return static_cast<char16_t>(Cp1252ToCodePoint(byte));
}

char FromUnicode(char16_t unit) {
  return CodePointToCp1252(unit).value_or('?');
}

}  // namespace

QString Cp1252ToQString(std::string_view bytes) {
  QString text(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
  QChar* out = text.data();
  for (std::size_t i = 0; i < bytes.size(); ++i)
    out[i] = QChar(ToUnicode(static_cast<unsigned char>(bytes[i])));
  return text;
}

std::optional<std::string> QStringToCp1252ForFind(const QString& text) {
  std::string bytes;
  bytes.reserve(static_cast<std::size_t>(text.size()));
  for (const QChar unit : text) {
    if (unit.unicode() == u'?' || FromUnicode(unit.unicode()) != '?') {
      bytes.push_back(FromUnicode(unit.unicode()));
      continue;
    }
    // Compatibility forms too: "ﬁ" as "fi". Half a surrogate pair stays
    // itself, which the code page lacks.
    for (const QChar part : QString(unit).normalized(QString::NormalizationForm_KD)) {
      if (part.isMark()) continue;
      const char byte = FromUnicode(part.unicode());
      if (byte == '?' && part.unicode() != u'?') return std::nullopt;
      bytes.push_back(byte);
    }
  }
  return bytes;
}

std::string QStringToCp1252(const QString& text) {
  std::string bytes;
  bytes.reserve(static_cast<std::size_t>(text.size()));
  for (qsizetype i = 0; i < text.size(); ++i) {
    const char16_t unit = text[i].unicode();
    // A character outside the basic plane is one unknown character, not two.
    if (QChar::isHighSurrogate(unit) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) ++i;
    bytes.push_back(FromUnicode(unit));
  }
  return bytes;
}

}  // namespace quarnel
