#pragma once

#include <QApplication>

namespace quarnel {

// Last line of defence: an error that escapes any event handler is shown in
// the error display instead of reaching Qt.
class QuarnelApplication : public QApplication {
 public:
  QuarnelApplication(int& argc, char** argv);
  bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace quarnel
