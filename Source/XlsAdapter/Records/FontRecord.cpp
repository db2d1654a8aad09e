/*
 * Converts FONT records between their BIFF8 bytes and the adapter's font value, and keeps the
 * workbook's font list. A loaded body is read through TFontDat into the record's fields, and
 * SaveToBiff8 rebuilds a body from those fields. The list turns font indexes into positions by
 * skipping index 4, so position 4 holds index 5. Its lookup, from font to lowest reusable index,
 * is built on the first AddFont and updated by OnAdd. It is dropped by Delete, Clear, SetColor,
 * SetScheme, or an OnDelete that removes the indexed record, and is then rebuilt on the next
 * AddFont.
 */
#include "Source/XlsAdapter/Records/FontRecord.h"

#include "Source/Core/FormatWorkbook.h"
#include "Source/Core/VereVadHash.h"
#include "Source/XlsAdapter/DataStream.h"
#include "Source/XlsAdapter/ExcelString.h"
#include "Source/XlsAdapter/SaveData.h"
#include "Source/XlsAdapter/XlsMessages.h"

namespace vv {

namespace {

// Flag bits 1, 3-7 and the styles they carry.
constexpr std::pair<std::uint16_t, TVvFontStyles> kFlagStyles[] = {
    {0x02, TVvFontStyles::Italic}, {0x08, TVvFontStyles::StrikeOut}, {0x10, TVvFontStyles::Outline},
    {0x20, TVvFontStyles::Shadow}, {0x40, TVvFontStyles::Condense},  {0x80, TVvFontStyles::Extend},
};

// Indexed by the TVvUnderline value in SaveToBiff8; a value past the five entries writes 0.
constexpr std::uint8_t kUnderlineBytes[] = {0, 1, 2, 0x21, 0x22};

// Little-endian: low byte at at, high byte at at + 1. The caller sizes body so both bytes exist.
void Put16(TBytes& body, std::size_t at, std::uint16_t value) {
  body[at] = std::uint8_t(value);
  body[at + 1] = std::uint8_t(value >> 8);
}

}  // namespace

TVvFontStyles TFontDat::GetStyle() const {
  TVvFontStyles style = BoldStyle() == 700 ? TVvFontStyles::Bold : TVvFontStyles::None;
  // Bits 0 and 2 are not in the table, so they add no style here; underline comes from its own
  // byte.
  for (const auto& [bit, s] : kFlagStyles)
    if (GrBit() & bit) style = style | s;
  // A SuperSub value other than 1 or 2 adds neither style.
  if (SuperSub() == 1) style = style | TVvFontStyles::Superscript;
  if (SuperSub() == 2) style = style | TVvFontStyles::Subscript;
  return style;
}

TVvUnderline TFontDat::GetUnderline() const {
  switch (Underline()) {
    case 1: return TVvUnderline::Single;
    case 2: return TVvUnderline::Double;
    case 0x21: return TVvUnderline::SingleAccounting;
    case 0x22: return TVvUnderline::DoubleAccounting;
    default: return TVvUnderline::None;
  }
}

TFontRecord::TFontRecord(std::int32_t id, const TBytes& body) {
  // The fixed fields, the name's count and its options byte.
  if (body.size() < std::size_t(TFontDat::StaticLength + 2)) XlsMessages::ThrowException(14);
  const TFontDat dat(body);
  // The name is read through a raw record starting after the 14 fixed bytes. Create's first
  // argument 1 reads an 8-bit character count, unlike the 16-bit count FORMAT uses. Scheme is not
  // in the body, so it keeps None.
  TxBaseRecord raw(id, body);
  TxBaseRecord* reader = &raw;
  std::int32_t position = TFontDat::StaticLength;
  Name = TExcelString::Create(1, reader, position, false).Data;
  Size20 = dat.Height();
  Color = TExcelColor::FromBiff8ColorIndex(dat.ColorIndex());
  Style = dat.GetStyle();
  Underline = dat.GetUnderline();
  Family = dat.Family();
  CharSet = dat.CharSet();
  Reserved1 = dat.Reserved1();
  Reserved = dat.Reserved();
}

// A record made with reusable false is never entered in the list's lookup, so AddFont never
// returns it.
TFontRecord::TFontRecord(const TVvFont& font, bool reusable)
    : Name(font.Name),
      Size20(font.Size20),
      Color(font.Color),
      Style(font.Style),
      Underline(font.Underline),
      Family(font.Family),
      CharSet(font.CharSet),
      Scheme(font.Scheme),
      Reusable(reusable) {}

TVvFont TFontRecord::VvFont() const {
  return TVvFont::Create(Name, Size20, Color, Style, Underline, Family, CharSet, Scheme);
}

void TFontRecord::SetColor(TFontRecordList& list, const TExcelColor& color) {
  // The lookup is keyed by font value, so an entry made before the change would still point at
  // this record under its old font.
  list.InvalidateCache();
  Color = color;
}

void TFontRecord::SetScheme(TFontRecordList& list, TFontScheme scheme) {
  list.InvalidateCache();
  Scheme = scheme;
}

bool TFontRecord::Equals(const TObject* other) const {
  const auto* o = dynamic_cast<const TFontRecord*>(other);
  // Only the font fields count, so two records that differ only in Reserved or Reusable are equal.
  return o != nullptr && SameFont(*o);
}

std::int32_t TFontRecord::GetHashCode() const { return FontHash(VvFont()); }

std::int32_t TFontRecord::FontHash(const TVvFont& f) {
  return HashCoder::GetHash({HashCoder::Hash(f.Name), f.Size20, f.Color.GetHashCode(), int(f.Style),
                             int(f.Underline), f.Family, f.CharSet, int(f.Scheme)});
}

std::int32_t TFontRecord::TotalSizeNoHeaders() const {
  if (Name.size() > 255) XlsMessages::ThrowException(15);
  // Fourteen fixed bytes, the count byte, the options byte and two bytes per character. For
  // example, "Arial" gives 16 + 10 = 26.
  return 16 + 2 * std::int32_t(Name.size());
}

TBytes TFontRecord::SaveToBiff8(const IFormatWorkbook* workbook) {
  // Size20 is the height in the body's first 16-bit word, so it must fit 0 to 0xFFFF.
  if (Size20 < 0 || Size20 > 0xFFFF) XlsMessages::ThrowException(31, Size20, u"Size20", 0, 0xFFFF);
  const TExcelString name = TExcelString::Create(1, Name, true);
  TBytes body(std::size_t(TFontDat::StaticLength + name.TotalSize()), 0);
  name.CopyToPtr(body, TFontDat::StaticLength);
  Put16(body, 0, std::uint16_t(Size20));
  // Bit 0 comes back from Reserved1, the style bits come from the table, and bit 0x04 is set only
  // for single underline.
  std::uint16_t flags = Reserved1 ? 0x01 : 0;
  for (const auto& [bit, s] : kFlagStyles)
    if (HasStyle(Style, s)) flags |= bit;
  if (Underline == TVvUnderline::Single) flags |= 0x04;
  Put16(body, 2, flags);
  Put16(body, 4, std::uint16_t(Color.GetBiff8ColorIndex(workbook, AutoFont, colorCache_)));
  Put16(body, 6, HasStyle(Style, TVvFontStyles::Bold) ? 700 : 400);
  // Subscript wins when both Subscript and Superscript are set.
  Put16(body, 8, HasStyle(Style, TVvFontStyles::Subscript) ? 2 : HasStyle(Style, TVvFontStyles::Superscript) ? 1 : 0);
  const auto u = std::size_t(Underline);
  body[10] = u < std::size(kUnderlineBytes) ? kUnderlineBytes[u] : 0;
  body[11] = Family;
  body[12] = CharSet;
  body[13] = Reserved;
  return body;
}

void TFontRecord::SaveToStream(IDataStream& writer, TSaveData* saveData, std::int32_t /*row*/) {
  // Without save data, the colour index is found with no workbook.
  const TBytes body = SaveToBiff8(saveData != nullptr ? saveData->ExcelFile : nullptr);
  writer.WriteHeader(Id, std::uint16_t(body.size()));
  writer.Write(body, std::int32_t(body.size()));
}

TBaseRecord* TFontRecord::DoCopyTo(TCoreSheetInfo* /*sheetInfo*/) const {
  auto* copy = static_cast<TFontRecord*>(MemberwiseClone());
  // The copy is marked reusable even when the source was added through AddNotReusableFont.
  copy->Reusable = true;
  return copy;
}

const TFontEqualityComparer* TFontEqualityComparer::Instance() {
  static const TFontEqualityComparer instance;
  return &instance;
}

std::int32_t TFontRecordList::PositionOf(std::int32_t index) const {
  // Index 4 reads position 0, an index above 4 is one position lower, and any result outside the
  // list falls back to 0. For example, 5 maps to 4, and 99 in a list of 10 maps to 0.
  const std::int32_t p = index == 4 ? 0 : (index > 4 ? index - 1 : index);
  return p < 0 || p >= Get_Count() ? 0 : p;
}

void TFontRecordList::BuildLookup() {
  lookup_ = std::make_unique<TuDictionary<TVvFont, std::int32_t>>(Get_Count() + 8, TFontEqualityComparer::Instance());
  // Walking from the last position down means a lower index overwrites a higher one for an equal
  // font. Each font therefore ends mapped to its lowest reusable index.
  for (std::int32_t p = Get_Count() - 1; p >= 0; --p)
    if (const TFontRecord* r = Get_Item(p); r != nullptr && r->Reusable) lookup_->SetItem(r->VvFont(), IndexOfPosition(p));
}

std::int32_t TFontRecordList::AddFont(const TVvFont& font) {
  if (!lookup_) BuildLookup();
  std::int32_t index = 0;
  if (lookup_->TryGetValue(font, index)) return index;
  const std::int32_t p = Get_Count();
  // The new record takes position Count. For example, with 6 records the font gets index
  // IndexOfPosition(6) = 7.
  Add(new TFontRecord(font, true));
  return IndexOfPosition(p);
}

std::int32_t TFontRecordList::AddNotReusableFont(TFontRecord* record) {
  return IndexOfPosition(Add(record));
}

TVvFont TFontRecordList::GetFont(std::int32_t index) const {
  // An empty list yields the default font instead of reading position 0.
  const TFontRecord* record = Get_Count() == 0 ? nullptr : Get_Item(PositionOf(index));
  return record == nullptr ? TVvFont::Create() : record->VvFont();
}

TFontRecord* TFontRecordList::GetFontRecord(std::int32_t index) const { return Get_Item(PositionOf(index)); }

void TFontRecordList::SetFont(std::int32_t index, const TVvFont& font) {
  // Unlike PositionOf, an index outside the list is ignored rather than sent to position 0.
  const std::int32_t p = index > 4 ? index - 1 : index;
  if (index == 4 || p < 0 || p >= Get_Count()) return;
  const TFontRecord* old = Get_Item(p);
  // An emptied slot counts as reusable.
  Set_Item(p, new TFontRecord(font, old == nullptr || old->Reusable));
}

void TFontRecordList::MergeFromPxlFont(TFontRecordList& other) {
  if (other.Get_Count() == 0) return;
  TFontRecord* first = other.Get_Item(0);
  // Each record is taken out of other with NilRecord before this list takes it.
  other.NilRecord(0);
  if (Get_Count() == 0) Add(first);
  else Set_Item(0, first);
  for (std::int32_t i = 1; i < other.Get_Count(); ++i) {
    TFontRecord* r = other.Get_Item(i);
    other.NilRecord(i);
    Add(r);
  }
  // Other's lookup would still name records it no longer holds.
  other.InvalidateCache();
}

void TFontRecordList::OnAdd(TFontRecord* record, std::int32_t index) {
  // With no lookup there is nothing to keep current; it is built in full later. A non-reusable
  // record is never looked up.
  if (!lookup_ || !record->Reusable) return;
  const std::int32_t fontIndex = IndexOfPosition(index);
  std::int32_t present = 0;
  // An existing lower index for the same font is kept, so the lookup keeps returning the lowest
  // one.
  if (!lookup_->TryGetValue(record->VvFont(), present) || present > fontIndex)
    lookup_->SetItem(record->VvFont(), fontIndex);
}

void TFontRecordList::OnDelete(TFontRecord* record, std::int32_t index) {
  std::int32_t present = 0;
  // The lookup is dropped only when it names this record's index. Rebuilding it then finds any
  // other equal font at a higher index.
  if (lookup_ && lookup_->TryGetValue(record->VvFont(), present) && present == IndexOfPosition(index)) lookup_.reset();
}

void TFontRecordList::Delete(std::int32_t index) {
  // Deleting shifts later positions, so every index held in the lookup after this one would be off
  // by one.
  lookup_.reset();
  TBaseRecordList::Delete(index);
}

void TFontRecordList::Clear() {
  lookup_.reset();
  TBaseRecordList::Clear();
}

void TFontRecordList::SaveToStream(IDataStream& writer, TSaveData* saveData, std::int32_t row) {
  // Fonts are checked only when saving, so the list may hold more than MaxBiff8Fonts until then.
  if (Get_Count() > MaxBiff8Fonts) XlsMessages::ThrowException(1, Get_Count(), MaxBiff8Fonts);
  TBaseRecordList::SaveToStream(writer, saveData, row);
}

}  // namespace vv
