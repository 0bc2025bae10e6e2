/*
 * Collects small writes in a buffer, and makes and recognises the names of temporaries. A name is
 * TempPrefix plus six letters or digits from NewTempName; IsTempNameOf accepts just that shape, so
 * the two must change together.
 */
#include "platform/atomic_file.h"

#include <atomic>
#include <chrono>

#include "platform/atomic_file_parts.h"

// The buffering and the temporaries' names; creating, writing, syncing and
// renaming are each implementation's own.

namespace quarnel {

namespace atomic_file_parts {

namespace {
constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr std::size_t kSuffixLength = 6;
}  // namespace

std::string TempPrefix(std::string_view file_name) {
  std::string prefix = ".";
  prefix.append(file_name).append(".");
  return prefix;
}

bool IsTempNameOf(std::string_view candidate, std::string_view prefix) {
  // The exact length keeps out longer names that merely start with the same prefix.
  if (candidate.size() != prefix.size() + kSuffixLength || !candidate.starts_with(prefix))
    return false;
  for (const char c : candidate.substr(prefix.size()))
    if (std::string_view(kLetters).find(c) == std::string_view::npos) return false;
  return true;
}

std::string NewTempName(std::string_view prefix, std::uint64_t process_id) {
  // Shared by all threads; it gives two calls in the same clock tick different starting bits,
  // while the process id separates processes.
  static std::atomic<std::uint64_t> counter{0};
  std::uint64_t bits =
      (static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
       (process_id << 32)) +
      counter.fetch_add(1) * 0x9E3779B97F4A7C15ULL;
  bits ^= bits >> 29;
  bits *= 0xBF58476D1CE4E5B9ULL;
  bits ^= bits >> 32;
  std::string name(prefix);
  for (std::size_t i = 0; i < kSuffixLength; ++i) {
    // sizeof counts the closing null, so one is taken off to leave 62 characters; each round uses
    // up one base-62 digit of bits.
    name += kLetters[bits % (sizeof kLetters - 1)];
    bits /= sizeof kLetters - 1;
  }
  return name;
}

}  // namespace atomic_file_parts

void AtomicFileWriter::Write(std::string_view bytes) {
  constexpr std::size_t kBufferSize = atomic_file_parts::kBufferSize;
  // Flushing first keeps the bytes in order: a piece big enough to skip the buffer always finds it
  // empty.
  if (buffer_.size() + bytes.size() > kBufferSize) Flush();
  if (bytes.size() >= kBufferSize)
    WriteAll(bytes);  // large pieces skip the copy
  else
    buffer_.append(bytes);
}

void AtomicFileWriter::Flush() {
  WriteAll(buffer_);
  // Cleared only after WriteAll returns, so an exception leaves the buffered bytes in place.
  buffer_.clear();
}

}  // namespace quarnel
