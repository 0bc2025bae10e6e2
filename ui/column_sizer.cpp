#include "column_sizer.h"

#include <algorithm>
#include <cstdlib>

#include <QHeaderView>
#include <QMouseEvent>
#include <QTableView>

namespace quarnel {

namespace {
constexpr int kGrip = 3;  // pixels either side of a column line that grab it
constexpr int kMinimumWidth = 8;
}  // namespace

ColumnSizer::ColumnSizer(QTableView* view) : QObject(view), view_(view) {
  view_->viewport()->setMouseTracking(true);
  view_->viewport()->installEventFilter(this);
}

int ColumnSizer::ColumnEndingAt(int x) const {
  const QHeaderView* header = view_->horizontalHeader();
  for (int c = 0; c < header->count(); ++c) {
    const int end = header->sectionViewportPosition(c) + header->sectionSize(c);
    if (std::abs(x - end) <= kGrip) return c;
  }
  return -1;
}

bool ColumnSizer::eventFilter(QObject* watched, QEvent* event) {
  // Only mouse events touch the view: others also arrive while it is being
  // torn down.
  const QEvent::Type type = event->type();
  if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove &&
      type != QEvent::MouseButtonRelease)
    return false;
  QWidget* viewport = view_->viewport();
  if (watched != viewport) return false;
  switch (type) {
    case QEvent::MouseButtonPress: {
      auto* mouse = static_cast<QMouseEvent*>(event);
      const int x = mouse->position().toPoint().x();
      if (mouse->button() != Qt::LeftButton || (column_ = ColumnEndingAt(x)) < 0) return false;
      start_x_ = x;
      start_width_ = view_->columnWidth(column_);
      return true;  // a drag on a line is not a click on a cell
    }
    case QEvent::MouseMove: {
      const int x = static_cast<QMouseEvent*>(event)->position().toPoint().x();
      if (column_ >= 0) {
        view_->setColumnWidth(column_, std::max(kMinimumWidth, start_width_ + x - start_x_));
        return true;
      }
      if (ColumnEndingAt(x) >= 0)
        viewport->setCursor(Qt::SplitHCursor);
      else
        viewport->unsetCursor();
      return false;
    }
    case QEvent::MouseButtonRelease:
      if (column_ < 0) return false;
      column_ = -1;
      return true;
    default:
      return false;
  }
}

}  // namespace quarnel
