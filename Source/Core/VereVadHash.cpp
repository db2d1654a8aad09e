/*
 * Implements MurmurHash3 x86 32-bit for byte blocks and UTF-16 text, and builds hash codes for
 * integers, doubles, byte arrays and format arguments from it. Every typed hash writes its value
 * as little-endian bytes before hashing, so results do not depend on the machine's byte order.
 * GetHashIncremental chains hashes by seeding each step with the previous result, and GetHash
 * folds a sequence from a start of 17. GetHashCode picks the hash by argument kind and falls back
 * to an object's own virtual GetHashCode.
 */
#include "Source/Core/VereVadHash.h"

#include "Source/Core/VereVadObject.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "platform/Text.h"

namespace vv {
namespace {

// MurmurHash3's block-mixing multipliers, used by MixK.
constexpr std::uint32_t C1 = 0xcc9e2d51;
constexpr std::uint32_t C2 = 0x1b873593;

// r is only 13 or 15 here; a value of 0 or 32 would shift by 32 bits.
inline std::uint32_t Rotl(std::uint32_t x, int r) { return (x << r) | (x >> (32 - r)); }

inline std::uint32_t MixK(std::uint32_t k) {
  k *= C1;
  k = Rotl(k, 15);
  return k * C2;
}

inline std::uint32_t MixH(std::uint32_t h, std::uint32_t k) {
  h ^= MixK(k);
  h = Rotl(h, 13);
  return h * 5 + 0xe6546b64;
}

inline std::uint32_t Finish(std::uint32_t h, std::size_t length) {
  h ^= static_cast<std::uint32_t>(length);
  h ^= h >> 16;
  h *= 0x85ebca6b;
  h ^= h >> 13;
  h *= 0xc2b2ae35;
  h ^= h >> 16;
  return h;
}

// Packs two code units per 32-bit block, low unit in the low half. The result equals
// MurmurHash3_x86_32 over the text's little-endian bytes without building a byte copy.
std::uint32_t Murmur16(std::u16string_view text, std::uint32_t seed) {
  std::uint32_t h = seed;
  const std::size_t n = text.size();
  std::size_t i = 0;
  for (; i + 1 < n; i += 2)
    h = MixH(h, static_cast<std::uint32_t>(text[i]) | (static_cast<std::uint32_t>(text[i + 1]) << 16));
  if (i < n) h ^= MixK(text[i]);  // two tail bytes: the last code unit
  // The length is given in bytes, two per code unit, to match the byte-based hash.
  return Finish(h, n * 2);
}

std::int32_t MurmurOf(const void* data, std::size_t length, std::uint32_t seed) {
  return static_cast<std::int32_t>(MurmurHash3_x86_32(data, length, seed));
}

void PutLE(std::uint8_t* out, std::uint64_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

}  // namespace

std::uint32_t MurmurHash3_x86_32(const void* data, std::size_t length, std::uint32_t seed) {
  const auto* p = static_cast<const std::uint8_t*>(data);
  std::uint32_t h = seed;
  const std::size_t blocks = length / 4;
  // Each 4-byte block is read little-endian, e.g. bytes 01 02 03 04 become 0x04030201.
  for (std::size_t b = 0; b < blocks; ++b, p += 4)
    h = MixH(h, p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24));
  std::uint32_t k = 0;
  // The 1 to 3 bytes after the last whole block are mixed once, and the cases fall through so that
  // all of them enter k.
  switch (length & 3) {
    case 3: k ^= p[2] << 16; [[fallthrough]];
    case 2: k ^= p[1] << 8; [[fallthrough]];
    case 1: k ^= p[0]; h ^= MixK(k);
  }
  return Finish(h, length);
}

std::int32_t VereVadHash(std::u16string_view text) {
  if (text.empty()) return 0;
  return static_cast<std::int32_t>(Murmur16(text, 0));
}

std::int32_t VereVadHash(const void* data, std::int32_t length, std::uint32_t seed) {
  // A negative length is treated as 0, so only the seed and length 0 are hashed.
  return MurmurOf(data, length > 0 ? static_cast<std::size_t>(length) : 0, seed);
}

std::int32_t SwitchHash(std::u16string_view text) { return VereVadHash(text); }

std::int32_t HashCoder::Hash(std::u16string_view text) { return text.empty() ? 0 : VereVadHash(text); }

std::int32_t HashCoder::HashCaseInsensitive(std::u16string_view text) {
  // Lower-cases before hashing, so "Sheet1" and "SHEET1" give the same code.
  return text.empty() ? 0 : VereVadHash(platform::LowerCase(text));
}

std::int32_t HashCoder::Hash(std::int64_t value) {
  std::uint8_t b[8];
  PutLE(b, static_cast<std::uint64_t>(value), 8);
  return MurmurOf(b, 8, 0);
}

std::int32_t HashCoder::Hash(const std::vector<std::uint8_t>& bytes) {
  return bytes.empty() ? 0 : MurmurOf(bytes.data(), bytes.size(), 0);
}

std::int32_t HashCoder::Hash(double value) {
  int exponent = 0;
  double mantissa = 0;
  if (std::isfinite(value)) {
    mantissa = std::frexp(value, &exponent);
    // frexp of -0.0 returns -0.0, which compares equal to 0 and is replaced by +0.0 so both zeros
    // share one bit pattern.
    if (mantissa == 0) mantissa = 0.0;  // -0.0 hashes as 0.0
  } else {
    // For infinities the exponent stays 0 and the sign is kept; every NaN becomes the one quiet
    // NaN, so all NaNs hash alike.
    mantissa = std::isnan(value) ? std::numeric_limits<double>::quiet_NaN() : value;
  }
  std::uint64_t bits;
  std::memcpy(&bits, &mantissa, 8);
  std::uint8_t b[8];
  PutLE(b, bits, 8);
  const auto h = static_cast<std::uint32_t>(MurmurOf(b, 8, 0));
  std::uint8_t e[4];
  PutLE(e, static_cast<std::uint32_t>(exponent), 4);
  // The mantissa hash seeds the exponent hash, so both parts affect the result.
  return MurmurOf(e, 4, h);
}

std::int32_t HashCoder::GetHashIncremental(std::int32_t previous, std::int32_t value) {
  std::uint8_t b[4];
  PutLE(b, static_cast<std::uint32_t>(value), 4);
  // Seeding with the previous hash makes the order matter: folding a then b differs from b then a.
  return MurmurOf(b, 4, static_cast<std::uint32_t>(previous));
}

std::int32_t HashCoder::GetHash(std::span<const std::int32_t> values) {
  // An empty sequence gives 17; {a, b} gives GetHashIncremental(GetHashIncremental(17, a), b).
  std::int32_t h = 17;
  for (std::int32_t v : values) h = GetHashIncremental(h, v);
  return h;
}

std::int32_t HashCoder::GetHashObj(TFormatArgs values) {
  std::vector<std::int32_t> hashes;
  hashes.reserve(values.size());
  for (const TFormatArg& v : values) hashes.push_back(GetHashCode(v));
  return GetHash(hashes);
}

std::int32_t GetHashCode(const TFormatArg& value) {
  switch (value.Kind()) {
    // A 32-bit integer is its own hash code, without Murmur.
    case TFormatArg::TKind::Int32: return static_cast<std::int32_t>(value.AsInteger());
    case TFormatArg::TKind::Int64: return HashCoder::Hash(static_cast<std::int64_t>(value.AsInteger()));
    case TFormatArg::TKind::Double: return HashCoder::Hash(value.AsDouble());
    case TFormatArg::TKind::Boolean: return HashCoder::Hash(value.AsBoolean());
    case TFormatArg::TKind::Text: return HashCoder::Hash(std::u16string_view(value.AsText()));
    // A nil object gives 0; otherwise the object's virtual GetHashCode decides, which is
    // address-based unless a class overrides it.
    case TFormatArg::TKind::Object: return value.AsObject() == nullptr ? 0 : value.AsObject()->GetHashCode();
    // Currency, cell values and classes hash as 0, like every other kind.
    case TFormatArg::TKind::Currency:
    case TFormatArg::TKind::Variant:
    case TFormatArg::TKind::Class:
    case TFormatArg::TKind::Nothing: return 0;
  }
  // Reached only for a kind value outside the listed enumerators.
  return 0;
}

}  // namespace vv
