#pragma once
// The window's font: the 8-point design font at 96 dots per inch, or the
// nearest this system has.

#include <QFont>

namespace quarnel {

QFont DesignFont();

}  // namespace quarnel
