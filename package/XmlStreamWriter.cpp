/*
 * Encodes text for an XML writer into a byte buffer, which goes to the stream when it fills and on
 * Flush. UTF-8 is encoded by hand straight into the bytes. Other code pages gather characters
 * first and encode them in batches: UTF-16LE by hand, the rest through the encoding object. Both
 * paths hold back a high surrogate that ends a write, so a pair split over two calls still becomes
 * one character; Flush releases it.
 */
#include "package/XmlStreamWriter.h"

#include <algorithm>
#include <cstring>

#include "Source/Core/Convert.h"
#include "Source/Core/SysExceptions.h"

namespace vv {
namespace {

constexpr std::int32_t Utf8 = 65001;
constexpr std::int32_t Utf16LE = 1200;
// Room for a few encoded characters whatever size the caller asks for.
constexpr std::size_t MinByteBuffer = 16;

[[noreturn]] void NotImplemented() { throw Exception(u"Not implemented."); }

bool IsLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

}  // namespace

TXmlStreamWriter::TXmlStreamWriter(TStream& stream, std::int32_t codePage, std::size_t byteBufferSize,
                                   bool writePreamble)
    : stream_(stream),
      bytes_(std::max(byteBufferSize, MinByteBuffer)),
      encoding_(TEncoding::GetEncoding(codePage)),
      codePage_(codePage),
      utf8_(codePage == Utf8) {
  if (!utf8_) chars_.assign(CharBufferSize, u'\0');
  // The byte-order mark is written only at the stream's start, so appending to existing data adds
  // none.
  if (!writePreamble || stream.GetPosition() != 0) return;
  const TBytes preamble = utf8_ ? TBytes{0xEF, 0xBB, 0xBF} : encoding_->GetPreamble();
  Reserve(preamble.size());
  std::memcpy(bytes_.data(), preamble.data(), preamble.size());
  byteCount_ = preamble.size();
}

TXmlStreamWriter::~TXmlStreamWriter() {
  try {
    Flush();
  } catch (...) {
  }
}

void TXmlStreamWriter::Reserve(std::size_t bytes) {
  // Pending bytes go out first; the buffer grows only when even an empty one is too small, to the
  // request plus 1024.
  if (bytes_.size() - byteCount_ >= bytes) return;
  WriteBytes();
  if (bytes_.size() < bytes) bytes_.resize(bytes + 1024);
}

void TXmlStreamWriter::WriteBytes() {
  if (byteCount_ == 0) return;
  StreamWriteAll(stream_, bytes_.data(), static_cast<std::int64_t>(byteCount_));
  byteCount_ = 0;
}

// The caller guarantees room for at most 3 bytes per code unit; "é" (U+00E9) becomes C3 A9.
void TXmlStreamWriter::EncodeUtf8(const char16_t* chars, std::size_t count) {
  std::uint8_t* out = bytes_.data() + byteCount_;
  std::size_t i = 0;
  while (i < count && chars[i] < 0x80) *out++ = static_cast<std::uint8_t>(chars[i++]);
  for (; i < count; ++i) {
    char32_t c = chars[i];
    if (c < 0x80) {
      *out++ = static_cast<std::uint8_t>(c);
      continue;
    }
    if (IsHighSurrogate(static_cast<char16_t>(c)) && i + 1 < count && IsLowSurrogate(chars[i + 1])) {
      // For D83D DE00: 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, written as F0 9F 98 80.
      c = 0x10000 + ((c - 0xD800) << 10) + (chars[++i] - 0xDC00);
      *out++ = static_cast<std::uint8_t>(0xF0 | (c >> 18));
      *out++ = static_cast<std::uint8_t>(0x80 | ((c >> 12) & 0x3F));
      *out++ = static_cast<std::uint8_t>(0x80 | ((c >> 6) & 0x3F));
      *out++ = static_cast<std::uint8_t>(0x80 | (c & 0x3F));
      continue;
    }
    // U+FFFD then takes the three-byte branch, giving EF BF BD.
    if (c >= 0xD800 && c <= 0xDFFF) c = 0xFFFD;  // a lone surrogate
    if (c < 0x800) {
      *out++ = static_cast<std::uint8_t>(0xC0 | (c >> 6));
    } else {
      *out++ = static_cast<std::uint8_t>(0xE0 | (c >> 12));
      *out++ = static_cast<std::uint8_t>(0x80 | ((c >> 6) & 0x3F));
    }
    *out++ = static_cast<std::uint8_t>(0x80 | (c & 0x3F));
  }
  byteCount_ = static_cast<std::size_t>(out - bytes_.data());
}

std::size_t TXmlStreamWriter::EncodePendingHigh(std::u16string_view text) {
  const char16_t pair[2] = {pendingHigh_, text.empty() ? u'\0' : text[0]};
  pendingHigh_ = 0;
  // A following low surrogate completes the pair and is consumed; otherwise the high one is
  // encoded alone and becomes U+FFFD.
  const std::size_t used = IsLowSurrogate(pair[1]) ? 1 : 0;
  Reserve(4);
  EncodeUtf8(pair, used + 1);
  return used;
}

void TXmlStreamWriter::AppendUtf8(std::u16string_view text) {
  std::size_t i = pendingHigh_ ? EncodePendingHigh(text) : 0;
  std::size_t end = text.size();
  // A trailing high surrogate waits for the next call's first unit, or for Flush.
  if (end > i && IsHighSurrogate(text[end - 1])) pendingHigh_ = text[--end];
  while (i < end) {
    // A third of the free bytes always fits the chunk, since a surrogate pair takes 4 bytes for
    // its 2 units.
    std::size_t room = (bytes_.size() - byteCount_) / 3;  // at most 3 bytes per code unit
    // After writing out, the minimum buffer of 16 bytes still leaves room for 5 units.
    if (room < 2) {
      WriteBytes();
      room = bytes_.size() / 3;
    }
    std::size_t n = std::min(room, end - i);
    if (i + n < end && IsHighSurrogate(text[i + n - 1])) --n;  // keep the pair in one piece
    EncodeUtf8(text.data() + i, n);
    i += n;
  }
}

void TXmlStreamWriter::EncodeChars(bool final) {
  std::size_t n = charCount_;
  // The final call holds nothing back, so a lone high surrogate goes to the encoder as it is.
  const bool holdBack = !final && n > 0 && IsHighSurrogate(chars_[n - 1]);
  if (holdBack) --n;
  if (codePage_ == Utf16LE) {
    Reserve(2 * n);
    for (std::size_t i = 0; i < n; ++i) {
      bytes_[byteCount_++] = static_cast<std::uint8_t>(chars_[i]);
      bytes_[byteCount_++] = static_cast<std::uint8_t>(chars_[i] >> 8);
    }
  } else {
    const TBytes encoded = encoding_->GetBytes(std::u16string_view(chars_.data(), n));
    Reserve(encoded.size());
    if (!encoded.empty()) std::memcpy(bytes_.data() + byteCount_, encoded.data(), encoded.size());
    byteCount_ += encoded.size();
  }
  // The held unit moves to the front, so the next write puts its low surrogate right after it.
  if (holdBack) chars_[0] = chars_[n];
  charCount_ = holdBack ? 1 : 0;
}

void TXmlStreamWriter::Flush() {
  if (utf8_) {
    if (pendingHigh_) EncodePendingHigh({});
  } else {
    EncodeChars(true);
  }
  WriteBytes();
}

void TXmlStreamWriter::WriteSlow(std::u16string_view value) {
  if (utf8_) {
    AppendUtf8(value);
    return;
  }
  if (charCount_ + value.size() > chars_.size()) {
    EncodeChars(false);
    // After encoding, at most one unit remains, so the new size always leaves room for the value.
    if (charCount_ + value.size() > chars_.size()) chars_.resize(value.size() + 1024);
  }
  if (!value.empty()) std::memcpy(chars_.data() + charCount_, value.data(), value.size() * sizeof(char16_t));
  charCount_ += value.size();
}

void TXmlStreamWriter::Write(char16_t value) {
  // A pending high surrogate takes the general path so that it is paired or replaced before this
  // character.
  if (utf8_ && value < 0x80 && !pendingHigh_ && byteCount_ < bytes_.size()) {
    bytes_[byteCount_++] = static_cast<std::uint8_t>(value);
    return;
  }
  Write(std::u16string_view(&value, 1));
}
void TXmlStreamWriter::Write(bool value) { Write(value ? u"-1" : u"0"); }
void TXmlStreamWriter::Write(double) { NotImplemented(); }
void TXmlStreamWriter::Write(float) { NotImplemented(); }
void TXmlStreamWriter::Write(std::int32_t value) { Write(Convert::ToString(value)); }
void TXmlStreamWriter::Write(std::int64_t value) { Write(Convert::ToString(value)); }
void TXmlStreamWriter::Write(std::uint32_t value) { Write(Convert::ToString(value)); }
void TXmlStreamWriter::Write(std::uint64_t value) {
  char16_t digits[20];
  std::size_t n = 0;
  do {
    // Digits fill from the end. 20 places hold the largest value, 18446744073709551615, and the
    // do-while still writes "0" for zero.
    digits[19 - n++] = static_cast<char16_t>(u'0' + value % 10);
    value /= 10;
  } while (value != 0);
  Write(std::u16string_view(digits + 20 - n, n));
}

}  // namespace vv
