#pragma once
// Faults in fresh memory on a second core while the first fills it: the
// kernel's zeroing and mapping of new pages is about half the cost of a
// large load, and it needs no part of the data.

#include <atomic>
#include <cstddef>
#include <thread>
#include <vector>

namespace quarnel {

struct MemoryRange {
  char* begin;
  std::size_t bytes;
};

class PageToucher {
 public:
  // Walks all ranges together, a slice of each in turn, as rows fill them.
  explicit PageToucher(std::vector<MemoryRange> ranges);
  ~PageToucher();  // stops and waits
  PageToucher(const PageToucher&) = delete;
  PageToucher& operator=(const PageToucher&) = delete;

 private:
  void Run();

  std::vector<MemoryRange> ranges_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

}  // namespace quarnel
