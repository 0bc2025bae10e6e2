// Damaged and hostile input through the real window: the program shows a
// clear error or carries on, never crashes or hangs, and no good file is
// damaged.

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QtTest>

#include <cerrno>
#include <memory>

#ifndef _WIN32
#include "file_size_limit.h"
#endif
#include "desktop/extract_location.h"
#include "special_files.h"
#include "table/extract_preload.h"
#include "window_fixture.h"

using quarnel::MessageBoxRequest;

namespace {

const QByteArray kHeading =
    "Callsign\tName\tSuburb\tLocator\tLicence\tLast updated\tVK3XYZ Dist/Bearing\r\n";
const QByteArray kEntry =
    "VK3ABC\tJo Bloggs\tGlen Waverley VIC\tQF22le\tx\t12-Mar-2010 14:30\t12 km @ 56 deg\r\n";

QByteArray Garbage(qsizetype size, quint32 seed) {
  QByteArray bytes(size, Qt::Uninitialized);
  QRandomGenerator random(seed);
  for (char& c : bytes) c = static_cast<char>(random.bounded(256));
  return bytes;
}

}  // namespace

class BadInputTest : public QObject {
  Q_OBJECT

  WindowFixture f_;

 private:
  // Starts the window, paints the grid at the top and the bottom, exports,
  // and closes; the extract must be untouched afterwards.
  void RunThrough(TForm1& form) {
    const QByteArray extract = ReadAll("spotdesk.txt");
    WindowFixture::Start(form);
    form.StringGrid1->viewport()->grab();
    form.StringGrid1->scrollToBottom();
    form.StringGrid1->viewport()->grab();
    QCoreApplication::processEvents();
    QTest::mouseClick(form.Button5, Qt::LeftButton);
    form.close();
    QCOMPARE(ReadAll("spotdesk.txt"), extract);
  }

 private slots:
  void init() { f_.SetUp(); }
  void cleanup() { f_.TearDown(); }

  // Each loaded at the start-up's step and early, as main() loads it.
  void damagedExtracts_data() {
    QTest::addColumn<QByteArray>("extract");
    QTest::addColumn<int>("rows");
    QTest::addColumn<bool>("early");
    QTest::addColumn<QString>("box_end");  // how the one box ends; empty: no box
    const QString unreadable_date = QStringLiteral("' is not a valid date and time.");
    const QByteArray huge_line = kHeading + QByteArray("VK3HUGE\t") + QByteArray(50 << 20, 'x');
    for (const bool early : {false, true}) {
      const char* when = early ? " (early)" : "";
      QTest::addRow("empty%s", when) << QByteArray() << 0 << early << QString();
      QTest::addRow("binary garbage%s", when) << Garbage(1 << 20, 7) << 0 << early << QString();
      // Its garbage row's date column is painted, and is no date.
      QTest::addRow("garbage after a heading%s", when)
          << kHeading + kEntry + Garbage(1 << 20, 8).replace('\x1A', 'z').replace('\n', 'n') << 3
          << early << unreadable_date;
      QTest::addRow("one 50 MB line without a terminator%s", when)
          << huge_line << 2 << early << QString();
      QTest::addRow("only NUL bytes%s", when) << QByteArray(4096, '\0') << 0 << early << QString();
    }
  }

  void damagedExtracts() {
    QFETCH(QByteArray, extract);
    QFETCH(int, rows);
    QFETCH(bool, early);
    QFETCH(QString, box_end);
    WriteAll("spotdesk.txt", extract);
    TForm1 form;
    if (early) form.SetPreload(std::make_unique<quarnel::ExtractPreload>("spotdesk.txt"));
    RunThrough(form);
    QCOMPARE(form.Table().RowCounter(), rows);
    QVERIFY(form.Label4->text().startsWith("Spotdesk data file date : "));
    // The map script is written from whatever loaded.
    QVERIFY(ReadAll("spotdeskdata.js").startsWith("r=new Array("));
    if (box_end.isEmpty()) {
      QVERIFY2(f_.boxes.isEmpty(), qPrintable(f_.boxes.value(0).text));
    } else {
      QCOMPARE(f_.boxes.size(), 1);
      QVERIFY2(f_.boxes[0].text.endsWith(box_end), qPrintable(f_.boxes[0].text.right(200)));
    }
    QCOMPARE(f_.terminations, 0);
  }

  // A FIFO or a pipe would block the open, a device never end or fill the
  // memory, a file held without sharing cannot be opened: each is refused
  // at once, and the window stays usable.
  void specialFilesAreRefusedAtOnce_data() {
    QTest::addColumn<QString>("kind");
    for (const QString& kind : SpecialFile::Kinds()) QTest::newRow(qPrintable(kind)) << kind;
  }

  void specialFilesAreRefusedAtOnce() {
    QFETCH(QString, kind);
    const SpecialFile special(kind);
    QVERIFY(special.Made());
    TForm1 form;
    form.SetStartOptions(quarnel::LocateExtract(quarnel::CorePath(special.Path())), false);
    QElapsedTimer timer;
    timer.start();
    WindowFixture::Start(form);
    QVERIFY(timer.elapsed() < 1000);  // a hang guard: a refusal takes no wait at all
    QCOMPARE(f_.boxes.size(), 1);
    const QString& text = f_.boxes[0].text;
    if (kind == "held without sharing")
      QCOMPARE(text, QStringLiteral("File access denied."));
    else
      QVERIFY2(text.startsWith("'") && text.endsWith("' is not a regular file."), qPrintable(text));
    QCOMPARE(f_.terminations, 0);
    QCOMPARE(form.Table().RowCounter(), 0);
    QVERIFY(form.isVisible() && form.Edit2->isEnabled());
    form.Edit2->setText("3AB");  // still answers
  }

  void damagedSettingsFiles_data() {
    QTest::addColumn<QByteArray>("settings");
    QTest::newRow("binary") << Garbage(64 << 10, 9);
    QTest::newRow("one huge line") << QByteArray(8 << 20, 'k');
    QTest::newRow("no section") << QByteArray("Boxtop=5\nBoxleft=7\nAutosearch=0\n");
    QTest::newRow("no line end") << QByteArray("[GENERAL]\nBoxtop=12");
  }

  void damagedSettingsFiles() {
    QFETCH(QByteArray, settings);
    WriteAll("spotdesk.txt", kHeading + kEntry);
    WriteAll(f_.IniPath(), settings);
    TForm1 form;
    RunThrough(form);
    QVERIFY2(f_.boxes.isEmpty(), qPrintable(f_.boxes.isEmpty() ? "" : f_.boxes[0].text));
    // What was there is kept byte for byte; the program's keys are added or changed.
    const QByteArray after = ReadAll(f_.IniPath());
    if (!settings.startsWith("[GENERAL]")) QVERIFY(after.startsWith(settings));
    QVERIFY(after.contains("[GENERAL]"));
    QVERIFY(after.contains("SourceCall=VK3XYZ"));
  }

  void settingsFileThatIsAFolder() {
    WriteAll("spotdesk.txt", kHeading + kEntry);
    QVERIFY(QDir().mkpath(f_.IniPath()));
    TForm1 form;
    RunThrough(form);
    QCOMPARE(form.pos(), QPoint(100, 100));  // defaults
    QCOMPARE(form.Table().RowCounter(), 2);  // and the extract still loads
    QCOMPARE(f_.boxes.size(), 2);
    QCOMPARE(f_.boxes[0].text, "'" + f_.IniPath() + "' is not a regular file.");
    QVERIFY(f_.boxes[1].text.startsWith("Unable to write to "));
    QVERIFY(QFileInfo(f_.IniPath()).isDir());
    QDir(f_.IniPath()).removeRecursively();
  }

  void aGoodMapScriptSurvivesAnExportThatFailsPartWay() {
#ifdef _WIN32
    QSKIP("it needs a limit that makes a write fail part-way: POSIX's RLIMIT_FSIZE");
#else
    WriteAll("spotdesk.txt", kHeading + kEntry + kEntry + kEntry);
    TForm1 form;
    WindowFixture::Start(form);
    QTest::mouseClick(form.Button5, Qt::LeftButton);
    const QByteArray good = ReadAll("spotdeskdata.js");
    QVERIFY(good.contains("VK3ABC"));
    {
      // Files may grow to 100 bytes only: the new script fails part-way,
      // which no file mode would do for root.
      const FileSizeLimit limit(100);
      QTest::mouseClick(form.Button5, Qt::LeftButton);
    }
    QCOMPARE(f_.boxes.size(), 1);
    QCOMPARE(f_.boxes[0].text, QStringLiteral("I/O error %1.").arg(EFBIG));
    QCOMPARE(ReadAll("spotdeskdata.js"), good);
    QCOMPARE(QDir(".").entryList(QDir::Files | QDir::Hidden),
             (QStringList{"spotdesk.txt", "spotdeskdata.js"}));
#endif
  }
};

QTEST_MAIN(BadInputTest)
#include "bad_input_test.moc"
