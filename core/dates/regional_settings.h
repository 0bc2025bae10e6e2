#pragma once
// Regional settings for date and time texts: the user's, read from the
// system by the window and handed to the core as a value so tests can fix
// them, or the fixed ones of a machine-made format. Texts in UTF-8, as the
// dates written with them are for people to read.

#include <string>

namespace quarnel {

struct RegionalSettings {
  // Patterns of letters as the desktop writes them: d dd ddd dddd, M MM MMM
  // MMMM, yy yyyy, h hh H HH, m mm, s ss, z zzz, AP ap, 'quoted text'.
  std::string ShortDateFormat = "dd/MM/yyyy";
  std::string LongTimeFormat = "HH:mm:ss";
  std::string ShortTimeFormat = "HH:mm";  // the hour and minute of a note
  char DateSeparator = '/';
  char TimeSeparator = ':';
  std::string TimeAMString = "AM";
  std::string TimePMString = "PM";
};

// The first ASCII character of a format that is neither a letter nor a blank
// (nor part of quoted text); fallback when there is none. A separator is one
// byte, so the bytes of wider characters are passed over.
char SeparatorOf(const std::string& format, char fallback);

}  // namespace quarnel
