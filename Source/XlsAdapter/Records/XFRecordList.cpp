/*
 * Keeps the style-XF and cell-XF lists with a value-keyed cache, so equal formats resolve to one
 * stored position, and writes both lists as one BIFF8 XF table. OnAdd and OnDelete shift cached
 * positions as the list grows or shrinks. Every change to a stored record goes through
 * InvalidateCache, which takes the entry out under the old value and puts it back under the new
 * one. On save, the style list writes Normal, 14 outline slots, cell XF 0, the remaining styles
 * and then the remaining cells, recording each style's BIFF8 index in the save context; SaveXFExt
 * and SizeWithXFExt follow the same numbering. TBiff8XFMap splits a read BIFF8 table back into the
 * two lists.
 */
#include "Source/XlsAdapter/Records/XFRecordList.h"

#include <algorithm>

#include "Source/Core/Formats/BuiltInStyles.h"
#include "Source/Core/VvMessages.h"
#include "Source/XlsAdapter/Biff8Utils.h"
#include "Source/XlsAdapter/Records/StyleRecord.h"
#include "Source/XlsAdapter/Records/XFCRCRecord.h"
#include "Source/XlsAdapter/Records/XFExtRecord.h"
#include "Source/XlsAdapter/Records/XFGlobals.h"
#include "Source/XlsAdapter/SaveData.h"
#include "Source/XlsAdapter/XlsConsts.h"
#include "Source/XlsAdapter/XlsMessages.h"

namespace vv {

namespace {

// Bytes of one XF record, a 4-byte header plus the body. SizeWithXFExt adds this for each default
// outline XF, because such an XF has no record in either list.
constexpr std::int64_t XFRecordSize = 4 + TXFRecord::BodySize;

// Style-XF position of outline slot 1-14 (row level 1, column level 1, row level 2, ...), or -1
// when the workbook has no such style.
std::int32_t OutlineStyleXF(std::int32_t slot, IXFGlobals& globals, std::int32_t styleCount) {
  // Odd slots are row levels and even slots are column levels, and (slot - 1) / 2 is the level.
  // For example, slot 1 gives RowLevel 0, slot 2 gives ColLevel 0, slot 3 gives RowLevel 1, and
  // slot 14 gives ColLevel 6.
  const std::int32_t id = slot % 2 == 1 ? TBuiltInStyles::RowLevel : TBuiltInStyles::ColLevel;
  const std::int32_t xf = globals.Styles().GetStyle(TBuiltInStyles::GetName(id, (slot - 1) / 2));
  // A style whose XF lies outside the style list is treated as missing, so the caller writes a
  // default outline XF in its place.
  return xf >= 0 && xf < styleCount ? xf : -1;
}

}  // namespace

void TSortedXFCache::UpgradeCache(std::int32_t from, std::int32_t delta) {
  // Walks an array of the keys taken before the loop, so SetItem can change values while it runs.
  for (TXFRecord* key : Keys().ToArray()) {
    const std::int32_t position = GetItem(key);
    if (position >= from) SetItem(key, position + delta);
  }
}

bool TXFRecordList::FindFormat(TXFRecord* xf, std::int32_t& index) const {
  // Lookup uses TXFRecordComparer, so any record with an equal value finds the stored position,
  // not only the same object.
  if (cache_.TryGetValue(xf, index)) return true;
  index = -1;
  return false;
}

std::int32_t TXFRecordList::AddCellFormat(std::unique_ptr<TXFRecord> xf) {
  std::int32_t index = -1;
  // When an equal format is already stored, its index is returned, and the unique_ptr frees the
  // new record on return.
  if (FindFormat(xf.get(), index)) return index;
  // Compares before appending, so a list whose count equals the maximum still takes one more
  // format.
  if (Get_Count() > XlsConsts::Get_MaxXFDefs()) XlsMessages::ThrowException(72);
  return Add(xf.release());
}

void TXFRecordList::Uncache(TXFRecord* record, std::int32_t index, bool leaving) {
  std::int32_t cached;
  // Only an entry that points at this exact position is dropped. An entry that names another equal
  // record's position stays as it is.
  if (!cache_.TryGetValue(record, cached) || cached != index) return;
  cache_.Remove(record);
  for (std::int32_t i = 0; i < Get_Count(); ++i) {
    TXFRecord* other = Get_Item(i);
    // Re-points the cache at the first other equal record so the value stays findable. For a
    // leaving record at 5, an equal record at 7 is cached as 6, because it moves down once the
    // leaving record goes.
    if (i != index && other != nullptr && other->Equals(record)) {
      cache_.SetItem(other, leaving && i > index ? i - 1 : i);
      return;
    }
  }
}

void TXFRecordList::OnAdd(TXFRecord* record, std::int32_t index) {
  // Inserting anywhere but the end moves every cached position at or past index up by one before
  // the new record is cached.
  if (index != Get_Count() - 1) cache_.UpgradeCache(index, 1);
  cache_.SetItem(record, index);
}

void TXFRecordList::OnDelete(TXFRecord* record, std::int32_t index) {
  if (cache_.Count() == 0) return;
  // Records after the deleted one move down by one. The deleted record's own entry still holds
  // index, which Uncache relies on to match it.
  cache_.UpgradeCache(index + 1, -1);
  Uncache(record, index, true);
}

void TXFRecordList::Clear() {
  cache_.Clear();
  TBaseRecordList::Clear();
}

void TXFRecordList::InvalidateCache(std::int32_t index, const std::function<void()>& change) {
  TXFRecord* record = Get_Item(index);
  // A null slot has no value to re-key, so it raises adapter message 0.
  if (record == nullptr) XlsMessages::ThrowException(0);
  // Order matters here. The record is uncached while its hash still reflects the old value, and
  // the cached hash is dropped before and after the change. The record is then re-keyed under its
  // new value. Changing it in place would leave a dictionary key under a stale hash.
  Uncache(record, index);
  record->InvalidateCachedHashCode();
  change();
  record->InvalidateCachedHashCode();
  cache_.SetItem(record, index);
}

void TXFRecordList::UpdateChangedStyleInCellXF(std::int32_t styleIndex, const TXFRecord* styleXF, bool resetParent) {
  for (std::int32_t i = Get_Count() - 1; i >= 0; --i) {
    TXFRecord* xf = Get_Item(i);
    // Only cell XFs whose parent is styleIndex change, and each one is re-keyed through
    // InvalidateCache.
    if (xf == nullptr || xf->Parent != styleIndex) continue;
    InvalidateCache(i, [&] {
      if (resetParent) xf->Parent = 0;
      else if (styleXF != nullptr) xf->MergeWithParentStyle(*styleXF);
    });
  }
}

void TXFRecordList::SaveAllToStream(IDataStream& writer, TSaveData& saveData, IXFGlobals& globals,
                                    TXFRecordList& cellXFs) {
  const std::int32_t styles = Get_Count(), cells = cellXFs.Get_Count();
  Biff8Utils::CheckXF(styles + cells);
  // The slots of Normal and of the default cell format cannot be left empty.
  if (styles == 0 || cells == 0) XlsMessages::ThrowException(0);
  const IFormatWorkbook* file = saveData.ExcelFile;
  std::vector<std::int32_t>& map = saveData.StyleXFPositions;
  // map[i] is the BIFF8 index of style XF i. Only Normal sits at index 0, so a value of 0
  // elsewhere means the style is not yet written.
  map.assign(static_cast<std::size_t>(styles), 0);
  saveData.OutlineXFOffset = 0;
  std::uint32_t crc = 0;

  Get_Item(0)->SaveToStream(writer, file, globals, &map, crc);
  // BIFF8 indexes 1-14 each take the matching outline style's XF or a default one. OutlineXFOffset
  // counts the defaults, because they take up indexes that belong to neither list.
  for (std::int32_t slot = 1; slot <= OutlineStyles; ++slot) {
    const std::int32_t xf = OutlineStyleXF(slot, globals, styles);
    if (xf < 0) {
      TXFRecord::SaveDefaultOutline(writer, crc);
      ++saveData.OutlineXFOffset;
      continue;
    }
    // Normal is already at 0, so an outline style on XF 0 is a second slot for it.
    if (xf == 0 || map[static_cast<std::size_t>(xf)] != 0) XlsMessages::ThrowException(4);
    // Marks the style as written so the later style pass skips it.
    map[static_cast<std::size_t>(xf)] = slot;
    Get_Item(xf)->SaveToStream(writer, file, globals, &map, crc);
  }
  cellXFs.Get_Item(0)->SaveToStream(writer, file, globals, &map, crc);
  // The remaining styles follow from 16 in list order. For example, with 5 styles where only style
  // 3 is an outline style (slot 1), the layout is Normal 0, style 3 at 1, defaults at 2-14, cell
  // XF 0 at 15, and styles 1, 2 and 4 at 16, 17 and 18.
  std::int32_t next = DefaultCellXFSlot + 1;
  for (std::int32_t i = 1; i < styles; ++i) {
    if (map[static_cast<std::size_t>(i)] != 0) continue;
    map[static_cast<std::size_t>(i)] = next++;
    Get_Item(i)->SaveToStream(writer, file, globals, &map, crc);
  }
  // Cell XF k lands at k + styles + OutlineXFOffset, which is the index GetBiff8FromCellXF gives.
  // In the example above, cell XF 1 is at 1 + 5 + 13 = 19.
  for (std::int32_t i = 1; i < cells; ++i) cellXFs.Get_Item(i)->SaveToStream(writer, file, globals, &map, crc);

  // The checksum, accumulated over every XF written, is passed on to the extension records.
  if (NeedsXFExt(globals) || cellXFs.NeedsXFExt(globals)) SaveXFExt(writer, saveData, crc, cellXFs, globals);
}

void TXFRecordList::SaveXFExt(IDataStream& writer, const TSaveData& saveData, std::uint32_t crc,
                              const TXFRecordList& cellXFs, IXFGlobals& globals) const {
  const std::vector<std::int32_t>& map = saveData.StyleXFPositions;
  // The map must come from SaveAllToStream on this same list.
  if (static_cast<std::int32_t>(map.size()) != Get_Count()) XlsMessages::ThrowException(0);
  // The count includes the default outline XFs, which have no records.
  TXFCRCRecord::Save(writer, Get_Count() + cellXFs.Get_Count() + saveData.OutlineXFOffset, crc);
  std::int32_t last = DefaultCellXFSlot;
  for (std::int32_t i = 0; i < Get_Count(); ++i) {
    Get_Item(i)->SaveXFExt(map[static_cast<std::size_t>(i)], writer, globals);
    // last ends as the highest BIFF8 index a style took, and never less than 15.
    last = std::max(last, map[static_cast<std::size_t>(i)]);
  }
  // Cell XFs after 0 follow the last style. In the example above, last is 18, so cell XF 1 gets
  // 19.
  for (std::int32_t i = 0; i < cellXFs.Get_Count(); ++i)
    cellXFs.Get_Item(i)->SaveXFExt(i == 0 ? DefaultCellXFSlot : i + last, writer, globals);
}

std::int64_t TXFRecordList::SizeWithXFExt(IXFGlobals& globals, const TXFRecordList& cellXFs) const {
  std::int64_t size = Get_SizeWithoutExt() + cellXFs.Get_SizeWithoutExt();
  for (std::int32_t slot = 1; slot <= OutlineStyles; ++slot)
    if (OutlineStyleXF(slot, globals, Get_Count()) < 0) size += XFRecordSize;
  if (!NeedsXFExt(globals) && !cellXFs.NeedsXFExt(globals)) return size;
  size += 4 + TXFCRCRecord::BodySize;
  for (const TXFRecordList* list : {this, &cellXFs})
    for (std::int32_t i = 0; i < list->Get_Count(); ++i)
      if (const std::int32_t length = list->Get_Item(i)->XFExtLen(globals); length > 0) size += 4 + length;
  return size;
}

bool TXFRecordList::NeedsXFExt(IXFGlobals& globals) const {
  for (std::int32_t i = 0; i < Get_Count(); ++i)
    if (Get_Item(i)->NeedsXFExt(globals)) return true;
  return false;
}

void TXFRecordList::AddExt(std::int32_t index, const TXFExtRecord& extension, IXFGlobals& globals) {
  // Adding an extension changes the record's value, so it goes through InvalidateCache.
  InvalidateCache(index, [&] { Get_Item(index)->AddExt(extension, globals); });
}

void TXFRecordList::EnsureMinimumCellXFs(IXFGlobals& globals) {
  // Gives the save its required cell XF 0 at BIFF8 index 15.
  if (Get_Count() == 0) Add(new TXFRecord(TVvFormat::CreateStandard2007(), true, globals, true));
}

void TXFRecordList::EnsureMinimumStyles(IXFGlobals& globals) {
  const std::u16string normal = TBuiltInStyles::GetName(0, 0);
  // An existing Normal mapping is kept, even when it is not on XF 0.
  if (!globals.Styles().HasStyle(normal)) globals.Styles().SetStyle(normal, 0);
}

void TXFRecordList::GetUsedColors(std::int32_t count, IXFGlobals& globals, std::vector<bool>& used) const {
  // A negative count gives an empty vector. Indexed colours outside 0 to count - 1 are ignored.
  used.assign(static_cast<std::size_t>(std::max(count, 0)), false);
  ForEachShownColor(globals, [&](const TExcelColor& c) {
    if (c.ColorType() != TColorType::Indexed) return;
    const std::int32_t i = c.Index();
    if (i >= 0 && i < count) used[static_cast<std::size_t>(i)] = true;
  });
}

void TXFRecordList::OptimizeColorPalette(std::int32_t count, IXFGlobals& globals) const {
  std::vector<bool> used;
  // count + 1 entries, because position i is checked through used[i + 1].
  GetUsedColors(count + 1, globals, used);
  std::vector<std::uint32_t> wanted;
  ForEachShownColor(globals, [&](const TExcelColor& c) {
    if (c.ColorType() != TColorType::RGB && c.ColorType() != TColorType::Theme) return;
    const std::uint32_t argb = c.ToColor(globals.File()).ToArgb();
    // Duplicates by ARGB value are dropped, so one colour takes one palette entry.
    if (std::find(wanted.begin(), wanted.end(), argb) == wanted.end()) wanted.push_back(argb);
  });
  std::size_t next = 0;
  // Position i holds palette index i + 1.
  for (std::int32_t i = 3; i < count && next < wanted.size(); ++i)
    if (!used[static_cast<std::size_t>(i + 1)]) globals.SetColorPalette(i, TUIColor::Create(wanted[next++]));
}

void TXFRecordList::ForEachShownColor(IXFGlobals& globals, const std::function<void(const TExcelColor&)>& mark) const {
  for (std::int32_t r = 0; r < Get_Count(); ++r) {
    const TXFRecord* xf = Get_Item(r);
    const TVvBorders& b = globals.GetBorder(xf->BorderIndex);
    for (const TVvOneBorder* line : {&b.Left, &b.Right, &b.Top, &b.Bottom, &b.Diagonal})
      if (line->Style != TVvBorderStyle::None) mark(line->Color);
    const TVvFillPattern& fill = globals.GetPattern(xf->PatternIndex);
    if (const IExcelGradient g = fill.Gradient()) {
      // A gradient contributes only its first stop's colour.
      if (g->Stops && !g->Stops->empty()) mark(g->Stops->front().Color);
    } else {
      if (fill.Pattern != TVvPatternStyle::None) mark(fill.FgColor);
      // A solid pattern shows only its foreground colour, so the background colour counts only for
      // other patterns.
      if (fill.Pattern != TVvPatternStyle::None && fill.Pattern != TVvPatternStyle::Solid) mark(fill.BgColor);
    }
    // The font colour is reported only when fonts exist. The index passed is GetActualFontIndex
    // given the font count.
    if (globals.FontCount() > 0) mark(globals.GetFont(xf->GetActualFontIndex(globals.FontCount())).Color);
  }
}

std::int64_t TXFRecordList::Get_TotalSize() const { TVvMessages::ThrowException(0); }

void TXFRecordList::SaveToStream(IDataStream& /*writer*/, TSaveData* /*saveData*/, std::int32_t /*row*/) {
  XlsMessages::ThrowException(0);
}

void TBiff8XFMap::Add(TXFRecord* xf) {
  TXFRecordList& list = xf->IsStyle ? styleXFs_ : cellXFs_;
  // The entry's position in positions_ is the record's BIFF8 index in read order.
  positions_.push_back({list.Add(xf), xf->IsStyle});
}

std::int32_t TBiff8XFMap::GetXF2007(std::int32_t biff8Index, bool& isStyle) const {
  isStyle = false;
  // Out-of-range indexes give position 0 and isStyle false.
  if (biff8Index < 0 || biff8Index >= static_cast<std::int32_t>(positions_.size())) return 0;
  const TBiff8XFPos& p = positions_[static_cast<std::size_t>(biff8Index)];
  isStyle = p.IsStyle;
  return p.Position;
}

std::int32_t TBiff8XFMap::GetCellXF2007(std::int32_t biff8Index) const {
  bool isStyle;
  const std::int32_t position = GetXF2007(biff8Index, isStyle);
  // Index 0, and any style XF, fall back to cell XF 0.
  return biff8Index == 0 || isStyle ? 0 : position;
}

std::int32_t TBiff8XFMap::GetStyleXF2007(std::int32_t biff8Index) const {
  bool isStyle;
  const std::int32_t position = GetXF2007(biff8Index, isStyle);
  return isStyle ? position : 0;
}

void TBiff8XFMap::AddExt(const std::vector<std::unique_ptr<TXFExtRecord>>& extensions, IXFGlobals& globals) {
  for (const auto& extension : extensions) {
    const std::int32_t index = extension->Get_XF();
    // Extensions naming an index outside the map are skipped.
    if (index < 0 || index >= static_cast<std::int32_t>(positions_.size())) continue;
    const TBiff8XFPos& p = positions_[static_cast<std::size_t>(index)];
    (p.IsStyle ? styleXFs_ : cellXFs_).AddExt(p.Position, *extension, globals);
  }
}

}  // namespace vv
