// The shared-string table: every distinct cell text once, counted by the cells that use it,
// written as SST with CONTINUE records followed by the EXTSST index.
#pragma once
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "Source/Core/CellValue.h"
#include "Source/Core/RichString.h"
#include "Source/Core/VereVadObject.h"
#include "Source/XlsAdapter/Records/SSTEntry.h"

namespace vv {

class IDataStream;
class TSaveData;
class TxBaseRecord;
class TSSTDictionary;

class TSST : public TVereVadObject {
 public:
  static constexpr std::int32_t SSTId = 0x00FC;
  static constexpr std::int32_t ExtSSTId = 0x00FF;
  static constexpr std::int32_t MaxStringLength = 32767;

  TSST();
  ~TSST() override;
  TSST(const TSST&) = delete;
  TSST& operator=(const TSST&) = delete;

  // The entry of an equal text with equal runs, its count raised; a new entry with count 1
  // when there is none. The runs' fonts enter the workbook's font list and the runs keep the
  // indexes it gives; runs without a workbook raise adapter message 0.
  TSSTEntry* AddString(const TRichString& text, IFormatWorkbook* workbook = nullptr);
  // The same for a string already in its stored form (runs as font indexes).
  TSSTEntry* AddExcelString(TExcelString text);
  // A string with runs keeps them; any other value enters as its plain text.
  TSSTEntry* CreateEntryFromOtherString(const TCellValue& value, IFormatWorkbook* workbook = nullptr);
  // Replaces the table by the strings of a loaded SST record and its CONTINUE chain; the
  // entries start unused. Damaged data raises adapter message 14.
  void Load(TxBaseRecord& record);
  // The loaded entry at a position, its count raised; adapter message 4 beyond the strings.
  TSSTEntry* AttachToSST(std::int32_t index);
  void ClearIndexData() { indexData_.clear(); }
  // Drops the entries no cell uses.
  void FixRefs();
  // Numbers the entries in save order (slot order, or CompareTo order when sorted); total is
  // the sum of the counts.
  std::vector<TSSTEntry*> PrepareToSave(bool sorted, std::int64_t& total);

  // SST, CONTINUE and EXTSST, after FixRefs. A text over 32767 characters raises adapter
  // message 60; an entry no cell uses, adapter message 0.
  void SaveToStream(IDataStream& writer, bool sorted);
  void SaveToStream(IDataStream& writer, TSaveData* saveData);
  // The bytes SaveToStream writes, headers included.
  std::int64_t TotalSize(bool sorted);
  std::int64_t SSTRecordSize(bool sorted);
  std::int32_t ExtSSTRecordSize() const { return Buckets() * 8 + 2 + 4; }
  std::int32_t Get_Count() const;

 private:
  // The entry of a text without runs or far-east data, or nullptr.
  TSSTEntry* FindPlain(std::u16string_view text) const;
  // A new entry with count 1, for a text not in the table.
  TSSTEntry* AddNew(TExcelString text);
  std::int32_t StringsPerBucket() const;
  std::int32_t Buckets() const;
  void SaveExtSST(IDataStream& writer, const std::vector<TSSTEntry*>& order) const;

  std::unique_ptr<TSSTDictionary> data_;
  std::vector<TSSTEntry*> indexData_;
};

}  // namespace vv
