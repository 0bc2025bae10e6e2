#pragma once
// The program's one window: its controls at their fixed places, and the
// event handlers, the start-up and shutdown among them, that wire each
// control to the core.

#include <QCheckBox>
#include <QCoreApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QTableView>
#include <QWidget>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "dates/date_time.h"
#include "dates/regional_settings.h"
#include "desktop/data_file_note.h"
#include "desktop/extract_location.h"
#include "desktop/window_caption.h"
#include "entry_table_model.h"
#include "extract_watcher.h"
#include "frame_placement.h"
#include "search/find_text.h"
#include "table/entry_table.h"
#include "table/extract_preload.h"
#include "table/extract_reload.h"
#include "table/reference_station.h"

namespace quarnel {
class DataFileNotes;
class GridRowActions;
}  // namespace quarnel

class TForm1 : public QWidget {
  Q_OBJECT

 public:
  explicit TForm1(QWidget* parent = nullptr);
  ~TForm1() override;

  // Controls, reachable as on a designed form.
  QTableView* StringGrid1;
  QLineEdit* Edit1;
  QLineEdit* Edit2;
  QPushButton* Button1;
  QCheckBox* CheckBox1;
  QPushButton* Button2;
  QCheckBox* CheckBox2;
  QLineEdit* Edit3;
  QPushButton* Button3;
  QPushButton* Button4;
  QRadioButton* RadioButton1;
  QRadioButton* RadioButton2;
  QPushButton* Button5;
  QPushButton* Button6;  // "Show Map", after the designed controls
  QLabel* Label1;
  QLabel* Label2;
  QLabel* Label3;
  QLabel* Label4;
  QLabel* Label5;
  QLabel* Label6;
  QLabel* Label7;
  // The find box: hidden until Ctrl+F, over the grid's top right corner.
  QFrame* Panel1;
  QLineEdit* Edit4;  // the text to find
  QLabel* Label8;    // what the last find came to
  QLabel* Label9;    // what became of the data file since it was loaded

  const quarnel::EntryTable& Table() const { return table_; }
  const quarnel::ReferenceStation& Reference() const { return reference_; }
  int RecentDays() const { return model_->RecentDays(); }

  // Event handlers.
  void FormActivate();
  void FormClose();
  void Button1Click();
  void Button2Click();
  void Edit2Change();
  void Edit2KeyPress(int key);
  void CheckBox2Click();
  void Edit3Change();
  void Button3Click();
  void Button4Click();
  void RadioButton1Click();
  void RadioButton2Click();
  void Button5Click();
  void Button6Click();
  void FindBoxOpen();   // Ctrl+F
  void FindBoxClose();  // Escape while the box shows
  void Edit4Change();
  void Edit4KeyPress(int key, bool shift);  // Enter: the next entry; with Shift the previous
  void FormF3(bool shift);                  // F3 and Shift+F3, wherever the focus is
  // The data file loaded again after it changed on disk, or the newer
  // download taken instead.
  void ExtractReloaded(quarnel::ReloadResult reloaded);
  // The next or previous entry holding the find box's text, said in Label8.
  void Find(quarnel::FindDirection direction);
  // The grid's row actions (grid_row_actions.h). Show on map and Who is
  // near write the data file as Show Map does, then open the map on the
  // row's station or on the stations near its locator.
  void CopyRow(int row);
  void CopyCallsign(int row);
  void CopyLocator(int row);
  void ShowRowOnMap(int row);
  void ShowNearOnMap(int row);

  void LoadSettings();
  void SaveSettings();
  void LoadExtract();
  // From row 1, or continuing after the last hit when NextMode.
  void GridSearch(bool NextMode = false);

  // Makes row the grid's current, highlighted row and scrolls it into view;
  // the row already current is left alone. Throws for a row outside the grid.
  void SelectRow(int row);

  // Where the extract is and whether to ask for one when it is missing; set
  // before the window is shown. Without it: spotdesk.txt in the current folder.
  void SetStartOptions(quarnel::ExtractLocation location, bool ask_for_extract);
  const quarnel::ExtractLocation& Location() const { return location_; }

  // The extract's load, started before the window was made; LoadExtract
  // takes its table when it is of the file the start-up checks and opens.
  void SetPreload(std::unique_ptr<quarnel::ExtractPreload> preload);

  // For tests: the file whose date the caption shows as the version.
  void SetProgramFile(const QString& path);

  // For tests: the watch on the data file, once the start-up has made it.
  const quarnel::ExtractWatcher* Watcher() const { return watcher_.get(); }

  // For tests: the clock the date colouring measures ages against.
  void SetClock(std::function<quarnel::DateTimeParts()> clock) {
    model_->SetClock(std::move(clock));
  }

 protected:
  bool event(QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void CreateControls();
  void WireEvents();
  void SaveSettingsOnce();
  void StartOnce();
  void ShowHit(int row);
  void ReportUnreadableDate(const std::string& text);
  // Shows a list, at the start-up and after a reload alike: the table, the
  // count box, the file's date, the caption's reference, and row selected.
  void ShowList(quarnel::LoadedExtract loaded, const quarnel::FileTime& modified, int selected);
  void ShowNote(const std::optional<quarnel::DataFileNote>& note);
  std::optional<quarnel::KeptStation> SelectedStation() const;
  void ShowCaption();
  void ShowDataFileDate();
  void CopyCurrentRow();
  void ShowMap(const std::string& focus);
  std::string_view StationCell(int column, int row) const;  // throws for the heading row
  void ShowFindBox();
  void ShowFindResult(const QString& text);
  void StartFindIndex();
  void ForgetFindIndex();
  const quarnel::FindIndex* ReadyFindIndex();  // nothing while it is being made

  quarnel::EntryTable table_;
  quarnel::ReferenceStation reference_;
  int GridCursor = 0;  // where Next's search starts
  quarnel::RegionalSettings regional_;
  // Null until the constructor makes it: making the children before it
  // already sends this window events.
  quarnel::FramePlacement* frame_ = nullptr;
  quarnel::EntryTableModel* model_;
  bool started_ = false;
  bool settings_saved_ = false;
  quarnel::ExtractLocation location_;
  std::unique_ptr<quarnel::ExtractPreload> preload_;
  QString program_file_ = QCoreApplication::applicationFilePath();
  bool ask_for_extract_ = false;
  bool date_error_reported_ = false;  // once per extract
  quarnel::CaptionParts caption_;
  std::optional<quarnel::DateTimeParts> data_file_time_;  // the extract's
  std::optional<quarnel::FindIndex> find_index_;          // taken from its build when ready
  // After the table, so that it is waited for before the table goes.
  std::future<quarnel::FindIndex> find_index_build_;
  QPointer<QWidget> focus_before_find_;  // where Escape gives the focus back
  QShortcut* find_escape_ = nullptr;     // enabled while the box shows
  quarnel::GridRowActions* row_actions_ = nullptr;
  quarnel::DataFileNotes* notes_ = nullptr;
  // Last, so that it goes, stopping its load, before the table.
  std::unique_ptr<quarnel::ExtractWatcher> watcher_;
};
