#include "table/extract_preload.h"

#include <utility>

namespace quarnel {

ExtractPreload::ExtractPreload(std::string path)
    : path_(std::move(path)), worker_([this] { Load(); }) {}

ExtractPreload::~ExtractPreload() {
  Stop();
}

void ExtractPreload::Stop() {
  cancel_ = true;
  if (worker_.joinable()) worker_.join();
}

void ExtractPreload::Load() {
  try {
    InputFile file(path_);
    identity_ = file.Identity();
    opened_ = true;
    stage_ = kOpened;
    stage_.notify_all();
    LoadOptions options;
    options.cancel = &cancel_;
    loaded_ = LoadExtract(file, options);
  } catch (...) {
    // Not opened: the caller opens the file itself and reports why not.
  }
  stage_ = kDone;
  stage_.notify_all();
}

std::optional<LoadedExtract> ExtractPreload::Take(const InputFile& file) {
  if (taken_) return std::nullopt;
  taken_ = true;
  const FileIdentity wanted = file.Identity();
  stage_.wait(kStarting);
  if (!opened_ || wanted != identity_) {
    Stop();
    loaded_ = LoadedExtract();  // before the caller's own load needs the memory
    return std::nullopt;
  }
  if (worker_.joinable()) worker_.join();
  return std::move(loaded_);
}

LoadedExtract TakeOrLoad(std::unique_ptr<ExtractPreload> preload, InputFile& file) {
  if (preload)
    if (std::optional<LoadedExtract> taken = preload->Take(file)) return std::move(*taken);
  // The preload, of another file, is let go before this load needs the memory.
  preload.reset();
  return LoadExtract(file);
}

}  // namespace quarnel
