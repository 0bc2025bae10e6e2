#include "platform/growable_array.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>
#include <utility>

namespace quarnel {

namespace {

constexpr std::size_t kPage = 4096;
constexpr std::size_t kFirstBytes = kPage;
// Below this a huge page would cost more memory than the faults it saves.
constexpr std::size_t kHugePagesFrom = std::size_t{4} << 20;

// ThreadSanitizer does not follow mremap: what it saw of a block's old
// addresses stays, and a block another thread later moves there seems to
// race with it. Its builds (GCC's name for them) move a block by a copy,
// which it follows.
#ifdef __SANITIZE_THREAD__
constexpr bool kRemap = false;
#else
constexpr bool kRemap = true;
#endif

std::size_t RoundUp(std::size_t bytes) {
  return (bytes + kPage - 1) / kPage * kPage;
}

}  // namespace

MappedBlock::MappedBlock(MappedBlock&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)), bytes_(std::exchange(other.bytes_, 0)) {}

MappedBlock& MappedBlock::operator=(MappedBlock&& other) noexcept {
  if (this != &other) {
    if (data_) ::munmap(data_, bytes_);
    data_ = std::exchange(other.data_, nullptr);
    bytes_ = std::exchange(other.bytes_, 0);
  }
  return *this;
}

MappedBlock::~MappedBlock() {
  if (data_) ::munmap(data_, bytes_);
}

void MappedBlock::Grow(std::size_t bytes) {
  const std::size_t wanted = RoundUp(std::max({bytes, bytes_ * 2, kFirstBytes}));
  void* grown = data_ && kRemap ? ::mremap(data_, bytes_, wanted, MREMAP_MAYMOVE)
                                : ::mmap(nullptr, wanted, PROT_READ | PROT_WRITE,
                                         MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (grown == MAP_FAILED) throw std::bad_alloc();
  if (data_ && !kRemap) {
    std::memcpy(grown, data_, bytes_);
    ::munmap(data_, bytes_);
  }
  data_ = grown;
  bytes_ = wanted;
  if (bytes_ >= kHugePagesFrom) ::madvise(data_, bytes_, MADV_HUGEPAGE);
}

std::size_t BlockBytesForFilling(std::size_t bytes) {
  // The system places a block of whole huge pages on a huge-page boundary.
  constexpr std::size_t kHugePage = std::size_t{2} << 20;
  if (bytes < kHugePagesPayFrom) return RoundUp(bytes);
  // 600 KiB becomes 4 MiB, the size from which Grow asks for huge pages; 5 MiB becomes 6 MiB.
  return (std::max(bytes, kHugePagesFrom) + kHugePage - 1) / kHugePage * kHugePage;
}

void FaultInBytes(char* begin, std::size_t bytes) {
  const auto from = reinterpret_cast<std::uintptr_t>(begin) & ~(kPage - 1);
  const auto to = reinterpret_cast<std::uintptr_t>(begin) + bytes;
  if (to > from) ::madvise(reinterpret_cast<void*>(from), to - from, MADV_POPULATE_WRITE);
}

void ReleaseBytes(char* begin, std::size_t bytes) {
  // Rounds inwards, so bytes sharing an edge page survive: 10000 bytes from address 5000 release
  // only 8192 up to 12288.
  const auto from = RoundUp(reinterpret_cast<std::uintptr_t>(begin));
  const auto to = (reinterpret_cast<std::uintptr_t>(begin) + bytes) & ~(kPage - 1);
  if (to > from) ::madvise(reinterpret_cast<void*>(from), to - from, MADV_DONTNEED);
}

}  // namespace quarnel
