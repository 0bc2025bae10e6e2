/*
 * Turns key presses, double-clicks and context menu requests on the grid into calls of TForm1
 * handlers for one row. An event filter on the grid and its viewport catches keys and menu
 * requests, and a signal brings the double-click. The reason functions decide whether a row can
 * take an action: the direct routes drop a refused one silently, the menu shows it disabled. The
 * row number is fixed when the input arrives, so a menu must not outlive the list it was opened
 * on.
 */
#include "grid_row_actions.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QTableView>
#include <functional>

#include "Unit1.h"
#include "app_services.h"
#include "export/map_address.h"
#include "table/columns.h"
#include "text/text.h"

namespace quarnel {

namespace {

bool IsMenuKey(const QKeyEvent& key) {
  const Qt::KeyboardModifiers modifiers = key.modifiers() & ~Qt::KeypadModifier;
  return (key.key() == Qt::Key_Menu && modifiers == Qt::NoModifier) ||
         (key.key() == Qt::Key_F10 && modifiers == Qt::ShiftModifier);
}

// The keypad's Enter carries KeypadModifier, hence the mask; with Ctrl, Shift or Alt held the key
// goes on to the grid.
bool IsEnterKey(const QKeyEvent& key) {
  return (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter) &&
         (key.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

}  // namespace

GridRowActions::GridRowActions(TForm1& form)
    : QObject(form.StringGrid1),
      form_(form),
      grid_(form.StringGrid1),
      viewport_(form.StringGrid1->viewport()) {
  grid_->installEventFilter(this);
  viewport_->installEventFilter(this);
  connect(grid_, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
    const int row = index.row();
    if (!NoCallsignReason(row)) RunGuarded([this, row] { form_.ShowRowOnMap(row); });
  });
}

std::optional<QString> GridRowActions::NoCallsignReason(int row) const {
  return NoStationCellReason(kCallsignColumn, row, QStringLiteral("this row has no callsign"));
}

std::optional<QString> GridRowActions::NoLocatorReason(int row) const {
  return NoStationCellReason(kLocatorColumn, row, QStringLiteral("this row has no locator"));
}

std::optional<QString> GridRowActions::NoStationCellReason(int column, int row,
                                                           const QString& when_empty) const {
  if (!IsStationRow(row, form_.Table().RowCounter()))
    return QStringLiteral("the heading row has no station");
  // Trimmed first, so a cell holding only blanks counts as empty.
  if (Trim(form_.Table().Cell(column, row)).empty()) return when_empty;
  return std::nullopt;
}

bool GridRowActions::eventFilter(QObject* watched, QEvent* event) {
  if (watched == grid_ && event->type() == QEvent::KeyPress) {
    const auto& key = static_cast<const QKeyEvent&>(*event);
    if (IsMenuKey(key)) {
      OpenMenuAtCurrentRow();
      return true;
    }
    if (IsEnterKey(key)) {
      const int row = grid_->currentIndex().row();
      // Without a current cell the index is invalid and its row is -1, so validity is tested
      // before the row is looked up. The key is consumed either way.
      if (grid_->currentIndex().isValid() && !NoCallsignReason(row))
        RunGuarded([this, row] { form_.ShowRowOnMap(row); });
      return true;
    }
  }
  // A desktop's own menu request: at the mouse from a click, at the
  // current row from a key (Windows sends one for the Menu key).
  if (event->type() == QEvent::ContextMenu && (watched == grid_ || watched == viewport_)) {
    const auto& request = static_cast<const QContextMenuEvent&>(*event);
    if (request.reason() != QContextMenuEvent::Mouse) {
      OpenMenuAtCurrentRow();
    } else {
      // Mapped from the global position because the event may have come to the grid or to the
      // viewport, whose origins can differ; indexAt takes viewport coordinates. A click beside the
      // rows finds no index and opens nothing.
      const QPoint at = viewport_->mapFromGlobal(request.globalPos());
      const QModelIndex index = grid_->indexAt(at);
      if (index.isValid()) OpenMenu(index.row(), request.globalPos());
    }
    return true;
  }
  return QObject::eventFilter(watched, event);
}

void GridRowActions::CloseMenu() {
  if (menu_ != nullptr) menu_->close();
}

void GridRowActions::OpenMenuAtCurrentRow() {
  const QModelIndex current = grid_->currentIndex();
  if (!current.isValid()) return;
  // Scrolling comes before visualRect, which gives the cell's place as scrolled now; otherwise the
  // menu could open outside the visible grid.
  grid_->scrollTo(current, QAbstractItemView::EnsureVisible);
  const QRect cell = grid_->visualRect(current);
  OpenMenu(current.row(), viewport_->mapToGlobal(cell.center()));
}

void GridRowActions::OpenMenu(int row, const QPoint& global) {
  // One key stroke may arrive both as a key press and as a menu request; the second finds the menu
  // visible and changes nothing.
  if (menu_ != nullptr && menu_->isVisible()) return;
  if (menu_ != nullptr) menu_->deleteLater();
  menu_ = new QMenu(grid_);
  menu_->setObjectName(QStringLiteral("RowMenu"));
  // The menu frees itself once closed, and the QPointer then turns null by itself.
  menu_->setAttribute(Qt::WA_DeleteOnClose);
  menu_->setAccessibleName(QStringLiteral("Row %1").arg(row));
  // A reason both disables the action and completes its text: "Copy &locator" becomes "Copy
  // &locator (this row has no locator)".
  const auto add = [this, row](const QString& text, const QString& tip,
                               const std::optional<QString>& reason, void (TForm1::*handler)(int)) {
    // One closure, not a member pointer inside a nested one, which g++ 12's
    // sanitizer build wrongly takes for uninitialised.
    std::function<void()> run = [&form = form_, row, handler] { (form.*handler)(row); };
    QAction* action =
        menu_->addAction(reason ? QStringLiteral("%1 (%2)").arg(text, *reason) : text);
    action->setEnabled(!reason);
    action->setStatusTip(reason ? text + QStringLiteral(": not possible, ") + *reason : tip);
    connect(action, &QAction::triggered, &form_, [run = std::move(run)] { RunGuarded(run); });
  };
  add(QStringLiteral("&Copy row"), QStringLiteral("Copy the row's cells, tab-separated (Ctrl+C)"),
      std::nullopt, &TForm1::CopyRow);
  add(QStringLiteral("Copy c&allsign"), QStringLiteral("Copy the callsign"), NoCallsignReason(row),
      &TForm1::CopyCallsign);
  add(QStringLiteral("Copy &locator"), QStringLiteral("Copy the grid locator"),
      NoLocatorReason(row), &TForm1::CopyLocator);
  menu_->addSeparator();
  add(QStringLiteral("&Show on map"),
      QStringLiteral("Write spotdeskdata.js as Create Js does, then show this station on the map"),
      NoCallsignReason(row), &TForm1::ShowRowOnMap);
  add(QStringLiteral("&Who is near"),
      QStringLiteral("Write spotdeskdata.js, then list on the map the stations within %1 km")
          .arg(kNearKm),
      NoLocatorReason(row), &TForm1::ShowNearOnMap);
  // Returns at once, so what the actions need is captured by value, apart from the form.
  menu_->popup(global);
}

}  // namespace quarnel
