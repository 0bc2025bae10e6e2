#pragma once
// Files that are no extract, made the platform's way in the current folder,
// and kept as they are while the object lives: on Linux a FIFO and a
// device; on Windows the devices NUL and CON, a named pipe and a file
// another program holds without sharing. And a file that opens but cannot
// be read, even by an administrator.

#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QtTest>

#ifdef _WIN32
#include <windows.h>

#include <string>
#include <utility>
#else
#include <sys/stat.h>
#endif

#ifdef _WIN32
// A handle the test keeps open, as another program would, until it goes.
class HeldFile {
 public:
  explicit HeldFile(HANDLE handle = INVALID_HANDLE_VALUE) : handle_(handle) {}
  // The file at path, opened sharing only what share says.
  HeldFile(const QString& path, DWORD share, DWORD disposition = OPEN_EXISTING)
      : HeldFile(CreateFileW(Wide(path).c_str(), GENERIC_READ | GENERIC_WRITE, share, nullptr,
                             disposition, FILE_ATTRIBUTE_NORMAL, nullptr)) {}
  ~HeldFile() {
    if (Held()) CloseHandle(handle_);
  }
  HeldFile(const HeldFile&) = delete;
  HeldFile& operator=(const HeldFile&) = delete;
  HeldFile& operator=(HeldFile&& other) noexcept {
    std::swap(handle_, other.handle_);
    return *this;
  }

  bool Held() const { return handle_ != INVALID_HANDLE_VALUE; }
  HANDLE Handle() const { return handle_; }

  static std::wstring Wide(const QString& path) {
    return QDir::toNativeSeparators(path).toStdWString();
  }

 private:
  HANDLE handle_;
};
#endif

class SpecialFile {
 public:
  // The kinds this platform has.
  static QStringList Kinds() {
#ifdef _WIN32
    return {"NUL", "CON", "pipe", "held without sharing"};
#else
    return {"FIFO", "device"};
#endif
  }

  explicit SpecialFile(const QString& kind) {
#ifdef _WIN32
    if (kind == "NUL" || kind == "CON") {
      path_ = kind;
      made_ = true;
      return;
    }
    if (kind == "pipe") {
      path_ = QStringLiteral("\\\\.\\pipe\\quarnel-test-%1").arg(GetCurrentProcessId());
      held_ =
          HeldFile(CreateNamedPipeW(HeldFile::Wide(path_).c_str(), PIPE_ACCESS_DUPLEX,
                                    PIPE_TYPE_BYTE, PIPE_UNLIMITED_INSTANCES, 0, 0, 0, nullptr));
    } else {
      path_ = QDir::current().absoluteFilePath("held.txt");
      held_ = HeldFile(path_, 0, CREATE_ALWAYS);
    }
    made_ = held_.Held();
#else
    if (kind == "FIFO") {
      path_ = QDir::current().absoluteFilePath("fifo.txt");
      made_ = ::mkfifo("fifo.txt", 0600) == 0;
    } else {
      path_ = QStringLiteral("/dev/zero");
      made_ = true;
    }
#endif
  }

  bool Made() const {
    return made_;
  }
  QString Path() const {
    return path_;
  }

 private:
  QString path_;
  bool made_ = false;
#ifdef _WIN32
  HeldFile held_;
#endif
};

// Holds its bytes out of reach while it lives.
class UnreadableFile {
 public:
  explicit UnreadableFile(const QString& name) {
#ifdef _WIN32
    // Locked by a handle of the test's own: the file opens, each read fails.
    held_ = HeldFile(name, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, CREATE_ALWAYS);
    DWORD written = 0;
    const char bytes[] = "Callsign\tName\r\n";
    OVERLAPPED whole{};
    made_ = held_.Held() && WriteFile(held_.Handle(), bytes, sizeof bytes - 1, &written, nullptr) &&
            LockFileEx(held_.Handle(), LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0,
                       MAXDWORD, MAXDWORD, &whole);
    // Wine takes the lock but lets other handles read on.
    const HeldFile reader(CreateFileW(HeldFile::Wide(name).c_str(), GENERIC_READ,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    char byte = 0;
    DWORD got = 0;
    if (reader.Held() && ReadFile(reader.Handle(), &byte, 1, &got, nullptr) && got == 1)
      unsupported_ = QStringLiteral("this system lets a locked file be read (Wine does)");
#else
    // The start of the process's own memory is never mapped.
    made_ = QFile::link("/proc/self/mem", name);
#endif
  }

  bool Made() const {
    return made_;
  }
  // Why this system cannot make such a file, if it cannot.
  const QString& Unsupported() const {
    return unsupported_;
  }
  // How the box that reports the failed read begins.
  static QString MessageStart() {
#ifdef _WIN32
    return QStringLiteral("File access denied");
#else
    return QStringLiteral("I/O error ");
#endif
  }

 private:
  bool made_ = false;
  QString unsupported_;
#ifdef _WIN32
  HeldFile held_;
#endif
};
