#include "table/extract_preload.h"

#include <utility>

#include "table/extract_loader.h"

namespace quarnel {

namespace {
// A reference grid no cell can be, as cells never hold a line feed: still
// there after the load, it says the load found no entry of the reference.
constexpr char kNoReferenceGrid = '\n';
}  // namespace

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
    state_.RefGrid.assign(1, kNoReferenceGrid);
    LoadOptions options;
    options.cancel = &cancel_;
    LoadExtract(file, table_, state_, options);
  } catch (...) {
    error_ = std::current_exception();
  }
  stage_ = kDone;
  stage_.notify_all();
}

bool ExtractPreload::TakeInto(const InputFile& file, EntryTable& table, RunState& state) {
  if (taken_) return false;
  taken_ = true;
  const FileIdentity wanted = file.Identity();
  stage_.wait(kStarting);
  if (!opened_ || wanted != identity_) {
    Stop();
    table_ = EntryTable();  // before the caller's own load needs the memory
    return false;
  }
  if (worker_.joinable()) worker_.join();
  table = std::move(table_);
  // What a load changes: all of it once a heading was found, the reference
  // grid once an entry of the reference was.
  if (state_.RowCounter > 0) {
    state.RowCounter = state_.RowCounter;
    state.RefCall = state_.RefCall;
  }
  if (state_.RefGrid != std::string(1, kNoReferenceGrid)) state.RefGrid = state_.RefGrid;
  if (error_) std::rethrow_exception(error_);
  return true;
}

}  // namespace quarnel
