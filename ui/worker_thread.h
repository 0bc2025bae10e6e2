#pragma once
// Jobs run one after another on a thread of their own. Plain standard C++,
// so that every hand-off to and from the thread is one ThreadSanitizer sees:
// Qt's own locks are outside what it can check.

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace quarnel {

class WorkerThread {
 public:
  WorkerThread();
  // Runs the jobs already posted, then ends the thread: a job that should
  // stop soon is told so by its owner first.
  ~WorkerThread();
  WorkerThread(const WorkerThread&) = delete;
  WorkerThread& operator=(const WorkerThread&) = delete;

  // A job must not throw: nothing is there to catch it.
  void Post(std::function<void()> job);

 private:
  void Run();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> jobs_;
  bool ending_ = false;
  std::thread thread_;  // last, so that it starts with everything above made
};

}  // namespace quarnel
