// The list follows the data file on disk: the real window offscreen, the
// file replaced, rewritten, caught mid-write, removed, or made no list.

#include <QtTest>

#include <memory>
#include <vector>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include "special_files.h"
#include "window_fixture.h"

namespace {

const QByteArray kHeading =
    "Callsign\tName\tSuburb\tLocator\tLicence\tLast updated\tVK3XYZ Dist/Bearing\r\n";

// count entries, VK3NEW the last when with_new.
QByteArray Extract(int count, bool with_new = false) {
  QByteArray bytes = kHeading;
  for (int i = 1; i <= count; ++i) {
    const QByteArray call = with_new && i == count ? "VK3NEW" : "VK2A" + QByteArray::number(i);
    bytes +=
        call + "\tJo Bloggs\tGlen Waverley VIC\tQF22le\tx\t12-Mar-2010 14:30\t12 km @ 56 deg\r\n";
  }
  return bytes;
}

// Another file renamed over the extract, as a finished download is.
void RenameOver(const QByteArray& bytes) {
  WriteAll("download.part", bytes);
  QVERIFY(QFile::remove("spotdesk.txt") || !QFile::exists("spotdesk.txt"));
  QVERIFY(QFile::rename("download.part", "spotdesk.txt"));
}

void AppendTo(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Append));
  QCOMPARE(file.write(bytes), bytes.size());
}

constexpr int kWait = 20000;  // a hang guard: the rule waits a second, the poll three

}  // namespace

class ReloadTest : public QObject {
  Q_OBJECT

  WindowFixture f_;
  std::unique_ptr<TForm1> form_;
  std::vector<int> shown_counts_;  // the row count of each list the grid was given

  void StartOn(const QByteArray& bytes) {
    WriteAll("spotdesk.txt", bytes);
    form_ = std::make_unique<TForm1>();
    WindowFixture::Start(*form_);
    QCOMPARE(form_->Edit1->text(), QStringLiteral("11"));
    connect(form_->StringGrid1->model(), &QAbstractItemModel::modelReset, this,
            [this] { shown_counts_.push_back(form_->Table().RowCounter()); });
  }

 private slots:
  void init() {
    f_.SetUp();
    shown_counts_.clear();
  }
  void cleanup() {
    form_.reset();
    QDir().rmdir("spotdesk.txt");  // a folder a test made there
    f_.TearDown();
  }

  // Below the data file's date, inside the window at its design size,
  // clear of every designed control.
  void theNoteHasFreeSpaceOfItsOwn() {
    WriteAll("spotdesk.txt", Extract(10));
    TForm1 form;
    WindowFixture::Start(form);
    QCOMPARE(form.Label9->geometry(), QRect(34, 448, 300, 13));
    QVERIFY2(form.rect().contains(form.Label9->geometry()),
             qPrintable(QStringLiteral("client %1x%2").arg(form.width()).arg(form.height())));
    for (QWidget* control : form.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
      if (control == form.Label9 || control == form.Panel1 || control->isWindow()) continue;
      QVERIFY2(!control->geometry().intersects(form.Label9->geometry()),
               qPrintable(control->objectName()));
    }
  }

  void followsTheFile_data() {
    QTest::addColumn<bool>("renamed");
    QTest::addColumn<QString>("callsign");
    QTest::addColumn<QString>("edit1");  // what the count box shows after
    QTest::newRow("renamed over") << true << QString() << QStringLiteral("21");
    QTest::newRow("rewritten in place") << false << QString() << QStringLiteral("21");
    // The callsign search runs again, on the new list.
    QTest::newRow("renamed over, searching")
        << true << QStringLiteral("3NEW") << QStringLiteral("20");
    QTest::newRow("rewritten in place, searching")
        << false << QStringLiteral("3NEW") << QStringLiteral("20");
  }

  void followsTheFile() {
    QFETCH(bool, renamed);
    QFETCH(QString, callsign);
    QFETCH(QString, edit1);
    StartOn(Extract(10));
    form_->Edit2->setText(callsign);
    form_->Edit3->setText(QStringLiteral("QF22"));
    if (renamed)
      RenameOver(Extract(20, true));
    else
      WriteAll("spotdesk.txt", Extract(20, true));
    QTRY_COMPARE_WITH_TIMEOUT(form_->Label9->text(),
                              QStringLiteral("Data file reloaded: Entry Count 21"), kWait);
    QCOMPARE(form_->Table().RowCounter(), 21);
    QCOMPARE(form_->Edit1->text(), edit1);
    QCOMPARE(form_->Edit2->text(), callsign);
    QCOMPARE(form_->Edit3->text(), QStringLiteral("QF22"));
    QVERIFY(f_.boxes.isEmpty());
    QCOMPARE(shown_counts_, std::vector<int>{21});
  }

  // The second half comes within the settle time: only the whole is shown.
  void aFileCaughtMidWriteIsNeverShownHalfLoaded() {
    StartOn(Extract(10));
    const QByteArray whole = Extract(40);
    WriteAll("spotdesk.txt", whole.left(whole.size() / 2));
    QTest::qWait(300);
    AppendTo("spotdesk.txt", whole.mid(whole.size() / 2));
    QTRY_COMPARE_WITH_TIMEOUT(form_->Label9->text(),
                              QStringLiteral("Data file reloaded: Entry Count 41"), kWait);
    QCOMPARE(shown_counts_, std::vector<int>{41});
  }

  void aRemovedFileKeepsTheListUntilItComesBack() {
    StartOn(Extract(10));
    QVERIFY(QFile::remove("spotdesk.txt"));
    QTRY_COMPARE_WITH_TIMEOUT(form_->Label9->text(), QStringLiteral("Data file gone: list kept"),
                              kWait);
    QCOMPARE(form_->Table().RowCounter(), 11);
    QCOMPARE(form_->Edit1->text(), QStringLiteral("11"));
    WriteAll("spotdesk.txt", Extract(5));
    QTRY_COMPARE_WITH_TIMEOUT(form_->Label9->text(),
                              QStringLiteral("Data file reloaded: Entry Count 6"), kWait);
    QCOMPARE(form_->Edit1->text(), QStringLiteral("6"));
    QVERIFY(f_.boxes.isEmpty());
  }

  // Errors said once per change, in the error box as at the start-up, and a
  // word in the window; a file that is no list leaves the list as it was.
  // The window answers throughout.
  void aFileThatIsNoGoodList_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("note");
    QTest::addColumn<QString>("box_start");  // empty: no box
    QTest::addColumn<int>("rows");           // in the list after
    const QString kept = QStringLiteral("Data file not loaded: list kept");
    QTest::newRow("binary") << "binary"
                            << "No station list in the new data file: list kept" << QString() << 11;
    QTest::newRow("folder") << "folder" << kept << "' is not a regular file." << 11;
#ifndef _WIN32
    QTest::newRow("FIFO") << "FIFO" << kept << "' is not a regular file." << 11;
    QTest::newRow("unreadable") << "unreadable" << kept << UnreadableFile::MessageStart() << 11;
#endif
    // As at the start-up: the heading and the one long entry.
    QTest::newRow("one 50 MB line") << "huge line"
                                    << "Data file reloaded: Entry Count 2" << QString() << 2;
  }

  void aFileThatIsNoGoodList() {
    QFETCH(QString, kind);
    QFETCH(QString, note);
    QFETCH(QString, box_start);
    QFETCH(int, rows);
    StartOn(Extract(10));
    QVERIFY(QFile::remove("spotdesk.txt"));
    std::unique_ptr<UnreadableFile> unreadable;
    if (kind == "binary") {
      QByteArray bytes(1 << 20, '\0');
      for (qsizetype i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7919 % 251);
      WriteAll("spotdesk.txt", bytes);
    } else if (kind == "huge line") {
      WriteAll("spotdesk.txt", kHeading + "VK3HUGE\t" + QByteArray(50 << 20, 'x'));
    } else if (kind == "folder") {
      QVERIFY(QDir().mkdir("spotdesk.txt"));
    } else if (kind == "unreadable") {
      unreadable = std::make_unique<UnreadableFile>("spotdesk.txt");
      QVERIFY(unreadable->Made());
    } else {
#ifndef _WIN32
      QCOMPARE(::mkfifo("spotdesk.txt", 0600), 0);
#endif
    }
    QTRY_COMPARE_WITH_TIMEOUT(form_->Label9->text(), note, kWait);
    QTest::qWait(3500);  // a poll or more later: still said once
    if (box_start.isEmpty()) {
      QVERIFY2(f_.boxes.isEmpty(), qPrintable(f_.boxes.value(0).text));
    } else {
      QCOMPARE(f_.boxes.size(), 1);
      // Named as the start-up names it.
      const QString path =
          QDir::toNativeSeparators(QDir::current().absoluteFilePath("spotdesk.txt"));
      const QString& text = f_.boxes[0].text;
      QVERIFY2(
          box_start.startsWith("'") ? text == "'" + path + box_start : text.startsWith(box_start),
          qPrintable(text));
    }
    QCOMPARE(form_->Table().RowCounter(), rows);
    QCOMPARE(form_->Edit1->text(), QString::number(rows));
    QCOMPARE(shown_counts_, rows == 11 ? std::vector<int>{} : std::vector<int>{rows});
    form_->Edit2->setText("2A5");
    QCOMPARE(form_->Edit1->text(), rows == 11 ? QStringLiteral("5") : QString());
  }
};

QTEST_MAIN(ReloadTest)
#include "reload_test.moc"
