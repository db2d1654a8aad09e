// Protection through the entry object: file, workbook and sheet protection and protected
// ranges, saved and read back.
#include <gtest/gtest.h>

#include "Source/XlsAdapter/Model/XlsFile.h"
#include "XlsFileTestSupport.h"

namespace {

using vv::TXlsCellRange;
using vv::TXlsFile;
using vvtest::MessageOf;

TEST(XlsFileProtection, ProtectionSurvivesTheSave) {
  TXlsFile file;
  file.NewFile(1);
  EXPECT_FALSE(file.Get_HasSheetPassword() || file.Get_HasWorkbookPassword() || file.Get_HasModifyPassword());
  file.SetSheetProtection(u"sheet", {true, false, true});
  file.SetWorkbookProtection(u"book", {false, true});
  file.SetSharedWorkbookProtection(u"shared", {true});
  file.SetModifyPassword(u"modify", true, u"Jo Bloggs");
  file.Set_WriteAccess(u"Statement Desk");
  const std::string path = vvtest::SaveXls(file, "protection");
  if (vvtest::HasPythonReaders()) {
    const std::string settings = vvtest::SheetSettings(path);
    for (const char* line : {"PROTECT 1\n", "SCENPROTECT 1\n", "OBJPROTECT 0\n"})
      EXPECT_NE(settings.find(line), std::string::npos) << line << settings;
    EXPECT_EQ(settings.find("PASSWORD 0\n"), std::string::npos) << settings;
  }

  TXlsFile back;
  vvtest::Reopen(back, path);
  EXPECT_TRUE(back.Get_HasSheetPassword());
  EXPECT_EQ(back.Get_SheetProtectionOptions(), (vv::TSheetProtectionOptions{true, false, true}));
  EXPECT_TRUE(back.Get_HasWorkbookPassword());
  EXPECT_EQ(back.Get_WorkbookProtectionOptions(), (vv::TWorkbookProtectionOptions{false, true}));
  EXPECT_TRUE(back.Get_HasSharedWorkbookPassword());
  EXPECT_TRUE(back.Get_SharedWorkbookProtectionOptions().SharingWithTrackChanges);
  EXPECT_TRUE(back.Get_HasModifyPassword());
  EXPECT_TRUE(back.Get_RecommendReadOnly());
  EXPECT_TRUE(back.Protection->Get_RecommendReadOnly());
  EXPECT_EQ(back.Get_WriteAccess(), u"Statement Desk");

  // Empty passwords remove them; the options stay as set.
  back.SetSheetProtection(u"", {true, false, false});
  back.SetModifyPassword(u"", false, u"");
  EXPECT_FALSE(back.Get_HasSheetPassword());
  EXPECT_TRUE(back.Get_SheetProtectionOptions().Contents);
  EXPECT_FALSE(back.Get_HasModifyPassword() || back.Get_RecommendReadOnly());
}

TEST(XlsFileProtection, ProtectedRangesAreListedFromOne) {
  TXlsFile file;
  file.NewFile(1);
  file.AddProtectedRange({u"Amounts", TXlsCellRange(2, 3, 20, 4), 0x1234});
  file.AddProtectedRange({u"Notes", TXlsCellRange(1, 8, 1, 8), 0});
  file.AddProtectedRange({u"Dropped", TXlsCellRange(5, 5, 5, 5), 0});
  file.DeleteProtectedRange(3);
  TXlsFile back;
  const std::string path = vvtest::SaveXls(file, "protected_ranges");
  vvtest::Reopen(back, path);
  ASSERT_EQ(back.GetProtectedRangeCount(), 2);
  const vv::TProtectedRange first = back.GetProtectedRange(1);
  EXPECT_EQ(first.Name, u"Amounts");
  EXPECT_EQ(first.Range, TXlsCellRange(2, 3, 20, 4));
  EXPECT_EQ(first.PasswordHash, 0x1234);
  EXPECT_EQ(back.GetProtectedRange(2).Name, u"Notes");
  if (vvtest::HasPythonReaders()) {
    const std::string settings = vvtest::SheetSettings(path);
    EXPECT_NE(settings.find("FEAT 2 Amounts\nFEAT 2 Notes\n"), std::string::npos) << settings;
  }
  back.ClearProtectedRanges();
  EXPECT_EQ(back.GetProtectedRangeCount(), 0);
}

TEST(XlsFileProtection, BadArgumentsChangeNothing) {
  TXlsFile file;
  file.NewFile(1);
  file.AddProtectedRange({u"Kept", TXlsCellRange(1, 1, 1, 1), 0});
  const std::string tooLong = "Password is too long. It must be less than 16 characters.";
  const std::u16string sixteen(16, u'p');
  const struct {
    const char* name;
    std::function<void()> operation;
    std::string message;
  } cases[] = {
      {"sheet password", [&] { file.SetSheetProtection(sixteen, {true, true, true}); }, tooLong},
      {"workbook password", [&] { file.SetWorkbookProtection(sixteen, {true, true}); }, tooLong},
      {"shared password", [&] { file.SetSharedWorkbookProtection(sixteen, {true}); }, tooLong},
      {"modify password", [&] { file.SetModifyPassword(sixteen, true, u""); }, tooLong},
      {"range index 0", [&] { file.GetProtectedRange(0); },
       "Invalid value for parameter \"Index\": 0 is not on the range 1 - 1"},
      {"range index 2", [&] { file.DeleteProtectedRange(2); },
       "Invalid value for parameter \"Index\": 2 is not on the range 1 - 1"},
      {"reversed range", [&] { file.AddProtectedRange({u"R", TXlsCellRange(3, 1, 2, 1), 0}); },
       "Invalid range: \"A3:A2\". A valid range is for example A1:A2"},
      // Kept as .xls keeps them: row 70001 would wrap to 4465, and .xls has no column 300.
      {"rows past .xls", [&] { file.AddProtectedRange({u"R", TXlsCellRange(70001, 1, 1048576, 1), 0}); },
       "Too many rows (70001): The maximum number of rows supported by this file format is 65536."},
      {"columns past .xls", [&] { file.AddProtectedRange({u"R", TXlsCellRange(1, 300, 1, 300), 0}); },
       "Too many columns (300): The maximum number of columns supported by this file format is 256."},
  };
  for (const auto& c : cases) EXPECT_EQ(MessageOf(c.operation), c.message) << c.name;
  EXPECT_FALSE(file.Get_HasSheetPassword() || file.Get_HasWorkbookPassword() || file.Get_HasModifyPassword());
  EXPECT_EQ(file.Get_SheetProtectionOptions(), vv::TSheetProtectionOptions{});
  EXPECT_EQ(file.Get_WorkbookProtectionOptions(), vv::TWorkbookProtectionOptions{});
  EXPECT_EQ(file.GetProtectedRangeCount(), 1);
}

}  // namespace
