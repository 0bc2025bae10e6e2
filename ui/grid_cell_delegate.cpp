#include "grid_cell_delegate.h"

#include <QPainter>

namespace quarnel {

void GridCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const {
  const bool selected = option.state & QStyle::State_Selected;
  // A shaded date keeps its shade on the selected row too.
  const QVariant shade = index.data(Qt::BackgroundRole);
  painter->fillRect(option.rect,
                    shade.isValid()
                        ? QBrush(shade.value<QColor>())
                        : option.palette.brush(selected ? QPalette::Highlight : QPalette::Base));
  painter->setPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
  painter->setFont(option.font);
  // Within the cell: a long text never runs on into the next one.
  painter->save();
  painter->setClipRect(option.rect);
  painter->drawText(option.rect.adjusted(2, 2, 0, 0),
                    Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                    index.data(Qt::DisplayRole).toString());
  painter->restore();
}

}  // namespace quarnel
