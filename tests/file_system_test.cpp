#include "platform/file_system.h"

#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#endif

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "desktop/extract_location.h"
#include "platform/atomic_file.h"
#include "platform/platform_error.h"
#include "platform/shared_file.h"
#include "table/extract_file.h"
#include "temp_folder.h"

namespace quarnel {
namespace {

namespace fs = std::filesystem;

class FileSystem : public ::testing::Test {
 protected:
  void SetUp() override { folder_ = NewTempFolder("quarnel_fs_"); }
  void TearDown() override { fs::remove_all(folder_); }
  std::string PathOf(const char* name) const { return (folder_ / name).string(); }
  static void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
  }
  // An hour old: past the age at which a temporary counts as stale.
  void WriteOldFile(const char* name) const {
    WriteFile(PathOf(name), "partial");
    fs::last_write_time(PathOf(name), fs::file_time_type::clock::now() - std::chrono::hours(1));
  }

  // plain.txt opens; each of others is refused at once, as no regular file;
  // an absent file is not found.
  void ExpectOnlyPlainOpened(const std::vector<std::string>& others) const {
    EXPECT_TRUE(OpenRegularFileForReading(PathOf("plain.txt")).Valid());
    for (const std::string& path : others) {
      const auto started = std::chrono::steady_clock::now();
      try {
        OpenRegularFileForReading(path);
        ADD_FAILURE() << path << " was opened";
      } catch (const NotRegularFileError& error) {
        EXPECT_EQ(std::string(error.what()), "'" + path + "' is not a regular file");
      }
      // A hang guard, not a timing: a refusal takes no wait at all.
      EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(1)) << path;
    }
    try {
      OpenRegularFileForReading(PathOf("absent"));
      ADD_FAILURE() << "absent file opened";
    } catch (const IoError& error) {
      EXPECT_STREQ(error.what(), "File not found");
    }
  }

  fs::path folder_;
};

// Paths compared as the system reads them: Windows takes "/" for "\".
std::string Normal(const std::string& path) {
  return fs::path(path).make_preferred().string();
}

TEST_F(FileSystem, ReadsAtAnyOffsetAndTellsTheSameUnchangedFile) {
  const std::string path = PathOf("text");
  WriteFile(path, "0123456789");
  const UniqueFd fd = OpenRegularFileForReading(path);
  struct Case {
    std::uint64_t offset;
    std::size_t size;
    std::string expected;
  };
  for (const Case& c : {Case{0, 4, "0123"}, Case{7, 10, "789"}, Case{10, 4, ""}, Case{99, 1, ""}}) {
    std::string buffer(c.size, '\0');
    buffer.resize(ReadFileAt(fd, c.offset, buffer.data(), buffer.size()));
    EXPECT_EQ(buffer, c.expected) << c.offset;
  }

  fs::create_hard_link(path, PathOf("link"));
  WriteFile(PathOf("copy"), "0123456789");
  const FileIdentity identity = IdentityOf(fd);
  EXPECT_EQ(IdentityOf(OpenRegularFileForReading(path)), identity);
#ifndef QUARNEL_PLATFORM_PORTABLE
  // Standard C++ knows a file only by its path, so there a hard link is
  // another file: loaded again, which costs time but nothing else.
  EXPECT_EQ(IdentityOf(OpenRegularFileForReading(PathOf("link"))), identity);
#endif
  EXPECT_NE(IdentityOf(OpenRegularFileForReading(PathOf("copy"))), identity);
  std::ofstream(path, std::ios::binary | std::ios::app) << "more";
  EXPECT_NE(IdentityOf(OpenRegularFileForReading(path)), identity);
}

// A FIFO must not block the open and a device must not be read at all.
TEST_F(FileSystem, OnlyRegularFilesAreOpenedForReading) {
#ifdef _WIN32
  GTEST_SKIP() << "FIFOs, Unix sockets and /dev/zero are POSIX's; "
                  "DevicesPipesAndFoldersAreNotOpenedForReading covers Windows";
#else
  WriteFile(PathOf("plain.txt"), "x");
  ASSERT_EQ(::mkfifo(PathOf("fifo").c_str(), 0600), 0);
  const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string socket_path = PathOf("socket");
  ASSERT_LT(socket_path.size(), sizeof address.sun_path);
  socket_path.copy(address.sun_path, socket_path.size());
  ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);

  ExpectOnlyPlainOpened({PathOf("fifo"), "/dev/zero", socket_path, folder_.string()});
  ::close(listener);
#endif
}

#ifdef _WIN32
TEST_F(FileSystem, DevicesPipesAndFoldersAreNotOpenedForReading) {
  WriteFile(PathOf("plain.txt"), "x");
  const char* pipe_name = "\\\\.\\pipe\\quarnel_file_system_test";
  const HANDLE pipe =
      CreateNamedPipeA(pipe_name, PIPE_ACCESS_OUTBOUND, PIPE_TYPE_BYTE, 1, 0, 0, 0, nullptr);
  ASSERT_NE(pipe, INVALID_HANDLE_VALUE);

  ExpectOnlyPlainOpened({"NUL", "\\\\.\\CON", pipe_name, folder_.string()});
  CloseHandle(pipe);
}

// The program that makes the extract may rewrite or delete it while this
// one has it open, as it may on Linux.
TEST_F(FileSystem, AnOpenExtractStaysFreeForOtherProgramsToWriteAndDelete) {
  const std::string path = PathOf("spotdesk.txt");
  WriteFile(path, "list");
  InputFile extract(path);
  const std::wstring wide = fs::path(path).wstring();
  const HANDLE writer = CreateFileW(wide.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  EXPECT_NE(writer, INVALID_HANDLE_VALUE) << GetLastError();
  CloseHandle(writer);
  EXPECT_TRUE(DeleteFileW(wide.c_str())) << GetLastError();
}

// The core's paths are UTF-8; the file gets the name in UTF-16 that they mean.
TEST_F(FileSystem, Utf8PathsNameTheFilesTheySpell) {
  const std::string path = folder_.string() + "\\\xc3\x96sterreich \xe2\x82\xac.ini";
  AtomicFileWriter file(path);
  file.Write("[S]");
  file.Commit();
  EXPECT_TRUE(fs::exists(folder_ / L"\u00d6sterreich \u20ac.ini"));
  char bytes[8] = {};
  EXPECT_EQ(ReadFromFile(OpenRegularFileForReading(path), bytes, sizeof bytes), 3u);
  EXPECT_STREQ(bytes, "[S]");
}

// A leading dot hides nothing on Windows: the temporary has the hidden
// attribute, which the file it becomes must not keep, unless the file it
// replaces had it.
TEST_F(FileSystem, TemporariesAreHiddenAndWhatTheyReplaceKeepsItsOwnAttributes) {
  const std::string target = PathOf("quarnel.ini");
  const auto attributes = [](const fs::path& path) {
    return GetFileAttributesW(path.wstring().c_str());
  };
  for (const bool hidden_before : {false, true}) {
    if (hidden_before)
      SetFileAttributesW(fs::path(target).wstring().c_str(), FILE_ATTRIBUTE_HIDDEN);
    AtomicFileWriter file(target);
    for (const auto& entry : fs::directory_iterator(folder_)) {
      if (!entry.path().filename().string().starts_with(".quarnel.ini.")) continue;
      EXPECT_TRUE(attributes(entry.path()) & FILE_ATTRIBUTE_HIDDEN) << entry.path();
    }
    file.Write("[S]");
    file.Commit();
    EXPECT_EQ((attributes(target) & FILE_ATTRIBUTE_HIDDEN) != 0, hidden_before);
  }
}
#endif

TEST_F(FileSystem, AnOpenFileGivesItsBytesSizeAndTime) {
  const std::string path = PathOf("spotdesk.txt");
  std::string bytes(200000, 'x');
  for (std::size_t i = 0; i < bytes.size(); i += 7) bytes[i] = static_cast<char>(i);
  WriteFile(path, bytes);
  InputFile file(path);
  EXPECT_EQ(file.Size(), bytes.size());
  const FileTime by_path = FileModifiedTime(path);
  const FileTime by_file = file.ModifiedTime();
  EXPECT_EQ(by_file.seconds, by_path.seconds);
  EXPECT_EQ(by_file.nanoseconds, by_path.nanoseconds);
  std::string read(bytes.size() + 10, '\0');
  EXPECT_EQ(file.Read(read.data(), 65536), 65536u);
  EXPECT_EQ(file.Read(read.data() + 65536, read.size() - 65536), bytes.size() - 65536);
  read.resize(bytes.size());
  EXPECT_EQ(read, bytes);
  EXPECT_EQ(file.Read(read.data(), 1), 0u);
}

// The texts the error box shows, for the system's own error numbers.
TEST(IoErrorMessage, NamesTheCommonFailures) {
  struct Case {
    int number;
    std::string text;
  };
#ifdef QUARNEL_PLATFORM_WINDOWS
  for (const Case& c :
       {Case{ERROR_FILE_NOT_FOUND, "File not found"}, Case{ERROR_PATH_NOT_FOUND, "File not found"},
        Case{ERROR_INVALID_NAME, "Invalid filename"},
        Case{ERROR_TOO_MANY_OPEN_FILES, "Too many open files"},
        Case{ERROR_ACCESS_DENIED, "File access denied"},
        Case{ERROR_SHARING_VIOLATION, "File access denied"}, Case{ERROR_CRC, "I/O error 23"}}) {
#else
  for (const Case& c : {Case{ENOENT, "File not found"}, Case{ENOTDIR, "File not found"},
                        Case{ENAMETOOLONG, "Invalid filename"}, Case{EMFILE, "Too many open files"},
                        Case{EACCES, "File access denied"}, Case{EISDIR, "File access denied"},
                        Case{EIO, "I/O error " + std::to_string(EIO)}}) {
#endif
    EXPECT_EQ(IoErrorMessage(c.number), c.text) << c.number;
    EXPECT_EQ(std::string(IoError(c.number).what()), c.text) << c.number;
  }
}

TEST_F(FileSystem, LocateExtractByFileFolderOrNothing) {
  const ExtractLocation none = LocateExtract(std::nullopt);
  EXPECT_EQ(none.extract, "spotdesk.txt");
  EXPECT_EQ(none.script, "spotdeskdata.js");
  EXPECT_FALSE(none.named);

  const ExtractLocation file = LocateExtract(PathOf("spotdesk (1).txt"));
  EXPECT_EQ(Normal(file.extract), Normal(PathOf("spotdesk (1).txt")));
  EXPECT_EQ(Normal(file.script), Normal(PathOf("spotdeskdata.js")));
  EXPECT_TRUE(file.named);

  const ExtractLocation folder = LocateExtract(folder_.string() + "/");
  EXPECT_EQ(Normal(folder.extract), Normal(PathOf("spotdesk.txt")));
  EXPECT_EQ(Normal(folder.script), Normal(PathOf("spotdeskdata.js")));

  const fs::path before = fs::current_path();
  fs::current_path(folder_);
  const ExtractLocation relative = LocateExtract(std::string("sub/x.txt"));
  fs::current_path(before);
  EXPECT_EQ(Normal(relative.extract), Normal(PathOf("sub/x.txt")));
  EXPECT_EQ(Normal(relative.script), Normal(PathOf("sub/spotdeskdata.js")));

  EXPECT_EQ(MissingNamedExtractMessage(PathOf("absent.txt")),
            "Could not open the Spotdesk extract \"" + PathOf("absent.txt") +
                "\": File not found. Aborting");
  EXPECT_EQ(
      MissingNamedExtractMessage(folder_.string()),
      "Could not open the Spotdesk extract \"" + folder_.string() + "\": it is a folder. Aborting");
}

// What a start without a window reports in place of the start-up's box.
TEST_F(FileSystem, ExtractStartupProblemSaysWhatTheBoxWould) {
  WriteFile(PathOf("spotdesk.txt"), "Callsign\r\n");
  EXPECT_EQ(ExtractStartupProblem(LocateExtract(PathOf("spotdesk.txt")), false), std::nullopt);
  const ExtractLocation absent = LocateExtract(PathOf("absent.txt"));
  EXPECT_EQ(ExtractStartupProblem(absent, true), MissingNamedExtractMessage(absent.extract));

  ExtractLocation unnamed;
  unnamed.extract = PathOf("absent.txt");
  EXPECT_EQ(ExtractStartupProblem(unnamed, false), kMissingExtractText);
  EXPECT_EQ(ExtractStartupProblem(unnamed, true), std::nullopt);  // the user is asked
#ifdef _WIN32
  // Their short names too, which the system turns into \\.\NUL and \\.\CON.
  for (const char* device : {"NUL", "CON", "\\\\.\\pipe\\quarnel_absent", "C:\\NUL"}) {
    const ExtractLocation located = LocateExtract(device);
    EXPECT_EQ(ExtractStartupProblem(located, false),
              "'" + located.extract + "' is not a regular file")
        << device;
  }
  // A file by its device-namespace name is still a file.
  EXPECT_EQ(ExtractStartupProblem(LocateExtract("\\\\.\\" + PathOf("spotdesk.txt")), false),
            std::nullopt);
#else
  ASSERT_EQ(::mkfifo(PathOf("fifo.txt").c_str(), 0600), 0);
  const ExtractLocation fifo = LocateExtract(PathOf("fifo.txt"));
  EXPECT_EQ(ExtractStartupProblem(fifo, false), "'" + fifo.extract + "' is not a regular file");
#endif
}

// A writer killed mid-write leaves a hidden temporary; the next write of the
// same file removes it, but never another file's or one that is too new.
TEST_F(FileSystem, StaleTemporariesAreSweptAtTheNextWrite) {
  const std::string target = PathOf("spotdeskdata.js");
  WriteOldFile(".spotdeskdata.js.UxrP3K");    // a killed writer's
  WriteOldFile(".spotdeskdata.js.toolong1");  // not our pattern
  WriteOldFile(".quarnel.ini.AbCdEf");        // another file's
  WriteFile(PathOf(".spotdeskdata.js.recent"), "just made");
  {
    AtomicFileWriter file(target);
    std::vector<std::string> hidden;
    for (const auto& entry : fs::directory_iterator(folder_))
      if (entry.path().filename().string().starts_with(".spotdeskdata.js."))
        hidden.push_back(entry.path().filename().string());
    EXPECT_EQ(hidden.size(), 3u);  // two left, plus this writer's own
    file.Write("r=new Array(1);");
    file.Commit();
  }
  EXPECT_FALSE(fs::exists(PathOf(".spotdeskdata.js.UxrP3K")));
  for (const char* kept : {".spotdeskdata.js.toolong1", ".quarnel.ini.AbCdEf",
                           ".spotdeskdata.js.recent", "spotdeskdata.js"})
    EXPECT_TRUE(fs::exists(PathOf(kept))) << kept;
}

// However old, the temporary of a writer still at work stays, and that
// writer still commits.
TEST_F(FileSystem, ALiveWritersTemporaryIsNotSwept) {
#ifdef QUARNEL_PLATFORM_PORTABLE
  GTEST_SKIP() << "standard C++ has no file locks: the portable layer tells a live writer's "
                  "temporary by its age alone";
#else
  const std::string target = PathOf("spotdeskdata.js");
  AtomicFileWriter first(target);
  fs::path temp;
  for (const auto& entry : fs::directory_iterator(folder_)) temp = entry.path();
  ASSERT_TRUE(temp.filename().string().starts_with(".spotdeskdata.js.")) << temp;
  const auto hour_ago = std::chrono::system_clock::now() - std::chrono::hours(1);
#ifdef _WIN32
  // The writer shares its temporary for reading only; times need no more.
  const HANDLE handle = CreateFileW(temp.wstring().c_str(), FILE_WRITE_ATTRIBUTES,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(handle, INVALID_HANDLE_VALUE) << GetLastError();
  // FILETIME counts 100 ns from 1601, 11644473600 s before 1970.
  const unsigned long long ticks =
      (std::chrono::duration_cast<std::chrono::seconds>(hour_ago.time_since_epoch()).count() +
       11644473600ULL) *
      10000000ULL;
  const FILETIME old{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
  EXPECT_TRUE(SetFileTime(handle, nullptr, nullptr, &old));
  CloseHandle(handle);
#else
  fs::last_write_time(temp, fs::file_time_type::clock::from_sys(hour_ago));
#endif
  {
    AtomicFileWriter second(target);
    second.Write("second");
    second.Commit();
  }
  EXPECT_TRUE(fs::exists(temp));
  first.Write("first");
  first.Commit();
  std::ifstream in(target, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "first");
#endif
}

}  // namespace
}  // namespace quarnel
