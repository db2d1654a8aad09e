/*
 * Reads, writes and indexes FORMAT records. The list keeps records in a vector indexed by format
 * id, so Count is the highest id + 1 and unused ids are null slots. A text-to-id table finds
 * stored formats, and a table built on first use finds built-in ones. AddFormat tries stored
 * formats, then built-in ones, then stores a new record at max(164, Count). Saving walks the
 * vector upward from the lowest id ever stored.
 */
#include "Source/XlsAdapter/Records/FormatRecord.h"

#include "Source/Core/Formats/VvNumberFormat.h"
#include "Source/Core/VereVadHash.h"
#include "Source/Core/VereVadTrace.h"
#include "Source/XlsAdapter/DataStream.h"
#include "Source/XlsAdapter/ExcelString.h"
#include "Source/XlsAdapter/XlsMessages.h"

namespace vv {

namespace {

// Count argument 2 writes the 16-bit character count FORMAT uses.
TExcelString Biff8Text(const std::u16string& text) { return TExcelString::Create(2, text); }

// Indexed by built-in id. Ids 14 and 22 are null because XlsBuiltInFormats returns
// culture-dependent text for them, and ids with no built-in text hold an empty string.
const char16_t* const BuiltIn[TFormatRecordList::BuiltInCount] = {
    u"", u"0", u"0.00", u"#,##0", u"#,##0.00", u"", u"", u"", u"", u"0%",
    u"0.00%", u"0.00E+00", u"# ?/?", u"# ?\?/?\?", nullptr, u"d-mmm-yy", u"d-mmm", u"mmm-yy", u"h:mm AM/PM",
    u"h:mm:ss AM/PM",
    u"h:mm", u"h:mm:ss", nullptr, u"", u"", u"", u"", u"", u"", u"",
    u"", u"", u"", u"", u"", u"", u"", u"#,##0 _$;-#,##0 _$", u"#,##0 _$;[Red]-#,##0 _$",
    u"#,##0.00 _$;-#,##0.00 _$",
    u"#,##0.00 _$;[Red]-#,##0.00 _$", u"", u"", u"", u"", u"mm:ss", u"[h]:mm:ss", u"mm:ss.0", u"##0.0E+0", u"@",
};

}  // namespace

TFormatRecord::TFormatRecord(const TBytes& body) {
  TxBaseRecord raw(RecordId, body);
  TxBaseRecord* record = &raw;
  formatId_ = raw.GetWord(0);
  std::int32_t position = 2;
  formatString_ = TExcelString::Create(2, record, position, false).Data;
}

TFormatRecord::TFormatRecord(std::u16string text, bool recover, std::int32_t id) {
  if (text.size() > MaxLength) {
    // With recover, the over-long text is kept as given, and the note is traced only if something
    // listens.
    if (!recover) XlsMessages::ThrowException(79, text);
    if (TVereVadTrace::Get_HasListeners())
      TVereVadTrace::Write(std::make_unique<TRecoveryInvalidFormat>(XlsMessages::GetString(79, text), u"FORMAT", text));
  }
  if (id < 0) XlsMessages::ThrowException(80);
  formatId_ = id;
  formatString_ = std::move(text);
}

TBaseRecord* TFormatRecord::DoCopyTo(TCoreSheetInfo* /*sheetInfo*/) const {
  // The copy goes through the checking constructor with the same id and text.
  return new TFormatRecord(formatString_, false, formatId_);
}

// Two bytes for the id, then the string with its count.
std::int32_t TFormatRecord::TotalSizeNoHeaders() const { return 2 + Biff8Text(formatString_).TotalSize(); }

void TFormatRecord::SaveToStream(IDataStream& writer, TSaveData* /*saveData*/, std::int32_t /*row*/) {
  // The id is written as a 16-bit little-endian word, low byte first.
  if (formatId_ < 0 || formatId_ > MaxSavedId) XlsMessages::ThrowException(80);
  const TExcelString text = Biff8Text(formatString_);
  TBytes body(static_cast<std::size_t>(2 + text.TotalSize()));
  body[0] = static_cast<std::uint8_t>(formatId_);
  body[1] = static_cast<std::uint8_t>(formatId_ >> 8);
  text.CopyToPtr(body, 2);
  writer.WriteHeader(RecordId, static_cast<std::uint16_t>(body.size()));
  writer.Write(body, static_cast<std::int32_t>(body.size()));
}

bool TFormatRecord::Equals(const TObject* other) const {
  const auto* o = dynamic_cast<const TFormatRecord*>(other);
  return o != nullptr && formatId_ == o->formatId_ && formatString_ == o->formatString_;
}

std::int32_t TFormatRecord::GetHashCode() const {
  const TFormatArg args[] = {formatId_, formatString_};
  return HashCoder::GetHashObj(TFormatArgs(args, 2));
}

TFormatRecordList::TFormatRecordList() { records_.reserve(300); }

std::int32_t TFormatRecordList::AddFormat(const std::u16string& text) {
  std::int32_t id;
  if (workbookFormats_.TryGetValue(text, id)) return id;
  if (Get_BuiltInDictionary().TryGetValue(text, id)) return id;
  // For example, an empty list gives 164, and a list whose highest id is 199 gives 200.
  id = std::max(FirstCustomId, Get_Count());
  SetBucket(std::make_unique<TFormatRecord>(text, false, id));
  return id;
}

void TFormatRecordList::SetBucket(std::unique_ptr<TFormatRecord> record) {
  const std::int32_t id = record->FormatId();
  // lowestId_ only falls, so replacing or reusing an id never raises where saving starts.
  if (records_.empty() || id < lowestId_) lowestId_ = id;
  // Growing fills the new ids with null, and those stay gaps.
  if (id >= Get_Count()) records_.resize(static_cast<std::size_t>(id) + 1);
  std::unique_ptr<TFormatRecord>& slot = records_[static_cast<std::size_t>(id)];
  std::int32_t mapped;
  // The old text is unmapped only if it still points at this id, so a text also stored at another
  // id keeps that mapping.
  if (slot != nullptr && workbookFormats_.TryGetValue(slot->FormatString(), mapped) && mapped == id)
    workbookFormats_.Remove(slot->FormatString());
  slot = std::move(record);
  // A text stored under several ids maps to whichever was stored last.
  workbookFormats_.SetItem(slot->FormatString(), id);
}

std::u16string TFormatRecordList::Format(std::int32_t id) const {
  if (const TFormatRecord* r = Get_Item(id)) return r->FormatString();
  // A null slot or an id past the stored ones falls back to the built-in text.
  if (id >= 0 && id < BuiltInCount) return XlsBuiltInFormats(id);
  return {};
}

std::u16string TFormatRecordList::XlsBuiltInFormats(std::int32_t id) {
  if (id == 14) return TVvNumberFormat::Get_RegionalDateString();
  if (id == 22) return TVvNumberFormat::Get_RegionalDateTimeString();
  return BuiltIn[id];
}

const StringIntHashtable& TFormatRecordList::Get_BuiltInDictionary() const {
  if (builtInFormats_ == nullptr) {
    builtInFormats_ = std::make_unique<StringIntHashtable>();
    // Walking down from 49 means a text shared by several ids maps to the lowest one. For example,
    // the empty text at ids 0 and 5 to 8 maps to 0.
    for (std::int32_t id = BuiltInCount - 1; id >= 0; --id) builtInFormats_->SetItem(XlsBuiltInFormats(id), id);
  }
  return *builtInFormats_;
}

void TFormatRecordList::SaveToStream(IDataStream& writer, TSaveData* saveData, std::int32_t row) const {
  if (records_.empty()) return;
  // Null slots are skipped. An empty list writes nothing, since lowestId_ means nothing there.
  for (std::size_t id = static_cast<std::size_t>(lowestId_); id < records_.size(); ++id)
    if (records_[id] != nullptr) records_[id]->SaveToStream(writer, saveData, row);
}

std::int64_t TFormatRecordList::Get_TotalSize() const {
  // The sum is kept in 32 bits and only widened on return.
  std::int32_t total = 0;
  for (const auto& r : records_)
    if (r != nullptr) total += r->TotalSize();
  return total;
}

TFormatRecord* TFormatRecordList::Get_Item(std::int32_t id) const {
  return id >= 0 && id < Get_Count() ? records_[static_cast<std::size_t>(id)].get() : nullptr;
}

}  // namespace vv
