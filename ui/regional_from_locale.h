#pragma once

#include <QLocale>

#include "dates/regional_settings.h"

namespace quarnel {

// The desktop has no separate date or time separator: each is taken from its
// format, "/" and ":" when the format has none.
RegionalSettings RegionalFromLocale(const QLocale& locale);

}  // namespace quarnel
