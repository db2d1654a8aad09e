#include "platform/Pages.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

using platform::kPopulateStep;
using platform::PopulateBeforeAppend;
using platform::PopulateForWrite;

namespace {

const size_t kPage = static_cast<size_t>(::sysconf(_SC_PAGESIZE));

// Fresh private memory of `pages` pages, none of them present yet.
struct TMapping {
  explicit TMapping(size_t pages, int protection = PROT_READ | PROT_WRITE)
      : Size(pages * kPage),
        Data(static_cast<unsigned char*>(::mmap(nullptr, Size, protection, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0))) {}
  ~TMapping() {
    if (Data != MAP_FAILED) ::munmap(Data, Size);
  }
  // Which pages are present.
  std::vector<bool> Present() const {
    std::vector<unsigned char> v(Size / kPage);
    EXPECT_EQ(::mincore(Data, Size, v.data()), 0);
    return std::vector<bool>(v.begin(), v.end());
  }
  size_t Size;
  unsigned char* Data;
};

// Gives a vector the room at `*At`, fresh pages, once.
template <class T>
struct TRoomAllocator {
  using value_type = T;
  explicit TRoomAllocator(unsigned char** at) : At(at) {}
  template <class U>
  TRoomAllocator(const TRoomAllocator<U>& other) : At(other.At) {}
  T* allocate(size_t) { return reinterpret_cast<T*>(std::exchange(*At, nullptr)); }
  void deallocate(T*, size_t) {}
  friend bool operator==(const TRoomAllocator&, const TRoomAllocator&) = default;
  unsigned char** At;
};

// Whether the system populates pages on request at all: an emulator (qemu-user) may accept
// the call and do nothing.
bool SystemPopulates() {
#if defined(MADV_POPULATE_WRITE)
  TMapping probe(1);
  return ::madvise(probe.Data, kPage, MADV_POPULATE_WRITE) == 0 && probe.Present()[0];
#else
  return false;
#endif
}

}  // namespace

// Pages wholly inside the range become present with their bytes as they were; pages only
// partly inside, written or not, are left as they are; errno is kept.
TEST(Pages, PopulatesWholePagesInsideAndKeepsTheBytes) {
  TMapping m(6);
  ASSERT_NE(m.Data, MAP_FAILED);
  std::vector<unsigned char> expected(m.Size, 0);
  for (size_t i = kPage; i < 2 * kPage; ++i) m.Data[i] = expected[i] = static_cast<unsigned char>(i * 7 + 1);
  m.Data[3 * kPage + 5] = expected[3 * kPage + 5] = 0xA5;

  errno = EDOM;
  // From inside page 0 to inside page 5: pages 1 to 4 lie wholly inside.
  PopulateForWrite(m.Data + kPage / 2, 5 * kPage - 1);
  EXPECT_EQ(errno, EDOM);
  const std::vector<bool> present = m.Present();  // before reading maps the rest
  EXPECT_FALSE(present[0]);
  EXPECT_FALSE(present[5]);
  if (SystemPopulates()) {
    for (size_t p = 1; p <= 4; ++p) EXPECT_TRUE(present[p]) << "page " << p;
  }
  EXPECT_EQ(std::memcmp(expected.data(), m.Data, m.Size), 0);

  // Ranges holding no whole page take nothing.
  TMapping n(3);
  ASSERT_NE(n.Data, MAP_FAILED);
  const struct {
    size_t from, bytes;
  } none[] = {{0, 0}, {0, kPage - 1}, {1, kPage}, {kPage / 2, kPage}, {kPage + 1, 2 * kPage - 2}};
  for (const auto& c : none) PopulateForWrite(n.Data + c.from, c.bytes);
  EXPECT_EQ(n.Present(), std::vector<bool>(3, false));
}

// A range the system refuses (read-only, past the end of the address space, not mapped)
// changes nothing and raises nothing.
TEST(Pages, RefusedRangeChangesNothing) {
  TMapping readOnly(2, PROT_READ);
  ASSERT_NE(readOnly.Data, MAP_FAILED);
  errno = ERANGE;
  PopulateForWrite(readOnly.Data, readOnly.Size);
  EXPECT_EQ(errno, ERANGE);
  for (size_t i = 0; i < readOnly.Size; ++i) ASSERT_EQ(readOnly.Data[i], 0) << i;

  PopulateForWrite(reinterpret_cast<void*>(UINTPTR_MAX - kPage), 4 * kPage);  // wraps
  TMapping gone(2);
  ASSERT_NE(gone.Data, MAP_FAILED);
  ::munmap(gone.Data, gone.Size);
  PopulateForWrite(gone.Data, gone.Size);
  gone.Data = static_cast<unsigned char*>(MAP_FAILED);
  EXPECT_EQ(errno, ERANGE);
}

// A list filled element after element has each step of its room made present when the
// first element reaches it, and no page past the room; the elements are kept.
TEST(Pages, ListRoomIsPopulatedStepByStepAsItFills) {
  if (kPage > kPopulateStep) GTEST_SKIP() << "a page larger than a step";
  const size_t stepPages = kPopulateStep / kPage;
  TMapping m(5 * stepPages);  // four steps and room to start on a step
  ASSERT_NE(m.Data, MAP_FAILED);
  const uintptr_t base = reinterpret_cast<uintptr_t>(m.Data);
  unsigned char* room = reinterpret_cast<unsigned char*>((base + kPopulateStep - 1) & ~(kPopulateStep - 1));
  const size_t first = (room - m.Data) / kPage;  // page of the room's start
  const size_t perStep = kPopulateStep / sizeof(uint64_t);
  const size_t capacity = 2 * perStep + perStep / 2 + 3;  // ends inside the third step's second half
  std::vector<uint64_t, TRoomAllocator<uint64_t>> v{TRoomAllocator<uint64_t>(&room)};
  v.reserve(capacity);
  ASSERT_EQ(v.capacity(), capacity);
  const bool populates = SystemPopulates();
  for (size_t i = 0; i < capacity; ++i) {
    PopulateBeforeAppend(v);
    if (populates && i % perStep == 0) {
      const std::vector<bool> present = m.Present();
      const size_t step = i / perStep, firstPage = first + step * stepPages;
      // The step's whole pages inside the room, and nothing after them.
      const size_t roomEnd = first + capacity * sizeof(uint64_t) / kPage;
      for (size_t p = firstPage; p < present.size(); ++p)
        EXPECT_EQ(present[p], p < std::min(firstPage + stepPages, roomEnd)) << "element " << i << ", page " << p;
    }
    v.push_back(i * 3 + 1);
  }
  PopulateBeforeAppend(v);  // full: the room would move first
  PopulateBeforeAppend(v, 0);
  ASSERT_EQ(v.size(), capacity);
  for (size_t i = 0; i < capacity; ++i) ASSERT_EQ(v[i], i * 3 + 1) << i;

  // More elements than the room holds populate nothing.
  TMapping n(2 * stepPages);
  ASSERT_NE(n.Data, MAP_FAILED);
  unsigned char* other = n.Data;
  std::vector<uint16_t, TRoomAllocator<uint16_t>> w{TRoomAllocator<uint16_t>(&other)};
  w.reserve(n.Size / sizeof(uint16_t));
  PopulateBeforeAppend(w, w.capacity() + 1);
  EXPECT_EQ(n.Present(), std::vector<bool>(2 * stepPages, false));
}
