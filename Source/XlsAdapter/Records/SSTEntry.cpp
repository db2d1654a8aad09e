/*
 * Implements the cell-record side of a shared-string entry. Copying a cell shares the entry and
 * raises its count, and saving writes only the entry's save index. Values come from the stored
 * text, and CompareTo gives a full ordering of entries by option byte, text, run bytes and
 * far-east bytes.
 */
#include "Source/XlsAdapter/Records/SSTEntry.h"

#include <algorithm>
#include <cstring>

#include "Source/XlsAdapter/DataStream.h"

namespace vv {

TBaseRecord* TSSTEntry::DoCopyTo(TCoreSheetInfo* /*sheetInfo*/) const {
  // The copy is this same object. The const is cast away so its count can rise, and ReleaseRecVirt
  // lowers it again when that cell record is released.
  auto* self = const_cast<TSSTEntry*>(this);
  self->AddRef();
  return self;
}

void TSSTEntry::SaveToStream(IDataStream& writer, TSaveData* /*saveData*/, std::int32_t /*row*/) {
  // Only the 32-bit position in the saved table is written, so it is meaningful only after the
  // table's PrepareToSave has numbered the entries.
  writer.Write32(static_cast<std::uint32_t>(SaveIndex));
}

TCellValue TSSTEntry::GetValue() const { return TCellValue(Text.Data); }

TCellValue TSSTEntry::GetRichValue(const IFormatWorkbook& workbook) const {
  if (!Text.Get_HasRichText()) return GetValue();
  return TCellValue(TRichString(Text.Data, TRTFRun::ToRTFRunArray(workbook, Text.RichTextFormats)));
}

double TSSTEntry::GetNumericValue(TCellValueKind& kind, std::uint8_t& errorCode) const {
  kind = TCellValueKind::StringValue;
  errorCode = NoErrorCode;
  return Text.Data.empty() ? 0 : 1;
}

std::int32_t TSSTEntry::CompareTo(const TBaseRecord* other) const {
  const auto* o = static_cast<const TSSTEntry*>(other);
  auto sign = [](auto a, auto b) { return a < b ? -1 : (b < a ? 1 : 0); };
  if (const int c = sign(Text.OptionFlags, o->Text.OptionFlags)) return c;
  // Texts compare by UTF-16 code units, so u"B" (0x42) sorts before u"a" (0x61).
  if (const int c = Text.Data.compare(o->Text.Data)) return c < 0 ? -1 : 1;
  // Byte blocks in byte order, a shorter prefix first.
  auto bytes = [&](const TBytes& a, const TBytes& b) {
    const std::size_t n = std::min(a.size(), b.size());
    // memcmp is skipped for empty blocks, whose data pointer may be null. For example, {1,2} and
    // {1,2,0} tie on two bytes, and the shorter one sorts first.
    if (const int c = n == 0 ? 0 : std::memcmp(a.data(), b.data(), n)) return c < 0 ? -1 : 1;
    return sign(a.size(), b.size());
  };
  if (const int c = bytes(Text.RichTextFormats, o->Text.RichTextFormats)) return c;
  return bytes(Text.FarEastData, o->Text.FarEastData);
}

bool TSSTEntry::Equals(const TObject* other) const {
  const auto* o = dynamic_cast<const TSSTEntry*>(other);
  return o != nullptr && Text.Equals(o->Text);
}

}  // namespace vv
