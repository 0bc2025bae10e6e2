/*
 * Decides from successive observations when a changed file is acted on. Observe compares each one
 * with the loaded identity and the last differing state, and restarts the settle clock on a
 * difference. Loaded, LoadFailed and ChangedWhileLoading feed the outcome of a load back into that
 * state.
 */
#include "table/reload_rule.h"

#include <utility>

namespace quarnel {

std::chrono::milliseconds ReloadRule::SettleTime(const FileObservation& seen) {
  // A file that is missing or unreadable must settle too, so a brief gap while it is replaced
  // raises no note.
  if (seen.kind != FileObservation::kFile) return kSettle;
  if (seen.ends_inside_line) return kSettleInsideLine;
  return seen.writers == WriterState::kNone ? kSettle : kSettleUnknownWriters;
}

ReloadDecision ReloadRule::Observe(const FileObservation& seen, Time now) {
  // A writer that opened the loaded file but changed nothing yet changes
  // nothing either.
  if (seen.kind == FileObservation::kFile && seen.identity == loaded_) {
    seen_.reset();
    acted_ = false;
    waiting_said_ = false;
    if (!std::exchange(said_, false)) return {};
    return {ReloadStep::kNoteCleared};
  }
  // Any differing field restarts the clock: a change 800 ms into a 1000 ms wait makes it 1800 ms
  // in all. waiting_said_ stays, so a growing file is announced once.
  if (!seen_ || *seen_ != seen) {
    seen_ = seen;
    since_ = now;
    acted_ = false;
  }
  if (acted_) return {};
  const bool file = seen.kind == FileObservation::kFile;
  const auto waiting = [&](Time look_again) -> ReloadDecision {
    if (std::exchange(waiting_said_, true)) return {ReloadStep::kWait, look_again};
    said_ = true;
    return {ReloadStep::kNoteWaiting, look_again};
  };
  // However long it has stayed the same: a download may pause.
  if (file && seen.writers == WriterState::kWriting) return waiting(now + kLookWhileWritten);
  const Time settled = since_ + SettleTime(seen);
  if (now < settled) {
    if (file && seen.ends_inside_line) return waiting(settled);
    return {ReloadStep::kWait, settled};
  }
  acted_ = true;
  waiting_said_ = false;
  switch (seen.kind) {
    case FileObservation::kFile:
      return {ReloadStep::kReload};
    case FileObservation::kMissing:
      said_ = true;
      return {ReloadStep::kNoteMissing};
    case FileObservation::kUnreadable:
      said_ = true;
      return {ReloadStep::kNoteUnreadable};
    case FileObservation::kNotRegular:
      break;
  }
  said_ = true;
  return {ReloadStep::kNoteNotRegular};
}

void ReloadRule::Loaded(const FileIdentity& identity) {
  loaded_ = identity;
  seen_.reset();
  acted_ = false;
  said_ = false;
  waiting_said_ = false;
}

// Keeps seen_ but clears acted_; otherwise an identical observation would return kNothing and the
// file would never be loaded again.
ReloadRule::Time ReloadRule::ChangedWhileLoading(Time now) {
  since_ = now;
  acted_ = false;
  return now + (seen_ ? SettleTime(*seen_) : kSettle);
}

}  // namespace quarnel
