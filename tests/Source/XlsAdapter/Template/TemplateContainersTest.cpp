// The built-in template read through the engine's own zip, compound-file and property-set
// readers, and the 2007 member's container copied with a new "Workbook" stream.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Source/Core/Resources.h"
#include "Source/XlsAdapter/Ole2/Ole2File.h"
#include "Source/XlsAdapter/Ole2/Ole2TestFiles.h"
#include "Source/XlsAdapter/Ole2/PropertySets.h"
#include "tools/template/TemplateResource.h"
#include "zip/ZadorReader.h"

namespace vv {
namespace {

using namespace ole2test;

// The stream name starts with the control character U+0001, written as an escape before the rest
// of the name.
const std::u16string TemplateCompObj = u"\x01" u"CompObj";

TBytes ReadAll(TStream& s) {
  TBytes bytes(static_cast<std::size_t>(s.GetSize()));
  s.ReadBuffer(bytes.data(), static_cast<std::int64_t>(bytes.size()));
  return bytes;
}

// Registers the template resources, opens the built-in zip from the resource stream and returns
// the named member's bytes; release() ends the unique_ptr's hold, so the stream is not deleted
// when this statement ends.
TBytes TemplateMember(std::u16string_view name) {
  RegisterTemplateResources();
  TZadorReader zip(true);
  zip.Open(GetResourceStream(u"EmptyFiles_zip").release(), true);
  return ReadAll(*zip.GetFile(name));
}

// Little-endian 16-bit read: bytes 0x09 then 0x08 give 0x0809; both bytes at and at + 1 must
// exist.
std::int32_t Word(const TBytes& b, std::size_t at) { return b[at] | b[at + 1] << 8; }

// One BIFF record header; the defaulted == lets whole vectors of heads be compared in a single
// EXPECT_EQ.
struct TRecordHead {
  std::int32_t Id, Size;
  bool operator==(const TRecordHead&) const = default;
};

// The records of a stream up to the sheet's EOF, and the offset just after it.
std::vector<TRecordHead> RecordHeads(const TBytes& stream, std::size_t& end) {
  std::vector<TRecordHead> heads;
  std::size_t pos = 0;
  // Stops after the second 0x000A record, the first ending the globals and the second the sheet,
  // or when no full 4-byte header is left; each step skips the header plus the stated size, so end
  // lands just past the sheet's last record.
  for (int eofs = 0; eofs < 2 && pos + 4 <= stream.size();) {
    heads.push_back({Word(stream, pos), Word(stream, pos + 2)});
    if (heads.back().Id == 0x000A) ++eofs;
    pos += 4 + static_cast<std::size_t>(heads.back().Size);
  }
  end = pos;
  return heads;
}

std::vector<TRecordHead> Repeat(TRecordHead head, int count) { return std::vector<TRecordHead>(count, head); }

// The expected heads in stream order: the globals from their BOF to the first EOF, then the
// sheet's records; a changed size, count or order in the template shows up as a mismatch.
std::vector<TRecordHead> TemplateRecords() {
  std::vector<TRecordHead> r = {{0x0809, 16}, {0x00E1, 2},  {0x00C1, 2}, {0x00E2, 0}, {0x005C, 112}, {0x0042, 2},
                                {0x0161, 2},  {0x01C0, 0},  {0x013D, 2}, {0x009C, 2}, {0x0019, 2},   {0x0012, 2},
                                {0x0013, 2},  {0x01AF, 2},  {0x01BC, 2}, {0x003D, 18}, {0x0040, 2},  {0x008D, 2},
                                {0x0022, 2},  {0x000E, 2},  {0x01B7, 2}, {0x00DA, 2}};
  const auto append = [&r](std::vector<TRecordHead> more) { r.insert(r.end(), more.begin(), more.end()); };
  append(Repeat({0x0031, 26}, 4));
  for (std::int32_t size : {51, 61, 63, 73, 113, 107, 129, 123}) r.push_back({0x041E, size});
  append(Repeat({0x00E0, 20}, 21));
  append(Repeat({0x0293, 4}, 6));
  append({{0x0160, 2}, {0x0085, 14}, {0x008C, 4}, {0x01C1, 8}, {0x00FC, 8}, {0x00FF, 2}, {0x000A, 0}});
  append({{0x0809, 16}, {0x020B, 16}, {0x000D, 2}, {0x000C, 2}, {0x000F, 2}, {0x0011, 2}, {0x0010, 8},
          {0x005F, 2},  {0x002A, 2},  {0x002B, 2}, {0x0082, 2}, {0x0080, 8}, {0x0225, 4}, {0x0081, 2},
          {0x0014, 0},  {0x0015, 0},  {0x0083, 2}, {0x0084, 2}, {0x00A1, 34}, {0x0055, 2}, {0x0200, 14},
          {0x023E, 18}, {0x001D, 15}, {0x00EF, 6}, {0x000A, 0}});
  return r;
}

TBytes WorkbookStream(const TBytes& container) { return ReadStream(container, u"Workbook"); }

TEST(TemplateContainers, TheEmptyWorkbookHoldsTheTemplateRecords) {
  const TBytes stream = WorkbookStream(TemplateMember(u"EmptyWorkbook.xls"));
  // The stream is 4096 bytes though its records end at 2021; everything after that must be zero
  // padding.
  ASSERT_EQ(stream.size(), 4096u);
  std::size_t end = 0;
  const std::vector<TRecordHead> heads = RecordHeads(stream, end);
  EXPECT_EQ(heads, TemplateRecords());
  EXPECT_EQ(end, 2021u);
  EXPECT_TRUE(std::all_of(stream.begin() + 2021, stream.end(), [](std::uint8_t b) { return b == 0; }));

  // BIFF8 globals, then the sheet whose BOF the BOUNDSHEET names; DEFCOLWIDTH 10
  EXPECT_EQ(Word(stream, 4), 0x0600);
  EXPECT_EQ(Word(stream, 6), 0x0005);
  // BIFF8 stores the sheet's stream position as 32 bits at the start of BOUNDSHEET's data; reading
  // only the low word is enough because 1758 is below 65536.
  EXPECT_EQ(Word(stream, 1698 + 4), 1758);
  EXPECT_EQ(Word(stream, 1758 + 6), 0x0010);
  EXPECT_EQ(Word(stream, 1942 + 4), 10);
}

TEST(TemplateContainers, The2007MemberStartsWithAGlobalsBof) {
  const TBytes stream = WorkbookStream(TemplateMember(u"EmptyWorkbook2007.xls"));
  EXPECT_EQ(stream.size(), 12169u);
  EXPECT_EQ((TRecordHead{Word(stream, 0), Word(stream, 2)}), (TRecordHead{0x0809, 16}));
  EXPECT_EQ(Word(stream, 4), 0x0600);
  EXPECT_EQ(Word(stream, 6), 0x0005);
}

// Loads the property set held in the stream called name; the second Load argument is true only for
// the DocumentSummaryInformation stream.
std::unique_ptr<TOle2Properties> LoadProperties(const TBytes& container, const std::u16string& name) {
  auto s = Stream(container);
  TOle2File file(*s);
  file.SelectStream(name);
  auto props = std::make_unique<TOle2Properties>();
  props->Load(file, name == DSI);
  return props;
}

TEST(TemplateContainers, PropertySetsOfBothMembers) {
  const struct {
    std::u16string member, stream;
    std::int32_t count;  // heading pairs and titles are skipped in DocumentSummaryInformation
    std::vector<std::pair<std::uint32_t, std::u16string>> values;
  } cases[] = {
      {u"EmptyWorkbook.xls", SI, 5,
       {{1, u"1252"}, {18, u"Microsoft Excel"}, {12, u"2004-05-16T18:44:46Z"}, {13, u"2004-05-16T18:45:50Z"}, {19, u"0"}}},
      {u"EmptyWorkbook.xls", DSI, 7, {{1, u"1252"}, {15, u""}, {23, u"593645"}}},
      {u"EmptyWorkbook2007.xls", SI, 7,
       {{1, u"1252"}, {4, u""}, {8, u""}, {18, u"Microsoft Excel"}, {13, u"2016-06-02T12:48:06Z"}, {19, u"0"}}},
      {u"EmptyWorkbook2007.xls", DSI, 6, {{1, u"1252"}, {23, u"786432"}}},
  };
  for (const auto& c : cases) {
    const auto props = LoadProperties(TemplateMember(c.member), c.stream);
    EXPECT_EQ(props->Properties().Count(), c.count);
    // GetValueAsString gives each id as text: the code page as digits, the times as UTC with a
    // trailing Z, and an empty string for some ids.
    for (const auto& [id, text] : c.values) EXPECT_EQ(props->GetValueAsString(id), text) << id;
  }
}

// The sizes of a new "Workbook" stream that change the copied container's layout: padding to
// 4096 bytes, a full FAT sector, a second FAT sector, the first DIF sector.
TEST(TemplateContainers, The2007ContainerCopiedWithANewWorkbookStreamOpensInOlefile) {
  const TBytes source = TemplateMember(u"EmptyWorkbook2007.xls");
  std::vector<std::string> paths, expected;
  for (std::int64_t size : {0, 100, 4095, 4096, 5000, 62464, 62465, 7085056, 7085057}) {
    SCOPED_TRACE(size);
    const TBytes payload = Pattern(static_cast<std::size_t>(size));
    const TBytes out = Rewrite(source, u"Workbook", payload);
    // A stream shorter than 4096 bytes reads back at 4096 with the payload as its prefix, e.g. 100
    // payload bytes give 4096 written bytes whose first 100 match; larger sizes come back at their
    // own length.
    const std::int64_t stored = std::max<std::int64_t>(size, 4096);
    const TBytes written = WorkbookStream(out);
    ASSERT_EQ(static_cast<std::int64_t>(written.size()), stored);
    EXPECT_TRUE(std::equal(payload.begin(), payload.end(), written.begin()));
    // The other streams must come through byte for byte.
    for (const std::u16string& name : {SI, DSI, TemplateCompObj})
      EXPECT_EQ(ReadStream(out, name), ReadStream(source, name));
    paths.push_back(SaveOutput("template2007_" + std::to_string(size) + ".xls", out));
    // The checker prints a leading control character in caret notation, so the U+0001 name shows
    // as ^ACompObj; every copy must keep the other stream sizes and the same two timestamps.
    expected.push_back("^ACompObj=114 ^EDocumentSummaryInformation=224 ^ESummaryInformation=200 Workbook=" +
                       std::to_string(stored) + " created=2016-06-02T12:47:40.608000 saved=2016-06-02T12:48:06");
  }
  std::vector<std::string> lines;
  // On failure the last collected line is printed as the reason.
  ASSERT_TRUE(OleFileCheck(paths, lines)) << lines.back();
  EXPECT_EQ(lines, expected);
}

}  // namespace
}  // namespace vv
