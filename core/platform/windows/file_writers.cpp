#include "platform/file_writers.h"

#include <windows.h>

#include "platform/file_system.h"
#include "platform/windows/wide_path.h"

namespace quarnel {

using namespace windows;

WriterState WritersOf(const std::string& path) noexcept {
  std::wstring wide;
  // Devices and pipes are not opened for reading: a pipe would take this for
  // its client.
  if (!ToWide(path, wide) || IsNonRegularFile(path)) return WriterState::kUnknown;
  // Sharing the file with readers and deleters but not with writers: any
  // handle open for writing makes the system refuse this one.
  const UniqueFd file(
      Own(CreateFileW(wide.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr)));
  if (!file.Valid()) {
    // So does a handle that shares the file with no reader; such a program
    // is at work on it too.
    return GetLastError() == ERROR_SHARING_VIOLATION ? WriterState::kWriting
                                                     : WriterState::kUnknown;
  }
  // The handle goes at once: while it is open, a writer opening the file
  // is refused.
  return GetFileType(HandleOf(file)) == FILE_TYPE_DISK ? WriterState::kNone : WriterState::kUnknown;
}

}  // namespace quarnel
