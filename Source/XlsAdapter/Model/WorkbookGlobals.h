// The workbook-level section: everything between the first BOF and its EOF. Holds the records
// the model reads and changes, and keeps every other globals record raw in loaded order inside
// the list that has its place in the save order.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "Source/XlsAdapter/CopiedGen.h"
#include "Source/XlsAdapter/Model/BaseSection.h"
#include "Source/XlsAdapter/Model/BoundSheetList.h"
#include "Source/XlsAdapter/Model/CellStoreGlobals.h"
#include "Source/XlsAdapter/Records/BorderList.h"
#include "Source/XlsAdapter/Records/CalcOptions.h"
#include "Source/XlsAdapter/Records/FontRecord.h"
#include "Source/XlsAdapter/Records/FormatRecord.h"
#include "Source/XlsAdapter/Records/PaletteRecord.h"
#include "Source/XlsAdapter/Records/RecalcIdRecord.h"
#include "Source/XlsAdapter/Records/SST.h"
#include "Source/XlsAdapter/Records/StyleRecord.h"
#include "Source/XlsAdapter/Records/ThemeRecord.h"
#include "Source/XlsAdapter/Records/Window1Record.h"
#include "Source/XlsAdapter/Records/WorkbookOptionRecords.h"
#include "Source/XlsAdapter/Records/WorkbookProtection.h"
#include "Source/XlsAdapter/Records/XFGlobals.h"
#include "Source/XlsAdapter/Records/XFRecordList.h"

namespace vv {

class IFormatWorkbook;
class TSheetInfo;
class TWorkbookLoader;

// Writes an optional single record.
struct TGlobalRecordSaver {
  IDataStream& Writer;
  TSaveData* SaveData;

  void SaveRecord(TBaseRecord* record) const {
    if (record != nullptr) record->SaveToStream(Writer, SaveData, 0);
  }
  // The held COUNTRY, else one with both country codes 1.
  void SaveCountry(TBaseRecord* record) const;
};

class TWorkbookGlobals : public TBaseSection, public ICellStoreGlobals, public IXFGlobals {
 public:
  static constexpr std::int32_t DefaultCountrySize = 8;

  // owner (may be nil) answers the recalculation version and the macro data.
  explicit TWorkbookGlobals(IFormatWorkbook* owner);

  void LoadFromStream(TBaseRecordLoader& loader, std::unique_ptr<TBOFRecord> bof) override;
  // Whole-workbook save; adapter message 29 without BOF or EOF, 0 without a save context.
  void SaveToStream(IDataStream& writer, TSaveData* saveData) override;
  std::int64_t TotalSize(const TSaveData* saveData) override;
  // The globals of a save of one sheet: a default WINDOW1 and that sheet's BOUNDSHEET alone,
  // no TABID, metadata or drawing groups. Adapter message 34 for a sheet outside the list; the
  // range does not change the globals.
  void SaveRangeToStream(IDataStream& writer, TSaveData* saveData, const TXlsCellRange& range,
                         std::int32_t sheetIndex) override;
  std::int64_t TotalRangeSize(const TSaveData* saveData, const TXlsCellRange& range, std::int32_t sheetIndex) override;

  // The XF map of a load: created before the first record and freed after the last sheet.
  void InitBiff8X() { XFMap = std::make_unique<TBiff8XFMap>(StyleXF, CellXF); }
  void DestroyBiff8X() { XFMap.reset(); }
  // Appends an empty WINDOW1 slot, returned for the loaded record.
  std::unique_ptr<TWindow1Record>& AddNewWindow1();
  void EnsureRequiredRecords(bool createBof);
  // Points every cell XF, then every style XF, at the shared entry of its border and fill.
  void MakeXFUnique();

  // count new BOUNDSHEET entries from position on, named "Sheet" + a free number. Defined
  // names local to the sheets after them and EXTERNSHEET entries into this workbook follow.
  void InsertSheets(std::int32_t position, std::int32_t count, std::uint16_t optionFlags, TSheetInfo& sheetInfo);
  // Adapter message 47 in a workbook with a macro project. Deleting a sheet that has names of
  // its own, or any edit of a workbook whose EXTERNSHEET runs into CONTINUE records, needs the
  // name facility: EVereVadNotSupportedException, before anything changes.
  void DeleteSheets(std::int32_t position, std::int32_t count, TSheetInfo& sheetInfo);

  std::int32_t Get_SheetCount() const { return BoundSheets.BoundSheets.Get_Count(); }
  std::u16string GetSheetName(std::int32_t sheet) const { return BoundSheets.BoundSheets.GetSheetName(sheet); }
  // Made valid first; a name another sheet has raises adapter message 35 and changes nothing.
  void SetSheetName(std::int32_t sheet, std::u16string_view name);
  TXlsSheetVisible GetSheetVisible(std::int32_t sheet) const { return BoundSheets.BoundSheets.GetSheetVisible(sheet); }
  void SetSheetVisible(std::int32_t sheet, TXlsSheetVisible visible) { BoundSheets.BoundSheets.SetSheetVisible(sheet, visible); }
  std::uint16_t SheetOptionFlags(std::int32_t sheet) const { return BoundSheets.BoundSheets.Get_Item(sheet)->Get_OptionFlags(); }
  void SheetSetOffset(std::int32_t sheet, std::int64_t offset) { BoundSheets.BoundSheets.Get_Item(sheet)->SetOffset(offset); }
  bool Get_HasMacro() const { return ObProj != nullptr; }
  // True creates an empty OBPROJ when missing; false removes OBPROJ and OBNOMACROS.
  void Set_HasMacro(bool value);
  // Of the first WINDOW1.
  std::int32_t Get_ActiveSheet() const { return Window1.front()->Get_ActiveSheet(); }
  void Set_ActiveSheet(std::int32_t sheet) { Window1.front()->Set_ActiveSheet(sheet); }
  std::int32_t GetFirstSheetVisible() const { return Window1.front()->Get_FirstSheetVisible(); }
  void SetFirstSheetVisible(std::int32_t sheet) { Window1.front()->Set_FirstSheetVisible(sheet); }
  // The option bits of mask 0x3B of the first WINDOW1; setting keeps the bits of mask 0xC4.
  std::uint8_t Get_WindowOptions() const { return static_cast<std::uint8_t>(Window1.front()->Get_Options() & 0x3B); }
  void Set_WindowOptions(std::uint8_t options);
  // The workbook's code name; "" without CODENAME. An empty name removes the record.
  std::u16string Get_CodeName() const;
  void Set_CodeName(const std::u16string& name);
  // BOOKBOOL flags and update mode; the setters create BOOKBOOL when missing.
  void EnsureBookBool();
  bool Get_SaveExternalLinkValues() const { return !BookBool || BookBool->Get_SaveExternalLinkValues(); }
  void Set_SaveExternalLinkValues(bool value);
  bool Get_HideBorderUnselLists() const;
  void Set_HideBorderUnselLists(bool value);
  TUpdateLinkOption Get_UpdateLinks() const;
  void Set_UpdateLinks(TUpdateLinkOption mode);
  // -1 without MTRSETTINGS; a negative count removes it.
  std::int32_t Get_MultithreadRecalc() const;
  void Set_MultithreadRecalc(std::int32_t threads);
  // False without FORCEFULLCALCULATION; false removes it.
  bool Get_ForceFullRecalc() const;
  void Set_ForceFullRecalc(bool value);
  // False without COMPRESSPICTURES; false removes it.
  bool Get_AutoCompressPictures() const;
  void Set_AutoCompressPictures(bool value);
  // True without COMPAT12; true removes it.
  bool Get_CheckCompatibility() const;
  void Set_CheckCompatibility(bool value);
  void DeleteCountry() { Country.reset(); }

  // ICellStoreGlobals.
  TSST& Get_SST() override { return SST; }
  bool Get_Dates1904() const override { return Dates1904; }
  IFormatWorkbook* Get_Workbook() override { return Owner; }

  // IXFGlobals.
  const IFormatWorkbook* File() const override { return Owner; }
  std::int32_t AddFont(const TVvFont& font) override { return Fonts.AddFont(font); }
  void ReplaceFontZero(const TVvFont& font) override;
  std::int32_t FontCount() const override { return Fonts.Get_Count(); }
  TVvFont GetFont(std::int32_t position) const override { return Fonts.Get_Item(position)->VvFont(); }
  void SetFontColor(std::int32_t position, const TExcelColor& color) override {
    Fonts.Get_Item(position)->SetColor(Fonts, color);
  }
  TColorIndexCache& FontColorCache(std::int32_t position) override { return Fonts.Get_Item(position)->ColorCache(); }
  void SetFontScheme(std::int32_t position, TFontScheme scheme) override {
    Fonts.Get_Item(position)->SetScheme(Fonts, scheme);
  }
  std::int32_t AddBorder(const TVvBorders& borders) override { return Borders.Add(borders); }
  TVvBorders GetBorder(std::int32_t position) const override { return Borders.Items(position); }
  std::int32_t AddOrReplaceBorder(std::int32_t position, const TVvBorders& borders) override {
    return Borders.AddOrReplaceBorder(position, borders);
  }
  std::int32_t AddPattern(const TVvFillPattern& fill) override { return Patterns.Add(fill); }
  TVvFillPattern GetPattern(std::int32_t position) const override { return Patterns.Items(position); }
  std::int32_t AddOrReplacePattern(std::int32_t position, const TVvFillPattern& fill) override {
    return Patterns.AddOrReplacePattern(position, fill);
  }
  TFormatRecordList& Formats() override { return FormatList; }
  TStyleRecordList& Styles() override { return StyleList; }
  TXFRecordList& StyleXFs() override { return StyleXF; }
  TXFRecordList& CellXFs() override { return CellXF; }
  // Creates the standard PALETTE first when there is none; adapter message 1 outside 0 ... 55.
  void SetColorPalette(std::int32_t position, TUIColor color) override;
  // The style XF a style name refers to is replaced; a format of no style is appended.
  std::int32_t AddStyleFormat(const TVvFormat& format, const std::u16string& name) override;

  IFormatWorkbook* Owner;
  TFileEncryption FileEncryption;
  TMiscRecordList LelRecords;
  TBoundSheetList BoundSheets;
  TMiscRecordList FnGroupRecords;
  TWorkbookProtection WorkbookProtection;
  TFontRecordList Fonts;
  TFormatRecordList FormatList;
  TXFRecordList StyleXF;
  TXFRecordList CellXF;
  // DXF and table-style records, in loaded order.
  TMiscRecordList DXFs;
  TStyleRecordList StyleList;
  TMiscRecordList TableStyles;
  TMiscRecordList PivotCacheRecords;
  TMiscRecordList RoutingRecords;
  TMiscRecordList UserViews;
  TMiscRecordList MetaDataRecords;
  // SUPBOOK, EXTERNSHEET and EXTERNNAME; NAME with NAMECMT.
  TMiscRecordList References;
  TMiscRecordList Names;
  TMiscRecordList RtdRecords;
  TMiscRecordList HeaderImages;
  TMiscRecordList DrawingGroup;
  TSST SST;
  TMiscRecordList WebPubRecords;
  TMiscRecordList FeatHdrRecords;
  TMiscRecordList DConnRecords;
  TBorderList Borders;
  TPatternList Patterns;
  TMiscRecordList OtherRecords;
  bool IsTemplate = false;
  std::unique_ptr<TBiff8XFMap> XFMap;
  TCalcOptions CalcOptions;
  std::unique_ptr<TCodePageRecord> CodePage;
  std::unique_ptr<TExcel9FileRecord> Excel9File;
  std::unique_ptr<TxBaseRecord> ObProj;
  std::unique_ptr<TxBaseRecord> ObNoMacros;
  std::unique_ptr<TxBaseRecord> CodeName;
  std::unique_ptr<TxBaseRecord> OleSize;
  std::vector<std::unique_ptr<TWindow1Record>> Window1;
  bool Backup = false;
  std::int32_t HideObj = 0;
  bool Dates1904 = false;
  bool PrecisionAsDisplayed = false;
  bool RefreshAll = false;
  std::unique_ptr<TBookBoolRecord> BookBool;
  // Empty: the standard 56 colours.
  std::unique_ptr<TPaletteRecord> Palette;
  std::unique_ptr<TxBaseRecord> ClrtClient;
  bool UsesELFs = false;
  std::unique_ptr<TxBaseRecord> MTRSettings;
  std::unique_ptr<TxBaseRecord> ForceFullCalculation;
  std::unique_ptr<TCountryRecord> Country;
  std::unique_ptr<TRecalcIdRecord> RecalcId;
  std::unique_ptr<TxBaseRecord> WOpt;
  std::unique_ptr<TxBaseRecord> BookExt;
  // Never empty: the default theme until one is loaded.
  std::unique_ptr<TThemeRecord> Theme;
  std::unique_ptr<TxBaseRecord> CompressPictures;
  std::unique_ptr<TxBaseRecord> Compat12;
  std::unique_ptr<TxBaseRecord> GUIDTypeLib;
  bool InInterfaceBlock = false;
  // Advanced by the sheet-copy code.
  TCopiedGen CopiedGen;

 private:
  std::int32_t RecalcVersion() const;
  bool SavesMacroRecords() const;
  // The PALETTE a save writes: none while it holds the standard colours.
  TPaletteRecord* SavedPalette() const { return Palette && !Palette->IsStandard() ? Palette.get() : nullptr; }
  std::int64_t RecalcIdSize() const;
  void SaveRecalcId(IDataStream& writer, TSaveData* saveData) const;
  // The whole-workbook save (sheetIndex -1) or the save of one sheet.
  void SaveSection(IDataStream& writer, TSaveData* saveData, std::int32_t sheetIndex);
  std::int64_t SectionSize(const TSaveData* saveData, std::int32_t sheetIndex);
  void MakeXFUnique(TXFRecordList& list);
  void CheckSheetReferences(std::int32_t position, std::int32_t deleted) const;
  void ShiftSheetReferences(std::int32_t position, std::int32_t delta);
  static void ShiftSheetRange(TxBaseRecord& record, std::int32_t offset, std::int32_t position, std::int32_t delta);
  // Applies the loaded XF extensions when their checksum matches the XF records read.
  void ApplyXFExtensions(const TBaseRecordLoader& loader, const TWorkbookLoader& workbookLoader);
};

}  // namespace vv
