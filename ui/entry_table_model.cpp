#include "entry_table_model.h"

#include <QColor>

#include "cp1252.h"
#include "dates/date_shading.h"

namespace quarnel {

EntryTableModel::EntryTableModel(const EntryTable& table, const RunState& state, QObject* parent)
    : QAbstractTableModel(parent), table_(table), state_(state) {}

int EntryTableModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : table_.RowCount();
}

int EntryTableModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : EntryTable::kColumnCount;
}

QVariant EntryTableModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  if (role == Qt::BackgroundRole) return Shade(index);
  if (role != Qt::DisplayRole) return {};
  // A cell can be megabytes long in a damaged extract; no column shows more
  // than the start, and converting and laying out all of it at every paint
  // would freeze the window.
  return Cp1252ToQString(table_.Cell(index.column(), index.row()).substr(0, kShownBytes));
}

QVariant EntryTableModel::Shade(const QModelIndex& index) const {
  const DateCellShading shading =
      ShadeDateCell(index.column(), index.row(), table_.Cell(index.column(), index.row()),
                    state_.RecentDays, clock_(), date_buffer_);
  if (shading.shade == DateShade::kNone) return {};
  if (shading.unreadable) emit UnreadableDate(date_buffer_);
  return shading.shade == DateShade::kLightGrey ? QColor(192, 192, 192) : QColor(128, 128, 128);
}

void EntryTableModel::ShadesChanged() {
  if (rowCount() > 0)
    emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1), {Qt::BackgroundRole});
}

}  // namespace quarnel
