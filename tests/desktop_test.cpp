// The window as a desktop application: started on an extract by path, the
// map shown in a browser, read by a screen reader, rows copied; and the
// program's command line run for real.

#include <QAccessible>
#include <QClipboard>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>
#include <QUrlQuery>
#include <QtTest>

#include "desktop/command_line.h"
#include "desktop/extract_location.h"
#include "map_page.h"
#include "window_fixture.h"

namespace {

// A heading and three stations. The heading counts as row 0, so the tests expect 4 rows and "new
// Array(4)", but "3 stations" on the map page. Two suburbs contain "VIC" and the third does not,
// which the find test relies on.
const QByteArray kExtract =
    "Callsign\tName\tSuburb\tLocator\tLicence\tLast updated\tVK3XYZ Dist/Bearing\r\n"
    "VK3ABC\tJo Bloggs\tGlen Waverley VIC\tQF22le\tx\t12-Mar-2010 14:30\t12 km @ 56 deg\r\n"
    "VK3XYZ\tHome Station\tBox Hill VIC\tQF22mf\tx\t01-Dec-2026 06:00\t0 km @ 0 deg\r\n"
    "VK2DEF\tAl Smith\tPenrith NSW\tQF56\tx\t02-Feb-2025 10:00\tApprox: 700 km @ 40 deg\r\n";

quarnel::ExtractLocation At(const QString& path) {
  return quarnel::LocateExtract(quarnel::CorePath(path));
}

// What a screen reader is told a control is called, and about it.
QString name(QWidget* w) {
  // Asks Qt's accessibility layer and not the widget's own property, so a name that Qt derives,
  // such as from a buddy label or a button's text, counts as well.
  return QAccessible::queryAccessibleInterface(w)->text(QAccessible::Name);
}
QString description(QWidget* w) {
  return QAccessible::queryAccessibleInterface(w)->text(QAccessible::Description);
}

}  // namespace

// Drives a real TForm1 in each window test. f_ records the message boxes, the terminations and the
// exit code, so a test reads there what the user would have met.
class DesktopTest : public QObject {
  Q_OBJECT

  WindowFixture f_;

 private slots:
  // Qt Test calls init() and cleanup() around every data row, not just every test function, so f_
  // is set up anew for each row.
  void init() { f_.SetUp(); }
  void cleanup() {
    f_.TearDown();
    // QVERIFY and QCOMPARE return from a test when they fail, but cleanup() still runs. Clearing
    // the handler here matters because one of them holds a reference to a local variable of its
    // test, which is gone by then.
    quarnel::SetFileChooserHandler(nullptr);
  }

  void extractByPath_data() {
    QTest::addColumn<QString>("argument");  // relative to the current folder
    QTest::addColumn<int>("rows");          // -1: the start ends with a box
    QTest::addColumn<QString>("script");    // where Create Js writes
    QTest::newRow("a file of another name")
        << "Downloads/spotdesk (1).txt" << 4 << "Downloads/spotdeskdata.js";
    // A folder stands for the spotdesk.txt inside it; the row "empty" has the folder but not the
    // file.
    QTest::newRow("a folder") << "Downloads" << 4 << "Downloads/spotdeskdata.js";
    QTest::newRow("a missing path") << "Downloads/gone.txt" << -1 << "";
    // The box quotes the name as the system spells it.
    QTest::newRow("a missing path beyond ASCII")
        << QString::fromUtf8("Downloads/J\u00fcrgen \u20ac.txt") << -1 << "";
    QTest::newRow("a folder without spotdesk.txt") << "empty" << -1 << "";
  }

  void extractByPath() {
    QFETCH(QString, argument);
    QFETCH(int, rows);
    QFETCH(QString, script);
    QVERIFY(QDir().mkpath("Downloads") && QDir().mkpath("empty"));
    WriteAll("Downloads/spotdesk (1).txt", kExtract);
    WriteAll("Downloads/spotdesk.txt", kExtract);
    TForm1 form;
    form.SetStartOptions(At(argument), false);
    WindowFixture::Start(form);
    if (rows < 0) {
      QCOMPARE(f_.boxes.size(), 1);
      // The box names the absolute path with the system's own separators, so the relative argument
      // is converted in the same way. The comparison stops at the name, without a closing quote,
      // because more of the path may follow it when a folder was given.
      const QString named = QDir::toNativeSeparators(QDir::current().absoluteFilePath(argument));
      QVERIFY2(f_.boxes[0].text.startsWith("Could not open the Spotdesk extract \"" + named),
               qPrintable(f_.boxes[0].text));
      QCOMPARE(f_.boxes[0].caption, QStringLiteral("Startup Error"));
      QCOMPARE(f_.terminations, 1);
      QCOMPARE(f_.exit_code, 1);
      // The window is closed before the check, so that settings written on closing would be
      // noticed too.
      form.close();
      QVERIFY(!QFile::exists(f_.IniPath()));  // settings untouched
      return;
    }
    QVERIFY2(f_.boxes.isEmpty(), qPrintable(f_.boxes.value(0).text));
    QCOMPARE(form.Table().RowCounter(), rows);
    QTest::mouseClick(form.Button5, Qt::LeftButton);
    // The script goes beside the extract that was loaded. The next line makes sure that no copy
    // lands in the current folder, which is a different one here.
    QVERIFY(ReadAll(script).startsWith("r=new Array(4);"));
    QVERIFY(!QFile::exists("spotdeskdata.js"));
  }

  void menuStartAsksForTheExtract() {
    QVERIFY(QDir().mkpath("Downloads"));
    WriteAll("Downloads/spotdesk (1).txt", kExtract);
    QString offered;
    // Takes the place of the file dialog: it notes the folder the dialog would open in and answers
    // with the user's choice. The current folder holds no spotdesk.txt, so the four rows can only
    // come from the chosen file.
    quarnel::SetFileChooserHandler([&](const QString& start) -> std::optional<QString> {
      offered = start;
      return QDir::current().absoluteFilePath("Downloads/spotdesk (1).txt");
    });
    TForm1 form;
    // No path is given, and true asks for the file dialog.
    form.SetStartOptions(quarnel::LocateExtract(std::nullopt), true);
    WindowFixture::Start(form);
    QVERIFY(f_.boxes.isEmpty());
    QVERIFY(!offered.isEmpty() && QDir(offered).exists());
    QCOMPARE(form.Table().RowCounter(), 4);
    QTest::mouseClick(form.Button5, Qt::LeftButton);
    QVERIFY(QFile::exists("Downloads/spotdeskdata.js"));
  }

  void cancellingTheChoiceEndsWithoutSettings() {
    // An empty optional is the user's cancel. It ends the program with status 0 and no box,
    // whereas a path that cannot be opened ends it with 1.
    quarnel::SetFileChooserHandler([](const QString&) { return std::optional<QString>(); });
    TForm1 form;
    form.SetStartOptions(quarnel::LocateExtract(std::nullopt), true);
    WindowFixture::Start(form);
    QVERIFY(f_.boxes.isEmpty());
    QCOMPARE(f_.terminations, 1);
    QCOMPARE(f_.exit_code, 0);
    form.close();
    QVERIFY(!QFile::exists(f_.IniPath()));
  }

  // A stand-in browser on PATH records what it is given; then the real map
  // page, where it has been built, is opened on that URL in Chromium.
  void showMapWritesTheScriptAndOpensThePageOnIt() {
#ifdef _WIN32
    QSKIP("a stand-in for xdg's browser; windows_show_map_tests registers one the Windows way");
#endif
    WriteAll("spotdesk.txt", kExtract);
    QVERIFY(QDir().mkpath("bin") && QDir().mkpath("page"));
    const QString built_page = QStringLiteral(QUARNEL_BUILD_MAP_PAGE);
    // The placeholder page lets the URL be checked even where the real page has not been built;
    // the part with Chromium is skipped then.
    if (QFile::exists(built_page))
      QVERIFY(QFile::copy(built_page, "page/index.html"));
    else
      WriteAll("page/index.html", "<!doctype html>");
    const QString log = QDir::current().absoluteFilePath("browser.log");
    // Writes each argument on a line of its own. The script gets by with the narrow PATH set
    // below, since /bin/sh is named in full and printf is built into the usual shells.
    WriteAll("bin/x-www-browser",
             "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + QFile::encodeName(log) + "'\n");
    QFile::setPermissions("bin/x-www-browser",
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QByteArray path = qgetenv("PATH");
    const QByteArray browser = qgetenv("BROWSER");
    qputenv("PATH", QFile::encodeName(QDir::current().absoluteFilePath("bin")));
    qunsetenv("BROWSER");
    quarnel::SetMapPageOverride(QDir::current().absoluteFilePath("page/index.html"));

    TForm1 form;
    WindowFixture::Start(form);
    QTest::mouseClick(form.Button6, Qt::LeftButton);
    // The button's click does not wait for the browser. The shell also creates the log before
    // printf fills it, so this wait for the file is followed by a second one for its contents.
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(log), 5000);
    // Put back before the checks that follow, since a failing one returns from the function; the
    // search for Chromium further down needs the real PATH as well.
    qputenv("PATH", path);
    // A null value means that BROWSER was not set at all, and putting it back would leave an empty
    // variable behind.
    if (!browser.isNull()) qputenv("BROWSER", browser);
    quarnel::SetMapPageOverride({});

    QVERIFY2(f_.boxes.isEmpty(), qPrintable(f_.boxes.value(0).text));
    QVERIFY(ReadAll("spotdeskdata.js").startsWith("r=new Array(4);"));
    QTRY_VERIFY(!ReadAll(log).isEmpty());
    const QUrl opened(QString::fromUtf8(ReadAll(log).trimmed()));
    QCOMPARE(opened.toLocalFile(), QDir::current().absoluteFilePath("page/index.html"));
    // The script's address is itself a file URL, percent-encoded inside the page's query. It must
    // be decoded in full, "%3A" to ":" and "%2F" to "/", before it can be parsed as a URL.
    const QUrl data(QUrlQuery(opened).queryItemValue("data", QUrl::FullyDecoded));
    QCOMPARE(data.toLocalFile(), QDir::current().absoluteFilePath("spotdeskdata.js"));

    const QString chromium = QStandardPaths::findExecutable(QStringLiteral("chromium"));
    // The script and the URL have been checked by this point; what is left is whether the real
    // page can read the script.
    if (!QFile::exists(built_page) || chromium.isEmpty())
      QSKIP("no built map page or no Chromium to open it in");
    QProcess chrome;
    // A profile of its own keeps the run apart from the user's browser. The virtual time budget
    // gives the page's scripts time to finish before --dump-dom prints the resulting document to
    // standard output.
    chrome.start(
        chromium,
        {"--headless", "--no-sandbox", "--disable-gpu", "--no-first-run",
         "--disable-background-networking", "--disable-component-update", "--disable-sync",
         "--user-data-dir=" + QDir::current().absoluteFilePath("profile"),
         "--virtual-time-budget=5000", "--dump-dom", QString::fromUtf8(ReadAll(log).trimmed())});
    QVERIFY(chrome.waitForFinished(60000));
    const QString page = QString::fromUtf8(chrome.readAllStandardOutput());
    QVERIFY2(
        page.contains("3 stations from " + QDir::current().absoluteFilePath("spotdeskdata.js")),
        qPrintable(page.left(2000)));
  }

  void screenReadersFindANameForEveryControl() {
    TForm1 form;
    // Shown without WindowFixture::Start, as the names do not depend on an extract and none is
    // written here.
    form.show();
    QCOMPARE(name(form.Edit1), QStringLiteral("Entry Count"));
    QCOMPARE(name(form.Edit2), QStringLiteral("Callsign"));
    QCOMPARE(name(form.Edit3), QStringLiteral("Grid search"));
    QCOMPARE(description(form.Edit2), form.Edit2->toolTip());
    QCOMPARE(description(form.Edit3), form.Edit3->toolTip());
    // The casts give the list one element type, which the loop needs: pointers to different widget
    // classes would not deduce to a common one.
    for (QWidget* control :
         {static_cast<QWidget*>(form.StringGrid1), static_cast<QWidget*>(form.Button1),
          static_cast<QWidget*>(form.CheckBox1), static_cast<QWidget*>(form.RadioButton2),
          static_cast<QWidget*>(form.Button6)})
      QVERIFY2(!name(control).isEmpty(), control->objectName().toLatin1());
  }

  // The find box's controls have names, and what a find comes to is the
  // description of the box the reader is in, and of the label. (Whether it
  // is announced takes a screen reader: offscreen, Qt sends no accessibility
  // events.)
  void screenReadersHearWhatAFindCameTo() {
    WriteAll("spotdesk.txt", kExtract);
    TForm1 form;
    WindowFixture::Start(form);
    QCOMPARE(name(form.Edit4), QStringLiteral("Find"));
    QCOMPARE(name(form.Label8), QStringLiteral("Find result"));
    QCOMPARE(name(form.Panel1), QStringLiteral("Find box"));
    // Kept for later, because the same text has to return once the search text changes.
    const QString help = description(form.Edit4);
    QVERIFY2(help.startsWith("Enter or F3 selects the next entry"), qPrintable(help));

    // The key goes to the form and not to the find box, as the shortcut belongs to the whole
    // window.
    QTest::keyClick(&form, Qt::Key_F, Qt::ControlModifier);
    form.Edit4->setText(QStringLiteral("nowhere"));
    QTest::keyClick(form.Edit4, Qt::Key_Return);
    QCOMPARE(description(form.Edit4), QStringLiteral("Not found"));
    QCOMPARE(description(form.Label8), QStringLiteral("Not found"));
    form.Edit4->setText(QStringLiteral("vic"));  // a new text: the help again
    QCOMPARE(description(form.Edit4), help);
    QCOMPARE(description(form.Label8), QString());
    // "vic" matches "VIC", so case is ignored, and the first hit is VK3ABC in row 1, just below
    // the heading.
    QTest::keyClick(form.Edit4, Qt::Key_F3);
    QCOMPARE(description(form.Edit4), QStringLiteral("Row 1"));
    // The first of these two presses reaches VK3XYZ in row 2. Row 3 is in NSW, so the second finds
    // nothing further down and starts again from the top.
    QTest::keyClick(form.Edit4, Qt::Key_F3);
    QTest::keyClick(form.Edit4, Qt::Key_F3);
    QCOMPARE(description(form.Edit4), QStringLiteral("Wrapped to the top"));
    QCOMPARE(description(form.Label8), QStringLiteral("Wrapped to the top"));
  }

  // Screen readers take the boxes for alerts and read their caption and text.
  void boxesAreAlertsWithTheirTexts() {
    const auto box = quarnel::MakeMessageBox(
        {QStringLiteral("File access denied."), quarnel::kApplicationTitle, QMessageBox::Critical},
        nullptr);
    // show() returns at once, where exec() would wait for an answer that nobody gives.
    box->show();
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(box.get());
    QVERIFY(face != nullptr);
    QCOMPARE(face->role(), QAccessible::AlertMessage);
    QCOMPARE(face->text(QAccessible::Name), quarnel::kApplicationTitle);
    QCOMPARE(face->text(QAccessible::Description), QStringLiteral("File access denied."));
    box->close();
  }

  void ctrlCCopiesTheCurrentRow() {
    WriteAll("spotdesk.txt", kExtract);
    TForm1 form;
    WindowFixture::Start(form);
    // Row 0 is the heading, so row 3 is VK2DEF.
    form.SelectRow(3);
    form.StringGrid1->setFocus();
    QTest::keyClick(form.StringGrid1, Qt::Key_C, Qt::ControlModifier);
    // The copy follows the grid and not the file: the licence column with its "x" is left out, and
    // "Approx: 700 km @ 40 deg" is split into a distance and a bearing, without "Approx:" and with
    // a degree sign. Tabs keep the cells apart.
    QCOMPARE(
        QGuiApplication::clipboard()->text(),
        QString::fromUtf8("VK2DEF\tAl Smith\tPenrith NSW\tQF56\t02-Feb-2025 10:00\t700 km\t40°"));
  }

  // Read before anything needs a display: without one, usage errors keep
  // their status, start-up errors go to standard error and the window says
  // that it needs one, none of them aborting.
  void commandLine_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<bool>("display");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("out");  // the start of standard output
    QTest::addColumn<QString>("err");  // what standard error says
    QTest::newRow("help") << QStringList{"--help"} << true << 0
                          << "Usage: quarnel [OPTION]... [PATH]"
                          << "";
    QTest::newRow("-h without a display") << QStringList{"-h"} << false << 0 << "Usage: quarnel"
                                          << "";
    // Just the start of the output is compared, so the row need not change with the version
    // number.
    QTest::newRow("version") << QStringList{"--version"} << true << 0 << "quarnel "
                             << "";
    QTest::newRow("unknown option") << QStringList{"--bogus"} << true << 2 << ""
                                    << "quarnel: unrecognized option '--bogus'\nUsage: quarnel";
    QTest::newRow("two paths") << QStringList{"a", "b"} << true << 2 << ""
                               << "quarnel: extra operand 'b'\nUsage: quarnel";
    // "-platform xcb" asks for a platform that needs a display, yet the usage error must still
    // come first and keep its status 2.
    QTest::newRow("unknown option without a display")
        << QStringList{"-platform", "xcb", "--bogus"} << false << 2 << ""
        << "quarnel: unrecognized option '--bogus'\nUsage: quarnel";
    QTest::newRow("two paths without a display") << QStringList{"a", "b"} << false << 2 << ""
                                                 << "quarnel: extra operand 'b'\nUsage: quarnel";
    QTest::newRow("missing path without a display")
        << QStringList{"/no/such/file.txt"} << false << 1 << ""
        << "quarnel: Could not open the Spotdesk extract \"/no/such/file.txt\": File not found";
    // Reading this device would never come to an end, so it has to be refused for what it is
    // before its contents are read.
    QTest::newRow("device without a display") << QStringList{"/dev/zero"} << false << 1 << ""
                                              << "quarnel: '/dev/zero' is not a regular file\n";
    QTest::newRow("window without a display")
        << QStringList{} << false << 1 << ""
        << "quarnel: cannot show the window without a display: neither DISPLAY nor "
           "WAYLAND_DISPLAY is set\n";
    QTest::newRow("window on a display that is not there")
        << QStringList{"-platform", "xcb", "-display", ":2147483"} << false << 1 << ""
        << "quarnel: cannot show the window: no display could be opened\n";
  }

  void commandLine() {
    QFETCH(QStringList, args);
    QFETCH(bool, display);
    QFETCH(int, status);
    QFETCH(QString, out);
    QFETCH(QString, err);
#ifdef _WIN32
    // The rows without a display depend on environment variables that have no such effect on
    // Windows.
    if (!display) QSKIP("a Windows session always has its desktop");
#endif
    // The program inherits the current folder and finds this extract there, so the window rows
    // fail for want of a display and not of a file.
    WriteAll("spotdesk.txt", kExtract);
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // QT_QPA_PLATFORM has to go as well: a value such as "offscreen" would let the window open
    // without a display, and the row that expects an error would run on until the timeout.
    if (!display) {
      environment.remove("DISPLAY");
      environment.remove("WAYLAND_DISPLAY");
      environment.remove("QT_QPA_PLATFORM");
    }
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(QUARNEL_BINARY), args);
    // This also fails if the program could not be started at all.
    QVERIFY(program.waitForFinished(10000));
    // An abort counts as a crash exit, for which the exit code means nothing, so the status is
    // checked first.
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), status);
    const QString got_out = QString::fromUtf8(program.readAllStandardOutput());
    // Windows' C library ends lines with CR LF.
    const QString got_err = QString::fromUtf8(program.readAllStandardError()).remove('\r');
    // An empty expectation is strict here: standard output must then have nothing on it.
    QVERIFY2(out.isEmpty() ? got_out.isEmpty() : got_out.startsWith(out), qPrintable(got_out));
    // Standard error is judged more loosely, since the toolkit may print warnings of its own
    // there. With nothing expected, it is enough that "quarnel" does not appear; otherwise the
    // message may stand anywhere in the text.
    QVERIFY2(err.isEmpty() ? !got_err.contains("quarnel") : got_err.contains(err),
             qPrintable(got_err));
  }
};

QTEST_MAIN(DesktopTest)
#include "desktop_test.moc"
