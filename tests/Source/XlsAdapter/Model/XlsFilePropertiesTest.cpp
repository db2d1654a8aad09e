// Document properties of the entry object: set on a workbook, found again in the saved .xls (by
// this engine and by olefile) and .xlsx, stored times kept on request, and the selection marks
// a save sets.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "Source/Core/VereVadException.h"
#include "Source/XlsAdapter/Model/Sheet.h"
#include "Source/XlsAdapter/Model/Workbook.h"
#include "Source/XlsAdapter/Model/XlsFile.h"
#include "Source/XlsAdapter/Ole2/Ole2File.h"
#include "Source/XlsAdapter/Ole2/PropertySets.h"
#include "Source/XlsAdapter/Ole2/Ole2TestFiles.h"
#include "platform/Text.h"

namespace {

namespace P = vv::TStandardProperty;
using vv::TFileFormats;
using vv::TXlsFile;

// Saves into memory and returns the bytes, so tests can reopen or inspect a save without a file.
vv::TBytes Save(TXlsFile& file, TFileFormats format) {
  vv::TMemoryStream out;
  file.Save(out, format, u'\t');
  return out.Memory();
}

void Open(TXlsFile& file, const vv::TBytes& bytes) {
  vv::TMemoryStream in;
  // The bytes are written first and the stream is rewound, so the open starts at the first byte.
  in.WriteBuffer(bytes.data(), std::int64_t(bytes.size()));
  in.SetPosition(0);
  file.Open(in);
}

// Created and last-saved times of the container's summary set.
std::pair<double, double> Times(const vv::TBytes& container) {
  vv::TMemoryStream in;
  in.WriteBuffer(container.data(), std::int64_t(container.size()));
  in.SetPosition(0);
  vv::TOle2File ole(in);
  // EXPECT is used rather than ASSERT, because gtest's fatal assertions need a void function. On
  // failure the lookups below still run, and at(0) throws std::out_of_range if a property has no
  // value.
  EXPECT_TRUE(ole.SelectStream(u"\u0005SummaryInformation", true));
  vv::TOle2Properties props;
  props.Load(ole, false);
  // Returns the created time first, then the last-saved time; comparing two such pairs fails if
  // either time differs.
  return {props.GetValue(12).at(0).DoubleValue, props.GetValue(13).at(0).DoubleValue};
}

std::string Unzip(const std::string& archive, const std::string& member) {
  std::string output;
  // Standard error is merged into the output, so a missing member or tool yields unzip's message,
  // and the caller's find then fails. The archive path is quoted, while the member names passed in
  // are fixed and contain no shell characters.
  FILE* pipe = ::popen(("unzip -p " + ShellQuote(archive) + " " + member + " 2>&1").c_str(), "r");
  // If the command cannot start, the result is empty and the caller's search fails.
  if (!pipe) return output;
  char buffer[4096];
  while (std::fgets(buffer, sizeof buffer, pipe)) output += buffer;
  ::pclose(pipe);
  return output;
}

TEST(XlsFileProperties, StandardPropertiesReachTheXlsAndTheXlsx) {
  TXlsFile file;
  file.NewFile(1);
  // AppName is already present before anything is set.
  EXPECT_EQ(u"Microsoft Excel", file.GetStandardProperty(P::AppName));  // stored in the template
  file.SetStandardProperty(P::Title, u"Statement M\u00e4rz 2024");
  file.SetStandardProperty(P::Author, u"Ann Lee");
  // This value reads back unchanged after the save, which shows that characters outside that code
  // page survive.
  file.SetStandardProperty(P::Subject, u"\u0141\u00f3d\u017a \u20ac");  // beyond code page 1252
  file.SetStandardProperty(P::Company, u"Brindle Ltd");
  file.SetStandardProperty(P::LastAuthor, u"Bo Chen");
  file.SetStandardProperty(P::RevisionNumber, u"7");
  // An id beyond the known ones is neither stored nor rejected: it reads back empty.
  file.SetStandardProperty(P::DocumentSummary + 500, u"ignored");
  EXPECT_EQ(u"Statement M\u00e4rz 2024", file.GetStandardProperty(P::Title));
  EXPECT_EQ(u"", file.GetStandardProperty(P::DocumentSummary + 500));

  const vv::TBytes xls = Save(file, TFileFormats::Xls);
  TXlsFile back;
  Open(back, xls);
  EXPECT_EQ(u"Statement M\u00e4rz 2024", back.GetStandardProperty(P::Title));
  EXPECT_EQ(u"Ann Lee", back.GetStandardProperty(P::Author));
  EXPECT_EQ(u"\u0141\u00f3d\u017a \u20ac", back.GetStandardProperty(P::Subject));
  EXPECT_EQ(u"Microsoft Excel", back.GetStandardProperty(P::AppName));
  EXPECT_EQ(u"Bo Chen", back.GetStandardProperty(P::LastAuthor));
  EXPECT_EQ(u"7", back.GetStandardProperty(P::RevisionNumber));
  const std::vector<std::uint32_t> used = back.GetUsedStandardProperties();
  // The application version is stored by the template in the document summary set.
  for (std::uint32_t id : {P::Title, P::Author, P::Created, P::LastSaved, P::AppName, P::DocumentSummary + 23})
    EXPECT_NE(std::find(used.begin(), used.end(), id), used.end()) << id;
  EXPECT_EQ(std::find(used.begin(), used.end(), P::Keywords), used.end());

  std::string meta;
  const std::string xlsPath = vv::ole2test::SaveOutput("properties.xls", xls);
  // Unlike the reader checks in the other tests, a missing or refusing olefile here is a failure,
  // not a skip.
  if (vv::ole2test::RunChecker("ole2/metadata.py", {xlsPath}, meta)) {
    EXPECT_NE(meta.find("title=Statement M\u00e4rz 2024\n"), std::string::npos) << meta;
    EXPECT_NE(meta.find("author=Ann Lee\n"), std::string::npos) << meta;
    EXPECT_NE(meta.find("subject=\u0141\u00f3d\u017a \u20ac\n"), std::string::npos) << meta;
    EXPECT_NE(meta.find("creating_application=Microsoft Excel\n"), std::string::npos) << meta;
  } else {
    ADD_FAILURE() << "olefile refused the file or is missing: " << meta;
  }

  // The same object, saved again as .xlsx, carries the properties into docProps.
  const std::string xlsxPath = vv::ole2test::SaveOutput("properties.xlsx", Save(file, TFileFormats::Xlsx));
  EXPECT_NE(Unzip(xlsxPath, "docProps/core.xml").find("<dc:title>Statement M\u00e4rz 2024</dc:title>"),
            std::string::npos);
  EXPECT_NE(Unzip(xlsxPath, "docProps/app.xml").find("<Company>Brindle Ltd</Company>"), std::string::npos);
  EXPECT_NE(Unzip(xlsxPath, "docProps/core.xml").find("<cp:lastModifiedBy>Bo Chen</cp:lastModifiedBy>"),
            std::string::npos);
  // Overriding the template's AppName changes the Application element of the next .xlsx save.
  file.SetStandardProperty(P::AppName, u"Brindlemark");
  const std::string appPath = vv::ole2test::SaveOutput("properties_app.xlsx", Save(file, TFileFormats::Xlsx));
  EXPECT_NE(Unzip(appPath, "docProps/app.xml").find("<Application>Brindlemark</Application>"), std::string::npos);
}

TEST(XlsFileProperties, StoredTimesAreKeptOnlyWhenAskedFor) {
  TXlsFile file;
  file.NewFile(1);
  EXPECT_FALSE(file.Get_PreserveCreationDate());
  const vv::TBytes first = Save(file, TFileFormats::Xls);
  // Times have millisecond resolution, so the wait makes the next save's time differ.
  std::this_thread::sleep_for(std::chrono::milliseconds(5));  // times are stored to the millisecond
  TXlsFile reopened;
  Open(reopened, first);
  // The pairs compare unequal if either time differs; the next two checks narrow down which one.
  EXPECT_NE(Times(first), Times(Save(reopened, TFileFormats::Xls)));
  reopened.Set_PreserveCreationDate(true);
  const auto keptCreated = Times(Save(reopened, TFileFormats::Xls));
  // With only the creation date kept, the created time matches the first save while the last-saved
  // time moves on.
  EXPECT_EQ(Times(first).first, keptCreated.first);
  EXPECT_NE(Times(first).second, keptCreated.second);
  reopened.Set_PreserveModifiedDate(true);
  EXPECT_TRUE(reopened.Get_PreserveModifiedDate());
  EXPECT_EQ(Times(first), Times(Save(reopened, TFileFormats::Xls)));
  // Setting a stored time keeps it.
  TXlsFile dated;
  dated.NewFile(1);
  // Setting the created time turns on keeping it, and only it.
  dated.SetStandardProperty(P::Created, reopened.GetStandardProperty(P::Created));
  EXPECT_TRUE(dated.Get_PreserveCreationDate());
  EXPECT_FALSE(dated.Get_PreserveModifiedDate());
  dated.SetStandardProperty(P::LastSaved, reopened.GetStandardProperty(P::LastSaved));
  EXPECT_TRUE(dated.Get_PreserveModifiedDate());
  // Opening another file forgets the settings.
  Open(reopened, first);
  EXPECT_FALSE(reopened.Get_PreserveCreationDate());
}

TEST(XlsFileProperties, RemovedPropertiesLeaveNoPropertySets) {
  TXlsFile file;
  file.NewFile(1);
  file.SetStandardProperty(P::Title, u"gone");
  // Removing all properties also drops the AppName that came from the template.
  file.RemoveAllProperties();
  EXPECT_EQ(u"", file.GetStandardProperty(P::Title));
  EXPECT_EQ(u"", file.GetStandardProperty(P::AppName));
  EXPECT_TRUE(file.GetUsedStandardProperties().empty());
  const std::string path = vv::ole2test::SaveOutput("no_properties.xls", Save(file, TFileFormats::Xls));
  std::string meta;
  ASSERT_TRUE(vv::ole2test::RunChecker("ole2/metadata.py", {path}, meta)) << meta;
  // The container lists only these two streams, with no property-set streams.
  EXPECT_NE(meta.find("streams=^ACompObj,Workbook\n"), std::string::npos) << meta;
}

TEST(XlsFileProperties, WriteAccessNamesTheUser) {
  TXlsFile file;
  // Before NewFile or Open there is no workbook, so the getter throws.
  EXPECT_THROW(file.Get_WriteAccess(), vv::EVereVadException);
  file.NewFile(1);
  file.Set_WriteAccess(u"Ann Lee");
  TXlsFile back;
  Open(back, Save(file, TFileFormats::Xls));
  // Only the first seven characters, the length of the name, are compared; whatever follows is not
  // checked.
  EXPECT_EQ(u"Ann Lee", back.Get_WriteAccess().substr(0, 7));
  // Custom properties throw a not-supported error rather than returning an empty value.
  EXPECT_THROW(file.GetCustomProperty(u"x"), vv::EVereVadNotSupportedException);
}

// xlwt left the hidden first sheet selected; the save marks the sheet that opens active
// instead, so the file does not open with a hidden sheet selected.
TEST(XlsFileProperties, TheSaveSelectsTheActiveSheetAndNoHiddenOne) {
  const std::string name = std::string(BM_TEST_DATA) + "/xls_open/hidden.xls";
  TXlsFile file;
  file.Open(platform::U(name));
  // The active sheet is counted from 1: 2 is the second of the three sheets, which the checker
  // prints as 0 1 0, with the middle sheet alone selected.
  ASSERT_EQ(2, file.Get_ActiveSheet());
  TXlsFile back;
  Open(back, Save(file, TFileFormats::Xls));
  std::string out;
  const std::string path = vv::ole2test::SaveOutput("selection.xls", Save(file, TFileFormats::Xls));
  ASSERT_TRUE(vv::ole2test::RunChecker("xls_open/selection.py", {path}, out)) << out;
  EXPECT_EQ("0 1 0\n", out);
}

}  // namespace
