// The list follows the data file on disk: the real window offscreen, the
// file replaced, rewritten, caught mid-write, removed, or made no list.

#include <QMenu>
#include <QRegularExpression>
#include <QtTest>

#include <memory>
#include <vector>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include "core_text.h"
#include "data_file_notes.h"
#include "dates/date_format.h"
#include "extract_watcher.h"
#include "regional_from_locale.h"
#include "special_files.h"
#include "window_fixture.h"
#include "writers_probe.h"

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

// One entry per station, each "CALL LOCATOR", in order.
QByteArray Stations(const QStringList& stations) {
  QByteArray bytes = kHeading;
  for (const QString& station : stations) {
    const QStringList parts = station.split(' ');
    bytes += parts[0].toLatin1() + "\tJo Bloggs\tGlen Waverley VIC\t" + parts[1].toLatin1() +
             "\tx\t12-Mar-2010 14:30\t12 km @ 56 deg\r\n";
  }
  return bytes;
}

// The note with its time left out, which the test cannot know.
QString NoteOf(const TForm1& form) {
  return form.Label9->text().replace(
      QRegularExpression(QStringLiteral(" at \\d{1,2}([:.]\\d\\d){1,2}( ?[AaPp]\\.?[Mm]\\.?)?")),
      QStringLiteral(" at T"));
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
const QString kWaiting = QStringLiteral("Data file being written: waiting");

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

  // Until the watch has looked at the file count more times.
  void WaitForLooks(int count) {
    QSignalSpy looks(form_->Watcher(), &quarnel::ExtractWatcher::Looked);
    QTRY_VERIFY_WITH_TIMEOUT(looks.count() >= count, kWait);
  }

  QString Note() const { return NoteOf(*form_); }

 private slots:
  void init() {
    f_.SetUp();
    shown_counts_.clear();
  }
  void cleanup() {
    form_.reset();
    QDir().rmdir("spotdesk.txt");  // a folder a test made there
    // A second download a test saved beside it would be offered to the next.
    for (const char* name : {"spotdesk (1).txt", "kept.txt", "download.part"}) QFile::remove(name);
    f_.TearDown();
  }

  // Below the data file's date, inside the window at its design size,
  // clear of every designed control.
  void theNoteHasFreeSpaceOfItsOwn() {
    WriteAll("spotdesk.txt", Extract(10));
    TForm1 form;
    WindowFixture::Start(form);
    QCOMPARE(form.Label9->geometry(), QRect(34, 452, 751, 13));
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
    // The search texts stay; the count box shows the new list's count, as
    // at the start-up, and the selection is left where it was.
    QTest::newRow("renamed over, searching")
        << true << QStringLiteral("3NEW") << QStringLiteral("21");
    QTest::newRow("rewritten in place, searching")
        << false << QStringLiteral("3NEW") << QStringLiteral("21");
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
    QTRY_COMPARE_WITH_TIMEOUT(Note(), QStringLiteral("Data file reloaded at T: Entry Count 21"),
                              kWait);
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
    QTRY_COMPARE_WITH_TIMEOUT(Note(), QStringLiteral("Data file reloaded at T: Entry Count 41"),
                              kWait);
    QCOMPARE(shown_counts_, std::vector<int>{41});
  }

  void aRemovedFileKeepsTheListUntilItComesBack() {
    StartOn(Extract(10));
    QVERIFY(QFile::remove("spotdesk.txt"));
    QTRY_COMPARE_WITH_TIMEOUT(Note(), QStringLiteral("Data file gone at T: list kept"), kWait);
    QCOMPARE(form_->Table().RowCounter(), 11);
    QCOMPARE(form_->Edit1->text(), QStringLiteral("11"));
    WriteAll("spotdesk.txt", Extract(5));
    QTRY_COMPARE_WITH_TIMEOUT(Note(), QStringLiteral("Data file reloaded at T: Entry Count 6"),
                              kWait);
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
    // Said with the reason, which the test reads apart.
    const QString kept = QStringLiteral("Data file not loaded at T: list kept");
    QTest::newRow("binary") << "binary"
                            << "No station list in the new data file at T: list kept" << QString()
                            << 11;
    QTest::newRow("folder") << "folder" << kept << "' is not a regular file." << 11;
#ifndef _WIN32
    QTest::newRow("FIFO") << "FIFO" << kept << "' is not a regular file." << 11;
    QTest::newRow("unreadable") << "unreadable" << kept << UnreadableFile::MessageStart() << 11;
#endif
    // As at the start-up: the heading and the one long entry.
    QTest::newRow("one 50 MB line") << "huge line"
                                    << "Data file reloaded at T: Entry Count 2" << QString() << 2;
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
      // Ended, so that it is not taken for a line still being written.
      WriteAll("spotdesk.txt", kHeading + "VK3HUGE\t" + QByteArray(50 << 20, 'x') + "\r\n");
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
    const QRegularExpression reason(QStringLiteral(" \\((.*)\\)"));
    QTRY_COMPARE_WITH_TIMEOUT(Note().remove(reason), note, kWait);
    if (!box_start.isEmpty()) {
      const QString why = reason.match(Note()).captured(1);
      QVERIFY2(f_.boxes.size() == 1 && f_.boxes[0].text.startsWith(why), qPrintable(why));
    }
    WaitForLooks(2);  // a poll or more later: still said once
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

  // A download written into the extract itself, cut inside a line: the list
  // before stays until the whole file is there, whether the writer holds it
  // open meanwhile or closes it between its writes.
  void aDownloadIsShownOnlyOnceWhole_data() {
    QTest::addColumn<bool>("held");
    QTest::newRow("held open by its writer") << true;
    QTest::newRow("closed between writes") << false;
  }

  void aDownloadIsShownOnlyOnceWhole() {
    QFETCH(bool, held);
    StartOn(Extract(10));
    const QByteArray whole = Extract(2000);
    qsizetype half = whole.size() / 2;
    while (whole[half - 1] == '\n') ++half;  // inside a line
    QFile writer(QStringLiteral("spotdesk.txt"));
    if (held) {
      QVERIFY(writer.open(QIODevice::WriteOnly | QIODevice::Truncate));
      QCOMPARE(writer.write(whole.left(half)), half);
      QVERIFY(writer.flush());
    } else {
      WriteAll("spotdesk.txt", whole.left(half));
    }
    QTRY_COMPARE_WITH_TIMEOUT(Note(), kWaiting, kWait);
    WaitForLooks(2);  // seconds later, looked at again: still the old list
    QCOMPARE(Note(), kWaiting);
    QCOMPARE(form_->Table().RowCounter(), 11);
    if (held) {
      QCOMPARE(writer.write(whole.mid(half)), whole.size() - half);
      writer.close();
    } else {
      AppendTo("spotdesk.txt", whole.mid(half));
    }
    QTRY_COMPARE_WITH_TIMEOUT(Note(), QStringLiteral("Data file reloaded at T: Entry Count 2001"),
                              kWait);
    QCOMPARE(shown_counts_, std::vector<int>{2001});
  }

  // Written in whole lines, as a program writing the list line by line
  // does, while it holds the file open: one reload, once it is closed.
  void aWriterHoldingTheFileGivesOneReloadAtTheEnd() {
    StartOn(Extract(10));
    if (const auto why = WhyWritersAreUnknown("spotdesk.txt")) QSKIP(why->c_str());
    QFile writer(QStringLiteral("spotdesk.txt"));
    QVERIFY(writer.open(QIODevice::WriteOnly | QIODevice::Truncate));
    const QByteArray whole = Extract(8 * 500);
    const qsizetype chunk = whole.size() / 8;
    qsizetype written = 0;
    for (int k = 1; k <= 8; ++k) {
      qsizetype end = k == 8 ? whole.size() : whole.indexOf('\n', chunk * k) + 1;
      QCOMPARE(writer.write(whole.mid(written, end - written)), end - written);
      QVERIFY(writer.flush());
      written = end;
      // Said to be written, not merely changed: whole lines alone would be
      // loaded once quiet for a moment.
      QTRY_COMPARE_WITH_TIMEOUT(Note(), kWaiting, kWait);
      WaitForLooks(2);  // the change seen, and looked at once more
      QCOMPARE(shown_counts_, std::vector<int>{});
    }
    writer.close();
    QTRY_COMPARE_WITH_TIMEOUT(Note(), QStringLiteral("Data file reloaded at T: Entry Count 4001"),
                              kWait);
    QCOMPARE(shown_counts_, std::vector<int>{4001});
  }

  // The date shown is the file's own, after a reload as at the start-up.
  void theDataFilesDateAfterAReload() {
    StartOn(Extract(10));
    const QDateTime written(QDate(2027, 1, 5), QTime(4, 10, 14));
    {
      WriteAll("download.part", Extract(20));
      QFile file(QStringLiteral("download.part"));
      QVERIFY(file.open(QIODevice::ReadWrite));
      QVERIFY(file.setFileTime(written, QFileDevice::FileModificationTime));
    }
    QVERIFY(QFile::remove("spotdesk.txt"));
    QVERIFY(QFile::rename("download.part", "spotdesk.txt"));
    QTRY_COMPARE_WITH_TIMEOUT(Note(), QStringLiteral("Data file reloaded at T: Entry Count 21"),
                              kWait);
    quarnel::DateTimeParts parts;
    parts.year = 2027;
    parts.month = 1;
    parts.day = 5;
    parts.hour = 4;
    parts.minute = 10;
    parts.second = 14;
    QCOMPARE(form_->Label4->text(), quarnel::CoreText(quarnel::DataFileDateText(
                                        parts, quarnel::RegionalFromLocale(QLocale()))));
  }

  // The operator's place: the station selected before a reload is the one
  // selected after it, wherever the new list has it, even where its
  // callsign is listed twice; else the heading row, as at the start-up.
  void theSelectedStationStaysSelected_data() {
    QTest::addColumn<int>("row");  // selected before
    QTest::addColumn<QStringList>("after");
    QTest::addColumn<int>("selected");  // after
    const QStringList before = {"VK2AA QF56",   "VK2DG QG11BI", "VK3AB QF22",
                                "VK2DG QF95ED", "VK3UL QF22LE", "VK4QBI QG62"};
    QTest::newRow("moved down") << 5 << QStringList{"VK1NEW QF44",  "VK1TWO QF44", "VK2AA QF56",
                                                    "VK2DG QG11BI", "VK3AB QF22",  "VK2DG QF95ED",
                                                    "VK3UL QF22LE", "VK4QBI QG62"}
                                << 7;
    QTest::newRow("the second of one callsign") << 4 << before.mid(1) << 3;
    QTest::newRow("gone from the list") << 5 << QStringList{"VK2AA QF56", "VK4QBI QG62"} << 0;
    QTest::newRow("the heading") << 0 << before << 0;
    // Far down a long list, brought into view.
    QStringList many;
    for (int i = 1; i <= 300; ++i) many << QStringLiteral("VK2M%1 QF56").arg(i);
    QTest::newRow("far down") << 5 << many + QStringList{"VK3UL QF22LE"} << 301;
  }

  void theSelectedStationStaysSelected() {
    QFETCH(int, row);
    QFETCH(QStringList, after);
    QFETCH(int, selected);
    WriteAll("spotdesk.txt", Stations({"VK2AA QF56", "VK2DG QG11BI", "VK3AB QF22", "VK2DG QF95ED",
                                       "VK3UL QF22LE", "VK4QBI QG62"}));
    form_ = std::make_unique<TForm1>();
    WindowFixture::Start(*form_);
    form_->SelectRow(row);
    RenameOver(Stations(after));
    QTRY_COMPARE_WITH_TIMEOUT(
        Note(), QStringLiteral("Data file reloaded at T: Entry Count %1").arg(after.size() + 1),
        kWait);
    QCOMPARE(form_->StringGrid1->currentIndex().row(), selected);
    const QRect shown = form_->StringGrid1->visualRect(form_->StringGrid1->currentIndex());
    QVERIFY(form_->StringGrid1->viewport()->rect().contains(shown));
  }

  // What was of the list before goes with it: an open row menu, the find
  // box's last result, where Next would go on.
  void whatWasOfTheListBeforeGoesWithIt() {
    StartOn(Extract(10));
    form_->SelectRow(6);
    QTest::keyClick(form_->StringGrid1, Qt::Key_Menu);
    auto* menu = form_->StringGrid1->findChild<QMenu*>(QStringLiteral("RowMenu"));
    QVERIFY(menu != nullptr);
    QTRY_VERIFY(menu->isVisible());
    form_->FindBoxOpen();
    form_->Edit4->setText(QStringLiteral("VK2A8"));
    QTest::keyClick(form_->Edit4, Qt::Key_Return);
    QCOMPARE(form_->Label8->text(), QStringLiteral("Row 8"));
    const QPointer<QMenu> open(menu);
    RenameOver(Extract(20, true));
    QTRY_COMPARE_WITH_TIMEOUT(Note(), QStringLiteral("Data file reloaded at T: Entry Count 21"),
                              kWait);
    QVERIFY(open == nullptr || !open->isVisible());
    QCOMPARE(form_->Label8->text(), QString());
  }

  // A file that holds no entries, only a heading, leaves the count box as
  // it was, at the start-up and after a reload alike.
  void aListWithoutEntriesLeavesTheCount_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("start_count");  // the count box after the start-up
    QTest::newRow("the heading alone") << kHeading << QString();
    QTest::newRow("the heading and an empty line") << kHeading + "\r\n" << QStringLiteral("2");
  }

  void aListWithoutEntriesLeavesTheCount() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, start_count);
    WriteAll("spotdesk.txt", bytes);
    {
      TForm1 form;
      WindowFixture::Start(form);
      QCOMPARE(form.Edit1->text(), start_count);
    }
    StartOn(Extract(10));
    RenameOver(bytes);
    const QString note =
        start_count.isEmpty()
            ? QStringLiteral("No station list in the new data file at T: list kept")
            : QStringLiteral("Data file reloaded at T: Entry Count 2");
    QTRY_COMPARE_WITH_TIMEOUT(Note(), note, kWait);
    QCOMPARE(form_->Edit1->text(), start_count.isEmpty() ? QStringLiteral("11") : start_count);
  }

  // A note goes once it holds no longer: the file back as it was loaded.
  void aNoteGoesWhenTheFileIsBack() {
    StartOn(Extract(10));
    QVERIFY(QFile::rename("spotdesk.txt", "kept.txt"));
    QTRY_COMPARE_WITH_TIMEOUT(Note(), QStringLiteral("Data file gone at T: list kept"), kWait);
    QVERIFY(QFile::rename("kept.txt", "spotdesk.txt"));
    QTRY_COMPARE_WITH_TIMEOUT(Note(), QString(), kWait);
    QCOMPARE(shown_counts_, std::vector<int>{});
  }

  // A browser saves a second download beside the first: it is offered, and
  // taken by F5 or the note's link, then followed; nothing is removed.
  void aNewerDownloadBesideItIsOffered_data() {
    QTest::addColumn<bool>("by_key");
    QTest::newRow("F5") << true;
    QTest::newRow("the link") << false;
  }

  void aNewerDownloadBesideItIsOffered() {
    QFETCH(bool, by_key);
    WriteAll("spotdesk.txt", Extract(10));
    {
      QFile file(QStringLiteral("spotdesk.txt"));
      QVERIFY(file.open(QIODevice::ReadWrite));
      QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(-3600),
                               QFileDevice::FileModificationTime));
    }
    form_ = std::make_unique<TForm1>();
    WindowFixture::Start(*form_);
    const QString copy = QStringLiteral("spotdesk (1).txt");
    WriteAll("download.part", Extract(20, true));
    QVERIFY(QFile::rename("download.part", copy));
    QElapsedTimer saved;
    saved.start();
    QTRY_COMPARE_WITH_TIMEOUT(form_->findChild<quarnel::DataFileNotes*>()->Offered(), copy, kWait);
    qInfo("offered %lld ms after it was saved", saved.elapsed());
    QVERIFY2(form_->Label9->text().contains(copy), qPrintable(form_->Label9->text()));
    if (by_key)
      QTest::keyClick(form_.get(), Qt::Key_F5);
    else
      emit form_->Label9->linkActivated(QStringLiteral("load-newer-download"));
    QTRY_COMPARE_WITH_TIMEOUT(Note(), copy + QStringLiteral(" loaded at T: Entry Count 21"), kWait);
    QVERIFY(form_->Location().extract.ends_with(quarnel::CorePath(copy)));
    // Followed from now on; the first download is still there, as it was.
    AppendTo(copy, Extract(5).mid(kHeading.size()));
    QTRY_COMPARE_WITH_TIMEOUT(Note(), QStringLiteral("Data file reloaded at T: Entry Count 26"),
                              kWait);
    QCOMPARE(ReadAll("spotdesk.txt"), Extract(10));
  }

  // A download taken that holds no list is said so, and the watch stays on
  // the file shown, which goes on being followed.
  void aNewerDownloadThatIsNoListLeavesTheWatchWhereItWas() {
    WriteAll("spotdesk.txt", Extract(10));
    {
      QFile file(QStringLiteral("spotdesk.txt"));
      QVERIFY(file.open(QIODevice::ReadWrite));
      QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(-3600),
                               QFileDevice::FileModificationTime));
    }
    form_ = std::make_unique<TForm1>();
    WindowFixture::Start(*form_);
    const std::string shown = form_->Location().extract;
    const QString copy = QStringLiteral("spotdesk (1).txt");
    WriteAll("download.part", QByteArray("no list here\r\n"));
    QVERIFY(QFile::rename("download.part", copy));
    QTRY_COMPARE_WITH_TIMEOUT(form_->findChild<quarnel::DataFileNotes*>()->Offered(), copy, kWait);
    QTest::keyClick(form_.get(), Qt::Key_F5);
    QTRY_COMPARE_WITH_TIMEOUT(
        Note(), QStringLiteral("No station list in the new data file at T: list kept"), kWait);
    QCOMPARE(form_->Location().extract, shown);
    QCOMPARE(form_->Table().RowCounter(), 11);
    RenameOver(Extract(20));
    QTRY_COMPARE_WITH_TIMEOUT(Note(), QStringLiteral("Data file reloaded at T: Entry Count 21"),
                              kWait);
  }
};

QTEST_MAIN(ReloadTest)
#include "reload_test.moc"
