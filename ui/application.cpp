/*
 * Passes events on through RunGuarded; when a handler throws, the error is shown and notify
 * returns false.
 */
#include "application.h"

#include "app_services.h"

namespace quarnel {

QuarnelApplication::QuarnelApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool QuarnelApplication::notify(QObject* receiver, QEvent* event) {
  bool handled = false;
  RunGuarded([&] { handled = QApplication::notify(receiver, event); });
  return handled;
}

}  // namespace quarnel
