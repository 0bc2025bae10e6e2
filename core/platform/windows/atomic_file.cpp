#include "platform/atomic_file.h"

#include <windows.h>

#include <algorithm>
#include <utility>

#include "platform/atomic_file_parts.h"
#include "platform/platform_error.h"
#include "platform/windows/wide_path.h"

namespace quarnel {

using namespace atomic_file_parts;
using namespace windows;

namespace {

// What the replacement takes over from the old file; never read-only, which
// would keep a temporary left by a failed replace from being deleted.
constexpr DWORD kKeptAttributes = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                                  FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

std::string NameOf(const std::string& path) {
  const std::size_t slash = path.find_last_of("\\/");
  return path.substr(slash == std::string::npos ? std::min<std::size_t>(RootLength(path), 2)
                                                : slash + 1);
}

// Removes the temporaries of target that a killed writer left. A live writer
// keeps its temporary open without FILE_SHARE_DELETE, so deleting that one
// fails. Best effort, as a leftover does no harm.
void RemoveStaleTemps(const std::string& target) {
  const std::string folder = FolderOf(target);
  const std::string prefix = TempPrefix(NameOf(target));
  std::wstring pattern;
  if (!ToWide(JoinPath(folder, prefix + "*"), pattern)) return;
  WIN32_FIND_DATAW found{};
  const HANDLE search =
      FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &found, FindExSearchNameMatch, nullptr, 0);
  if (search == INVALID_HANDLE_VALUE) return;
  FILETIME now{};
  GetSystemTimeAsFileTime(&now);
  constexpr long long kStaleTicks = kStaleAfterSeconds * 10'000'000;
  do {
    const std::string name = Utf8(found.cFileName);
    if (!IsTempNameOf(name, prefix) ||
        (found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) ||
        Ticks(now) - Ticks(found.ftLastWriteTime) < kStaleTicks)
      continue;
    std::wstring path;
    if (ToWide(JoinPath(folder, name), path)) DeleteFileW(path.c_str());
  } while (FindNextFileW(search, &found));
  FindClose(search);
}

// Hidden by its attribute, as a leading dot hides nothing here; shared for
// reading only, so no other writer's sweep can delete it while it is open.
UniqueFd CreateTempBeside(const std::string& target, std::string& temp_path, DWORD& error) {
  const std::string prefix = JoinPath(FolderOf(target), TempPrefix(NameOf(target)));
  error = ERROR_FILE_EXISTS;
  for (int attempt = 0; attempt < 100 && error == ERROR_FILE_EXISTS; ++attempt) {
    temp_path = NewTempName(prefix, GetCurrentProcessId());
    // CREATE_NEW: made here or not at all, so a guessed name is harmless.
    UniqueFd file(Own(CreateFileW(Wide(temp_path).c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                  CREATE_NEW, FILE_ATTRIBUTE_HIDDEN, nullptr)));
    if (file.Valid()) return file;
    error = GetLastError();
  }
  return UniqueFd();
}

}  // namespace

AtomicFileWriter::AtomicFileWriter(std::string target) : target_(std::move(target)) {
  RemoveStaleTemps(target_);
  DWORD error = 0;
  fd_ = CreateTempBeside(target_, temp_path_, error);
  if (!fd_.Valid()) throw IoError(static_cast<int>(error));
  buffer_.reserve(kBufferSize);
}

AtomicFileWriter::~AtomicFileWriter() {
  if (!committed_) {
    fd_.Close();
    std::wstring temp;
    if (ToWide(temp_path_, temp)) DeleteFileW(temp.c_str());
  }
}

void AtomicFileWriter::WriteAll(std::string_view rest) {
  while (!rest.empty()) {
    const DWORD piece = static_cast<DWORD>(std::min<std::size_t>(rest.size(), 1u << 30));
    DWORD put = 0;
    if (!WriteFile(HandleOf(fd_), rest.data(), piece, &put, nullptr))
      throw IoError(LastErrorNumber());
    rest.remove_prefix(put);
  }
}

void AtomicFileWriter::Commit() {
  Flush();
  const std::wstring target = Wide(target_);
  const std::wstring temp = Wide(temp_path_);
  // The old file's attributes, not the temporary's hidden one.
  const DWORD old = GetFileAttributesW(target.c_str());
  FILE_BASIC_INFO basic{};
  basic.FileAttributes = old != INVALID_FILE_ATTRIBUTES && !(old & FILE_ATTRIBUTE_DIRECTORY)
                             ? old & kKeptAttributes
                             : 0;
  if (basic.FileAttributes == 0) basic.FileAttributes = FILE_ATTRIBUTE_NORMAL;
  if (!SetFileInformationByHandle(HandleOf(fd_), FileBasicInfo, &basic, sizeof basic))
    throw IoError(LastErrorNumber());
  if (!FlushFileBuffers(HandleOf(fd_))) throw IoError(LastErrorNumber());
  if (!fd_.Close()) throw IoError(LastErrorNumber());
  if (!MoveFileExW(temp.c_str(), target.c_str(),
                   MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    throw IoError(LastErrorNumber());
  committed_ = true;
}

}  // namespace quarnel
