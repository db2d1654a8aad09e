/*
 * Renders each row of a tab-separated fixture with TVvNumberFormat::FormatValue under en-US and
 * compares the result with the expected text. ReadFixture turns the file's lines into FixtureRow
 * records, and the test walks them in order.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "Source/Core/Formats/VvNumberFormat.h"
#include "platform/FormatSettings.h"
#include "platform/Text.h"

using platform::N;
using platform::U;
using vv::TCellValue;
using vv::TVvNumberFormat;

namespace {

struct FixtureRow {
  int line;
  std::string value, format, calc, expected, reason;
};

// Splits on every tab and keeps empty columns; a line with no tab is one column.
std::vector<std::string> Split(const std::string& s) {
  std::vector<std::string> cols;
  std::size_t start = 0;
  for (;;) {
    std::size_t tab = s.find('\t', start);
    cols.push_back(s.substr(start, tab - start));
    if (tab == std::string::npos) return cols;
    start = tab + 1;
  }
}

std::vector<FixtureRow> ReadFixture() {
  std::ifstream in(std::string(BM_TEST_DATA) + "/numfmt/libreoffice.tsv");
  std::vector<FixtureRow> rows;
  std::string line;
  // n counts every line, including comments and blanks, so a failure cites the line number in the
  // file.
  for (int n = 1; std::getline(in, line); ++n) {
    if (line.empty() || line[0] == '#') continue;
    auto cols = Split(line);
    if (cols.size() < 3) continue;
    // Without a fourth column, the expected text is the third, calc.
    FixtureRow r{n, cols[0], cols[1], cols[2], cols.size() > 3 ? cols[3] : cols[2], cols.size() > 4 ? cols[4] : ""};
    rows.push_back(r);
  }
  return rows;
}

// Every pair of value and format as LibreOffice Calc (en-US) shows it, except for the rows
// whose fourth column gives this renderer's deliberate text and the reason.
TEST(NumberFormatFixture, MatchesSpreadsheetRendering) {
  platform::TFormatSettingsGuard guard;
  platform::SetCulture(u"en-US");
  auto rows = ReadFixture();
  // A file that fails to open reads as zero rows, so this keeps the test from passing with nothing
  // checked.
  ASSERT_GE(rows.size(), 100u);
  for (const auto& r : rows) {
    // A leading apostrophe marks a text value; anything else is parsed as a double.
    TCellValue value = r.value[0] == '\'' ? TCellValue(U(r.value.substr(1))) : TCellValue(std::stod(r.value));
    std::string got = N(TVvNumberFormat::FormatValue(value, U(r.format), nullptr));
    EXPECT_EQ(got, r.expected) << "line " << r.line << ": " << r.value << " with " << r.format
                               << (r.reason.empty() ? "" : " (" + r.reason + ")");
  }
}

}  // namespace
