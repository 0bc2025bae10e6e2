#pragma once
// An extract loaded on a worker thread from the moment the program knows
// where it is, so that the load overlaps the window's own start-up. The
// start-up then takes the finished table at its step, waiting if need be,
// provided the file it checks and opens is the one the worker loaded.

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "platform/shared_file.h"
#include "table/extract_file.h"
#include "table/extract_loader.h"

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

  // True once the worker is done, so that Take will not wait.
  bool Done() const { return stage_.load() == kDone; }

  // For file, just opened by the caller: when it is the same, unchanged file
  // the worker opened, waits for the load and gives what LoadExtract(file)
  // would have. Otherwise (another file, a changed one, or one the worker
  // could not open) nothing: the caller loads file itself; the worker's load
  // of another file is stopped rather than waited for, and its table let
  // go. Once only.
  std::optional<LoadedExtract> Take(const InputFile& file);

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
  LoadedExtract loaded_;
  bool taken_ = false;
  std::thread worker_;  // last, so that it starts with everything above made
};

// What the start-up loads: the preload's extract when it is of file, else
// file's own.
LoadedExtract TakeOrLoad(std::unique_ptr<ExtractPreload> preload, InputFile& file);

}  // namespace quarnel
