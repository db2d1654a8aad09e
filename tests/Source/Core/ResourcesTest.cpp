/*
 * Tests resource lookup by name. Registered bytes are served as a read-only stream found by a name
 * whose "." maps to "_". An unknown name raises with the mapped name. String tables give empty
 * text for null or out-of-range entries, also when several threads read them.
 */
#include "Source/Core/Resources.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "platform/Text.h"

namespace vv {
namespace {

TEST(ResourcesTest, StreamOverRegisteredBytes) {
  static const std::uint8_t kBytes[] = {'P', 'K', 3, 4, 9};
  TResources::Register(u"Sample_bin", kBytes);
  std::unique_ptr<TStream> s = GetResourceStream(u"Sample.bin");  // "." is read as "_"
  EXPECT_EQ(s->GetSize(), 5);
  EXPECT_EQ(s->GetPosition(), 0);
  std::uint8_t buf[8] = {};
  // Only the 5 registered bytes come back from an 8-byte request, and the next read returns 0.
  EXPECT_EQ(s->Read(buf, 8), 5);
  EXPECT_EQ(buf[1], 'K');
  EXPECT_EQ(s->Read(buf, 8), 0);
  s->SetPosition(3);
  EXPECT_EQ(s->Read(buf, 1), 1);
  EXPECT_EQ(buf[0], 4);
  EXPECT_THROW(s->Write(buf, 1), EWriteError);
}

TEST(ResourcesTest, UnknownNameRaises) {
  try {
    GetResourceStream(u"Missing.zip");
    FAIL() << "no exception";
  } catch (const EResNotFound& e) {
    EXPECT_EQ(platform::N(e.Message()), "Resource Missing_zip not found");
  }
}

TEST(ResourcesTest, LoadResStringTSReadsTableEntries) {
  static const char16_t* const kTable[] = {u"zero", nullptr, u"two"};
  const struct {
    std::int32_t index;
    const char16_t* expected;
  } cases[] = {{0, u"zero"}, {2, u"two"}, {1, u""}, {3, u""}, {-1, u""}};
  // Index 1 is a null entry and 3 and -1 lie outside the three-entry table, so each gives empty
  // text.
  for (const auto& c : cases) EXPECT_EQ(LoadResStringTS({kTable, c.index}), c.expected) << c.index;

  // Several threads reading the same table all get the stored texts.
  std::vector<std::thread> threads;
  std::vector<int> wrong(4, 0);
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&wrong, t] {
      // Even i reads entry 0 and odd i entry 2; a mismatch counts in this thread's own slot.
      for (int i = 0; i < 500; ++i) wrong[t] += LoadResStringTS({kTable, 2 * (i % 2)}) != (i % 2 ? u"two" : u"zero");
    });
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(wrong, std::vector<int>(4, 0));
}

}  // namespace
}  // namespace vv
