#pragma once
// Paints grid cells as the grid always has: background, then the cell's text
// 2 px right of and below the top-left corner; then hands the cell to the
// window's own painter for the cells it colours.

#include <QStyledItemDelegate>
#include <functional>

namespace quarnel {

class GridCellDelegate : public QStyledItemDelegate {
 public:
  using AfterDefaultDrawing =
      std::function<void(QPainter*, const QStyleOptionViewItem&, const QModelIndex&)>;

  GridCellDelegate(AfterDefaultDrawing after, QObject* parent);
  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override;

  // The text colour the grid uses for a cell in that state.
  static QColor TextColour(const QStyleOptionViewItem& option);
  static void DrawCellText(QPainter* painter, const QRect& rect, const QString& text);

 private:
  AfterDefaultDrawing after_;
};

}  // namespace quarnel
