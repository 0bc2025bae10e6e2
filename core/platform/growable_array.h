#pragma once
// A growable array of plain values in memory mapped straight from the
// system. Growing remaps the pages instead of copying them, so a load that
// appends a hundred megabytes never pays for copies or holds two versions;
// large arrays ask for huge pages, which spares most of the page faults.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <type_traits>
#include <utility>

namespace quarnel {

class MappedBlock {
 public:
  MappedBlock() = default;
  MappedBlock(MappedBlock&& other) noexcept;
  MappedBlock& operator=(MappedBlock&& other) noexcept;
  MappedBlock(const MappedBlock&) = delete;
  MappedBlock& operator=(const MappedBlock&) = delete;
  ~MappedBlock();

  void* Data() const { return data_; }
  std::size_t Bytes() const { return bytes_; }
  // Grows to at least bytes, keeping the contents; throws std::bad_alloc.
  void Grow(std::size_t bytes);

 private:
  void* data_ = nullptr;
  std::size_t bytes_ = 0;
};

// For blocks filled by several threads at once, where a fault per small
// page, a miss of the address cache per small page and a move of a block
// that stalls every thread are all dear:
//
// From this size one fault and the clearing of a huge page cost less than
// the small pages' faults.
inline constexpr std::size_t kHugePagesPayFrom = std::size_t{512} << 10;
// The size to reserve for a block about to take bytes: one of at least
// kHugePagesPayFrom rounded up so that the system backs it with huge pages
// from its first byte. Only the pages written are taken.
std::size_t BlockBytesForFilling(std::size_t bytes);
// Faults in the pages of [begin, begin + bytes) at once, as writing would
// one by one; for a block below kHugePagesPayFrom, whose small pages would
// each take a fault. Does nothing where the system cannot.
void FaultInBytes(char* begin, std::size_t bytes);
// Gives the whole pages inside [begin, begin + bytes) back to the system;
// they read as zeros when next touched. For the part of a block reserved by
// BlockBytesForFilling that was not filled. Does nothing where the system
// cannot: there the bytes stay as they were.
void ReleaseBytes(char* begin, std::size_t bytes);

// Cells are short: copies of up to 16 bytes in two overlapping moves, which
// a call into the library copy costs more than.
inline void CopyBytes(char* to, const char* from, std::size_t n) {
  if (n >= 8 && n <= 16) {
    std::uint64_t head, tail;
    __builtin_memcpy(&head, from, 8);
    __builtin_memcpy(&tail, from + n - 8, 8);
    __builtin_memcpy(to, &head, 8);
    __builtin_memcpy(to + n - 8, &tail, 8);
  } else if (n >= 4 && n < 8) {
    std::uint32_t head, tail;
    __builtin_memcpy(&head, from, 4);
    __builtin_memcpy(&tail, from + n - 4, 4);
    __builtin_memcpy(to, &head, 4);
    __builtin_memcpy(to + n - 4, &tail, 4);
  } else if (n < 4) {
    for (std::size_t i = 0; i < n; ++i) to[i] = from[i];
  } else {
    __builtin_memcpy(to, from, n);
  }
}

template <typename T>
class GrowableArray {
  static_assert(std::is_trivially_copyable_v<T>);

 public:
  GrowableArray() = default;
  // The implicit moves would leave the source its size over no block.
  GrowableArray(GrowableArray&& other) noexcept
      : block_(std::move(other.block_)), size_(std::exchange(other.size_, 0)) {}
  GrowableArray& operator=(GrowableArray&& other) noexcept {
    block_ = std::move(other.block_);
    size_ = std::exchange(other.size_, 0);
    return *this;
  }

  T* Data() { return static_cast<T*>(block_.Data()); }
  const T* Data() const { return static_cast<const T*>(block_.Data()); }
  std::size_t Size() const { return size_; }
  T& operator[](std::size_t i) { return Data()[i]; }
  const T& operator[](std::size_t i) const { return Data()[i]; }
  const T& Back() const { return Data()[size_ - 1]; }
  bool Fits(std::size_t more) const { return (size_ + more) * sizeof(T) <= block_.Bytes(); }
  // The reserved bytes past the values.
  char* UnusedBegin() { return reinterpret_cast<char*>(Data() + size_); }
  std::size_t UnusedBytes() const { return block_.Bytes() - size_ * sizeof(T); }

  void Reserve(std::size_t count) {
    if (count * sizeof(T) > block_.Bytes()) block_.Grow(count * sizeof(T));
  }
  // Only after Fits(count).
  void AppendUnchecked(const T* values, std::size_t count) {
    CopyBytes(reinterpret_cast<char*>(Data() + size_), reinterpret_cast<const char*>(values),
              count * sizeof(T));
    size_ += count;
  }
  void PushBackUnchecked(const T& value) { Data()[size_++] = value; }
  // Only ever shrinks; the pages stay for the rows written next.
  void Truncate(std::size_t count) {
    if (count < size_) size_ = count;
  }

 private:
  MappedBlock block_;
  std::size_t size_ = 0;
};

}  // namespace quarnel
