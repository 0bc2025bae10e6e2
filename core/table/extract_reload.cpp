/*
 * Loads the extract afresh and compares the file's identity before and after, so rows read while
 * it changed are dropped. The look at the path serves as the second check, turning failures into a
 * kind and a reason instead of throwing.
 */
#include "table/extract_reload.h"

#include <exception>
#include <thread>
#include <utility>

#include "platform/platform_error.h"
#include "table/extract_file.h"

namespace quarnel {

FileObservation ObserveExtract(const std::string& path) {
  FileObservation seen;
  try {
    const InputFile file(path);
    seen.kind = FileObservation::kFile;
    seen.identity = file.Identity();
    seen.ends_inside_line = EndsInsideLine(file);
    seen.writers = WritersOf(path);
  } catch (const NotRegularFileError& error) {
    seen.kind = FileObservation::kNotRegular;
    seen.why = error.what();
  } catch (const IoError& error) {
    seen.kind = error.IsNotFound() ? FileObservation::kMissing : FileObservation::kUnreadable;
    if (!error.IsNotFound()) seen.why = error.what();
  } catch (const std::exception& error) {
    // Replaces the kFile set above when a later step throws.
    seen.kind = FileObservation::kUnreadable;
    seen.why = error.what();
  }
  return seen;
}

ReloadedExtract ReloadExtract(const std::string& path, const std::atomic<bool>* cancel) {
  ReloadedExtract reloaded;
  try {
    InputFile file(path);
    reloaded.identity = file.Identity();
    reloaded.modified = file.ModifiedTime();
    LoadOptions options;
    options.cancel = cancel;
    // One core is left to the window, whose user goes on working meanwhile.
    const unsigned cores = std::thread::hardware_concurrency();
    // With 8 cores this gives 7. An unknown count comes as 0 and gives 1, because the loader takes
    // 0 threads to mean one per core.
    options.threads = cores > 1 ? static_cast<int>(cores - 1) : 1;
    reloaded.loaded = LoadExtract(file, options);
    // Written to in place, or another file renamed over it, meanwhile.
    const FileObservation now = ObserveExtract(path);
    reloaded.changed = file.Identity() != reloaded.identity || now.kind != FileObservation::kFile ||
                       now.identity != reloaded.identity;
  } catch (...) {
    reloaded.loaded.error = std::current_exception();
  }
  // A cancelled load can end early with some rows and no error; marked as changed, it fails
  // Usable() and its rows go.
  if (cancel != nullptr && cancel->load()) reloaded.changed = true;
  if (!reloaded.Usable()) reloaded.loaded.rows = EntryTable();
  return reloaded;
}

}  // namespace quarnel
