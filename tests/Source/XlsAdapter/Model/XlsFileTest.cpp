/*
 * Tests TXlsFile's file-level services: creating and checking new files, typed cells surviving an
 * .xls save, the saved container's properties, palette and theme queries, automatic colour kinds
 * in AddFormat, mapping file names to formats and the template mark, saves by name that must not
 * overwrite or leave files, and the row limit of the .xls format. TReadBack reads saved bytes
 * through the OLE container and record loader directly, so the results do not depend on TXlsFile's
 * own Open.
 */
#include "Source/XlsAdapter/Model/XlsFile.h"
#include "Source/XlsAdapter/Model/XlsFileTestSupport.h"

#include <cstdio>
#include <ctime>
#include <functional>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "Source/Core/Formats/DrawingColor.h"
#include "Source/Core/Formats/ThemeFonts.h"
#include "Source/Core/VereVadException.h"
#include "Source/XlsAdapter/Biff8/RecordInput.h"
#include "Source/XlsAdapter/Biff8/XlsRecordLoader.h"
#include "Source/XlsAdapter/Model/Workbook.h"
#include "Source/XlsAdapter/Model/Sheet.h"
#include "Source/XlsAdapter/Ole2/Ole2File.h"
#include "Source/XlsAdapter/Ole2/PropertySets.h"
#include "Source/TestWorkbook.h"
#include "platform/FormatSettings.h"

namespace {

using vv::TCellValue;
using vv::TDrawingColor;
using vv::TFontScheme;
using vv::TFileFormats;
using vv::TXlsFile;

using vvtest::MessageOf;

vv::TBytes SaveToMemory(TXlsFile& file) {
  vv::TMemoryStream out;
  file.Save(out, TFileFormats::Xls, u'\t');
  return out.Memory();
}

// The saved container's workbook stream loaded back into a workbook of its own.
struct TReadBack {
  // owner is declared before workbook, so it is already constructed when its address is passed
  // here. The SST and owner in the context must point at this workbook, or the loaded cells would
  // not find their shared strings.
  explicit TReadBack(const vv::TBytes& container) : workbook(&owner) {
    vv::TMemoryStream source;
    source.WriteBuffer(container.data(), std::int64_t(container.size()));
    source.SetPosition(0);
    vv::TOle2File ole(source);
    // Only the stream named "Workbook" is loaded. Every other stream of the container is ignored.
    ole.SelectStream(u"Workbook");
    vv::TOle2RecordInput input(ole);
    vv::TRecordLoaderContext context;
    context.SST = &workbook.Globals->SST;
    context.OwnerFile = &owner;
    vv::TXlsRecordLoader loader(input, context, workbook.Globals.get());
    workbook.LoadFromStream(loader);
  }
  TCellValue Value(std::int32_t row, std::int32_t col) {
    std::int32_t xf = 0;
    TCellValue v;
    // Only the first sheet is read, and the 1-based row and column are turned into the store's
    // 0-based indexes.
    workbook.Sheets.Get_Item(0)->Cells.GetValue(row - 1, col - 1, xf, v);
    return v;
  }
  vvtest::TTestWorkbook owner;
  vv::TWorkbook workbook;
};

TEST(XlsFile, NewFileGivesOneActiveSheetAndChecksItsArguments) {
  TXlsFile file;
  EXPECT_EQ(0, file.Get_ActiveSheet());
  EXPECT_EQ("There is no open file.", MessageOf([&] { file.SetCellFromString(1, 1, u"x"); }));
  EXPECT_EQ("There is no open file.", MessageOf([&] { SaveToMemory(file); }));
  // A format change that failed is not remembered as done.
  for (int attempt = 0; attempt < 2; ++attempt)
    EXPECT_EQ("There is no open file.", MessageOf([&] { file.ChangeCellFormat(0, u"0.00"); })) << attempt;
  // The allowed range 1 - 65531 is checked before any file exists, and both failures leave the
  // file unopened.
  EXPECT_EQ("Invalid value for parameter \"SheetCount\": 0 is not on the range 1 - 65531",
            MessageOf([&] { file.NewFile(0); }));
  EXPECT_EQ("Invalid value for parameter \"SheetCount\": 65532 is not on the range 1 - 65531",
            MessageOf([&] { file.NewFile(65532); }));
  file.NewFile(1);
  EXPECT_EQ(1, file.Get_ActiveSheet());
  EXPECT_EQ(1, file.Get_SheetCount());
  // Row 0 and column 16385 lie just outside the 1-based ranges accepted once a file is open.
  EXPECT_EQ("Invalid row index: \"0\"", MessageOf([&] { file.SetCellFromString(0, 1, u"x"); }));
  EXPECT_EQ("Invalid column index: \"16385\"", MessageOf([&] { file.SetCellFromString(1, 16385, u"x"); }));
  EXPECT_EQ("Property \"RecalcMode\" can only be changed before opening any file.",
            MessageOf([&] { file.Set_RecalcMode(vv::TRecalcMode::Always); }));
}

TEST(XlsFile, CellsSurviveTheSaveTyped) {
  platform::TFormatSettingsGuard culture;
  platform::SetCulture(u"en-US");  // the texts are typed and shown as en-US does
  TXlsFile file;
  file.NewFile(1);
  file.SetCellFromString(1, 1, u"Amount");
  // Under en-US "-12.50" is read as the number -12.5. The text that looks like a formula is kept
  // as a string, as checked below.
  file.SetCellFromString(2, 1, u"-12.50");
  file.SetCellFromString(2, 2, u"=HYPERLINK(\"http://x\",\"y\")");
  file.SetCellFromString(2, 3, u"TRUE");
  file.SetCellFromString(2, 4, u"");
  // SetCellValue with a string keeps the leading zeros, unlike typing a number.
  file.SetCellValue(2, 5, TCellValue(u"0012345"), -1);
  EXPECT_TRUE(file.Get_NeedsRecalc());
  TReadBack back(SaveToMemory(file));
  // Saving clears the recalculation flag that the edits above set.
  EXPECT_FALSE(file.Get_NeedsRecalc());
  EXPECT_EQ(u"Amount", back.Value(1, 1).AsString().Value());
  ASSERT_TRUE(back.Value(2, 1).IsNumber());
  EXPECT_DOUBLE_EQ(-12.5, back.Value(2, 1).AsNumber());
  ASSERT_TRUE(back.Value(2, 2).IsString());
  EXPECT_EQ(u"=HYPERLINK(\"http://x\",\"y\")", back.Value(2, 2).AsString().Value());
  EXPECT_TRUE(back.Value(2, 3).IsBoolean());
  EXPECT_TRUE(back.Value(2, 4).IsEmpty());
  EXPECT_EQ(u"0012345", back.Value(2, 5).AsString().Value());
}

TEST(XlsFile, TheContainerIsTheTemplates2007OneWithFreshTimes) {
  TXlsFile file;
  file.NewFile(1);
  const vv::TBytes saved = SaveToMemory(file);
  vv::TMemoryStream source;
  source.WriteBuffer(saved.data(), std::int64_t(saved.size()));
  source.SetPosition(0);
  vv::TOle2File ole(source);
  ASSERT_TRUE(ole.SelectStream(u"Workbook", true));
  // The workbook stream must hold at least 4096 bytes.
  EXPECT_GE(ole.Length(), 4096);
  ASSERT_TRUE(ole.SelectStream(u"\u0005SummaryInformation", true));
  vv::TOle2Properties props;
  props.Load(ole, false);
  ASSERT_FALSE(props.GetValue(13).empty());
  const double lastSaved = props.GetValue(13)[0].DoubleValue;
  const double now = 25569.0 + double(std::time(nullptr)) / 86400.0;
  // Property 13 must lie within one twenty-fourth of a day of the time computed from the system
  // clock, so it was written at this save and not copied from the template.
  EXPECT_NEAR(now, lastSaved, 1.0 / 24);
  // The stored properties are read from the container the saves use.
  EXPECT_EQ(u"Microsoft Excel", file.GetStandardOLEProperty(18));
  // An id outside the stored ones gives an empty string rather than an error.
  EXPECT_EQ(u"", file.GetStandardOLEProperty(0xFFFF + 15));
}

TEST(XlsFile, PaletteServicesAnswerFromTheStandardPalette) {
  TXlsFile file;
  file.NewFile(1);
  for (std::int32_t position : {1, 2, 17, 56})
    EXPECT_EQ(position, file.NearestColorIndex(file.GetColorPalette(position)));
  EXPECT_EQ("The index \"57\" of the property \"Palette Color Index\" is not in the range 1-56",
            MessageOf([&] { file.GetColorPalette(57); }));
}

// A colour of a wrong automatic kind would be saved as another system colour (a font in the
// window background's colour: white text); AddFormat gives each place its own kind.
TEST(XlsFile, AddFormatGivesAutomaticColoursTheKindOfTheirPlace) {
  using vv::TExcelColor;
  TXlsFile file;
  file.NewFile(1);
  vv::TVvFormat format = file.GetFormat(0);
  format.Font.Color = TExcelColor::FromAutomatic(vv::AutoBackground);
  format.Borders.SetAllBorders(vv::TVvBorderStyle::Thin, TExcelColor::FromAutomatic(vv::AutoFont));
  format.FillPattern.Pattern = vv::TVvPatternStyle::Solid;
  format.FillPattern.FgColor = TExcelColor::FromAutomatic(vv::AutoFont);
  format.FillPattern.BgColor = TExcelColor::FromAutomatic(vv::AutoFont);
  const vv::TVvFormat added = file.GetFormat(file.AddFormat(format));
  struct TCase {
    const char* place;
    TExcelColor color;
    vv::TAutomaticColor kind;
  };
  const TCase cases[] = {
      {"font", added.Font.Color, vv::AutoFont},
      {"left border", added.Borders.Left.Color, vv::AutoForeground},
      {"bottom border", added.Borders.Bottom.Color, vv::AutoForeground},
      {"solid pattern's colour", added.FillPattern.FgColor, vv::AutoBackground},
      {"solid pattern's background", added.FillPattern.BgColor, vv::AutoForeground},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.place);
    ASSERT_TRUE(c.color.IsAutomatic());
    // Whatever kind was set, a font gets AutoFont, borders get AutoForeground, a solid pattern's
    // colour gets AutoBackground, and its background gets AutoForeground.
    EXPECT_EQ(c.kind, c.color.AutomaticFillType());
  }
  // The caller's format is left as it was.
  EXPECT_EQ(vv::AutoBackground, format.Font.Color.AutomaticFillType());
  EXPECT_EQ(vv::AutoFont, format.Borders.Left.Color.AutomaticFillType());
}

TEST(XlsFile, ThemeServicesAnswerFromTheWorkbooksTheme) {
  TXlsFile file;
  file.NewFile(1);
  // The colour is converted with no theme passed and compared as ARGB.
  EXPECT_EQ(0xFF4F81BDu, file.GetColorTheme(4).ToColor(nullptr).ToArgb());  // accent 1 of the default theme
  file.SetColorTheme(4, TDrawingColor::FromRgb(1, 2, 3));
  EXPECT_EQ(TDrawingColor::FromRgb(1, 2, 3), file.GetColorTheme(4));
  ASSERT_NE(file.GetThemeFont(TFontScheme::Major), nullptr);
  EXPECT_EQ(u"Cambria", file.GetThemeFont(TFontScheme::Major)->Latin.Typeface);
  EXPECT_EQ(u"Calibri", file.GetThemeFont(TFontScheme::Minor)->Latin.Typeface);
  // A scheme of None has no theme font and gives null.
  EXPECT_EQ(nullptr, file.GetThemeFont(TFontScheme::None));
}

TEST(XlsFile, FormatFollowsTheExtensionInAnyCase) {
  // A name of no known extension keeps the default format, and one of no workbook extension the
  // current template mark.
  struct Case {
    const char16_t* name;
    TFileFormats format;
    bool isTemplate;
    bool keepsTemplateMark;
  } cases[] = {
      {u"a.xls", TFileFormats::Xls, false, false},
      {u"a.XLSX", TFileFormats::Xlsx, false, false},
      {u"a.xlt", TFileFormats::Xls, true, false},
      {u"a.xltm", TFileFormats::Xlsm, true, false},
      {u"a.dat", TFileFormats::Automatic, false, true},
      {u"dir.x/a", TFileFormats::Automatic, false, true},
      {u"", TFileFormats::Automatic, false, true},
      {u"a.csv", TFileFormats::Text, false, true},
      {u"a.pxl", TFileFormats::Pxl, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name, c.name + std::char_traits<char16_t>::length(c.name)));
    // With Automatic as the fallback, a name of no known extension, or none, gives Automatic. The
    // check below shows that the fallback passed in is what comes back.
    EXPECT_EQ(c.format, TXlsFile::GetFileFormat(c.name, TFileFormats::Automatic));
    if (c.format == TFileFormats::Automatic) {
      EXPECT_EQ(TFileFormats::Xlsx, TXlsFile::GetFileFormat(c.name, TFileFormats::Xlsx));
    }
    EXPECT_EQ(c.isTemplate, TXlsFile::GetFileIsTemplate(c.name, false));
    // The second argument is the current mark. It is kept only for names of no workbook extension,
    // so a .csv keeps it and an .xls clears it.
    EXPECT_EQ(c.isTemplate || c.keepsTemplateMark, TXlsFile::GetFileIsTemplate(c.name, true));
  }
}

// The TEMPLATE record follows the name saved to: without it a .xlt opens as the file itself,
// and with it a .xls opens as an untitled copy.
TEST(XlsFile, TheTemplateRecordFollowsTheNameSavedTo) {
  const std::filesystem::path dir = std::filesystem::path(BM_BINARY_DIR) / "xlsfile_template";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const auto savedAsTemplate = [](const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    // Reads the IsTemplate flag of the globals from the saved file's own records.
    return TReadBack(vv::TBytes(bytes.begin(), bytes.end())).workbook.Globals->IsTemplate;
  };
  TXlsFile file;
  file.NewFile(1);
  // Saving to .xlt writes the template record, but the file object is not marked as a template
  // afterwards.
  file.Save((dir / "book.xlt").u16string());
  EXPECT_TRUE(savedAsTemplate(dir / "book.xlt"));
  EXPECT_FALSE(file.Get_IsXltTemplate());  // for that save only
  file.Save((dir / "book.xls").u16string());
  EXPECT_FALSE(savedAsTemplate(dir / "book.xls"));

  TXlsFile loaded;
  loaded.Open((dir / "book.xlt").u16string());
  EXPECT_TRUE(loaded.Get_IsXltTemplate());
  loaded.Save((dir / "copy.xls").u16string());
  EXPECT_FALSE(savedAsTemplate(dir / "copy.xls"));
  // A name of no workbook extension, or none, keeps the mark.
  loaded.Save((dir / "copy.dat").u16string());
  EXPECT_TRUE(savedAsTemplate(dir / "copy.dat"));
  // A save to a stream has no name to decide by, so it keeps the mark loaded from the .xlt.
  EXPECT_TRUE(TReadBack(SaveToMemory(loaded)).workbook.Globals->IsTemplate);
  std::filesystem::remove_all(dir);
}

TEST(XlsFile, SavingByNameNeverOverwritesAnExistingFile) {
  const std::filesystem::path dir = std::filesystem::path(BM_BINARY_DIR) / "xlsfile_test";
  std::filesystem::create_directories(dir);
  const std::filesystem::path target = dir / "kept.xls";
  std::ofstream(target, std::ios::binary) << "old";
  TXlsFile file;
  file.NewFile(1);
  file.SetCellFromString(1, 1, u"1");
  // The target already exists, so the save must raise and leave the old contents in place.
  EXPECT_ANY_THROW(file.Save(target.u16string()));
  std::ifstream in(target, std::ios::binary);
  EXPECT_EQ("old", std::string(std::istreambuf_iterator<char>(in), {}));

  const std::filesystem::path fresh = dir / "fresh.dat";
  std::filesystem::remove(fresh);
  file.Save(fresh.u16string());
  // A successful save by name records that name as the active file name.
  EXPECT_EQ(fresh.u16string(), file.Get_ActiveFileName());
  EXPECT_GT(std::filesystem::file_size(fresh), 4096u);
  // A name of no known extension is saved in the format of the file that was opened.
  std::string signature(8, '\0');
  std::ifstream(fresh, std::ios::binary).read(signature.data(), 8);
  EXPECT_EQ("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", signature);
  // So is a stream saved without a format.
  vv::TMemoryStream automatic;
  file.Save(automatic, TFileFormats::Automatic, u'\t');
  ASSERT_GE(automatic.Memory().size(), 8u);
  // Saving to a stream with Automatic gives the same leading eight bytes as the file saved by
  // name.
  EXPECT_EQ(signature, std::string(automatic.Memory().begin(), automatic.Memory().begin() + 8));
  // A new workbook has not been saved anywhere yet.
  file.NewFile(1);
  EXPECT_EQ(u"", file.Get_ActiveFileName());
  std::filesystem::remove_all(dir);
}

// A save refused for its format, whatever the failure's kind, leaves no empty file behind.
TEST(XlsFile, ARefusedSaveByNameLeavesNoFile) {
  const std::filesystem::path dir = std::filesystem::path(BM_BINARY_DIR) / "xlsfile_refused";
  std::filesystem::create_directories(dir);
  // Both names are refused for their format. Each file is removed first, so a file found
  // afterwards could only have been left by the failed save.
  for (const char* name : {"macro.xlsm", "macro.xltm"}) {
    const std::filesystem::path target = dir / name;
    std::filesystem::remove(target);
    TXlsFile file;
    file.NewFile(1);
    EXPECT_ANY_THROW(file.Save(target.u16string()));
    EXPECT_FALSE(std::filesystem::exists(target)) << name;
  }
  std::filesystem::remove_all(dir);
}

}  // namespace

namespace {

// The interface takes rows up to 1,048,576; the .xls save stops at 65,536 rows.
TEST(XlsFile, RowsBeyondTheFormatFailAtTheSave) {
  const struct {
    std::int32_t rows;
    bool saves;
  } cases[] = {{65536, true}, {65537, false}};
  for (const auto& c : cases) {
    TXlsFile file;
    file.NewFile(1);
    // Writing every 4095th row from 1 fills the sheet sparsely. The write that follows makes the
    // highest used row exactly c.rows, so 65537 is one row past the limit.
    for (std::int32_t r = 1; r <= c.rows; r += 4095) file.SetCellValue(r, 1, TCellValue(double(r)), -1);
    file.SetCellValue(c.rows, 1, TCellValue(1.0), -1);
    const std::string message = MessageOf([&] { SaveToMemory(file); });
    // 65536 rows must save with no error, while 65537 must fail at the save with a message giving
    // the row count and the limit.
    if (c.saves)
      EXPECT_EQ("no engine exception", message);
    else
      EXPECT_EQ("Too many rows (65537): The maximum number of rows supported by this file format is 65536.", message);
  }
}

}  // namespace
