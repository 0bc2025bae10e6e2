#include "cp1252.h"

#include <array>

namespace quarnel {

namespace {

// 0x80..0x9F; the five unassigned bytes keep their own code point, so every
// byte survives a round trip.
constexpr std::array<char16_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

char16_t ToUnicode(unsigned char byte) {
  return byte >= 0x80 && byte <= 0x9F ? kHigh[byte - 0x80] : static_cast<char16_t>(byte);
}

char FromUnicode(char16_t unit) {
  if (unit < 0x80 || (unit >= 0xA0 && unit <= 0xFF)) return static_cast<char>(unit);
  for (std::size_t i = 0; i < kHigh.size(); ++i)
    if (kHigh[i] == unit) return static_cast<char>(0x80 + i);
  return '?';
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
