/*
 * Tests the hashing layer against MurmurHash3_x86_32. It starts with known answers for the raw
 * function, then string hashes taken over UTF-16 little-endian bytes with seed 0. Next come
 * HashCoder's scalar hashes and its chaining of several values from seed 17, and finally the hash
 * of each TFormatArg kind. The helpers Murmur and Utf16LE build expected values independently of
 * the code under test, so each assertion states which bytes and seed a hash must be taken over.
 */
#include "Source/Core/VereVadHash.h"

#include <gtest/gtest.h>

#include <cstring>
#include <typeinfo>
#include <string>
#include <vector>

#include "Source/Core/StringFormat.h"
#include "Source/Core/VereVadObject.h"

namespace vv {
namespace {

std::uint32_t Murmur(const std::vector<std::uint8_t>& bytes, std::uint32_t seed) {
  return MurmurHash3_x86_32(bytes.data(), bytes.size(), seed);
}

// The text without its terminating zero.
std::vector<std::uint8_t> Bytes(const char* text) {
  return std::vector<std::uint8_t>(text, text + std::strlen(text));
}

// Each code unit goes low byte first; a surrogate pair stays two units, four bytes.
std::vector<std::uint8_t> Utf16LE(std::u16string_view text) {
  std::vector<std::uint8_t> out;
  for (char16_t c : text) {
    out.push_back(static_cast<std::uint8_t>(c & 0xFF));
    out.push_back(static_cast<std::uint8_t>(c >> 8));
  }
  return out;
}

TEST(MurmurHash3, PublishedTestVectors) {
  const struct {
    std::vector<std::uint8_t> bytes;
    std::uint32_t seed, hash;
  } cases[] = {
      {{}, 0, 0},
      {{}, 1, 0x514E28B7},
      {{}, 0xFFFFFFFF, 0x81F16F39},
      {{0xFF, 0xFF, 0xFF, 0xFF}, 0, 0x76293B50},
      {{0x21, 0x43, 0x65, 0x87}, 0, 0xF55B516B},
      {{0x21, 0x43, 0x65, 0x87}, 0x5082EDEE, 0x2362F9DE},
      {{0x21, 0x43, 0x65}, 0, 0x7E4A8634},
      {{0x21, 0x43}, 0, 0xA0F7B07A},
      {{0x21}, 0, 0x72661CF4},
      {{0, 0, 0, 0}, 0, 0x2362F9DE},
      {{0, 0, 0}, 0, 0x85F0B427},
      {{0, 0}, 0, 0x30F4C306},
      {{0}, 0, 0x514E28B7},
      {Bytes("Hello, world!"), 1234, 0xFAF6CDB3},
      {Bytes("The quick brown fox jumps over the lazy dog"), 0, 0x2E4FF723},
      {Bytes("aaaa"), 0x9747B28C, 0x5A97808A},
      {Bytes("abc"), 0x9747B28C, 0xC84A62DD},
      {Bytes("Hello, world!"), 0x9747B28C, 0x24884CBA},
  };
  // On failure the expected hash is printed in hex.
  for (const auto& c : cases) EXPECT_EQ(Murmur(c.bytes, c.seed), c.hash) << std::hex << c.hash;
}

TEST(VereVadHash, HashesTheUtf16LittleEndianBytes) {
  // An empty string hashes to 0, the same as Murmur of no bytes with seed 0.
  EXPECT_EQ(VereVadHash(u""), 0);
  // Odd and even code-unit counts, characters above U+00FF and a surrogate pair.
  for (std::u16string text : {u"a", u"ab", u"abc", u"Sheet1", u"\u00E9t\u00E9", u"\u0100\u4E2D\U0001F600"}) {
    // The unsigned Murmur result is reinterpreted as a signed 32-bit hash.
    const auto expected = static_cast<std::int32_t>(Murmur(Utf16LE(text), 0));
    EXPECT_EQ(VereVadHash(text), expected);
    // The switch and HashCoder hashes give the same value as VereVadHash.
    EXPECT_EQ(SwitchHash(text), expected);
    EXPECT_EQ(HashCoder::Hash(text), expected);
  }
  const std::uint8_t block[] = {1, 2, 3, 4, 5};
  // The byte-block form passes its seed through.
  EXPECT_EQ(VereVadHash(block, 5, 7), static_cast<std::int32_t>(MurmurHash3_x86_32(block, 5, 7)));
}

TEST(HashCoder, ScalarsAndCombinations) {
  EXPECT_EQ(HashCoder::Hash(u""), 0);
  EXPECT_EQ(HashCoder::Hash(true), 1);
  EXPECT_EQ(HashCoder::Hash(false), 0);
  EXPECT_EQ(HashCoder::Hash(std::vector<std::uint8_t>{}), 0);
  EXPECT_EQ(HashCoder::Hash(std::vector<std::uint8_t>{1, 2}), static_cast<std::int32_t>(Murmur({1, 2}, 0)));
  // A 64-bit integer is hashed over its eight bytes, low byte first.
  EXPECT_EQ(HashCoder::Hash(std::int64_t{0x0102030405060708}),
            static_cast<std::int32_t>(Murmur({8, 7, 6, 5, 4, 3, 2, 1}, 0)));
  // Case-insensitive hashing lowers the text before hashing.
  EXPECT_EQ(HashCoder::HashCaseInsensitive(u"ABC"), HashCoder::Hash(u"abc"));
  EXPECT_EQ(HashCoder::HashCaseInsensitive(u""), 0);

  // An empty list gives the start value 17.
  EXPECT_EQ(HashCoder::GetHash({}), 17);
  const std::int32_t step = HashCoder::GetHashIncremental(17, 5);
  // One step hashes the value's four little-endian bytes with the running hash as seed.
  EXPECT_EQ(step, static_cast<std::int32_t>(Murmur({5, 0, 0, 0}, 17)));
  EXPECT_EQ(HashCoder::GetHash({5, -1}), HashCoder::GetHashIncremental(step, -1));
  // The steps are chained, so order changes the result.
  EXPECT_NE(HashCoder::GetHash({5, -1}), HashCoder::GetHash({-1, 5}));

  const TFormatArg args[] = {TFormatArg(5), TFormatArg(u"a"), TFormatArg(true), TFormatArg(2.5)};
  // Each argument is first reduced to its own hash: an integer to itself, a boolean to 1, and text
  // and doubles through Hash.
  EXPECT_EQ(HashCoder::GetHashObj(args),
            HashCoder::GetHash({5, HashCoder::Hash(u"a"), 1, HashCoder::Hash(2.5)}));
}

// An object with a hash of its own.
class THashed : public TObject {
 public:
  // A fixed value so the object case can be recognised.
  std::int32_t GetHashCode() const override { return 4242; }
};

TEST(HashCoder, ArgumentHashByKind) {
  const THashed object;
  const struct {
    const char* name;
    TFormatArg arg;
    std::int32_t expected;
  } cases[] = {
      {"integer", TFormatArg(-7), -7},
      {"64-bit integer", TFormatArg(std::int64_t{1} << 40), HashCoder::Hash(std::int64_t{1} << 40)},
      {"double", TFormatArg(2.5), HashCoder::Hash(2.5)},
      {"boolean", TFormatArg(true), 1},
      {"character", TFormatArg(u'x'), HashCoder::Hash(u"x")},
      {"text", TFormatArg(u"abc"), HashCoder::Hash(u"abc")},
      {"object", TFormatArg(static_cast<const TObject*>(&object)), 4242},
      {"nil object", TFormatArg(static_cast<const TObject*>(nullptr)), 0},
      {"currency", TFormatArg(TCurrency{12345}), 0},
      {"cell value", TFormatArg(TCellValue(1.5)), 0},
      {"class", TFormatArg(typeid(THashed)), 0},
      {"nothing", TFormatArg(nullptr), 0},
  };
  // Objects use their own GetHashCode. Nil objects, currency, cell values, classes and nothing all
  // give 0.
  for (const auto& c : cases) EXPECT_EQ(GetHashCode(c.arg), c.expected) << c.name;
  // Objects and classes still print their class name.
  EXPECT_EQ(StringFormat(u"{0} {1}", static_cast<const TObject*>(&object), typeid(THashed)), u"THashed THashed");
}

TEST(HashCoder, DoubleHashesMantissaThenExponent) {
  // 1.0 = 0.5 * 2^1
  const std::vector<std::uint8_t> mantissa = {0, 0, 0, 0, 0, 0, 0xE0, 0x3F};  // 0.5, little-endian
  // The mantissa's hash seeds the hash of the exponent, 1, taken as four little-endian bytes.
  const std::uint32_t seed = Murmur(mantissa, 0);
  EXPECT_EQ(HashCoder::Hash(1.0), static_cast<std::int32_t>(Murmur({1, 0, 0, 0}, seed)));
  // Positive and negative zero hash alike, while for other values the sign matters.
  EXPECT_EQ(HashCoder::Hash(0.0), HashCoder::Hash(-0.0));
  EXPECT_NE(HashCoder::Hash(1.0), HashCoder::Hash(2.0));
  EXPECT_NE(HashCoder::Hash(1.0), HashCoder::Hash(-1.0));
  // An overflowing product, infinity, still hashes to the same value each time.
  EXPECT_EQ(HashCoder::Hash(1e308 * 10), HashCoder::Hash(1e308 * 10));
}

}  // namespace
}  // namespace vv
