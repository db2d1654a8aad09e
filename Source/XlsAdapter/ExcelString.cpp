/*
 * Builds, reads and writes BIFF8 strings. The Create overloads fill the struct either from text
 * and run bytes or from a record body. TotalSize gives the bytes CopyToPtr needs, and CopyToPtr
 * lays the fields out in the order the reading Create takes them: length, options, run count,
 * far-east size, characters, run bytes, far-east bytes.
 */
#include "Source/XlsAdapter/ExcelString.h"

#include <algorithm>

#include "Source/Core/VereVadHash.h"
#include "Source/Core/uList.h"
#include "Source/XlsAdapter/BaseRecord.h"
#include "Source/XlsAdapter/BitOps.h"
#include "Source/XlsAdapter/StrOps.h"
#include "Source/XlsAdapter/XlsMessages.h"

namespace vv {
namespace {

// Reads size bytes through BitOps::ReadMem and assembles them little-endian: bytes 0x34, 0x12 give
// 0x1234.
std::uint32_t ReadUInt(TxBaseRecord*& record, std::int32_t& position, int size, TBaseRecordLoader* loader) {
  TBytes b(static_cast<std::size_t>(size));
  BitOps::ReadMem(record, position, &b, 0, size, loader);
  std::uint32_t v = 0;
  for (int i = size - 1; i >= 0; --i) v = (v << 8) | b[static_cast<std::size_t>(i)];
  return v;
}

// The largest character count the length field holds: 255 for one byte, 65535 for two.
std::size_t MaxLength(std::int32_t lengthFieldSize) { return lengthFieldSize == 1 ? 0xFF : 0xFFFF; }

// Writes into an existing buffer. The constructor checks the whole span once, so the unchecked
// Byte, Word and Bytes calls stay inside it as long as no more than size bytes are written.
class TWriter {
 public:
  TWriter(TBytes& buffer, std::int64_t position, std::int64_t size) : buffer_(buffer), p_(position) {
    if (position < 0 || static_cast<std::uint64_t>(position) + static_cast<std::uint64_t>(size) > buffer.size())
      RaiseArgEx();
  }
  void Byte(std::uint32_t v) { buffer_[static_cast<std::size_t>(p_++)] = static_cast<std::uint8_t>(v); }
  void Word(std::uint32_t v) {
    Byte(v);
    Byte(v >> 8);
  }
  void Bytes(const TBytes& b) {
    std::copy(b.begin(), b.end(), buffer_.begin() + p_);
    p_ += static_cast<std::int64_t>(b.size());
  }

 private:
  TBytes& buffer_;
  std::int64_t p_;
};

}  // namespace

TExcelString TExcelString::Create(std::int32_t lengthFieldSize, std::u16string_view text, bool forceWide,
                                  const TBytes& runBytes) {
  CheckLengthFieldSize(lengthFieldSize);
  // runBytes.size() / 4 is the run count, which is later stored in a 16-bit word.
  if (text.size() > MaxLength(lengthFieldSize) || runBytes.size() / 4 > 0xFFFF) XlsMessages::ThrowException(15);
  TExcelString s;
  s.LengthFieldSize = lengthFieldSize;
  s.Data = std::u16string(text);
  s.OptionFlags = (forceWide || StrOps::IsWide(text)) ? WideChars : 0;
  if (!runBytes.empty()) {
    s.OptionFlags |= RichTextFlag;
    s.RichTextFormats = runBytes;
    // Trailing bytes that make no whole run are dropped: 10 bytes keep 8, which is two runs.
    s.RichTextFormats.resize(runBytes.size() / 4 * 4);
  }
  s.Hash = HashCoder::Hash(std::u16string_view(s.Data));
  return s;
}

TExcelString TExcelString::Create(std::int32_t lengthFieldSize, std::u16string_view text, bool forceWide,
                                  IFormatWorkbook& workbook, std::span<const TRTFRun> runs) {
  return Create(lengthFieldSize, text, forceWide, TRTFRun::ToRawByteArray(workbook, runs));
}

TExcelString TExcelString::Create(std::int32_t lengthFieldSize, TxBaseRecord*& record, std::int32_t& position,
                                  bool keepExtra, TBaseRecordLoader* loader) {
  CheckLengthFieldSize(lengthFieldSize);
  TExcelString s;
  s.LengthFieldSize = lengthFieldSize;
  const std::uint32_t length = ReadUInt(record, position, lengthFieldSize, loader);
  // A zero length in an 8-byte body without a CONTINUE link returns at once, with no options byte
  // read, empty Data and Hash left at 0.
  if (length == 0 && record->Continue == nullptr && record->Data.size() == 8) return s;

  std::uint8_t options = static_cast<std::uint8_t>(ReadUInt(record, position, 1, loader));
  std::uint32_t runBytes = 0, farEastBytes = 0;
  // The field holds the run count; each run is 4 bytes, so 3 runs mean 12 bytes to read later.
  if (options & RichTextFlag) runBytes = 4 * ReadUInt(record, position, 2, loader);
  if (options & FarEastFlag) farEastBytes = ReadUInt(record, position, 4, loader);

  StrOps::ReadStr(record, position, s.Data, static_cast<std::int32_t>(length), options, options);
  if (keepExtra) {
    BitOps::ReadMemAppend(record, position, s.RichTextFormats, runBytes, loader);
    BitOps::ReadMemAppend(record, position, s.FarEastData, farEastBytes, loader);
  } else {
    // Clearing the flags keeps the options consistent with the empty blocks, so TotalSize and
    // CopyToPtr then count and write neither block.
    options &= static_cast<std::uint8_t>(~(RichTextFlag | FarEastFlag));
  }
  s.OptionFlags = options;
  s.Hash = HashCoder::Hash(std::u16string_view(s.Data));
  return s;
}

// Only the (first character, font) pairs are passed on; ordering and encoding are left to
// TRTFRun::IndexRunsToRawByteArray.
TBytes TExcelString::RunBytes(std::vector<TExcelRun> runs) {
  std::vector<std::pair<std::int32_t, std::int32_t>> indexRuns;
  indexRuns.reserve(runs.size());
  for (const TExcelRun& run : runs) indexRuns.emplace_back(run.FirstChar, run.FontIndex);
  return TRTFRun::IndexRunsToRawByteArray(std::move(indexRuns));
}

std::int32_t TExcelString::TotalSize() const {
  // For example, "abc" in 8-bit mode with a 2-byte field gives 2 + 1 + 3 = 6. Runs add their bytes
  // plus a 2-byte count, and far-east data adds its bytes plus a 4-byte size.
  std::int32_t size = LengthFieldSize + 1 + static_cast<std::int32_t>(Data.size()) * Get_CharSize();
  if (Get_HasRichText()) size += RichTextFormatsSize() + 2;
  if (Get_HasFarInfo()) size += FarEastDataSize() + 4;
  return size;
}

void TExcelString::CheckLengthFieldSize(std::int32_t lengthFieldSize) {
  if (lengthFieldSize != 1 && lengthFieldSize != 2) XlsMessages::ThrowException(0);
}

void TExcelString::CopyToPtr(TBytes& buffer, std::int64_t position, bool includeLength) const {
  CheckLengthFieldSize(LengthFieldSize);
  if (Data.size() > MaxLength(LengthFieldSize) || RichTextFormats.size() / 4 > 0xFFFF) XlsMessages::ThrowException(15);
  // The span checked is TotalSize less the length field when that field is left out, matching what
  // is written below.
  TWriter w(buffer, position, TotalSize() - (includeLength ? 0 : LengthFieldSize));
  if (includeLength) {
    if (LengthFieldSize == 1) w.Byte(static_cast<std::uint32_t>(Data.size()));
    else w.Word(static_cast<std::uint32_t>(Data.size()));
  }
  w.Byte(OptionFlags);
  if (Get_HasRichText()) w.Word(static_cast<std::uint32_t>(RichTextFormats.size() / 4));
  if (Get_HasFarInfo()) {
    // The 4-byte far-east size is written as two 16-bit halves, low half first.
    w.Word(static_cast<std::uint32_t>(FarEastData.size()));
    w.Word(static_cast<std::uint32_t>(FarEastData.size() >> 16));
  }
  // In 8-bit mode each character must fit one byte. The check runs mid-write, so bytes before a
  // failing character are already in the buffer.
  if (Get_CharSize() == 2) {
    for (char16_t c : Data) w.Word(c);
  } else {
    for (char16_t c : Data) {
      if (c > 0xFF) XlsMessages::ThrowException(15);
      w.Byte(c);
    }
  }
  if (Get_HasRichText()) w.Bytes(RichTextFormats);
  if (Get_HasFarInfo()) w.Bytes(FarEastData);
}

// LengthFieldSize and Hash take no part in the comparison.
bool TExcelString::Equals(const TExcelString& other) const {
  return OptionFlags == other.OptionFlags && Data == other.Data && RichTextFormats == other.RichTextFormats &&
         FarEastData == other.FarEastData;
}

// Swapping with empty vectors releases their storage. OptionFlags is left as it is.
void TExcelString::Dispose() {
  TBytes().swap(RichTextFormats);
  TBytes().swap(FarEastData);
}

}  // namespace vv
