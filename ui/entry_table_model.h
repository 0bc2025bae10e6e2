#pragma once
// The grid's view of the entry table: every answer is O(1), so a million rows
// scroll as freely as a hundred. Update dates answer with their shade as the
// background, and with what it means as their accessible description.

#include <QAbstractTableModel>
#include <functional>
#include <string>

#include "dates/date_shading.h"
#include "dates/date_time.h"
#include "table/entry_table.h"

namespace quarnel {

class EntryTableModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  // The most of a cell the grid shows.
  static constexpr std::size_t kShownBytes = 1024;

  // Dates are shaded by their age against clock and RecentDays, 0 until set.
  explicit EntryTableModel(const EntryTable& table, QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

  void SetClock(std::function<DateTimeParts()> clock) { clock_ = std::move(clock); }
  // Every date's shade may change with it.
  void SetRecentDays(int days);
  int RecentDays() const { return recent_days_; }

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

 signals:
  // A date cell the reader rejects was asked for its shade; the text is the
  // rewritten one, as the error names it. Said at each such answer.
  void UnreadableDate(const std::string& text) const;

 private:
  DateCellShading Shading(const QModelIndex& index) const;
  QVariant Shade(const QModelIndex& index) const;
  QVariant ShadeDescription(const QModelIndex& index) const;

  const EntryTable& table_;
  int recent_days_ = 0;
  std::function<DateTimeParts()> clock_ = LocalNowParts;
  mutable std::string date_buffer_;  // reused by every date cell asked
};

}  // namespace quarnel
