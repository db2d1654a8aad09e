/*
 * Reads and writes the small page setup records from plain values. HEADER, FOOTER and HEADERFOOTER
 * all use one string form: a 16-bit character count, an options byte, then 1- or 2-byte
 * characters. Each record's size function must equal the bytes its save writes, because the header
 * length and the page setup's TotalSize come from it.
 */
#include "Source/XlsAdapter/Records/PageSetupRecords.h"

#include <algorithm>
#include <array>

#include "Source/XlsAdapter/BitOps.h"
#include "Source/XlsAdapter/DataStream.h"
#include "Source/XlsAdapter/ExcelString.h"
#include "Source/XlsAdapter/StrOps.h"
#include "Source/XlsAdapter/XlsMessages.h"

namespace vv {
namespace {

// The length is checked before the string is built, so both sizing and writing raise message 62
// for a text over 255 characters.
TExcelString HeaderString(std::u16string_view text) {
  if (text.size() > TPageHeaderFooterRecord::MaxLength)
    XlsMessages::ThrowException(62, std::u16string(text), TPageHeaderFooterRecord::MaxLength);
  return TExcelString::Create(2, text);
}

// Reads a string with a 16-bit length at position and moves past it.
std::u16string ReadString(const TBytes& body, std::int64_t& position) {
  // Layout: a u16 count, an options byte, then the characters. Bit 0 of the options byte picks 2
  // bytes per character over 1.
  const std::int32_t count = BitOps::GetWord(body, position);
  position += 2;
  const bool hasOptions = position < static_cast<std::int64_t>(body.size());
  if (count == 0) {
    // An empty string may or may not carry its options byte. It is skipped only if the body still
    // has a byte there.
    position += hasOptions ? 1 : 0;
    return {};
  }
  if (!hasOptions) XlsMessages::ThrowException(14);
  const std::uint8_t options = body[static_cast<std::size_t>(position)];
  // For example, a count of 5 with bit 0 set needs 10 character bytes, so position moves on by 1 +
  // 10.
  const std::int64_t charBytes = static_cast<std::int64_t>(count) * ((options & 1) ? 2 : 1);
  if (position + 1 + charBytes > static_cast<std::int64_t>(body.size())) XlsMessages::ThrowException(14);
  std::u16string text;
  if (options & 1) {
    text.resize(static_cast<std::size_t>(count));
    for (std::int32_t i = 0; i < count; ++i)
      text[static_cast<std::size_t>(i)] = BitOps::GetWord(body, position + 1 + 2 * i);
  } else {
    // Compressed text uses one byte per character, widened to UTF-16.
    StrOps::UnCompressUnicode(body, position + 1, count, text);
  }
  position += 1 + charBytes;
  return text;
}

}  // namespace

std::u16string TPageHeaderFooterRecord::Text(const TBytes& body) {
  // An empty body holds no count at all, so it reads as an empty text instead of a short-body
  // error.
  if (body.empty()) return {};
  std::int64_t position = 0;
  return ReadString(body, position);
}

std::int32_t TPageHeaderFooterRecord::StringSize(std::u16string_view text) {
  return text.empty() ? 0 : HeaderString(text).TotalSize();
}

std::int32_t TPageHeaderFooterRecord::StandardSize(std::u16string_view text) { return 4 + StringSize(text); }

void TPageHeaderFooterRecord::WriteString(IDataStream& writer, std::u16string_view text) {
  if (text.empty()) return;
  const TExcelString s = HeaderString(text);
  TBytes bytes(static_cast<std::size_t>(s.TotalSize()));
  s.CopyToPtr(bytes, 0);
  writer.Write(bytes, static_cast<std::int32_t>(bytes.size()));
}

void TPageHeaderFooterRecord::SaveRecord(IDataStream& writer, std::uint16_t id, std::u16string_view text) {
  // The body length is StandardSize less the 4-byte header, so an empty text writes a header with
  // length 0 and no body.
  writer.WriteHeader(id, static_cast<std::uint16_t>(StandardSize(text) - 4));
  WriteString(writer, text);
}

void TMarginRecord::SaveMargins(std::uint16_t id, IDataStream& writer, double value) {
  if (!IsSet(value)) return;
  writer.WriteHeader(id, 8);
  // A NaN or negative margin fails IsSet and writes nothing. A margin of 60 is written as 49.
  writer.Write(BitConverter::GetBytes(std::min(value, MaxMargin)), 8);
}

void TPrintSizeRecord::SaveRecord(IDataStream& writer, std::int32_t value) {
  if (value == -1) return;
  writer.WriteHeader(Id, 2);
  writer.Write16(static_cast<std::uint16_t>(value));
}

namespace {

// Body layout: the record id (2 bytes), 10 zero bytes, the GUID at 12, flags at 28, four u16
// character counts at 30, texts from 38. FixedSize adds the 4-byte header.
constexpr std::int32_t GuidPos = 12, FlagsPos = 28, CountsPos = 30, TextsPos = 38;
constexpr std::int32_t FixedSize = 4 + TextsPos;

std::array<const std::u16string*, 4> Texts(const THeaderAndFooter& hf) {
  // This order (even header, even footer, first header, first footer) is the order of both the
  // counts and the texts in the body.
  return {&hf.EvenHeader, &hf.EvenFooter, &hf.FirstHeader, &hf.FirstFooter};
}

std::int32_t TextsSize(const THeaderAndFooter& hf) {
  std::int32_t size = 0;
  for (const std::u16string* text : Texts(hf)) size += TPageHeaderFooterRecord::StringSize(*text);
  return size;
}

}  // namespace

bool THeaderFooterExtRecord::Parse(const TBytes& body, THeaderAndFooter& result) {
  result = THeaderAndFooter();
  // A body under 28 bytes cannot hold the whole GUID. It is still taken as the sheet's own, with
  // every default left in result.
  if (body.size() < static_cast<std::size_t>(FlagsPos)) return true;
  // A non-zero GUID belongs to a view. It returns false with result left at its defaults.
  if (std::any_of(body.begin() + GuidPos, body.begin() + GuidPos + GuidSize, [](std::uint8_t b) { return b != 0; }))
    return false;
  // Exactly 28 bytes means the GUID is there but there are no flags.
  if (body.size() <= static_cast<std::size_t>(FlagsPos)) return true;
  const std::uint8_t flags = body[FlagsPos];
  result.DiffEvenPages = (flags & 1) != 0;
  result.DiffFirstPage = (flags & 2) != 0;
  result.ScaleWithDoc = (flags & 4) != 0;
  result.AlignMargins = (flags & 8) != 0;
  if (body.size() <= static_cast<std::size_t>(TextsPos)) return true;
  // Every text with a non-zero count is stored, whatever the flags: the flags only choose
  // which texts the result keeps.
  std::int64_t position = TextsPos;
  std::u16string texts[4];
  for (int i = 0; i < 4; ++i)
    if (BitOps::GetWord(body, CountsPos + 2 * i) != 0) texts[i] = ReadString(body, position);
  if (result.DiffEvenPages) {
    result.EvenHeader = std::move(texts[0]);
    result.EvenFooter = std::move(texts[1]);
  }
  if (result.DiffFirstPage) {
    result.FirstHeader = std::move(texts[2]);
    result.FirstFooter = std::move(texts[3]);
  }
  return true;
}

bool THeaderFooterExtRecord::NeedsToSave(const THeaderAndFooter& hf) {
  // This goes by the flags alone. Texts kept while both Diff flags are false do not cause a save.
  return hf.DiffEvenPages || hf.DiffFirstPage || hf.AlignMargins || !hf.ScaleWithDoc;
}

std::int32_t THeaderFooterExtRecord::StandardSize(const THeaderAndFooter& hf) {
  if (!NeedsToSave(hf)) return 0;
  return FixedSize + TextsSize(hf);
}

void THeaderFooterExtRecord::SaveRecord(IDataStream& writer, const std::uint8_t (&guid)[GuidSize],
                                        const THeaderAndFooter& hf) {
  const auto texts = Texts(hf);
  // The body length is the fixed 38 bytes plus the strings, in step with StandardSize less its
  // 4-byte header.
  writer.WriteHeader(Id, static_cast<std::uint16_t>(TextsPos + TextsSize(hf)));
  // The body starts by repeating the record id, as the layout at GuidPos expects.
  writer.Write16(Id);
  const std::uint8_t zeros[10] = {};
  writer.WriteMem(zeros, sizeof zeros);
  writer.WriteMem(guid, GuidSize);
  // The flags go in the same order as the bits Parse tests: even pages, first page, scale, align.
  writer.Write16(static_cast<std::uint16_t>(BitOps::GetBool({hf.DiffEvenPages, hf.DiffFirstPage, hf.ScaleWithDoc, hf.AlignMargins})));
  // An empty text gets count 0 and no bytes, which Parse in turn skips.
  for (int i = 0; i < 4; ++i) writer.Write16(static_cast<std::uint16_t>(texts[i]->size()));
  for (int i = 0; i < 4; ++i) TPageHeaderFooterRecord::WriteString(writer, *texts[i]);
}

}  // namespace vv
