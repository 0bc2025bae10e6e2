#pragma once
// The grid's view of the entry table: every answer is O(1), so a million rows
// scroll as freely as a hundred.

#include <QAbstractTableModel>

#include "table/entry_table.h"

namespace quarnel {

class EntryTableModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  // The most of a cell the grid shows.
  static constexpr std::size_t kShownBytes = 1024;

  explicit EntryTableModel(const EntryTable& table, QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

  // Wraps a change of the whole table (a load): the view sees the table
  // before or after, never half-way, even when the change throws.
  class Reset {
   public:
    explicit Reset(EntryTableModel& model) : model_(model) { model_.beginResetModel(); }
    ~Reset() { model_.endResetModel(); }
    Reset(const Reset&) = delete;
    Reset& operator=(const Reset&) = delete;

   private:
    EntryTableModel& model_;
  };

 private:
  const EntryTable& table_;
};

}  // namespace quarnel
