#include "entry_table_model.h"

#include "cp1252.h"

namespace quarnel {

EntryTableModel::EntryTableModel(const EntryTable& table, QObject* parent)
    : QAbstractTableModel(parent), table_(table) {}

int EntryTableModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : table_.RowCount();
}

int EntryTableModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : EntryTable::kColumnCount;
}

QVariant EntryTableModel::data(const QModelIndex& index, int role) const {
  if (role != Qt::DisplayRole || !index.isValid()) return {};
  // A cell can be megabytes long in a damaged extract; no column shows more
  // than the start, and converting and laying out all of it at every paint
  // would freeze the window.
  return Cp1252ToQString(table_.Cell(index.column(), index.row()).substr(0, kShownBytes));
}

}  // namespace quarnel
