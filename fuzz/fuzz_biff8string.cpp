// Feeds random record bodies, with CONTINUE records, to the BIFF8 string reader.
//
// Input: one flags byte (bit 0: 1-byte length field, bit 1: keep runs and far-east data,
// bit 2: continuations come from a loader instead of the chain, bits 3-4: the code page of
// older-format strings), then records, each a 16-bit little-endian length and that many body
// bytes. Every string read must write back and read again to the same value and the same
// bytes, and an older-format string must convert to a BIFF8 string with the same text.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "Source/Core/Encoding.h"
#include "Source/Core/VereVadException.h"
#include "Source/XlsAdapter/BaseRecord.h"
#include "Source/XlsAdapter/BaseRecordLoader.h"
#include "Source/XlsAdapter/ExcelString.h"
#include "Source/XlsAdapter/StrOps.h"

namespace {

using namespace vv;

constexpr std::int32_t RecordId = 0x00FC;

class TQueueLoader : public TBaseRecordLoader {
 public:
  TxBaseRecord* LoadxBaseRecord() override {
    if (records.empty()) return nullptr;
    TxBaseRecord* r = records.front().release();
    records.pop_front();
    return r;
  }
  std::deque<std::unique_ptr<TxBaseRecord>> records;
};

std::vector<TBytes> SplitRecords(const std::uint8_t* data, std::size_t size) {
  std::vector<TBytes> bodies;
  std::size_t p = 0;
  while (p + 2 <= size && bodies.size() < 64) {
    std::size_t n = data[p] | (data[p + 1] << 8);
    p += 2;
    if (n > size - p) n = size - p;
    bodies.emplace_back(data + p, data + p + n);
    p += n;
  }
  if (bodies.empty()) bodies.emplace_back();
  return bodies;
}

// The string's bytes, with trailing bytes that keep the body away from 8 bytes, where a zero
// length means an empty string without an options byte.
TBytes Write(const TExcelString& s) {
  const std::size_t size = static_cast<std::size_t>(s.TotalSize());
  TBytes buffer(size + (size + 1 == 8 ? 2 : 1));
  s.CopyToPtr(buffer, 0);
  return buffer;
}

// Written, read again and written once more, a string gives the same value and the same bytes.
void RoundTrip(const TExcelString& s) {
  const TBytes first = Write(s);
  TxBaseRecord record(RecordId, first);
  TxBaseRecord* r = &record;
  std::int32_t position = 0;
  const TExcelString back = TExcelString::Create(s.LengthFieldSize, r, position, true);
  if (!(back == s) || position != s.TotalSize()) __builtin_trap();
  if (Write(back) != first) __builtin_trap();
}

// The first body read as an older-format string, then converted to BIFF8 in place.
void Biff5String(bool lengthIs16Bit, const TBytes& body, std::int32_t codePage) {
  const auto encoding = TEncoding::GetEncoding(codePage);
  std::u16string text;
  std::int64_t byteCount = 0;
  bool read = true;
  try {
    StrOps::GetBiff5String(lengthIs16Bit, body, 0, *encoding, text, byteCount);
  } catch (const EVereVadException&) {
    read = false;
  }
  TBytes data = body;
  std::int64_t size = 0;
  try {
    size = StrOps::GetBiff8StringFromBiff5(lengthIs16Bit, data, 0, *encoding);
  } catch (const EVereVadException&) {
    if (read || data != body) __builtin_trap();
    return;
  }
  if (!read) __builtin_trap();
  std::u16string back;
  std::int64_t backCount = 0;
  StrOps::GetSimpleString(true, data, 0, back, backCount);
  if (back != text || backCount != size || data.size() != body.size() - byteCount + size) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const std::uint8_t flags = data[0];
  const std::int32_t lengthFieldSize = (flags & 1) ? 1 : 2;
  const bool keepExtra = (flags & 2) != 0;
  const bool useLoader = (flags & 4) != 0;
  std::vector<TBytes> bodies = SplitRecords(data + 1, size - 1);

  std::unique_ptr<TContinueRecord> chain;
  TQueueLoader loader;
  for (std::size_t i = bodies.size(); i-- > 1;) {
    if (useLoader) {
      loader.records.push_front(std::make_unique<TxBaseRecord>(RecordId, bodies[i]));
    } else {
      auto link = std::make_unique<TContinueRecord>(bodies[i]);
      if (chain) link->AddContinue(std::move(chain));
      chain = std::move(link);
    }
  }
  TxBaseRecord record(RecordId, bodies[0], std::move(chain));

  try {
    std::u16string text;
    std::int64_t count = 0;
    StrOps::GetSimpleString(lengthFieldSize == 2, record.Data, 0, text, count);
    StrOps::GetStrLen(lengthFieldSize == 2, record.Data, 0);
  } catch (const EVereVadException&) {
  }
  static constexpr std::int32_t CodePages[] = {1252, 932, 65001, 1251};
  Biff5String(lengthFieldSize == 2, record.Data, CodePages[(flags >> 3) & 3]);

  TxBaseRecord* r = &record;
  std::int32_t position = 0;
  try {
    for (int i = 0; i < 1000; ++i) {
      const TExcelString s = TExcelString::Create(lengthFieldSize, r, position, keepExtra, useLoader ? &loader : nullptr);
      RoundTrip(s);
    }
  } catch (const EVereVadException&) {
  }
  return 0;
}
