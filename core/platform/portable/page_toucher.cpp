#include "platform/page_toucher.h"

// Standard C++ has no way to fault pages in without writing them, and
// writing them while the loader fills them would race with it: here the
// toucher starts no thread and the loader's own writes fault the pages in.

namespace quarnel {

PageToucher::PageToucher(std::vector<MemoryRange> ranges) : ranges_(std::move(ranges)) {}

PageToucher::~PageToucher() {
  stop_ = true;
  if (thread_.joinable()) thread_.join();
}

void PageToucher::Run() {}

}  // namespace quarnel
