// The main window started offscreen on small extracts, driven as a user would.

#include <QCloseEvent>
#include <QFontDatabase>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionButton>
#include <QtTest>

#include "cp1252.h"
#include "dates/date_format.h"
#include "platform/platform_error.h"
#include "regional_from_locale.h"
#include "special_files.h"
#include "table/extract_preload.h"
#include "window_fixture.h"

using quarnel::MessageBoxRequest;

namespace {

const QByteArray kHeading =
    "Spotdesk station list extract\r\n"
    "Callsign\tName\tSuburb\tLocator\tLicence\tLast updated\tVK3XYZ Dist/Bearing\r\n";
const QByteArray kEntries =
    "VK3ABC\tJo Bloggs\tGlen Waverley VIC\tQF22le\tx\t12-Mar-2010 14:30\t12 km @ 56 deg\r\n"
    "VK3XYZ\tHome Station\tBox Hill VIC\tQF22mf\tx\t01-Dec-2026 06:00\t0 km @ 0 deg\r\n"
    "VK2DEF\tAl Smith\tPenrith NSW\tQF56\tx\t02-Feb-2025 10:00\tApprox: 700 km @ 40 deg\r\n";

// The style's view of a button, as the button itself asks for it.
template <typename Button>
QStyleOptionButton OptionOf(const Button& button) {
  struct Access : Button {
    using Button::initStyleOption;
  };
  QStyleOptionButton option;
  (button.*&Access::initStyleOption)(&option);
  return option;
}

// Where a control hands its text to the style to draw, and the room the
// text has: a label's contents, a box's beside its indicator, a button's
// inside its bevel; the 17 px buttons' text reaches into the style's
// padding above and below at any scale, as it may.
struct TextPlace {
  QRect drawn_in;
  int flags = 0;
  QRect room;
};

TextPlace TextPlaceOf(const QWidget& control) {
  const QStyle& style = *control.style();
  if (const auto* label = qobject_cast<const QLabel*>(&control)) {
    const QRect contents = label->contentsRect();
    return {contents, static_cast<int>(label->alignment()) | Qt::TextShowMnemonic, contents};
  }
  const int box_flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic;
  if (const auto* box = qobject_cast<const QCheckBox*>(&control)) {
    const QStyleOptionButton option = OptionOf(*box);
    const QRect contents = style.subElementRect(QStyle::SE_CheckBoxContents, &option, box);
    return {contents, box_flags, contents};
  }
  if (const auto* radio = qobject_cast<const QRadioButton*>(&control)) {
    const QStyleOptionButton option = OptionOf(*radio);
    const QRect contents = style.subElementRect(QStyle::SE_RadioButtonContents, &option, radio);
    return {contents, box_flags, contents};
  }
  const auto* button = qobject_cast<const QPushButton*>(&control);
  const QStyleOptionButton option = OptionOf(*button);
  const int bevel = style.pixelMetric(QStyle::PM_DefaultFrameWidth, &option, button);
  return {style.subElementRect(QStyle::SE_PushButtonContents, &option, button),
          Qt::AlignCenter | Qt::TextShowMnemonic,
          button->rect().adjusted(bevel, bevel, -bevel, -bevel)};
}

// The window's device pixels the text inks at least half (a glyph's faint
// antialiased edge is no part of it), the text drawn as the control draws
// it, where it draws it in the window and at the window's scale, but
// unclipped.
QRect InkOf(const QWidget& control, const TextPlace& place, const QString& text) {
  const QWidget& window = *control.window();
  const qreal ratio = window.devicePixelRatioF();
  QImage image(window.size() * ratio, QImage::Format_ARGB32_Premultiplied);
  image.setDevicePixelRatio(ratio);
  image.fill(Qt::transparent);
  {
    QPainter painter(&image);
    painter.setFont(control.font());
    control.style()->drawItemText(&painter,
                                  place.drawn_in.translated(control.mapTo(&window, QPoint())),
                                  place.flags | Qt::TextDontClip, control.palette(), true, text);
  }
  QRect ink;
  for (int y = 0; y < image.height(); ++y) {
    const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < image.width(); ++x)
      if (qAlpha(line[x]) >= 128) ink |= QRect(x, y, 1, 1);
  }
  return ink;
}

}  // namespace

class WindowTest : public QObject {
  Q_OBJECT

  WindowFixture f_;
  const QLocale initial_locale_;

 private slots:
  void init() { f_.SetUp(); }
  void cleanup() {
    f_.TearDown();
    QLocale::setDefault(initial_locale_);
  }

  void layoutMatchesTheDesign() {
    TForm1 form;
    struct Expected {
      QWidget* widget;
      QRect geometry;
      const char* text;
    };
    const Expected expected[] = {
        {form.StringGrid1, {32, 64, 737, 345}, nullptr},
        {form.Edit1, {712, 8, 73, 21}, ""},
        {form.Edit2, {64, 8, 121, 21}, ""},
        {form.Button1, {200, 8, 81, 25}, "C/S Search"},
        {form.CheckBox1, {344, 416, 105, 17}, "AutoSearch"},
        {form.Button2, {712, 416, 73, 25}, "Exit"},
        {form.CheckBox2, {344, 432, 105, 17}, "Assume VK prefix"},
        {form.Edit3, {408, 8, 113, 21}, ""},
        {form.Button3, {544, 8, 81, 25}, "Search"},
        {form.Button4, {544, 32, 81, 25}, "Next"},
        {form.RadioButton1, {568, 416, 97, 17}, "6 months old"},
        {form.RadioButton2, {568, 432, 97, 17}, "12 months old"},
        {form.Button5, {696, 40, 81, 17}, "Create Js"},
        {form.Button6, {629, 40, 63, 17}, "Show Map"},
        {form.Label1, {648, 12, 61, 13}, "Entry Count :"},
        {form.Label2, {21, 11, 36, 13}, "Callsign"},
        {form.Label3,
         {54, 39, 264, 13},
         "Hint : assumes VK, just a number and a letter to search.."},
        {form.Label4, {34, 424, 39, 13}, "Label4"},
        {form.Label5, {342, 12, 54, 13}, "Grid search"},
        {form.Label6, {371, 47, 154, 13}, "Lt Grey dates = recently updated"},
        {form.Label7, {488, 424, 77, 13}, "Highlight up to : "},
    };
    for (const Expected& e : expected) {
      const QRect actual = e.widget->geometry();
      if (qobject_cast<QLabel*>(e.widget)) {
        // Labels may grow to fit their text in a wider substitute font.
        QCOMPARE(actual.topLeft(), e.geometry.topLeft());
        QCOMPARE(actual.height(), e.geometry.height());
        QVERIFY(actual.width() >= e.geometry.width());
        QVERIFY(actual.width() >= e.widget->sizeHint().width());
      } else {
        QCOMPARE(actual, e.geometry);
      }
      if (!e.text) continue;
      const QVariant text = e.widget->property("text");
      QCOMPARE(text.toString(), QString::fromLatin1(e.text));
    }
    QCOMPARE(form.windowTitle(), QStringLiteral("Quarnel from Spotdesk Extract "));
    QVERIFY(form.CheckBox1->isChecked() && form.CheckBox2->isChecked());
    QVERIFY(form.RadioButton1->isChecked() && !form.RadioButton2->isChecked());
    QVERIFY(form.Label3->isHidden());
    QCOMPARE(form.font().pixelSize(), 11);
    QVERIFY(form.Label4->font().bold());
    QCOMPARE(form.Label4->palette().color(QPalette::WindowText), QColor(0, 0, 255));
    QVERIFY(form.Edit2->toolTip().startsWith("Enter a full or partial callsign"));
    QVERIFY(form.Edit3->toolTip().startsWith("Put in a full or partial grid"));

    // Tab order, from the grid through every control that takes focus.
    QWidget* order[] = {form.StringGrid1, form.Edit1,   form.Edit2,        form.Button1,
                        form.CheckBox1,   form.Button2, form.CheckBox2,    form.Edit3,
                        form.Button3,     form.Button4, form.RadioButton1, form.RadioButton2,
                        form.Button5,     form.Button6};
    // The chain also holds the controls' inner parts; only the controls count.
    const auto next_control = [&](QWidget* from) {
      QWidget* w = from->nextInFocusChain();
      while (std::find(std::begin(order), std::end(order), w) == std::end(order))
        w = w->nextInFocusChain();
      return w;
    };
    for (std::size_t i = 1; i < std::size(order); ++i)
      QCOMPARE(next_control(order[i - 1]), order[i]);
  }

  // Windows gives item views, buttons and labels fonts of their own; the
  // window's font still reaches every control, the grid's cells included.
  void theWindowFontReachesEveryControl() {
    const QFont system_font(QStringLiteral("Serif"), 14);
    const char* const classes[] = {"QAbstractItemView", "QPushButton", "QCheckBox",
                                   "QRadioButton",      "QLabel",      "QLineEdit"};
    for (const char* name : classes) QApplication::setFont(system_font, name);
    {
      TForm1 form;
      for (QWidget* control : form.findChildren<QWidget*>()) {
        if (control->isWindow()) continue;
        QCOMPARE(control->font().families(), form.font().families());
        QCOMPARE(control->font().pixelSize(), 11);
      }
      // The design gap between box and text, which the texts' widths need.
      for (QAbstractButton* box :
           std::initializer_list<QAbstractButton*>{form.CheckBox1, form.RadioButton2})
        QCOMPARE(box->style()->pixelMetric(qobject_cast<QCheckBox*>(box)
                                               ? QStyle::PM_CheckBoxLabelSpacing
                                               : QStyle::PM_RadioButtonLabelSpacing,
                                           nullptr, box),
                 4);
    }
    for (const char* name : classes) QApplication::setFont(QApplication::font(), name);
  }

  // Every caption shows whole, in the font as drawn at the window's scale;
  // scripts/test-windows runs this one again at 150 % on Windows.
  void everyCaptionShowsWhole() {
    // Qt's offscreen platform on Windows looks for fonts in Qt's own folder
    // alone and finds none there: it would draw every letter as a box.
    if (QFontDatabase::families().isEmpty()) QSKIP("no font to draw the captions in");
    WriteAll("spotdesk.txt", kHeading + kEntries);
    TForm1 form;
    WindowFixture::Start(form);  // the data file's date and the hint shown
    const qreal ratio = form.devicePixelRatioF();
    qInfo("devicePixelRatio %g", ratio);  // the scale it ran at, for scripts/test-windows
    QWidget* const captions[] = {
        form.Label1,       form.Label2,  form.Label3,    form.Label4,    form.Label5,
        form.Label6,       form.Label7,  form.CheckBox1, form.CheckBox2, form.RadioButton1,
        form.RadioButton2, form.Button1, form.Button2,   form.Button3,   form.Button4,
        form.Button5,      form.Button6};
    for (QWidget* control : captions) {
      const QString text = control->property("text").toString();
      const TextPlace place = TextPlaceOf(*control);
      const QRect ink = InkOf(*control, place, text);
      const QRectF room = QRectF(place.room.translated(control->mapTo(&form, QPoint())));
      const QRectF device_room(room.topLeft() * ratio, room.size() * ratio);
      const QRectF inked(ink);
      // A pixel is inside where its centre is.
      const QRectF centres = inked.adjusted(0.5, 0.5, -0.5, -0.5);
      const auto over = [&](qreal ink_edge, qreal room_edge) {
        return QString::number(std::max(0.0, ink_edge - room_edge) / ratio, 'f', 1);
      };
      QVERIFY2(
          !ink.isEmpty() && device_room.contains(centres),
          qPrintable(QStringLiteral("%1 '%2' goes past its room by %3 px left, %4 right, "
                                    "%5 top and %6 bottom")
                         .arg(control->objectName(), text, over(device_room.left(), inked.left()),
                              over(inked.right(), device_room.right()),
                              over(device_room.top(), inked.top()),
                              over(inked.bottom(), device_room.bottom()))));
    }
  }

  // At the start-up's step, or started before the window was made, as
  // main() does; the user sees no difference.
  void startUpLoadsTheExtract_data() {
    QTest::addColumn<bool>("early");
    QTest::newRow("at its step") << false;
    QTest::newRow("early") << true;
  }

  void startUpLoadsTheExtract() {
    QFETCH(bool, early);
    WriteAll("spotdesk.txt", kHeading + kEntries);
    TForm1 form;
    if (early) form.SetPreload(std::make_unique<quarnel::ExtractPreload>("spotdesk.txt"));
    WindowFixture::Start(form);
    QVERIFY(f_.boxes.isEmpty());
    const QString title = form.windowTitle();
    QVERIFY2(title.startsWith("Quarnel from Spotdesk Extract  -  Version : "), qPrintable(title));
    QVERIFY2(title.endsWith("    -:-    Reference :- VK3XYZ in  QF22mf"), qPrintable(title));
    QCOMPARE(form.Edit1->text(), QStringLiteral("4"));
    QVERIFY(form.Label4->text().startsWith("Spotdesk data file date : "));
    QVERIFY(form.Label4->width() >= form.Label4->sizeHint().width());
    QVERIFY(form.Label3->isVisible());
    QCOMPARE(QApplication::focusWidget(), form.Edit2);
    QCOMPARE(form.pos(), QPoint(100, 100));
    QCOMPARE(form.StringGrid1->model()->rowCount(), 4);
    QCOMPARE(form.StringGrid1->currentIndex().row(), 0);
    QVERIFY(form.StringGrid1->selectionModel()->isRowSelected(0, {}));
    QCOMPARE(form.StringGrid1->model()->index(1, 6).data().toString(), QString::fromUtf8("56°"));
    QCOMPARE(form.RecentDays(), 165);

    // Coming back to the window from elsewhere must not start it again.
    form.StringGrid1->setFocus();
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(&form, &activate);
    QCOMPARE(form.windowTitle(), title);
  }

  void anUnreadableProgramDateStillLoadsTheExtract() {
    WriteAll("spotdesk.txt", kHeading + kEntries);
    WriteAll(f_.IniPath(), "[GENERAL]\nAutosearch=0\n");
    TForm1 form;
    form.SetProgramFile(QDir::current().absoluteFilePath("gone/quarnel"));
    WindowFixture::Start(form);
    QVERIFY2(f_.boxes.isEmpty(), qPrintable(f_.boxes.value(0).text));
    QCOMPARE(form.windowTitle(), QStringLiteral("Quarnel from Spotdesk Extract  -  Version :     "
                                                "-:-    Reference :- VK3XYZ in  QF22mf"));
    QCOMPARE(form.Table().RowCounter(), 4);
    QVERIFY(!form.CheckBox1->isChecked());  // the settings were read too
  }

  void draggingAColumnLineResizesTheColumn() {
    WriteAll("spotdesk.txt", kHeading + kEntries);
    TForm1 form;
    WindowFixture::Start(form);
    QWidget* viewport = form.StringGrid1->viewport();
    const int line = form.StringGrid1->columnWidth(0);
    QTest::mousePress(viewport, Qt::LeftButton, {}, QPoint(line, 30));
    QMouseEvent move(QEvent::MouseMove, QPointF(line + 40, 30),
                     viewport->mapToGlobal(QPointF(line + 40, 30)), Qt::NoButton, Qt::LeftButton,
                     {});
    QApplication::sendEvent(viewport, &move);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, QPoint(line + 40, 30));
    QCOMPARE(form.StringGrid1->columnWidth(0), line + 40);
    QCOMPARE(form.StringGrid1->currentIndex().row(), 0);  // the drag selected nothing
  }

  void callsignSearchAsTypedOnEnterAndOnClick() {
    WriteAll("spotdesk.txt", kHeading + kEntries);
    TForm1 form;
    WindowFixture::Start(form);
    QTest::keyClicks(form.Edit2, "3xy");  // AutoSearch on, VK assumed
    QCOMPARE(form.Edit2->text(), QStringLiteral("3XY"));
    QCOMPARE(form.StringGrid1->currentIndex().row(), 2);
    QVERIFY(form.StringGrid1->selectionModel()->isRowSelected(2, {}));
    QCOMPARE(form.Edit1->text(), QStringLiteral("2"));

    form.CheckBox1->setChecked(false);
    form.Edit2->setCursorPosition(0);
    QTest::keyClicks(form.Edit2, "vk");  // typed at the caret, not searched yet
    QCOMPARE(form.Edit2->text(), QStringLiteral("VK3XY"));
    QCOMPARE(form.Edit2->cursorPosition(), 2);
    form.Edit2->setText("2DE");
    QCOMPARE(form.StringGrid1->currentIndex().row(), 2);
    QTest::keyClick(form.Edit2, Qt::Key_Return);
    QCOMPARE(form.StringGrid1->currentIndex().row(), 3);
    QCOMPARE(form.Edit1->text(), QStringLiteral("3"));

    form.Edit2->setText("9ZZ");  // no hit: the count box clears, the row stays
    QTest::mouseClick(form.Button1, Qt::LeftButton);
    QCOMPARE(form.Edit1->text(), QString());
    QCOMPARE(form.StringGrid1->currentIndex().row(), 3);
  }

  void gridSearchWithNext() {
    WriteAll("spotdesk.txt", kHeading + kEntries);
    TForm1 form;
    WindowFixture::Start(form);
    QTest::keyClicks(form.Edit3, "qf2");
    QCOMPARE(form.Edit3->text(), QStringLiteral("QF2"));
    QCOMPARE(form.StringGrid1->currentIndex().row(), 1);
    QTest::mouseClick(form.Button4, Qt::LeftButton);
    QCOMPARE(form.StringGrid1->currentIndex().row(), 2);
    QCOMPARE(form.Edit1->text(), QStringLiteral("2"));
    QTest::mouseClick(form.Button4, Qt::LeftButton);  // past the last match
    QCOMPARE(form.StringGrid1->currentIndex().row(), 2);
    QCOMPARE(form.Edit1->text(), QStringLiteral("2"));
    QTest::mouseClick(form.Button3, Qt::LeftButton);  // Search starts again at row 1
    QCOMPARE(form.StringGrid1->currentIndex().row(), 1);
  }

  // Ctrl+F, a place, then Enter, F3 and Shift+F3 from entry to entry
  // holding it, in any case and with or without its accents; Escape gives
  // the focus back. Nothing the window had changes.
  void findBoxGoesFromEntryToEntry() {
    WriteAll("spotdesk.txt",
             kHeading + kEntries +
                 "VK3GHI\tRen\xE9 Dupr\xE9\tGlen Waverley VIC\tQF22nd\tx\t01-Jan-2026 10:00\t"
                 "14 km @ 60 deg\r\n"
                 "VK3JKL\tAnn Lee\tGLEN WAVERLEY VIC\tQF22ne\tx\t01-Jan-2026 10:00\t"
                 "15 km @ 61 deg\r\n");
    TForm1 form;
    WindowFixture::Start(form);
    QWidget* const controls[] = {form.Edit1, form.Edit2, form.Edit3, form.StringGrid1};
    QList<QRect> geometries;
    for (QWidget* control : controls) geometries.append(control->geometry());
    form.StringGrid1->setFocus();
    const auto row = [&] { return form.StringGrid1->currentIndex().row(); };
    const auto key = [](Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
      QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    };
    QVERIFY(form.Panel1->isHidden());

    key(Qt::Key_F, Qt::ControlModifier);
    QVERIFY(form.Panel1->isVisible());
    QCOMPARE(QApplication::focusWidget(), form.Edit4);
    QVERIFY(form.StringGrid1->geometry().contains(form.Panel1->geometry()));
    QTest::keyClicks(form.Edit4, "glen waverley");
    key(Qt::Key_Return);
    QCOMPARE(row(), 1);
    QCOMPARE(form.Label8->text(), QStringLiteral("Row 1"));
    key(Qt::Key_F3);
    QCOMPARE(row(), 4);
    key(Qt::Key_F3);
    QCOMPARE(row(), 5);  // in capitals
    QCOMPARE(form.Label8->text(), QStringLiteral("Row 5"));
    key(Qt::Key_F3);
    QCOMPARE(row(), 1);
    QCOMPARE(form.Label8->text(), QStringLiteral("Wrapped to the top"));
    key(Qt::Key_F3, Qt::ShiftModifier);
    QCOMPARE(row(), 5);
    QCOMPARE(form.Label8->text(), QStringLiteral("Wrapped to the bottom"));
    key(Qt::Key_F3, Qt::ShiftModifier);
    QCOMPARE(row(), 4);
    QCOMPARE(form.Label8->text(), QStringLiteral("Row 4"));

    // An accent typed, one left out and one the code page lacks (ē).
    form.Edit4->setText(QString::fromUtf8("rené duprē"));
    QCOMPARE(form.Label8->text(), QString());  // the last result was another text's
    form.SelectRow(1);
    key(Qt::Key_Enter);
    QCOMPARE(row(), 4);
    form.Edit4->setText(QStringLiteral("waverley"));
    key(Qt::Key_Return, Qt::ShiftModifier);  // Shift+Enter: the previous one
    QCOMPARE(row(), 1);

    form.Edit4->setText(QStringLiteral("xyzzy"));
    key(Qt::Key_Return);
    QCOMPARE(form.Label8->text(), QStringLiteral("Not found"));
    QCOMPARE(row(), 1);
    form.Edit4->setText(QString::fromUtf8("Glen Wał"));  // a letter no cell can hold
    key(Qt::Key_Return);
    QCOMPARE(form.Label8->text(), QStringLiteral("Not found"));
    form.Edit4->setText(QStringLiteral("  "));
    key(Qt::Key_Return);  // an empty text does nothing
    QCOMPARE(form.Label8->text(), QString());
    QCOMPARE(row(), 1);
    QVERIFY(f_.boxes.isEmpty());

    key(Qt::Key_Escape);
    QVERIFY(form.Panel1->isHidden());
    QCOMPARE(QApplication::focusWidget(), form.StringGrid1);

    // Nothing of the window changed: the count box, the other boxes and the
    // controls' places.
    QCOMPARE(form.Edit1->text(), QStringLiteral("6"));
    QCOMPARE(form.Edit2->text(), QString());
    QCOMPARE(form.Edit3->text(), QString());
    for (std::size_t i = 0; i < std::size(controls); ++i)
      QCOMPARE(controls[i]->geometry(), geometries[static_cast<qsizetype>(i)]);

    // F3 from elsewhere goes on with the same text, and opens the box to say so.
    form.Edit4->setText(QStringLiteral("VIC"));
    form.Edit2->setFocus();
    key(Qt::Key_F3);
    QCOMPARE(row(), 2);
    QVERIFY(form.Panel1->isVisible());
    QCOMPARE(form.Label8->text(), QStringLiteral("Row 2"));
    QCOMPARE(QApplication::focusWidget(), form.Edit2);
    key(Qt::Key_F, Qt::ControlModifier);
    QCOMPARE(QApplication::focusWidget(), form.Edit4);
    form.Edit3->setFocus();  // the user goes on elsewhere: Escape leaves the focus there
    key(Qt::Key_Escape);
    QVERIFY(form.Panel1->isHidden());
    QCOMPARE(QApplication::focusWidget(), form.Edit3);
  }

  // F3 in the grid search's box or on its buttons is its Next button, and
  // finds no text.
  void f3InTheGridSearchBoxIsNext() {
    WriteAll("spotdesk.txt", kHeading + kEntries);
    TForm1 form;
    WindowFixture::Start(form);
    form.Edit4->setText(QStringLiteral("Penrith"));
    form.Edit3->setFocus();
    QTest::keyClicks(form.Edit3, "qf2");
    QCOMPARE(form.StringGrid1->currentIndex().row(), 1);
    QTest::keyClick(form.Edit3, Qt::Key_F3);
    QCOMPARE(form.StringGrid1->currentIndex().row(), 2);
    QCOMPARE(form.Edit1->text(), QStringLiteral("2"));
    QTest::keyClick(form.Edit3, Qt::Key_F3);  // past the last match, as Next
    QCOMPARE(form.StringGrid1->currentIndex().row(), 2);
    QTest::keyClick(form.Edit3, Qt::Key_F3, Qt::ShiftModifier);  // no previous there
    QCOMPARE(form.StringGrid1->currentIndex().row(), 2);
    QVERIFY(form.Panel1->isHidden());
    QCOMPARE(QApplication::focusWidget(), form.Edit3);
    // Nor on its buttons, where a click leaves the focus.
    QTest::mouseClick(form.Button3, Qt::LeftButton);
    QCOMPARE(form.StringGrid1->currentIndex().row(), 1);
    form.Button3->setFocus();
    QTest::keyClick(form.Button3, Qt::Key_F3);
    QCOMPARE(form.StringGrid1->currentIndex().row(), 2);
    form.Button4->setFocus();
    QTest::keyClick(form.Button4, Qt::Key_F3);
    QCOMPARE(form.StringGrid1->currentIndex().row(), 2);
    QVERIFY(form.Panel1->isHidden());
  }

  void aHitOnTheCurrentRowDoesNotScrollItBack() {
    QByteArray filler;
    for (int i = 0; i < 200; ++i)
      filler += "VK4F" + QByteArray::number(i) +
                "\tFiller Name\tSome Town QLD\tQG62\tx\tdate\t1 km @ 5 deg\r\n";
    WriteAll("spotdesk.txt", kHeading + kEntries + filler);
    TForm1 form;
    WindowFixture::Start(form);
    QTest::keyClicks(form.Edit2, "2DE");
    QCOMPARE(form.StringGrid1->currentIndex().row(), 3);
    QScrollBar* bar = form.StringGrid1->verticalScrollBar();
    bar->setValue(bar->maximum());
    QTest::mouseClick(form.Button1, Qt::LeftButton);
    QCOMPARE(form.StringGrid1->currentIndex().row(), 3);
    QCOMPARE(bar->value(), bar->maximum());
    QCOMPARE(form.Edit1->text(), QStringLiteral("3"));

    // A row above the view becomes the top visible row, one below it the bottom.
    form.Edit2->setText("4F5");
    QCOMPARE(form.StringGrid1->rowAt(0), 9);
    bar->setValue(0);
    form.Edit2->setText("4F150");
    QCOMPARE(form.StringGrid1->currentIndex().row(), 154);
    const QRect hit = form.StringGrid1->visualRect(form.StringGrid1->currentIndex());
    const int view_height = form.StringGrid1->viewport()->height();
    QVERIFY(hit.bottom() < view_height && hit.bottom() + hit.height() >= view_height);

    QVERIFY_THROWS_EXCEPTION(quarnel::PlatformError, form.SelectRow(204));
    QVERIFY_THROWS_EXCEPTION(quarnel::PlatformError, form.SelectRow(-1));
  }

  void dateCellsAreShadedByAgeFromRowTwo() {
    const quarnel::DateTimeParts now{2026, 12, 15, 12, 0, 0, 0, 2};
    const auto days_ago = [&](double days) {
      const auto when = quarnel::DecodeDateTime(quarnel::EncodeDateTime(now) - days);
      quarnel::RegionalSettings english;
      return QByteArray::fromStdString(quarnel::FormatDateTime("dd-MMM-yyyy HH:mm", when, english));
    };
    const auto entry = [](const char* call, const QByteArray& date) {
      return QByteArray(call) + "\tSome Body\tSome Town VIC\tQF22le\tx\t" + date +
             "\t12 km @ 56 deg\r\n";
    };
    WriteAll("spotdesk.txt", kHeading + entry("VK3AAA", days_ago(10)) +
                                 entry("VK3BBB", days_ago(164)) + entry("VK3CCC", days_ago(166)) +
                                 entry("VK3DDD", days_ago(300)) + entry("VK3EEE", days_ago(-30)) +
                                 entry("VK3FFF", "") + entry("VK3GGG", "some day soon"));
    TForm1 form;
    form.SetClock([now] { return now; });
    WindowFixture::Start(form);
    const auto fill = [&](int row) {
      const QImage image = form.StringGrid1->viewport()->grab().toImage();
      const QRect cell = form.StringGrid1->visualRect(form.StringGrid1->model()->index(row, 4));
      return QColor(image.pixel(cell.right() - 2, cell.bottom() - 2));
    };
    const QColor light(192, 192, 192), grey(128, 128, 128);
    const QColor base = form.StringGrid1->palette().color(QPalette::Base);
    QCOMPARE(fill(1), base);  // the first entry row keeps the grid's drawing
    QCOMPARE(fill(2), light);
    QCOMPARE(fill(3), grey);
    QCOMPARE(fill(4), grey);
    QCOMPARE(fill(5), light);  // in the future
    QCOMPARE(fill(6), base);   // empty
    QCOMPARE(fill(7), grey);   // unreadable
    // The shade is the model's answer, for any view of it.
    const QAbstractItemModel* model = form.StringGrid1->model();
    QCOMPARE(model->index(2, 4).data(Qt::BackgroundRole).value<QColor>(), light);
    QVERIFY(!model->index(1, 4).data(Qt::BackgroundRole).isValid());
    QVERIFY(f_.boxes.isEmpty());  // reported after the paint, not inside it
    QCoreApplication::processEvents();
    QCOMPARE(f_.boxes.size(), 1);
    QCOMPARE(f_.boxes[0].text, QStringLiteral("'some day soon' is not a valid date and time."));

    QTest::mouseClick(form.RadioButton2, Qt::LeftButton, {}, QPoint(5, 8));
    QVERIFY(form.RadioButton2->isChecked() && !form.RadioButton1->isChecked());
    QCOMPARE(form.RecentDays(), 365);
    QCOMPARE(fill(4), light);
    QCOMPARE(fill(3), light);
    form.SelectRow(4);  // the selected row's date is still shaded
    QCOMPARE(fill(4), light);
    QCoreApplication::processEvents();
    QCOMPARE(f_.boxes.size(), 1);  // repaints report nothing more

    // The dates are read the same way whatever the user's settings, so a
    // change of them has nothing new to report.
    QEvent locale_change(QEvent::LocaleChange);
    QApplication::sendEvent(&form, &locale_change);
    fill(7);
    QCoreApplication::processEvents();
    QCOMPARE(f_.boxes.size(), 1);
  }

  // The shading and the exported bytes are the same on every desktop; only
  // the dates people read follow the user's own settings.
  void regionalSettingsChangeTextsForPeopleOnly() {
    const QByteArray entries =
        "VK3ABC\tJo Bloggs\tGlen Waverley VIC\tQF22le\tx\t28-Nov-2026 14:30\t12 km @ 56 deg\r\n"
        "VK3XYZ\tHome Station\tBox Hill VIC\tQF22mf\tx\t13-Nov-2026 06:00\t0 km @ 0 deg\r\n"
        "VK3DEF\tAl Smith\tPenrith NSW\tQF56\tx\t01-May-2026 10:00\t700 km @ 40 deg\r\n"
        "VK3GHI\tBo Jones\tBendigo VIC\tQF23\tx\t25-Dec-2025 23:59\t150 km @ 300 deg\r\n"
        "VK3JKL\tCy Brown\tGeelong VIC\tQF21\tx\t01-12-2026 08:00\t60 km @ 220 deg\r\n";
    WriteAll("spotdesk.txt", kHeading + entries);
    const QDate file_date(2026, 3, 20);  // a day above 12 shows the order
    QFile extract("spotdesk.txt");
    QVERIFY(extract.open(QIODevice::ReadWrite));
    QVERIFY(
        extract.setFileTime(QDateTime(file_date, QTime(0, 0)), QFileDevice::FileModificationTime));
    extract.close();
    const QDate built = QFileInfo(QCoreApplication::applicationFilePath()).lastModified().date();
    const quarnel::DateTimeParts now{2026, 12, 15, 12, 0, 0, 0, 2};
    const QColor light(192, 192, 192), grey(128, 128, 128);

    struct Seen {
      QList<QColor> fills;
      QByteArray script;
    };
    const auto run = [&](const QLocale& locale) {
      QLocale::setDefault(locale);
      Seen seen;
      TForm1 form;
      form.SetClock([now] { return now; });
      WindowFixture::Start(form);
      const QImage image = form.StringGrid1->viewport()->grab().toImage();
      for (int row = 2; row <= 5; ++row) {
        const QRect cell = form.StringGrid1->visualRect(form.StringGrid1->model()->index(row, 4));
        seen.fills.append(QColor(image.pixel(cell.right() - 2, cell.bottom() - 2)));
      }
      QTest::mouseClick(form.Button5, Qt::LeftButton);
      seen.script = ReadAll("spotdeskdata.js");
      QCoreApplication::processEvents();
      const QString date = locale.toString(file_date, QLocale::ShortFormat);
      [&] {
        QCOMPARE(form.Label4->text(), "Spotdesk data file date : " + date);
        QVERIFY2(form.windowTitle().startsWith("Quarnel from Spotdesk Extract  -  Version : " +
                                               locale.toString(built, QLocale::ShortFormat) +
                                               "    -:-    Reference :- "),
                 qPrintable(form.windowTitle()));
      }();
      return seen;
    };

    const Seen australian = run(QLocale(QLocale::English, QLocale::Australia));
    QCOMPARE(australian.fills, (QList<QColor>{light, grey, grey, light}));
    QVERIFY(australian.script.contains("r[2]=new Array(\"VK3XYZ\",\"QF22MF\",-37.79,145.00);\r\n"));
    for (const QLocale& locale : {QLocale(QLocale::English, QLocale::UnitedStates),
                                  QLocale(QLocale::German, QLocale::Germany), QLocale::c()}) {
      const Seen other = run(locale);
      QCOMPARE(other.fills, australian.fills);
      QCOMPARE(other.script, australian.script);
    }
    QVERIFY(f_.boxes.isEmpty());

    // A change while running: the texts follow it, the shading does not move.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::Australia));
    TForm1 form;
    form.SetClock([now] { return now; });
    WindowFixture::Start(form);
    const QLocale german(QLocale::German, QLocale::Germany);
    QLocale::setDefault(german);
    QEvent locale_change(QEvent::LocaleChange);
    QApplication::sendEvent(&form, &locale_change);
    QCOMPARE(form.Label4->text(),
             "Spotdesk data file date : " + german.toString(file_date, QLocale::ShortFormat));
    QVERIFY2(form.windowTitle().startsWith("Quarnel from Spotdesk Extract  -  Version : " +
                                           german.toString(built, QLocale::ShortFormat) +
                                           "    -:-    Reference :- VK3XYZ in  QF22mf"),
             qPrintable(form.windowTitle()));

    // The desktop's words reach the core whole, beyond Windows-1252 too.
    const QLocale chinese(QLocale::Chinese, QLocale::China);
    QCOMPARE(QString::fromStdString(quarnel::RegionalFromLocale(chinese).TimeAMString),
             chinese.amText());
  }

  // Cells to the screen and typed text back, where the code page and
  // Unicode part ways.
  void cellsAndTypedTextMeetInTheCodePage() {
    const QList<std::pair<QByteArray, QString>> both_ways = {
        {"\x80", QStringLiteral("\u20AC")},
        {"\x8A\x9F", QStringLiteral("\u0160\u0178")},
        {"caf\xE9", QStringLiteral("caf\u00E9")},
        // Unassigned: kept through a round trip.
        {"\x81\x8D\x8F\x90\x9D", QStringLiteral("\u0081\u008D\u008F\u0090\u009D")},
    };
    for (const auto& [bytes, text] : both_ways) {
      QCOMPARE(quarnel::Cp1252ToQString(bytes.toStdString()), text);
      QCOMPARE(QByteArray::fromStdString(quarnel::QStringToCp1252(text)), bytes);
    }
    // Typed text no cell can hold: one "?" a character for the searches, and
    // the find box's letters without their marks, or nothing.
    QCOMPARE(QByteArray::fromStdString(
                 quarnel::QStringToCp1252(QString::fromUtf8("Wa\u0142 \U0001F600"))),
             QByteArray("Wa? ?"));
    QVERIFY(quarnel::QStringToCp1252ForFind(QString::fromUtf8("\uFB01 \u0101")) == "fi a");
    QVERIFY(!quarnel::QStringToCp1252ForFind(QString::fromUtf8("Wa\u0142")));
  }

  void createJsWritesTheMapScriptInTheCurrentFolder() {
    WriteAll("spotdesk.txt", kHeading + kEntries);
    TForm1 form;
    WindowFixture::Start(form);
    QTest::mouseClick(form.Button5, Qt::LeftButton);
    QVERIFY(f_.boxes.isEmpty());
    const QByteArray script = ReadAll("spotdeskdata.js");
    QVERIFY(script.startsWith("r=new Array(4);\r\n\r\nr[0]=new Array(\"VK3XYZ\",\"QF22mf\","));
    QVERIFY(script.contains("r[3]=new Array(\"VK2DEF\",\"QF56\",-34.00,150.00);\r\n"));
    QFile::remove("spotdeskdata.js");

    QDir().mkdir("spotdeskdata.js");  // the name is taken: an error, nothing lost
    QTest::mouseClick(form.Button5, Qt::LeftButton);
    QCOMPARE(f_.boxes.size(), 1);
    QCOMPARE(f_.boxes[0].text, QStringLiteral("File access denied."));
    QVERIFY(QFileInfo("spotdeskdata.js").isDir());
    QCOMPARE(QDir(".").entryList(QDir::Files | QDir::Hidden), QStringList{"spotdesk.txt"});
    QDir().rmdir("spotdeskdata.js");
  }

  void storedSettingsApply() {
    WriteAll("spotdesk.txt", kHeading + kEntries);
    WriteAll(f_.IniPath(),
             "[GENERAL]\nAutosearch=0\nAssumeVK=0\nBoxtop=0x20\nBoxleft=12px\nSourceCall=VK1OLD\n");
    TForm1 form;
    WindowFixture::Start(form);
    QVERIFY(!form.CheckBox1->isChecked());
    QVERIFY(!form.CheckBox2->isChecked());
    QVERIFY(form.Label3->isHidden());
    QCOMPARE(form.pos(), QPoint(100, 32));
    QCOMPARE(form.Reference().RefCall, std::string("VK3XYZ"));  // the extract's heading wins
  }

  void settingsWrittenOnceOnExit() {
    WriteAll("spotdesk.txt", kHeading + kEntries);
    TForm1 form;
    WindowFixture::Start(form);
    form.move(150, 160);
    form.CheckBox1->click();
    QTest::mouseClick(form.Button2, Qt::LeftButton);
    QCOMPARE(f_.terminations, 1);
    QCOMPARE(ReadAll(f_.IniPath()),
             QByteArray("[GENERAL]\nAutosearch=0\nAssumeVK=1\nBoxtop=160\nBoxleft=150\n"
                        "SourceCall=VK3XYZ\n"));
    WriteAll(f_.IniPath(), "changed by hand\n");
    form.close();
    QCOMPARE(ReadAll(f_.IniPath()), QByteArray("changed by hand\n"));
  }

  void settingsWrittenOnCloseKeepingSourceCallWhenNoReference() {
    // Field 7 of the heading has no blank, so the extract names no reference.
    WriteAll("spotdesk.txt",
             "Callsign\tName\tSuburb\tLocator\tLicence\tLast updated\tDist/Bearing\r\n" + kEntries);
    WriteAll(f_.IniPath(), "; mine\r\n[GENERAL]\r\nSourceCall=VK1OLD\r\n[OTHER]\r\nx=1\r\n");
    TForm1 form;
    WindowFixture::Start(form);
    QVERIFY(!form.windowTitle().contains("Reference"));
    form.close();
    QCOMPARE(ReadAll(f_.IniPath()),
             QByteArray("; mine\r\n[GENERAL]\r\nSourceCall=VK1OLD\r\nAutosearch=1\r\nAssumeVK=1\r\n"
                        "Boxtop=100\r\nBoxleft=100\r\n[OTHER]\r\nx=1\r\n"));
    QCOMPARE(f_.terminations, 0);
  }

  void settingsSourceCallNamesTheReferenceWithoutAHeading() {
    WriteAll("spotdesk.txt", kEntries);
    WriteAll(f_.IniPath(), "[GENERAL]\nSourceCall=VK1OLD\n");
    TForm1 form;
    WindowFixture::Start(form);
    QVERIFY(form.windowTitle().endsWith("    -:-    Reference :- VK1OLD"));
    QCOMPARE(form.Edit1->text(), QString());
    QCOMPARE(form.Table().RowCounter(), 0);
  }

  // The early load read a file that was replaced before the start-up
  // checked it: the start-up loads the file it checks.
  void anExtractReplacedAfterTheEarlyLoadBeganIsLoadedAfresh() {
    WriteAll("spotdesk.txt", kHeading + kEntries.left(kEntries.indexOf('\n') + 1));
    TForm1 form;
    auto preload = std::make_unique<quarnel::ExtractPreload>("spotdesk.txt");
    QTRY_VERIFY(preload->Done());
    form.SetPreload(std::move(preload));
    WriteAll("replacement", kHeading + kEntries + kEntries);
    QVERIFY(QFile::remove("spotdesk.txt") && QFile::rename("replacement", "spotdesk.txt"));
    WindowFixture::Start(form);
    QVERIFY2(f_.boxes.isEmpty(), qPrintable(f_.boxes.value(0).text));
    QCOMPARE(form.Table().RowCounter(), 7);
    QCOMPARE(form.Edit1->text(), QStringLiteral("7"));
  }

  void missingExtractShowsTheBoxAndEndsWithoutSettings_data() { startUpLoadsTheExtract_data(); }

  void missingExtractShowsTheBoxAndEndsWithoutSettings() {
    QFETCH(bool, early);
    QDir().mkdir("spotdesk.txt");  // a folder of that name does not count
    TForm1 form;
    if (early) form.SetPreload(std::make_unique<quarnel::ExtractPreload>("spotdesk.txt"));
    WindowFixture::Start(form);
    QCOMPARE(f_.boxes.size(), 1);
    QCOMPARE(f_.boxes[0].text,
             QStringLiteral("Could not find the Spotdesk.txt data file in the current program "
                            "folder.. Aborting"));
    QCOMPARE(f_.boxes[0].caption, QStringLiteral("Startup Error"));
    QCOMPARE(f_.boxes[0].icon, QMessageBox::NoIcon);
    QCOMPARE(f_.terminations, 1);
    QVERIFY(form.Label3->isHidden());
    form.close();
    QVERIFY(!QFile::exists(f_.IniPath()));
    QDir().rmdir("spotdesk.txt");
  }

  void unwritableSettingsAreReportedOnceAndTheWindowStillCloses() {
    WriteAll("spotdesk.txt", kHeading + kEntries);
#ifdef _WIN32
    // Open in another program that lets it be read but not replaced.
    WriteAll(f_.IniPath(), "[GENERAL]\r\nBoxtop=40\r\n");
    const HeldFile held(f_.IniPath(), FILE_SHARE_READ);
    QVERIFY(held.Held());
#else
    // A file where the settings folder should be.
    WriteAll(f_.ConfigPath() + "/blocker", "");
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(f_.ConfigPath() + "/blocker"));
#endif
    TForm1 form;
    WindowFixture::Start(form);
    QTest::mouseClick(form.Button2, Qt::LeftButton);
    form.close();
    QCOMPARE(f_.boxes.size(), 1);
    QVERIFY2(f_.boxes[0].text.startsWith("Unable to write to "), qPrintable(f_.boxes[0].text));
    QVERIFY(f_.boxes[0].text.endsWith("."));
    QCOMPARE(f_.boxes[0].caption, QStringLiteral("Quarnel from Spotdesk extract"));
    QCOMPARE(f_.boxes[0].icon, QMessageBox::Critical);
    QCOMPARE(f_.terminations, 1);
  }

  void aReadErrorWhileLoadingIsShownAndTheProgramCarriesOn_data() {
    startUpLoadsTheExtract_data();
  }

  void aReadErrorWhileLoadingIsShownAndTheProgramCarriesOn() {
    QFETCH(bool, early);
    {
      const UnreadableFile unreadable("spotdesk.txt");
      if (!unreadable.Unsupported().isEmpty()) QSKIP(qPrintable(unreadable.Unsupported()));
      QVERIFY(unreadable.Made());
      TForm1 form;
      if (early) form.SetPreload(std::make_unique<quarnel::ExtractPreload>("spotdesk.txt"));
      WindowFixture::Start(form);
      QCOMPARE(f_.boxes.size(), 1);
      QVERIFY2(f_.boxes[0].text.startsWith(UnreadableFile::MessageStart()),
               qPrintable(f_.boxes[0].text));
      QCOMPARE(form.Table().RowCounter(), 0);
      QVERIFY(form.isVisible());
    }
    QFile::remove("spotdesk.txt");
  }
};

QTEST_MAIN(WindowTest)
#include "window_test.moc"
