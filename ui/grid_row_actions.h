#pragma once
// The grid's row actions: double-click or Enter shows the row's station on
// the map; a menu, by right click, the Menu key or Shift+F10, copies the
// row or one of its cells, shows the station, or who is near it. Each runs
// a TForm1 handler; an action a row cannot take shows disabled, saying why.

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <optional>

class QMenu;
class QTableView;
class QWidget;
class TForm1;

namespace quarnel {

class GridRowActions : public QObject {
  Q_OBJECT

 public:
  // Lives as long as form's grid, its parent.
  explicit GridRowActions(TForm1& form);

  // Why row cannot be shown on the map or near-listed, copied by its
  // callsign or locator; nothing when it can. Same reason for both of a
  // cell's actions.
  std::optional<QString> NoCallsignReason(int row) const;
  std::optional<QString> NoLocatorReason(int row) const;

  // Closes an open menu: its row is of a list no longer shown.
  void CloseMenu();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::optional<QString> NoStationCellReason(int column, int row, const QString& when_empty) const;
  void OpenMenu(int row, const QPoint& global);
  void OpenMenuAtCurrentRow();

  TForm1& form_;
  QTableView* grid_;
  // Kept, not asked for: the grid's children still send events while the
  // grid itself is being destroyed.
  QWidget* viewport_;
  QPointer<QMenu> menu_;  // the one open, so a second request does not stack another
};

}  // namespace quarnel
