#include "frame_placement.h"

#include <QEvent>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

namespace quarnel {

namespace {

// X window managers may frame, place and size a window after it is shown.
bool OnX() {
  return QGuiApplication::platformName() == QLatin1String("xcb");
}

}  // namespace

FramePlacement::FramePlacement(QWidget& window, QSize design_size)
    : QObject(&window), window_(window), design_size_(design_size) {
  // A window manager may also apply the first size after the fitted one.
  connect(&watch_, &QTimer::timeout, this, [this] {
    FitToDesignSize(true);
    InsistOnPosition();
    if (watch_started_.elapsed() > 10000) watch_.stop();
  });
}

QPoint FramePlacement::Position() const {
  return window_.windowHandle() != nullptr ? window_.windowHandle()->framePosition()
                                           : window_.pos();
}

void FramePlacement::MoveTo(QPoint where) {
  QWindow* handle = window_.windowHandle();
  if (handle == nullptr) {
    window_.move(where);
    return;
  }
  handle->setFramePosition(where);
  // An X window manager that has not framed the window yet may still place
  // it where it was first shown: ask again once the frame is known.
  if (OnX()) {
    wanted_position_ = where;
    requests_ = 0;
    wanted_since_.start();
  }
}

void FramePlacement::AfterEvent(const QEvent& event) {
  // The window manager tells the frame's size only once it has framed the
  // window, which it reports as a move.
  if (event.type() == QEvent::Move || event.type() == QEvent::WindowActivate) {
    FitToDesignSize();
    InsistOnPosition();
  }
}

void FramePlacement::Shown() {
  // X window managers report the frame when they get to it, and Qt raises
  // no event for that alone: look for it for the first few seconds.
  if (OnX() && !watch_.isActive()) {
    watch_started_.start();
    watch_.start(100);
  }
}

// Without a frame the client area takes all of the design size.
void FramePlacement::FitToDesignSize(bool insist) {
  const QWindow* handle = window_.windowHandle();
  if (handle == nullptr || window_.isMaximized() || window_.isFullScreen()) return;
  const QMargins frame = handle->frameMargins();
  if (frame == fitted_frame_ && !insist) return;  // the user's size from now on
  fitted_frame_ = frame;
  const QSize client(design_size_.width() - frame.left() - frame.right(),
                     design_size_.height() - frame.top() - frame.bottom());
  if (window_.size() != client) window_.resize(client);
}

void FramePlacement::InsistOnPosition() {
  QWindow* handle = window_.windowHandle();
  if (!wanted_position_ || handle == nullptr) return;
  if (wanted_since_.elapsed() > 10000 || requests_ >= 3) {
    wanted_position_.reset();  // the user, or the window manager, decides now
    return;
  }
  if (handle->frameMargins().isNull()) return;
  if (handle->framePosition() == *wanted_position_) {
    wanted_position_.reset();
    return;
  }
  ++requests_;
  handle->setFramePosition(*wanted_position_);
}

}  // namespace quarnel
