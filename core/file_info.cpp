/*
 * Answers questions about a path with stat, which follows symbolic links, so a link is judged by
 * its target.
 */
#include "file_info.h"

#include <sys/stat.h>

#include <cerrno>

#include "platform_error.h"

namespace quarnel {

bool FileExists(const std::string& path) {
  struct stat st {};
  // A failed stat counts as no file, whatever the cause; devices and FIFOs count as files.
  return ::stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

FileTime FileModifiedTime(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) throw IoError(errno);
  return {st.st_mtim.tv_sec, st.st_mtim.tv_nsec};
}

}  // namespace quarnel
