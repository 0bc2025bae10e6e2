#pragma once

#include <QObject>

class QTableView;

namespace quarnel {

// Lets the user drag the line between two columns anywhere in the grid to
// resize the column on its left, as the grid has no header to drag.
class ColumnSizer : public QObject {
 public:
  explicit ColumnSizer(QTableView* view);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  int ColumnEndingAt(int x) const;

  QTableView* view_;
  int column_ = -1;  // the column being resized, -1 when none
  int start_x_ = 0;
  int start_width_ = 0;
};

}  // namespace quarnel
