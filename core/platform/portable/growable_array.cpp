#include "platform/growable_array.h"

// Standard C++ cannot remap pages, so growing is the C library's realloc,
// which extends in place where it can and copies otherwise; doubling keeps
// the copies to a constant amount per value, as std::vector's growth does.

#include <algorithm>
#include <cstdlib>
#include <new>
#include <utility>

namespace quarnel {

namespace {
constexpr std::size_t kFirstBytes = 4096;
}  // namespace

MappedBlock::MappedBlock(MappedBlock&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)), bytes_(std::exchange(other.bytes_, 0)) {}

MappedBlock& MappedBlock::operator=(MappedBlock&& other) noexcept {
  if (this != &other) {
    std::free(data_);
    data_ = std::exchange(other.data_, nullptr);
    bytes_ = std::exchange(other.bytes_, 0);
  }
  return *this;
}

MappedBlock::~MappedBlock() {
  std::free(data_);
}

void MappedBlock::Grow(std::size_t bytes) {
  const std::size_t wanted = std::max({bytes, bytes_ * 2, kFirstBytes});
  void* grown = std::realloc(data_, wanted);
  if (grown == nullptr) throw std::bad_alloc();
  data_ = grown;
  bytes_ = wanted;
}

// realloc'd memory has no huge pages to line up with, nor pages to fault in
// or give back ahead of time.
std::size_t BlockBytesForFilling(std::size_t bytes) {
  return bytes;
}

void FaultInBytes(char*, std::size_t) {}

void ReleaseBytes(char*, std::size_t) {}

}  // namespace quarnel
