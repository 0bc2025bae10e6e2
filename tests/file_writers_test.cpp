// Whether a program holds a file open for writing, as each platform layer
// tells it, and what the extract's observation makes of it.

#include "platform/file_writers.h"

#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "table/extract_reload.h"
#include "temp_folder.h"
#include "writers_probe.h"

namespace quarnel {
namespace {

namespace fs = std::filesystem;

class FileWriters : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = NewTempFolder("quarnel_writers_");
    path_ = (folder_ / "spotdesk.txt").string();
    std::ofstream(path_, std::ios::binary) << "Callsign\r\n";
    unknown_why_ = WhyWritersAreUnknown(path_);
  }
  void TearDown() override { fs::remove_all(folder_); }

  // What WritersOf must say while a writer is at work, and after.
  WriterState Expected(WriterState where_known) const {
    return unknown_why_ ? WriterState::kUnknown : where_known;
  }

  fs::path folder_;
  std::string path_;
  std::optional<std::string> unknown_why_;
};

TEST_F(FileWriters, AFileOpenForWritingIsSeenUntilItIsClosed) {
#ifndef QUARNEL_PLATFORM_PORTABLE
  if (unknown_why_) GTEST_SKIP() << *unknown_why_;
#endif
  struct Case {
    const char* name;
    std::ios::openmode mode;
    WriterState while_open;
  };
  const Case cases[] = {
      {"written", std::ios::out | std::ios::app, WriterState::kWriting},
      {"read and written", std::ios::in | std::ios::out, WriterState::kWriting},
      {"read only", std::ios::in, WriterState::kNone},
  };
  EXPECT_EQ(WritersOf(path_), Expected(WriterState::kNone)) << "before any opening";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::fstream held(path_, c.mode | std::ios::binary);
    ASSERT_TRUE(held.is_open());
    EXPECT_EQ(WritersOf(path_), Expected(c.while_open));
    // The look leaves the holder as it was.
    if (c.mode & std::ios::out) {
      held << "VK3ABC\r\n" << std::flush;
      EXPECT_TRUE(held.good());
    }
    held.close();
    EXPECT_EQ(WritersOf(path_), Expected(WriterState::kNone));
  }
}

#ifdef _WIN32
// Windows tells only by share modes: a program that lets no reader in is at
// work on the file too, while one that shares it for writing is not told from
// a writer.
TEST_F(FileWriters, AHandleThatLetsNoReaderInCountsAsAWriter) {
  struct Case {
    const char* name;
    DWORD access;
    DWORD share;
    WriterState while_open;
  };
  const Case cases[] = {
      {"reader sharing nothing", GENERIC_READ, 0, WriterState::kWriting},
      {"writer sharing all", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
       WriterState::kWriting},
      {"attributes only", FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES,
       FILE_SHARE_READ | FILE_SHARE_DELETE, WriterState::kNone},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const HANDLE held = CreateFileW(fs::path(path_).wstring().c_str(), c.access, c.share, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE) << GetLastError();
    EXPECT_EQ(WritersOf(path_), c.while_open);
    CloseHandle(held);
    EXPECT_EQ(WritersOf(path_), WriterState::kNone);
  }
}
#endif

TEST_F(FileWriters, WhatIsNoRegularFileIsUnknownAtOnce) {
  std::vector<std::string> paths = {(folder_ / "absent.txt").string(), folder_.string(), ""};
#ifdef _WIN32
  const char* pipe_name = "\\\\.\\pipe\\quarnel_file_writers_test";
  // Not waiting, so that it can say at once whether a client came.
  const HANDLE pipe = CreateNamedPipeA(pipe_name, PIPE_ACCESS_OUTBOUND,
                                       PIPE_TYPE_BYTE | PIPE_NOWAIT, 1, 0, 0, 0, nullptr);
  ASSERT_NE(pipe, INVALID_HANDLE_VALUE);
  paths.insert(paths.end(), {pipe_name, "NUL"});
#else
  const std::string fifo = (folder_ / "fifo").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  paths.insert(paths.end(), {fifo, "/dev/null"});
#endif
  for (const std::string& path : paths) {
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(WritersOf(path), WriterState::kUnknown) << path;
    // A hang guard, not a timing: the answer takes no wait at all.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(1)) << path;
  }
#ifdef _WIN32
  // Nothing took the pipe's one instance for its client.
  EXPECT_FALSE(ConnectNamedPipe(pipe, nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PIPE_LISTENING));
  CloseHandle(pipe);
#endif
}

#if !defined(_WIN32) && !defined(QUARNEL_PLATFORM_PORTABLE)
// A writer opening the file in the moment the lease is held makes the kernel
// signal this process, whose default for SIGIO would end it. A writer that
// asks not to wait is refused with EWOULDBLOCK exactly then, which shows the
// signal was sent.
TEST_F(FileWriters, AWriterMeetingTheLookDoesNotEndTheProgram) {
  if (unknown_why_) GTEST_SKIP() << *unknown_why_;
  if (std::thread::hardware_concurrency() < 2)
    GTEST_SKIP() << "one processor seldom runs the writer inside the look";
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        std::atomic<bool> met{false};
        std::thread writer([&] {
          while (!met) {
            const int fd = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0)
              ::close(fd);
            else if (errno == EWOULDBLOCK)
              met = true;
          }
        });
        for (int i = 0; i < 10'000'000 && !met; ++i) WritersOf(path_);
        const bool was_met = met;
        met = true;
        writer.join();
        // This child's own SetUp made a folder its TearDown will not remove.
        fs::remove_all(folder_);
        std::exit(was_met ? 0 : 2);
      },
      ::testing::ExitedWithCode(0), "");
}
#endif

// ObserveExtract fills in what the rule needs to tell a file still written.
TEST_F(FileWriters, TheObservationSaysWhoWritesAndWhereTheTextStops) {
  std::ofstream writer(path_, std::ios::binary | std::ios::app);
  writer << "VK3ABC\tJo" << std::flush;
  FileObservation seen = ObserveExtract(path_);
  EXPECT_EQ(seen.kind, FileObservation::kFile);
  EXPECT_EQ(seen.writers, Expected(WriterState::kWriting));
  EXPECT_TRUE(seen.ends_inside_line);

  writer << "\r\n";
  writer.close();
  seen = ObserveExtract(path_);
  EXPECT_EQ(seen.writers, Expected(WriterState::kNone));
  EXPECT_FALSE(seen.ends_inside_line);
}

}  // namespace
}  // namespace quarnel
