// The XF record: one cell format or style format, holding indexes into the workbook's font,
// border, fill and number-format lists, and written as a 20-byte BIFF8 body.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "Source/Core/Formats/ExcelColor.h"
#include "Source/Core/Formats/LinkedStyle.h"
#include "Source/Core/Formats/VvFormat.h"
#include "Source/XlsAdapter/BaseRecord.h"

namespace vv {

class IXFGlobals;
class TBiff8XFMap;
class TXFExtRecord;

class TXFRecord : public TClonable<TXFRecord, TBaseRecord> {
 public:
  static constexpr std::int32_t RecordId = 0x00E0;
  static constexpr std::int32_t BodySize = 20;
  static constexpr std::int32_t StyleParent = 0xFFF;

  // A loaded body; its borders and fill go into the globals' lists. A body shorter than 20
  // bytes raises adapter message 14.
  TXFRecord(std::int32_t id, const TBytes& body, IXFGlobals& globals, const TBiff8XFMap* xfMap);
  // A record for a format, its parts added to the globals' lists.
  TXFRecord(const TVvFormat& format, bool replaceFontZero, IXFGlobals& globals, bool addMissingStyle);
  TXFRecord(const TXFRecord&) = default;

  TVvFormat VvFormat(IXFGlobals& globals) const;
  // Font list position of FontIndex (BIFF8 has no font 4); 0 when out of range.
  std::int32_t GetActualFontIndex(std::int32_t fontCount) const;
  void MergeWithParentStyle(const TXFRecord& parent);
  bool Wraps(THVvAlignment hAlignment) const;
  bool Get_WillWrap() const;
  static TAutomaticColor GetDefaultFgAutoColor(TVvPatternStyle pattern);
  static TAutomaticColor GetDefaultBgAutoColor(TVvPatternStyle pattern);

  // The 20-byte body; styleMap (may be nil) gives the BIFF8 index of each style XF.
  TBytes SaveToBiff8(const IFormatWorkbook* file, IXFGlobals& globals, const std::vector<std::int32_t>* styleMap);
  // Header and body, folded into the checksum.
  void SaveToStream(IDataStream& writer, const IFormatWorkbook* file, IXFGlobals& globals,
                    const std::vector<std::int32_t>* styleMap, std::uint32_t& crc);
  // The stand-in for a missing outline style.
  static void SaveDefaultOutline(IDataStream& writer, std::uint32_t& crc);

  bool NeedsXFExt(IXFGlobals& globals) const;
  // The XFEXT body size; 0 without properties.
  std::int32_t XFExtLen(IXFGlobals& globals) const;
  void SaveXFExt(std::int32_t biff8Index, IDataStream& writer, IXFGlobals& globals) const;
  // Applies a loaded XFEXT; a list holding the record calls it through InvalidateCache.
  void AddExt(const TXFExtRecord& extension, IXFGlobals& globals);

  // An XF record with the same fields; equal list indexes stand for equal parts.
  bool Equals(const TObject* other) const override;
  // Kept until InvalidateCachedHashCode.
  std::int32_t GetHashCode() const override;
  void InvalidateCachedHashCode() { hash_ = 0; }

  std::int32_t Get_GetId() const override { return Id; }
  TBaseRecord* DoCopyTo(TCoreSheetInfo* sheetInfo) const override;
  // XF records are written only by the XF list: core message 0.
  void SaveToStream(IDataStream& writer, TSaveData* saveData, std::int32_t row) override;
  std::int32_t TotalSize() const override { return BodySize + 4; }
  std::int32_t TotalSizeNoHeaders() const override { return BodySize; }

  std::int32_t Id = RecordId;
  std::int32_t FontIndex = 0;
  std::int32_t BorderIndex = 0;
  std::int32_t PatternIndex = 0;
  std::int32_t FormatIndex = 0;
  bool QuotePrefix = false;
  bool PivotButton = false;
  TLinkedStyle LinkedStyle;
  bool IsStyle = false;
  std::int32_t Parent = 0;
  THVvAlignment HAlignment = THVvAlignment::General;
  TVVvAlignment VAlignment = TVVvAlignment::Top;
  std::uint8_t Rotation = 0;
  bool WrapText = false;
  std::uint8_t Indent = 0;
  bool JustLast = false;
  bool ShrinkToFit = false;
  std::uint8_t IReadOrder = 0;
  bool Locked = false;
  bool Hidden = false;

 private:
  enum TCache { FillFg, FillBg, BorderLeft, BorderTop, BorderRight, BorderBottom, BorderDiagonal, CacheCount };

  void LinkAutomatically(const TXFRecord& parent, IXFGlobals& globals);
  bool SameAlignment(const TXFRecord& other) const;
  std::int32_t BorderCode(const TVvOneBorder& border, TCache cache, const IFormatWorkbook* file);

  mutable std::int32_t hash_ = 0;
  std::array<TColorIndexCache, CacheCount> caches_{};
};

// Equality and hash of the pointed-to records.
class TXFRecordComparer : public IEqualityComparer<TXFRecord*> {
 public:
  bool Equals(TXFRecord* const& a, TXFRecord* const& b) const override { return a->Equals(b); }
  std::int32_t GetHashCode(TXFRecord* const& value) const override { return value->GetHashCode(); }
  static const TXFRecordComparer* Instance();
};

}  // namespace vv
