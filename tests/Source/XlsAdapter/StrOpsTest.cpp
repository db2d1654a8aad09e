/*
 * Tests the StrOps readers for BIFF5 byte strings: decoding them through a code page, rewriting
 * them in place as BIFF8 strings, and raising the read error with code 14 when the bytes run short
 * or the position falls outside the buffer.
 */
#include "Source/XlsAdapter/StrOps.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "Source/XlsAdapter/XlsMessages.h"
#include "platform/Text.h"

namespace vv {
namespace {

using platform::N;

// Passes only when f throws the adapter exception with code 14; returning normally, or throwing
// with another code, fails the test.
void ExpectReadError(const std::function<void()>& f) {
  try {
    f();
    ADD_FAILURE() << "no exception";
  } catch (const EVereVadXlsAdapterException& e) {
    EXPECT_EQ(e.ErrorCode(), 14);
  }
}

TEST(StrOps, Biff5StringsDecodeWithTheCodePage) {
  // The length prefix counts bytes, not characters: two code-page-932 bytes give one character,
  // and byteCount is the prefix (1 or 2 bytes) plus the counted bytes, e.g. 1 + 3 = 4; the empty
  // case shows the old text is replaced.
  const struct {
    bool length16;
    std::int32_t codePage;
    TBytes bytes;
    std::int64_t position;
    std::u16string text;
    std::int64_t byteCount;
  } cases[] = {
      {false, 1252, {3, 'a', 0xE9, 0x80}, 0, u"a\u00E9\u20AC", 4},
      {true, 1252, {0xEE, 2, 0, 'h', 'i', 0xFF}, 1, u"hi", 4},
      {false, 932, {2, 0x93, 0xFA}, 0, u"\u65E5", 3},
      {false, 1251, {0, 0xC6}, 0, u"", 1},
  };
  for (const auto& c : cases) {
    const auto encoding = TEncoding::GetEncoding(c.codePage);
    std::u16string text = u"old";
    std::int64_t byteCount = 0;
    StrOps::GetBiff5String(c.length16, c.bytes, c.position, *encoding, text, byteCount);
    EXPECT_EQ(N(text), N(c.text));
    EXPECT_EQ(byteCount, c.byteCount);

    // As a BIFF8 string it reads back to the same text, and what followed it moves along.
    TBytes data = c.bytes;
    const std::int64_t size = StrOps::GetBiff8StringFromBiff5(c.length16, data, c.position, *encoding);
    std::u16string back;
    std::int64_t backCount = 0;
    StrOps::GetSimpleString(true, data, c.position, back, backCount);
    EXPECT_EQ(N(back), N(c.text));
    EXPECT_EQ(backCount, size);
    EXPECT_EQ(data.size(), c.bytes.size() - c.byteCount + size);
    EXPECT_TRUE(std::equal(c.bytes.begin() + c.position + c.byteCount, c.bytes.end(), data.begin() + c.position + size));
  }
}

TEST(StrOps, Biff8FromBiff5Layout) {
  const TCodePageEncoding cp1251(1251);
  TBytes narrow = {0xAA, 2, 'h', 'i', 0xBB};
  // The one-byte length becomes two bytes, followed by option byte 0 and the same two bytes, so 2
  // + 1 + 2 = 5; in the wide case the decoded character needs two bytes, so the option byte is 1
  // and it is stored little-endian, again 5.
  EXPECT_EQ(StrOps::GetBiff8StringFromBiff5(false, narrow, 1, cp1251), 5);
  EXPECT_EQ(narrow, (TBytes{0xAA, 2, 0, 0, 'h', 'i', 0xBB}));
  TBytes wide = {1, 0, 0xC6, 0xBB};
  EXPECT_EQ(StrOps::GetBiff8StringFromBiff5(true, wide, 0, cp1251), 5);
  EXPECT_EQ(wide, (TBytes{1, 0, 1, 0x16, 0x04, 0xBB}));
}

TEST(StrOps, ShortOrDamagedBiff5StringsRaiseTheReadError) {
  const TCodePageEncoding cp1252(1252);
  const struct {
    bool length16;
    TBytes bytes;
    std::int64_t position;
  } cases[] = {
      {false, {}, 0}, {false, {3, 'a', 'b'}, 0}, {true, {1}, 0}, {true, {1, 0}, 0},
      {false, {0}, 1}, {false, {0}, -1}, {true, {0xFF, 0xFF, 'x'}, 0},
  };
  for (const auto& c : cases) {
    std::u16string text;
    std::int64_t count = 0;
    ExpectReadError([&] { StrOps::GetBiff5String(c.length16, c.bytes, c.position, cp1252, text, count); });
    TBytes data = c.bytes;
    ExpectReadError([&] { StrOps::GetBiff8StringFromBiff5(c.length16, data, c.position, cp1252); });
    // A failed conversion leaves the buffer as it was.
    EXPECT_EQ(data, c.bytes);
  }
}

}  // namespace
}  // namespace vv
