#pragma once
// Whether a file is still being written: a download in progress holds its
// file open for writing, and a list loaded from it then would stop short.

#include <string>

namespace quarnel {

enum class WriterState {
  kNone,     // no program holds the file open for writing
  kWriting,  // one does: this one too, through another descriptor
  kUnknown,  // the system cannot tell, or path is no regular file to be read
};

// Whether any program holds the regular file at path open for writing now.
// Never throws, never blocks, never opens a FIFO or a device. Linux tells by
// a read lease, so it knows only on file systems that grant them, and only
// for the file's owner (or a program allowed to lease any file); Windows by
// a share mode that lets no writer in, which a program that lets no reader
// in refuses too; standard C++ cannot tell at all. For the moment the look
// takes, a program opening the file for writing waits (Linux) or is refused
// (Windows, and Linux when it asks not to wait).
WriterState WritersOf(const std::string& path) noexcept;

}  // namespace quarnel
