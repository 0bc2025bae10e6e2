#pragma once
// Reads an extract line by line in large blocks. A line ends at LF or CR LF;
// a carriage return anywhere else is dropped from the line; there is no
// maximum line length. A Ctrl-Z byte ends the text: a line holding one ends
// before it and nothing after it is read, not even to see the source's end,
// so a read that gives nothing is always the source's own end. The last line
// counts whether or not it has a terminator.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/growable_array.h"

namespace quarnel {

// Where the bytes come from: a file, or memory in tests and fuzzing.
class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // Fills up to size bytes; 0 means the end. Failures throw.
  virtual std::size_t Read(char* buffer, std::size_t size) = 0;
  // How many bytes there are in all, 0 when not known.
  virtual std::size_t SizeHint() const { return 0; }
  // Which file the bytes are, for messages: its path, empty for no file.
  virtual std::string Name() const { return {}; }
  // Whether ReadAt works: pieces of the text can then be read on several
  // threads at once, each from its own offset.
  virtual bool CanReadAt() const { return false; }
  // Fills up to size bytes from offset, fewer only at the end, without
  // moving where Read goes on; safe on several threads at once. Failures throw.
  virtual std::size_t ReadAt(std::uint64_t offset, char* buffer, std::size_t size) const;
};

class MemorySource : public ByteSource {
 public:
  explicit MemorySource(std::string_view bytes) : all_(bytes), bytes_(bytes) {}
  std::size_t Read(char* buffer, std::size_t size) override;
  std::size_t SizeHint() const override { return all_.size(); }
  bool CanReadAt() const override { return true; }
  std::size_t ReadAt(std::uint64_t offset, char* buffer, std::size_t size) const override;

 private:
  std::string_view all_;
  std::string_view bytes_;  // what Read has not handed out yet
};

class LineReader {
 public:
  static constexpr std::size_t kDefaultBlockSize = std::size_t{1} << 20;

  explicit LineReader(ByteSource& source, std::size_t block_size = kDefaultBlockSize);

  // True when nothing is left to read (or the next byte is Ctrl-Z).
  bool AtEnd();

  // The next line without its terminator; empty text at the end. The view
  // stays valid until the next call of ReadLine or AtEnd.
  std::string_view ReadLine();

  // Bytes taken from the source so far.
  std::size_t Consumed() const { return consumed_before_block_ + pos_; }

 private:
  bool Fill();

  ByteSource& source_;
  std::size_t block_size_;
  // Not zero-filled: every byte used is read first. A large block in huge
  // pages takes few faults; a small one from the heap reuses its memory.
  MappedBlock mapped_block_;
  std::unique_ptr<char[]> heap_block_;
  char* block_;
  std::size_t pos_ = 0;
  std::size_t len_ = 0;
  std::size_t consumed_before_block_ = 0;
  bool source_done_ = false;
  std::string line_;  // lines that span blocks or lose a stray CR
};

}  // namespace quarnel
