#pragma once
// Follows the loaded extract on disk: a file written in place or replaced
// (a download renamed over it) is loaded again on a worker thread once it
// is finished, and handed over on the GUI thread; a file that is gone,
// cannot be read, or will not load is said, and the watch goes on. A newer
// download of the same name beside it ("spotdesk (1).txt") is offered, and
// followed from then on once taken.

#include <QFileSystemWatcher>
#include <QObject>
#include <QString>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "desktop/data_file_note.h"
#include "platform/file_time.h"
#include "search/station_key.h"
#include "table/entry_table.h"
#include "table/extract_reload.h"
#include "table/reload_rule.h"
#include "worker_thread.h"

namespace quarnel {

// The selected station when a load began, and its row then.
struct KeptStation {
  StationKey station;
  int row = 0;
};

struct ReloadResult {
  ReloadedExtract extract;
  std::string path;                 // the file loaded
  bool other_file = false;          // a newer download, taken instead of the file before
  std::optional<KeptStation> kept;  // as asked when the load began
  std::optional<int> kept_row;      // where that station is in the new list
};

class ExtractWatcher : public QObject {
  Q_OBJECT

 public:
  struct Handlers {
    // Asked on the GUI thread as a load begins: the station to find again.
    std::function<std::optional<KeptStation>()> selected;
    std::function<void(ReloadResult)> reloaded;  // a usable load, to show
    // What became of the file; nothing once it is again as loaded.
    std::function<void(const std::optional<DataFileNote>&)> note;
    // A newer download's name, to offer; empty when there is none.
    std::function<void(const QString&)> offer;
  };

  // Watches path, whose loaded state is loaded, last modified at modified.
  ExtractWatcher(std::string path, const FileIdentity& loaded, const FileTime& modified,
                 Handlers handlers, QObject* parent = nullptr);
  // Stops a load soon and waits for the workers.
  ~ExtractWatcher() override;

  // Loads the download offered, and follows it from then on.
  void TakeOffer();

  // A table let go on a worker thread: millions of rows take a while to free.
  void Dispose(std::unique_ptr<EntryTable> table);

 signals:
  // After each look at the file, for tests that wait for the watch.
  void Looked();
  // From the worker, queued to Loaded: the call made by Qt's own library,
  // the result handed over behind done_mutex_.
  void LoadDone();

 private:
  using Clock = std::chrono::steady_clock;

  void Look();
  void LookForNewerDownload(Clock::time_point now);
  void LookAgainAt(Clock::time_point when, Clock::time_point now);
  // Loads path, the watched file or a download taken instead.
  void Load(const std::string& path, bool other_file);
  void Loaded();
  // Says why a settled file's load shows nothing; the list stays.
  void NoteNotShown(const ReloadedExtract& extract);
  void Note(DataFileNote::Kind kind, const std::string& why = std::string());

  std::string path_;
  ReloadRule rule_;
  FileTime modified_;  // of the file shown
  Handlers handlers_;
  QFileSystemWatcher watch_;
  QTimer poll_;        // for changes the system's notices miss (network folders)
  QTimer look_again_;  // when a rule waits for a file to settle
  bool loading_ = false;
  // The newer download and the wait for it to be finished.
  std::optional<std::string> candidate_;
  std::optional<ReloadRule> candidate_rule_;
  bool offered_ = false;
  std::optional<std::string> take_next_;  // taken while a load ran

  std::atomic<bool> cancel_{false};
  std::mutex done_mutex_;
  std::optional<ReloadResult> done_;  // the worker's result, for the GUI thread
  // Last, so that they end, waiting for their jobs, before what those use.
  WorkerThread disposer_;
  WorkerThread loader_;
};

}  // namespace quarnel
