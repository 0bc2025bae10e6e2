/*
 * Cuts a byte source into lines through one reused block. ReadLine looks for LF in the block and
 * has Fill replace it once used up. A line wholly inside the block is handed out as a view of it;
 * one that crosses blocks or holds stray CRs is put together in line_.
 */
#include "table/line_reader.h"

#include <algorithm>
#include <cstring>

namespace quarnel {

namespace {
constexpr char kCtrlZ = 26;
}

std::size_t ByteSource::ReadAt(std::uint64_t, char*, std::size_t) const {
  return 0;
}

std::size_t MemorySource::ReadAt(std::uint64_t offset, char* buffer, std::size_t size) const {
  if (offset >= all_.size()) return 0;
  const std::size_t n = std::min<std::size_t>(size, all_.size() - offset);
  std::memcpy(buffer, all_.data() + offset, n);
  return n;
}

std::size_t MemorySource::Read(char* buffer, std::size_t size) {
  const std::size_t n = std::min(size, bytes_.size());
  std::memcpy(buffer, bytes_.data(), n);
  bytes_.remove_prefix(n);
  return n;
}

// A hint of 100 with a block_size of 4096 gives 101 bytes, and a hint of 0 keeps block_size. The
// result is at least 1, as a read of no bytes would look like the end.
LineReader::LineReader(ByteSource& source, std::size_t block_size)
    : source_(source),
      // A small source needs no more than its size (and one byte to see the end).
      block_size_(std::max<std::size_t>(
          source.SizeHint() > 0 ? std::min(block_size, source.SizeHint() + 1) : block_size, 1)) {
  if (block_size_ >= kHugePagesPayFrom) {
    mapped_block_.Grow(BlockBytesForFilling(block_size_));
    block_ = static_cast<char*>(mapped_block_.Data());
  } else {
    heap_block_.reset(new char[block_size_]);
    block_ = heap_block_.get();
  }
}

bool LineReader::Fill() {
  if (source_done_) return false;
  // len_ still belongs to the block just used up, so Consumed() runs on across blocks: 10 bytes
  // used, then pos_ at 3 in the next, gives 13.
  consumed_before_block_ += len_;
  pos_ = 0;
  len_ = source_.Read(block_, block_size_);
  if (len_ == 0) {
    source_done_ = true;
    return false;
  }
  // Cutting the block at Ctrl-Z makes every later test a plain end check.
  if (const void* z = std::memchr(block_, kCtrlZ, len_)) {
    len_ = static_cast<const char*>(z) - block_;
    source_done_ = true;
  }
  // Nothing is left when Ctrl-Z was the block's first byte.
  return len_ > 0;
}

bool LineReader::AtEnd() {
  return pos_ >= len_ && !Fill();
}

std::string_view LineReader::ReadLine() {
  std::string_view line;
  bool spanning = false;
  line_.clear();
  for (;;) {
    if (pos_ >= len_ && !Fill()) {
      line = line_;
      break;
    }
    const char* start = block_ + pos_;
    const std::size_t avail = len_ - pos_;
    const auto* lf = static_cast<const char*>(std::memchr(start, '\n', avail));
    if (lf) {
      const std::size_t n = lf - start;
      pos_ += n + 1;
      if (spanning) {
        line_.append(start, n);
        line = line_;
      } else {
        line = std::string_view(start, n);
      }
      break;
    }
    line_.append(start, avail);
    pos_ = len_;
    spanning = true;
  }

  // The usual CR LF costs one comparison; stray CRs need a copy without them.
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  if (line.empty() || std::memchr(line.data(), '\r', line.size()) == nullptr) return line;
  // A line already in line_ is only shortened by its final CR, not assigned from itself.
  if (line.data() != line_.data())
    line_.assign(line);
  else
    line_.resize(line.size());
  line_.erase(std::remove(line_.begin(), line_.end(), '\r'), line_.end());
  return line_;
}

}  // namespace quarnel
