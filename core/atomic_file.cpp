/*
 * Gathers written pieces in a 1 MiB buffer and passes them to a newly created sibling of the
 * target, which takes over the target's name at the end. Commit must be the last call, because it
 * closes the descriptor. A step that fails before the rename throws, and the destructor then
 * deletes the sibling.
 */
#include "atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <utility>

#include "platform_error.h"

namespace quarnel {

namespace {

constexpr std::size_t kBufferSize = std::size_t{1} << 20;

// Like mkstemp, but the file is created with 0666 less the umask, as any
// other new file of the user's would be.
UniqueFd CreateTempBeside(const std::string& target, std::string& temp_path) {
  static constexpr char kLetters[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  // Shared by all writers, so two created in the same clock tick still start from different
  // values.
  static std::atomic<std::uint64_t> counter{0};
  // O_EXCL makes a guessed name harmless, so the names only need to differ.
  std::uint64_t seed =
      static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
      (static_cast<std::uint64_t>(::getpid()) << 32);
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::uint64_t bits = seed + counter.fetch_add(1) * 0x9E3779B97F4A7C15ULL;
    bits ^= bits >> 29;
    bits *= 0xBF58476D1CE4E5B9ULL;
    bits ^= bits >> 32;
    temp_path = target + ".";
    for (int i = 0; i < 6; ++i) {
      // sizeof counts the closing null, so the divisor is 62, the number of letters and digits.
      temp_path += kLetters[bits % (sizeof kLetters - 1)];
      bits /= sizeof kLetters - 1;
    }
    UniqueFd fd(::open(temp_path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
    // Only a name already taken is worth another try; other errors go back at once, with errno
    // left for the constructor to throw.
    if (fd.Valid() || errno != EEXIST) return fd;
    seed = bits;
  }
  return UniqueFd();
}

std::string FolderOf(const std::string& path) {
  // "a.js" gives ".", "/a.js" gives "/" and "/tmp/a.js" gives "/tmp".
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

}  // namespace

UniqueFd::UniqueFd(UniqueFd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

UniqueFd& UniqueFd::operator=(UniqueFd&& other) noexcept {
  if (this != &other) {
    Reset();
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

bool UniqueFd::Close() {
  // Cleared before closing, so the destructor cannot close the same number again even when this
  // close fails.
  const int fd = std::exchange(fd_, -1);
  return fd < 0 || ::close(fd) == 0;
}

void UniqueFd::Reset() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

AtomicFileWriter::AtomicFileWriter(std::string target) : target_(std::move(target)) {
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
  // Flushing first keeps the bytes in order: with 1,000,000 buffered, a piece of 100,000 would
  // pass 1,048,576, so the old bytes go out before it is buffered.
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
    // write may take fewer bytes than offered; the loop goes on with the remainder.
    rest.remove_prefix(static_cast<std::size_t>(put));
  }
}

void AtomicFileWriter::Commit() {
  Flush();
  struct stat old {};
  // With no regular file at the target, the mode from creation stays; the mask drops the file type
  // bits.
  if (::stat(target_.c_str(), &old) == 0 && S_ISREG(old.st_mode) &&
      ::fchmod(fd_.Get(), old.st_mode & 07777) != 0)
    throw IoError(errno);
  // Must precede the rename, or a crash could leave the target's name on a file whose data never
  // reached the disk.
  if (::fsync(fd_.Get()) != 0) throw IoError(errno);
  if (!fd_.Close()) throw IoError(errno);
  if (::rename(temp_path_.c_str(), target_.c_str()) != 0) throw IoError(errno);
  // Set only now, so a throw from any step above still has the temporary unlinked.
  committed_ = true;

  // Makes the rename itself durable; the new file is already in place, so a
  // failure here is not worth reporting.
  UniqueFd folder(::open(FolderOf(target_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (folder.Valid()) ::fsync(folder.Get());
}

}  // namespace quarnel
