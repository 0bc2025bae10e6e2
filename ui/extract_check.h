#pragma once
// The start-up's check for the extract before anything is read.

#include <QWidget>
#include <variant>

#include "desktop/extract_location.h"

namespace quarnel {

// The extract to load: location's when its file exists; else, when asked
// to, one the user picks in a file dialog. Otherwise the user is told why
// there is none, and the result is the status the program ends with
// (0 when the user cancelled the choice).
std::variant<ExtractLocation, int> CheckExtract(QWidget* parent, ExtractLocation location,
                                                bool ask_for_extract);

}  // namespace quarnel
