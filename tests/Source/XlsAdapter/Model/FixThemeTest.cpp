// A changed theme reaches the THEME record of an .xls save; the standard theme writes none.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "ShellQuote.h"

#include "Source/Core/Formats/DrawingColor.h"
#include "Source/XlsAdapter/Biff8/Biff8Stream.h"
#include "Source/XlsAdapter/Model/XlsFile.h"
#include "Source/XlsAdapter/Records/ThemeRecord.h"
#include "zip/ZadorReader.h"

namespace {

using vv::TBytes;
using vv::TDrawingColor;
using vv::TThemeRecord;
using vv::TXlsFile;

constexpr vv::TThemeColor Accent1 = 4;

TBytes SaveXls(TXlsFile& file) {
  vv::TMemoryStream out;
  file.Save(out, vv::TFileFormats::Xls, u'\t');
  return vvtest::WorkbookStream(out.Memory());
}

// The package the THEME record of a workbook stream stores, continuations joined; none when
// the stream has no THEME record.
std::optional<TBytes> ThemePackage(const TBytes& stream) {
  // The body of the first THEME record is copied, then each continuation's body is appended after
  // it. What stays empty tells a caller that no theme was written.
  std::optional<TBytes> data;
  // Each record is a 4-byte header of two little-endian words, id then body length, followed by
  // the body. The header "34 12 10 00" gives id 0x1234 and length 16, and the next record starts
  // 20 bytes later. The loop ends when fewer than 4 bytes remain.
  for (std::size_t pos = 0; pos + 4 <= stream.size();) {
    const std::uint16_t id = std::uint16_t(stream[pos] | stream[pos + 1] << 8);
    const std::size_t length = std::size_t(stream[pos + 2] | stream[pos + 3] << 8);
    const auto body = stream.begin() + std::ptrdiff_t(pos + 4);
    if (id == TThemeRecord::Id) {
      // A second THEME record fails the test, but it still replaces the first.
      EXPECT_FALSE(data.has_value()) << "two THEME records";
      data = TBytes(body, body + std::ptrdiff_t(length));
    } else if (id == TThemeRecord::ContinueFrtId && data) {
      data->insert(data->end(), body + TThemeRecord::FrtHeader, body + std::ptrdiff_t(length));
    }
    pos += 4 + length;
  }
  // The record's header is removed once, after all continuations are joined, which leaves the bare
  // zip package that ThemePart and UnzipAccepts read.
  if (data) data->erase(data->begin(), data->begin() + TThemeRecord::HeaderSize);
  return data;
}

// The stream is rewound after writing, so the reader starts at the first byte of the package. The
// function returns the text of xl/theme/theme1.xml.
std::string ThemePart(const TBytes& package) {
  vv::TMemoryStream zipBytes;
  zipBytes.WriteBuffer(package.data(), std::int64_t(package.size()));
  zipBytes.SetPosition(0);
  vv::TZadorReader zip(false);
  zip.Open(&zipBytes, false);
  auto part = zip.GetFile(u"xl/theme/theme1.xml");
  std::string text(std::size_t(part->GetSize()), '\0');
  part->ReadBuffer(text.data(), part->GetSize());
  return text;
}

// The temporary name carries the process id, so test processes running at once use separate files.
// unzip -tqq checks the archive quietly, and exit code 0 counts as accepted. The file is removed
// whatever the result.
bool UnzipAccepts(const TBytes& package) {
  const auto path = std::filesystem::temp_directory_path() / ("bm_fixtheme_" + std::to_string(::getpid()) + ".zip");
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(package.data()), std::streamsize(package.size()));
  const int rc = std::system(("unzip -tqq " + ShellQuote(path.string()) + " >/dev/null").c_str());
  std::filesystem::remove(path);
  return rc == 0;
}

// NewFile's theme is the standard one, so the save holds no THEME record at all.
TEST(FixTheme, StandardThemeWritesNoThemeRecord) {
  TXlsFile file;
  file.NewFile(1);
  EXPECT_FALSE(ThemePackage(SaveXls(file)).has_value());
}

// Each save stores the theme as it is then: a colour changed after a save is not hidden by
// the package of the earlier one.
TEST(FixTheme, ChangedThemeIsStoredAsAPackageOnEverySave) {
  TXlsFile file;
  file.NewFile(1);
  file.SetColorTheme(Accent1, TDrawingColor::FromRgb(0x12, 0x34, 0x56));

  const std::optional<TBytes> first = ThemePackage(SaveXls(file));
  ASSERT_TRUE(first.has_value());
  EXPECT_TRUE(UnzipAccepts(*first));
  EXPECT_NE(ThemePart(*first).find("<a:accent1><a:srgbClr val=\"123456\" /></a:accent1>"), std::string::npos);

  // The second colour replaces the first after a save has already stored a package.
  file.SetColorTheme(Accent1, TDrawingColor::FromRgb(0xAB, 0xCD, 0xEF));
  const std::optional<TBytes> second = ThemePackage(SaveXls(file));
  ASSERT_TRUE(second.has_value());
  const std::string part = ThemePart(*second);
  EXPECT_NE(part.find("<a:accent1><a:srgbClr val=\"ABCDEF\" /></a:accent1>"), std::string::npos);
  // No trace of the first colour is left anywhere in the part. This shows the second save built
  // its package from the current theme.
  EXPECT_EQ(part.find("123456"), std::string::npos);
}

// ThemeColorCount is one past the last slot. The throw must leave the theme unchanged, so the save
// still writes no THEME record.
TEST(FixTheme, SettingAColourChecksTheSlot) {
  TXlsFile file;
  file.NewFile(1);
  EXPECT_ANY_THROW(file.SetColorTheme(vv::ThemeColorCount, TDrawingColor::FromRgb(1, 2, 3)));
  EXPECT_FALSE(ThemePackage(SaveXls(file)).has_value());
}

}  // namespace
