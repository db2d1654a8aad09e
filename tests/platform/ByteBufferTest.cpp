#include "platform/ByteBuffer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using platform::TByteBuffer;

// Growing and shrinking keep the bytes, also when what is appended lies in the block being
// moved; a buffer moved from is empty and usable.
TEST(ByteBuffer, GrowsKeepingItsBytesAndMovesOutEmpty) {
  TByteBuffer buffer("abc");
  std::string expected = "abc";
  for (int i = 0; i < 12; ++i) {
    buffer.append(buffer.view());  // the block is replaced while `bytes` points into it
    expected += expected;
  }
  EXPECT_EQ(buffer.view(), expected);
  EXPECT_GE(buffer.capacity(), buffer.size());

  buffer.resize_for_overwrite(2);
  buffer.shrink_to_fit();
  EXPECT_EQ(buffer.view(), "ab");
  EXPECT_EQ(buffer.capacity(), 2u);
  TByteBuffer copy = buffer;
  TByteBuffer moved = std::move(buffer);
  EXPECT_EQ(moved, copy);
  EXPECT_TRUE(buffer.empty());
  EXPECT_EQ(buffer.capacity(), 0u);
  buffer.append("z");
  EXPECT_EQ(buffer.view(), "z");
  // Bytes from elsewhere, also lying below the block, are appended as they are while the
  // block moves.
  static char below[1 << 18];
  std::memset(below, 'q', sizeof below);
  buffer.append(std::string_view(below, sizeof below));
  EXPECT_EQ(buffer.view(), "z" + std::string(sizeof below, 'q'));
  // Assigning replaces what the buffer held.
  buffer = copy;
  EXPECT_EQ(buffer.view(), "ab");
}
