#pragma once
// A program the benchmarks start and time from outside: the window's
// start-up as a user waits for it, and `wc -l` as the yardstick of a load.

#include <sys/types.h>

#include <string>
#include <vector>

namespace quarnel::bench {

class ChildProcess {
 public:
  // Starts args[0], found on PATH, with its output to a pipe.
  explicit ChildProcess(const std::vector<std::string>& args);
  ~ChildProcess();  // waits for it
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  // What it writes next; empty once it has closed its output.
  std::string ReadSome();
  // Waits for it to end.
  void Wait();

 private:
  pid_t pid_ = 0;
  int out_ = -1;
  bool ended_ = false;
};

}  // namespace quarnel::bench
