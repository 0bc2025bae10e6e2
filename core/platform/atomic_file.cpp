#include "platform/atomic_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <ctime>
#include <memory>
#include <string_view>
#include <utility>

#include "platform/platform_error.h"

namespace quarnel {

namespace {

constexpr std::size_t kBufferSize = std::size_t{1} << 20;
constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr std::size_t kSuffixLength = 6;
// A writer holds a lock on its temporary; a minute's age as well keeps a
// temporary that another program is just creating safe from the sweep.
constexpr std::time_t kStaleAfterSeconds = 60;

std::string NameOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// ".name.": appended, as "." + std::string&& is taken by GCC 12 at -O3 for
// an overlapping copy (-Wrestrict, a false positive).
std::string TempPrefixOf(const std::string& target) {
  std::string prefix(1, '.');
  prefix.append(NameOf(target)).append(1, '.');
  return prefix;
}

// ".name." then six letters or digits: the names CreateTempBeside makes.
bool IsTempNameOf(std::string_view candidate, std::string_view prefix) {
  if (candidate.size() != prefix.size() + kSuffixLength || !candidate.starts_with(prefix))
    return false;
  for (const char c : candidate.substr(prefix.size()))
    if (std::string_view(kLetters).find(c) == std::string_view::npos) return false;
  return true;
}

// Removes the temporaries of target that no live writer holds: those of a
// writer that was killed. Best effort, as a leftover does no harm.
void RemoveStaleTemps(const std::string& target) {
  const std::string folder = FolderOf(target);
  const std::string prefix = TempPrefixOf(target);
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) return;
  const struct DirCloser {
    DIR* dir;
    ~DirCloser() { ::closedir(dir); }
  } closer{dir};
  const std::time_t now = std::time(nullptr);
  while (const dirent* entry = ::readdir(dir)) {
    if (!IsTempNameOf(entry->d_name, prefix)) continue;
    const std::string path = JoinPath(folder, entry->d_name);
    UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY));
    struct stat st {};
    if (!fd.Valid() || ::fstat(fd.Get(), &st) != 0 || !S_ISREG(st.st_mode) ||
        now - st.st_mtim.tv_sec < kStaleAfterSeconds || ::flock(fd.Get(), LOCK_EX | LOCK_NB) != 0)
      continue;
    ::unlink(path.c_str());
  }
}

// Like mkstemp, but hidden, and created with 0666 less the umask, as any
// other new file of the user's would be.
UniqueFd CreateTempBeside(const std::string& target, std::string& temp_path) {
  static std::atomic<std::uint64_t> counter{0};
  const std::string prefix = JoinPath(FolderOf(target), TempPrefixOf(target));
  // O_EXCL makes a guessed name harmless, so the names only need to differ.
  std::uint64_t seed =
      static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
      (static_cast<std::uint64_t>(::getpid()) << 32);
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::uint64_t bits = seed + counter.fetch_add(1) * 0x9E3779B97F4A7C15ULL;
    bits ^= bits >> 29;
    bits *= 0xBF58476D1CE4E5B9ULL;
    bits ^= bits >> 32;
    temp_path = prefix;
    for (std::size_t i = 0; i < kSuffixLength; ++i) {
      temp_path += kLetters[bits % (sizeof kLetters - 1)];
      bits /= sizeof kLetters - 1;
    }
    UniqueFd fd(::open(temp_path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
    if (fd.Valid()) {
      ::flock(fd.Get(), LOCK_EX | LOCK_NB);  // marks it live for RemoveStaleTemps
      return fd;
    }
    if (errno != EEXIST) return fd;
    seed = bits;
  }
  return UniqueFd();
}

}  // namespace

AtomicFileWriter::AtomicFileWriter(std::string target) : target_(std::move(target)) {
  RemoveStaleTemps(target_);
  fd_ = CreateTempBeside(target_, temp_path_);
  if (!fd_.Valid()) throw IoError(errno);
  buffer_.reserve(kBufferSize);
}

AtomicFileWriter::~AtomicFileWriter() {
  if (!committed_) {
    fd_.Close();
    ::unlink(temp_path_.c_str());
  }
}

void AtomicFileWriter::Write(std::string_view bytes) {
  if (buffer_.size() + bytes.size() > kBufferSize) Flush();
  if (bytes.size() >= kBufferSize)
    WriteAll(bytes);  // large pieces skip the copy
  else
    buffer_.append(bytes);
}

void AtomicFileWriter::Flush() {
  WriteAll(buffer_);
  buffer_.clear();
}

void AtomicFileWriter::WriteAll(std::string_view rest) {
  while (!rest.empty()) {
    const ssize_t put = ::write(fd_.Get(), rest.data(), rest.size());
    if (put < 0) {
      if (errno == EINTR) continue;
      throw IoError(errno);
    }
    rest.remove_prefix(static_cast<std::size_t>(put));
  }
}

void AtomicFileWriter::Commit() {
  Flush();
  struct stat old {};
  if (::stat(target_.c_str(), &old) == 0 && S_ISREG(old.st_mode) &&
      ::fchmod(fd_.Get(), old.st_mode & 07777) != 0)
    throw IoError(errno);
  if (::fsync(fd_.Get()) != 0) throw IoError(errno);
  if (!fd_.Close()) throw IoError(errno);
  if (::rename(temp_path_.c_str(), target_.c_str()) != 0) throw IoError(errno);
  committed_ = true;

  // Makes the rename itself durable; the new file is already in place, so a
  // failure here is not worth reporting.
  UniqueFd folder(::open(FolderOf(target_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (folder.Valid()) ::fsync(folder.Get());
}

}  // namespace quarnel
