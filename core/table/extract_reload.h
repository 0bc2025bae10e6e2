#pragma once
// The extract looked at and loaded again after it changed on disk, on a
// worker thread. A load is of use only when the file stayed the same file,
// unchanged, from its opening to the end of the load.

#include <atomic>
#include <string>

#include "platform/shared_file.h"
#include "table/extract_loader.h"
#include "table/reload_rule.h"

namespace quarnel {

// What path holds now; never throws, never waits on a FIFO.
FileObservation ObserveExtract(const std::string& path);

struct ReloadedExtract {
  // The rows only when Usable(); an error that stopped the load, or a load
  // that found no heading, leaves none.
  LoadedExtract loaded;
  FileIdentity identity;  // of the file loaded, as it was opened
  // Its last-modified time then, to show: the identity's time is only for
  // comparing, and on Windows counts from another year.
  FileTime modified;
  // The file changed during the load: nothing was kept; load it again
  // once it has settled.
  bool changed = false;

  bool Usable() const { return !changed && !loaded.error && loaded.rows.RowCounter() > 0; }
};

// Loads the file at path into a fresh table, stopping soon when cancel
// turns true. A table of no use is let go here, on the caller's thread.
ReloadedExtract ReloadExtract(const std::string& path, const std::atomic<bool>* cancel = nullptr);

}  // namespace quarnel
