/*
 * Checks TXlsxSSTWriter::WriteSST: how shared strings and rich-text runs are written, numbered and
 * refused. SaveSstPart first writes an empty workbook part and then the shared strings of a
 * two-sheet workbook, so the writer has a part to attach its relationship and content type to.
 * Entry and HasEntry read the package back. Font lookups turn a run's font index into a TVvFont,
 * either through RunFont directly or through a test workbook's font list.
 */
#include "Source/XlsAdapter/Xlsx/XlsxSSTWriter.h"

#include <gtest/gtest.h>

#include "Source/TestWorkbook.h"
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "ShellQuote.h"

#include "Source/XlsAdapter/XlsMessages.h"
#include "Source/XlsAdapter/Xlsx/PackageEntry.h"
#include "zip/ZadorReader.h"

namespace vv {
namespace {

using vvtest::Entry;

bool HasEntry(TStream& zipBytes, std::u16string_view name) {
  zipBytes.SetPosition(0);
  TZadorReader zip(false);
  zip.Open(&zipBytes, false);
  for (const TZipFileInfo* e : zip.Files())
    if (e->Name == name) return true;
  return false;
}

// Font index i: Arial of 10 + i points, bold for odd indexes.
TVvFont RunFont(std::int32_t index) {
  return TVvFont::Create(u"Arial", 200 + 20 * index, TExcelColor::Automatic(),
                         index % 2 ? TVvFontStyles::Bold : TVvFontStyles::None, TVvUnderline::None, 0, 0,
                         TFontScheme::None);
}

// A package holding a workbook part and the shared strings of a workbook with two sheets.
TMemoryStream SaveSstPart(TSST& sst, const TRunFontLookup& fonts = RunFont) {
  TMemoryStream out;
  TOpenXmlWriter w(&out, TOpenXmlNamespaces::GetNamespaces(false), false);
  // The workbook part is created before WriteSST so the sharedStrings relationship has a source
  // part.
  w.CreatePart(u"/xl/workbook.xml", u"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml");
  w.WriteStartDocument(u"workbook", false);
  w.WriteEndDocument();
  // 2 is the sheet count; with two sheets the relationship is numbered flId3, as the first test
  // expects.
  TXlsxSSTWriter::WriteSST(w, sst, 2, fonts);
  w.Close();
  return out;
}

// The byte-order mark, the XML declaration and the opening of sst up to its count attributes.
const std::string kStart =
    "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"yes\"?>"
    "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" ";

TEST(TXlsxSSTWriter, WritesEachEntryOnceWithItsIndex) {
  TSST sst;
  TSSTEntry* payee = sst.AddString(TRichString(u"Payee"));
  sst.AddString(TRichString(u" lead"));
  sst.AddString(TRichString(u""));
  // The repeated Payee makes count 5 but uniqueCount 4.
  sst.AddString(TRichString(u"Payee"));
  // Characters XML cannot hold are escaped as _xHHHH_. The lone surrogate becomes U+FFFD, bytes EF
  // BF BD in UTF-8, and &, < and > become entities.
  TSSTEntry* last = sst.AddString(TRichString(u"a\u0001b\uFFFEc\xD800" u"d & <e>"));
  TMemoryStream out = SaveSstPart(sst);
  // A leading space needs xml:space="preserve". The empty string is still written as an empty t,
  // so the entries after it keep their places.
  EXPECT_EQ(Entry(out, u"xl/sharedStrings.xml"),
            kStart + "count=\"5\" uniqueCount=\"4\"><si><t>Payee</t></si><si><t xml:space=\"preserve\"> lead</t></si>"
                     "<si><t /></si><si><t>a_x0001_b_xFFFE_c\xEF\xBF\xBD" "d &amp; &lt;e&gt;</t></si></sst>");
  // SaveIndex is the position in write order: Payee is 0 and the last text is 3, after the empty
  // string at 2.
  EXPECT_EQ(payee->SaveIndex, 0);
  EXPECT_EQ(last->SaveIndex, 3);
  EXPECT_NE(Entry(out, u"xl/_rels/workbook.xml.rels")
                .find("<Relationship Id=\"flId3\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
                      "relationships/sharedStrings\" Target=\"sharedStrings.xml\" />"),
            std::string::npos);
  EXPECT_NE(Entry(out, u"[Content_Types].xml")
                .find("<Override PartName=\"/xl/sharedStrings.xml\" ContentType=\"application/"
                      "vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml\" />"),
            std::string::npos);

  const auto dir = std::filesystem::temp_directory_path() / ("bm_sst_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "sst.xml", std::ios::binary) << Entry(out, u"xl/sharedStrings.xml");
  EXPECT_EQ(std::system(("xmllint --noout " + ShellQuote((dir / "sst.xml").string())).c_str()), 0);
  std::filesystem::remove_all(dir);
}

TEST(TXlsxSSTWriter, EmptyTableWritesNoPart) {
  TSST sst;
  TMemoryStream out = SaveSstPart(sst);
  // With nothing to write, neither the part nor a workbook relationships part is created.
  EXPECT_FALSE(HasEntry(out, u"xl/sharedStrings.xml"));
  EXPECT_FALSE(HasEntry(out, u"xl/_rels/workbook.xml.rels"));
}

TEST(TXlsxSSTWriter, LongestTextIsWrittenAndALongerOneRefused) {
  TSST sst;
  sst.AddString(TRichString(std::u16string(32767, u'x')));
  EXPECT_NE(
      Entry(*std::make_unique<TMemoryStream>(SaveSstPart(sst)), u"xl/sharedStrings.xml").find(std::string(32767, 'x')),
      std::string::npos);

  const std::u16string longer(32768, u'y');
  // The table now holds both strings, and writing it fails on the second.
  sst.AddString(TRichString(longer));
  TMemoryStream out;
  TOpenXmlWriter w(&out, TOpenXmlNamespaces::GetNamespaces(false), false);
  try {
    TXlsxSSTWriter::WriteSST(w, sst, 1, RunFont);
    ADD_FAILURE() << "no exception";
  } catch (const EVereVadXlsAdapterException& e) {
    // Error code 60 and the full message, including the text itself, are checked exactly.
    EXPECT_EQ(e.ErrorCode(), 60);
    EXPECT_EQ(e.Message(), u"The string \"" + longer +
                               u"\" is longer than the maximum allowed by Excel (32767 characters)\" ");
  }
  EXPECT_EQ(w.Get_CurrentUri(), u"");  // refused before the part was created
}

TEST(TXlsxRichStringWriter, SplitsTextAtItsRuns) {
  // Runs name their fonts as RunFont's indexes; the workbook's font list numbers them again.
  const auto rich = [](std::u16string text, std::vector<std::pair<std::int32_t, std::int32_t>> indexRuns) {
    std::vector<TRTFRun> runs;
    for (const auto& [first, font] : indexRuns) runs.push_back({first, RunFont(font)});
    vvtest::TTestWorkbook workbook;
    TSST sst;
    sst.AddString(TRichString(std::move(text), std::move(runs)), &workbook);
    TMemoryStream out = SaveSstPart(sst, [&](std::int32_t index) { return workbook.GetFont(index); });
    const std::string xml = Entry(out, u"xl/sharedStrings.xml");
    const std::size_t start = xml.find("<si>");
    return xml.substr(start, xml.find("</sst>") - start);
  };
  const std::string plain = "<rPr><sz val=\"10\" /><color auto=\"1\" /><rFont val=\"Arial\" /></rPr>";
  const std::string bold = "<rPr><b /><sz val=\"11\" /><color auto=\"1\" /><rFont val=\"Arial\" /></rPr>";
  // Text before the first run is written as a run with no rPr, so the run at 2 leaves He plain and
  // makes llo bold.
  EXPECT_EQ(rich(u"Hello", {{2, 1}}), "<si><r><t>He</t></r><r>" + bold + "<t>llo</t></r></si>");
  // A run starting at the text's end, 5 here, covers nothing and is dropped.
  EXPECT_EQ(rich(u"Hello", {{0, 0}, {5, 1}}), "<si><r>" + plain + "<t>Hello</t></r></si>");
  EXPECT_EQ(rich(u"Hello", {{0, 1}, {3, 0}}),
            "<si><r>" + bold + "<t>Hel</t></r><r>" + plain + "<t>lo</t></r></si>");
  // Runs past the text (a damaged file) are held at its end.
  EXPECT_EQ(rich(u"Hello", {{3, 1}, {9, 0}}), "<si><r><t>Hel</t></r><r>" + bold + "<t>lo</t></r></si>");
  // Runs of a .xls out of order (a damaged file) format the text in order, each character once.
  {
    TSST sst;
    // The .xls runs are put in position order before the text is split, so Hello takes the bold
    // font and World the plain one.
    sst.AddExcelString(TExcelString::Create(2, u"HelloWorld", false, TBytes{5, 0, 0, 0, 0, 0, 1, 0}));
    TMemoryStream out = SaveSstPart(sst);
    const std::string xml = Entry(out, u"xl/sharedStrings.xml");
    EXPECT_NE(xml.find("<si><r>" + bold + "<t>Hello</t></r><r>" + plain + "<t>World</t></r></si>"), std::string::npos)
        << xml;
  }
  // Run positions and font indexes of a .xls take two bytes each; without a font lookup runs are bare.
  {
    TSST sst;
    // Low byte first, bytes 4,1 give position 260 and bytes 1,1 give font 257. That font has 200 +
    // 20 * 257 = 5340 twentieths, written as sz 267, and it is bold because 257 is odd.
    sst.AddExcelString(TExcelString::Create(2, std::u16string(260, u'a') + u"bc", false, TBytes{4, 1, 1, 1}));
    const std::string xml = Entry(*std::make_unique<TMemoryStream>(SaveSstPart(sst)), u"xl/sharedStrings.xml");
    EXPECT_NE(xml.find("<si><r><t>" + std::string(260, 'a') + "</t></r><r><rPr><b /><sz val=\"267\" />"
                       "<color auto=\"1\" /><rFont val=\"Arial\" /></rPr><t>bc</t></r></si>"),
              std::string::npos)
        << xml;
    const std::string bare =
        Entry(*std::make_unique<TMemoryStream>(SaveSstPart(sst, nullptr)), u"xl/sharedStrings.xml");
    // With a null lookup the text is still split at the run, but the run writes an empty rPr.
    EXPECT_NE(bare.find("</t></r><r><rPr /><t>bc</t></r></si>"), std::string::npos) << bare;
  }
  // A run starting inside a character beyond the BMP takes the whole character.
  EXPECT_EQ(rich(u"a\U0001F600b", {{2, 1}}), "<si><r><t>a</t></r><r>" + bold + "<t>\U0001F600b</t></r></si>");
  // With runs at both halves the character still stays whole in one bold run, and the run at 3
  // makes b plain.
  EXPECT_EQ(rich(u"a\U0001F600b", {{0, 0}, {2, 1}, {3, 0}}),
            "<si><r>" + plain + "<t>a</t></r><r>" + bold + "<t>\U0001F600</t></r><r>" + plain + "<t>b</t></r></si>");
}

}  // namespace
}  // namespace vv
