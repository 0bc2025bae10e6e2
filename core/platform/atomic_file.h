#pragma once
// A file that replaces another only once it is whole: the bytes go to a
// hidden temporary in the same folder (".name.XXXXXX", on Windows with the
// hidden attribute too), which is renamed over the target on Commit. Until then (and after any
// failure) the old file stays exactly as it was, and the temporary is removed when the writer goes.
// Temporaries that a killed writer left behind are removed at the next write
// of the same file.

#include <string>
#include <string_view>

#include "platform/file_system.h"

namespace quarnel {

class AtomicFileWriter {
 public:
  // Creates the temporary; throws IoError when the folder takes no new file.
  explicit AtomicFileWriter(std::string target);
  ~AtomicFileWriter();
  AtomicFileWriter(const AtomicFileWriter&) = delete;
  AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

  // Buffered; throws IoError.
  void Write(std::string_view bytes);
  // Flushes, keeps the old file's permissions (on Windows its attributes),
  // syncs, closes and renames the temporary over the target; throws IoError.
  void Commit();

 private:
  void Flush();
  void WriteAll(std::string_view bytes);

  std::string target_;
  std::string temp_path_;
  UniqueFd fd_;
  std::string buffer_;
  bool committed_ = false;
};

}  // namespace quarnel
