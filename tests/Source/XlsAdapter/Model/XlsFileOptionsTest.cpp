// Workbook options and the entry object's plain settings.
#include <algorithm>

#include <gtest/gtest.h>

#include "Source/XlsAdapter/Model/XlsFile.h"
#include "XlsFileTestSupport.h"

namespace {

using vv::TXlsFile;
using vvtest::MessageOf;

// Each case pairs a setter with a check that reads the same option from any workbook. The check
// must fail on a new workbook, so a pass after reopening shows the value came through the saved
// file and not from the template. The "off" cases negate the getter because the template has those
// options on.
TEST(XlsFileOptions, WorkbookOptionsSurviveTheSave) {
  const struct {
    const char* name;
    std::function<void(TXlsFile&)> set;
    std::function<bool(const TXlsFile&)> isSet;
  } cases[] = {
      {"Dates1904", [](TXlsFile& f) { f.Set_OptionsDates1904(true); }, [](const TXlsFile& f) { return f.Get_OptionsDates1904(); }},
      {"R1C1", [](TXlsFile& f) { f.Set_OptionsR1C1(true); }, [](const TXlsFile& f) { return f.Get_OptionsR1C1(); }},
      {"PrecisionAsDisplayed", [](TXlsFile& f) { f.Set_OptionsPrecisionAsDisplayed(true); },
       [](const TXlsFile& f) { return f.Get_OptionsPrecisionAsDisplayed(); }},
      {"Backup", [](TXlsFile& f) { f.Set_OptionsBackup(true); }, [](const TXlsFile& f) { return f.Get_OptionsBackup(); }},
      {"SaveExternalLinkValues off", [](TXlsFile& f) { f.Set_OptionsSaveExternalLinkValues(false); },
       [](const TXlsFile& f) { return !f.Get_OptionsSaveExternalLinkValues(); }},
      {"MultithreadRecalc", [](TXlsFile& f) { f.Set_OptionsMultithreadRecalc(4); },
       [](const TXlsFile& f) { return f.Get_OptionsMultithreadRecalc() == 4; }},
      {"ForceFullRecalc", [](TXlsFile& f) { f.Set_OptionsForceFullRecalc(true); },
       [](const TXlsFile& f) { return f.Get_OptionsForceFullRecalc(); }},
      {"AutoCompressPictures off", [](TXlsFile& f) { f.Set_OptionsAutoCompressPictures(false); },
       [](const TXlsFile& f) { return !f.Get_OptionsAutoCompressPictures(); }},
      {"CheckCompatibility off", [](TXlsFile& f) { f.Set_OptionsCheckCompatibility(false); },
       [](const TXlsFile& f) { return !f.Get_OptionsCheckCompatibility(); }},
      {"RecalcCircularReferences", [](TXlsFile& f) { f.Set_OptionsRecalcCircularReferences(true); },
       [](const TXlsFile& f) { return f.Get_OptionsRecalcCircularReferences(); }},
      {"RecalcMaxIterations", [](TXlsFile& f) { f.Set_OptionsRecalcMaxIterations(250); },
       [](const TXlsFile& f) { return f.Get_OptionsRecalcMaxIterations() == 250; }},
      {"RecalcMaxChange", [](TXlsFile& f) { f.Set_OptionsRecalcMaxChange(0.25); },
       [](const TXlsFile& f) { return f.Get_OptionsRecalcMaxChange() == 0.25; }},
      {"RecalcMode manual", [](TXlsFile& f) { f.Set_OptionsRecalcMode(vv::TSheetCalcMode::Manual); },
       [](const TXlsFile& f) { return f.Get_OptionsRecalcMode() == vv::TSheetCalcMode::Manual; }},
      {"RecalcMode except tables", [](TXlsFile& f) { f.Set_OptionsRecalcMode(vv::TSheetCalcMode::AutomaticExceptTables); },
       [](const TXlsFile& f) { return f.Get_OptionsRecalcMode() == vv::TSheetCalcMode::AutomaticExceptTables; }},
  };
  for (const auto& c : cases) {
    // Each case builds a fresh workbook, so an option set by an earlier case cannot make a later
    // check pass.
    TXlsFile file;
    file.NewFile(1);
    EXPECT_FALSE(c.isSet(file)) << c.name << " is the template's already";
    c.set(file);
    // A separate object opens the saved file, so only what was written to disk can satisfy the
    // check.
    TXlsFile back;
    vvtest::Reopen(back, vvtest::SaveXls(file, "options"));
    EXPECT_TRUE(c.isSet(back)) << c.name;
  }
}

// Each option is switched on and then off again and must read back as off. The saved bytes are
// then searched for whole records, so the test checks only that each byte run appears somewhere in
// the stream, not where.
TEST(XlsFileOptions, OptionsSwitchBackAndWriteTheirRecords) {
  TXlsFile file;
  file.NewFile(1);
  file.Set_OptionsForceFullRecalc(true);
  file.Set_OptionsForceFullRecalc(false);
  EXPECT_FALSE(file.Get_OptionsForceFullRecalc());
  file.Set_OptionsRecalcCircularReferences(true);
  file.Set_OptionsRecalcCircularReferences(false);
  EXPECT_FALSE(file.Get_OptionsRecalcCircularReferences());
  // Zero threads is kept as 0 and is not replaced by a default. The MTRSETTINGS bytes below are
  // expected to carry it.
  file.Set_OptionsMultithreadRecalc(0);
  EXPECT_EQ(file.Get_OptionsMultithreadRecalc(), 0);
  file.Set_OptionsRecalcMode(vv::TSheetCalcMode::AutomaticExceptTables);
  vv::TMemoryStream out;
  file.Save(out, vv::TFileFormats::Xls, u'\t');
  const vv::TBytes saved = out.Memory();
  // Each entry is matched as one contiguous run anywhere in the saved stream.
  const vv::TBytes records[] = {
      // MTRSETTINGS: header, then multithreading off, no user count, 0 threads.
      {0x9A, 0x08, 24, 0, 0x9A, 0x08, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
      // CALCMODE -1: automatic except tables.
      {0x0D, 0x00, 2, 0, 0xFF, 0xFF},
  };
  // The first byte of the record is printed as a number, so a failure shows which of the two runs
  // was missing.
  for (const vv::TBytes& record : records)
    EXPECT_NE(std::search(saved.begin(), saved.end(), record.begin(), record.end()), saved.end()) << int(record[0]);
  // 4 threads: multithreading on, the count set by the user.
  file.Set_OptionsMultithreadRecalc(4);
  // A second save goes to a fresh stream, so the search sees only the bytes written after the
  // thread count changed.
  vv::TMemoryStream four;
  file.Save(four, vv::TFileFormats::Xls, u'\t');
  const vv::TBytes threads{0x9A, 0x08, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 4, 0, 0, 0};
  EXPECT_NE(std::search(four.Memory().begin(), four.Memory().end(), threads.begin(), threads.end()), four.Memory().end());
  // Minus one is accepted and reads back unchanged.
  file.Set_OptionsMultithreadRecalc(-1);
  EXPECT_EQ(file.Get_OptionsMultithreadRecalc(), -1);
}

// The test is skipped rather than failed when the external Python readers are missing, since it
// depends on them to parse the file.
TEST(XlsFileOptions, Dates1904ReachesOtherReaders) {
  if (!vvtest::HasPythonReaders()) GTEST_SKIP() << "python3-xlrd or python3-olefile is not installed";
  TXlsFile file;
  file.NewFile(1);
  file.Set_OptionsDates1904(true);
  const std::string settings = vvtest::SheetSettings(vvtest::SaveXls(file, "dates1904"));
  // The trailing newline makes the match exact, so a line such as "datemode 10" would not count.
  EXPECT_NE(settings.find("datemode 1\n"), std::string::npos) << settings;
}

// These settings belong to the entry object itself. They can be read and written with no workbook
// open, while workbook options and CleanFlags throw "There is no open file.".
TEST(XlsFileOptions, PlainSettingsNeedNoFile) {
  TXlsFile file;
  EXPECT_EQ(file.Get_ScreenScaling(), 100);
  EXPECT_EQ(file.Get_WidthCorrection(), 1.0);
  EXPECT_EQ(file.Get_Linespacing(), 1.0);
  EXPECT_EQ(file.Get_HeadingColWidth(), 0.0);
  EXPECT_EQ(file.Get_RecalcVersion(), 0);
  EXPECT_FALSE(file.Get_Recalculating() || file.Get_StrictOpenXml() || file.Get_XlsxExtraCompatibility() ||
               file.Get_AllowEnteringEmptyStrings() || file.Get_IsXltTemplate());
  EXPECT_EQ(file.Get_FileFormatWhenOpened(), vv::TFileFormats::Xls);
  // Setting 100 and then 500 uses both ends of the allowed range, and neither may throw.
  file.Set_ScreenScaling(100);
  file.Set_ScreenScaling(500);
  file.Set_RecalcVersion(7);
  file.Set_HeightCorrection(1.2);
  file.Set_ActiveFileName(u"statement.xls");
  file.Set_AllowEnteringEmptyStrings(true);
  EXPECT_EQ(file.Get_ScreenScaling(), 500);
  EXPECT_EQ(file.Get_RecalcVersion(), 7);
  EXPECT_EQ(file.Get_HeightCorrection(), 1.2);
  EXPECT_EQ(file.Get_ActiveFileName(), u"statement.xls");
  EXPECT_TRUE(file.Get_AllowEnteringEmptyStrings());
  const struct {
    std::function<void()> operation;
    const char* message;
  } cases[] = {
      {[&] { file.Set_ScreenScaling(99); }, "Invalid value for parameter \"ScreenScaling\": 99 is not on the range 100 - 500"},
      {[&] { file.Set_ScreenScaling(501); }, "Invalid value for parameter \"ScreenScaling\": 501 is not on the range 100 - 500"},
      {[&] { file.Set_RecalcVersion(8); }, "Invalid value for parameter \"RecalcVersion\": 8 is not on the range 0 - 7"},
      {[&] { file.Get_OptionsBackup(); }, "There is no open file."},
      {[&] { file.Get_ExcelFileFormat(); }, "There is no open file."},
      {[&] { file.CleanFlags(); }, "There is no open file."},
  };
  // Each call must throw an error whose message names the parameter and its allowed range, or
  // report that no file is open.
  for (const auto& c : cases) EXPECT_EQ(MessageOf(c.operation), c.message);
  // The rejected calls must leave the last accepted values, 500 and 7, in place.
  EXPECT_EQ(file.Get_ScreenScaling(), 500);
  EXPECT_EQ(file.Get_RecalcVersion(), 7);
}

// Only values from 1 to 32767 are accepted for the iteration limit, so 0 is refused before
// anything is saved.
TEST(XlsFileOptions, RecalcVersionIsStoredWithTheWorkbook) {
  TXlsFile file;
  file.NewFile(1);
  EXPECT_EQ(MessageOf([&] { file.Set_OptionsRecalcMaxIterations(0); }),
            "Invalid value for parameter \"OptionsRecalcMaxIterations\": 0 is not on the range 1 - 32767");
  file.Set_RecalcVersion(2);
  // The workbook is saved into a memory stream inside a lambda, and the lambda returns only the
  // saved bytes.
  const vv::TBytes saved = [&] {
    vv::TMemoryStream out;
    file.Save(out, vv::TFileFormats::Xls, u'\t');
    return out.Memory();
  }();
  // RECALCID: id 0x01C1, length 8, then the id again, 0 and the build of version 2 (171027).
  const vv::TBytes record{0xC1, 0x01, 8, 0, 0xC1, 0x01, 0, 0, 0x13, 0x9C, 0x02, 0};
  // The RECALCID run is searched for across the whole saved stream, as in the options test above.
  EXPECT_NE(std::search(saved.begin(), saved.end(), record.begin(), record.end()), saved.end());
  // A new workbook reports the 2003 binary format as its Excel file format.
  EXPECT_EQ(file.Get_ExcelFileFormat(), vv::TExcelFileFormat::v2003);
}

}  // namespace
