// Protection through the entry object: file, workbook and sheet protection and protected
// ranges, saved and read back.
#include <gtest/gtest.h>

#include "Source/XlsAdapter/Model/XlsFile.h"
#include "Source/XlsAdapter/Ole2/Ole2TestFiles.h"
#include "Source/XlsAdapter/Records/XorEncryption.h"
#include "XlsFileTestSupport.h"

namespace {

using vv::TXlsCellRange;
using vv::TXlsFile;
using vvtest::MessageOf;

// Gives the XOR verifier of a password in decimal, the form in which the reader prints PASSWORD
// and FILESHARING values.
std::string Hash(const std::u16string& password) {
  return std::to_string(vv::TXorEncryption::CalcHash(password));
}

TEST(XlsFileProtection, ProtectionSurvivesTheSave) {
  TXlsFile file;
  file.NewFile(1);
  EXPECT_FALSE(file.Get_HasSheetPassword() || file.Get_HasWorkbookPassword() || file.Get_HasModifyPassword());
  // The three sheet options map to the reader's lines as PROTECT, OBJPROTECT and SCENPROTECT. Here
  // {true, false, true} prints PROTECT 1, OBJPROTECT 0 and SCENPROTECT 1, and {false, true, false}
  // later prints 0, 1 and 0.
  file.SetSheetProtection(u"sheet", {true, false, true});
  file.SetWorkbookProtection(u"book", {false, true});
  file.SetSharedWorkbookProtection(u"shared", {true});
  // The arguments are the password, the read-only recommendation and then a user name.
  file.SetModifyPassword(u"modify", true, u"Jo Bloggs");
  // The write access set last reads back unchanged after the save.
  file.Set_WriteAccess(u"Statement Desk");
  const std::string path = vvtest::SaveXls(file, "protection");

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
  // The protection sub-object reports the same recommendation as the entry object.
  EXPECT_TRUE(back.Protection->Get_RecommendReadOnly());
  EXPECT_EQ(back.Get_WriteAccess(), u"Statement Desk");

  // New options keep the password; a shared workbook can be unprotected under a password.
  back.Set_SheetProtectionOptions({false, true, false});
  back.SetSharedWorkbookProtection(u"shared", {false});
  // The sheet password survives the change of options.
  EXPECT_TRUE(back.Get_HasSheetPassword());
  EXPECT_EQ(back.Get_SheetProtectionOptions(), (vv::TSheetProtectionOptions{false, true, false}));
  EXPECT_FALSE(back.Get_SharedWorkbookProtectionOptions().SharingWithTrackChanges);
  const std::string optionsPath = vvtest::SaveXls(back, "protection_options");
  if (vvtest::HasPythonReaders()) {  // both saves read at once: the reader takes long to start
    const std::vector<std::string> settings = vvtest::SheetSettings({path, optionsPath});
    ASSERT_EQ(settings.size(), 2u);
    for (const char* line : {"PROTECT 1\n", "SCENPROTECT 1\n", "OBJPROTECT 0\n"})
      EXPECT_NE(settings[0].find(line), std::string::npos) << line << settings[0];
    // The first save writes the real verifier, never a zero PASSWORD line.
    EXPECT_EQ(settings[0].find("PASSWORD 0\n"), std::string::npos) << settings[0];
    // The second save still carries the verifier of "sheet", since only the options changed.
    EXPECT_NE(settings[1].find("PASSWORD " + Hash(u"sheet") + "\n"), std::string::npos) << settings[1];
    EXPECT_NE(settings[1].find("FILESHARING 1 " + Hash(u"modify") + "\n"), std::string::npos) << settings[1];
    // Each save writes the whole block in the file format's order: PROTECT, SCENPROTECT, OBJPROTECT, PASSWORD.
    const std::string blocks[] = {"\nPROTECT 1\nSCENPROTECT 1\nOBJPROTECT 0\n", "\nPROTECT 0\nSCENPROTECT 0\nOBJPROTECT 1\n"};
    for (std::size_t i = 0; i < settings.size(); ++i)
      EXPECT_NE(settings[i].find(blocks[i] + "PASSWORD " + Hash(u"sheet") + "\n"), std::string::npos) << settings[i];
  }

  // Empty passwords remove them; the options stay as set.
  back.SetSheetProtection(u"", {true, false, false});
  // An empty password together with false clears both the verifier and the recommendation.
  back.SetModifyPassword(u"", false, u"");
  EXPECT_FALSE(back.Get_HasSheetPassword());
  // Contents stays true, as given alongside the empty password.
  EXPECT_TRUE(back.Get_SheetProtectionOptions().Contents);
  EXPECT_FALSE(back.Get_HasModifyPassword() || back.Get_RecommendReadOnly());
}

// FILESHARING holds the password verifier and the recommendation apart; either alone keeps it.
TEST(XlsFileProtection, TheModifyPasswordAndTheReadOnlyRecommendationAreKeptApart) {
  const struct {
    const char* name;
    std::u16string password;
    bool readOnly;
    // An empty expectation means the reader's output must not contain FILESHARING at all.
    std::string sharing;  // as the reader prints it; empty when there is no FILESHARING
  } cases[] = {
      {"password alone", u"modify", false, "FILESHARING 0 " + Hash(u"modify") + "\n"},
      {"recommendation alone", u"", true, "FILESHARING 1 0\n"},
      {"both", u"modify", true, "FILESHARING 1 " + Hash(u"modify") + "\n"},
      {"neither", u"", false, ""},
  };
  std::vector<std::string> paths;
  for (const auto& c : cases) {
    TXlsFile file;
    file.NewFile(1);
    // Each case starts from a new file, so no setting carries over between cases.
    file.SetModifyPassword(c.password, c.readOnly, u"");
    TXlsFile back;
    // Paths are collected so that one reader run handles all four saves.
    paths.push_back(vvtest::SaveXls(file, std::string("sharing_") + c.name));
    vvtest::Reopen(back, paths.back());
    EXPECT_EQ(back.Get_HasModifyPassword(), !c.password.empty()) << c.name;
    EXPECT_EQ(back.Get_RecommendReadOnly(), c.readOnly) << c.name;
  }
  if (vvtest::HasPythonReaders()) {
    const std::vector<std::string> settings = vvtest::SheetSettings(paths);
    ASSERT_EQ(settings.size(), std::size(cases));
    for (std::size_t i = 0; i < settings.size(); ++i) {
      const std::string& expected = cases[i].sharing;
      // Searches for the expected line, or for FILESHARING at all when nothing is expected, and
      // requires a miss exactly when nothing is expected. For "neither", FILESHARING must be
      // absent; for "both", FILESHARING 1 followed by the verifier must be found.
      EXPECT_EQ(settings[i].find(expected.empty() ? "FILESHARING" : expected) == std::string::npos, expected.empty())
          << cases[i].name << "\n" << settings[i];
    }
  }

  // The recommendation alone adds the record and, taken back, keeps the password.
  TXlsFile file;
  file.NewFile(1);
  // The recommendation alone, without a password, is kept.
  file.Set_RecommendReadOnly(true);
  EXPECT_TRUE(file.Get_RecommendReadOnly());
  EXPECT_FALSE(file.Get_HasModifyPassword());
  file.SetModifyPassword(u"modify", true, u"");
  // Dropping the recommendation leaves the password in place.
  file.Set_RecommendReadOnly(false);
  EXPECT_FALSE(file.Get_RecommendReadOnly());
  EXPECT_TRUE(file.Get_HasModifyPassword());
}

TEST(XlsFileProtection, ProtectedRangesAreListedFromOne) {
  TXlsFile file;
  file.NewFile(1);
  // TXlsCellRange takes first row, first column, last row and last column: (2, 3, 20, 4) is
  // C2:D20, and a reversed (3, 1, 2, 1) prints as A3:A2.
  file.AddProtectedRange({u"Amounts", TXlsCellRange(2, 3, 20, 4), 0x1234});
  file.AddProtectedRange({u"Notes", TXlsCellRange(1, 8, 1, 8), 0});
  file.AddProtectedRange({u"Dropped", TXlsCellRange(5, 5, 5, 5), 0});
  // Indexes start at 1, so 3 removes the third range, Dropped.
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
    // The output has one header, then one FEAT per range, in the order the ranges were added.
    EXPECT_NE(settings.find("FEATHEADR 2 0x4400\nFEAT 2 Amounts\nFEAT 2 Notes\n"), std::string::npos) << settings;
    // The second search starts just past the first header, so it finds a second header if one
    // exists.
    EXPECT_EQ(settings.find("FEATHEADR", settings.find("FEATHEADR") + 1), std::string::npos) << settings;
  }
  back.ClearProtectedRanges();
  EXPECT_EQ(back.GetProtectedRangeCount(), 0);
}

// A record of the future kind: id, flags and reserved bytes (12), then the body.
vv::TBytes FutureRecord(std::uint16_t id, const vv::TBytes& body) {
  // The length goes into its low byte only, with the high byte 0, so a body must stay below 244
  // bytes. The id is written twice: once as the record id and once at the start of the body.
  vv::TBytes out{static_cast<std::uint8_t>(id), static_cast<std::uint8_t>(id >> 8), static_cast<std::uint8_t>(12 + body.size()), 0,
                 static_cast<std::uint8_t>(id), static_cast<std::uint8_t>(id >> 8), 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  out.insert(out.end(), body.begin(), body.end());
  return out;
}

// Other features (ignored errors, kind 3) are neither ranges nor the protection header, and a
// range of two areas is read as its first with the title and verifier after both.
TEST(XlsFileProtection, OnlyProtectionFeaturesAreProtectedRanges) {
  TXlsFile made;
  made.NewFile(1);
  vv::TMemoryStream saved;
  made.Save(saved, vv::TFileFormats::Xls, u'\t');
  const vv::TBytes xls = saved.Memory();
  vv::TBytes stream = vv::ole2test::ReadStream(xls, u"Workbook");
  std::size_t eof = 0;  // the sheet's EOF, the last record before the stream's padding
  // Records are walked by their 4-byte header: the id in the first two bytes, then the length in
  // the next two, little-endian. The walk stops at a zero id, the padding, and keeps the last EOF
  // it sees, so earlier EOFs are passed over.
  for (std::size_t pos = 0; pos + 4 <= stream.size() && (stream[pos] | stream[pos + 1]) != 0;
       pos += 4 + (stream[pos + 2] | stream[pos + 3] << 8))
    if (stream[pos] == 0x0A && stream[pos + 1] == 0) eof = pos;
  // Zero would mean that no EOF was found after the first record.
  ASSERT_GT(eof, 0u);
  const vv::TBytes features[] = {
      FutureRecord(0x0867, {3, 0, 1, 0, 0, 0, 0}),
      FutureRecord(0x0868, {3, 0, 0, 0, 0, 0, 0, 1, 0, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0}),
      FutureRecord(0x0868, {2, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0,      // two areas
                            1, 0, 4, 0, 1, 0, 2, 0, 9, 0, 9, 0, 0, 0, 0, 0,    // B2:C5, A10
                            0, 0, 0, 0, 0xCD, 0xAB, 0, 0, 3, 0, 0, 'T', 'w', 'o'}),
  };
  // Inserting each record at the same position, last one first, leaves them in array order just
  // before the EOF.
  for (auto it = std::rbegin(features); it != std::rend(features); ++it)
    stream.insert(stream.begin() + static_cast<std::ptrdiff_t>(eof), it->begin(), it->end());
  vv::TMemoryStream in;
  // Rewrite puts the patched stream back into the container bytes, which are then opened like a
  // saved file.
  const vv::TBytes patched = vv::ole2test::Rewrite(xls, u"Workbook", stream);
  in.WriteBuffer(patched.data(), static_cast<std::int64_t>(patched.size()));
  in.SetPosition(0);
  TXlsFile file;
  file.Open(in);
  // Three feature records were inserted, but only the one holding protection areas is listed.
  ASSERT_EQ(file.GetProtectedRangeCount(), 1);
  const vv::TProtectedRange two = file.GetProtectedRange(1);
  EXPECT_EQ(two.Name, u"Two");
  EXPECT_EQ(two.PasswordHash, 0xABCD);
  // Only the first area, B2:C5, becomes the range: rows 2 to 5, columns 2 to 3.
  EXPECT_EQ(two.Range, TXlsCellRange(2, 2, 5, 3));

  file.AddProtectedRange({u"Added", TXlsCellRange(1, 1, 1, 1), 0});
  // Deleting the first entry renumbers the list, so the range added last becomes index 1.
  file.DeleteProtectedRange(1);
  EXPECT_EQ(file.GetProtectedRange(1).Name, u"Added");
  const std::string path = vvtest::SaveXls(file, "other_features");
  // Clearing drops only the listed ranges; the next save still writes the other features and the
  // protection header, with no FEAT 2.
  file.ClearProtectedRanges();
  EXPECT_EQ(file.GetProtectedRangeCount(), 0);
  const std::string cleared = vvtest::SaveXls(file, "other_features_cleared");
  if (vvtest::HasPythonReaders()) {
    const std::vector<std::string> settings = vvtest::SheetSettings({path, cleared});
    ASSERT_EQ(settings.size(), 2u);
    EXPECT_NE(settings[0].find("FEATHEADR 3\nFEAT 3\nFEATHEADR 2 0x4400\nFEAT 2 Added\n"), std::string::npos)
        << settings[0];
    EXPECT_NE(settings[1].find("FEATHEADR 3\nFEAT 3\nFEATHEADR 2 0x4400\n"), std::string::npos) << settings[1];
    EXPECT_EQ(settings[1].find("FEAT 2"), std::string::npos) << settings[1];
  }
}

TEST(XlsFileProtection, BadArgumentsChangeNothing) {
  TXlsFile file;
  file.NewFile(1);
  file.AddProtectedRange({u"Kept", TXlsCellRange(1, 1, 1, 1), 0});
  // Sixteen characters already fail, so a password holds at most 15.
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
      {"column 0", [&] { file.AddProtectedRange({u"R", TXlsCellRange(1, 0, 1, 1), 0}); },
       "Invalid range: \"1:A1\". A valid range is for example A1:A2"},
      {"title of 256", [&] { file.AddProtectedRange({std::u16string(256, u't'), TXlsCellRange(1, 1, 1, 1), 0}); },
       "The index \"256\" of the property \"Name\" is not in the range 0-255"},
      // Kept as .xls keeps them: row 70001 would wrap to 4465, and .xls has no column 300.
      {"rows past .xls", [&] { file.AddProtectedRange({u"R", TXlsCellRange(70001, 1, 1048576, 1), 0}); },
       "Too many rows (70001): The maximum number of rows supported by this file format is 65536."},
      {"columns past .xls", [&] { file.AddProtectedRange({u"R", TXlsCellRange(1, 300, 1, 300), 0}); },
       "Too many columns (300): The maximum number of columns supported by this file format is 256."},
  };
  // Here the whole message has to match, not just a part of it.
  for (const auto& c : cases) EXPECT_EQ(MessageOf(c.operation), c.message) << c.name;
  // None of the rejected calls left a password, changed an option or touched the one range added
  // before them.
  EXPECT_FALSE(file.Get_HasSheetPassword() || file.Get_HasWorkbookPassword() || file.Get_HasModifyPassword());
  EXPECT_EQ(file.Get_SheetProtectionOptions(), vv::TSheetProtectionOptions{});
  EXPECT_EQ(file.Get_WorkbookProtectionOptions(), vv::TWorkbookProtectionOptions{});
  EXPECT_EQ(file.GetProtectedRangeCount(), 1);
}

}  // namespace
