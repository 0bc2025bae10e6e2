/*
 * Turns many hints of a change into at most one load at a time. File and folder notices, the poll
 * and the look-again timer all end in Look, which hands what it observes to the rule and acts on
 * the step it returns. A load runs on the pool and comes back to this object's thread as a queued
 * call to Loaded, which tells the rule the outcome and looks again. The worker touches only path_
 * and cancel_; the rest of the state stays on this object's thread.
 */
#include "extract_watcher.h"

#include <QMetaObject>
#include <chrono>
#include <utility>

#include "app_services.h"
#include "core_text.h"
#include "native_path.h"
#include "platform/file_system.h"

namespace quarnel {

namespace {

constexpr int kPollMilliseconds = 3000;

}  // namespace

ExtractWatcher::ExtractWatcher(std::string path, const FileIdentity& loaded, Handlers handlers,
                               QObject* parent)
    : QObject(parent), path_(std::move(path)), rule_(loaded), handlers_(std::move(handlers)) {
  workers_.setMaxThreadCount(2);  // a load, and a table being freed
  // The folder too: a file renamed over the extract is a new file, which the
  // watch on the old one never sees.
  watch_.addPath(QtPath(FolderOf(path_)));
  watch_.addPath(QtPath(path_));
  connect(&watch_, &QFileSystemWatcher::fileChanged, this, &ExtractWatcher::Look);
  connect(&watch_, &QFileSystemWatcher::directoryChanged, this, &ExtractWatcher::Look);
  connect(&poll_, &QTimer::timeout, this, &ExtractWatcher::Look);
  poll_.start(kPollMilliseconds);
  look_again_.setSingleShot(true);
  connect(&look_again_, &QTimer::timeout, this, &ExtractWatcher::Look);
}

ExtractWatcher::~ExtractWatcher() {
  // Set before the wait, so a running load can stop early. The wait must come before the members
  // go, as the worker still reads path_ and cancel_.
  cancel_ = true;
  workers_.waitForDone();
}

void ExtractWatcher::Dispose(std::unique_ptr<EntryTable> table) {
  workers_.start(
      [table = std::shared_ptr<EntryTable>(std::move(table))]() mutable { table.reset(); });
}

void ExtractWatcher::Look() {
  if (loading_) return;  // looked at again when the load ends
  const FileObservation seen = ObserveExtract(path_);
  // A replaced file drops out of the watch.
  const QString file = QtPath(path_);
  if (seen.kind == FileObservation::kFile && !watch_.files().contains(file)) watch_.addPath(file);
  const auto now = std::chrono::steady_clock::now();
  const ReloadDecision decision = rule_.Observe(seen, now);
  switch (decision.step) {
    case ReloadStep::kNothing:
      break;
    case ReloadStep::kWait:
      // Rounded up so the timer does not fire before the rule's moment: 10.4 ms left becomes 11,
      // not 10. Starting it again replaces a wait already pending.
      look_again_.start(std::chrono::ceil<std::chrono::milliseconds>(decision.look_again - now));
      break;
    case ReloadStep::kReload:
      Load();
      break;
    case ReloadStep::kNoteMissing:
      handlers_.note(QStringLiteral("Data file gone: list kept"));
      break;
    case ReloadStep::kNoteUnreadable:
      handlers_.note(
          QStringLiteral("Data file unreadable (%1): list kept").arg(CoreText(seen.why)));
      break;
    case ReloadStep::kNoteNotRegular:
      handlers_.note(QStringLiteral("Data file not loaded: list kept"));
      ShowApplicationError(CoreText(seen.why));
      break;
  }
}

void ExtractWatcher::Load() {
  loading_ = true;
  workers_.start([this] {
    auto reloaded = std::make_shared<ReloadedExtract>(ReloadExtract(path_, &cancel_));
    QMetaObject::invokeMethod(
        this, [this, reloaded] { Loaded(std::move(*reloaded)); }, Qt::QueuedConnection);
  });
}

void ExtractWatcher::Loaded(ReloadedExtract reloaded) {
  // Cleared first, or the Look at the end would return at once.
  loading_ = false;
  // The file moved on under the load, so the result is dropped and the next look waits for the
  // time the rule gives.
  if (reloaded.changed) {
    const auto now = std::chrono::steady_clock::now();
    look_again_.start(
        std::chrono::ceil<std::chrono::milliseconds>(rule_.ChangedWhileLoading(now) - now));
    return;
  }
  if (reloaded.Usable()) {
    // The identity is read before reloaded is moved into the handler, and the Look below then
    // compares the file with the new state.
    rule_.Loaded(reloaded.identity);
    RunGuarded([&] { handlers_.reloaded(std::move(reloaded)); });
  } else if (reloaded.loaded.error) {
    handlers_.note(QStringLiteral("Data file not loaded: list kept"));
    RunGuarded([&] { reloaded.loaded.RethrowError(); });
  } else {
    handlers_.note(QStringLiteral("No station list in the new data file: list kept"));
  }
  Look();  // what changed during the load
}

}  // namespace quarnel
