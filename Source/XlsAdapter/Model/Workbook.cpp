/*
 * Loads a workbook from a BIFF8 record stream one section at a time. It saves the workbook whole
 * or as a range of one sheet, and keeps the sheet list in step with the globals' bound-sheet
 * records when sheets are inserted, deleted or cleared. Loading reads the globals and sheet
 * sections until the announced sheet count is reached. A virtual reader can hand sheets to the
 * caller instead of keeping them. Saving first settles the theme, code names, styles and
 * visibility, then gives each bound sheet its stream offset from the sizes, and only then writes.
 */
#include "Source/XlsAdapter/Model/Workbook.h"

#include <algorithm>
#include <limits>
#include <map>
#include <set>

#include "Source/Core/FormatWorkbook.h"
#include "Source/Core/StringComparers.h"
#include "Source/Core/SysExceptions.h"
#include "Source/XlsAdapter/BaseRecordLoader.h"
#include "Source/XlsAdapter/Biff8/BinRecordLoader.h"
#include "Source/XlsAdapter/Model/RawSheet.h"
#include "Source/XlsAdapter/Model/SheetInfo.h"
#include "Source/XlsAdapter/Model/VirtualReader.h"
#include "Source/XlsAdapter/Model/WorkSheet.h"
#include "Source/XlsAdapter/Records/SSTEntry.h"
#include "Source/XlsAdapter/Records/XFRecord.h"
#include "Source/XlsAdapter/XlsMessages.h"

namespace vv {
namespace {

// The largest sheet count a stopped virtual read will fill in with empty sheets.
constexpr std::int32_t MaxSheets = 65531;

std::int64_t CheckedAdd(std::int64_t a, std::int64_t b) {
  // Raises EIntOverflow when a + b would pass the int64 maximum, for example a = max - 1 and b =
  // 2.
  if (b > std::numeric_limits<std::int64_t>::max() - a) throw EIntOverflow(u"Integer overflow");
  return a + b;
}

// Cell formats of one workbook given the equal formats of another, each looked up once.
class TCellFormatMap {
 public:
  TCellFormatMap(TWorkbookGlobals& from, TWorkbookGlobals& to) : from_(from), to_(to) {}

  std::int32_t Map(std::int32_t xf) {
    if (xf < 0) return xf;
    // try_emplace puts in a 0 placeholder only for an unseen format, which is then filled, so each
    // source format is added to the destination at most once per map.
    auto [entry, added] = map_.try_emplace(xf, 0);
    // A format index past the source's list falls back to the source's format 0.
    if (added) entry->second = Add(xf < from_.CellXF.Get_Count() ? xf : 0);
    return entry->second;
  }

 private:
  std::int32_t Add(std::int32_t xf) {
    // The source format is rebuilt from its description as a new record of the destination, and
    // the index AddCellFormat gives back becomes the mapped format.
    return to_.CellXF.AddCellFormat(
        std::make_unique<TXFRecord>(from_.CellXF.Get_Item(xf)->VvFormat(from_), false, to_, true));
  }

  TWorkbookGlobals& from_;
  TWorkbookGlobals& to_;
  std::map<std::int32_t, std::int32_t> map_;
};

// The decimal digits text + 1.
std::u16string Increment(std::u16string digits) {
  // The carry runs from the last digit: "199" gives "200", and an all-nines text grows by one
  // digit, so "99" gives "100".
  for (std::size_t i = digits.size(); i-- > 0;) {
    if (digits[i] != u'9') {
      ++digits[i];
      return digits;
    }
    digits[i] = u'0';
  }
  digits.insert(digits.begin(), u'1');
  return digits;
}

// A code name from the sheet name's base and trailing digits that none of used has (in upper
// case); the winner joins used.
std::u16string UniqueCodeName(const std::u16string& sheetName, std::set<std::u16string>& used) {
  // The trailing digits are split off: "Sheet12" gives the base "Sheet" and the digits "12".
  std::size_t split = sheetName.size();
  while (split > 0 && sheetName[split - 1] >= u'0' && sheetName[split - 1] <= u'9') --split;
  const std::u16string base = sheetName.substr(0, split);
  const std::u16string upperBase = UpperCaseAscii(base);
  std::u16string digits = sheetName.substr(split);
  // Leading zeros are stripped for counting, and no digits or only zeros count from "0": "Data007"
  // counts on from "7".
  std::u16string number = digits.substr(std::min(digits.find_first_not_of(u'0'), digits.size()));
  if (number.empty()) number.push_back(u'0');
  // The sheet name's own digits are tried first, then later numbers: "Sheet1" with "SHEET1" taken
  // becomes "Sheet2", and "Data" with "DATA" taken becomes "Data1".
  while (used.count(upperBase + digits) != 0) {
    number = Increment(number);
    digits = number;
  }
  // The set keeps upper-case names, so clashes are found regardless of the case of A to Z.
  used.insert(upperBase + digits);
  return base + digits;
}

}  // namespace

void TWorkbook::LoadFromStream(TBinRecordLoader& loader) {
  Loaded = false;
  // A styles part reserves its first two fills; the loaded formats' fills come after them.
  Globals->Patterns.EnsureRequiredFills();
  Globals->InitBiff8X();
  // The loader borrows the globals' XFMap only during LoadSections; the failure path and the
  // normal path both clear it before DestroyBiff8X.
  loader.XFMap = Globals->XFMap.get();
  try {
    LoadSections(loader);
  } catch (...) {
    loader.XFMap = nullptr;
    Globals->DestroyBiff8X();
    throw;
  }
  loader.XFMap = nullptr;
  Globals->DestroyBiff8X();
  Loaded = true;
}

void TWorkbook::LoadSections(TBinRecordLoader& loader) {
  loader.ReadHeader();
  std::vector<std::u16string> names;  // of the sheets a virtual read chooses from
  // The loop ends at the end of the stream or at a header id of 0.
  while (!loader.Get_Eof() && loader.HeaderId() != 0) {
    const std::uint16_t id = loader.HeaderId();
    std::unique_ptr<TBOFRecord> bof(loader.LoadBOFRecord());
    if (bof) {
      // With a virtual reader, sheet sections go through LoadVirtualSection, and false means
      // reading stops; the globals section is always loaded normally.
      if (loader.VirtualReader != nullptr && bof->Get_BOFType() != BOFWorkbookGlobals) {
        if (!LoadVirtualSection(loader, std::move(bof), names)) break;
      } else {
        LoadSection(loader, std::move(bof));
        if (loader.VirtualReader != nullptr) {
          // The names are taken right after the globals load, when the bound sheets are known, and
          // the start event is raised there.
          names = SheetNames();
          loader.VirtualReader->Start(names);
        }
      }
      // Loading ends once the sheets reach the count the globals announced; an announced count of
      // 0 reads to the end of the stream.
      const std::int32_t announced = Globals->Get_SheetCount();
      if (announced > 0 && Sheets.Get_Count() >= announced) break;
    } else if (id != TEOFRecord::RecordId) {
      XlsMessages::ThrowException(4);
    }
  }
  if (Globals->BOF == nullptr) XlsMessages::ThrowException(4);  // no workbook globals
  // After loading, the SST's index data is cleared and every sheet drops its empty row records.
  Globals->SST.ClearIndexData();
  for (std::int32_t i = 0; i < Sheets.Get_Count(); ++i) Sheets.Get_Item(i)->DeleteEmptyRowRecords();
}

std::vector<std::u16string> TWorkbook::SheetNames() const {
  std::vector<std::u16string> names;
  for (std::int32_t i = 0; i < Globals->Get_SheetCount(); ++i) names.push_back(Globals->GetSheetName(i));
  return names;
}

bool TWorkbook::LoadVirtualSection(TBinRecordLoader& loader, std::unique_ptr<TBOFRecord> bof,
                                   const std::vector<std::u16string>& names) {
  TVirtualReader& reader = *loader.VirtualReader;
  // The sheets kept so far number exactly the sections before this one, so the count is this
  // section's index.
  const std::int32_t index = Sheets.Get_Count();
  switch (reader.MoveToSheet(index, names)) {
    case TVirtualReader::TNext::Stop:
      // The sheets left unread are made from the BOUNDSHEET count alone: more than a workbook
      // can hold is a damaged file, not thousands of empty sheets.
      if (Globals->Get_SheetCount() > MaxSheets) XlsMessages::ThrowException(4);
      // The rest is filled with empty worksheets, so Sheets matches the bound-sheet records.
      AddEmptySheets(Globals->Get_SheetCount());
      return false;
    case TVirtualReader::TNext::Skip: {
      // A skipped section must still be read through to reach the next one; it is parsed into a
      // local raw sheet that is thrown away, and one empty worksheet takes its place.
      TRawSheet skipped(Globals.get(), TSheetType::Worksheet);
      skipped.LoadFromStream(loader, std::move(bof));
      AddEmptySheets(index + 1);
      return true;
    }
    case TVirtualReader::TNext::Read:
      break;
  }
  LoadSection(loader, std::move(bof));
  TSheet& sheet = *Sheets.Get_Item(index);
  reader.ReadSheet(index, sheet.Cells, Globals->Owner);
  // The kept sheet loses its cells once the handler has seen them.
  sheet.Cells.Clear();
  return true;
}

void TWorkbook::LoadSection(TBinRecordLoader& loader, std::unique_ptr<TBOFRecord> bof) {
  // The loader is told this section's sheet index before the section loads.
  loader.CurrentSheetIndex = Sheets.Get_Count();
  switch (bof->Get_BOFType()) {
    case BOFWorkbookGlobals:
      Globals->LoadFromStream(loader, std::move(bof));
      Loaded = true;
      return;
    case BOFWorksheet: {
      TSheet* sheet = Sheets.Get_Item(Sheets.Add(new TWorkSheet(Globals.get())));
      sheet->LoadFromStream(loader, std::move(bof));
      return;
    }
    case BOFChart:
    case BOFMacroSheet:
    default: {
      // Charts and macro sheets, and any unknown kind counted as a worksheet, are kept as raw
      // sheets of that type.
      const TSheetType type = bof->Get_BOFType() == BOFChart      ? TSheetType::Chart
                              : bof->Get_BOFType() == BOFMacroSheet ? TSheetType::Macro
                                                                    : TSheetType::Worksheet;
      TSheet* sheet = Sheets.Get_Item(Sheets.Add(new TRawSheet(Globals.get(), type)));
      sheet->LoadFromStream(loader, std::move(bof));
      return;
    }
  }
}

void TWorkbook::PrepareToSave(IThemePackageWriter* themeWriter) {
  PrepareRecords(themeWriter);
  FixSheetVisible();
}

void TWorkbook::PrepareRecords(IThemePackageWriter* themeWriter) {
  FixTheme(themeWriter);
  FixCodeNames();
  Globals->StyleList.SortOptional();
  for (std::int32_t i = 0; i < Sheets.Get_Count(); ++i) Sheets.Get_Item(i)->DeleteEmptyRowRecords();
}

void TWorkbook::FixTheme(IThemePackageWriter* themeWriter) { Globals->Theme->CalcData(Globals->Owner, themeWriter); }

void TWorkbook::FixSheetVisible() {
  TBoundSheetRecordList& bound = Globals->BoundSheets.BoundSheets;
  std::int32_t firstVisible = -1;
  // The walk runs from last to first, so firstVisible ends as the lowest visible index; a selected
  // sheet that is not visible raises adapter message 41, and no visible sheet raises 42.
  for (std::int32_t i = bound.Get_Count() - 1; i >= 0; --i) {
    if (bound.GetSheetVisible(i) == TXlsSheetVisible::Visible) {
      firstVisible = i;
    } else if (i < Sheets.Get_Count() && Sheets.Get_Item(i)->Window.Window2 &&
               Sheets.Get_Item(i)->Window.Window2->Get_Selected()) {
      XlsMessages::ThrowException(41);
    }
  }
  if (firstVisible < 0) XlsMessages::ThrowException(42);
  TWindow1Record& window = *Globals->Window1.front();
  const std::int32_t tab = window.Get_FirstSheetVisible();
  // The window's first visible tab is kept when it points at a visible sheet; otherwise it becomes
  // the lowest visible sheet.
  if (tab < 0 || tab >= bound.Get_Count() || bound.GetSheetVisible(tab) != TXlsSheetVisible::Visible)
    window.Set_FirstSheetVisible(firstVisible);
}

void TWorkbook::FixBoundSheetsOffset(const TSaveData* saveData) {
  Globals->SST.FixRefs();
  // Sheet i starts after the globals and all earlier sheets: with globals of 1000 bytes and sheets
  // of 300 and 500, the offsets are 1000 and 1300.
  std::int64_t offset = Globals->TotalSize(saveData);
  // The bound-sheet records and the sheets must agree in number, or adapter message 4 is raised.
  if (Globals->Get_SheetCount() != Sheets.Get_Count()) XlsMessages::ThrowException(4);
  for (std::int32_t i = 0; i < Sheets.Get_Count(); ++i) {
    Globals->SheetSetOffset(i, offset);
    offset = CheckedAdd(offset, Sheets.Get_Item(i)->TotalSize(saveData));
  }
}

std::int64_t TWorkbook::TotalSize(const TSaveData* saveData) {
  std::int64_t size = Globals->TotalSize(saveData);
  for (std::int32_t i = 0; i < Sheets.Get_Count(); ++i) size = CheckedAdd(size, Sheets.Get_Item(i)->TotalSize(saveData));
  return size;
}

void TWorkbook::SaveToStream(IDataStream& writer, TSaveData* saveData, IThemePackageWriter* themeWriter) {
  PrepareToSave(themeWriter);
  FixBoundSheetsOffset(saveData);
  // The globals are written before the sheets, in the same order the offsets were worked out.
  Globals->SaveToStream(writer, saveData);
  Sheets.SaveToStream(writer, saveData);
}

void TWorkbook::CheckSheetToSave(std::int32_t sheetIndex) const {
  if (sheetIndex < 0 || sheetIndex >= Sheets.Get_Count())
    XlsMessages::ThrowException(34, sheetIndex, 0, Sheets.Get_Count() - 1);
  if (Globals->Get_SheetCount() != Sheets.Get_Count()) XlsMessages::ThrowException(4);
}

void TWorkbook::FixRangeBoundSheetsOffset(const TSaveData* saveData, std::int32_t sheetIndex,
                                          const TXlsCellRange& range) {
  CheckSheetToSave(sheetIndex);
  Globals->SST.FixRefs();
  // The single sheet is written straight after the globals for the range, so its offset is their
  // size.
  Globals->SheetSetOffset(sheetIndex, Globals->TotalRangeSize(saveData, range, sheetIndex));
}

std::int64_t TWorkbook::TotalRangeSize(const TSaveData* saveData, std::int32_t sheetIndex, const TXlsCellRange& range) {
  CheckSheetToSave(sheetIndex);
  return CheckedAdd(Globals->TotalRangeSize(saveData, range, sheetIndex),
                    Sheets.Get_Item(sheetIndex)->TotalRangeSize(saveData, range, sheetIndex));
}

void TWorkbook::SaveRangeToStream(IDataStream& writer, TSaveData* saveData, std::int32_t sheetIndex,
                                  const TXlsCellRange& range, IThemePackageWriter* themeWriter) {
  CheckSheetToSave(sheetIndex);
  // A range save uses PrepareRecords only, so the visibility checks of FixSheetVisible are not
  // run.
  PrepareRecords(themeWriter);
  FixRangeBoundSheetsOffset(saveData, sheetIndex, range);
  Globals->SaveRangeToStream(writer, saveData, range, sheetIndex);
  Sheets.Get_Item(sheetIndex)->SaveRangeToStream(writer, saveData, range, sheetIndex);
}

bool TWorkbook::FindSheet(const std::u16string& name, std::int32_t& index) const {
  // The name list finds names regardless of case and gives -1 for a missing one.
  index = Globals->BoundSheets.SheetNames.Get_Item(name);
  return index >= 0;
}

void TWorkbook::FixCodeNames() {
  // Code names are filled in only for a workbook with macros.
  if (!Globals->Get_HasMacro()) return;
  std::set<std::u16string> used;
  // The workbook's code name and every sheet's existing code name are reserved first, so the
  // generated names avoid them.
  if (const std::u16string name = Globals->Get_CodeName(); !name.empty()) used.insert(UpperCaseAscii(name));
  for (std::int32_t i = 0; i < Sheets.Get_Count(); ++i)
    if (const std::u16string name = Sheets.Get_Item(i)->Get_CodeName(); !name.empty())
      used.insert(UpperCaseAscii(name));
  for (std::int32_t i = 0; i < Sheets.Get_Count(); ++i) {
    TSheet& sheet = *Sheets.Get_Item(i);
    // Only blank code names are filled, each from its sheet's name: "Sheet3" with "SHEET3" taken
    // gets "Sheet4".
    if (sheet.Get_CodeName().empty()) sheet.Set_CodeName(UniqueCodeName(Globals->GetSheetName(i), used));
  }
}

void TWorkbook::Set_ActiveSheet(std::int32_t sheet) {
  // The lookup comes first, so a bad index raises before any sheet is unselected.
  TSheet* active = Sheets.Get_Item(sheet);
  for (std::int32_t i = 0; i < Sheets.Get_Count(); ++i) Sheets.Get_Item(i)->Set_Selected(false);
  Globals->SetFirstSheetVisible(0);
  Globals->Set_ActiveSheet(sheet);
  active->Set_Selected(true);
}

bool TWorkbook::IsWorkSheet(std::int32_t sheet) const {
  return dynamic_cast<const TWorkSheet*>(Sheets.Get_Item(sheet)) != nullptr;
}

TWorkSheet& TWorkbook::WorkSheets(std::int32_t sheet) const {
  auto* result = dynamic_cast<TWorkSheet*>(Sheets.Get_Item(sheet));
  if (result == nullptr) XlsMessages::ThrowException(0);
  return *result;
}

std::unique_ptr<TSheet> TWorkbook::NewWorkSheet() {
  // The template sheet shares this workbook's SST and owner, and the 2003 template is always used.
  TRecordLoaderContext context;
  context.SST = &Globals->SST;
  context.OwnerFile = Globals->Owner;
  if (Globals->Owner != nullptr) context.XFExtMode = Globals->Owner->Get_XFExtMode();
  return TWorkSheet::CreateFromData(Globals.get(), context, TExcelFileFormat::v2003);
}

void TWorkbook::InsertSheets(bool /*copyNames*/, std::int32_t copyFrom, std::int32_t insertBefore, std::int32_t count,
                             TWorkbook* sourceWorkbook) {
  // Another workbook is the source only when one is given and a sheet is copied; copyFrom -1 asks
  // for new empty sheets.
  TWorkbook& source = sourceWorkbook != nullptr && copyFrom != -1 ? *sourceWorkbook : *this;
  const std::int32_t sourceCount = source.Sheets.Get_Count();
  if (copyFrom < -1 || copyFrom >= sourceCount) XlsMessages::ThrowException(34, copyFrom, -1, sourceCount - 1);
  if (insertBefore < 0 || insertBefore > Sheets.Get_Count())
    XlsMessages::ThrowException(34, insertBefore, 0, Sheets.Get_Count());
  if (count <= 0) return;
  const bool copying = copyFrom >= 0;
  const bool otherWorkbook = &source != this;
  // Within one workbook, inserting at or before the source moves the source back by count: copying
  // sheet 2 with count 3 before sheet 1 makes it sheet 5.
  const std::int32_t sourceIndex = !otherWorkbook && insertBefore <= copyFrom ? copyFrom + count : copyFrom;
  TSheetInfo info(insertBefore, sourceIndex, insertBefore, source.Globals.get(), Globals.get(), nullptr, nullptr, true);

  // Every sheet is made before the workbook changes, so a failure leaves it as it was.
  const TSheet* model = copying ? source.Sheets.Get_Item(copyFrom) : nullptr;
  // Without a copy, one empty worksheet is built and serves as the model for the clones; the last
  // slot takes that sheet itself.
  std::unique_ptr<TSheet> empty = copying ? nullptr : NewWorkSheet();
  if (!copying) model = empty.get();
  // A copy leaves the code name behind: two sheets of one name would share their macro module.
  const auto copy = [&] {
    std::unique_ptr<TSheet> sheet = model->Clone(Globals.get(), &info);
    sheet->Set_CodeName(u"");
    // A sheet from another workbook has its cell formats and shared strings remapped into this
    // one.
    if (copying && otherWorkbook) CopySheetMisc(*sheet, source);
    return sheet;
  };
  std::vector<std::unique_ptr<TSheet>> made;
  made.reserve(static_cast<std::size_t>(count));
  // count - 1 clones come first, then the last sheet: copying with count 3 makes 3 clones, while
  // new sheets make 2 clones plus the empty original.
  for (std::int32_t k = 0; k + 1 < count; ++k) made.push_back(copy());
  made.push_back(copying ? copy() : std::move(empty));

  // Copied sheets take the source sheet's option flags, and new empty sheets take 0.
  const std::uint16_t flags = copying ? source.Globals->SheetOptionFlags(copyFrom) : 0;
  // The globals change before the list, and both happen only after every sheet has been made.
  Globals->InsertSheets(insertBefore, count, flags, info);
  Sheets.Insert(insertBefore, std::move(made));
}

void TWorkbook::CopySheetMisc(TSheet& sheet, const TWorkbook& sourceWorkbook) {
  // One map serves the whole sheet, so each source format is added to this workbook at most once.
  TCellFormatMap formats(*sourceWorkbook.Globals, *Globals);
  IFormatWorkbook* sourceOwner = sourceWorkbook.Globals->Owner;
  for (std::int32_t row = 0; row < sheet.Cells.Get_Count(); ++row) {
    TCellAndRowRecordList* cells = sheet.Cells.Cells(row);
    if (cells == nullptr) continue;
    // A row's format is remapped only when the row record is formatted.
    if (TRowRecord* record = cells->RowRecord(); record != nullptr && record->IsFormatted())
      record->Set_XF(formats.Map(record->Get_XF()));
    for (std::int32_t i = 0; i < cells->Count(); ++i) {
      const TCell cell = cells->Get_Item(i);
      const std::int32_t xf = formats.Map(cell.Get_XF());
      // A cell that is not a shared string only gets its format remapped; a shared string's text
      // is read through the source workbook, added to this workbook's SST and rebuilt as a cell
      // with the new format.
      if (dynamic_cast<const TSSTEntry*>(cell.Get_AsCell()) == nullptr) {
        cells->SetXF(i, xf);
        continue;
      }
      const TCellValue text = cell.GetValue(sourceOwner);
      cells->Replace(i, TCell(cell.Get_Col(), xf, Globals->SST.AddString(text.AsString(), Globals->Owner)));
    }
  }
  for (std::int32_t i = 0; i < sheet.ColInfo.Get_Count(); ++i) {
    // Column runs keep their formats through the same map.
    TColInfo* run = sheet.ColInfo.ColumnAtPos(i);
    run->XF = formats.Map(run->XF);
  }
}

void TWorkbook::DeleteSheets(std::int32_t position, std::int32_t count) {
  if (position < 0 || position >= Sheets.Get_Count())
    XlsMessages::ThrowException(34, position, 0, Sheets.Get_Count() - 1);
  // Unlike the position, which must name a sheet, the count is clipped to the sheets that remain:
  // position 3 of 5 with count 10 deletes 2.
  const std::int32_t n = std::min(count, Sheets.Get_Count() - position);
  if (n <= 0) return;
  TSheetInfo info(position, position, position, Globals.get(), Globals.get(), nullptr, nullptr, false);
  // The globals drop their records first, then the list frees the sheets.
  Globals->DeleteSheets(position, n, info);
  Sheets.DeleteSheets(position, n);
}

void TWorkbook::AddEmptySheets(std::int32_t count) {
  // Worksheets are added only until the list holds count sheets; a list already that long is left
  // alone.
  while (Sheets.Get_Count() < count) {
    auto sheet = std::make_unique<TWorkSheet>(Globals.get());
    sheet->EnsureRequiredRecords();
    Sheets.Add(sheet.release());
  }
}

void TWorkbook::ClearSheet(std::int32_t sheet) {
  const TSheet& old = *Sheets.Get_Item(sheet);
  std::unique_ptr<TSheet> fresh;
  // A raw sheet is replaced by an empty raw sheet of the same type, and any other sheet by an
  // empty worksheet; the code name and selection carry over, and Set_Item keeps the place's
  // identifier.
  if (dynamic_cast<const TRawSheet*>(&old) != nullptr) {
    fresh = std::make_unique<TRawSheet>(Globals.get(), old.Get_SheetType());
  } else {
    fresh = std::make_unique<TWorkSheet>(Globals.get());
  }
  fresh->EnsureRequiredRecords();
  fresh->Set_CodeName(old.Get_CodeName());
  fresh->Set_Selected(old.Get_Selected());
  Sheets.Set_Item(sheet, fresh.release());
}

}  // namespace vv
