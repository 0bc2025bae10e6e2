#pragma once
// When a loaded extract that changed on disk is loaded again. Fed what the
// file looks like now and the time, it answers what to do: nothing, look
// again at a given time, load, or say that the file is gone, cannot be read
// or is no regular file. A changed file is loaded only once it has stayed
// the same (identity, size, time) for the settle time and no program holds
// it open for writing, so a download being written is not loaded half-way;
// each state is acted on once.

#include <chrono>
#include <optional>
#include <string>

#include "platform/file_writers.h"
#include "platform/shared_file.h"

namespace quarnel {

// What the extract's path held when looked at.
struct FileObservation {
  enum Kind { kFile, kMissing, kUnreadable, kNotRegular };
  Kind kind = kMissing;
  FileIdentity identity;  // of a kFile
  std::string why;        // the platform's message for kUnreadable and kNotRegular
  // Of a kFile: whether a program holds it open for writing, and whether its
  // text stops inside a line (EndsInsideLine); either says it may be
  // written still.
  WriterState writers = WriterState::kUnknown;
  bool ends_inside_line = false;
  bool operator==(const FileObservation&) const = default;
};

enum class ReloadStep {
  kNothing,         // as loaded, or what the file is now was acted on
  kWait,            // look again at look_again
  kNoteWaiting,     // say that the file is being written; look again at look_again
  kReload,          // the file is finished: load it
  kNoteMissing,     // say that it is gone
  kNoteUnreadable,  // say that it cannot be read
  kNoteNotRegular,  // say that it is no regular file
  kNoteCleared,     // the file is as loaded again: what was said holds no longer
};

struct ReloadDecision {
  ReloadStep step = ReloadStep::kNothing;
  std::chrono::steady_clock::time_point look_again{};  // for kWait and kNoteWaiting
  bool operator==(const ReloadDecision&) const = default;
};

class ReloadRule {
 public:
  using Time = std::chrono::steady_clock::time_point;
  // How long a changed file must stay the same before it is loaded: short
  // where the system says nobody writes it, longer where it cannot tell, and
  // long for a text that ends inside a line, which a writer that closes the
  // file between its writes leaves.
  static constexpr std::chrono::milliseconds kSettle{1000};
  static constexpr std::chrono::milliseconds kSettleUnknownWriters{3000};
  static constexpr std::chrono::milliseconds kSettleInsideLine{30000};
  // How often a file held open for writing is looked at again.
  static constexpr std::chrono::milliseconds kLookWhileWritten{1000};

  explicit ReloadRule(const FileIdentity& loaded) : loaded_(loaded) {}

  ReloadDecision Observe(const FileObservation& seen, Time now);
  // The list now shows the file as identity says.
  void Loaded(const FileIdentity& identity);
  // The file changed while it was loaded: it must settle again; look again
  // at the time given.
  Time ChangedWhileLoading(Time now);
  // The settled file would not load, which was said: it is not loaded again
  // until it changes.
  void LoadFailed() { said_ = true; }

 private:
  static std::chrono::milliseconds SettleTime(const FileObservation& seen);

  FileIdentity loaded_;
  std::optional<FileObservation> seen_;  // the last state unlike the loaded file's
  Time since_{};                         // when seen_ was first seen
  bool acted_ = false;                   // seen_'s step was taken
  bool said_ = false;                    // a note stands that the loaded file makes stale
  bool waiting_said_ = false;            // that it is being written, since it changed
};

}  // namespace quarnel
