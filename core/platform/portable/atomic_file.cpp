#include "platform/atomic_file.h"

#include <chrono>
#include <cstdint>
#include <random>
#include <utility>

#include "platform/atomic_file_parts.h"
#include "platform/platform_error.h"
#include "platform/portable/portable_file.h"

namespace quarnel {

namespace fs = std::filesystem;
using namespace atomic_file_parts;
using namespace portable;

namespace {

std::string NameOf(const std::string& path) {
  return Utf8Of(PathOf(path).filename());
}

// Standard C++ knows no process id; a random number drawn once serves to
// keep two processes' names apart.
std::uint64_t ProcessBits() {
  static const std::uint64_t bits = [] {
    std::uint64_t drawn = reinterpret_cast<std::uintptr_t>(&bits);
    try {
      std::random_device device;
      drawn ^= (std::uint64_t{device()} << 32) ^ device();
    } catch (const std::exception&) {
      // the address alone, which differs between runs where it matters
    }
    return drawn;
  }();
  return bits;
}

// Removes the temporaries of target that a killed writer left. Standard C++
// has no file locks, so a live writer's is told from a killed one's by age
// alone: a writer still at work after a minute would lose its temporary and
// its Commit fail, with the old file kept. Best effort, as a leftover does
// no harm.
void RemoveStaleTemps(const std::string& target) {
  const std::string prefix = TempPrefix(NameOf(target));
  std::error_code error;
  fs::directory_iterator entry(PathOf(FolderOf(target)), error);
  const auto now = fs::file_time_type::clock::now();
  for (; !error && entry != fs::directory_iterator(); entry.increment(error)) {
    std::error_code ignored;
    if (!IsTempNameOf(Utf8Of(entry->path().filename()), prefix) ||
        !entry->is_regular_file(ignored) || entry->is_symlink(ignored))
      continue;
    const fs::file_time_type written = entry->last_write_time(ignored);
    if (ignored || now - written < std::chrono::seconds(kStaleAfterSeconds)) continue;
    fs::remove(entry->path(), ignored);
  }
}

// Hidden where a leading dot hides, and created with the system's default
// permissions, as any other new file of the user's would be.
UniqueFd CreateTempBeside(const std::string& target, std::string& temp_path) {
  const std::string prefix = JoinPath(FolderOf(target), TempPrefix(NameOf(target)));
  for (int attempt = 0; attempt < 100; ++attempt) {
    temp_path = NewTempName(prefix, ProcessBits());
    errno = 0;
    // "x": created here or not at all, so a guessed name is harmless.
    if (std::FILE* stream = std::fopen(PathOf(temp_path).string().c_str(), "wbx")) {
      // The writer buffers already.
      std::setvbuf(stream, nullptr, _IONBF, 0);
      return Adopt(stream, temp_path);
    }
    std::error_code error;
    if (!fs::exists(PathOf(temp_path), error)) break;
  }
  return UniqueFd();
}

}  // namespace

AtomicFileWriter::AtomicFileWriter(std::string target) : target_(std::move(target)) {
  RemoveStaleTemps(target_);
  fd_ = CreateTempBeside(target_, temp_path_);
  if (!fd_.Valid()) throw IoError(StdioErrorNumber());
  buffer_.reserve(kBufferSize);
}

AtomicFileWriter::~AtomicFileWriter() {
  if (!committed_) {
    fd_.Close();
    std::error_code ignored;
    fs::remove(PathOf(temp_path_), ignored);
  }
}

void AtomicFileWriter::WriteAll(std::string_view rest) {
  if (rest.empty()) return;
  errno = 0;
  if (std::fwrite(rest.data(), 1, rest.size(), OpenFileOf(fd_).stream) != rest.size())
    throw IoError(StdioErrorNumber());
}

void AtomicFileWriter::Commit() {
  Flush();
  std::error_code error;
  const fs::file_status old = fs::status(PathOf(target_), error);
  if (!error && fs::is_regular_file(old)) {
    fs::permissions(PathOf(temp_path_), old.permissions(), fs::perm_options::replace, error);
    if (error) throw IoError(ErrorNumber(error));
  }
  // Standard C++ cannot ask for the bytes to reach the disk: closing hands
  // them to the system, and the rename still shows readers the old file or
  // the new one, never half of one.
  errno = 0;
  if (!fd_.Close()) throw IoError(StdioErrorNumber());
  fs::rename(PathOf(temp_path_), PathOf(target_), error);
  if (error) throw IoError(ErrorNumber(error));
  committed_ = true;
}

}  // namespace quarnel
