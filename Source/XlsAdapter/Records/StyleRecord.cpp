/*
 * Reads and writes named styles and keeps the workbook's list of them. A STYLE is read from its
 * BIFF8 body and may later be completed by a matching STYLEEXT through AddStyleEx. It is written
 * back as STYLE, followed by STYLEEXT when its id is above 9 or it carries XF properties. The list
 * holds each record in two places: the base list, binary-searched in name order, and a case-folded
 * name dictionary that OnAdd, OnDelete and RenameStyle keep in step. normal_ follows the record on
 * XF 0.
 */
#include "Source/XlsAdapter/Records/StyleRecord.h"

#include "Source/Core/Formats/BuiltInStyles.h"
#include "Source/Core/StringComparers.h"
#include "Source/Core/VvMessages.h"
#include "Source/XlsAdapter/Biff8Utils.h"
#include "Source/XlsAdapter/DataStream.h"
#include "Source/XlsAdapter/ExcelString.h"
#include "Source/XlsAdapter/Records/XFRecordList.h"
#include "Source/XlsAdapter/SaveData.h"
#include "Source/XlsAdapter/XlsMessages.h"

namespace vv {

namespace {

// StyleBodySize and SaveToStream both build the name through this, so the size counted matches the
// bytes written.
TExcelString Biff8Name(const std::u16string& name) { return TExcelString::Create(2, name); }

// Little-endian, low byte first: 0x1234 is stored as 0x34 then 0x12.
void PutWord(TBytes& bytes, std::size_t at, std::int32_t value) {
  bytes[at] = static_cast<std::uint8_t>(value);
  bytes[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

}  // namespace

TStyleExRecord::TStyleExRecord(TBytes body) : TClonable(RecordId, std::move(body)) {
  // 18 bytes are needed to reach the name length word at byte 16.
  if (Get_DataSize() < 18) XlsMessages::ThrowException(14);
  flags_ = Data[12];
  category_ = Data[13];
  builtInId_ = Data[14];
  const std::int32_t chars = GetWord(16);
  // The name is 2 bytes per character with no flag byte. For 5 characters it ends at 18+10 = 28,
  // and every byte after that is kept as XF properties.
  const std::int32_t end = 18 + 2 * chars;
  if (end > Get_DataSize()) XlsMessages::ThrowException(14);
  for (std::int32_t i = 0; i < chars; ++i) name_.push_back(static_cast<char16_t>(GetWord(18 + 2 * i)));
  xfProps_.assign(Data.begin() + end, Data.end());
}

TStyleRecord::TStyleRecord(std::u16string name, std::int32_t xf, std::int32_t builtInId, std::int32_t level,
                           bool hidden, bool customBuiltIn, std::int32_t category)
    : Category(category), XF(xf), BuiltInId(builtInId), Level(level), Hidden(hidden), CustomBuiltIn(customBuiltIn),
      name_(ValidateName(name, true)) {}

TStyleRecord::TStyleRecord(const TBytes& body, const TBiff8XFMap* xfMap) {
  TxBaseRecord raw(RecordId, body);
  const std::int32_t word = raw.GetWord(0);
  // The low 12 bits hold the XF index, and bit 15 selects the built-in form.
  XF = word & 0x0FFF;
  // Without a map the index is kept as loaded.
  if (xfMap != nullptr) XF = xfMap->GetStyleXF2007(XF);
  if ((word & 0x8000) != 0) {
    if (raw.Get_DataSize() < 4) XlsMessages::ThrowException(14);
    BuiltInId = body[2];
    // A level byte of 255 means no level and is stored as -1.
    Level = body[3] == 255 ? -1 : body[3];
    name_ = TBuiltInStyles::GetName(BuiltInId, Level);
  } else {
    TxBaseRecord* record = &raw;
    std::int32_t position = 2;
    // A user-defined name is read as a BIFF8 string starting at byte 2.
    name_ = TExcelString::Create(2, record, position, false).Data;
  }
}

TStyleRecord* TStyleRecord::CreateBuiltIn(std::int32_t id, std::int32_t xf, std::int32_t level) {
  // Only row-level and column-level styles keep a level; every other id is named and stored with
  // -1.
  if (id != TBuiltInStyles::RowLevel && id != TBuiltInStyles::ColLevel) level = -1;
  return new TStyleRecord(TBuiltInStyles::GetName(id, level), xf, id, level, false, false,
                          TBuiltInStyles::GetCategory(id));
}

TStyleRecord* TStyleRecord::CreateUserDefined(const std::u16string& name, std::int32_t xf, std::int32_t category) {
  return new TStyleRecord(name, xf, -1, -1, false, false, category);
}

std::u16string TStyleRecord::ValidateName(const std::u16string& name, bool raise) {
  // Returning empty text without raising lets GetStyle treat an invalid name as unknown.
  if (name.empty()) {
    if (raise) TVvMessages::ThrowException(153);
    return {};
  }
  if (name.size() > MaxNameLength) {
    if (raise) TVvMessages::ThrowException(154, MaxNameLength);
    return {};
  }
  return name;
}

void TStyleRecord::AddStyleEx(const TStyleExRecord& styleEx) {
  Hidden = styleEx.Hidden();
  CustomBuiltIn = styleEx.CustomBuiltIn();
  Category = styleEx.Category();
  // The id is kept only when the STYLEEXT flags the style built-in; otherwise the style becomes
  // user-defined.
  BuiltInId = styleEx.BuiltIn() ? styleEx.BuiltInId() : -1;
  XFProps = styleEx.XFProps();
}

TBaseRecord* TStyleRecord::DoCopyTo(TCoreSheetInfo* /*sheetInfo*/) const { return MemberwiseClone(); }

std::int32_t TStyleRecord::StyleBodySize() const {
  // Built-in ids 0 to 9 fit the 4-byte form; every other style needs the 2-byte XF word plus its
  // name string.
  return Get_IsBiff8BuiltIn() ? 4 : 2 + Biff8Name(name_).TotalSize();
}

std::int32_t TStyleRecord::StyleExBodySize() const {
  // 18 fixed bytes, 2 per name character, then the XF properties or 4 bytes when there are none. A
  // 6-character name with no properties gives 18+12+4 = 34.
  return 18 + 2 * static_cast<std::int32_t>(name_.size()) + (XFProps.empty() ? 4 : static_cast<std::int32_t>(XFProps.size()));
}

std::int32_t TStyleRecord::TotalSizeNoHeaders() const {
  if (NotWritten) return 0;
  // Adds the STYLEEXT body and its 4-byte header when needed; the STYLE header is added by
  // TotalSize.
  return StyleBodySize() + (Get_NeedsStyleEx() ? 4 + StyleExBodySize() : 0);
}

void TStyleRecord::SaveToStream(IDataStream& writer, TSaveData* saveData, std::int32_t /*row*/) {
  if (NotWritten) return;
  // XF is a style-XF position and must index the save context's table; any other case raises
  // adapter message 0.
  if (saveData == nullptr || XF < 0 || XF >= static_cast<std::int32_t>(saveData->StyleXFPositions.size()))
    XlsMessages::ThrowException(0);
  const std::int32_t ixfe = saveData->StyleXFPositions[static_cast<std::size_t>(XF)];
  Biff8Utils::CheckXF(ixfe);
  TBytes body(static_cast<std::size_t>(StyleBodySize()));
  if (Get_IsBiff8BuiltIn()) {
    // Bit 15 marks the built-in form, matching what the loading constructor tests.
    PutWord(body, 0, ixfe | 0x8000);
    body[2] = static_cast<std::uint8_t>(BuiltInId);
    // Only ids 1 and 2 carry a level, and a level of -1 still writes 255.
    body[3] = static_cast<std::uint8_t>(BuiltInId == 1 || BuiltInId == 2 ? Get_iLevelBiff8() : 255);
  } else {
    PutWord(body, 0, ixfe);
    Biff8Name(name_).CopyToPtr(body, 2);
  }
  writer.WriteHeader(RecordId, static_cast<std::uint16_t>(body.size()));
  writer.Write(body, static_cast<std::int32_t>(body.size()));
  // STYLEEXT is written directly after its STYLE.
  if (Get_NeedsStyleEx()) SaveStyleEx(writer);
}

void TStyleRecord::SaveStyleEx(IDataStream& writer) const {
  TBytes body(static_cast<std::size_t>(StyleExBodySize()));
  // The first of the 12 header bytes repeats the record id; bytes 2 to 11 stay zero.
  PutWord(body, 0, TStyleExRecord::RecordId);
  // The same three flag bits that TStyleExRecord reads back: 1 built-in, 2 hidden, 4 custom
  // built-in.
  body[12] = static_cast<std::uint8_t>((IsBuiltInStyle() ? 1 : 0) | (Hidden ? 2 : 0) | (CustomBuiltIn ? 4 : 0));
  body[13] = static_cast<std::uint8_t>(Category);
  // A user-defined style writes 0xFF as its id.
  body[14] = static_cast<std::uint8_t>(IsBuiltInStyle() ? BuiltInId : 0xFF);
  body[15] = static_cast<std::uint8_t>(Get_iLevelBiff8());
  PutWord(body, 16, static_cast<std::int32_t>(name_.size()));
  std::size_t at = 18;
  for (char16_t c : name_) {
    PutWord(body, at, c);
    at += 2;
  }
  // With no properties, the 4 trailing bytes counted by StyleExBodySize stay zero.
  std::copy(XFProps.begin(), XFProps.end(), body.begin() + static_cast<std::ptrdiff_t>(at));
  writer.WriteHeader(TStyleExRecord::RecordId, static_cast<std::uint16_t>(body.size()));
  writer.Write(body, static_cast<std::int32_t>(body.size()));
}

std::int32_t TStyleRecord::CompareTo(const TBaseRecord* other) const {
  const auto* style = dynamic_cast<const TStyleRecord*>(other);
  if (style == nullptr) return 1;
  return CompareTextAscii(name_, style->name_);
}

TStyleRecordList::TStyleRecordList() : byName_(StringComparer::OrdinalIgnoreCase()) {}

void TStyleRecordList::OnAdd(TStyleRecord* record, std::int32_t /*index*/) {
  // Any record on XF 0 becomes Normal, and a later one replaces an earlier one.
  if (record->XF == 0) normal_ = record;
  byName_.SetItem(record->Name(), record);
}

void TStyleRecordList::OnDelete(TStyleRecord* record, std::int32_t /*index*/) {
  if (record == normal_) normal_ = nullptr;
  TStyleRecord* mapped;
  // Removed only while the name still maps to this record, so a mapping that now points at another
  // record is left alone.
  if (byName_.TryGetValue(record->Name(), mapped) && mapped == record) byName_.Remove(record->Name());
}

bool TStyleRecordList::FindStyle(const std::u16string& name, TStyleRecord*& record) const {
  if (Find(name, record)) return true;
  // A built-in name between blanks is that style, as SetStyle keeps it. An empty name is none.
  std::int32_t level = 0;
  // An empty name skips the built-in lookup; a negative id means the name is not built-in.
  const std::int32_t id = name.empty() ? -1 : TBuiltInStyles::GetIdAndLevel(name, level);
  return id >= 0 && Find(TBuiltInStyles::GetName(id, level), record);
}

std::int32_t TStyleRecordList::GetStyle(const std::u16string& name) const {
  // An invalid name gives -1 here instead of raising.
  if (TStyleRecord::ValidateName(name, false).empty()) return -1;
  TStyleRecord* r;
  return FindStyle(name, r) ? r->XF : -1;
}

std::int32_t TStyleRecordList::GetStyle(std::int32_t index) const {
  if (index < 0 || index >= Count()) TVvMessages::ThrowException(155, index);
  return GetItem(index)->XF;
}

std::u16string TStyleRecordList::GetStyleName(std::int32_t index) const {
  if (index < 0 || index >= Count()) TVvMessages::ThrowException(155, index);
  return GetItem(index)->Name();
}

std::u16string TStyleRecordList::GetStyleNameFromXF(std::int32_t xf) const {
  // Normal answers XF 0 directly; other XFs are scanned from the end, so the last style on a
  // shared XF wins.
  if (xf == 0) return normal_ != nullptr ? normal_->Name() : std::u16string();
  for (std::int32_t i = Count() - 1; i >= 0; --i)
    if (GetItem(i)->XF == xf) return GetItem(i)->Name();
  return {};
}

std::int32_t TStyleRecordList::Search(const std::u16string& name) {
  // Sorts first when needed, because the loop below assumes name order under CompareTextAscii.
  SortOptional();
  std::int32_t lo = 0, hi = Count() - 1;
  while (lo <= hi) {
    const std::int32_t mid = lo + (hi - lo) / 2;
    const int c = CompareTextAscii(GetItem(mid)->Name(), name);
    if (c == 0) return mid;
    if (c < 0) lo = mid + 1;
    else hi = mid - 1;
  }
  // A miss returns a negative value whose complement is the insertion point: lo 3 returns -4.
  return ~lo;
}

void TStyleRecordList::SetStyle(const std::u16string& name, std::int32_t xf) {
  TStyleRecord::ValidateName(name, true);
  std::int32_t at = Search(name);
  std::int32_t level = 0;
  // An exact match is used as it is; only a missing name is tried as a built-in name.
  const std::int32_t id = at >= 0 ? -1 : TBuiltInStyles::GetIdAndLevel(name, level);
  // A built-in name given between blanks is that style under its own name and in its place.
  if (id >= 0) at = Search(TBuiltInStyles::GetName(id, level));
  if (at >= 0) {
    TStyleRecord* r = GetItem(at);
    r->XF = xf;
    // A new XF drops the old STYLEEXT properties and makes a placeholder from AddBiff8Outlines
    // writable again.
    r->XFProps.clear();
    r->NotWritten = false;
    if (xf == 0) normal_ = r;
    return;
  }
  // Inserting at the complemented search point keeps the list in name order.
  Insert(~at, id >= 0 ? TStyleRecord::CreateBuiltIn(id, xf, level) : TStyleRecord::CreateUserDefined(name, xf, 0));
}

void TStyleRecordList::RenameStyle(const std::u16string& oldName, const std::u16string& newName) {
  TStyleRecord::ValidateName(oldName, true);
  TStyleRecord::ValidateName(newName, true);
  TStyleRecord* r;
  // Every check comes before any change, so a failure leaves the list and the dictionary as they
  // were.
  if (Find(newName, r)) TVvMessages::ThrowException(156, newName);
  if (!Find(oldName, r)) TVvMessages::ThrowException(155, oldName);
  std::int32_t level;
  // A built-in name can be neither given nor taken away by a rename.
  if (TBuiltInStyles::GetIdAndLevel(newName, level) >= 0) TVvMessages::ThrowException(157, newName);
  if (r->IsBuiltInStyle()) TVvMessages::ThrowException(157, oldName);
  // The dictionary key must follow the new name. Clearing sorted_ makes the next Search sort
  // again, since the record may have moved in name order.
  byName_.Remove(r->Name());
  r->Set_Name(newName);
  byName_.SetItem(newName, r);
  sorted_ = false;  // the list is searched in name order
}

void TStyleRecordList::DeleteStyle(const std::u16string& name, TXFRecordList* cellXFs) {
  TStyleRecord::ValidateName(name, true);
  const std::int32_t at = Search(name);
  if (at < 0) TVvMessages::ThrowException(155, name);
  const TStyleRecord* r = GetItem(at);
  if (r->IsBuiltInStyle()) TVvMessages::ThrowException(158, name);
  const std::int32_t xf = r->XF;
  Delete(at);
  // The XF is copied before Delete, and the record is not touched after it.
  if (cellXFs != nullptr) cellXFs->UpdateChangedStyleInCellXF(xf, nullptr, true);
}

void TStyleRecordList::AddStyleEx(const TStyleExRecord& styleEx) {
  for (std::int32_t i = 0; i < Count(); ++i)
    if (GetItem(i)->Name() == styleEx.Name()) {
      GetItem(i)->AddStyleEx(styleEx);
      return;
    }
}

void TStyleRecordList::AddBiff8Outlines() {
  // Odd i gives row levels and even i column levels, with levels 0 to 6; i 5 gives a row-level
  // style of level 2 on style XF 5.
  for (std::int32_t i = 1; i <= 14; ++i) {
    const std::int32_t id = i % 2 == 1 ? TBuiltInStyles::RowLevel : TBuiltInStyles::ColLevel;
    const std::int32_t level = (i - 1) / 2;
    // A style already present keeps its own XF.
    if (GetStyle(TBuiltInStyles::GetName(id, level)) >= 0) continue;
    TStyleRecord* r = TStyleRecord::CreateBuiltIn(id, i, level);
    // NotWritten keeps the placeholder out of the file until SetStyle points it at an XF.
    r->NotWritten = true;
    Add(r);
  }
}

}  // namespace vv
