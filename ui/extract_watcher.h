#pragma once
// Follows the loaded extract on disk: a file written in place or replaced
// (a download renamed over it) is loaded again on a worker thread once it
// has settled, and handed over on the GUI thread; a file that is gone,
// cannot be read, or will not load is said, and the watch goes on.

#include <QFileSystemWatcher>
#include <QObject>
#include <QString>
#include <QThreadPool>
#include <QTimer>
#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include "table/entry_table.h"
#include "table/extract_reload.h"
#include "table/reload_rule.h"

namespace quarnel {

class ExtractWatcher : public QObject {
  Q_OBJECT

 public:
  struct Handlers {
    std::function<void(ReloadedExtract)> reloaded;  // a usable load, to show
    std::function<void(const QString&)> note;       // why the list stays as it is
  };

  // Watches path, whose loaded state is loaded.
  ExtractWatcher(std::string path, const FileIdentity& loaded, Handlers handlers,
                 QObject* parent = nullptr);
  // Stops a load soon and waits for the worker.
  ~ExtractWatcher() override;

  // A table let go on a worker thread: millions of rows take a while to free.
  void Dispose(std::unique_ptr<EntryTable> table);

 private:
  void Look();
  void Load();
  void Loaded(ReloadedExtract reloaded);

  std::string path_;
  ReloadRule rule_;
  Handlers handlers_;
  QFileSystemWatcher watch_;
  QTimer poll_;        // for changes the system's notices miss (network folders)
  QTimer look_again_;  // when the rule waits for the file to settle
  QThreadPool workers_;
  std::atomic<bool> cancel_{false};
  bool loading_ = false;
};

}  // namespace quarnel
