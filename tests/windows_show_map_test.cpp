// "Show Map" on Windows: the browser registered for web addresses is given
// the page's URL with its data query whole, which the shell would drop.
#include <windows.h>

#include <QUrlQuery>
#include <functional>

#include "map_page.h"
#include "window_fixture.h"

namespace {

const QByteArray kExtract =
    "Callsign\tName\tSuburb\tLocator\tLicence\tLast updated\tVK3XYZ Dist/Bearing\r\n"
    "VK3ABC\tJo\tTown\tQF22le\tx\t12-Mar-2010 14:30\t1234 km @ 56 deg\r\n"
    "VK3XYZ\tHome\tTown\tQF22mf\tx\t12-Mar-2010 14:30\t0 km @ 0 deg\r\n";

// In the test's Wine prefix. Wine's merged view of the classes leaves out
// the user's own (HKCU\Software\Classes), so the machine's entry is set.
void SetBrowserCommand(const QString& command) {
  const std::wstring value = command.toStdWString();
  QCOMPARE(RegSetKeyValueW(HKEY_CLASSES_ROOT, L"http\\shell\\open\\command", nullptr, REG_SZ,
                           value.c_str(), static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t))),
           ERROR_SUCCESS);
}

}  // namespace

class WindowsShowMapTest : public QObject {
  Q_OBJECT

 private:
  WindowFixture f_;

  // The address the registered browser is given when act is done in a
  // window on kExtract.
  QUrl OpenedBy(const std::function<void(TForm1&)>& act) {
    WriteAll("spotdesk.txt", kExtract);
    WriteAll("index.html", "<!doctype html>");
    const QString log = QDir::current().absoluteFilePath("browser.log");
    QFile::remove(log);
    qputenv("QUARNEL_RECORD_TO", QDir::toNativeSeparators(log).toUtf8());
    SetBrowserCommand("\"" + QDir::toNativeSeparators(QStringLiteral(QUARNEL_RECORD_ARGUMENTS)) +
                      "\" --single-argument %1");
    quarnel::SetMapPageOverride(QDir::current().absoluteFilePath("index.html"));
    TForm1 form;
    WindowFixture::Start(form);
    act(form);
    const bool opened = QTest::qWaitFor([&log] { return !ReadAll(log).isEmpty(); }, 10000);
    quarnel::SetMapPageOverride({});
    if (!opened) return {};
    const QString line = QString::fromUtf8(ReadAll(log));
    const qsizetype at = line.indexOf("--single-argument ");
    return at >= 0 ? QUrl(line.mid(at + 18).trimmed()) : QUrl();
  }

 private slots:
  void init() { f_.SetUp(); }
  void cleanup() { f_.TearDown(); }

  void theBrowserGetsThePageWithItsDataQuery() {
    const QUrl opened =
        OpenedBy([](TForm1& form) { QTest::mouseClick(form.Button6, Qt::LeftButton); });
    QVERIFY2(f_.boxes.isEmpty(), qPrintable(f_.boxes.value(0).text));
    QCOMPARE(opened.toLocalFile(), QDir::current().absoluteFilePath("index.html"));
    const QUrl data(QUrlQuery(opened).queryItemValue("data", QUrl::FullyDecoded));
    QCOMPARE(data.toLocalFile(), QDir::current().absoluteFilePath("spotdeskdata.js"));
  }

  // A row's Show on map (Enter in the grid) gets its callsign and locator
  // through too.
  void aRowShownOnTheMapNamesItsStation() {
    const QUrl opened = OpenedBy([](TForm1& form) {
      form.SelectRow(1);
      QTest::keyClick(form.StringGrid1, Qt::Key_Return);
    });
    QVERIFY2(f_.boxes.isEmpty(), qPrintable(f_.boxes.value(0).text));
    const QUrlQuery query(opened);
    QCOMPARE(QUrl(query.queryItemValue("data", QUrl::FullyDecoded)).toLocalFile(),
             QDir::current().absoluteFilePath("spotdeskdata.js"));
    QCOMPARE(query.queryItemValue("select"), QStringLiteral("VK3ABC"));
    QCOMPARE(query.queryItemValue("at"), QStringLiteral("QF22LE"));
  }
};

QTEST_MAIN(WindowsShowMapTest)
#include "windows_show_map_test.moc"
