#include "grid_cell_delegate.h"

#include <QPainter>

namespace quarnel {

GridCellDelegate::GridCellDelegate(AfterDefaultDrawing after, QObject* parent)
    : QStyledItemDelegate(parent), after_(std::move(after)) {}

QColor GridCellDelegate::TextColour(const QStyleOptionViewItem& option) {
  return option.palette.color(option.state & QStyle::State_Selected ? QPalette::HighlightedText
                                                                    : QPalette::Text);
}

void GridCellDelegate::DrawCellText(QPainter* painter, const QRect& rect, const QString& text) {
  // Within the cell: a long text never runs on into the next one.
  painter->save();
  painter->setClipRect(rect);
  painter->drawText(rect.adjusted(2, 2, 0, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                    text);
  painter->restore();
}

void GridCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const {
  const bool selected = option.state & QStyle::State_Selected;
  painter->fillRect(option.rect,
                    option.palette.brush(selected ? QPalette::Highlight : QPalette::Base));
  painter->setPen(TextColour(option));
  painter->setFont(option.font);
  DrawCellText(painter, option.rect, index.data(Qt::DisplayRole).toString());
  if (after_) after_(painter, option, index);
}

}  // namespace quarnel
