#pragma once
// Whether this system can tell that a program holds a file open for
// writing, asked of it directly rather than through the code under test:
// Linux tells only where its file system grants read leases.

#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#endif

#include <optional>
#include <string>

// Why writers of path, which nothing holds open, cannot be told; nothing
// where they can.
inline std::optional<std::string> WhyWritersAreUnknown([[maybe_unused]] const std::string& path) {
#if defined(QUARNEL_PLATFORM_PORTABLE)
  return "standard C++ cannot see other programs' open files";
#elif defined(_WIN32)
  return std::nullopt;  // share modes are always checked
#else
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::string("cannot open ") + path;
  // A lease break told by SIGURG, dropped by default, rather than SIGIO.
  const bool leased = ::fcntl(fd, F_SETSIG, SIGURG) == 0 && ::fcntl(fd, F_SETLEASE, F_RDLCK) == 0;
  const int why = errno;
  ::close(fd);
  if (leased) return std::nullopt;
  return "the file system under " + path + " grants no read lease: " + std::strerror(why);
#endif
}
