/*
 * Checks the BIFF8 limit helpers and the file-extension map. The row, column and cell-format
 * checks raise adapter errors with fixed codes and texts. Other helpers contract 1048576-row,
 * 16384-column indexes to the 65536-row, 256-column grid and expand them back, and one clamps a
 * chart position. Two format limits are fixed values. The table-driven tests loop over their cases
 * and tag each failure with the case index or extension, so one broken case can be found.
 */
#include "Source/XlsAdapter/Biff8Utils.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "Source/XlsAdapter/XlsAdapterSwitch.h"
#include "Source/XlsAdapter/XlsConsts.h"
#include "Source/XlsAdapter/XlsMessages.h"
#include "platform/Text.h"

namespace vv {
namespace {

using platform::N;

// Runs f and returns the adapter code and text it raised, or nothing.
std::optional<std::pair<int, std::string>> Raised(const std::function<void()>& f) {
  // Only adapter exceptions are caught; any other exception escapes and fails the calling test,
  // and a call that returns normally yields std::nullopt.
  try {
    f();
  } catch (const EVereVadXlsAdapterException& e) {
    // The code is cast to int so it compares directly with the plain int codes in the case tables.
    return std::make_pair(static_cast<int>(e.ErrorCode()), N(e.Message()));
  }
  return std::nullopt;
}

// The messages give the index plus one, so CheckRow(65536) reports 65537 and CheckRow(-1) reports
// 0, while the relative checks report the signed value as passed; rows 0..65535, columns up to 255
// and formats up to 4000 pass, and relative rows of 32767 and relative columns of 127 or -129 are
// refused.
TEST(Biff8UtilsTest, RowColumnAndXFChecks) {
  struct Case {
    std::function<void()> call;
    int code;  // 0: passes
    const char* message;
  } cases[] = {
      {[] { Biff8Utils::CheckRow(0); }, 0, ""},
      {[] { Biff8Utils::CheckRow(65535); }, 0, ""},
      {[] { Biff8Utils::CheckRow(65536); }, 49,
       "Too many rows (65537): The maximum number of rows supported by this file format is 65536."},
      {[] { Biff8Utils::CheckRow(-1); }, 49,
       "Too many rows (0): The maximum number of rows supported by this file format is 65536."},
      {[] { Biff8Utils::CheckCol(255); }, 0, ""},
      {[] { Biff8Utils::CheckCol(-1); }, 50,
       "Too many columns (0): The maximum number of columns supported by this file format is 256."},
      {[] { Biff8Utils::CheckCol(256); }, 50,
       "Too many columns (257): The maximum number of columns supported by this file format is 256."},
      {[] { Biff8Utils::CheckXF(4000); }, 0, ""},
      {[] { Biff8Utils::CheckXF(4001); }, 72, "There are too many cell formats in this file. "},
      {[] { Biff8Utils::CheckXF(-1); }, 72, "There are too many cell formats in this file. "},
      {[] { Biff8Utils::CheckAndContractBiff8Row(70000); }, 49,
       "Too many rows (70001): The maximum number of rows supported by this file format is 65536."},
      {[] { Biff8Utils::CheckAndContractBiff8Col(16382); }, 50,
       "Too many columns (16383): The maximum number of columns supported by this file format is 256."},
      {[] { Biff8Utils::CheckAndContractBiff8Row(1048576); }, 49,
       "Too many rows (1048577): The maximum number of rows supported by this file format is 65536."},
      {[] { Biff8Utils::CheckAndContractBiff8Col(16384); }, 50,
       "Too many columns (16385): The maximum number of columns supported by this file format is 256."},
      {[] { Biff8Utils::CheckAndContractRelativeBiff8Row(32767); }, 49,
       "Too many rows (32767): The maximum number of rows supported by this file format is 65536."},
      {[] { Biff8Utils::CheckAndContractRelativeBiff8Col(-129); }, 50,
       "Too many columns (-129): The maximum number of columns supported by this file format is 256."},
      {[] { Biff8Utils::CheckAndContractRelativeBiff8Col(127); }, 50,
       "Too many columns (127): The maximum number of columns supported by this file format is 256."},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    auto raised = Raised(cases[i].call);
    if (cases[i].code == 0) {
      EXPECT_FALSE(raised) << i;
    } else {
      // ASSERT ends the whole test at the first expected error that did not happen, so raised is
      // never dereferenced while empty.
      ASSERT_TRUE(raised) << i;
      EXPECT_EQ(raised->first, cases[i].code) << i;
      EXPECT_EQ(raised->second, cases[i].message) << i;
    }
  }
}

TEST(Biff8UtilsTest, ExpandAndContract) {
  // Only the last index is special: the last large-grid row 1048575 contracts to the last BIFF8
  // row 65535, and ExpandBiff8Row maps 65535 back while 65534 passes through unchanged; columns do
  // the same with 16383 and 255.
  EXPECT_EQ(Biff8Utils::CheckAndContractBiff8Row(1048575), 65535);
  EXPECT_EQ(Biff8Utils::CheckAndContractBiff8Row(100), 100);
  EXPECT_EQ(Biff8Utils::CheckAndContractBiff8Col(16383), 255);
  EXPECT_EQ(Biff8Utils::ExpandBiff8Row(65535), 1048575);
  EXPECT_EQ(Biff8Utils::ExpandBiff8Row(65534), 65534);
  EXPECT_EQ(Biff8Utils::ExpandBiff8Col(255), 16383);
  EXPECT_EQ(Biff8Utils::ExpandBiff8Col(254), 254);
  // Expansion does no range check, so 256 comes back unchanged.
  EXPECT_EQ(Biff8Utils::ExpandBiff8Col(256), 256);
  // Negative relative offsets are kept as their two's-complement low bits: -1 becomes 0xFFFF for
  // rows and 0xFF for columns, and -32768 becomes 0x8000.
  EXPECT_EQ(Biff8Utils::CheckAndContractRelativeBiff8Row(-1), 0xFFFF);
  EXPECT_EQ(Biff8Utils::CheckAndContractRelativeBiff8Row(-32768), 0x8000);
  EXPECT_EQ(Biff8Utils::CheckAndContractRelativeBiff8Row(32766), 32766);
  EXPECT_EQ(Biff8Utils::CheckAndContractRelativeBiff8Col(-1), 0xFF);
  EXPECT_EQ(Biff8Utils::CheckAndContractRelativeBiff8Col(126), 126);
  EXPECT_EQ(Biff8Utils::CheckAndContractRelativeBiff8Col(-128), 0x80);

  // CheckChart clamps position into 0..4000 and zeroes offset whenever it had to clamp, so -5
  // becomes 0 and 4001 becomes 4000, both with offset 0.
  int position = -5, offset = 7;
  Biff8Utils::CheckChart(position, offset);
  EXPECT_EQ(position, 0);
  EXPECT_EQ(offset, 0);
  position = 4001, offset = 7;
  Biff8Utils::CheckChart(position, offset);
  EXPECT_EQ(position, 4000);
  EXPECT_EQ(offset, 0);
  position = 4000, offset = 7;  // the last XF keeps its offset
  Biff8Utils::CheckChart(position, offset);
  EXPECT_EQ(position, 4000);
  EXPECT_EQ(offset, 7);
  position = 12, offset = 7;
  Biff8Utils::CheckChart(position, offset);
  EXPECT_EQ(position, 12);
  EXPECT_EQ(offset, 7);
}

TEST(Biff8UtilsTest, XlsLimits) {
  // The XF limit here, 65535, is far above the 4000 that CheckXF allows.
  EXPECT_EQ(XlsConsts::Get_MaxRowHeight(), 8192);
  EXPECT_EQ(XlsConsts::Get_MaxXFDefs(), 65535);
}

TEST(XlsAdapterSwitchTest, ExtensionsMapToFileKinds) {
  struct Case {
    const char16_t* extension;
    XlsAdapterSwitch::TFileFormatCase format;
    XlsAdapterSwitch::TFileFormatCase workbook;
  } cases[] = {
      {u".csv", XlsAdapterSwitch::Csv, XlsAdapterSwitch::None},
      {u".pxl", XlsAdapterSwitch::Pxl, XlsAdapterSwitch::None},
      {u".txt", XlsAdapterSwitch::Txt, XlsAdapterSwitch::None},
      {u".xls", XlsAdapterSwitch::Xls, XlsAdapterSwitch::Xls},
      {u".xlsm", XlsAdapterSwitch::Xlsm, XlsAdapterSwitch::Xlsm},
      {u".xlsx", XlsAdapterSwitch::Xlsx, XlsAdapterSwitch::Xlsx},
      {u".xlt", XlsAdapterSwitch::Xlt, XlsAdapterSwitch::Xlt},
      {u".xltm", XlsAdapterSwitch::Xltm, XlsAdapterSwitch::Xltm},
      {u".xltx", XlsAdapterSwitch::Xltx, XlsAdapterSwitch::Xltx},
      {u".XLSX", XlsAdapterSwitch::None, XlsAdapterSwitch::None},
      {u"xlsx", XlsAdapterSwitch::None, XlsAdapterSwitch::None},
      {u"", XlsAdapterSwitch::None, XlsAdapterSwitch::None},
  };
  // Matching is case-sensitive and needs the leading dot, so .XLSX, xlsx and the empty string give
  // None; HashGetFileIsTemplate returns each workbook format as itself and None for .csv, .pxl and
  // .txt.
  for (const auto& c : cases) {
    EXPECT_EQ(XlsAdapterSwitch::HashGetFileFormat(c.extension), c.format) << N(c.extension);
    EXPECT_EQ(XlsAdapterSwitch::HashGetFileIsTemplate(c.extension), c.workbook) << N(c.extension);
  }
}

}  // namespace
}  // namespace vv
