// The workbook's style-XF and cell-XF lists, where equal formats share one record, and the map
// between them and the single BIFF8 XF table that mixes both.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "Source/Core/uDictionary.h"
#include "Source/XlsAdapter/BaseRecordList.h"
#include "Source/XlsAdapter/Records/XFRecord.h"

namespace vv {

class IXFGlobals;
class TXFExtRecord;

// XF value -> position of an equal record in the list; keys are the list's own records.
class TSortedXFCache : public TuDictionary<TXFRecord*, std::int32_t> {
 public:
  TSortedXFCache() : TuDictionary(TXFRecordComparer::Instance()) {}
  // Every cached position at or above from moves by delta.
  void UpgradeCache(std::int32_t from, std::int32_t delta);
};

class TXFRecordList : public TBaseRecordList<TXFRecord> {
 public:
  static constexpr std::int32_t OutlineStyles = 14;
  static constexpr std::int32_t DefaultCellXFSlot = 15;

  // The position of a record equal to xf, or -1.
  bool FindFormat(TXFRecord* xf, std::int32_t& index) const;
  // On the cell-XF list: the position of a record equal to xf (xf is freed), or of xf appended.
  // A cell keeps its XF in 16 bits: appending past XlsConsts::Get_MaxXFDefs raises adapter
  // message 72.
  std::int32_t AddCellFormat(std::unique_ptr<TXFRecord> xf);
  // The only way to change a record already in the list.
  void InvalidateCache(std::int32_t index, const std::function<void()>& change);
  // Cell XFs on styleIndex take parent 0 (resetParent) or the changed style's linked parts.
  void UpdateChangedStyleInCellXF(std::int32_t styleIndex, const TXFRecord* styleXF, bool resetParent);

  // On the style-XF list: the BIFF8 XF table (Normal, 14 outline slots, cell XF 0 at 15, the
  // other styles, the other cells), then the checksum and extensions when any XF needs one.
  // Fills the save context's style map and outline count. More than 4000 XFs raise adapter
  // message 72; two outline slots on one style XF raise adapter message 4; an empty list
  // raises adapter message 0.
  void SaveAllToStream(IDataStream& writer, TSaveData& saveData, IXFGlobals& globals, TXFRecordList& cellXFs);
  // The bytes SaveAllToStream writes.
  std::int64_t SizeWithXFExt(IXFGlobals& globals, const TXFRecordList& cellXFs) const;
  std::int64_t Get_SizeWithoutExt() const { return TBaseRecordList::Get_TotalSize(); }
  bool NeedsXFExt(IXFGlobals& globals) const;
  void SaveXFExt(IDataStream& writer, const TSaveData& saveData, std::uint32_t crc, const TXFRecordList& cellXFs,
                 IXFGlobals& globals) const;
  void AddExt(std::int32_t index, const TXFExtRecord& extension, IXFGlobals& globals);
  // Adds the standard 2007 format when the list is empty.
  void EnsureMinimumCellXFs(IXFGlobals& globals);
  // Registers Normal on style XF 0 when the style list lacks it.
  static void EnsureMinimumStyles(IXFGlobals& globals);
  // used[i] for each palette index i an Indexed colour of a record uses.
  void GetUsedColors(std::int32_t count, IXFGlobals& globals, std::vector<bool>& used) const;
  // Puts the RGB and theme colours the records show into palette entries 3 to count - 1 that
  // no palette colour of the records uses, one colour an entry, while colours remain.
  void OptimizeColorPalette(std::int32_t count, IXFGlobals& globals) const;

  // Use SizeWithXFExt: core message 0.
  std::int64_t Get_TotalSize() const override;
  // Use SaveAllToStream: adapter message 0.
  void SaveToStream(IDataStream& writer, TSaveData* saveData, std::int32_t row) override;
  void OnAdd(TXFRecord* record, std::int32_t index) override;
  void OnDelete(TXFRecord* record, std::int32_t index) override;
  void Clear() override;

 private:
  // Drops the record's cache entry when it is for index and points the cache at another equal
  // record instead. A leaving record is still in the list: later positions count one lower.
  void Uncache(TXFRecord* record, std::int32_t index, bool leaving = false);
  // Border colours of drawn lines, the fill colours its pattern shows, the font colour.
  void ForEachShownColor(IXFGlobals& globals, const std::function<void(const TExcelColor&)>& mark) const;

  TSortedXFCache cache_;
};

class TBiff8XFMap {
 public:
  TBiff8XFMap(TXFRecordList& styleXFs, TXFRecordList& cellXFs) : styleXFs_(styleXFs), cellXFs_(cellXFs) {}

  // Appends xf to its list (taking it over) as the next BIFF8 index.
  void Add(TXFRecord* xf);
  // 0 for index 0, out of range or a style XF.
  std::int32_t GetCellXF2007(std::int32_t biff8Index) const;
  // 0 out of range or for a cell XF.
  std::int32_t GetStyleXF2007(std::int32_t biff8Index) const;
  std::int32_t GetXF2007(std::int32_t biff8Index, bool& isStyle) const;
  std::int32_t Get_Count() const { return styleXFs_.Get_Count() + cellXFs_.Get_Count(); }
  // Each extension whose XF index is in the map goes to the record it names.
  void AddExt(const std::vector<std::unique_ptr<TXFExtRecord>>& extensions, IXFGlobals& globals);

 private:
  struct TBiff8XFPos {
    std::int32_t Position;
    bool IsStyle;
  };
  std::vector<TBiff8XFPos> positions_;
  TXFRecordList& styleXFs_;
  TXFRecordList& cellXFs_;
};

}  // namespace vv
