#include "platform/growable_array.h"

#include <gtest/gtest.h>

#ifdef QUARNEL_PLATFORM_LINUX
#include <sys/mman.h>
#include <unistd.h>
#endif

#include <cerrno>
#include <cstdint>
#include <utility>

namespace quarnel {
namespace {

// Only the Linux layer maps its blocks page by page; the others take them
// from realloc, with no pages to round to, fault in or give back.
#ifdef QUARNEL_PLATFORM_LINUX
constexpr bool kLinuxLayer = true;
#else
constexpr bool kLinuxLayer = false;
#endif
constexpr std::size_t kPage = 4096;
constexpr std::size_t kMiB = std::size_t{1} << 20;

// Never zero, so a page given back stands out, and not repeating every page
// (4096 % 251 != 0), so a page copied to the wrong place does too.
char PatternAt(std::size_t i) {
  return static_cast<char>(1 + i % 251);
}
void FillPattern(char* data, std::size_t from, std::size_t to) {
  for (std::size_t i = from; i < to; ++i) data[i] = PatternAt(i);
}
// The first offset in [from, to) that does not hold its pattern byte, or to.
std::size_t FirstNotPattern(const char* data, std::size_t from, std::size_t to) {
  while (from < to && data[from] == PatternAt(from)) ++from;
  return from;
}
std::size_t FirstNotZero(const char* data, std::size_t from, std::size_t to) {
  while (from < to && data[from] == 0) ++from;
  return from;
}
char* BytesOf(MappedBlock& block) {
  return static_cast<char*>(block.Data());
}

// Linux: small pages below kHugePagesPayFrom, else whole huge pages of at
// least the 4 MiB from which it asks for them. Elsewhere: as asked.
TEST(GrowableMemory, BlockBytesForFillingRoundsToTheLayersPages) {
  struct Case {
    std::size_t bytes;
    std::size_t on_linux;
  };
  const Case cases[] = {
      {1, kPage},
      {kPage, kPage},
      {kPage + 1, 2 * kPage},
      {kHugePagesPayFrom - 1, kHugePagesPayFrom},
      {kHugePagesPayFrom, 4 * kMiB},
      {5 * kMiB + 1, 6 * kMiB},
      {6 * kMiB, 6 * kMiB},
  };
  for (const Case& c : cases)
    EXPECT_EQ(BlockBytesForFilling(c.bytes), kLinuxLayer ? c.on_linux : c.bytes) << c.bytes;
}

// From one page past the 4 MiB where Linux asks for huge pages, each growth
// at least doubling, so most are moves of the whole block.
TEST(GrowableMemory, GrowKeepsTheBytesAcrossTheHugePageSizes) {
  MappedBlock block;
  std::size_t filled = 0;
  for (const std::size_t wanted :
       {std::size_t{1}, kPage + 1, kHugePagesPayFrom - 1, kHugePagesPayFrom, kHugePagesPayFrom + 1,
        4 * kMiB, 9 * kMiB + 3}) {
    SCOPED_TRACE(wanted);
    block.Grow(wanted);
    ASSERT_NE(block.Data(), nullptr);
    ASSERT_GE(block.Bytes(), wanted);
    EXPECT_EQ(FirstNotPattern(BytesOf(block), 0, filled), filled);
    FillPattern(BytesOf(block), filled, block.Bytes());  // every new byte is writable
    filled = block.Bytes();
  }
}

// Pieces of every length the inline copy treats apart (0 to 17 bytes), past
// the huge-page sizes; each growth is the one Reserve makes when a piece
// does not fit.
TEST(GrowableMemory, AppendsKeepEveryValueAcrossGrowths) {
  GrowableArray<char> array;
  char piece[17];
  for (std::size_t length = 0; array.Size() < 9 * kMiB; length = (length + 1) % 18) {
    for (std::size_t i = 0; i < length; ++i) piece[i] = PatternAt(array.Size() + i);
    if (!array.Fits(length)) array.Reserve(array.Size() + length);
    array.AppendUnchecked(piece, length);
  }
  EXPECT_EQ(FirstNotPattern(array.Data(), 0, array.Size()), array.Size());
}

TEST(GrowableMemory, MovedBlocksLeaveTheSourceEmpty) {
  MappedBlock source;
  source.Grow(3 * kPage);
  FillPattern(BytesOf(source), 0, source.Bytes());
  void* const data = source.Data();
  const std::size_t bytes = source.Bytes();

  MappedBlock constructed(std::move(source));
  EXPECT_EQ(source.Data(), nullptr);
  EXPECT_EQ(source.Bytes(), 0u);
  EXPECT_EQ(constructed.Data(), data);
  EXPECT_EQ(constructed.Bytes(), bytes);

  MappedBlock assigned;
  assigned.Grow(1);  // a block of its own, which the assignment frees
  assigned = std::move(constructed);
  EXPECT_EQ(constructed.Data(), nullptr);
  EXPECT_EQ(constructed.Bytes(), 0u);
  ASSERT_EQ(assigned.Data(), data);
  EXPECT_EQ(FirstNotPattern(BytesOf(assigned), 0, bytes), bytes);

  source.Grow(10);  // an emptied block starts afresh
  ASSERT_GE(source.Bytes(), 10u);
  FillPattern(BytesOf(source), 0, source.Bytes());
}

TEST(GrowableMemory, MovedArraysLeaveTheSourceEmpty) {
  GrowableArray<std::uint32_t> source;
  source.Reserve(1000);
  for (std::uint32_t i = 0; i < 1000; ++i) source.PushBackUnchecked(i * 7);

  GrowableArray<std::uint32_t> constructed(std::move(source));
  EXPECT_EQ(source.Size(), 0u);
  EXPECT_EQ(source.Data(), nullptr);
  EXPECT_EQ(source.UnusedBytes(), 0u);
  GrowableArray<std::uint32_t> assigned;
  assigned.Reserve(1);
  assigned.PushBackUnchecked(5);
  assigned = std::move(constructed);
  EXPECT_EQ(constructed.Size(), 0u);
  EXPECT_EQ(constructed.Data(), nullptr);
  ASSERT_EQ(assigned.Size(), 1000u);
  for (std::uint32_t i = 0; i < 1000; ++i) ASSERT_EQ(assigned[i], i * 7) << i;

  source.Reserve(1);  // an emptied array takes values afresh
  source.PushBackUnchecked(9);
  EXPECT_EQ(source.Size(), 1u);
  EXPECT_EQ(source[0], 9u);
}

// Only the whole pages inside the range go, and they read as zeros; the
// bytes either side keep theirs, in a block of small pages and in one of
// huge pages alike. The pages given back take bytes again, and the block
// grows on around them.
TEST(GrowableMemory, ReleaseBytesGivesBackOnlyTheWholePagesInside) {
  struct Case {
    std::size_t offset;
    std::size_t bytes;
    std::size_t zero_from, zero_to;  // on Linux
  };
  const Case cases[] = {
      {10, 4000, 0, 0},                              // inside one page
      {4000, 4000, 0, 0},                            // over a page's end, no whole page
      {kPage, kPage, kPage, 2 * kPage},              // one page exactly
      {kPage - 1, 3 * kPage + 2, kPage, 4 * kPage},  // three pages and a byte either side
  };
  for (const std::size_t block_bytes : {16 * kPage, BlockBytesForFilling(kHugePagesPayFrom)}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message()
                   << block_bytes << " bytes, " << c.bytes << " at " << c.offset);
      MappedBlock block;
      block.Grow(block_bytes);
      const std::size_t end = block.Bytes();
      FillPattern(BytesOf(block), 0, end);
      ReleaseBytes(BytesOf(block) + c.offset, c.bytes);
      const std::size_t zero_from = kLinuxLayer ? c.zero_from : 0;
      const std::size_t zero_to = kLinuxLayer ? c.zero_to : 0;
      const auto expect_released = [&] {
        const char* data = BytesOf(block);
        EXPECT_EQ(FirstNotPattern(data, 0, zero_from), zero_from);
        EXPECT_EQ(FirstNotZero(data, zero_from, zero_to), zero_to);
        EXPECT_EQ(FirstNotPattern(data, zero_to, end), end);
      };
      expect_released();
      block.Grow(end + 1);
      expect_released();
      FillPattern(BytesOf(block), zero_from, zero_to);
      FillPattern(BytesOf(block), end, block.Bytes());
      EXPECT_EQ(FirstNotPattern(BytesOf(block), 0, block.Bytes()), block.Bytes());
    }
  }
}

// As a table gives back what it reserved for rows and did not fill (bytes
// written ahead there, as by the page toucher, included), then takes more
// rows than the block holds.
TEST(GrowableMemory, AnArrayGrowsOnAfterItsUnusedPagesWereGivenBack) {
  GrowableArray<char> array;
  array.Reserve(BlockBytesForFilling(kHugePagesPayFrom));
  const std::size_t reserved = array.UnusedBytes();
  char piece[100];
  const auto append_piece = [&] {
    for (std::size_t i = 0; i < sizeof piece; ++i) piece[i] = PatternAt(array.Size() + i);
    if (!array.Fits(sizeof piece)) array.Reserve(array.Size() + sizeof piece);
    array.AppendUnchecked(piece, sizeof piece);
  };
  while (array.Size() < 3 * kPage) append_piece();
  FillPattern(array.Data(), array.Size(), reserved);

  ReleaseBytes(array.UnusedBegin(), array.UnusedBytes());
  // On Linux the rest of the last page written keeps its bytes.
  const std::size_t zero_from = kLinuxLayer ? 4 * kPage : reserved;
  EXPECT_EQ(FirstNotPattern(array.Data(), 0, zero_from), zero_from);
  EXPECT_EQ(FirstNotZero(array.Data(), zero_from, reserved), reserved);

  while (array.Size() <= reserved) append_piece();
  EXPECT_EQ(FirstNotPattern(array.Data(), 0, array.Size()), array.Size());
}

TEST(GrowableMemory, FaultInBytesKeepsTheBytesWritten) {
  MappedBlock block;
  block.Grow(16 * kPage);
  FillPattern(BytesOf(block), 0, 2 * kPage);
  FaultInBytes(BytesOf(block) + 100, 3 * kPage);
  EXPECT_EQ(FirstNotPattern(BytesOf(block), 0, 2 * kPage), 2 * kPage);
}

#ifdef QUARNEL_PLATFORM_LINUX
// The pages from the one holding the first byte to the one holding the last
// are in memory before anything writes them.
TEST(GrowableMemory, FaultInBytesMapsEveryPageItTouches) {
  MappedBlock block;
  block.Grow(16 * kPage);
  ASSERT_EQ(static_cast<std::size_t>(::sysconf(_SC_PAGESIZE)), kPage);
  char* const data = BytesOf(block);
  if (::madvise(data + 15 * kPage, kPage, MADV_POPULATE_WRITE) != 0 && errno == EINVAL)
    GTEST_SKIP() << "this kernel cannot fault pages in ahead (before Linux 5.14)";
  FaultInBytes(data + 100, 2 * kPage);  // ends in the third page
  unsigned char resident[3] = {};
  ASSERT_EQ(::mincore(data, 3 * kPage, resident), 0);
  for (int page = 0; page < 3; ++page) EXPECT_TRUE(resident[page] & 1) << page;
}
#endif

}  // namespace
}  // namespace quarnel
