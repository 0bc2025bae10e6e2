#pragma once
// The extract opened for reading. The descriptor is closed when the object
// goes, also when an error interrupts loading.

#include <string>

#include "platform/file_system.h"
#include "platform/shared_file.h"
#include "table/line_reader.h"

namespace quarnel {

class InputFile : public ByteSource {
 public:
  // Throws IoError when the file cannot be opened, NotRegularFileError for
  // anything but a regular file; never waits on a FIFO or device.
  explicit InputFile(const std::string& path);
  ~InputFile() override;
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;

  std::size_t Read(char* buffer, std::size_t size) override;
  std::size_t SizeHint() const override { return Size(); }
  std::string Name() const override { return path_; }
  bool CanReadAt() const override { return true; }
  std::size_t ReadAt(std::uint64_t offset, char* buffer, std::size_t size) const override {
    return ReadFileAt(fd_, offset, buffer, size);
  }
  // Which file this is, for telling whether another opening is the same one.
  FileIdentity Identity() const { return IdentityOf(fd_); }
  FileTime ModifiedTime() const;
  std::size_t Size() const;

  // Closes now, reporting a failure; the destructor closes quietly otherwise.
  void Close();

 private:
  UniqueFd fd_;
  std::string path_;
};

// Whether the file's text stops inside a line, as a download still being
// written does: its last byte is no line feed. Not so for an empty file, nor
// for text that ends at a Ctrl-Z, which the loader stops at whatever
// follows: looked for in the last kTailLookBytes only, the one read this
// takes, so a Ctrl-Z further back followed by bytes that end no line is
// missed. Throws IoError.
inline constexpr std::size_t kTailLookBytes = 4096;
bool EndsInsideLine(const InputFile& file);

}  // namespace quarnel
