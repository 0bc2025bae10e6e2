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
  return Cp1252ToQString(table_.Cell(index.column(), index.row()));
}

}  // namespace quarnel
