#pragma once
// An extract loaded on a worker thread from the moment the program knows
// where it is, so that the load overlaps the window's own start-up. The
// start-up then takes the finished table at its step, waiting if need be,
// provided the file it checks and opens is the one the worker loaded.

#include <atomic>
#include <exception>
#include <string>
#include <thread>

#include "platform/shared_file.h"
#include "table/entry_table.h"
#include "table/extract_file.h"
#include "table/run_state.h"

namespace quarnel {

class ExtractPreload {
 public:
  // Starts loading the file at path at once. Nothing is reported from here:
  // a file that cannot be opened is the start-up's to report.
  explicit ExtractPreload(std::string path);
  // Stops the load soon when it was not taken, and waits for the worker.
  ~ExtractPreload();
  ExtractPreload(const ExtractPreload&) = delete;
  ExtractPreload& operator=(const ExtractPreload&) = delete;

  // True once the worker is done, so that TakeInto will not wait.
  bool Done() const { return stage_.load() == kDone; }

  // For file, just opened by the caller: when it is the same, unchanged file
  // the worker opened, waits for the load, moves its table into table, sets
  // state as LoadExtract(file, table, state) would have, and then rethrows
  // the load's error, if it had one. Otherwise (another file, a changed
  // one, or one the worker could not open) returns false, changing nothing:
  // the caller loads file itself; the worker's load of another file is
  // stopped rather than waited for, and its table let go. Once only.
  bool TakeInto(const InputFile& file, EntryTable& table, RunState& state);

 private:
  void Load();
  void Stop();

  enum Stage { kStarting, kOpened, kDone };

  std::string path_;
  std::atomic<bool> cancel_{false};
  std::atomic<int> stage_{kStarting};
  // Written by the worker: identity_ before the stage is kOpened, the rest
  // before it is kDone.
  bool opened_ = false;
  FileIdentity identity_;
  EntryTable table_;
  RunState state_;
  std::exception_ptr error_;
  bool taken_ = false;
  std::thread worker_;  // last, so that it starts with everything above made
};

}  // namespace quarnel
