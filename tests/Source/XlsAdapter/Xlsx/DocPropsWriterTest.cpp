/*
 * Tests the writer of an xlsx package's core and extended property parts. A fixture pins the time
 * zone to UTC and swaps the clock for a fixed moment, saves a package through TOpenXmlWriter, then
 * reads parts back from the zip bytes and compares their text. The cases cover which core elements
 * appear and in what order, when kept values win over the clock or the creator, how the security
 * value and application name are chosen, the app version format, and the local-to-UTC conversion
 * of the current time.
 */
#include "Source/XlsAdapter/Xlsx/DocPropsWriter.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "ShellQuote.h"

#include "platform/DateTime.h"
#include "platform/Text.h"
#include "zip/ZadorReader.h"

namespace vv {
namespace {

// The namespace set whose URIs the expected parts below spell out.
const TOpenXmlNamespaces& TransitionalNamespaces() { return TOpenXmlNamespaces::GetNamespaces(false); }

// Sets TZ for its lifetime and puts back the value it had.
class TZoneGuard {
 public:
  // tzset must follow setenv so that local-time conversions see the new zone.
  explicit TZoneGuard(const char* zone) {
    if (const char* v = std::getenv("TZ")) saved_ = v;
    ::setenv("TZ", zone, 1);
    ::tzset();
  }
  // Puts the saved TZ back, or removes it if it was unset on entry, then rereads it.
  ~TZoneGuard() {
    saved_ ? ::setenv("TZ", saved_->c_str(), 1) : ::unsetenv("TZ");
    ::tzset();
  }
  // Not copyable, so the restore runs only once.
  TZoneGuard(const TZoneGuard&) = delete;
  TZoneGuard& operator=(const TZoneGuard&) = delete;

 private:
  // Empty when TZ was not set on entry.
  std::optional<std::string> saved_;
};

// 5 March 2024 14:07:09 on the local clock.
platform::TDateTime FixedNow() {
  // The encode results are not checked; these fields are in range, so date and time hold their
  // values and their sum is the moment.
  platform::TDateTime date = 0, time = 0;
  platform::TryEncodeDate(2024, 3, 5, date);
  platform::TryEncodeTime(14, 7, 9, 0, time);
  return date + time;
}

class DocPropsWriterTest : public ::testing::Test {
 protected:
  // The local clock is UTC here, so the written times are the clock's own.
  TZoneGuard zone_{"UTC"};

  // The writer reads the current time through this clock hook; TearDown clears the hook again.
  void SetUp() override { platform::SetClock(FixedNow); }
  void TearDown() override { platform::SetClock(nullptr); }

  // The package the two property writers make, as zip bytes.
  TMemoryStream Save(TFileProps& props, const TDocPropsSource& source) {
    // The inner block ends both writers before out is returned; Close runs after both parts are
    // written, and the zip then also holds _rels/.rels and [Content_Types].xml, which the first
    // test reads.
    TMemoryStream out;
    {
      TOpenXmlWriter w(&out, TransitionalNamespaces(), false);
      TXlsxDocPropsWriter writer(w, props, source);
      writer.WriteCoreFileProperties();
      writer.WriteExtendedFileProperties();
      w.Close();
    }
    return out;
  }

  static std::string Entry(TMemoryStream& zipBytes, std::u16string_view name) {
    // The stream is rewound so the reader starts at the zip's first byte.
    zipBytes.SetPosition(0);
    TZadorReader zip(false);
    zip.Open(&zipBytes, false);
    auto s = zip.GetFile(name);
    std::string text(static_cast<std::size_t>(s->GetSize()), '\0');
    s->ReadBuffer(text.data(), s->GetSize());
    return text;
  }

  // Core part text between the root's start tag and its end tag.
  std::string CoreChildren(TCoreFileProps core) {
    TFileProps props;
    props.CoreProps = std::make_unique<TCoreFileProps>(std::move(core));
    TMemoryStream out = Save(props, {});
    const std::string xml = Entry(out, u"docProps/core.xml");
    // 20 is the length of XMLSchema-instance"> at the end of the root start tag; the text up to
    // the closing root tag is kept.
    const std::size_t start = xml.find("XMLSchema-instance\">") + 20;
    return xml.substr(start, xml.rfind("</cp:coreProperties>") - start);
  }

  // The extended part without its declaration and root start tag.
  std::string AppChildren(const TDocPropsSource& source, TFileProps& props) {
    TMemoryStream out = Save(props, source);
    const std::string xml = Entry(out, u"docProps/app.xml");
    // 16 is the length of docPropsVTypes"> at the end of the root start tag.
    const std::size_t start = xml.find("docPropsVTypes\">") + 16;
    return xml.substr(start, xml.rfind("</Properties>") - start);
  }
};

// FixedNow as written in the parts while the zone is UTC.
const std::string kNow = "2024-03-05T14:07:09Z";

std::string Date(const std::string& name, const std::string& text) {
  return "<dcterms:" + name + " xsi:type=\"dcterms:W3CDTF\">" + text + "</dcterms:" + name + ">";
}

TEST_F(DocPropsWriterTest, WritesTheConvertersPartsFromTheTemplateProperties) {
  TFileProps props;
  int made = 0;
  TDocPropsSource source;
  // Counts how often the core holder is built from the source.
  source.CoreFromOle2 = [&] {
    ++made;
    TCoreFileProps core;
    core.Creator = u"Bank & Co";
    core.Title = u" Statement ";
    core.Modified = u"1999-01-01T00:00:00Z";  // not kept: the flag is off
    return core;
  };
  source.ExtendedFromOle2 = [] {
    TExtendedFileProps extended;
    extended.Company = u"Brindle";
    return extended;
  };
  source.VisibleSheetNames = {u"Sheet1"};
  TMemoryStream out = Save(props, source);

  // The ampersand is escaped, the title's blanks are kept, and lastModifiedBy repeats the creator
  // because its own flag is off; both times come from the clock.
  EXPECT_EQ(Entry(out, u"docProps/core.xml"),
            "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"yes\"?>"
            "<cp:coreProperties xmlns:cp=\"http://schemas.openxmlformats.org/package/2006/metadata/core-properties\" "
            "xmlns:dc=\"http://purl.org/dc/elements/1.1/\" xmlns:dcmitype=\"http://purl.org/dc/dcmitype/\" "
            "xmlns:dcterms=\"http://purl.org/dc/terms/\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">"
            "<dc:title> Statement </dc:title><dc:creator>Bank &amp; Co</dc:creator>"
            "<cp:lastModifiedBy>Bank &amp; Co</cp:lastModifiedBy>" +
                Date("created", kNow) + Date("modified", kNow) + "</cp:coreProperties>");
  // With no kept application the engine's name is written; HeadingPairs counts the one visible
  // sheet and TitlesOfParts names it.
  EXPECT_EQ(Entry(out, u"docProps/app.xml"),
            "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"yes\"?>"
            "<Properties xmlns=\"http://schemas.openxmlformats.org/officeDocument/2006/extended-properties\" "
            "xmlns:vt=\"http://schemas.openxmlformats.org/officeDocument/2006/docPropsVTypes\">"
            "<Application>VereVad Workbook Engine</Application><DocSecurity>0</DocSecurity>"
            "<HeadingPairs><vt:vector baseType=\"variant\" size=\"2\"><vt:variant><vt:lpstr>Worksheets</vt:lpstr>"
            "</vt:variant><vt:variant><vt:i4>1</vt:i4></vt:variant></vt:vector></HeadingPairs>"
            "<TitlesOfParts><vt:vector baseType=\"lpstr\" size=\"1\"><vt:lpstr>Sheet1</vt:lpstr></vt:vector>"
            "</TitlesOfParts><Company>Brindle</Company><AppVersion>06.0017</AppVersion></Properties>");

  // The core and extended parts are tied to the package by relationships flId2 and flId3.
  const std::string rels = Entry(out, u"_rels/.rels");
  EXPECT_NE(rels.find("<Relationship Id=\"flId2\" Type=\"http://schemas.openxmlformats.org/package/2006/"
                      "relationships/metadata/core-properties\" Target=\"docProps/core.xml\" />"),
            std::string::npos)
      << rels;
  EXPECT_NE(rels.find("<Relationship Id=\"flId3\" Type=\"" + platform::N(TransitionalNamespaces().ExtendedPropertiesRelType) +
                      "\" Target=\"docProps/app.xml\" />"),
            std::string::npos)
      << rels;
  const std::string types = Entry(out, u"[Content_Types].xml");
  EXPECT_NE(types.find("PartName=\"/docProps/core.xml\" "
                       "ContentType=\"application/vnd.openxmlformats-package.core-properties+xml\""),
            std::string::npos)
      << types;
  EXPECT_NE(types.find("PartName=\"/docProps/app.xml\" "
                       "ContentType=\"application/vnd.openxmlformats-officedocument.extended-properties+xml\""),
            std::string::npos)
      << types;

  // The holders made on the first save serve the second.
  TMemoryStream again = Save(props, source);
  EXPECT_EQ(made, 1);
  EXPECT_EQ(Entry(again, u"docProps/core.xml"), Entry(out, u"docProps/core.xml"));

  // A directory named by the process id keeps runs apart; unzip tests and unpacks the zip, xmllint
  // checks both parts are well-formed, and the && chain makes the exit status 0 only if every step
  // succeeds, so both tools must be on the PATH.
  const auto dir = std::filesystem::temp_directory_path() / ("bm_docprops_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "p.zip", std::ios::binary)
      .write(reinterpret_cast<const char*>(out.Memory().data()), static_cast<std::streamsize>(out.Memory().size()));
  EXPECT_EQ(std::system(("cd " + ShellQuote(dir.string()) +
                         " && unzip -tq p.zip >/dev/null && unzip -q p.zip && xmllint --noout docProps/core.xml "
                         "docProps/app.xml")
                            .c_str()),
            0);
  std::filesystem::remove_all(dir);
}

TEST_F(DocPropsWriterTest, CoreElementsFollowTheirTextsAndKeepFlags) {
  const std::string both = Date("created", kNow) + Date("modified", kNow);
  TCoreFileProps empty;
  // With nothing set, only the two clock dates are written.
  EXPECT_EQ(CoreChildren(empty), both);

  TCoreFileProps all;
  all.Title = u"T";
  all.Subject = u"S";
  all.Creator = u"C";
  all.Keywords = u"K";
  all.LastModifiedBy = u"L";
  all.Version = u"V";
  all.Description = u"D";
  all.Category = u"G";
  all.ContentStatus = u"Z";
  all.Revision = u"R";
  // The dates come after lastModifiedBy; Revision is not written, and lastModifiedBy still shows
  // the creator rather than L, since LastModifiedBySet is off.
  EXPECT_EQ(CoreChildren(all),
            "<dc:title>T</dc:title><dc:subject>S</dc:subject><dc:creator>C</dc:creator><cp:keywords>K</cp:keywords>"
            "<cp:lastModifiedBy>C</cp:lastModifiedBy>" +
                both +
                "<cp:version>V</cp:version><dc:description>D</dc:description><cp:category>G</cp:category>"
                "<cp:contentStatus>Z</cp:contentStatus>");

  TCoreFileProps kept;
  kept.Creator = u"C";
  kept.LastModifiedBy = u"Other";
  kept.LastModifiedBySet = true;
  kept.Created = u"2001-02-03T04:05:06Z";
  kept.PreserveCreationDate = true;
  kept.PreserveModifiedDate = true;  // with an empty text: the clock's time
  // With LastModifiedBySet its own text wins, and the kept creation date is written as given.
  EXPECT_EQ(CoreChildren(kept), "<dc:creator>C</dc:creator><cp:lastModifiedBy>Other</cp:lastModifiedBy>" +
                                    Date("created", "2001-02-03T04:05:06Z") + Date("modified", kNow));

  TCoreFileProps createdOnly;
  createdOnly.Created = u"2001-02-03T04:05:06Z";
  createdOnly.Modified = u"2002-02-03T04:05:06Z";
  createdOnly.PreserveCreationDate = true;  // the modified date is the clock's
  EXPECT_EQ(CoreChildren(createdOnly), Date("created", "2001-02-03T04:05:06Z") + Date("modified", kNow));

  TCoreFileProps noAuthor;
  noAuthor.LastModifiedBy = u"L";  // its flag is off, so the empty creator stands
  // An empty creator gives neither dc:creator nor cp:lastModifiedBy.
  EXPECT_EQ(CoreChildren(noAuthor), both);
}

TEST_F(DocPropsWriterTest, ExtendedPartStatesSecurityVisibleSheetsAndKeptApplication) {
  TDocPropsSource source;
  source.VisibleSheetNames = {u"Jan", u"Mar"};  // a hidden "Feb" between them is left out by the caller
  source.ReadOnlyRecommended = true;
  source.SharedWorkbookHasPassword = true;
  TFileProps props;
  props.CoreProps = std::make_unique<TCoreFileProps>();
  props.CoreProps->Application = u"Mine";
  props.CoreProps->ApplicationSet = true;
  props.ExtendedProps = std::make_unique<TExtendedFileProps>();
  props.ExtendedProps->Manager = u"M";
  props.ExtendedProps->Template = u"t.xlt";
  // The kept application replaces the engine name; DocSecurity 10 comes from read-only plus the
  // shared password; Manager and Template follow the titles, and the empty Company is left out.
  EXPECT_EQ(AppChildren(source, props),
            "<Application>Mine</Application><DocSecurity>10</DocSecurity>"
            "<HeadingPairs><vt:vector baseType=\"variant\" size=\"2\"><vt:variant><vt:lpstr>Worksheets</vt:lpstr>"
            "</vt:variant><vt:variant><vt:i4>2</vt:i4></vt:variant></vt:vector></HeadingPairs>"
            "<TitlesOfParts><vt:vector baseType=\"lpstr\" size=\"2\"><vt:lpstr>Jan</vt:lpstr><vt:lpstr>Mar</vt:lpstr>"
            "</vt:vector></TitlesOfParts><Manager>M</Manager><Template>t.xlt</Template>"
            "<AppVersion>06.0017</AppVersion>");

  props.CoreProps->Application.clear();  // kept but empty: the engine's name
  const std::string engine = "<Application>VereVad Workbook Engine</Application>";
  EXPECT_EQ(AppChildren(source, props).substr(0, engine.size()), engine);
  props.CoreProps->Application = u"Mine";
  props.CoreProps->ApplicationSet = false;  // read from the file, not set to be kept
  EXPECT_EQ(AppChildren(source, props).substr(0, engine.size()), engine);

  // Each row equals the sum of 1 for the workbook password, 2 for read-only recommended and 8 for
  // the shared-workbook password, e.g. 1 + 2 + 8 = 11.
  const struct {
    bool password, readOnly, shared;
    std::int32_t security;
  } securities[] = {{false, false, false, 0}, {true, false, false, 1}, {false, true, false, 2},
                    {false, true, true, 10},  {true, true, true, 11}};
  for (const auto& c : securities) {
    TDocPropsSource s;
    s.HasWorkbookPassword = c.password;
    s.ReadOnlyRecommended = c.readOnly;
    s.SharedWorkbookHasPassword = c.shared;
    EXPECT_EQ(TXlsxDocPropsWriter::GetDocSecurity(s), c.security);
  }
}

TEST(TXlsxDocPropsWriter, AppVersionTakesMajorAndMinor) {
  // The major part is cut to two digits and zero-padded, the minor to four: 6.17.3 gives 06.0017,
  // 123.4 gives 12.0004, and a missing part counts as 0, so 7 gives 00.0000; parts after the
  // second are dropped.
  const struct {
    const char16_t *version, *expected;
  } cases[] = {{u"6.17.3", u"06.0017"},     {u"7", u"00.0000"},  {u"12.3456789.1", u"12.3456"},
               {u"123.4", u"12.0004"},      {u".5", u"00.0005"}, {u"1.", u"01.0000"}};
  for (const auto& c : cases)
    EXPECT_EQ(TXlsxDocPropsWriter::GetAppVersion(c.version), c.expected) << platform::N(c.version);
}

TEST(TXlsxDocPropsWriter, CurrentTimeIsConvertedToUtc) {
  std::u16string winter, summer;
  {
    // The first moment falls in standard time, five hours behind UTC, and the second in daylight
    // time, four behind, which carries 22:30 past midnight to 02:30 of the next day.
    const TZoneGuard zone("America/New_York");
    platform::SetClock(FixedNow);
    winter = TXlsxDocPropsWriter::GetUtcCreationTime();
    platform::SetClock([] {
      platform::TDateTime date = 0, time = 0;
      platform::TryEncodeDate(2024, 7, 31, date);
      platform::TryEncodeTime(22, 30, 0, 0, time);
      return date + time;
    });
    summer = TXlsxDocPropsWriter::GetUtcCreationTime();
    // The clock is cleared while the zone is still set; the guard restores TZ when the block ends.
    platform::SetClock(nullptr);
  }
  EXPECT_EQ(winter, u"2024-03-05T19:07:09Z");
  EXPECT_EQ(summer, u"2024-08-01T02:30:00Z");
}

}  // namespace
}  // namespace vv
