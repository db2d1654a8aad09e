#include "platform/LineStarts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <new>
#include <random>
#include <string>
#include <utility>
#include <vector>

using platform::TLineStarts;

namespace {

constexpr size_t kBlock = TLineStarts::kBlockLines;
// Past any start, to tell it apart.
constexpr size_t kLastEnd = static_cast<size_t>(std::min<uint64_t>(uint64_t{1} << 40, SIZE_MAX));

// Every line's range read back, and the near path agreeing where it answers.
void ExpectStarts(const TLineStarts& starts, const std::vector<size_t>& expected, const std::string& what) {
  ASSERT_EQ(starts.size(), expected.size()) << what;
  for (size_t i = 0; i < expected.size(); ++i) {
    const size_t end = i + 1 < expected.size() ? expected[i + 1] : kLastEnd;
    const TLineStarts::TRange r = starts.Range(i, kLastEnd);
    ASSERT_EQ(r.Begin, expected[i]) << what << " line " << i;
    ASSERT_EQ(r.End, end) << what << " line " << i;
    ASSERT_EQ(starts[i], expected[i]) << what << " line " << i;
    TLineStarts::TRange near{};
    if (starts.NearRange(i, near)) {
      ASSERT_EQ(near.Begin, expected[i]) << what << " line " << i;
      ASSERT_EQ(near.End, end) << what << " line " << i;
    }
  }
}

// The same starts taken one by one and in runs of `run`, as the line cutting hands them.
void ExpectBothWays(const std::vector<size_t>& expected, size_t run, const std::string& what) {
  TLineStarts one, runs;
  for (size_t s : expected) one.push_back(s);
  for (size_t at = 0; at < expected.size(); at += run)
    runs.append(expected.data() + at, std::min(run, expected.size() - at));
  ExpectStarts(one, expected, what + " one by one");
  ExpectStarts(runs, expected, what + " in runs");
  EXPECT_TRUE(one == runs) << what;
}

// Starts `gap` apart, with `far` instead at the lines listed.
std::vector<size_t> Starts(size_t count, size_t gap, std::vector<std::pair<size_t, size_t>> far = {}) {
  std::vector<size_t> starts;
  size_t at = 0;
  for (size_t i = 0; i < count; ++i) {
    for (const auto& [line, step] : far)
      if (line == i) at += step - gap;
    starts.push_back(at);
    at += gap;
  }
  return starts;
}

}  // namespace

// Offsets are 16 bits from each block's first start: spans of 64 KiB or more, within a
// block or up to the next block's first line, take the high halves.
TEST(LineStarts, ReadsBackStartsNearAndFar) {
  const struct {
    const char* what;
    std::vector<size_t> starts;
  } cases[] = {
      {"none", {}},
      {"empty lines", Starts(3 * kBlock + 5, 0)},
      {"short lines", Starts(5 * kBlock + 1, 20)},
      {"blocks spanning just under 64 KiB", Starts(3 * kBlock, 1023)},
      {"a line ending a block 64 KiB - 1 long", Starts(3 * kBlock, 20, {{2 * kBlock, 0xFFFF - 63 * 20}})},
      {"a line ending a block 64 KiB long", Starts(3 * kBlock, 20, {{2 * kBlock, 0x10000 - 63 * 20}})},
      {"a long line inside a block", Starts(3 * kBlock, 20, {{kBlock + 10, 0x10000}})},
      {"a long last line of a block", Starts(3 * kBlock, 20, {{2 * kBlock, 200000}})},
      {"the last line of all long", Starts(kBlock + 3, 20, {{kBlock + 2, 0x20000}})},
      {"every line long", Starts(2 * kBlock + 7, 70000)},
      {"starts near 4 GiB", Starts(kBlock + 2, 0x1000000, {{1, UINT32_MAX - 0x41000000}})},
  };
  for (const auto& c : cases)
    for (size_t run : {size_t{1}, size_t{7}, kBlock}) ExpectBothWays(c.starts, run, c.what);
}

TEST(LineStarts, RandomStartsReadBack) {
  std::mt19937_64 random(7);
  for (int round = 0; round < 200; ++round) {
    std::vector<size_t> starts(random() % (6 * kBlock));
    size_t at = random() % 3 == 0 ? random() % 0x20000 : 0;
    const unsigned longOdds = 1 + random() % 300;  // one line in about this many long
    for (size_t& s : starts) {
      s = at;
      at += random() % longOdds == 0 ? random() % 0x30000 : random() % 40;
    }
    ExpectBothWays(starts, 1 + random() % (2 * kBlock), "round " + std::to_string(round));
  }
}

// Many blocks appended into room reserved ahead, too little, enough or none, so that the
// room fills step after step and is moved when it runs out.
TEST(LineStarts, ReadsBackBlocksAppendedIntoReservedRoom) {
  const std::vector<size_t> expected = Starts(1500 * kBlock + 9, 23);
  for (size_t reserved : {size_t{0}, expected.size() / 3, expected.size(), 2 * expected.size()}) {
    TLineStarts starts;
    starts.reserve(reserved);
    for (size_t at = 0; at < expected.size(); at += kBlock)
      starts.append(expected.data() + at, std::min(kBlock, expected.size() - at));
    ExpectStarts(starts, expected, "reserved " + std::to_string(reserved));
  }
}

// A start is 32 bits: one beyond is refused, whether it opens a block, lies far from its
// block's first or near it, and leaves the starts as they were.
TEST(LineStarts, RefusesStartsBeyond4GiB) {
  if constexpr (SIZE_MAX <= UINT32_MAX) GTEST_SKIP() << "no start lies beyond 4 GiB with a 32-bit size_t";
  constexpr size_t kMax = UINT32_MAX;
  auto upTo = [](std::vector<size_t> starts, size_t last) {
    starts.push_back(last);
    return starts;
  };
  const struct {
    const char* what;
    std::vector<size_t> starts;
  } cases[] = {
      {"opening a block", upTo(Starts(kBlock - 1, 10), kMax)},
      {"far from the block's first", upTo(Starts(4, 10), kMax)},
      {"near the block's first", {kMax - 5}},
      {"none before", {}},
  };
  for (const auto& c : cases) {
    for (size_t beyond : {kMax + 1, kMax + 0x10000, kLastEnd}) {
      TLineStarts one, block;
      for (size_t s : c.starts) one.push_back(s);
      block.append(c.starts.data(), c.starts.size());
      EXPECT_THROW(one.push_back(beyond), std::bad_alloc) << c.what;
      ExpectStarts(one, c.starts, c.what);
      // A whole block whose last start alone lies beyond.
      std::vector<size_t> run(kBlock, c.starts.empty() ? kMax - 5 : c.starts.back());
      run.back() = beyond;
      const size_t before = block.size();
      EXPECT_THROW(block.append(run.data(), run.size()), std::bad_alloc) << c.what;
      EXPECT_LT(block.size(), before + kBlock) << c.what;
    }
  }
}

TEST(LineStarts, EqualWhenTheStartsAre) {
  TLineStarts a, b;
  for (size_t s : Starts(kBlock + 2, 30)) a.push_back(s);
  for (size_t s : Starts(kBlock + 2, 30)) b.push_back(s);
  EXPECT_TRUE(a == b);
  b.push_back(kBlock * 40);
  EXPECT_FALSE(a == b);
  a.clear();
  b.clear();
  EXPECT_TRUE(a == b);
  EXPECT_TRUE(a.empty());
}
