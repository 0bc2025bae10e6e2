#pragma once
// Paints grid cells as the grid always has: the background (the model's,
// where it gives one), then the cell's text 2 px right of and below the
// top-left corner.

#include <QStyledItemDelegate>

namespace quarnel {

class GridCellDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override;
};

}  // namespace quarnel
