#include "Unit1.h"

#include <algorithm>
#include <chrono>
#include <future>

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QTimer>
#include <QWindow>

#include "app_services.h"
#include "box_spacing_style.h"
#include "browser.h"
#include "column_sizer.h"
#include "core_text.h"
#include "cp1252.h"
#include "data_file_notes.h"
#include "dates/date_format.h"
#include "dates/date_reader.h"
#include "dates/date_shading.h"
#include "design_font.h"
#include "export/map_address.h"
#include "export/map_script.h"
#include "export/row_text.h"
#include "extract_check.h"
#include "extract_watcher.h"
#include "frame_placement.h"
#include "grid_cell_delegate.h"
#include "grid_row_actions.h"
#include "map_page.h"
#include "native_path.h"
#include "platform/file_system.h"
#include "platform/platform_error.h"
#include "regional_from_locale.h"
#include "search/searches.h"
#include "search/station_key.h"
#include "settings/ini_file.h"
#include "settings/settings_path.h"
#include "settings/stored_settings.h"
#include "table/columns.h"
#include "table/extract_file.h"
#include "table/extract_loader.h"
#include "text/text.h"
#include "upper_case_validator.h"

using namespace quarnel;

namespace {

constexpr int kRowHeight = 24;
constexpr int kColumnWidth = 100;
constexpr int kDesignWidth = 810;  // the outer size, frame included
constexpr int kDesignHeight = 511;

const QString kFindHelp = QStringLiteral(
    "Enter or F3 selects the next entry holding this text in any column, Shift+F3 the previous "
    "one; capitals and accents do not matter. Escape closes the box.");
const QString kFindTexts[] = {QStringLiteral("Not found"), QStringLiteral("Wrapped to the top"),
                              QStringLiteral("Wrapped to the bottom")};

template <typename Widget>
Widget* Place(QWidget* parent, const char* name, int left, int top, int width, int height) {
  auto* widget = new Widget(parent);
  widget->setObjectName(QString::fromLatin1(name));
  widget->setGeometry(left, top, width, height);
  return widget;
}

template <typename Widget>
Widget* PlaceWithText(QWidget* parent, const char* name, int left, int top, int width, int height,
                      const char* text) {
  auto* widget = Place<Widget>(parent, name, left, top, width, height);
  widget->setText(QString::fromLatin1(text));
  return widget;
}

// Labels size themselves to their text, so a substitute font wider than the
// design font never cuts a word off; the design width stays the least.
void FitLabel(QLabel* label) {
  const int design_width = label->property("designWidth").isValid()
                               ? label->property("designWidth").toInt()
                               : label->width();
  label->setProperty("designWidth", design_width);
  label->resize(std::max(design_width, label->sizeHint().width()), label->height());
}

}  // namespace

TForm1::TForm1(QWidget* parent) : QWidget(parent), model_(new EntryTableModel(table_, this)) {
  frame_ = new FramePlacement(*this, {kDesignWidth, kDesignHeight});
  setObjectName(QStringLiteral("Form1"));
  ShowCaption();
  setGeometry(258, 118, kDesignWidth, kDesignHeight);
  setFont(DesignFont());
  regional_ = RegionalFromLocale(QLocale());
  CreateControls();
  WireEvents();
}

TForm1::~TForm1() = default;

void TForm1::CreateControls() {
  // Created in tab order; labels take no focus.
  StringGrid1 = Place<QTableView>(this, "StringGrid1", 32, 64, 737, 345);
  StringGrid1->setModel(model_);
  StringGrid1->horizontalHeader()->hide();
  StringGrid1->verticalHeader()->hide();
  StringGrid1->horizontalHeader()->setDefaultSectionSize(kColumnWidth);
  StringGrid1->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  StringGrid1->verticalHeader()->setDefaultSectionSize(kRowHeight);
  StringGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
  StringGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
  StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  StringGrid1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  StringGrid1->setTabKeyNavigation(true);
  StringGrid1->setWordWrap(false);
  StringGrid1->setTextElideMode(Qt::ElideNone);
  StringGrid1->setShowGrid(true);
  new ColumnSizer(StringGrid1);
  StringGrid1->setItemDelegate(new GridCellDelegate(StringGrid1));
  connect(model_, &EntryTableModel::UnreadableDate, this, &TForm1::ReportUnreadableDate);
  // The current row stays highlighted while the user types in a search box.
  QPalette palette = StringGrid1->palette();
  for (auto role : {QPalette::Highlight, QPalette::HighlightedText})
    palette.setColor(QPalette::Inactive, role, palette.color(QPalette::Active, role));
  StringGrid1->setPalette(palette);
  StringGrid1->selectionModel()->setCurrentIndex(
      model_->index(0, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);

  Edit1 = Place<QLineEdit>(this, "Edit1", 712, 8, 73, 21);
  Edit2 = Place<QLineEdit>(this, "Edit2", 64, 8, 121, 21);
  Edit2->setToolTip(QStringLiteral(
      "Enter a full or partial callsign to search for matching details. Assumes a VK prefix if "
      "the tick box at the bottom is actually ticked."));
  Button1 = PlaceWithText<QPushButton>(this, "Button1", 200, 8, 81, 25, "C/S Search");
  CheckBox1 = PlaceWithText<QCheckBox>(this, "CheckBox1", 344, 416, 105, 17, "AutoSearch");
  CheckBox1->setChecked(true);
  Button2 = PlaceWithText<QPushButton>(this, "Button2", 712, 416, 73, 25, "Exit");
  CheckBox2 = PlaceWithText<QCheckBox>(this, "CheckBox2", 344, 432, 105, 17, "Assume VK prefix");
  CheckBox2->setChecked(true);
  Edit2->setValidator(new UpperCaseValidator(Edit2));
  Edit3 = Place<QLineEdit>(this, "Edit3", 408, 8, 113, 21);
  Edit3->setValidator(new UpperCaseValidator(Edit3));
  Edit3->setToolTip(QStringLiteral(
      "Put in a full or partial grid to get a possible match against a Spotdesk entry. That "
      "will give you close to the correct bearing and distance."));
  Button3 = PlaceWithText<QPushButton>(this, "Button3", 544, 8, 81, 25, "Search");
  Button4 = PlaceWithText<QPushButton>(this, "Button4", 544, 32, 81, 25, "Next");
  RadioButton1 =
      PlaceWithText<QRadioButton>(this, "RadioButton1", 568, 416, 97, 17, "6 months old");
  RadioButton1->setChecked(true);
  RadioButton2 =
      PlaceWithText<QRadioButton>(this, "RadioButton2", 568, 432, 97, 17, "12 months old");
  // Made after the boxes, so that it outlives them.
  auto* box_spacing = new BoxSpacingStyle;
  box_spacing->setParent(this);
  QAbstractButton* boxes[] = {CheckBox1, CheckBox2, RadioButton1, RadioButton2};
  for (QAbstractButton* box : boxes) box->setStyle(box_spacing);
  Button5 = PlaceWithText<QPushButton>(this, "Button5", 696, 40, 81, 17, "Create Js");
  // In the free space between Next and Create Js, whose file it shows.
  Button6 = PlaceWithText<QPushButton>(this, "Button6", 629, 40, 63, 17, "Show Map");
  Button6->setToolTip(QStringLiteral(
      "Write spotdeskdata.js as Create Js does, then show the stations on the map page."));

  Label1 = PlaceWithText<QLabel>(this, "Label1", 648, 12, 61, 13, "Entry Count :");
  Label2 = PlaceWithText<QLabel>(this, "Label2", 21, 11, 36, 13, "Callsign");
  Label3 = PlaceWithText<QLabel>(this, "Label3", 54, 39, 264, 13,
                                 "Hint : assumes VK, just a number and a letter to search..");
  Label3->hide();
  Label4 = PlaceWithText<QLabel>(this, "Label4", 34, 424, 39, 13, "Label4");
  QFont bold = font();
  bold.setBold(true);
  Label4->setFont(bold);
  QPalette blue = Label4->palette();
  blue.setColor(QPalette::WindowText, QColor(0, 0, 255));
  Label4->setPalette(blue);
  Label5 = PlaceWithText<QLabel>(this, "Label5", 342, 12, 54, 13, "Grid search");
  Label6 =
      PlaceWithText<QLabel>(this, "Label6", 371, 47, 154, 13, "Lt Grey dates = recently updated");
  Label7 = PlaceWithText<QLabel>(this, "Label7", 488, 424, 77, 13, "Highlight up to : ");
  // Under the data file's date and the check boxes, across the window's
  // free bottom edge; with no name of its own, so that screen readers read
  // out what it says.
  Label9 = Place<QLabel>(this, "Label9", 34, 452, 751, 13);
  for (QLabel* label : {Label1, Label2, Label3, Label4, Label5, Label6, Label7}) {
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    FitLabel(label);
  }

  QWidget* order[] = {StringGrid1, Edit1,   Edit2,   Button1,      CheckBox1,    Button2, CheckBox2,
                      Edit3,       Button3, Button4, RadioButton1, RadioButton2, Button5, Button6};
  for (std::size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);

  // Screen readers name each box by its label and read its tooltip after.
  const std::pair<QLineEdit*, QLabel*> named[] = {
      {Edit1, Label1}, {Edit2, Label2}, {Edit3, Label5}};
  for (const auto& [edit, label] : named) {
    label->setBuddy(edit);
    edit->setAccessibleName(label->text().remove(QLatin1Char(':')).trimmed());
    edit->setAccessibleDescription(edit->toolTip());
  }
  StringGrid1->setAccessibleName(QStringLiteral("Stations"));
  StringGrid1->setAccessibleDescription(QStringLiteral(
      "Callsign, name, place, grid locator, last update, distance and bearing of each station"));
  Button6->setAccessibleDescription(Button6->toolTip());

  // Made last, outside the designed tab order, and shown over the grid: no
  // designed control moves or changes.
  Panel1 = new QFrame(this);
  Panel1->setObjectName(QStringLiteral("Panel1"));
  Panel1->setFrameStyle(QFrame::StyledPanel | QFrame::Raised);
  Panel1->setAutoFillBackground(true);
  Panel1->setAccessibleName(QStringLiteral("Find box"));
  Edit4 = new QLineEdit(Panel1);
  Edit4->setObjectName(QStringLiteral("Edit4"));
  Edit4->setFixedWidth(150);
  Edit4->setToolTip(kFindHelp);
  Edit4->setAccessibleName(QStringLiteral("Find"));
  Edit4->setAccessibleDescription(kFindHelp);
  Label8 = new QLabel(Panel1);
  Label8->setObjectName(QStringLiteral("Label8"));
  Label8->setAccessibleName(QStringLiteral("Find result"));
  // Wide enough for the longest thing it says, in whatever font there is.
  int result_width = 0;
  for (const QString& text : kFindTexts)
    result_width = std::max(result_width, Label8->fontMetrics().horizontalAdvance(text));
  Label8->setFixedWidth(result_width + 4);
  auto* find_layout = new QHBoxLayout(Panel1);
  find_layout->setContentsMargins(4, 3, 4, 3);
  find_layout->setSpacing(6);
  find_layout->addWidget(Edit4);
  find_layout->addWidget(Label8);
  Panel1->hide();
}

void TForm1::WireEvents() {
  // Every handler runs guarded: an error is shown and the program carries on.
  const auto wire = [this](auto* sender, auto signal, void (TForm1::*handler)()) {
    connect(sender, signal, this,
            [this, handler] { RunGuarded([this, handler] { (this->*handler)(); }); });
  };
  wire(Edit2, &QLineEdit::textChanged, &TForm1::Edit2Change);
  wire(Button1, &QPushButton::clicked, &TForm1::Button1Click);
  wire(Button2, &QPushButton::clicked, &TForm1::Button2Click);
  wire(CheckBox2, &QCheckBox::toggled, &TForm1::CheckBox2Click);
  wire(Edit3, &QLineEdit::textChanged, &TForm1::Edit3Change);
  wire(Button3, &QPushButton::clicked, &TForm1::Button3Click);
  wire(Button4, &QPushButton::clicked, &TForm1::Button4Click);
  wire(RadioButton1, &QRadioButton::clicked, &TForm1::RadioButton1Click);
  wire(RadioButton2, &QRadioButton::clicked, &TForm1::RadioButton2Click);
  wire(Button5, &QPushButton::clicked, &TForm1::Button5Click);
  wire(Button6, &QPushButton::clicked, &TForm1::Button6Click);
  wire(Edit4, &QLineEdit::textChanged, &TForm1::Edit4Change);
  Edit2->installEventFilter(this);
  Edit4->installEventFilter(this);
  StringGrid1->installEventFilter(this);
  row_actions_ = new GridRowActions(*this);
  notes_ = new DataFileNotes(*Label9, *this, [this] {
    if (watcher_) watcher_->TakeOffer();
  });

  // Keys of the whole window; Escape only while the find box shows, so that
  // it takes the key from no one otherwise.
  const auto key = [this](const QKeySequence& keys, std::function<void()> handler) {
    auto* shortcut = new QShortcut(keys, this);
    connect(shortcut, &QShortcut::activated, this, [handler] { RunGuarded(handler); });
    return shortcut;
  };
  key(QKeySequence(Qt::CTRL | Qt::Key_F), [this] { FindBoxOpen(); });
  key(QKeySequence(Qt::Key_F3), [this] { FormF3(false); });
  key(QKeySequence(Qt::SHIFT | Qt::Key_F3), [this] { FormF3(true); });
  find_escape_ = key(QKeySequence(Qt::Key_Escape), [this] { FindBoxClose(); });
  find_escape_->setEnabled(false);
}

bool TForm1::event(QEvent* event) {
  // Qt raises activation whenever the user comes back to the window; the
  // start-up sequence belongs to the first one only.
  if (event->type() == QEvent::WindowActivate) StartOnce();
  const bool handled = QWidget::event(event);
  if (frame_ != nullptr) frame_->AfterEvent(*event);
  return handled;
}

void TForm1::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Some desktops never activate a new window (focus-stealing prevention, no
  // window manager): start anyway once the window is up.
  QTimer::singleShot(0, this, [this] { StartOnce(); });
  frame_->Shown();
}

void TForm1::StartOnce() {
  if (started_) return;
  started_ = true;
  RunGuarded([this] { FormActivate(); });
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
  if (watched == StringGrid1 && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->matches(QKeySequence::Copy)) {
    RunGuarded([this] { CopyCurrentRow(); });
    return true;
  }
  if (watched == Edit2 && event->type() == QEvent::KeyPress) {
    const auto key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) RunGuarded([this] { Edit2KeyPress(13); });
  }
  if (watched == Edit4 && event->type() == QEvent::KeyPress) {
    const auto* press = static_cast<QKeyEvent*>(event);
    if (press->key() == Qt::Key_Return || press->key() == Qt::Key_Enter) {
      const bool shift = press->modifiers() & Qt::ShiftModifier;
      RunGuarded([this, shift] { Edit4KeyPress(13, shift); });
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);  // the key goes on unchanged
}

void TForm1::closeEvent(QCloseEvent* event) {
  FormClose();
  event->accept();
}

void TForm1::changeEvent(QEvent* event) {
  // Only what people read follows the new settings; the shading and the
  // exported file read and write fixed forms.
  if (event->type() == QEvent::LocaleChange) {
    regional_ = RegionalFromLocale(QLocale());
    ShowCaption();
    ShowDataFileDate();
  }
  QWidget::changeEvent(event);
}

void TForm1::FormActivate() {
  model_->SetRecentDays(kSixMonthsDays);
  caption_.version_shown = true;
  caption_.version_time = VersionTime(CorePath(program_file_));
  ShowCaption();
  reference_ = {};
  const std::variant<ExtractLocation, int> checked =
      CheckExtract(this, location_, ask_for_extract_);
  if (const int* exit_code = std::get_if<int>(&checked)) {
    settings_saved_ = true;  // an aborted start writes no settings
    TerminateApplication(*exit_code);
    return;
  }
  location_ = std::get<ExtractLocation>(checked);
  LoadSettings();
  LoadExtract();
  Label3->hide();
  if (CheckBox2->isChecked()) Label3->show();
  Edit2->setFocus();
}

void TForm1::SetProgramFile(const QString& path) {
  program_file_ = path;
}

void TForm1::SetStartOptions(ExtractLocation location, bool ask_for_extract) {
  location_ = std::move(location);
  ask_for_extract_ = ask_for_extract;
}

void TForm1::SetPreload(std::unique_ptr<ExtractPreload> preload) {
  preload_ = std::move(preload);
}

void TForm1::FormClose() {
  SaveSettingsOnce();
}

void TForm1::Button2Click() {
  SaveSettingsOnce();
  TerminateApplication();
}

// Written once whichever way the program ends; a failure is shown once and
// does not keep the user in a window that cannot close.
void TForm1::SaveSettingsOnce() {
  if (settings_saved_) return;
  settings_saved_ = true;
  RunGuarded([this] { SaveSettings(); });
}

void TForm1::LoadSettings() {
  const std::string path = SettingsFilePath();
  const StoredSettings stored = ReadStoredSettings(IniFile(path));
  CheckBox1->setChecked(stored.autosearch);
  CheckBox2->setChecked(stored.assume_vk);
  frame_->MoveTo({stored.left, stored.top});
  reference_.RefCall = stored.source_call;
  // The defaults apply and the extract still loads; the user learns why
  // their settings were not read once the start is over.
  if (IsNonRegularFile(path)) {
    const QString message = CoreText(NotRegularFileError(path).what());
    QTimer::singleShot(0, this, [message] { ShowApplicationError(message); });
  }
}

void TForm1::SaveSettings() {
  IniFile ini(SettingsFilePath());
  const QPoint frame = frame_->Position();
  WriteStoredSettings(ini, {CheckBox1->isChecked(), CheckBox2->isChecked(), frame.y(), frame.x(),
                            reference_.RefCall});
}

void TForm1::LoadExtract() {
  InputFile file(location_.extract);
  const FileTime modified = file.ModifiedTime();
  // Started early, the load of the same file is (nearly) done.
  LoadedExtract loaded = TakeOrLoad(std::move(preload_), file);
  std::exception_ptr error = loaded.error;
  // Whatever was stored shows, also when an error stopped the load part-way.
  ShowList(std::move(loaded), modified, 0);
  // The list follows the file from here on, also after an error.
  watcher_ = std::make_unique<ExtractWatcher>(
      AbsolutePath(location_.extract), file.Identity(), modified,
      ExtractWatcher::Handlers{[this] { return SelectedStation(); },
                               [this](ReloadResult r) { ExtractReloaded(std::move(r)); },
                               [this](const std::optional<DataFileNote>& note) { ShowNote(note); },
                               [this](const QString& name) { notes_->Offer(name); }});
  if (error) std::rethrow_exception(error);
  file.Close();
}

// The search texts stay; the searches start again on the new list, and the
// station selected stays selected where the new list still has it.
void TForm1::ExtractReloaded(ReloadResult reloaded) {
  const EntryTable& rows = reloaded.extract.loaded.rows;
  int selected = 0;
  const std::optional<KeptStation> now = SelectedStation();
  if (now && reloaded.kept && now->station == reloaded.kept->station)
    selected = reloaded.kept_row.value_or(0);
  else if (now)  // chosen while the load ran: rare, so looked for here
    selected = FindStation(rows, now->station, now->row).value_or(0);
  if (reloaded.other_file) location_.extract = reloaded.path;
  ShowList(std::move(reloaded.extract.loaded), reloaded.extract.modified, selected);
  DataFileNote note;
  note.kind = DataFileNote::kReloaded;
  note.at = LocalNowParts();
  note.entry_count = table_.RowCounter();
  if (reloaded.other_file)
    note.other_file = QFileInfo(QtPath(reloaded.path)).fileName().toStdString();
  ShowNote(note);
}

void TForm1::ShowList(LoadedExtract loaded, const FileTime& modified, int selected) {
  // An open menu, the find box's last result and Next's place are of the
  // list before.
  row_actions_->CloseMenu();
  ShowFindResult(QString());
  GridCursor = 0;
  std::unique_ptr<EntryTable> old;
  {
    const EntryTableModel::Reset reset(*model_);
    ForgetFindIndex();
    if (loaded.rows.RowCounter() > 0) old = std::make_unique<EntryTable>(std::move(table_));
    std::move(loaded).MoveInto(table_, reference_);
  }
  if (old && watcher_) watcher_->Dispose(std::move(old));
  if (Panel1->isVisible()) StartFindIndex();
  date_error_reported_ = false;
  data_file_time_ = LocalPartsToTwoSeconds(modified);
  ShowDataFileDate();
  caption_.RefCall = reference_.RefCall;
  caption_.RefGrid = reference_.RefGrid;
  ShowCaption();
  // The count includes the heading row; a list without entries leaves the
  // box as it was. Kept on purpose: docs/COMPATIBILITY.md.
  if (table_.RowCounter() >= 2) Edit1->setText(QString::number(table_.RowCounter()));
  if (selected < 0 || selected >= model_->rowCount()) selected = 0;
  const QModelIndex row = model_->index(selected, 0);
  StringGrid1->selectionModel()->setCurrentIndex(
      row, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  if (selected > 0) StringGrid1->scrollTo(row, QAbstractItemView::EnsureVisible);
}

std::optional<KeptStation> TForm1::SelectedStation() const {
  const QModelIndex current = StringGrid1->currentIndex();
  if (!current.isValid()) return std::nullopt;
  const std::optional<StationKey> station = StationAt(table_, current.row());
  if (!station) return std::nullopt;
  return KeptStation{*station, current.row()};
}

void TForm1::ShowNote(const std::optional<DataFileNote>& note) {
  if (!note) {
    notes_->Say(QString());
    return;
  }
  notes_->Say(CoreText(DataFileNoteText(*note, regional_)), CoreText(note->why));
}

void TForm1::ShowCaption() {
  setWindowTitle(CoreText(CaptionText(caption_, regional_)));
}

void TForm1::ShowDataFileDate() {
  if (!data_file_time_) return;
  Label4->setText(CoreText(DataFileDateText(*data_file_time_, regional_)));
  FitLabel(Label4);
}

void TForm1::SelectRow(int row) {
  if (row < 0 || row >= model_->rowCount()) throw PlatformError("Grid index out of range");
  const QModelIndex current = StringGrid1->currentIndex();
  if (current.isValid() && current.row() == row) return;
  const QModelIndex target = model_->index(row, current.isValid() ? current.column() : 0);
  StringGrid1->selectionModel()->setCurrentIndex(
      target, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  StringGrid1->scrollTo(target, QAbstractItemView::EnsureVisible);
}

void TForm1::Edit2KeyPress(int key) {
  if (key == 13) Button1Click();
}

void TForm1::CheckBox2Click() {
  Label3->hide();
  if (CheckBox2->isChecked()) Label3->show();
}

void TForm1::Button1Click() {
  Edit1->clear();  // so a miss leaves it empty. Kept on purpose: docs/COMPATIBILITY.md.
  const std::string wanted =
      CallsignSearchText(QStringToCp1252(Edit2->text()), CheckBox2->isChecked());
  if (const auto row = FindCallsign(table_, wanted)) ShowHit(*row);
}

void TForm1::Edit2Change() {
  if (CheckBox1->isChecked()) Button1Click();
}

void TForm1::Edit3Change() {
  GridSearch();
}
void TForm1::Button3Click() {
  GridSearch();
}

void TForm1::Button4Click() {
  GridSearch(/*NextMode=*/true);
}

void TForm1::GridSearch(bool NextMode) {
  const GridSearchResult found =
      quarnel::GridSearch(table_, QStringToCp1252(Edit3->text()), GridCursor, NextMode);
  GridCursor = found.next_cursor;
  if (found.hit) ShowHit(*found.hit);
}

void TForm1::ShowHit(int row) {
  SelectRow(row);
  StringGrid1->viewport()->update();
  Edit1->setText(QString::number(row));
}

void TForm1::RadioButton1Click() {
  model_->SetRecentDays(kSixMonthsDays);
}

void TForm1::RadioButton2Click() {
  model_->SetRecentDays(kTwelveMonthsDays);
}

// A box from inside a paint would come back at every repaint of the cell:
// the first unreadable date is reported once, after the paint.
void TForm1::ReportUnreadableDate(const std::string& text) {
  if (date_error_reported_) return;
  date_error_reported_ = true;
  const QString message = CoreText(InvalidDateTimeMessage(text));
  QTimer::singleShot(0, this, [message] { ShowApplicationError(message); });
}

void TForm1::Button5Click() {
  ExportMapScript(location_.script, table_, reference_);
}

void TForm1::Button6Click() {
  ShowMap({});
}

// focus: what the page shows once loaded (export/map_address.h), or empty.
void TForm1::ShowMap(const std::string& focus) {
  Button5Click();
  const QString page = MapPagePath();
  if (page.isEmpty()) throw Error("The map page is not installed");
  OpenInBrowser(MapPageUrl(page, AbsolutePath(location_.script), focus));
}

void TForm1::CopyCurrentRow() {
  const QModelIndex current = StringGrid1->currentIndex();
  if (current.isValid()) CopyRow(current.row());
}

void TForm1::CopyRow(int row) {
  QGuiApplication::clipboard()->setText(Cp1252ToQString(TabSeparatedRow(table_, row)));
}

std::string_view TForm1::StationCell(int column, int row) const {
  if (!IsStationRow(row, table_.RowCounter()))
    throw Error("Row " + IntToStr(row) + " is no station");
  return table_.Cell(column, row);
}

void TForm1::CopyCallsign(int row) {
  QGuiApplication::clipboard()->setText(Cp1252ToQString(Trim(StationCell(kCallsignColumn, row))));
}

void TForm1::CopyLocator(int row) {
  QGuiApplication::clipboard()->setText(Cp1252ToQString(Trim(StationCell(kLocatorColumn, row))));
}

void TForm1::ShowRowOnMap(int row) {
  // The locator too: one callsign may be listed at several.
  const std::string select =
      MapSelectParameter(StationCell(kCallsignColumn, row), StationCell(kLocatorColumn, row));
  if (select.empty()) throw Error("Row " + IntToStr(row) + " has no callsign to show on the map");
  ShowMap(select);
}

void TForm1::ShowNearOnMap(int row) {
  const std::string near = MapNearParameter(StationCell(kLocatorColumn, row));
  if (near.empty()) throw Error("Row " + IntToStr(row) + " has no locator to list who is near");
  ShowMap(near);
}

void TForm1::FindBoxOpen() {
  ShowFindBox();
  Edit4->setFocus(Qt::ShortcutFocusReason);
  Edit4->selectAll();
}

// Shown where it was asked for, the focus left where it is.
void TForm1::ShowFindBox() {
  if (Panel1->isVisible()) return;
  StartFindIndex();  // while the text is typed
  focus_before_find_ = QApplication::focusWidget();
  // Over the grid's cells, clear of its scroll bar.
  Panel1->adjustSize();
  const QWidget* view = StringGrid1->viewport();
  const QPoint top_right = view->mapTo(this, QPoint(view->width(), 0));
  Panel1->move(top_right.x() - Panel1->width(), top_right.y());
  Panel1->show();
  Panel1->raise();
  find_escape_->setEnabled(true);
}

void TForm1::FindBoxClose() {
  // The focus goes back only from the box: elsewhere the user put it.
  QWidget* focus = QApplication::focusWidget();
  const bool from_box = focus == nullptr || Panel1->isAncestorOf(focus);
  Panel1->hide();
  find_escape_->setEnabled(false);
  ShowFindResult(QString());
  if (!from_box) return;
  QWidget* back = focus_before_find_;
  if (back == nullptr || !back->isVisible() || !back->isEnabled()) back = StringGrid1;
  back->setFocus(Qt::OtherFocusReason);
}

void TForm1::Edit4Change() {
  // The last result was for another text; said once, not at every key.
  if (!Label8->text().isEmpty()) ShowFindResult(QString());
}

void TForm1::Edit4KeyPress(int key, bool shift) {
  if (key == 13) Find(shift ? FindDirection::kPrevious : FindDirection::kNext);
}

void TForm1::FormF3(bool shift) {
  // In the grid search's box, or on its buttons, F3 goes on to the next
  // locator, as Next does; that search has no previous one.
  const QWidget* focus = QApplication::focusWidget();
  if (focus == Edit3 || focus == Button3 || focus == Button4) {
    if (!shift) Button4->click();
    return;
  }
  if (Edit4->text().isEmpty()) {
    FindBoxOpen();  // nothing to find yet: ask for it
    return;
  }
  ShowFindBox();  // for what it says
  Find(shift ? FindDirection::kPrevious : FindDirection::kNext);
}

// Made off the GUI thread, which takes a second at millions of entries, and
// only once the find box is wanted, as most sessions never find; a find
// before it is ready walks every row, with the same answer.
void TForm1::StartFindIndex() {
  if (find_index_ || find_index_build_.valid()) return;
  find_index_build_ =
      std::async(std::launch::async, [&table = table_] { return FindIndex(table); });
}

// Waits for a build under way, which reads the table about to change.
void TForm1::ForgetFindIndex() {
  find_index_build_ = {};
  find_index_.reset();
}

const FindIndex* TForm1::ReadyFindIndex() {
  StartFindIndex();
  if (!find_index_ && find_index_build_.valid() &&
      find_index_build_.wait_for(std::chrono::seconds(0)) == std::future_status::ready)
    find_index_.emplace(find_index_build_.get());
  return find_index_ ? &*find_index_ : nullptr;
}

void TForm1::Find(FindDirection direction) {
  const std::optional<std::string> text = QStringToCp1252ForFind(Edit4->text());
  if (text && Trim(*text).empty()) return;
  FindResult found;
  if (text) {
    const QModelIndex current = StringGrid1->currentIndex();
    found =
        FindText(table_, *text, current.isValid() ? current.row() : 0, direction, ReadyFindIndex());
  }
  if (!found.row) {
    ShowFindResult(kFindTexts[0]);
    return;
  }
  SelectRow(*found.row);
  // A row the box would hide is brought to the middle of the grid.
  const QModelIndex hit = StringGrid1->currentIndex();
  const QRect box(StringGrid1->viewport()->mapFrom(this, Panel1->pos()), Panel1->size());
  QRect row = StringGrid1->visualRect(hit);
  row.setLeft(0);
  row.setRight(StringGrid1->viewport()->width());
  if (row.intersects(box)) StringGrid1->scrollTo(hit, QAbstractItemView::PositionAtCenter);
  StringGrid1->viewport()->update();
  if (!found.wrapped)
    ShowFindResult(QStringLiteral("Row %1").arg(*found.row));
  else
    ShowFindResult(direction == FindDirection::kNext ? kFindTexts[1] : kFindTexts[2]);
}

// Said in the label, and to screen readers as the description of the label
// and of the box they are in, whose change they read out; the same result
// again is told again.
void TForm1::ShowFindResult(const QString& text) {
  Label8->setText(text);
  const auto describe = [&text](QWidget* widget, const QString& description) {
    if (widget->accessibleDescription() != description) {
      widget->setAccessibleDescription(description);  // which tells of the change
    } else if (!text.isEmpty()) {
      QAccessibleEvent event(widget, QAccessible::DescriptionChanged);
      QAccessible::updateAccessibility(&event);
    }
  };
  describe(Label8, text);
  describe(Edit4, text.isEmpty() ? kFindHelp : text);
}
