#pragma once
// Where a top-level window's frame goes and how large it is. The design
// size and the saved position are the frame's, title bar included, as on
// the platform the layout was drawn for; a window manager tells the frame
// only once it has framed the window, so both are applied again when it does.

#include <QElapsedTimer>
#include <QMargins>
#include <QObject>
#include <QPoint>
#include <QSize>
#include <QTimer>
#include <optional>

class QEvent;
class QWidget;

namespace quarnel {

class FramePlacement : public QObject {
 public:
  FramePlacement(QWidget& window, QSize design_size);

  // The frame's top-left, the point a saved position holds.
  QPoint Position() const;
  // Puts the frame's top-left at where (placing the client there instead
  // would move the window up by its title bar at every start).
  void MoveTo(QPoint where);

  // Called by the window after it has handled event.
  void AfterEvent(const QEvent& event);
  // Called by the window once it is shown.
  void Shown();

 private:
  void FitToDesignSize(bool insist = false);
  void InsistOnPosition();

  QWidget& window_;
  QSize design_size_;
  QMargins fitted_frame_;  // the frame the client size was last fitted to
  std::optional<QPoint> wanted_position_;
  int requests_ = 0;
  QElapsedTimer wanted_since_;
  QTimer watch_;
  QElapsedTimer watch_started_;
};

}  // namespace quarnel
