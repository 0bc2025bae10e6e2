#include "platform/file_system.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "desktop/extract_location.h"
#include "platform/atomic_file.h"
#include "platform/platform_error.h"
#include "platform/shared_file.h"

namespace quarnel {
namespace {

namespace fs = std::filesystem;

class FileSystem : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() / ("quarnel_fs_" + std::to_string(::getpid()));
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }
  std::string PathOf(const char* name) const { return (folder_ / name).string(); }
  static void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
  }

  fs::path folder_;
};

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
  EXPECT_EQ(IdentityOf(OpenRegularFileForReading(PathOf("link"))), identity);
  EXPECT_NE(IdentityOf(OpenRegularFileForReading(PathOf("copy"))), identity);
  std::ofstream(path, std::ios::binary | std::ios::app) << "more";
  EXPECT_NE(IdentityOf(OpenRegularFileForReading(path)), identity);
}

// A FIFO must not block the open and a device must not be read at all.
TEST_F(FileSystem, OnlyRegularFilesAreOpenedForReading) {
  WriteFile(PathOf("plain.txt"), "x");
  ASSERT_EQ(::mkfifo(PathOf("fifo").c_str(), 0600), 0);
  const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string socket_path = PathOf("socket");
  ASSERT_LT(socket_path.size(), sizeof address.sun_path);
  socket_path.copy(address.sun_path, socket_path.size());
  ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);

  EXPECT_TRUE(OpenRegularFileForReading(PathOf("plain.txt")).Valid());
  for (const std::string& path :
       {PathOf("fifo"), std::string("/dev/zero"), socket_path, folder_.string()}) {
    const auto started = std::chrono::steady_clock::now();
    try {
      OpenRegularFileForReading(path);
      ADD_FAILURE() << path << " was opened";
    } catch (const NotRegularFileError& error) {
      EXPECT_EQ(std::string(error.what()), "'" + path + "' is not a regular file");
    }
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(1)) << path;
  }
  try {
    OpenRegularFileForReading(PathOf("absent"));
    ADD_FAILURE() << "absent file opened";
  } catch (const IoError& error) {
    EXPECT_STREQ(error.what(), "File not found");
  }
  ::close(listener);
}

TEST_F(FileSystem, LocateExtractByFileFolderOrNothing) {
  const ExtractLocation none = LocateExtract(std::nullopt);
  EXPECT_EQ(none.extract, "spotdesk.txt");
  EXPECT_EQ(none.script, "spotdeskdata.js");
  EXPECT_FALSE(none.named);

  const ExtractLocation file = LocateExtract(PathOf("spotdesk (1).txt"));
  EXPECT_EQ(file.extract, PathOf("spotdesk (1).txt"));
  EXPECT_EQ(file.script, PathOf("spotdeskdata.js"));
  EXPECT_TRUE(file.named);

  const ExtractLocation folder = LocateExtract(folder_.string() + "/");
  EXPECT_EQ(folder.extract, PathOf("spotdesk.txt"));
  EXPECT_EQ(folder.script, PathOf("spotdeskdata.js"));

  const fs::path before = fs::current_path();
  fs::current_path(folder_);
  const ExtractLocation relative = LocateExtract(std::string("sub/x.txt"));
  fs::current_path(before);
  EXPECT_EQ(relative.extract, PathOf("sub/x.txt"));
  EXPECT_EQ(relative.script, PathOf("sub/spotdeskdata.js"));

  EXPECT_EQ(MissingNamedExtractMessage(PathOf("absent.txt")),
            "Could not open the Spotdesk extract \"" + PathOf("absent.txt") +
                "\": File not found. Aborting");
  EXPECT_EQ(
      MissingNamedExtractMessage(folder_.string()),
      "Could not open the Spotdesk extract \"" + folder_.string() + "\": it is a folder. Aborting");
}

// A writer killed mid-write leaves a hidden temporary; the next write of the
// same file removes it, but never one a live writer holds or another file's.
TEST_F(FileSystem, TemporariesAreHiddenAndStaleOnesSweptAtTheNextWrite) {
  const std::string target = PathOf("spotdeskdata.js");
  const auto old_file = [&](const char* name) {
    WriteFile(PathOf(name), "partial");
    const timespec times[2] = {{0, UTIME_OMIT}, {std::time(nullptr) - 3600, 0}};
    EXPECT_EQ(::utimensat(AT_FDCWD, PathOf(name).c_str(), times, 0), 0);
  };
  old_file(".spotdeskdata.js.UxrP3K");    // a killed writer's
  old_file(".spotdeskdata.js.held01");    // a live writer's, below
  old_file(".spotdeskdata.js.toolong1");  // not our pattern
  old_file(".quarnel.ini.AbCdEf");        // another file's
  WriteFile(PathOf(".spotdeskdata.js.recent"), "just made");
  const int held = ::open(PathOf(".spotdeskdata.js.held01").c_str(), O_RDONLY);
  ASSERT_EQ(::flock(held, LOCK_EX), 0);
  {
    AtomicFileWriter file(target);
    std::vector<std::string> hidden;
    for (const auto& entry : fs::directory_iterator(folder_))
      if (entry.path().filename().string().starts_with(".spotdeskdata.js."))
        hidden.push_back(entry.path().filename().string());
    EXPECT_EQ(hidden.size(), 4u);  // three left, plus this writer's own
    file.Write("r=new Array(1);");
    file.Commit();
  }
  ::close(held);
  EXPECT_FALSE(fs::exists(PathOf(".spotdeskdata.js.UxrP3K")));
  for (const char* kept : {".spotdeskdata.js.held01", ".spotdeskdata.js.toolong1",
                           ".quarnel.ini.AbCdEf", ".spotdeskdata.js.recent", "spotdeskdata.js"})
    EXPECT_TRUE(fs::exists(PathOf(kept))) << kept;
}

}  // namespace
}  // namespace quarnel
