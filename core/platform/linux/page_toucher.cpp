/*
 * Populates the given ranges from a thread of its own, which the constructor starts and the
 * destructor stops and joins. The ranges must stay mapped at the same addresses until then.
 */
#include "platform/page_toucher.h"

#include <sys/mman.h>

#include <cstdint>

namespace quarnel {

namespace {
constexpr int kSlices = 256;
constexpr std::uintptr_t kPage = 4096;
}  // namespace

PageToucher::PageToucher(std::vector<MemoryRange> ranges)
    : ranges_(std::move(ranges)), thread_([this] { Run(); }) {}

PageToucher::~PageToucher() {
  stop_ = true;
  thread_.join();
}

void PageToucher::Run() {
  for (int slice = 0; slice < kSlices; ++slice) {
    for (const MemoryRange& range : ranges_) {
      if (stop_) return;
      const auto begin = reinterpret_cast<std::uintptr_t>(range.begin);
      // A range of 1 MiB gives one page per slice; in a smaller one many slices round to nothing
      // and are skipped.
      const std::uintptr_t from = (begin + range.bytes * slice / kSlices) & ~(kPage - 1);
      const std::uintptr_t to = (begin + range.bytes * (slice + 1) / kSlices) & ~(kPage - 1);
      // Only missing pages are faulted in; pages already written stay as they are.
      if (to > from) ::madvise(reinterpret_cast<void*>(from), to - from, MADV_POPULATE_WRITE);
    }
  }
}

}  // namespace quarnel
