#include "Source/Core/RichString.h"

#include <gtest/gtest.h>

namespace vv {
namespace {

TEST(RichStringTest, RawRunsAreSortedAndTheLastRunAtACharacterWins) {
  const struct {
    std::vector<TRTFRun> runs;
    TBytes expected;
  } cases[] = {
      {{}, {}},
      {{{0, 0x1234}}, {0, 0, 0x34, 0x12}},
      {{{3, 2}, {0, 1}}, {0, 0, 1, 0, 3, 0, 2, 0}},
      {{{2, 5}, {0, 1}, {2, 7}, {0, 9}}, {0, 0, 9, 0, 2, 0, 7, 0}},
      {{{0x0102, 1}, {0x0101, 2}, {0x0102, 3}}, {1, 1, 2, 0, 2, 1, 3, 0}},
  };
  for (const auto& c : cases) EXPECT_EQ(TRTFRun::ToRawByteArray(c.runs), c.expected);
}

}  // namespace
}  // namespace vv
