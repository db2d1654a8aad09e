// FORMAT records (a custom number-format text and its id) and the workbook's table of them,
// which also knows the 50 built-in formats that are never stored.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Source/Core/Hashtables.h"
#include "Source/XlsAdapter/BaseRecord.h"

namespace vv {

class TFormatRecord : public TClonable<TFormatRecord, TBaseRecord> {
 public:
  static constexpr std::int32_t RecordId = 0x041E;
  static constexpr std::int32_t MaxLength = 255;
  static constexpr std::int32_t MaxSavedId = 382;

  // A loaded body: the id word and a string with a 16-bit count; a short body raises adapter
  // message 14.
  explicit TFormatRecord(const TBytes& body);
  // A text above 255 characters raises adapter message 79 unless recover (then it is kept and
  // a recovery note traced); a negative id raises adapter message 80.
  TFormatRecord(std::u16string text, bool recover, std::int32_t id);

  std::int32_t FormatId() const { return formatId_; }
  const std::u16string& FormatString() const { return formatString_; }

  std::int32_t Get_GetId() const override { return RecordId; }
  TBaseRecord* DoCopyTo(TCoreSheetInfo* sheetInfo) const override;
  // An id outside 0..382 raises adapter message 80.
  void SaveToStream(IDataStream& writer, TSaveData* saveData, std::int32_t row) override;
  std::int32_t TotalSize() const override { return TotalSizeNoHeaders() + 4; }
  std::int32_t TotalSizeNoHeaders() const override;

  // A FORMAT record with the same id and text.
  bool Equals(const TObject* other) const override;
  std::int32_t GetHashCode() const override;

 private:
  std::int32_t formatId_ = 0;
  std::u16string formatString_;
};

class TFormatRecordList {
 public:
  static constexpr std::int32_t BuiltInCount = 50;
  static constexpr std::int32_t FirstCustomId = 164;

  TFormatRecordList();
  TFormatRecordList(const TFormatRecordList&) = delete;
  TFormatRecordList& operator=(const TFormatRecordList&) = delete;

  // The id of a text: a stored or built-in one, else a new custom id max(164, Count).
  std::int32_t AddFormat(const std::u16string& text);
  // Stores a record at its id, replacing (and freeing) the one there.
  void SetBucket(std::unique_ptr<TFormatRecord> record);
  // The stored text of id, else the built-in text, else empty.
  std::u16string Format(std::int32_t id) const;
  // The built-in text of id 0..49; 14 and 22 follow the current culture.
  static std::u16string XlsBuiltInFormats(std::int32_t id);
  static std::u16string GetInternalFormat(std::int32_t id) { return XlsBuiltInFormats(id); }
  // Built-in text -> id, made on first use and kept.
  const StringIntHashtable& Get_BuiltInDictionary() const;

  // Every record in id order.
  void SaveToStream(IDataStream& writer, TSaveData* saveData, std::int32_t row) const;
  std::int64_t Get_TotalSize() const;
  bool Get_IsEmpty() const { return records_.empty(); }
  // Highest id + 1, or 0.
  std::int32_t Get_Count() const { return static_cast<std::int32_t>(records_.size()); }
  TFormatRecord* Get_Item(std::int32_t id) const;

 private:
  std::int32_t lowestId_ = 0;
  StringIntHashtable workbookFormats_;
  mutable std::unique_ptr<StringIntHashtable> builtInFormats_;
  std::vector<std::unique_ptr<TFormatRecord>> records_;
};

}  // namespace vv
