/*
 * Keeps the shared string table: each distinct string is one reference-counted TSSTEntry, owned by
 * a dictionary that uses the entry as both key and value. Load reads the strings from an SST
 * record and its CONTINUE chain and keeps their file order in indexData_, so AttachToSST can turn
 * a cell's index into an entry. Adding text finds an equal entry and adds a reference, or adds a
 * new entry with one reference. Saving orders the entries, gives each its SaveIndex and writes
 * them through TSSTWriter, which records where each string starts so SaveExtSST can then write the
 * bucket table. SSTRecordSize runs the same writer without a stream to get the byte count.
 */
#include "Source/XlsAdapter/Records/SST.h"

#include <algorithm>
#include <array>

#include "Source/Core/VereVadHash.h"
#include "Source/Core/uDictionary.h"
#include "Source/XlsAdapter/BaseRecord.h"
#include "Source/XlsAdapter/DataStream.h"
#include "Source/XlsAdapter/SaveData.h"
#include "Source/XlsAdapter/StrOps.h"
#include "Source/XlsAdapter/XlsMessages.h"

namespace vv {

namespace {

// A UTF-16 high surrogate, the first half of a pair.
bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }

class TEntryComparer : public IEqualityComparer<TSSTEntry*> {
 public:
  // Entries are equal when their texts are, so two entries with the same text are the same
  // dictionary key.
  bool Equals(TSSTEntry* const& a, TSSTEntry* const& b) const override { return a->Text.Equals(b->Text); }
  std::int32_t GetHashCode(TSSTEntry* const& e) const override { return e->Text.GetHashCode(); }
  // One instance in static storage, so the dictionary's comparer pointer stays valid for as long
  // as the program runs.
  static const TEntryComparer* Instance() {
    static const TEntryComparer instance;
    return &instance;
  }
};

// Writes the strings into records of at most 8223 data bytes, starting a CONTINUE where a
// record fills up. Without a stream it only counts, which is how the size is computed.
class TSSTWriter {
 public:
  static constexpr std::int32_t MaxData = 8223;

  // recordStart_ is where the SST header will go; when only counting, positions start at 0.
  explicit TSSTWriter(IDataStream* writer) : writer_(writer), recordStart_(writer ? writer->Position() : 0) {}

  // The first 8 body bytes: the number of uses of all strings, then the number of distinct
  // strings, the field Load reads at offset 4.
  void Begin(std::int64_t total, std::int32_t count) {
    Put32(static_cast<std::uint32_t>(total));
    Put32(static_cast<std::uint32_t>(count));
  }

  void WriteString(TSSTEntry& entry) {
    // 32 free bytes hold the string's header, at most 9 bytes (length, options, run count,
    // far-east size), so it is never split across records.
    if (Free() < 32) NewContinue();
    if (writer_ != nullptr) {
      // The position counts the 4-byte record header, so SaveExtSST can point readers at the
      // string's length field; these are only set when writing to a stream.
      entry.AbsStreamPos = recordStart_ + 4 + used_;
      entry.RecordOffset = static_cast<std::uint16_t>(4 + used_);
    }
    const TExcelString& s = entry.Text;
    if (s.Data.size() > static_cast<std::size_t>(TSST::MaxStringLength))
      XlsMessages::ThrowException(60, s.Data, TSST::MaxStringLength);
    Put16(static_cast<std::uint16_t>(s.Data.size()));
    // The option byte's place is kept so WriteChars can switch its wide bit for each piece of
    // text.
    optionPos_ = used_;
    Put8(s.OptionFlags);
    // Each run takes 4 bytes, so the count is the byte length divided by 4.
    if (s.Get_HasRichText()) Put16(static_cast<std::uint16_t>(s.RichTextFormats.size() / 4));
    if (s.Get_HasFarInfo()) Put32(static_cast<std::uint32_t>(s.FarEastData.size()));
    WriteChars(s);
    if (s.Get_HasRichText()) WriteBlock(s.RichTextFormats);
    if (s.Get_HasFarInfo()) WriteBlock(s.FarEastData);
  }

  // Writes the open record; returns every byte written.
  std::int64_t Finish() {
    Flush();
    return total_;
  }

 private:
  std::int32_t Free() const { return MaxData - used_; }

  void WriteChars(const TExcelString& s) {
    const std::u16string& text = s.Data;
    // Each piece is written narrow (one byte per character) or wide (two), whichever fits more
    // characters into the record. For a narrow string, narrow takes every character that fits; a
    // wide one counts only the leading characters up to 0xFF.
    const bool wideString = (s.OptionFlags & TExcelString::WideChars) != 0;
    std::size_t next = 0;
    while (next < text.size()) {
      const auto left = static_cast<std::int32_t>(text.size() - next);
      std::int32_t narrow = std::min(left, Free());
      if (wideString) {
        std::int32_t n = 0;
        while (n < narrow && text[next + static_cast<std::size_t>(n)] <= 0xFF) ++n;
        narrow = n;
      }
      // Example with 100 free bytes and 300 characters left: Latin text gives narrow 100 against
      // wide 50 and goes narrow, while text with a Greek letter after 10 Latin ones gives narrow
      // 10 against wide 50 and goes wide.
      std::int32_t wide = std::min(Free() / 2, left);
      // A surrogate pair stays in one record: readers decode each record's characters apart.
      if (wide < left && wide > 1 && IsHighSurrogate(text[next + static_cast<std::size_t>(wide) - 1])) --wide;
      if (narrow >= wide) {
        // Only the written option byte changes; the entry's own OptionFlags is left alone.
        buffer_[static_cast<std::size_t>(optionPos_)] &= static_cast<std::uint8_t>(~TExcelString::WideChars);
        PutNarrow(text.data() + next, narrow);
        next += static_cast<std::size_t>(narrow);
      } else {
        buffer_[static_cast<std::size_t>(optionPos_)] |= TExcelString::WideChars;
        PutWide(text.data() + next, wide);
        next += static_cast<std::size_t>(wide);
      }
      // A new record opens only while characters remain, so text ending exactly at a record's end
      // leaves no empty CONTINUE.
      if (next < text.size()) {
        NewContinue();
        optionPos_ = used_;
        // Each CONTINUE that goes on with the characters starts with its own option byte, whose
        // wide bit is set by the next piece.
        Put8(0);
      }
    }
  }

  // Run and far-east bytes, in whole 4-byte pieces per record.
  void WriteBlock(const TBytes& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
      // Free space is rounded down to a multiple of 4, so 10 free bytes take 8 and the rest moves
      // to the next record; these pieces carry no option byte.
      const auto chunk = std::min(bytes.size() - done, static_cast<std::size_t>(Free() / 4 * 4));
      std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(done), chunk, buffer_.begin() + used_);
      used_ += static_cast<std::int32_t>(chunk);
      done += chunk;
      if (done < bytes.size()) NewContinue();
    }
  }

  void Flush() {
    if (writer_ != nullptr) {
      writer_->WriteHeader(static_cast<std::uint16_t>(id_), static_cast<std::uint16_t>(used_));
      writer_->WriteMem(buffer_.data(), used_);
    }
    // Counted in both modes, so counting without a stream returns the same total as writing.
    total_ += 4 + used_;
  }

  void NewContinue() {
    Flush();
    // When counting, the running total stands in for the stream position.
    recordStart_ = writer_ != nullptr ? writer_->Position() : total_;
    id_ = TContinueRecord::ContinueId;
    used_ = 0;
  }

  // Characters through a local pointer: stores through the byte buffer would otherwise make
  // the compiler reload used_ for every character. Counting only needs the length.
  void PutNarrow(const char16_t* chars, std::int32_t n) {
    std::uint8_t* out = buffer_.data() + used_;
    if (writer_ != nullptr)
      for (std::int32_t i = 0; i < n; ++i) out[i] = static_cast<std::uint8_t>(chars[i]);
    used_ += n;
  }
  void PutWide(const char16_t* chars, std::int32_t n) {
    std::uint8_t* out = buffer_.data() + used_;
    // Little-endian pairs; when counting, the loop writes nothing and only the length is added.
    for (std::int32_t i = 0; writer_ != nullptr && i < n; ++i) {
      out[2 * i] = static_cast<std::uint8_t>(chars[i]);
      out[2 * i + 1] = static_cast<std::uint8_t>(chars[i] >> 8);
    }
    used_ += 2 * n;
  }
  void Put8(std::uint8_t v) { buffer_[static_cast<std::size_t>(used_++)] = v; }
  void Put16(std::uint16_t v) {
    Put8(static_cast<std::uint8_t>(v));
    Put8(static_cast<std::uint8_t>(v >> 8));
  }
  void Put32(std::uint32_t v) {
    Put16(static_cast<std::uint16_t>(v));
    Put16(static_cast<std::uint16_t>(v >> 16));
  }

  IDataStream* writer_;
  std::array<std::uint8_t, MaxData> buffer_{};
  // The first record is the SST; NewContinue makes every later one a CONTINUE.
  std::int32_t id_ = TSST::SSTId;
  std::int32_t used_ = 0;
  std::int32_t optionPos_ = 0;
  std::int64_t recordStart_;
  // Header and data bytes of every flushed record.
  std::int64_t total_ = 0;
};

}  // namespace

// Keys and values are the entries; the dictionary owns them.
class TSSTDictionary : public TuDictionary<TSSTEntry*, TSSTEntry*> {
 public:
  explicit TSSTDictionary(std::int32_t capacity) : TuDictionary(capacity, TEntryComparer::Instance()) {}
  ~TSSTDictionary() override { Clear(); }
  bool OwnsObjects() const override { return true; }
  // Only the value is freed; the key is the same pointer.
  void FreeValue(TSSTEntry*& value) override { delete value; }
};

// Starts with room for 16 entries; Load replaces the dictionary with one sized from the record.
TSST::TSST() : data_(std::make_unique<TSSTDictionary>(16)) {}
TSST::~TSST() = default;

std::int32_t TSST::Get_Count() const { return data_->Count(); }

TSSTEntry* TSST::FindPlain(std::u16string_view text) const {
  // Only entries with these exact options and no rich text or far-east data match, so a plain text
  // never matches a formatted entry with the same characters.
  const std::uint8_t options = StrOps::IsWide(text) ? TExcelString::WideChars : 0;
  const auto same = [&](TSSTEntry* e) {
    const TExcelString& s = e->Text;
    return s.OptionFlags == options && s.Data == text && s.RichTextFormats.empty() && s.FarEastData.empty();
  };
  TSSTEntry* found = nullptr;
  // The hash given must be the one TEntryComparer gives a plain entry of the same text, or the
  // search misses and a second entry with the same text is added.
  return data_->TryFind(HashCoder::Hash(text), same, found) ? found : nullptr;
}

TSSTEntry* TSST::AddString(const TRichString& text, IFormatWorkbook* workbook) {
  // Rich text runs need the workbook to be turned into stored runs; plain text does not.
  if (text.Get_RTFRunCount() > 0 && workbook == nullptr) XlsMessages::ThrowException(0);
  if (text.Get_RTFRunCount() == 0) {
    // Most texts repeat: find them before building a string of their own.
    if (TSSTEntry* existing = FindPlain(text.Value())) {
      existing->AddRef();
      return existing;
    }
    return AddNew(TExcelString::Create(2, text.Value()));
  }
  // Rich text goes through the full comparer, which compares the whole string.
  return AddExcelString(TExcelString::Create(2, text.Value(), false, *workbook, text.Runs()));
}

TSSTEntry* TSST::AddExcelString(TExcelString text) {
  // The candidate on the stack is only a lookup key; when nothing matches, its text is moved into
  // the new entry instead of being copied.
  TSSTEntry candidate(std::move(text));
  TSSTEntry* existing = nullptr;
  if (data_->TryGetValue(&candidate, existing)) {
    existing->AddRef();
    return existing;
  }
  return AddNew(std::move(candidate.Text));
}

TSSTEntry* TSST::AddNew(TExcelString text) {
  // Kept in a unique_ptr until Add has stored it, so a throwing Add does not leak the entry.
  auto entry = std::make_unique<TSSTEntry>(std::move(text));
  entry->RefCount = 1;
  data_->Add(entry.get(), entry.get());
  return entry.release();
}

TSSTEntry* TSST::CreateEntryFromOtherString(const TCellValue& value, IFormatWorkbook* workbook) {
  // A rich string keeps its runs; any other value is stored as its plain string.
  if (value.IsString() && value.AsString().Get_RTFRunCount() > 0) return AddString(value.AsString(), workbook);
  return AddString(TRichString(value.ToSimpleString()), workbook);
}

void TSST::Load(TxBaseRecord& record) {
  // Only the distinct count at offset 4 is read; the total at offset 0 is rebuilt from references
  // on save.
  const std::int64_t count = record.GetCardinal(4);
  // Each string takes at least 3 bytes, so the count cannot ask for more room than the data.
  const std::int64_t bound = std::min<std::int64_t>(count, record.TotalSizeNoHeaders() / 3 + 1);
  data_ = std::make_unique<TSSTDictionary>(static_cast<std::int32_t>(bound));
  // Cleared together with the dictionary swap, so no index keeps a pointer into the old
  // dictionary's entries.
  indexData_.clear();
  TxBaseRecord* current = &record;
  std::int32_t position = 8;
  while (true) {
    // Passing a record's end moves on to the next CONTINUE, possibly more than one; the string
    // data of a CONTINUE starts at 0.
    while (current != nullptr && position >= current->Get_DataSize()) {
      current = current->Continue.get();
      position = 0;
    }
    if (current == nullptr) break;
    auto entry = std::make_unique<TSSTEntry>(TExcelString::Create(2, current, position, true));
    TSSTEntry* existing = nullptr;
    // A repeated string in the file is kept once; both of its indices point to the same entry.
    if (data_->TryGetValue(entry.get(), existing)) {
      // Loading adds no reference: AttachToSST adds one for each use, and FixRefs drops what
      // nothing attached.
      indexData_.push_back(existing);
    } else {
      TSSTEntry* added = entry.release();
      data_->Add(added, added);
      indexData_.push_back(added);
    }
  }
}

TSSTEntry* TSST::AttachToSST(std::int32_t index) {
  // An index outside the loaded table is treated like an invalid record: adapter message 4.
  if (index < 0 || static_cast<std::size_t>(index) >= indexData_.size()) XlsMessages::ThrowException(4);
  TSSTEntry* entry = indexData_[static_cast<std::size_t>(index)];
  entry->AddRef();
  return entry;
}

void TSST::FixRefs() {
  std::vector<TSSTEntry*> unused;
  for (TSSTEntry* e : data_->Values())
    if (e->RefCount <= 0) unused.push_back(e);
  // Removal is done after the loop so the dictionary does not change while its values are being
  // walked.
  for (TSSTEntry* e : unused) data_->Remove(e);
}

std::vector<TSSTEntry*> TSST::PrepareToSave(bool sorted, std::int64_t& total) {
  std::vector<TSSTEntry*> order = data_->Values().ToArray();
  if (sorted)
    std::stable_sort(order.begin(), order.end(), [](TSSTEntry* a, TSSTEntry* b) { return a->CompareTo(b) < 0; });
  total = 0;
  for (std::size_t i = 0; i < order.size(); ++i) {
    order[i]->SaveIndex = static_cast<std::int32_t>(i);
    // The total is the number of uses, not of strings; SaveIndex is the number a cell writes to
    // refer to its string.
    total += order[i]->RefCount;
  }
  return order;
}

// At least 8 strings per bucket, more once there are over 1023 strings, to keep the bucket count
// at 128 or less: 2000 strings give 16 per bucket and 125 buckets, 500 give 8 and 63.
std::int32_t TSST::StringsPerBucket() const { return std::max(8, Get_Count() / 128 + 1); }

std::int32_t TSST::Buckets() const {
  return Get_Count() == 0 ? 0 : (Get_Count() - 1) / StringsPerBucket() + 1;
}

void TSST::SaveToStream(IDataStream& writer, bool sorted) {
  std::int64_t total = 0;
  const std::vector<TSSTEntry*> order = PrepareToSave(sorted, total);
  // An unused entry left at this point is a broken invariant: refuse before writing anything.
  for (const TSSTEntry* e : order)
    if (e->RefCount <= 0) XlsMessages::ThrowException(0);
  // The SST must be written before the ExtSST, which reads the positions WriteString has just
  // recorded.
  TSSTWriter w(&writer);
  w.Begin(total, static_cast<std::int32_t>(order.size()));
  for (TSSTEntry* e : order) w.WriteString(*e);
  w.Finish();
  SaveExtSST(writer, order);
}

void TSST::SaveToStream(IDataStream& writer, TSaveData* saveData) {
  // Strings are sorted only when the save data asks for hashing.
  SaveToStream(writer, saveData != nullptr && saveData->Hashing);
}

void TSST::SaveExtSST(IDataStream& writer, const std::vector<TSSTEntry*>& order) const {
  const std::int32_t perBucket = StringsPerBucket();
  // Two bytes for the bucket size plus 8 per bucket; the loop below writes one 8-byte entry per
  // bucket, the first string of each, because order holds every entry.
  writer.WriteHeader(ExtSSTId, static_cast<std::uint16_t>(Buckets() * 8 + 2));
  writer.Write16(static_cast<std::uint16_t>(perBucket));
  for (std::size_t i = 0; i < order.size(); i += static_cast<std::size_t>(perBucket)) {
    writer.Write32(static_cast<std::uint32_t>(order[i]->AbsStreamPos));
    writer.Write16(order[i]->RecordOffset);
    writer.Write16(0);
  }
}

std::int64_t TSST::SSTRecordSize(bool sorted) {
  std::vector<TSSTEntry*> order = data_->Values().ToArray();
  // Sorting must match SaveToStream, since the order decides where records break and so how many
  // CONTINUE headers there are.
  if (sorted)
    std::stable_sort(order.begin(), order.end(), [](TSSTEntry* a, TSSTEntry* b) { return a->CompareTo(b) < 0; });
  TSSTWriter w(nullptr);
  // The zeros only reserve the 8 bytes of the two counts; nothing is written.
  w.Begin(0, 0);
  for (TSSTEntry* e : order) w.WriteString(*e);
  // Header and data bytes of the SST and every CONTINUE after it.
  return w.Finish();
}

std::int64_t TSST::TotalSize(bool sorted) { return SSTRecordSize(sorted) + ExtSSTRecordSize(); }

}  // namespace vv
