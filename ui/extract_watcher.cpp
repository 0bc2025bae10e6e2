#include "extract_watcher.h"

#include <QDir>
#include <QFileInfo>
#include <QMetaObject>
#include <QRegularExpression>
#include <exception>
#include <utility>
#include <vector>

#include "app_services.h"
#include "core_text.h"
#include "dates/date_time.h"
#include "desktop/download_copies.h"
#include "native_path.h"
#include "platform/file_system.h"
#include "platform/platform_error.h"

namespace quarnel {

namespace {

constexpr int kPollMilliseconds = 3000;

std::string NameOf(const std::string& path) {
  return CorePath(QFileInfo(QtPath(path)).fileName());
}

// The folder's files that may be downloads of original: a wildcard of its
// stem and extension, its own wildcard characters taken literally.
std::vector<FolderFile> DownloadsIn(const std::string& folder, const std::string& original) {
  const QFileInfo name(QtPath(original));
  const auto literal = [](QString text) {
    return text.replace(QRegularExpression(QStringLiteral("([*?\\[])")), QStringLiteral("[\\1]"));
  };
  const QString suffix = name.suffix().isEmpty() ? QString() : QStringLiteral(".") + name.suffix();
  const QString filter = literal(name.completeBaseName()) + QStringLiteral("*") + literal(suffix);
  std::vector<FolderFile> files;
  for (const QFileInfo& file : QDir(QtPath(folder)).entryInfoList({filter}, QDir::Files)) {
    const std::string path = CorePath(file.filePath());
    try {
      files.push_back({CorePath(file.fileName()), FileModifiedTime(path)});
    } catch (const PlatformError&) {
      // gone since the listing
    }
  }
  return files;
}

}  // namespace

ExtractWatcher::ExtractWatcher(std::string path, const FileIdentity& loaded,
                               const FileTime& modified, Handlers handlers, QObject* parent)
    : QObject(parent),
      path_(std::move(path)),
      rule_(loaded),
      modified_(modified),
      handlers_(std::move(handlers)) {
  // The folder too: a file renamed over the extract is a new file, which the
  // watch on the old one never sees; and a second download appears there.
  watch_.addPath(QtPath(FolderOf(path_)));
  watch_.addPath(QtPath(path_));
  connect(&watch_, &QFileSystemWatcher::fileChanged, this, &ExtractWatcher::Look);
  connect(&watch_, &QFileSystemWatcher::directoryChanged, this, &ExtractWatcher::Look);
  connect(&poll_, &QTimer::timeout, this, &ExtractWatcher::Look);
  poll_.start(kPollMilliseconds);
  look_again_.setSingleShot(true);
  connect(&look_again_, &QTimer::timeout, this, &ExtractWatcher::Look);
  connect(this, &ExtractWatcher::LoadDone, this, &ExtractWatcher::Loaded, Qt::QueuedConnection);
  // A download may already be there, newer than the file loaded.
  QMetaObject::invokeMethod(this, &ExtractWatcher::Look, Qt::QueuedConnection);
}

ExtractWatcher::~ExtractWatcher() {
  cancel_ = true;
}

void ExtractWatcher::Dispose(std::unique_ptr<EntryTable> table) {
  disposer_.Post(
      [table = std::shared_ptr<EntryTable>(std::move(table))]() mutable { table.reset(); });
}

void ExtractWatcher::LookAgainAt(Clock::time_point when, Clock::time_point now) {
  const auto in = std::chrono::ceil<std::chrono::milliseconds>(when - now);
  if (!look_again_.isActive() || in.count() < look_again_.remainingTime())
    look_again_.start(std::max(in, std::chrono::milliseconds(0)));
}

void ExtractWatcher::Note(DataFileNote::Kind kind, const std::string& why) {
  DataFileNote note;
  note.kind = kind;
  note.at = LocalNowParts();
  note.why = why;
  handlers_.note(note);
}

void ExtractWatcher::Look() {
  const auto now = Clock::now();
  LookForNewerDownload(now);
  if (loading_) return;  // looked at again when the load ends
  const FileObservation seen = ObserveExtract(path_);
  // A replaced file drops out of the watch.
  const QString file = QtPath(path_);
  if (seen.kind == FileObservation::kFile && !watch_.files().contains(file)) watch_.addPath(file);
  const ReloadDecision decision = rule_.Observe(seen, now);
  switch (decision.step) {
    case ReloadStep::kNothing:
      break;
    case ReloadStep::kNoteWaiting:
      Note(DataFileNote::kWaiting);
      LookAgainAt(decision.look_again, now);
      break;
    case ReloadStep::kWait:
      LookAgainAt(decision.look_again, now);
      break;
    case ReloadStep::kReload:
      Load(path_, false);
      break;
    case ReloadStep::kNoteMissing:
      Note(DataFileNote::kGone);
      break;
    case ReloadStep::kNoteUnreadable:
      Note(DataFileNote::kUnreadable, seen.why);
      break;
    case ReloadStep::kNoteNotRegular:
      Note(DataFileNote::kNotLoaded, seen.why);
      ShowApplicationError(CoreText(seen.why));
      break;
    case ReloadStep::kNoteCleared:
      handlers_.note(std::nullopt);
      break;
  }
  emit Looked();
}

// Offered once it is finished, as the file itself would be loaded.
void ExtractWatcher::LookForNewerDownload(Clock::time_point now) {
  const std::optional<FolderFile> newer = NewerDownload(
      DownloadsIn(FolderOf(path_), DownloadOriginalName(NameOf(path_))), NameOf(path_), modified_);
  const std::optional<std::string> candidate =
      newer ? std::optional(JoinPath(FolderOf(path_), newer->name)) : std::nullopt;
  if (candidate != candidate_) {
    candidate_ = candidate;
    candidate_rule_.emplace(FileIdentity{});
    offered_ = false;
    handlers_.offer(QString());
  }
  if (!candidate_ || offered_) return;
  const ReloadDecision decision = candidate_rule_->Observe(ObserveExtract(*candidate_), now);
  if (decision.step == ReloadStep::kWait || decision.step == ReloadStep::kNoteWaiting) {
    LookAgainAt(decision.look_again, now);
  } else if (decision.step == ReloadStep::kReload) {
    offered_ = true;
    handlers_.offer(QtPath(NameOf(*candidate_)));
  }
}

void ExtractWatcher::TakeOffer() {
  if (!candidate_ || !offered_) return;
  const std::string path = *std::exchange(candidate_, std::nullopt);
  candidate_rule_.reset();
  offered_ = false;
  handlers_.offer(QString());
  if (loading_)
    take_next_ = path;
  else
    Load(path, true);
}

void ExtractWatcher::Load(const std::string& path, bool other_file) {
  loading_ = true;
  std::optional<KeptStation> kept = handlers_.selected ? handlers_.selected() : std::nullopt;
  loader_.Post([this, path, other_file, kept = std::move(kept)] {
    ReloadResult result;
    result.extract = ReloadExtract(path, &cancel_);
    result.path = path;
    result.other_file = other_file;
    result.kept = kept;
    // Here, not on the GUI thread: the list may have millions of rows.
    if (kept && result.extract.Usable())
      result.kept_row = FindStation(result.extract.loaded.rows, kept->station, kept->row);
    {
      const std::lock_guard<std::mutex> lock(done_mutex_);
      done_ = std::move(result);
    }
    emit LoadDone();
  });
}

void ExtractWatcher::Loaded() {
  ReloadResult result;
  {
    const std::lock_guard<std::mutex> lock(done_mutex_);
    result = std::move(*done_);
    done_.reset();
  }
  loading_ = false;
  if (take_next_) {
    // The download the user took wins over the load that ran meanwhile.
    Load(*std::exchange(take_next_, std::nullopt), true);
    return;
  }
  const auto now = Clock::now();
  ReloadedExtract& extract = result.extract;
  if (extract.Usable()) {
    // A download taken is followed only once its list shows: one that
    // will not load leaves the watch on the file shown.
    if (result.other_file) {
      watch_.removePath(QtPath(path_));
      path_ = result.path;
      watch_.addPath(QtPath(path_));
    }
    rule_.Loaded(extract.identity);
    modified_ = extract.modified;
    RunGuarded([&] { handlers_.reloaded(std::move(result)); });
  } else if (result.other_file) {
    // Changed during its load, it is offered again once finished.
    if (!extract.changed) NoteNotShown(extract);
  } else if (extract.changed) {
    LookAgainAt(rule_.ChangedWhileLoading(now), now);
    return;
  } else {
    rule_.LoadFailed();
    NoteNotShown(extract);
  }
  Look();  // what changed during the load
}

void ExtractWatcher::NoteNotShown(const ReloadedExtract& extract) {
  if (!extract.loaded.error) {
    Note(DataFileNote::kNoList);
    return;
  }
  std::string why;
  try {
    extract.loaded.RethrowError();
  } catch (const std::exception& error) {
    why = error.what();
  }
  Note(DataFileNote::kNotLoaded, why);
  RunGuarded([&] { extract.loaded.RethrowError(); });
}

}  // namespace quarnel
