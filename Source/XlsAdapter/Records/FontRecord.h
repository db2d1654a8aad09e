// The FONT record, an accessor over its body, and the workbook's font list that hands out one
// font index per distinct font (index 4 is never used).
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "Source/Core/Comparer.h"
#include "Source/Core/Formats/VvFont.h"
#include "Source/Core/uDictionary.h"
#include "Source/XlsAdapter/BaseRecord.h"
#include "Source/XlsAdapter/BaseRecordList.h"

namespace vv {

class IFormatWorkbook;
class TFontRecordList;

// Reads the fields of a FONT body it does not own; the caller checks the body holds them.
class TFontDat {
 public:
  static constexpr std::int32_t StaticLength = 14;
  explicit TFontDat(const TBytes& body) : body_(body) {}

  std::uint16_t Height() const { return Word(0); }
  std::uint16_t GrBit() const { return Word(2); }
  std::uint16_t ColorIndex() const { return Word(4); }
  std::uint16_t BoldStyle() const { return Word(6); }
  std::uint16_t SuperSub() const { return Word(8); }
  std::uint8_t Underline() const { return body_[10]; }
  std::uint8_t Family() const { return body_[11]; }
  std::uint8_t CharSet() const { return body_[12]; }
  std::uint8_t Reserved() const { return body_[13]; }
  bool Reserved1() const { return (GrBit() & 1) != 0; }
  // Bold only for weight 700.
  TVvFontStyles GetStyle() const;
  TVvUnderline GetUnderline() const;

 private:
  std::uint16_t Word(std::size_t at) const { return std::uint16_t(body_[at] | body_[at + 1] << 8); }
  const TBytes& body_;
};

class TFontRecord : public TClonable<TFontRecord, TBaseRecord> {
 public:
  static constexpr std::int32_t Id = 0x0031;

  // A loaded body; one shorter than its fields raises adapter message 14.
  TFontRecord(std::int32_t id, const TBytes& body);
  explicit TFontRecord(const TVvFont& font, bool reusable = true);

  TVvFont VvFont() const;
  // Both drop the list's lookup first: the font changes in place.
  void SetColor(TFontRecordList& list, const TExcelColor& color);
  void SetScheme(TFontRecordList& list, TFontScheme scheme);
  // The eight font fields; Reserved1, Reserved and Reusable take no part.
  bool SameFont(const TFontRecord& other) const { return VvFont() == other.VvFont(); }
  bool Equals(const TObject* other) const override;
  std::int32_t GetHashCode() const override;
  static std::int32_t FontHash(const TVvFont& font);

  // The body; a name over 255 characters raises adapter message 15, a height the 16-bit
  // field cannot hold message 31.
  TBytes SaveToBiff8(const IFormatWorkbook* workbook);
  void SaveToStream(IDataStream& writer, TSaveData* saveData, std::int32_t row) override;
  std::int32_t TotalSize() const override { return TotalSizeNoHeaders() + 4; }
  std::int32_t TotalSizeNoHeaders() const override;
  std::int32_t Get_GetId() const override { return Id; }
  TColorIndexCache& ColorCache() { return colorCache_; }
  // A copy that is reusable again.
  TBaseRecord* DoCopyTo(TCoreSheetInfo* sheetInfo) const override;

  std::u16string Name;
  std::int32_t Size20 = 200;
  TExcelColor Color;
  TVvFontStyles Style = TVvFontStyles::None;
  TVvUnderline Underline = TVvUnderline::None;
  std::uint8_t Family = 0;
  std::uint8_t CharSet = 0;
  TFontScheme Scheme = TFontScheme::None;
  bool Reserved1 = false;
  std::uint8_t Reserved = 0;
  bool Reusable = true;

 private:
  TColorIndexCache colorCache_;
};

}  // namespace vv

// The font list's lookup hashes fonts as their records do.
template <>
struct std::hash<vv::TVvFont> {
  std::size_t operator()(const vv::TVvFont& font) const { return std::size_t(vv::TFontRecord::FontHash(font)); }
};

namespace vv {

class TFontEqualityComparer : public IEqualityComparer<TVvFont> {
 public:
  bool Equals(const TVvFont& a, const TVvFont& b) const override { return a == b; }
  std::int32_t GetHashCode(const TVvFont& font) const override { return TFontRecord::FontHash(font); }
  static const TFontEqualityComparer* Instance();
};

class TFontRecordList : public TBaseRecordList<TFontRecord> {
 public:
  // Cell formats and formatting runs name a font by a 16-bit index.
  static constexpr std::int32_t MaxBiff8Fonts = 0xFFFF;
  static std::int32_t IndexOfPosition(std::int32_t p) { return p < 4 ? p : p + 1; }

  // The lowest index of an equal reusable font, or the index of the font appended.
  std::int32_t AddFont(const TVvFont& font);
  // Appends a record AddFont never hands out.
  std::int32_t AddNotReusableFont(TFontRecord* record);
  // Index 4 and indexes outside the list read position 0; an empty list or an emptied slot
  // the default font.
  TVvFont GetFont(std::int32_t index) const;
  TFontRecord* GetFontRecord(std::int32_t index) const;
  // Replaces the record at the index, keeping its Reusable; index 4 and outside: nothing.
  void SetFont(std::int32_t index, const TVvFont& font);
  // Position 0 becomes other's first record and the rest are appended; other gives them up.
  void MergeFromPxlFont(TFontRecordList& other);
  void InvalidateCache() { lookup_.reset(); }

  void OnAdd(TFontRecord* record, std::int32_t index) override;
  void OnDelete(TFontRecord* record, std::int32_t index) override;
  void Delete(std::int32_t index) override;
  void Clear() override;
  // More fonts than a 16-bit index reaches raise adapter message 1.
  void SaveToStream(IDataStream& writer, TSaveData* saveData, std::int32_t row) override;

 private:
  std::int32_t PositionOf(std::int32_t index) const;
  void BuildLookup();

  std::unique_ptr<TuDictionary<TVvFont, std::int32_t>> lookup_;
};

}  // namespace vv
