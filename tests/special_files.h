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
#include <memory>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>
#endif

#ifdef _WIN32
// Held open as another program would hold it, sharing only what share says.
class HeldFile {
 public:
  HeldFile(const QString& path, DWORD share, DWORD disposition = OPEN_EXISTING)
      : handle_(
            CreateFileW(reinterpret_cast<const wchar_t*>(QDir::toNativeSeparators(path).utf16()),
                        GENERIC_READ | GENERIC_WRITE, share, nullptr, disposition,
                        FILE_ATTRIBUTE_NORMAL, nullptr)) {}
  ~HeldFile() {
    if (Held()) CloseHandle(handle_);
  }
  HeldFile(const HeldFile&) = delete;
  HeldFile& operator=(const HeldFile&) = delete;

  bool Held() const { return handle_ != INVALID_HANDLE_VALUE; }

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
    } else if (kind == "pipe") {
      path_ = QStringLiteral("\\\\.\\pipe\\quarnel-test-%1").arg(GetCurrentProcessId());
      handle_ =
          CreateNamedPipeW(reinterpret_cast<const wchar_t*>(path_.utf16()), PIPE_ACCESS_DUPLEX,
                           PIPE_TYPE_BYTE, PIPE_UNLIMITED_INSTANCES, 0, 0, 0, nullptr);
    } else {
      path_ = QDir::current().absoluteFilePath("held.txt");
      held_ = std::make_unique<HeldFile>(path_, 0, CREATE_ALWAYS);
    }
    made_ = path_ == kind || handle_ != INVALID_HANDLE_VALUE || (held_ && held_->Held());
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

  ~SpecialFile() {
#ifdef _WIN32
    if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
#endif
  }

  SpecialFile(const SpecialFile&) = delete;
  SpecialFile& operator=(const SpecialFile&) = delete;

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
  HANDLE handle_ = INVALID_HANDLE_VALUE;
  std::unique_ptr<HeldFile> held_;
#endif
};

// Holds its bytes out of reach while it lives.
class UnreadableFile {
 public:
  explicit UnreadableFile(const QString& name) {
#ifdef _WIN32
    // Locked by a handle of the test's own: the file opens, each read fails.
    handle_ =
        CreateFileW(reinterpret_cast<const wchar_t*>(name.utf16()), GENERIC_READ | GENERIC_WRITE,
                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, CREATE_ALWAYS,
                    FILE_ATTRIBUTE_NORMAL, nullptr);
    DWORD written = 0;
    const char bytes[] = "Callsign\tName\r\n";
    OVERLAPPED whole{};
    made_ = handle_ != INVALID_HANDLE_VALUE &&
            WriteFile(handle_, bytes, sizeof bytes - 1, &written, nullptr) &&
            LockFileEx(handle_, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, MAXDWORD,
                       MAXDWORD, &whole);
    // Wine takes the lock but lets other handles read on.
    const HANDLE reader = CreateFileW(reinterpret_cast<const wchar_t*>(name.utf16()), GENERIC_READ,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    char byte = 0;
    DWORD got = 0;
    if (reader != INVALID_HANDLE_VALUE) {
      if (ReadFile(reader, &byte, 1, &got, nullptr) && got == 1)
        unsupported_ = QStringLiteral("this system lets a locked file be read (Wine does)");
      CloseHandle(reader);
    }
#else
    // The start of the process's own memory is never mapped.
    made_ = QFile::link("/proc/self/mem", name);
#endif
  }

  ~UnreadableFile() {
#ifdef _WIN32
    if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
#endif
  }

  UnreadableFile(const UnreadableFile&) = delete;
  UnreadableFile& operator=(const UnreadableFile&) = delete;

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
  HANDLE handle_ = INVALID_HANDLE_VALUE;
#endif
};
