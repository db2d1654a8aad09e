// The .xlsx of a workbook of several sheets holds every sheet, in order, with its own cells.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "Source/RunCommand.h"
#include "Source/XlsAdapter/Model/XlsFile.h"
#include "Source/XlsAdapter/Xlsx/PackageEntry.h"

namespace vv {
namespace {

// Each sheet gets one cell on the diagonal, sheet 2 is renamed and hidden, and sheet 3 is left
// active. The saved package is then checked twice: through docProps/app.xml, and through what
// openpyxl reads back.
TEST(XlsxSaveSheets, EverySheetIsWrittenWithItsCells) {
  TXlsFile file;
  file.NewFile(3);
  for (std::int32_t sheet = 1; sheet <= 3; ++sheet) {
    file.Set_ActiveSheet(sheet);
    // Row and column both equal the sheet number, so sheet 1 holds A1, sheet 2 holds B2 and sheet
    // 3 holds C3, each text ending in that digit.
    file.SetCellFromString(sheet, sheet, std::u16string(u"cell of ") + char16_t(u'0' + sheet));
  }
  file.Set_ActiveSheet(2);
  file.Set_SheetName(u"Middle");
  file.Set_SheetVisible(TXlsSheetVisible::Hidden);
  file.Set_ActiveSheet(3);

  // The process id in the directory name keeps runs of the test from sharing files.
  const auto dir = std::filesystem::temp_directory_path() / ("bm_xlsxsheets_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  TMemoryStream out;
  file.Save(out, TFileFormats::Xlsx, u'\t');
  const std::string app = vvtest::Entry(out, u"docProps/app.xml");
  // app.xml counts and names only the two visible sheets, Sheet1 and Sheet3; the hidden "Middle"
  // is left out of its title vector.
  EXPECT_NE(app.find("<vt:i4>2</vt:i4>"), std::string::npos) << app;
  EXPECT_NE(app.find("<vt:vector baseType=\"lpstr\" size=\"2\"><vt:lpstr>Sheet1</vt:lpstr><vt:lpstr>Sheet3</vt:lpstr>"),
            std::string::npos)
      << app;
  std::ofstream(dir / "book.xlsx", std::ios::binary)
      .write(reinterpret_cast<const char*>(out.Memory().data()), static_cast<std::streamsize>(out.Memory().size()));
  std::ofstream(dir / "check.py")
      << "import sys, openpyxl\n"
         "b = openpyxl.load_workbook(sys.argv[1])\n"
         "for s in b.worksheets:\n"
         "  cells = [(c.coordinate, c.value) for r in s.iter_rows() for c in r if c.value]\n"
         "  print(s.title, s.sheet_state, cells, sep='|')\n"
         "print(b.active.title)\n";
  int status = 0;
  const std::string output = vvtest::RunCommand(
      "/usr/bin/python3 " + ShellQuote((dir / "check.py").string()) + " " + ShellQuote((dir / "book.xlsx").string()), status);
  // The directory is removed before the assertions, so a failing assertion still leaves nothing
  // behind.
  std::filesystem::remove_all(dir);
  EXPECT_EQ(status, 0) << output;
  // The last line is the active sheet's title: Set_ActiveSheet(3), made just before Save, must
  // reach the saved workbook.
  EXPECT_EQ(output,
            "Sheet1|visible|[('A1', 'cell of 1')]\n"
            "Middle|hidden|[('B2', 'cell of 2')]\n"
            "Sheet3|visible|[('C3', 'cell of 3')]\n"
            "Sheet3\n");
}

}  // namespace
}  // namespace vv
