/*
 * Exercises the low-level byte helpers that the XLS adapter uses to read and write records. They
 * cover ordinal memory comparison, little-endian word and 32-bit access with checked increments,
 * clamped arithmetic and bit packing. ReadMem runs from a record body into its CONTINUE chain, and
 * StrOps handles the BIFF8 string headers and 8-bit compression. Reads through a chain advance the
 * position, which counts within the record reached so far, so successive calls continue where the
 * last one stopped.
 */
#include "Source/XlsAdapter/BitOps.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Source/XlsAdapter/BaseRecord.h"
#include "Source/XlsAdapter/StrOps.h"
#include "Source/XlsAdapter/XlsMessages.h"

namespace vv {
namespace {

TEST(BitOps, CompareMemOrdinal) {
  const std::uint8_t a[] = {0, 1}, b[] = {0}, one[] = {1}, two[] = {2};
  const struct {
    const std::uint8_t* x;
    std::int64_t lx;
    const std::uint8_t* y;
    std::int64_t ly;
    int expected;
  } cases[] = {
      {a, 2, b, 1, 1},           {one, 1, two, 1, -1}, {two, 1, one, 1, 1},   {a, 2, a, 2, 0},
      {nullptr, 0, nullptr, 0, 0}, {nullptr, 0, b, 0, 0}, {nullptr, 0, b, 1, -1}, {b, 1, nullptr, 0, 1},
      {b, -1, nullptr, 0, 0},  // a negative length counts as none
  };
  // Results are -1, 0 or 1 by the first differing byte, and a run that is a prefix of the other
  // sorts first, so {0,1} against {0} gives 1; a null pointer with length zero is an empty run.
  for (const auto& c : cases) EXPECT_EQ(BitOps::CompareMemOrdinal(c.x, c.lx, c.y, c.ly), c.expected);
  EXPECT_TRUE(BitOps::CompareMem(a, 2, a, 2));
  EXPECT_FALSE(BitOps::CompareMem(a, 2, b, 1));
  EXPECT_FALSE(BitOps::CompareMem(a, 2, a, 1));  // a prefix is not equal
  EXPECT_TRUE(BitOps::CompareMem(nullptr, 0, nullptr, 0));
}

TEST(BitOps, WordsAndIncrements) {
  // Bytes 0..1 hold the little-endian word 0xFFFE and bytes 2..5 the 32-bit value 0x80000000.
  TBytes b = {0xFE, 0xFF, 0, 0, 0, 0x80};
  // Raising 0xFFFE by one reaches the maximum 0xFFFF exactly, which is allowed; the next increment
  // would give 0x10000 and must raise, counting value and maximum from one, and the stored word
  // stays 0xFFFF.
  BitOps::IncWord(b, 0, 1, 0xFFFF, 1);
  EXPECT_EQ(BitOps::GetWord(b, 0), 0xFFFF);
  try {
    BitOps::IncWord(b, 0, 1, 0xFFFF, 1);
    ADD_FAILURE();
  } catch (const EVereVadXlsAdapterException& e) {
    EXPECT_EQ(e.Message(), u"Too many entries for this kind of record (65537 out of a maximum of 65536)");
  }
  EXPECT_EQ(BitOps::GetWord(b, 0), 0xFFFF);
  std::int32_t v = 3;
  // Going below zero also raises, 3 - 4 = -1; the failed call leaves v at 3, so adding 7 reaches
  // the maximum 10, which is stored.
  EXPECT_THROW(BitOps::IncWord(v, -4, 10, 1), EVereVadXlsAdapterException);
  BitOps::IncWord(v, 7, 10, 1);
  EXPECT_EQ(v, 10);
  // The same four bytes read as the most negative int32 or, widened to 64 bits, as the unsigned
  // value 2147483648.
  EXPECT_EQ(BitOps::GetInt32(b, 2), static_cast<std::int32_t>(0x80000000));
  EXPECT_EQ(BitOps::GetCardinal(b, 2), 0x80000000LL);
  BitOps::IncCardinal(b, 2, 1);
  EXPECT_EQ(BitOps::GetCardinal(b, 2), 0x80000001LL);
  // Offset 3 needs bytes 3..6 of a six-byte buffer, so the read raises instead of running off the
  // end.
  EXPECT_THROW(BitOps::GetCardinal(b, 3), EVereVadXlsAdapterException);
  // The step is added and the sum clamped into 0..12: 5+10=15 becomes 12, 5-10 and 5-6 become 0,
  // and 5+1 stays 6.
  EXPECT_EQ(BitOps::GetIncMaxMin(5, 10, 12, 0), 12);
  EXPECT_EQ(BitOps::GetIncMaxMin(5, -10, 12, 0), 0);
  EXPECT_EQ(BitOps::GetIncMaxMin(5, -6, 12, 0), 0);
  EXPECT_EQ(BitOps::GetIncMaxMin(5, 1, 12, 0), 6);
  // Flag i sets bit i, so true,false,true packs to 1+4=5, and BoolToBit(true,3) is 1 shifted left
  // by 3.
  EXPECT_EQ(BitOps::GetBool({true, false, true}), 5);
  EXPECT_EQ(BitOps::BoolToBit(true, 3), 8);
}

TEST(BitOps, ReadMemRunsThroughTheChain) {
  // The body 1,2,3 continues in 4,5 and then in 6.
  auto link = std::make_unique<TContinueRecord>(TBytes{4, 5});
  link->AddContinue(std::make_unique<TContinueRecord>(TBytes{6}));
  TxBaseRecord record(0x00FC, TBytes{1, 2, 3}, std::move(link));
  TxBaseRecord* r = &record;
  std::int32_t position = 1;
  TBytes out(5, 0);
  // Reading 3 bytes from position 1 into out at index 1 takes 2 and 3 from the body and 4 from the
  // first CONTINUE, leaving out's ends untouched.
  BitOps::ReadMem(r, position, &out, 1, 3);
  EXPECT_EQ(out, (TBytes{0, 2, 3, 4, 0}));
  BitOps::ReadMem(r, position, nullptr, 0, 1);  // skips
  BitOps::ReadMem(r, position, &out, 0, 0);
  // After one byte skipped with a null destination and a zero-byte read that moves nothing, the
  // position is 2, the end of the 4,5 link, so the next read moves on to the 6 link.
  EXPECT_EQ(position, 2);
  TBytes last(1);
  BitOps::ReadMem(r, position, last);
  EXPECT_EQ(last, (TBytes{6}));
  // The chain is spent now, and a negative position is refused as well.
  EXPECT_THROW(BitOps::ReadMem(r, position, last), EVereVadXlsAdapterException);
  position = -1;
  EXPECT_THROW(BitOps::ReadMem(r, position, last), EVereVadXlsAdapterException);
  position = 0;
  // Two bytes at index 4 of a five-byte destination would pass its end; only std::exception is
  // expected here, not the adapter type.
  EXPECT_THROW(BitOps::ReadMem(r, position, &out, 4, 2), std::exception);  // past the destination
}

TEST(StrOps, SimpleStringsAndSizes) {
  const struct {
    bool length16;
    TBytes bytes;
    std::u16string text;
    std::int64_t byteCount;
  } cases[] = {
      {true, {3, 0, 0, 'a', 'b', 'c'}, u"abc", 6},
      {false, {2, 1, 'a', 0, 0x00, 0x01}, u"a\u0100", 6},
      {true, {2, 0, 8, 1, 0, 'x', 'y', 1, 2, 3, 4}, u"xy", 11},
      {true, {2, 0, 4, 2, 0, 0, 0, 'x', 'y', 1, 2}, u"xy", 11},
      {true, {5, 0, 0, 'a', 'b'}, u"ab", 8},  // cut to the bytes there
      {true, {1, 0}, u"", 2},                 // no options byte
      {true, {1, 0, 8, 'z'}, u"z", 4},        // too short for the run count
      {true, {0, 0, 8, 0, 0}, u"", 5},        // the run count ends the bytes
      {true, {0, 0, 4, 3, 0, 0, 0}, u"", 10}, // the far-east size ends the bytes
      {true, {5, 0, 1, 'a', 0, 'b', 0}, u"ab", 13},  // UTF-16 cut to the characters there
  };
  // Each string has a one- or two-byte character count, then an options byte whose bit 0 marks
  // UTF-16, bit 2 a 32-bit far-east size and bit 3 a 16-bit run count; the characters follow, then
  // four bytes per run and the far-east block. The byte count follows the header even when bytes
  // are short: a count of 5 gives 2+1+5=8, and a far-east size of 3 gives 2+1+4+3=10.
  for (const auto& c : cases) {
    std::u16string text;
    std::int64_t count = 0;
    StrOps::GetSimpleString(c.length16, c.bytes, 0, text, count);
    EXPECT_EQ(text, c.text);
    EXPECT_EQ(count, c.byteCount);
  }
  EXPECT_EQ(StrOps::GetStrLen(true, {2, 0, 8, 1, 0, 'x', 'y', 1, 2, 3, 4}, 0), 11);
  EXPECT_EQ(StrOps::GetStrLen(false, {9, 8, 1, 0, 'x', 'y', 1, 2, 3, 4}, 1, 2, true), 9);
  // A seven-byte header, two characters and three far-east bytes give 12.
  EXPECT_EQ(StrOps::GetStrLen(true, {2, 0, 4, 3, 0, 0, 0, 'x', 'y', 1, 2, 3}, 0), 12);
  // A missing options byte or a cut far-east size raises instead of returning a length.
  EXPECT_THROW(StrOps::GetStrLen(true, {2, 0}, 0), EVereVadXlsAdapterException);
  EXPECT_THROW(StrOps::GetStrLen(true, {2, 0, 4, 1}, 0), EVereVadXlsAdapterException);

  TxBaseRecord record(0x00FC, TBytes{'a', 'b'});
  TxBaseRecord* r = &record;
  std::int32_t position = -1;  // before the record
  std::u16string text;
  std::uint8_t options = 0;
  EXPECT_THROW(StrOps::ReadStr(r, position, text, 1, options, 0), EVereVadXlsAdapterException);
}

TEST(StrOps, CharacterCompression) {
  // Only characters above U+00FF are wide, so U+00FF still fits one byte.
  EXPECT_FALSE(StrOps::IsWide(u"\u00FF"));
  EXPECT_TRUE(StrOps::IsWide(u"a\u0100"));
  TBytes buffer(4, 0);
  EXPECT_TRUE(StrOps::CompressUnicode(u"ab", buffer, 1));
  EXPECT_EQ(buffer, (TBytes{0, 'a', 'b', 0}));
  // On a wide character CompressUnicode returns false and stops: 'c' is written and the rest of
  // the buffer keeps its old bytes, whereas CompressBestUnicode writes '?' for it and carries on.
  EXPECT_FALSE(StrOps::CompressUnicode(u"c\u0100d", buffer, 0));
  EXPECT_EQ(buffer, (TBytes{'c', 'a', 'b', 0}));
  EXPECT_FALSE(StrOps::CompressBestUnicode(u"x\u0100y", buffer, 0));
  EXPECT_EQ(buffer, (TBytes{'x', '?', 'y', 0}));
  // Offset 2 plus three characters exceeds the four-byte buffer.
  EXPECT_THROW(StrOps::CompressUnicode(u"abc", buffer, 2), std::exception);
  TBytes exact(2, 0);  // U+00FF is still one byte, and the text may fill the buffer
  EXPECT_TRUE(StrOps::CompressUnicode(u"\u00FFa", exact, 0));
  EXPECT_EQ(exact, (TBytes{0xFF, 'a'}));
  EXPECT_TRUE(StrOps::CompressBestUnicode(u"b\u00FF", exact, 0));
  EXPECT_EQ(exact, (TBytes{'b', 0xFF}));
  std::u16string text;
  // Asking for 10 from index 1 of three bytes yields only the two bytes there, each widened to one
  // character.
  StrOps::UnCompressUnicode({'a', 0xE9, 'c'}, 1, 10, text);
  EXPECT_EQ(text, u"\u00E9c");
}

}  // namespace
}  // namespace vv
