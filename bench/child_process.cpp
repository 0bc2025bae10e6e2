/*
 * Runs a program with its standard output joined to a pipe, hands that output over piece by piece,
 * and reaps the process. Callers should read until ReadSome gives an empty string before they
 * wait, because Wait closes the read end first and a child still writing would then meet a broken
 * pipe.
 */
#include "child_process.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

extern char** environ;

namespace quarnel::bench {

ChildProcess::ChildProcess(const std::vector<std::string>& args) {
  int out[2];
  if (::pipe(out) != 0) throw std::runtime_error("pipe");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  std::vector<char*> argv;
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  // posix_spawnp finds the end of the arguments by this null.
  argv.push_back(nullptr);
  const int failed = posix_spawnp(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(out[1]);
  out_ = out[0];
  if (failed != 0) {
    ::close(out_);
    throw std::runtime_error("cannot start " + args[0]);
  }
}

ChildProcess::~ChildProcess() {
  Wait();
}

std::string ChildProcess::ReadSome() {
  char buffer[256];
  const ssize_t got = ::read(out_, buffer, sizeof buffer);
  return got > 0 ? std::string(buffer, static_cast<std::size_t>(got)) : std::string();
}

void ChildProcess::Wait() {
  // Lets the destructor follow an explicit Wait without closing or reaping twice.
  if (ended_) return;
  ended_ = true;
  ::close(out_);
  int status = 0;
  while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
  }
}

}  // namespace quarnel::bench
