#include "text_console.h"

namespace quarnel {

void ReadyTextConsole() {}

}  // namespace quarnel
