#include "entry_table_model.h"

#include <QColor>
#include <algorithm>

#include "core_text.h"
#include "cp1252.h"
#include "dates/date_shading.h"
#include "table/columns.h"

namespace quarnel {

EntryTableModel::EntryTableModel(const EntryTable& table, QObject* parent)
    : QAbstractTableModel(parent), table_(table) {}

int EntryTableModel::rowCount(const QModelIndex& parent) const {
  // The heading row shows before anything is loaded.
  return parent.isValid() ? 0 : std::max(1, table_.RowCounter());
}

int EntryTableModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : EntryTable::kColumnCount;
}

QVariant EntryTableModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  if (role == Qt::BackgroundRole) return Shade(index);
  if (role == Qt::AccessibleDescriptionRole) return ShadeDescription(index);
  if (role != Qt::DisplayRole) return {};
  // A cell can be megabytes long in a damaged extract; no column shows more
  // than the start, and converting and laying out all of it at every paint
  // would freeze the window.
  return Cp1252ToQString(table_.Cell(index.column(), index.row()).substr(0, kShownBytes));
}

DateCellShading EntryTableModel::Shading(const QModelIndex& index) const {
  if (!IsShadedDateCell(index.column(), index.row())) return {};
  return ShadeDate(table_.Cell(index.column(), index.row()), recent_days_, clock_(), date_buffer_);
}

QVariant EntryTableModel::Shade(const QModelIndex& index) const {
  const DateCellShading shading = Shading(index);
  if (shading.shade == DateShade::kNone) return {};
  if (shading.unreadable) emit UnreadableDate(date_buffer_);
  return shading.shade == DateShade::kLightGrey ? QColor(192, 192, 192) : QColor(128, 128, 128);
}

// Screen readers are told what they cannot see; the paint alone reports an
// unreadable date.
QVariant EntryTableModel::ShadeDescription(const QModelIndex& index) const {
  const std::string meaning = ShadeMeaning(Shading(index), recent_days_);
  return meaning.empty() ? QVariant() : QVariant(CoreText(meaning));
}

void EntryTableModel::SetRecentDays(int days) {
  recent_days_ = days;
  emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1),
                   {Qt::BackgroundRole, Qt::AccessibleDescriptionRole});
}

}  // namespace quarnel
