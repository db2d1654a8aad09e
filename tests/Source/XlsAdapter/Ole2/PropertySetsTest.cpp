/*
 * Tests of TOle2Properties that build property sets byte by byte, store each one as the summary
 * stream of the props.xls fixture, and load it back through TOle2File. TBuilder appends
 * little-endian fields and PropertySet lays out a header, a section list and one section from a
 * list of (id, value bytes) pairs. LoadSet puts these together: Rewrite replaces the summary
 * stream, then the stream is selected and loaded. The tests check the text of each value type,
 * save round trips and refusals, the error codes of damaged sets, and SetFileTimes, which patches
 * the two time values in place.
 */
#include "Source/XlsAdapter/Ole2/PropertySets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Ole2TestFiles.h"
#include "Source/Core/StringFormat.h"
#include "Source/Core/SysExceptions.h"
#include "Source/Core/VvDateTime.h"
#include "Source/XlsAdapter/Ole2/Ole2File.h"
#include "Source/XlsAdapter/XlsMessages.h"

namespace vv {
namespace {

using namespace ole2test;


// Appends every field little-endian, low byte first, so U32(0x00020005) adds 05 00 02 00; each
// method returns the builder so calls chain.
struct TBuilder {
  TBytes bytes;
  TBuilder& U16(std::uint16_t v) { return Raw({static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8)}); }
  TBuilder& U32(std::uint32_t v) { return U16(static_cast<std::uint16_t>(v)).U16(static_cast<std::uint16_t>(v >> 16)); }
  TBuilder& U64(std::uint64_t v) { return U32(static_cast<std::uint32_t>(v)).U32(static_cast<std::uint32_t>(v >> 32)); }
  // The double's bit pattern is copied unchanged and written as an 8-byte integer, which is how
  // the date, double and filetime values are stored.
  TBuilder& F64(double d) {
    std::uint64_t v;
    std::memcpy(&v, &d, 8);
    return U64(v);
  }
  TBuilder& Raw(const TBytes& b) {
    bytes.insert(bytes.end(), b.begin(), b.end());
    return *this;
  }
  TBuilder& Text(const std::string& s) { return Raw(TBytes(s.begin(), s.end())); }
  // VT_LPSTR with its terminator counted.
  TBuilder& Lpstr(const std::string& s) { return U32(0x1E).U32(static_cast<std::uint32_t>(s.size() + 1)).Text(s).Raw({0}); }
};

using TProps = std::vector<std::pair<std::uint32_t, TBytes>>;

// A property set of one section; values are stored in list order, each at a 4-byte boundary.
TBytes PropertySet(const TProps& props, std::uint32_t sections = 1) {
  // Value bytes are gathered first, because each pair must hold its value's offset from the
  // section start before the section can be written.
  TBuilder values;
  std::vector<std::pair<std::uint32_t, std::uint32_t>> pairs;
  // The section begins with its size and its pair count (8 bytes), then 8 bytes per pair, so the
  // first value of a one-property set sits at offset 16.
  const std::uint32_t head = 8 + 8 * static_cast<std::uint32_t>(props.size());
  for (const auto& [id, value] : props) {
    pairs.emplace_back(id, head + static_cast<std::uint32_t>(values.bytes.size()));
    values.Raw(value);
    // Rounds the value area up to a multiple of 4: Lpstr("x") takes 4 + 4 + 2 = 10 bytes and is
    // padded to 12.
    values.bytes.resize((values.bytes.size() + 3) & ~std::size_t{3});
  }
  TBuilder b;
  // Byte-order mark, a version of 0, a 4-byte field, a 16-byte zero class id and the section
  // count, 28 bytes in all.
  b.Raw({0xFE, 0xFF, 0, 0}).U32(0x00020005).Raw(TBytes(16)).U32(sections);
  // Every section entry has a zero id and the same offset, just past the section list, so all
  // entries share one section; with one section it starts at 48, and with zero sections no entry
  // is written.
  for (std::uint32_t s = 0; s < sections; ++s) b.Raw(TBytes(16)).U32(28 + 20 * sections);
  b.U32(head + static_cast<std::uint32_t>(values.bytes.size())).U32(static_cast<std::uint32_t>(props.size()));
  for (const auto& [id, offset] : pairs) b.U32(id).U32(offset);
  return b.Raw(values.bytes).bytes;
}

// The set stored as the summary stream of a container, loaded.
std::unique_ptr<TOle2Properties> LoadSet(const TBytes& set) {
  // Each call rewrites a fresh copy of the fixture, so no test sees another test's set.
  const TBytes container = Rewrite(LoadFixture("props.xls"), SI, set);
  auto s = Stream(container);
  TOle2File file(*s);
  file.SelectStream(SI);
  auto props = std::make_unique<TOle2Properties>();
  // Only the summary stream is loaded with false; the document summary stream in the first test is
  // loaded with true.
  props->Load(file, false);
  return props;
}

// The expected values are those stored in the props.xls fixture's two property-set streams.
TEST(TOle2Properties, LoadsTheTemplateSummaryStreams) {
  auto s = Stream(LoadFixture("props.xls"));
  TOle2File file(*s);
  file.SelectStream(SI);
  TOle2Properties si;
  si.Load(file, false);
  EXPECT_EQ(si.Properties().Count(), 5);
  EXPECT_EQ(si.Sections().size(), 1u);
  EXPECT_EQ(si.GetValueAsString(1), u"1252");
  EXPECT_EQ(si.GetValueAsString(18), u"Spreadsheet Applicatio");
  EXPECT_EQ(si.GetValueAsString(12), u"2004-05-16T18:44:46Z");
  EXPECT_EQ(si.GetValueAsString(13), u"2004-05-16T18:45:50Z");
  EXPECT_EQ(si.GetValueAsString(19), u"0");
  EXPECT_EQ(si.GetValueAsString(2), u"");

  // The same TOle2File is reused; selecting another stream switches what Load reads.
  file.SelectStream(DSI);
  TOle2Properties dsi;
  dsi.Load(file, true);
  EXPECT_EQ(dsi.Properties().Count(), 7);  // heading pairs and titles skipped
  EXPECT_FALSE(dsi.Properties().ContainsKey(12));
  EXPECT_FALSE(dsi.Properties().ContainsKey(13));
  ASSERT_EQ(dsi.GetValue(15).size(), 1u);
  EXPECT_EQ(dsi.GetValueAsString(15), u"");  // byte count 1: the terminator only
  EXPECT_EQ(dsi.GetValueAsString(11), VvboolToStr(false));
}

TEST(TOle2Properties, GivesValuesAsText) {
  auto build = [] { return TBuilder(); };
  // A set of 4096 bytes, as long as the stream it is stored in (shorter streams are padded to
  // 4096), whose last value is the given one; a blob before it fills the rest.
  auto endingTheStream = [&](std::uint32_t id, const TBytes& value) {
    // 48 bytes of header and section list, 8 of section size and count, 16 for the two pairs and 8
    // for the blob's type and length: for Lpstr("abc"), 12 bytes, the filler is 4096 - 80 - 12 =
    // 4004. Values whose size is a multiple of 4 need no padding, so the value ends exactly at
    // byte 4096.
    const auto filler = static_cast<std::uint32_t>(4096 - 48 - 8 - 16 - 8 - value.size());
    return TProps{{3, build().U32(0x41).U32(filler).Raw(TBytes(filler)).bytes}, {id, value}};
  };
  const struct {
    const char* what;
    TProps props;
    std::uint32_t id;
    std::u16string text;
  } cases[] = {
      {"vector of two strings", {{2, build().U32(0x101E).U32(2).U32(2).Text("a").Raw({0}).U32(3).Text("bc").Raw({0}).bytes}}, 2, u"a;bc"},
      {"vector element of the terminator only", {{2, build().U32(0x101E).U32(2).U32(1).Raw({0}).U32(2).Text("x").Raw({0}).bytes}}, 2, u";x"},
      {"trailing zero bytes dropped", {{2, build().U32(0x1E).U32(5).Text("ab").Raw({0, 0, 0}).bytes}}, 2, u"ab"},
      {"code page 1252 by default", {{2, build().Lpstr("caf\xE9").bytes}}, 2, u"caf\u00E9"},
      {"code page 65001 stored as VT_I2", {{1, build().U32(2).U16(65001).bytes}, {2, build().Lpstr("caf\xC3\xA9").bytes}}, 1, u"65001"},
      {"a UTF-8 string", {{1, build().U32(2).U16(65001).bytes}, {2, build().Lpstr("caf\xC3\xA9").bytes}}, 2, u"caf\u00E9"},
      {"wide string", {{2, build().U32(0x1F).U32(5).Raw({'W', 0, 'i', 0, 'd', 0, 'e', 0, 0, 0}).bytes}}, 2, u"Wide"},
      {"8-bit string of a UTF-16 set", {{1, build().U32(2).U16(1200).bytes}, {2, build().U32(0x1E).U32(8).Raw({'T', 0, 0xE9, 0, 'a', 0, 0, 0}).bytes}}, 2, u"T\u00E9a"},
      {"unsupported type", {{2, build().U32(0x48).Raw(TBytes(16)).bytes}}, 2, u""},
      {"date without its time", {{2, build().U32(7).F64(45000.75).bytes}}, 2, u"2023-03-15T00:00:00Z"},
      {"boolean", {{2, build().U32(0x0B).U16(0xFFFF).bytes}}, 2, VvboolToStr(true)},
      {"8-byte integer", {{2, build().U32(0x14).U64(0xFFFFFFFFFFFFFFFE).bytes}}, 2, u"-2"},
      {"double", {{2, build().U32(5).F64(1.5).bytes}}, 2, u"1.5"},
      {"currency", {{2, build().U32(6).U64(12345).bytes}}, 2, u"1.2345"},
      {"blob", {{2, build().U32(0x41).U32(3).Raw({1, 2, 3}).bytes}}, 2, u""},
      {"variant", {{2, build().U32(0x0C).U32(3).U32(7).bytes}}, 2, u"7"},
      {"vector of variants", {{2, build().U32(0x100C).U32(2).U32(3).U32(7).Lpstr("s").bytes}}, 2, u"7;s"},
      {"name dictionary", {{0, build().U32(2).U32(5).U32(6).Text("Alpha").Raw({0}).U32(6).U32(1).Raw({0}).bytes}}, 0, u"Alpha;"},
      {"name dictionary, the terminator-only name first", {{0, build().U32(2).U32(5).U32(1).Raw({0}).U32(6).U32(3).Text("Ab").Raw({0}).bytes}}, 0, u";Ab"},
      {"negative 2-byte integer", {{2, build().U32(2).U16(0xFFFE).bytes}}, 2, u"-2"},
      {"date out of range", {{2, build().U32(7).F64(1e10).bytes}}, 2, u"0"},
      {"wide string of zeros", {{2, build().U32(0x1F).U32(2).Raw({0, 0, 0, 0}).bytes}}, 2, u""},
      {"variant nested four deep", {{2, build().U32(0x0C).U32(0x0C).U32(0x0C).U32(0x0C).U32(3).U32(7).bytes}}, 2, u"7"},
      {"variant nested five deep", {{2, build().U32(0x0C).U32(0x0C).U32(0x0C).U32(0x0C).U32(0x0C).U32(3).U32(7).bytes}}, 2, u""},
      // Values that end the stream exactly.
      {"string", endingTheStream(2, build().Lpstr("abc").bytes), 2, u"abc"},
      {"vector of 2-byte integers", endingTheStream(2, build().U32(0x1002).U32(2).U16(5).U16(0xFFFF).bytes), 2, u"5;-1"},
      {"vector of 4-byte integers", endingTheStream(2, build().U32(0x1003).U32(2).U32(7).U32(0xFFFFFFFF).bytes), 2, u"7;-1"},
      {"vector of a double", endingTheStream(2, build().U32(0x1005).U32(1).F64(1.5).bytes), 2, u"1.5"},
      {"name dictionary of unnamed entries", endingTheStream(0, build().U32(2).U32(5).U32(0).U32(6).U32(0).bytes), 0, u";"},
  };
  // SCOPED_TRACE adds the case name to any failure, since every case runs through the same
  // expectation.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(LoadSet(PropertySet(c.props))->GetValueAsString(c.id), c.text);
  }

  // The section starts where its entry says, not right after the section list.
  TBytes gap = PropertySet({{2, build().Lpstr("x").bytes}});
  // Four 0xEE bytes are put between the section list and the section, and byte 44, the low byte of
  // the section's offset (28 + 16), moves from 48 to 52; a reader that assumed the section follows
  // the list would read the filler.
  gap.insert(gap.begin() + 48, 4, 0xEE);
  gap[44] = 52;
  EXPECT_EQ(LoadSet(gap)->GetValueAsString(2), u"x");
}

// A set written back reads as it was loaded, with the texts set in place; what the writer
// does not keep makes it refuse rather than write a different set.
TEST(TOle2Properties, SavedSetsReadBackAsLoaded) {
  auto build = [] { return TBuilder(); };
  // One value of each kind the writer keeps: code page, string, filetime, 4-byte integer, double,
  // boolean and blob.
  const TProps props = {{1, build().U32(2).U16(1252).bytes},
                        {2, build().Lpstr("old title").bytes},
                        {13, build().U32(0x40).U64(127295127500000000ull).bytes},
                        {14, build().U32(3).U32(7).bytes},
                        {15, build().U32(5).F64(-2.5).bytes},
                        {16, build().U32(0x0B).U16(0xFFFF).bytes},
                        {17, build().U32(0x41).U32(3).Raw({1, 2, 3}).bytes}};
  std::unique_ptr<TOle2Properties> loaded = LoadSet(PropertySet(props));
  // Id 2 is replaced, while ids 4 and 5 are new; that is why the reloaded set holds seven plus
  // two, nine properties.
  loaded->SetText(2, u"Caf\u00e9");
  loaded->SetText(4, u"\u0141\u00f3d\u017a");  // beyond code page 1252
  loaded->SetText(5, u"a\u0080");               // U+0080 is no character of code page 1252
  TBytes saved;
  ASSERT_TRUE(loaded->Save(saved));
  std::unique_ptr<TOle2Properties> back = LoadSet(saved);
  EXPECT_EQ(back->Properties().Count(), 9);
  // Values that no text was set for must come back with the same text they had when loaded.
  for (std::uint32_t id : {1u, 13u, 14u, 15u, 16u}) EXPECT_EQ(back->GetValueAsString(id), loaded->GetValueAsString(id)) << id;
  EXPECT_EQ(back->GetValueAsString(2), u"Caf\u00e9");
  EXPECT_EQ(back->GetValueAsString(4), u"\u0141\u00f3d\u017a");
  EXPECT_EQ(back->GetValueAsString(5), u"a\u0080");
  EXPECT_EQ(back->GetValue(17).at(0).Bytes, (TBytes{1, 2, 3}));
  // 8-bit in the set's code page where it can be: é is the single byte E9.
  const TBytes e9 = {'C', 'a', 'f', 0xE9, 0};
  EXPECT_NE(std::search(saved.begin(), saved.end(), e9.begin(), e9.end()), saved.end());
  // The boolean is written back as type 0x0B followed by FFFF, the form it was loaded in.
  const TBytes variantTrue = {0x0B, 0, 0, 0, 0xFF, 0xFF};
  EXPECT_NE(std::search(saved.begin(), saved.end(), variantTrue.begin(), variantTrue.end()), saved.end());
  // A set of code page 1200 takes the text as UTF-16 (VT_LPWSTR), with its 2-byte terminator.
  std::unique_ptr<TOle2Properties> unicode = LoadSet(PropertySet({{1, build().U32(2).U16(1200).bytes}}));
  unicode->SetText(2, u"\u0141");
  TBytes unicodeSaved;
  ASSERT_TRUE(unicode->Save(unicodeSaved));
  // Type 0x1F, a count of 2 characters (U+0141 and the terminator), then 41 01 and a 2-byte zero.
  const TBytes lpwstr = {0x1F, 0, 0, 0, 2, 0, 0, 0, 0x41, 0x01, 0, 0};
  EXPECT_NE(std::search(unicodeSaved.begin(), unicodeSaved.end(), lpwstr.begin(), lpwstr.end()), unicodeSaved.end());
  // Plain ASCII too: 8-bit strings of such a set are read as UTF-16, so "Title" would come back as two CJK characters.
  unicode->SetText(3, u"Title");
  ASSERT_TRUE(unicode->Save(unicodeSaved));
  EXPECT_EQ(LoadSet(unicodeSaved)->GetValueAsString(3), u"Title");
  EXPECT_EQ(LoadSet(unicodeSaved)->GetValueAsString(2), u"\u0141");
  // Without a code page property the set is of code page 1252, where U+0416 has no byte.
  std::unique_ptr<TOle2Properties> noCodePage = LoadSet(PropertySet({{2, build().Lpstr("x").bytes}}));
  noCodePage->SetText(2, u"\u0416");
  TBytes noCodePageSaved;
  ASSERT_TRUE(noCodePage->Save(noCodePageSaved));
  EXPECT_EQ(LoadSet(noCodePageSaved)->GetValueAsString(2), u"\u0416");

  TBytes refused;
  // A vector of strings is loaded but is not a kind the writer keeps, so Save returns false.
  EXPECT_FALSE(LoadSet(PropertySet({{2, build().U32(0x101E).U32(2).U32(2).Text("a").Raw({0}).U32(2).Text("b").Raw({0}).bytes}}))
                   ->Save(refused));
  // A set that was never loaded has nothing to write and is refused too.
  EXPECT_FALSE(TOle2Properties().Save(refused));
  // Neither refused save put any bytes into the buffer.
  EXPECT_TRUE(refused.empty());
}

TEST(TOle2Properties, RefusesDamagedSets) {
  auto build = [] { return TBuilder(); };
  // Each damaged set changes one byte of a valid empty set: byte 0 of the byte-order mark, or the
  // low or high byte of the version.
  TBytes wrongOrder = PropertySet({});
  wrongOrder[0] = 0xFF;
  TBytes version = PropertySet({});
  version[2] = 1;
  TBytes versionHigh = PropertySet({});
  versionHigh[3] = 1;
  TBytes behind = PropertySet({{2, build().U32(3).U32(1).bytes}});
  // Byte 60 is the low byte of the first pair's offset: 28 bytes of header, 20 of section entry,
  // then size, count and id at 12 bytes into the section. Offset 4 points at the count field.
  behind[28 + 20 + 12] = 4;  // the value offset points into the pair list
  const struct {
    const char* what;
    TBytes set;
    std::int32_t code;
  } cases[] = {
      {"byte order", wrongOrder, 65},
      {"format version", version, 65},
      {"format version, high byte", versionHigh, 65},
      {"no section", PropertySet({}, 0), 65},
      {"value behind the read position", behind, 4},
      {"string longer than the stream", PropertySet({{2, build().U32(0x1E).U32(0x10000).bytes}}), 13},
      {"blob longer than the stream", PropertySet({{2, build().U32(0x41).U32(0xFFFFFFFF).bytes}}), 13},
      {"vector count beyond the stream", PropertySet({{2, build().U32(0x1000).U32(0x7FFFFFFF).bytes}}), 13},
      {"dictionary count beyond the stream", PropertySet({{0, build().U32(0x7FFFFFFF).bytes}}), 13},
  };
  // Each case must throw EVereVadXlsAdapterException with its code; a load that returns is
  // reported as a failure.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      LoadSet(c.set);
      ADD_FAILURE() << "loaded";
    } catch (const EVereVadXlsAdapterException& e) {
      EXPECT_EQ(e.ErrorCode(), c.code);
    }
  }
  try {
    // Two pairs with id 2 fail with a plain Exception from the property dictionary, not with an
    // adapter error code.
    LoadSet(PropertySet({{2, build().U32(3).U32(1).bytes}, {2, build().U32(3).U32(2).bytes}}));
    ADD_FAILURE() << "loaded";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), u"Duplicated key in uDictionary");
  }
}

// The times of the summary stream rewritten on a copy of the container, as a save does.
TBytes WithTimes(const TBytes& container, bool modifyCreated, double created, double saved, bool modifySaved) {
  // The container is changed through this memory stream, and its bytes are returned afterwards.
  auto s = Stream(container);
  {
    // The block ends the TOle2File before the stream's bytes are copied, so whatever the file
    // object does when destroyed is in the result.
    TOle2File file(*s);
    file.SelectStream(SI);
    TOle2Properties::SetFileTimes(file, modifyCreated, created, saved, modifySaved);
  }
  return s->Memory();
}

TEST(TOle2Properties, SetFileTimesRewritesOnlyTheTwoTimes) {
  const TBytes source = LoadFixture("props.xls");
  const double created = 46000.5, saved = 46001.25;  // 2025-12-09 12:00, 2025-12-10 06:00
  const TBytes out = WithTimes(source, true, created, saved, true);
  // The times are rewritten in place: the container keeps its size.
  ASSERT_EQ(out.size(), source.size());
  std::vector<std::size_t> changed;
  for (std::size_t i = 0; i < out.size(); ++i)
    if (out[i] != source[i]) changed.push_back(i);
  // The summary stream starts the mini stream, in sector 0 at file offset 512.
  for (std::size_t i : changed) EXPECT_TRUE((i >= 512 + 140 && i < 512 + 148) || (i >= 512 + 152 && i < 512 + 160)) << i;
  EXPECT_FALSE(changed.empty());

  auto s = Stream(out);
  TOle2File file(*s);
  file.SelectStream(SI);
  TOle2Properties props;
  props.Load(file, false);
  EXPECT_EQ(props.GetValueAsString(12), u"2025-12-09T12:00:00Z");
  EXPECT_EQ(props.GetValueAsString(13), u"2025-12-10T06:00:00Z");
  std::vector<std::string> lines;
  // The written container goes to the external olefile checker, which must accept it; on failure
  // the last line holds the checker's output.
  ASSERT_TRUE(OleFileCheck({SaveOutput("times.xls", out)}, lines)) << lines.back();
  EXPECT_NE(lines[0].find("created=2025-12-09T12:00:00 saved=2025-12-10T06:00:00"), std::string::npos) << lines[0];

  // With neither flag set the container comes back byte for byte the same.
  EXPECT_EQ(WithTimes(source, false, created, saved, false), source);
  const TBytes createdOnly = WithTimes(source, true, created, saved, false);
  // With only the created flag the saved time's first byte, stream offset 152, still equals the
  // fixture byte at file offset 512 + 152.
  EXPECT_EQ(ReadStream(createdOnly, SI).at(152), source.at(512 + 152));
}

TEST(TOle2Properties, SetFileTimesLeavesAbsentAndOtherTypedTimesAlone) {
  auto build = [] { return TBuilder(); };
  // One set lacks the saved time; in the other the saved time is a string, so only the
  // filetime-typed created time may change.
  const TBytes noSaved = PropertySet({{1, build().U32(2).U16(1252).bytes}, {12, build().U32(0x40).U64(0).bytes}});
  const TBytes savedAsText = PropertySet({{13, build().Lpstr("yesterday").bytes}, {12, build().U32(0x40).U64(0).bytes}});
  for (const TBytes& set : {noSaved, savedAsText}) {
    const TBytes container = Rewrite(LoadFixture("props.xls"), SI, set);
    const TBytes out = WithTimes(container, true, 46000.5, 46001.25, true);
    TBytes expected = ReadStream(container, SI);
    const TBytes time = BitConverter::GetBytes(TVvDateTime::ToFileTimeUtc(46000.5));
    // Property 12 is listed last and its filetime takes the set's last 8 bytes; the stream starts
    // with the set, so the same offset works in the stream read back.
    const std::size_t createdAt = set.size() - 8;  // the created time is the last value
    std::copy(time.begin(), time.end(), expected.begin() + static_cast<std::ptrdiff_t>(createdAt));
    EXPECT_EQ(ReadStream(out, SI), expected);
  }
  // Without a created time only the saved time changes.
  const TBytes savedOnly = PropertySet({{13, build().U32(0x40).U64(0).bytes}});
  const TBytes container = Rewrite(LoadFixture("props.xls"), SI, savedOnly);
  TBytes expected = ReadStream(container, SI);
  const TBytes time = BitConverter::GetBytes(TVvDateTime::ToFileTimeUtc(46001.25));
  // Here the saved time is the only and last value, so only its 8 bytes are replaced with the
  // saved time.
  std::copy(time.begin(), time.end(), expected.begin() + static_cast<std::ptrdiff_t>(savedOnly.size() - 8));
  EXPECT_EQ(ReadStream(WithTimes(container, true, 46000.5, 46001.25, true), SI), expected);
}

}  // namespace
}  // namespace vv
