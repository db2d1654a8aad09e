/*
 * Reads and writes BIFF8 string bodies: a 1- or 2-byte length, an options byte, an optional
 * rich-text run count and far-east size, then 8-bit or UTF-16LE characters. GetStrLen and
 * GetSimpleString measure and read a string that sits in one array. ReadStr follows CONTINUE
 * links, where each new part restarts with its own options byte. The older format's strings are
 * decoded through a code page, and GetBiff8StringFromBiff5 can rewrite one in place as a BIFF8
 * string.
 */
#include "Source/XlsAdapter/StrOps.h"

#include <algorithm>

#include "Source/Core/uList.h"
#include "Source/XlsAdapter/BaseRecord.h"
#include "Source/XlsAdapter/BitOps.h"
#include "Source/XlsAdapter/ExcelString.h"
#include "Source/XlsAdapter/XlsMessages.h"

namespace vv {
namespace {

// Bits of the options byte: UTF-16 characters, a far-east block size present, and a rich-text run
// count present.
constexpr std::uint8_t WideChars = 0x01;
constexpr std::uint8_t FarEast = 0x04;
constexpr std::uint8_t RichText = 0x08;

// A negative start, or a range running past the buffer, raises an argument error before anything
// is written.
void CheckWrite(const TBytes& buffer, std::int64_t index, std::size_t count) {
  if (index < 0 || static_cast<std::uint64_t>(index) + count > buffer.size()) RaiseArgEx();
}

std::uint8_t GetByte(const TBytes& bytes, std::int64_t position) {
  // Reads past either end raise adapter message 14.
  if (position < 0 || static_cast<std::uint64_t>(position) >= bytes.size()) XlsMessages::ThrowException(14);
  return bytes[static_cast<std::size_t>(position)];
}

void AppendChars(const std::uint8_t* p, std::int64_t bytes, int charSize, std::u16string& text) {
  if (charSize == 1) {
    for (std::int64_t i = 0; i < bytes; ++i) text.push_back(p[i]);
  } else {
    // Pairs are little-endian. A trailing odd byte is ignored.
    for (std::int64_t i = 0; i + 1 < bytes; i += 2) text.push_back(static_cast<char16_t>(p[i] | (p[i + 1] << 8)));
  }
}

}  // namespace

bool StrOps::IsWide(std::u16string_view text) {
  return std::any_of(text.begin(), text.end(), [](char16_t c) { return c > 0xFF; });
}

bool StrOps::CompressUnicode(std::u16string_view text, TBytes& buffer, std::int64_t index) {
  // The whole range is checked up front. On false, the bytes before the wide character have
  // already been written.
  CheckWrite(buffer, index, text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] > 0xFF) return false;
    buffer[static_cast<std::size_t>(index) + i] = static_cast<std::uint8_t>(text[i]);
  }
  return true;
}

bool StrOps::CompressBestUnicode(std::u16string_view text, TBytes& buffer, std::int64_t index) {
  CheckWrite(buffer, index, text.size());
  bool exact = true;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const bool fits = text[i] <= 0xFF;
    exact = exact && fits;
    // Unlike CompressUnicode, it keeps going past a wide character, so every position is written.
    buffer[static_cast<std::size_t>(index) + i] = fits ? static_cast<std::uint8_t>(text[i]) : '?';
  }
  return exact;
}

void StrOps::UnCompressUnicode(const TBytes& bytes, std::int64_t position, std::int64_t count, std::u16string& text) {
  text.clear();
  // A negative or past-end position, or a count of 0 or less, leaves text empty.
  if (position < 0 || static_cast<std::uint64_t>(position) >= bytes.size() || count <= 0) return;
  // Cuts count to the bytes left. For example, 10 requested at position 8 of a 12-byte array reads
  // 4.
  count = std::min<std::int64_t>(count, static_cast<std::int64_t>(bytes.size()) - position);
  AppendChars(bytes.data() + position, count, 1, text);
}

std::int64_t StrOps::GetStrLen(bool lengthIs16Bit, const TBytes& bytes, std::int64_t position,
                               std::int32_t knownLength, bool useKnownLength) {
  std::int64_t p = position;
  std::int64_t length = knownLength;
  if (!useKnownLength) {
    length = lengthIs16Bit ? BitOps::GetWord(bytes, p) : GetByte(bytes, p);
    p += lengthIs16Bit ? 2 : 1;
  }
  const std::uint8_t options = GetByte(bytes, p++);
  std::int64_t extra = 0;
  if (options & RichText) {
    extra += 4 * static_cast<std::int64_t>(BitOps::GetWord(bytes, p));
    p += 2;
  }
  if (options & FarEast) {
    extra += BitOps::GetCardinal(bytes, p);
    p += 4;
  }
  // For example, a 16-bit length of 3 with options 0x09 (UTF-16 plus rich text) and 2 runs gives a
  // 5-byte header, 6 bytes of characters and 8 bytes of runs, 19 in all.
  return (p - position) + length * ((options & WideChars) ? 2 : 1) + extra;
}

void StrOps::GetSimpleString(bool lengthIs16Bit, const TBytes& bytes, std::int64_t position, std::u16string& text,
                             std::int64_t& byteCount, std::int32_t knownLength, bool useKnownLength) {
  text.clear();
  const auto size = static_cast<std::int64_t>(bytes.size());
  std::int64_t p = position;
  std::int64_t length = knownLength;
  if (!useKnownLength) {
    length = lengthIs16Bit ? BitOps::GetWord(bytes, p) : GetByte(bytes, p);
    p += lengthIs16Bit ? 2 : 1;
  }
  // With no options byte left, byteCount covers only the length field.
  if (p < 0 || p >= size) {
    byteCount = p - position;
    return;
  }
  const std::uint8_t options = bytes[static_cast<std::size_t>(p++)];
  std::int64_t extra = 0;
  // The run count and far-east size are read only when they fit. When they don't, they are neither
  // counted nor skipped.
  if (size - p >= 2) {
    if ((options & RichText) && size - p >= 2) {
      extra += 4 * static_cast<std::int64_t>(BitOps::GetWord(bytes, p));
      p += 2;
    }
    if ((options & FarEast) && size - p >= 4) {
      extra += BitOps::GetCardinal(bytes, p);
      p += 4;
    }
  }
  const int charSize = (options & WideChars) ? 2 : 1;
  // Only whole characters that lie inside the array are read.
  const std::int64_t fit = std::min<std::int64_t>(length, std::max<std::int64_t>(0, size - p) / charSize);
  text.reserve(static_cast<std::size_t>(fit));
  AppendChars(bytes.data() + p, fit * charSize, charSize, text);
  // Counts the declared length even when characters were cut off, so the caller can step past the
  // whole string.
  byteCount = (p - position) + length * charSize + extra;
}

void StrOps::ReadStr(TxBaseRecord*& record, std::int32_t& position, std::u16string& text,
                     std::int32_t characterCount, std::uint8_t& options, std::uint8_t currentOptions) {
  // The first part's character width comes from currentOptions.
  int charSize = (currentOptions & WideChars) ? 2 : 1;
  while (static_cast<std::int64_t>(text.size()) < characterCount) {
    if (record == nullptr) XlsMessages::ThrowException(14);
    const std::int64_t available = static_cast<std::int64_t>(record->Data.size()) - position;
    if (available < 0 || position < 0) XlsMessages::ThrowException(14);
    if (available == 0) {
      // The next part starts with its own options byte.
      TxBaseRecord* next = record->Continue.get();
      if (next == nullptr || next->Data.empty()) XlsMessages::ThrowException(14);
      record = next;
      const std::uint8_t partOptions = record->Data[0];
      position = 1;
      charSize = (partOptions & WideChars) ? 2 : 1;
      // options gains the UTF-16 bit once any part is wide, and never loses it.
      if (charSize == 2) options |= WideChars;
      continue;
    }
    const std::int64_t missing = characterCount - static_cast<std::int64_t>(text.size());
    // Takes only whole characters, at most those still missing. For example, 5 bytes left in
    // UTF-16 gives 4 bytes, which is 2 characters.
    const std::int64_t take = std::min(missing * charSize, available - available % charSize);
    if (take == 0) XlsMessages::ThrowException(14);  // half a character before the record ends
    AppendChars(record->Data.data() + position, take, charSize, text);
    position += static_cast<std::int32_t>(take);
  }
}

void StrOps::GetBiff5String(bool lengthIs16Bit, const TBytes& bytes, std::int64_t position,
                            const TEncoding& encoding, std::u16string& text, std::int64_t& byteCount) {
  const std::int64_t length = lengthIs16Bit ? BitOps::GetWord(bytes, position) : GetByte(bytes, position);
  const std::int64_t start = position + (lengthIs16Bit ? 2 : 1);
  // Checked before decoding, so a length running past the array raises message 14.
  if (length > static_cast<std::int64_t>(bytes.size()) - start) XlsMessages::ThrowException(14);
  text = encoding.GetString(bytes.data() + start, static_cast<std::size_t>(length));
  byteCount = start - position + length;
}

std::int64_t StrOps::GetBiff8StringFromBiff5(bool lengthIs16Bit, TBytes& data, std::int64_t position,
                                             const TEncoding& encoding) {
  std::u16string text;
  std::int64_t oldSize = 0;
  // Raises before data is touched, so a failed read leaves data unchanged.
  GetBiff5String(lengthIs16Bit, data, position, encoding, text, oldSize);
  const TExcelString biff8 = TExcelString::Create(2, text);
  // New size = old size - old string bytes + new string bytes.
  TBytes result(data.size() - static_cast<std::size_t>(oldSize) + static_cast<std::size_t>(biff8.TotalSize()));
  const auto at = data.begin() + position;
  std::copy(data.begin(), at, result.begin());
  biff8.CopyToPtr(result, position);
  // Copies the bytes before position, writes the new string, then copies the bytes that followed
  // the old string.
  std::copy(at + oldSize, data.end(), result.begin() + position + biff8.TotalSize());
  // data is replaced only once the new array is complete.
  data = std::move(result);
  return biff8.TotalSize();
}

}  // namespace vv
