// The grid's row actions: a row shown on the map by double-click, Enter or
// its menu, the menu by mouse or key with what a row cannot do disabled and
// why, cells copied; and what a shaded date tells a screen reader.

#include <QAccessible>
#include <QAccessibleTableInterface>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QUrl>
#include <QUrlQuery>
#include <QtTest>

#include "map_page.h"
#include "window_fixture.h"

namespace {

// Row 4 has no locator, row 5 no callsign (a blank one: a short first
// column is dropped as the extract's clutter).
const QByteArray kExtract =
    "Callsign\tName\tSuburb\tLocator\tLicence\tLast updated\tVK3XYZ Dist/Bearing\r\n"
    "VK3ABC\tJo Bloggs\tGlen Waverley VIC\tQF22le\tx\t12-Mar-2010 14:30\t12 km @ 56 deg\r\n"
    "VK3XYZ\tHome Station\tBox Hill VIC\tQF22mf\tx\t01-Dec-2026 06:00\t0 km @ 0 deg\r\n"
    "VK2DEF\tAl Smith\tPenrith NSW\tQF56\tx\t02-Feb-2026 10:00\t700 km @ 40 deg\r\n"
    "VK4NOL\tNo Locator\tCairns QLD\t \tx\t12-Mar-2010 14:30\t1 km @ 1 deg\r\n"
    "     \tNo Call\tHobart TAS\tQE37\tx\t12-Mar-2010 14:30\t1 km @ 1 deg\r\n";

// A fixed time, so that the shades don't depend on the day the test runs. Against 15-Dec-2026, row
// 2's 01-Dec-2026 is two weeks old, row 3's 02-Feb-2026 over ten months, and row 4's 12-Mar-2010
// years.
const quarnel::DateTimeParts kNow{2026, 12, 15, 12, 0, 0, 0, 2};

// Null both when the grid has no such menu and when the menu is there but hidden, so the same call
// also checks that a menu has closed.
QMenu* OpenMenu(TForm1& form) {
  auto* menu = form.StringGrid1->findChild<QMenu*>(QStringLiteral("RowMenu"));
  return menu != nullptr && menu->isVisible() ? menu : nullptr;
}

// The first item whose text begins with start, or null. Only the start is compared because a
// disabled item's text also holds its reason, and the mnemonic's & is dropped from a copy, not
// from the item.
QAction* Item(QMenu* menu, const QString& start) {
  for (QAction* action : menu->actions())
    if (action->text().remove('&').startsWith(start)) return action;
  return nullptr;
}

}  // namespace

// Each test makes its own window as a local, after init has written the extract, so the window is
// gone before cleanup takes the fixture down. Rows count from the heading as row 0: row 3 is
// VK2DEF.
class RowActionsTest : public QObject {
  Q_OBJECT

  WindowFixture f_;
  // The environment as it was before a test changed it. Null means there is nothing to put back:
  // the test left the variable alone, or it was not set.
  QByteArray path_;
  QByteArray browser_;

 private slots:
  void init() {
    f_.SetUp();
    WriteAll("spotdesk.txt", kExtract);
  }
  // The environment is put back here and not at a test's end, because a failed check returns from
  // the test early and cleanup still runs.
  void cleanup() {
    if (!path_.isNull()) qputenv("PATH", path_);
    if (!browser_.isNull()) qputenv("BROWSER", browser_);
    // Null again, or the next test, which may change nothing, would have these values put back as
    // its own.
    path_ = browser_ = {};
    quarnel::SetMapPageOverride({});
    f_.TearDown();
  }

  // A stand-in browser on PATH records the URL it is given.
  void showOnMap_data() {
    QTest::addColumn<QString>("way");
    QTest::addColumn<int>("row");
    QTest::addColumn<QStringList>("focus");  // the query's items after data
    // The station by its callsign and locator: a callsign may be listed more than once.
    const QStringList select{"select=VK2DEF", "at=QF56"};
    // Who is near asks by the locator alone, so no callsign is expected in the query.
    const QStringList near{"near=QF56", "km=500"};
    QTest::newRow("double-click") << "double-click" << 3 << select;
    QTest::newRow("Return") << "Return" << 3 << select;
    QTest::newRow("Enter") << "Enter" << 3 << select;
    // For the menu, the way is the letter typed once the menu is open.
    QTest::newRow("menu's Show on map") << "S" << 3 << select;
    QTest::newRow("menu's Who is near") << "W" << 3 << near;
    // The locator as the data file writes it, upper-cased.
    QTest::newRow("Enter, locator in lower case")
        << "Enter" << 1 << QStringList{"select=VK3ABC", "at=QF22LE"};
    // Row 4's locator in the file is a single space. It counts as none, and the query is expected
    // to leave out "at" altogether.
    QTest::newRow("Enter, no locator") << "Enter" << 4 << QStringList{"select=VK4NOL"};
  }

  // PATH is cut down to a folder holding one script, the row is shown in the way under test, and
  // the URL the script wrote to its log is then taken apart.
  void showOnMap() {
    QFETCH(QString, way);
    QFETCH(int, row);
    QFETCH(QStringList, focus);
#ifdef _WIN32
    QSKIP("a stand-in for xdg's browser; windows_show_map_tests registers one the Windows way");
#endif
    QVERIFY(QDir().mkpath("bin"));
    WriteAll("index.html", "<!doctype html>");
    const QString log = QDir::current().absoluteFilePath("browser.log");
    // A log left by an earlier data row would end the wait below at once, with the wrong URL.
    QFile::remove(log);
    // One argument to a line. The log's path is absolute, so it doesn't matter which folder the
    // script is started in.
    WriteAll("bin/x-www-browser",
             "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + QFile::encodeName(log) + "'\n");
    // Without the execute permission the script could not be started as a program.
    QFile::setPermissions("bin/x-www-browser",
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // Both are saved before either is changed, for cleanup to put back.
    path_ = qgetenv("PATH");
    browser_ = qgetenv("BROWSER");
    qputenv("PATH", QFile::encodeName(QDir::current().absoluteFilePath("bin")));
    // A BROWSER set by whoever runs the test could name a real browser in place of the script.
    qunsetenv("BROWSER");
    quarnel::SetMapPageOverride(QDir::current().absoluteFilePath("index.html"));

    TForm1 form;
    WindowFixture::Start(form);
    form.SelectRow(row);
    form.StringGrid1->setFocus();
    QTableView* grid = form.StringGrid1;
    if (way == "double-click") {
      // visualRect is in the viewport's coordinates, so the mouse events go to the viewport and
      // not to the grid around it.
      const QPoint cell = grid->visualRect(grid->model()->index(row, 1)).center();
      // QTest's double-click on a widget is the double-click event alone:
      // the presses and releases a real one comes with are sent around it.
      QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell);
      QTest::mousePress(grid->viewport(), Qt::LeftButton, {}, cell);
      QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell);
      QTest::mouseRelease(grid->viewport(), Qt::LeftButton, {}, cell);
    } else if (way == "Return" || way == "Enter") {
      // Qt tells the main Return key from the keypad's Enter, so each has its own data row.
      QTest::keyClick(grid, way == "Return" ? Qt::Key_Return : Qt::Key_Enter);
    } else {
      QTest::keyClick(grid, Qt::Key_Menu);
      QMenu* menu = OpenMenu(form);
      QVERIFY(menu != nullptr);
      QTest::keyClick(menu, way.at(0).toLatin1());
    }
    // The script runs as a process of its own and may write its log after the key or click has
    // returned, so the log is polled for up to five seconds.
    QTRY_VERIFY_WITH_TIMEOUT(!ReadAll(log).isEmpty(), 5000);

    QVERIFY2(f_.boxes.isEmpty(), qPrintable(f_.boxes.value(0).text));
    QVERIFY(ReadAll("spotdeskdata.js").startsWith("r=new Array("));
    // trimmed takes off the newline that the script's printf adds.
    const QUrl opened(QString::fromUtf8(ReadAll(log).trimmed()));
    QCOMPARE(opened.toLocalFile(), QDir::current().absoluteFilePath("index.html"));
    const QList<QPair<QString, QString>> items = QUrlQuery(opened).queryItems();
    QCOMPARE(items.value(0).first, QStringLiteral("data"));
    // The data item is itself a file URL, percent-encoded inside the query, so it is decoded in
    // full before it is parsed as a URL.
    QCOMPARE(QUrl(QUrlQuery(opened).queryItemValue("data", QUrl::FullyDecoded)).toLocalFile(),
             QDir::current().absoluteFilePath("spotdeskdata.js"));
    QStringList rest;
    // From 1, as item 0 is the data file checked above. The pair select and VK2DEF becomes
    // "select=VK2DEF", and the order of the items counts in the comparison.
    for (qsizetype i = 1; i < items.size(); ++i) rest << items[i].first + '=' + items[i].second;
    QVERIFY2(rest == focus, qPrintable(rest.join(" ")));
  }

  // Errors reach the one error box.
  void aFailedShowOnMapIsReported() {
#ifdef _WIN32
    QSKIP("Windows finds its browser in the registry, not on PATH");
#endif
    quarnel::SetMapPageOverride(QDir::current().absoluteFilePath("index.html"));
    WriteAll("index.html", "<!doctype html>");
    path_ = qgetenv("PATH");
    browser_ = qgetenv("BROWSER");
    // The test makes no folder of this name, so no browser can be found through PATH.
    qputenv("PATH", QFile::encodeName(QDir::current().absoluteFilePath("no-bin")));
    qunsetenv("BROWSER");
    TForm1 form;
    WindowFixture::Start(form);
    form.SelectRow(1);
    QTest::keyClick(form.StringGrid1, Qt::Key_Return);
    QCOMPARE(f_.boxes.size(), 1);
    QVERIFY2(f_.boxes[0].text.contains("No web browser"), qPrintable(f_.boxes[0].text));
  }

  // Each way opens the menu for its row: the mouse's under it, a key's at
  // the current row's cell.
  void theMenuOpens_data() {
    QTest::addColumn<QString>("way");
    QTest::addColumn<int>("row");
    // Row 2 is clicked while row 3 is selected, so a menu opened for the selection and not for the
    // row under the mouse would fail.
    QTest::newRow("right click") << "right click" << 2;
    QTest::newRow("Menu key") << "Menu" << 3;
    QTest::newRow("Shift+F10") << "Shift+F10" << 3;
  }

  void theMenuOpens() {
    QFETCH(QString, way);
    QFETCH(int, row);
    TForm1 form;
    WindowFixture::Start(form);
    form.SelectRow(3);
    QTableView* grid = form.StringGrid1;
    grid->setFocus();
    // Where a key should open the menu, in screen coordinates like the position of a popup. A
    // right click replaces it with its own point.
    QPoint at = grid->viewport()->mapToGlobal(grid->visualRect(grid->currentIndex()).center());
    if (way == "right click") {
      // Through the window, which makes the click a menu request.
      const QPoint click = grid->visualRect(grid->model()->index(row, 2)).topLeft() + QPoint(5, 5);
      at = grid->viewport()->mapToGlobal(click);
      // The window takes the click in its own coordinates, so the point is mapped from the
      // viewport to the form.
      QTest::mouseClick(form.windowHandle(), Qt::RightButton, {},
                        grid->viewport()->mapTo(&form, click));
    } else {
      QTest::keyClick(grid, way == "Menu" ? Qt::Key_Menu : Qt::Key_F10,
                      way == "Menu" ? Qt::NoModifier : Qt::ShiftModifier);
    }
    QMenu* menu = OpenMenu(form);
    QVERIFY(menu != nullptr);
    QCOMPARE(menu->accessibleName(), QStringLiteral("Row %1").arg(row));
    QCOMPARE(menu->pos(), at);
    QTest::keyClick(menu, Qt::Key_Escape);
    QVERIFY(OpenMenu(form) == nullptr);
  }

  void whatARowCannotDoIsDisabledWithAReason_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("no_call");  // the reason, or empty where it can
    QTest::addColumn<QString>("no_locator");
    QTest::newRow("a full row") << 1 << ""
                                << "";
    QTest::newRow("the heading row") << 0 << "the heading row has no station"
                                     << "the heading row has no station";
    QTest::newRow("no locator") << 4 << ""
                                << "this row has no locator";
    // Who is near needs only the locator, so it stays enabled on a row without a callsign.
    QTest::newRow("no callsign") << 5 << "this row has no callsign"
                                 << "";
  }

  void whatARowCannotDoIsDisabledWithAReason() {
    QFETCH(int, row);
    QFETCH(QString, no_call);
    QFETCH(QString, no_locator);
    TForm1 form;
    WindowFixture::Start(form);
    form.SelectRow(row);
    QTest::keyClick(form.StringGrid1, Qt::Key_Menu);
    QMenu* menu = OpenMenu(form);
    QVERIFY(menu != nullptr);
    // Each item with the reason expected to disable it, empty where it should be enabled. Copy row
    // has none on any row, the heading included.
    const std::pair<const char*, QString> items[] = {{"Copy row", QString()},
                                                     {"Copy callsign", no_call},
                                                     {"Show on map", no_call},
                                                     {"Copy locator", no_locator},
                                                     {"Who is near", no_locator}};
    for (const auto& [text, reason] : items) {
      QAction* action = Item(menu, QString::fromLatin1(text));
      QVERIFY2(action != nullptr, text);
      QCOMPARE(action->isEnabled(), reason.isEmpty());
      if (!reason.isEmpty()) {
        QVERIFY2(action->text().contains(reason), qPrintable(action->text()));
        QVERIFY2(action->statusTip().contains(reason), qPrintable(action->statusTip()));
      }
    }
    // Neither Enter nor a double-click acts on a row that cannot be shown.
    if (!no_call.isEmpty()) {
      // The menu is closed first, so that Return is pressed on the grid with no popup open. Rows
      // with a callsign skip this, since Return would go on to show them on the map.
      QTest::keyClick(menu, Qt::Key_Escape);
      QTest::keyClick(form.StringGrid1, Qt::Key_Return);
      QVERIFY2(f_.boxes.isEmpty(), qPrintable(f_.boxes.value(0).text));
    }
  }

  void theMenuCopies_data() {
    QTest::addColumn<char>("key");
    QTest::addColumn<QString>("copied");
    // The row is copied as the grid shows it: the Licence column's "x" is left out, and "700 km @
    // 40 deg" becomes two cells, "700 km" and "40°".
    QTest::newRow("Copy row, as Ctrl+C")
        << 'c'
        << QString::fromUtf8("VK2DEF\tAl Smith\tPenrith NSW\tQF56\t02-Feb-2026 10:00\t700 km\t40°");
    QTest::newRow("Copy callsign") << 'a' << "VK2DEF";
    QTest::newRow("Copy locator") << 'l' << "QF56";
  }

  void theMenuCopies() {
    QFETCH(char, key);
    QFETCH(QString, copied);
    TForm1 form;
    WindowFixture::Start(form);
    form.SelectRow(3);
    // A known text first, so that a copy that did nothing can't pass on what an earlier data row
    // left in the clipboard.
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    QTest::keyClick(form.StringGrid1, Qt::Key_F10, Qt::ShiftModifier);
    QMenu* menu = OpenMenu(form);
    QVERIFY(menu != nullptr);
    QTest::keyClick(menu, key);
    QCOMPARE(QGuiApplication::clipboard()->text(), copied);
    QVERIFY2(f_.boxes.isEmpty(), qPrintable(f_.boxes.value(0).text));
  }

  // A screen reader is told what a date's shade means, under the window the
  // radio buttons chose; an unshaded cell tells nothing.
  void shadedDatesTellWhatTheirShadeMeans() {
    TForm1 form;
    // Set before the window starts, so that the list is shaded by this clock from the first.
    form.SetClock([] { return kNow; });
    WindowFixture::Start(form);
    QAccessibleInterface* grid = QAccessible::queryAccessibleInterface(form.StringGrid1);
    QVERIFY(grid != nullptr && grid->tableInterface() != nullptr);
    // A missing cell gives "no cell" and not an empty text, which would pass for an unshaded cell.
    // Column 4 is Last updated, as Licence has no column in the grid.
    const auto told = [grid](int row, int column) {
      QAccessibleInterface* cell = grid->tableInterface()->cellAt(row, column);
      return cell != nullptr ? cell->text(QAccessible::Description) : QStringLiteral("no cell");
    };
    QCOMPARE(told(2, 4), QStringLiteral("Updated within 6 months"));
    QCOMPARE(told(3, 4), QStringLiteral("Not updated within 6 months"));
    QCOMPARE(told(1, 4), QString());  // row 1 is not shaded
    QCOMPARE(told(2, 3), QString());
    // Those who keep what they were told learn that it changed.
    QSignalSpy changed(form.StringGrid1->model(), &QAbstractItemModel::dataChanged);
    QTest::mouseClick(form.RadioButton2, Qt::LeftButton);
    QCOMPARE(changed.size(), 1);
    // The signal's third argument lists the roles that changed. The description must be named
    // there, not only the colour.
    QVERIFY(changed[0][2].value<QList<int>>().contains(Qt::AccessibleDescriptionRole));
    // The same date as before, now on the other side: over ten months old is outside 6 months but
    // within 12.
    QCOMPARE(told(3, 4), QStringLiteral("Updated within 12 months"));
    QCOMPARE(told(4, 4), QStringLiteral("Not updated within 12 months"));
    QVERIFY2(f_.boxes.isEmpty(), qPrintable(f_.boxes.value(0).text));
  }
};

// Makes the QApplication the widgets need and runs the private slots. The moc include after it is
// needed because a Q_OBJECT class is defined in this source file.
QTEST_MAIN(RowActionsTest)
#include "row_actions_test.moc"
