/*
 * Observe compares what it sees with the loaded identity, then with the last differing state; a
 * new difference restarts the settle time, and acted_ keeps a settled state from being answered
 * twice.
 */
#include "table/reload_rule.h"

namespace quarnel {

ReloadDecision ReloadRule::Observe(const FileObservation& seen, Time now) {
  if (seen.kind == FileObservation::kFile && seen.identity == loaded_) {
    seen_.reset();
    acted_ = false;
    return {};
  }
  if (!seen_ || *seen_ != seen) {
    seen_ = seen;
    since_ = now;
    acted_ = false;
  }
  if (acted_) return {};
  // A state first seen at 5000 ms with a settle time of 1000 waits until 6000, and acts at exactly
  // 6000.
  if (now - since_ < settle_) return {ReloadStep::kWait, since_ + settle_};
  acted_ = true;
  switch (seen.kind) {
    case FileObservation::kFile:
      return {ReloadStep::kReload};
    case FileObservation::kMissing:
      return {ReloadStep::kNoteMissing};
    case FileObservation::kUnreadable:
      return {ReloadStep::kNoteUnreadable};
    case FileObservation::kNotRegular:
      break;
  }
  return {ReloadStep::kNoteNotRegular};
}

void ReloadRule::Loaded(const FileIdentity& identity) {
  loaded_ = identity;
  seen_.reset();
  acted_ = false;
}

ReloadRule::Time ReloadRule::ChangedWhileLoading(Time now) {
  since_ = now;
  // seen_ stays, so the same state can be acted on again after settling.
  acted_ = false;
  return now + settle_;
}

}  // namespace quarnel
