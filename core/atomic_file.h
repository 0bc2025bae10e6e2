#pragma once
// A file that replaces another only once it is whole: the bytes go to a
// temporary in the same folder, which is renamed over the target on Commit.
// Until then (and after any failure) the old file stays exactly as it was,
// and the temporary is removed when the writer goes.

#include <string>
#include <string_view>

namespace quarnel {

// Owns one file descriptor so every early return closes it.
class UniqueFd {
 public:
  explicit UniqueFd(int fd = -1) : fd_(fd) {}
  UniqueFd(UniqueFd&& other) noexcept;
  UniqueFd& operator=(UniqueFd&& other) noexcept;
  UniqueFd(const UniqueFd&) = delete;
  UniqueFd& operator=(const UniqueFd&) = delete;
  ~UniqueFd() { Reset(); }

  int Get() const { return fd_; }
  bool Valid() const { return fd_ >= 0; }
  // For a written file a failing close can mean lost data, so it is checked.
  bool Close();

 private:
  void Reset();
  int fd_;
};

class AtomicFileWriter {
 public:
  // Creates the temporary; throws IoError when the folder takes no new file.
  explicit AtomicFileWriter(std::string target);
  ~AtomicFileWriter();
  AtomicFileWriter(const AtomicFileWriter&) = delete;
  AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

  // Buffered; throws IoError.
  void Write(std::string_view bytes);
  // Flushes, keeps the old file's permissions, syncs, closes and renames the
  // temporary over the target; throws IoError.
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
