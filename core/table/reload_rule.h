#pragma once
// When a loaded extract that changed on disk is loaded again. Fed what the
// file looks like now and the time, it answers what to do: nothing, look
// again at a given time, load, or say that the file is gone, cannot be read
// or is no regular file. A changed file is loaded only once it has stayed
// the same (identity, size, time) for the settle time, so a download being
// written is not loaded half-way; each state is acted on once.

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

enum class ReloadStep { kNothing, kWait, kReload, kNoteMissing, kNoteUnreadable, kNoteNotRegular };

struct ReloadDecision {
  ReloadStep step = ReloadStep::kNothing;
  std::chrono::steady_clock::time_point look_again{};  // for kWait
  bool operator==(const ReloadDecision&) const = default;
};

class ReloadRule {
 public:
  using Time = std::chrono::steady_clock::time_point;
  static constexpr std::chrono::milliseconds kSettle{1000};

  explicit ReloadRule(const FileIdentity& loaded, std::chrono::milliseconds settle = kSettle)
      : loaded_(loaded), settle_(settle) {}

  ReloadDecision Observe(const FileObservation& seen, Time now);
  // The list now shows the file as identity says.
  void Loaded(const FileIdentity& identity);
  // The file changed while it was loaded: it must settle again; look again
  // at the time given. A load that failed needs no call: the file is not
  // loaded again until it changes.
  Time ChangedWhileLoading(Time now);

 private:
  FileIdentity loaded_;
  std::chrono::milliseconds settle_;
  std::optional<FileObservation> seen_;  // the last state unlike the loaded file's
  Time since_{};                         // when seen_ was first seen
  bool acted_ = false;                   // seen_'s step was taken
};

}  // namespace quarnel
