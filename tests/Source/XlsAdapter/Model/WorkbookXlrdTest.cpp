// Saved workbooks read by an independent reader (xlrd) give the cells the source files held.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "Source/Core/Stream.h"
#include "Source/XlsAdapter/Ole2/Ole2File.h"
#include "Source/XlsAdapter/RecordBytes.h"
#include "Source/RunCommand.h"
#include "WorkbookFixture.h"

namespace {

using namespace vv;
using vvtest::RunCommand;

// The source container with its workbook stream replaced by the saved one.
std::string SaveAs(const std::string& name, const TBytes& container, const TBytes& stream) {
  const std::string path = std::string(BM_BINARY_DIR) + "/biff8_saved_" + name;
  // Only the workbook stream is swapped in; everything else in the container comes from the source
  // file.
  const TBytes bytes = vvtest::WithWorkbookStream(container, stream);
  // The temporary ofstream is destroyed at the end of this statement, which flushes and closes the
  // file before its path is handed to the reader.
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return path;
}

TEST(WorkbookXlrd, SavedWorkbooksReadBackWithTheSameCells) {
  // The trailing space lets a quoted file path be appended straight onto the script command.
  const std::string script = "/usr/bin/python3 " + ShellQuote(std::string(BM_TEST_DATA) + "/biff8/dump_cells.py") + " ";
  int status = 0;
  // Probe for xlrd first: without it there is no independent reader to compare against, so the
  // test is skipped rather than failed.
  RunCommand("/usr/bin/python3 -c 'import xlrd'", status);
  if (status != 0) GTEST_SKIP() << "python3-xlrd is not installed";
  for (const std::string name : {"two_sheets.xls", "sheets.xls", "long_strings.xls"}) {
    const std::string original = std::string(BM_TEST_DATA) + "/biff8/" + name;
    const TBytes container = vvtest::ReadFile(original);
    vvtest::TLoadedWorkbook t(vvtest::WorkbookStream(container));
    const std::string saved = SaveAs(name, container, t.Save());
    // The original file is dumped first; a failing reader stops the case here, before any
    // comparison.
    const std::string want = RunCommand(script + ShellQuote(original), status);
    ASSERT_EQ(status, 0) << want;
    const std::string got = RunCommand(script + ShellQuote(saved), status);
    EXPECT_EQ(status, 0) << got;
    // Both dumps come from the same script, so any difference lies in the cells the saved stream
    // holds.
    EXPECT_EQ(got, want) << name;
  }
}

}  // namespace

namespace {

// Sections of a saved stream as record lists, each from BOF to EOF.
std::vector<std::vector<vvtest::TRec>> Sections(const vv::TBytes& stream) {
  std::vector<std::vector<vvtest::TRec>> sections;
  for (vvtest::TRec& r : vvtest::SplitRecords(stream)) {
    // A record with id 0x0809 opens a new section, so records ahead of the first one have no
    // section and are dropped.
    if (r.Id == 0x0809) sections.emplace_back();
    if (!sections.empty()) sections.back().push_back(std::move(r));
  }
  return sections;
}

TEST(WorkbookXlrd, FormulasComeBackInsideTheCellBlock) {
  int status = 0;
  RunCommand("/usr/bin/python3 -c 'import xlrd'", status);
  if (status != 0) GTEST_SKIP() << "python3-xlrd is not installed";
  const std::string original = std::string(BM_TEST_DATA) + "/xls/formulas.xls";
  const TBytes container = vvtest::ReadFile(original);
  const TBytes stream = vvtest::WorkbookStream(container);
  vvtest::TLoadedWorkbook t(stream);
  const TBytes savedStream = t.Save();
  const std::string saved = SaveAs("formulas.xls", container, savedStream);
  const std::string script = "/usr/bin/python3 " + ShellQuote(std::string(BM_TEST_DATA) + "/biff8/dump_cells.py") + " ";
  const std::string want = RunCommand(script + ShellQuote(original), status);
  ASSERT_EQ(status, 0) << want;
  EXPECT_EQ(RunCommand(script + ShellQuote(saved), status), want);

  const auto before = Sections(stream);
  const auto after = Sections(savedStream);
  ASSERT_EQ(after.size(), before.size());
  // The first section is skipped; each later section must keep its formula records inside the
  // block.
  for (std::size_t s = 1; s < after.size(); ++s) {
    SCOPED_TRACE(s);
    std::vector<TBytes> loaded, written;
    for (const auto& r : before[s])
      if (r.Id == 0x0006) loaded.push_back(r.Body);
    bool inBlock = false;
    for (const auto& r : after[s]) {
      // The record with id 0x0200 opens the block and 0x023E closes it; a formula seen between
      // them counts as inside.
      if (r.Id == 0x0200) inBlock = true;
      if (r.Id == 0x023E) inBlock = false;
      if (r.Id != 0x0006) continue;
      EXPECT_TRUE(inBlock) << "a FORMULA outside the cell block";
      written.push_back(r.Body);
    }
    // Without this check, a section whose formulas were all lost would pass, since two empty lists
    // compare equal.
    EXPECT_FALSE(written.empty());
    // The saved bodies must match the loaded ones in order, so saving neither drops, reorders nor
    // rewrites a formula.
    EXPECT_EQ(written, loaded);
  }
}

}  // namespace
