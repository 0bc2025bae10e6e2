/*
 * Answers questions about paths and reads open files through std::filesystem and stdio. Paths come
 * in as UTF-8 and pass through PathOf before each system call. A UniqueFd here holds a pointer to
 * a heap OpenFile, which OpenRegularFileForReading makes and Close destroys. The yes-or-no queries
 * turn a failed lookup into false, while opening, reading, sizes and times throw IoError.
 */
#include "platform/file_system.h"

#include <chrono>
#include <mutex>

#include "platform/platform_error.h"
#include "platform/portable/portable_file.h"

namespace quarnel {

namespace fs = std::filesystem;
using namespace portable;

namespace {

// Ends in '\0' because find_last_of takes it as a C string; JoinPath appends element 1, the
// system's own separator.
constexpr char kSeparators[] = {'/', static_cast<char>(fs::path::preferred_separator), '\0'};

bool IsSeparator(char c) {
  return c == '/' || c == static_cast<char>(fs::path::preferred_separator);
}

fs::file_status StatusOf(const std::string& path, std::error_code& error) {
  return fs::status(PathOf(path), error);
}

FileTime ToFileTime(fs::file_time_type time) {
  using namespace std::chrono;
  // Goes through the system clock, as file_clock's epoch is the library's own choice.
  const nanoseconds since_epoch = file_clock::to_sys(time).time_since_epoch();
  // Rounds down, not towards zero, so the nanoseconds stay within 0 to 999,999,999 before 1970
  // too: -0.25 s becomes -1 s and 750,000,000 ns.
  const seconds whole = floor<seconds>(since_epoch);
  return {static_cast<std::time_t>(whole.count()),
          static_cast<long>(duration_cast<nanoseconds>(since_epoch - whole).count())};
}

}  // namespace

bool UniqueFd::Close() {
  if (!Valid()) return true;
  OpenFile* file = &OpenFileOf(*this);
  // Cleared before the stream is closed, so a second Close finds nothing to free and returns true.
  fd_ = kNoFile;
  // fclose writes out what stdio still buffers, so false can mean lost data; the OpenFile is freed
  // either way.
  const bool closed = std::fclose(file->stream) == 0;
  delete file;
  return closed;
}

void UniqueFd::Reset() {
  Close();
}

bool FileExists(const std::string& path) {
  std::error_code error;
  const fs::file_status status = StatusOf(path, error);
  return !error && fs::exists(status) && !fs::is_directory(status);
}

bool IsFolder(const std::string& path) {
  std::error_code error;
  return fs::is_directory(StatusOf(path, error));
}

// True for folders as well as FIFOs and devices; false when nothing is there.
bool IsNonRegularFile(const std::string& path) {
  std::error_code error;
  const fs::file_status status = StatusOf(path, error);
  return !error && fs::exists(status) && !fs::is_regular_file(status);
}

FileTime FileModifiedTime(const std::string& path) {
  std::error_code error;
  const fs::file_time_type time = fs::last_write_time(PathOf(path), error);
  if (error) throw IoError(ErrorNumber(error));
  return ToFileTime(time);
}

// "a/b" gives "a", a bare "b" gives ".", and "/b" keeps its slash to give "/".
std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.find_last_of(kSeparators);
  if (slash == std::string::npos) return ".";
  if (slash == 0) return path.substr(0, 1);
  return path.substr(0, slash);
}

std::string JoinPath(std::string folder, std::string_view name) {
  if (folder.empty() || !IsSeparator(folder.back())) folder += kSeparators[1];
  folder += name;
  return folder;
}

// Only prefixes the current folder: "." and ".." parts stay, and links are not followed.
std::string AbsolutePath(const std::string& path) {
  if (!path.empty() && PathOf(path).is_absolute()) return path;
  std::error_code error;
  const std::string current = Utf8Of(fs::current_path(error));
  if (error) throw IoError(ErrorNumber(error));
  return path.empty() ? current : JoinPath(current, path);
}

bool CreateFolders(const std::string& folder) {
  if (IsFolder(folder)) return true;
  fs::path made;
  for (const fs::path& part : PathOf(folder)) {
    made /= part;
    if (part.empty()) continue;  // after a trailing separator
    std::error_code error;
    // Made first and then made private: standard C++ has no mode to create
    // a folder with.
    if (fs::create_directory(made, error)) {
      fs::permissions(made, fs::perms::owner_all, fs::perm_options::replace, error);
      if (error) return false;
    } else if (!fs::is_directory(made, error)) {
      return false;
    }
  }
  return true;
}

// canonical needs the whole path to exist; otherwise the path comes back as given.
std::string ResolvedPath(const std::string& path) {
  std::error_code error;
  const fs::path resolved = fs::canonical(PathOf(path), error);
  return error ? path : Utf8Of(resolved);
}

UniqueFd OpenRegularFileForReading(const std::string& path) {
  // Standard C++ can neither open without waiting nor examine what it opened,
  // so the kind is checked just before: only a FIFO put in place between the
  // two could still make the open wait.
  std::error_code error;
  const fs::file_status status = StatusOf(path, error);
  if (error) throw IoError(ErrorNumber(error));
  if (!fs::is_regular_file(status)) throw NotRegularFileError(path);
  // StdioErrorNumber reads errno afterwards, so a value left by an earlier call must not remain.
  errno = 0;
  std::FILE* stream = std::fopen(PathOf(path).string().c_str(), "rb");
  if (stream == nullptr) throw IoError(StdioErrorNumber());
  return Adopt(stream, path);
}

// These move the stream's one position too, so they take turns with
// ReadFileAt's seek and read.
std::size_t ReadFromFile(const UniqueFd& file, char* buffer, std::size_t size) {
  OpenFile& open = OpenFileOf(file);
  const std::lock_guard<std::mutex> lock(open.position);
  std::FILE* stream = open.stream;
  errno = 0;
  const std::size_t total = std::fread(buffer, 1, size, stream);
  // A short count alone means the end of the file; only the stream's error flag makes it a
  // failure.
  if (total < size && std::ferror(stream)) throw IoError(StdioErrorNumber());
  return total;
}

std::size_t FileSize(const UniqueFd& file) {
  OpenFile& open = OpenFileOf(file);
  const std::lock_guard<std::mutex> lock(open.position);
  std::FILE* stream = open.stream;
  errno = 0;
  // The position is saved and put back under the lock, so the next ReadFromFile continues where
  // the last one stopped.
  const long at = std::ftell(stream);
  if (at < 0 || std::fseek(stream, 0, SEEK_END) != 0) throw IoError(StdioErrorNumber());
  const long end = std::ftell(stream);
  if (end < 0 || std::fseek(stream, at, SEEK_SET) != 0) throw IoError(StdioErrorNumber());
  return static_cast<std::size_t>(end);
}

FileTime FileModifiedTime(const UniqueFd& file) {
  // By the path it was opened with: standard C++ has no times of an open file.
  return FileModifiedTime(OpenFileOf(file).path);
}

}  // namespace quarnel
