/*
 * Exercises the package-writing layer: the helpers that turn part names into zip entry names,
 * extensions, absolute names and relationship-part paths; TPackageWriter, which writes parts,
 * relationships and the content-types part into an in-memory zip; and the namespace tables for the
 * transitional and strict editions. The writer test builds a package and closes it. It then
 * reopens the bytes with TZadorReader to check entry order, compression method and the exact XML
 * of the generated parts. Finally it hands the archive to the external unzip tool as an
 * independent integrity check.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "ShellQuote.h"

#include "package/OpenXmlNamespaces.h"
#include "package/PackageWriter.h"
#include "platform/Text.h"
#include "zip/ZadorReader.h"

namespace vv {
namespace {

// Reads a whole entry into a string sized from the entry's reported size; the entry must exist,
// because the returned stream is dereferenced directly.
std::string Entry(TZadorReader& zip, std::u16string_view name) {
  auto s = zip.GetFile(name);
  std::string text(static_cast<std::size_t>(s->GetSize()), '\0');
  s->ReadBuffer(text.data(), s->GetSize());
  return text;
}

// Each row gives an input part name and the expected zip entry name, extension, absolute name and
// relationship-part path.
TEST(PackageNames, PartNamesToEntryNamesExtensionsAndRelationshipParts) {
  const struct {
    const char16_t *name, *zip, *extension, *absolute, *rels;
  } cases[] = {
      {u"/xl/workbook.xml", u"xl/workbook.xml", u"xml", u"/xl/workbook.xml", u"xl/_rels/workbook.xml.rels"},
      {u"/xl/worksheets/sheet1.xml", u"xl/worksheets/sheet1.xml", u"xml", u"/xl/worksheets/sheet1.xml",
       u"xl/worksheets/_rels/sheet1.xml.rels"},
      {u"docProps/app.xml", u"docProps/app.xml", u"xml", u"/docProps/app.xml", u"docProps/_rels/app.xml.rels"},
      {u"", u"", u"", u"/", u"_rels/.rels"},
      {u"/", u"", u"/", u"/", u"_rels/.rels"},
      {u"/a.b/noext", u"a.b/noext", u"b/noext", u"/a.b/noext", u"a.b/_rels/noext.rels"},
      {u"/media/IMAGE1.PNG", u"media/IMAGE1.PNG", u"PNG", u"/media/IMAGE1.PNG", u"media/_rels/IMAGE1.PNG.rels"},
  };
  // The empty and root names both map to the package-level _rels/.rels, and letter case is kept,
  // so IMAGE1.PNG yields the extension PNG.
  for (const auto& c : cases) {
    // Labels any failure with the narrowed input name so the failing row can be identified.
    SCOPED_TRACE(platform::N(c.name));
    EXPECT_EQ(Uri2ZipFileName(c.name), c.zip);
    EXPECT_EQ(GetExtension(c.name), c.extension);
    EXPECT_EQ(MakeAbsolute(c.name), c.absolute);
    EXPECT_EQ(GetRelationsPath(c.name), c.rels);
  }
}

TEST(TPackageWriter, WritesPartsRelationshipsAndContentTypes) {
  const auto& ns = TOpenXmlNamespaces::GetNamespaces(false);
  const std::u16string sheetType = u"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml";
  TMemoryStream out;
  {
    TPackageWriter package(out);
    const struct {
      const char16_t *name, *type;
      const char* body;
    } parts[] = {
        {u"/xl/workbook.xml", u"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml", "<w/>"},
        {u"/xl/worksheets/sheet1.xml", sheetType.c_str(), "<s/>"},
        {u"/xl/media/image1.png", u"image/png", "PNG"},
        {u"/xl/media/image2.png", u"image/x-png", "PNG2"},
        {u"/xl/data/blob", u"application/octet-stream", "B"},
        {u"/xl/plain.xml", u"application/xml", "<p/>"},
    };
    for (const auto& p : parts) {
      // Parts are written in table order, and the entry list checked below expects that same
      // order.
      auto part = package.CreatePart(p.name, p.type);
      part->GetStream().WriteBuffer(p.body, static_cast<std::int64_t>(std::strlen(p.body)));
    }
    package.CreateRelationship(u"", u"xl/workbook.xml", 0, ns.OfficeDocumentRelType, u"flId1");
    // Ten external hyperlinks from sheet1 with mode 1. Reusing flId1 under other sources is fine
    // because ids only need to be unique within one relationships part.
    for (int i = 1; i <= 10; ++i)
      package.CreateRelationship(u"/xl/worksheets/sheet1.xml",
                                 u"https://example.com/?a=1&b=" + platform::U(std::to_string(i)), 1,
                                 ns.HyperlinkRelType, u"flId" + platform::U(std::to_string(i)));
    package.CreateRelationship(u"/xl/workbook.xml", u"worksheets/sheet1.xml", 0, ns.WorksheetRelType, u"flId1");
    package.Close();
    // The size after the first Close is the reference, and a second Close must not append
    // anything.
    const std::int64_t size = out.GetSize();
    package.Close();  // once only
    EXPECT_EQ(out.GetSize(), size);
  }
  TZadorReader zip(false);
  zip.Open(&out, false);
  std::vector<std::u16string> names;
  for (const TZipFileInfo* e : zip.Files()) names.push_back(e->Name);
  // Parts come first in creation order. Each source then gets one relationships part, in the order
  // it first received a relationship, so sheet1's comes before the workbook's. [Content_Types].xml
  // is last.
  EXPECT_EQ(names, (std::vector<std::u16string>{u"xl/workbook.xml", u"xl/worksheets/sheet1.xml", u"xl/media/image1.png",
                                                u"xl/media/image2.png", u"xl/data/blob", u"xl/plain.xml",
                                                u"_rels/.rels", u"xl/worksheets/_rels/sheet1.xml.rels",
                                                u"xl/_rels/workbook.xml.rels", u"[Content_Types].xml"}));
  for (const TZipFileInfo* e : zip.Files())  // only the png images are stored
    EXPECT_EQ(e->Method, GetExtension(e->Name) == u"png" ? 0 : 8) << platform::N(e->Name);
  EXPECT_EQ(Entry(zip, u"xl/media/image2.png"), "PNG2");
  // The generated XML parts begin with a UTF-8 byte-order mark before the XML declaration.
  const std::string declaration = "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"yes\"?>";
  EXPECT_EQ(Entry(zip, u"_rels/.rels"),
            declaration +
                "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                "<Relationship Id=\"flId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
                "officeDocument\" Target=\"xl/workbook.xml\" /></Relationships>");
  const std::string sheetRels = Entry(zip, u"xl/worksheets/_rels/sheet1.xml.rels");
  // The & in the target must be escaped as &amp;, and mode 1 adds TargetMode="External".
  EXPECT_NE(sheetRels.find("<Relationship Id=\"flId10\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
                           "relationships/hyperlink\" Target=\"https://example.com/?a=1&amp;b=10\" "
                           "TargetMode=\"External\" />"),
            std::string::npos);
  // Relationships created with mode 0 carry no TargetMode attribute.
  EXPECT_EQ(Entry(zip, u"xl/_rels/workbook.xml.rels").find("TargetMode"), std::string::npos);
  // The rels and xml Defaults come first. The first png part sets the png Default, so image2's
  // different type needs an Override. plain.xml matches the xml Default and gets none, while
  // workbook and sheet1 differ from it and get Overrides.
  EXPECT_EQ(
      Entry(zip, u"[Content_Types].xml"),
      declaration +
          "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
          "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\" />"
          "<Default Extension=\"xml\" ContentType=\"application/xml\" />"
          "<Default Extension=\"png\" ContentType=\"image/png\" />"
          "<Default Extension=\"/xl/data/blob\" ContentType=\"application/octet-stream\" />"
          "<Override PartName=\"/xl/workbook.xml\" "
          "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\" />"
          "<Override PartName=\"/xl/worksheets/sheet1.xml\" ContentType=\"" +
          platform::N(sheetType) +
          "\" />"
          "<Override PartName=\"/xl/media/image2.png\" ContentType=\"image/x-png\" /></Types>");

  // The process id in the file name keeps concurrent runs from colliding.
  const auto path = std::filesystem::temp_directory_path() / ("bm_pkg_" + std::to_string(::getpid()) + ".zip");
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(out.Memory().data()), static_cast<std::streamsize>(out.Memory().size()));
  // unzip -t checks every entry's CRC, and quoting stops the shell from splitting the path; exit
  // status 0 means the archive was accepted.
  EXPECT_EQ(std::system(("unzip -tq " + ShellQuote(path.string()) + " >/dev/null").c_str()), 0);
  std::filesystem::remove(path);
}

TEST(TOpenXmlNamespaces, EditionsDifferByStem) {
  // false selects the transitional edition and true the strict one.
  const auto& t = TOpenXmlNamespaces::GetNamespaces(false);
  const auto& s = TOpenXmlNamespaces::GetNamespaces(true);
  EXPECT_FALSE(t.IsStrict);
  EXPECT_TRUE(s.IsStrict);
  EXPECT_EQ(t.WorksheetRelType, u"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet");
  EXPECT_EQ(s.WorksheetRelType, u"http://purl.oclc.org/ooxml/officeDocument/relationships/worksheet");
  // In the transitional edition the table namespace is the SpreadsheetML main namespace itself,
  // while strict has its own purl-based string.
  EXPECT_EQ(t.TableNamespace, t.SpreadsheetMLNamespace);
  EXPECT_EQ(s.TableNamespace, u"http://purl.oclc.org/ooxml/spreadsheetml/main");
  EXPECT_EQ(t.ThumbnailRelType, u"http://schemas.openxmlformats.org/package/2006/relationships/metadata/thumbnail");
  EXPECT_EQ(s.ThumbnailRelType, u"http://purl.oclc.org/ooxml/officeDocument/relationships/metadata/thumbnail");
  EXPECT_EQ(t.ExtendedPropertiesRelType,
            u"http://schemas.openxmlformats.org/officeDocument/2006/relationships/extended-properties");
  EXPECT_EQ(s.CustomPropertiesNamespace, u"http://purl.oclc.org/ooxml/officeDocument/customProperties");
  EXPECT_EQ(t.RelationshipsNamespace, u"http://schemas.openxmlformats.org/officeDocument/2006/relationships");
  EXPECT_EQ(t.SpreadsheetDrawingNamespace, u"http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing");
  // The theme manager URI is static and does not depend on the edition.
  EXPECT_EQ(TOpenXmlNamespaces::ThemeManagerUri().Text, u"/xl/theme/theme/themeManager.xml");
  const struct {
    const std::u16string* type;
    const char16_t* name;
  } relationshipTypes[] = {{&t.ImageRelType, u"image"}, {&t.CommentsRelType, u"comments"}, {&t.DrawingRelType, u"drawing"}};
  // All three relationship types share the transitional relationships prefix followed by their own
  // short name.
  for (const auto& r : relationshipTypes)
    EXPECT_EQ(*r.type, u"http://schemas.openxmlformats.org/officeDocument/2006/relationships/" + std::u16string(r.name));
}

}  // namespace
}  // namespace vv
