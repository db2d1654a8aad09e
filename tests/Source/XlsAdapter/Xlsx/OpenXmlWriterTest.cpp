/*
 * Checks TOpenXmlWriter's text output and package layout. Most tests build a writer with no
 * package stream, aim it at a memory stream with CreatePart, run calls through Render or InElement
 * and compare the exact UTF-8 text. Start tags wait for content, so InElement's wrapper appears
 * only when the calls put something into it. Part naming and URI resolution are tested on the
 * writer and TOpenXmlManager directly. The last test writes a whole package, reads it back with
 * TZadorReader, and passes it to unzip, xmllint and Python's openpyxl through the shell, so those
 * tools have to be installed.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "ShellQuote.h"

#include "Source/Core/Convert.h"
#include "Source/Core/SysExceptions.h"
#include "Source/Core/VvMessages.h"
#include "Source/XlsAdapter/XlsMessages.h"
#include "Source/XlsAdapter/Xlsx/OpenXmlWriter.h"
#include "platform/Text.h"
#include "zip/ZadorReader.h"

namespace vv {
namespace {

// The namespace set given to every writer here; with it, the worksheet root in the relationship
// test declares the spreadsheetml main and officeDocument relationships namespaces, so the
// expected strings depend on this choice.
const TOpenXmlNamespaces& Transitional() { return TOpenXmlNamespaces::GetNamespaces(false); }

// What the calls write into a part rendered in memory, without a byte-order mark.
std::string Render(const std::function<void(TOpenXmlWriter&)>& calls, bool extraCompatibility = false) {
  TMemoryStream s;
  // No package stream is given, so nothing goes into a zip; CreatePart below aims the writer at s
  // instead. extraCompatibility is what switches relationship ids from flId to rId in the
  // relationship test.
  TOpenXmlWriter w(nullptr, Transitional(), extraCompatibility);
  w.CreatePart(s, false);
  calls(w);
  // Flush before reading s, so that all written text is in the stream when it is copied out as raw
  // UTF-8 bytes.
  w.Flush();
  return std::string(s.Memory().begin(), s.Memory().end());
}

// The calls inside a deferred element "e".
std::string InElement(const std::function<void(TOpenXmlWriter&)>& calls) {
  // A start tag is held back until an attribute or child arrives, so the wrapper disappears when
  // the calls write nothing; cases whose attribute is left out therefore expect an empty string.
  return Render([&](TOpenXmlWriter& w) {
    w.WriteStartElement(u"e");
    calls(w);
    w.WriteEndElement();
  });
}

std::string Entry(TZadorReader& zip, std::u16string_view name) {
  auto s = zip.GetFile(name);
  // The entry's stream gives its size; the buffer is sized to it and filled by one read.
  std::string text(static_cast<std::size_t>(s->GetSize()), '\0');
  s->ReadBuffer(text.data(), s->GetSize());
  return text;
}

// Passes only when f throws E with exactly this code and message. If f returns, the test fails,
// and an exception of another type leaves the test, which gtest reports as a failure. Messages are
// compared exactly, so the adapter's "VereVad: Internal Error" and the core form with a final
// period are different expectations.
template <class E>
void ExpectCode(const std::function<void()>& f, std::int32_t code, const std::u16string& message) {
  try {
    f();
    ADD_FAILURE() << "no exception";
  } catch (const E& e) {
    EXPECT_EQ(e.ErrorCode(), code);
    EXPECT_EQ(e.Message(), message);
  }
}

TEST(TOpenXmlWriter, StartTagsWaitForContent) {
  // An element with neither attributes nor content is never written, not even as an empty tag.
  EXPECT_EQ(InElement([](TOpenXmlWriter&) {}), "");
  // One attribute is enough to emit the element, and with no content it closes as " />" with a
  // space before the slash.
  EXPECT_EQ(InElement([](TOpenXmlWriter& w) { w.WriteAtt(u"a", 1); }), "<e a=\"1\" />");
  EXPECT_EQ(Render([](TOpenXmlWriter& w) {
              w.WriteStartElement(u"outer");
              // "gone" has only an attribute equal to its default (5 against 5), so it stays
              // unwritten; "leaf" is started with false and written though empty, and that content
              // is what brings out "middle" and "outer".
              w.WriteStartElement(u"gone");
              w.WriteAtt(u"x", 5, 5);
              w.WriteEndElement();
              w.WriteStartElement(u"middle");
              w.WriteStartElement(u"leaf", false);
              w.WriteEndElement();
              w.WriteEndElement();
              w.WriteEndElement();
            }),
            "<outer><middle><leaf /></middle></outer>");
  EXPECT_EQ(Render([](TOpenXmlWriter& w) {
              w.WriteStartElement(u"p");
              // Leading white space in text adds xml:space="preserve"; WriteRaw text goes out
              // unescaped, as given.
              w.WriteString(u" t");
              w.WriteEndElement();
              w.WriteStartElement(u"q");
              w.WriteRaw(u"<raw/>");
              w.WriteEndElement();
            }),
            "<p xml:space=\"preserve\"> t</p><q><raw/></q>");
}

TEST(TOpenXmlWriter, WritesElementsAndTheirNumbers) {
  const struct {
    double value;
    const char* text;
  } numbers[] = {
      {2147483647.0, "2147483647"},
      {-2147483648.0, "-2147483648"},
      {12.0, "12"},
      {-0.0, "0"},
      {0.1, "0.1"},
      {1e20, "1E+20"},
      {2147483646.5, "2147483646.5"},
      {1.0 / 3, "0.33333333333333331"},
      {0.001, "1E-03"},
  };
  // Whole numbers in the int32 range are written as integers, with -0.0 becoming "0"; large and
  // small values use exponent notation with a sign and two exponent digits, as 0.001 gives
  // "1E-03", and 1/3 keeps 17 significant digits.
  for (const auto& n : numbers)
    EXPECT_EQ(Render([&](TOpenXmlWriter& w) { w.WriteElement(u"v", n.value); }), std::string("<v>") + n.text + "</v>")
        << n.value;
  // Amounts, fractions of every size and values at the edges of plain notation read as the
  // general round-trip text gives them.
  std::mt19937_64 random(18);
  std::vector<double> values = {0.0010000000000000002, 0.0011, 99999999999999.98, 12345678901234.5,
                                10000000000000.25,     0.1 + 0.2, -1234567.891,      1e13 + 0.5};
  for (int i = 0; i < 3000; ++i) {
    // Two-decimal amounts: random() % 2000000001 is 0 to 2000000000, shifted to -1000000000 to
    // 1000000000 and divided by 100, so values run from -10000000.00 to 10000000.00.
    values.push_back(static_cast<double>(static_cast<std::int64_t>(random() % 2000000001) - 1000000000) / 100);
    // The top 53 of 64 random bits form a whole mantissa, scaled by 2 to a power from -100 to 19,
    // which covers tiny fractions up to about 4.7e21.
    values.push_back(std::ldexp(static_cast<double>(random() >> 11), static_cast<int>(random() % 120) - 100));
  }
  for (double v : values) {
    // The expected text restates the rule: a whole value whose magnitude is below 2147483647 goes
    // through int32 text, anything else through invariant round-trip text. 2147483647.0 itself is
    // not below the bound and takes the round-trip path, while -0.0 passes the trunc test and
    // gives "0".
    const std::u16string expected = std::trunc(v) == v && std::fabs(v) < 2147483647.0
                                        ? Convert::ToString(static_cast<std::int32_t>(v))
                                        : Convert::ToStringRoundtrip(Convert::InvariantCulture, v);
    // ElementNumberText is checked on its own first and then the same value goes through
    // WriteElement, so a difference between the two shows up separately.
    ASSERT_EQ(TOpenXmlWriter::ElementNumberText(v), expected) << v;
    ASSERT_EQ(Render([&](TOpenXmlWriter& w) { w.WriteElement(u"v", v); }),
              "<v>" + platform::Utf16ToUtf8(expected) + "</v>")
        << v;
  }
  EXPECT_EQ(Render([](TOpenXmlWriter& w) {
              // An empty string still writes a self-closed element, unlike an empty attribute.
              // False as the third argument stops xml:space for leading spaces. A prefix and
              // namespace put the xmlns declaration on the element itself.
              w.WriteElement(u"a", u"");
              w.WriteElement(u"b", u" x");
              w.WriteElement(u"c", u" x", false);
              w.WriteElement(u"d", std::int32_t{-4});
              w.WriteElement(u"e", std::uint32_t{4000000000u});
              w.WriteElement(u"f", true);
              w.WriteElement(u"g", u"x", false, u"p", u"http://p");
            }),
            "<a /><b xml:space=\"preserve\"> x</b><c> x</c><d>-4</d><e>4000000000</e><f>1</f>"
            "<p:g xmlns:p=\"http://p\">x</p:g>");
  // Each row drives both methods. WriteOptionalElement writes nothing for false unless forced, a
  // bare tag for true, and val="0" for a forced false. WriteVal writes val in each row except a
  // true value with omitTrue set, which writes nothing.
  const struct {
    bool force, value, omitTrue;
    const char *optional, *val;
  } flags[] = {
      {false, false, false, "", "<v val=\"0\" />"},
      {false, true, false, "<o />", "<v val=\"1\" />"},
      {true, false, true, "<o val=\"0\" />", "<v val=\"0\" />"},
      {true, true, true, "<o />", ""},
  };
  for (const auto& f : flags) {
    EXPECT_EQ(Render([&](TOpenXmlWriter& w) { w.WriteOptionalElement(u"o", f.force, f.value); }), f.optional);
    EXPECT_EQ(Render([&](TOpenXmlWriter& w) { w.WriteVal(u"v", f.value, f.omitTrue); }), f.val);
  }
}

TEST(TOpenXmlWriter, WritesAttributesUnlessTheyHoldTheirDefault) {
  // An attribute equal to its default is left out unless the following flag forces it, and an
  // empty string is left out unless false is passed; WriteEmptyAtt and WriteAttRaw write even an
  // empty value. Double attributes keep 15 significant digits, so 1/3 gives fifteen 3s, fewer than
  // element text. Percentages scale by 100000 and angles by 60000, so 1.5 becomes 90000 and
  // 2.5/60000 rounds its tie 2.5 to 2.
  const struct {
    // Hex colours with true get eight digits: a zero alpha byte is written as FF (0xFF0000 gives
    // FFFF0000) and a non-zero one such as 01 or 80 is kept; with false only the six colour digits
    // appear. WriteAttHex pads to the given width, so 255 at width 4 is 00FF.
    std::function<void(TOpenXmlWriter&)> calls;
    // Cell columns here count from 1: column 28 is AB, 702 is ZZ (26 + 26 × 26), and 16384 with
    // row 1048576 gives XFD1048576. Ranges passed with false take zero-based row, column, row,
    // column, so (2, 0, 2, 3) is A3:D3, and a null or empty value writes nothing.
    const char* xml;
  } cases[] = {
      {[](TOpenXmlWriter& w) { w.WriteAtt(u"a", 5, 5); }, ""},
      {[](TOpenXmlWriter& w) { w.WriteAtt(u"a", true, true); }, ""},
      {[](TOpenXmlWriter& w) { w.WriteAtt(u"a", false, true); }, "<e a=\"0\" />"},
      {[](TOpenXmlWriter& w) { w.WriteAtt(u"a", true, true, true); }, "<e a=\"1\" />"},
      {[](TOpenXmlWriter& w) { w.WriteAtt(u"a", u""); }, ""},
      {[](TOpenXmlWriter& w) { w.WriteAtt(u"a", u"", false); }, "<e a=\"\" />"},
      {[](TOpenXmlWriter& w) { w.WriteEmptyAtt(u"a"); }, "<e a=\"\" />"},
      {[](TOpenXmlWriter& w) { w.WriteAtt(u"a", std::int64_t{1} << 40, std::int64_t{0}); },
       "<e a=\"1099511627776\" />"},
      {[](TOpenXmlWriter& w) { w.WriteAtt(u"a", std::uint32_t{4294967295u}); }, "<e a=\"4294967295\" />"},
      {[](TOpenXmlWriter& w) { w.WriteAtt(u"a", 1.0 / 3); }, "<e a=\"0.333333333333333\" />"},
      {[](TOpenXmlWriter& w) { w.WriteAtt(u"a", 1e15); }, "<e a=\"1E+15\" />"},
      {[](TOpenXmlWriter& w) { w.WriteAttHex(u"a", 255, 4); }, "<e a=\"00FF\" />"},
      {[](TOpenXmlWriter& w) { w.WriteAttHexColor(u"a", true, 16711680); }, "<e a=\"FFFF0000\" />"},
      {[](TOpenXmlWriter& w) { w.WriteAttHexColor(u"a", false, 16711680); }, "<e a=\"FF0000\" />"},
      {[](TOpenXmlWriter& w) { w.WriteAttHexColor(u"a", true, 0x1FF0000); }, "<e a=\"01FF0000\" />"},
      {[](TOpenXmlWriter& w) { w.WriteAttHexColor(u"a", true, 0x80FF0000); }, "<e a=\"80FF0000\" />"},
      {[](TOpenXmlWriter& w) { w.WriteAttPercent(u"a", 1.0); }, "<e a=\"100000\" />"},
      {[](TOpenXmlWriter& w) { w.WriteAttPercent(u"a", 2.5e-5); }, "<e a=\"2\" />"},  // exact ties go to even
      {[](TOpenXmlWriter& w) { w.WriteAttAsAngle(u"a", 1.5); }, "<e a=\"90000\" />"},
      {[](TOpenXmlWriter& w) { w.WriteAttAsAngle(u"a", 2.5 / 60000); }, "<e a=\"2\" />"},
      {[](TOpenXmlWriter& w) { w.WriteAttAsAngle(u"a", 1.5, 1.5); }, ""},
      {[](TOpenXmlWriter& w) { w.WriteAttAsAddress(u"a", TCellAddress::Empty()); }, ""},
      {[](TOpenXmlWriter& w) { w.WriteAttAsAddress(u"a", TCellAddress(3, 28, true, false)); }, "<e a=\"AB$3\" />"},
      {[](TOpenXmlWriter& w) { w.WriteAttAsCell(u"a", 3, 28); }, "<e a=\"AB3\" />"},
      {[](TOpenXmlWriter& w) { w.WriteAttAsCell(u"a", 1048576, 16384); }, "<e a=\"XFD1048576\" />"},
      {[](TOpenXmlWriter& w) { w.WriteAttAsCell(u"a", 1, 702); }, "<e a=\"ZZ1\" />"},
      {[](TOpenXmlWriter& w) { w.WriteAttAsRange(u"a", TXlsCellRange(0, 0, 1, 1), false); }, "<e a=\"A1:B2\" />"},
      {[](TOpenXmlWriter& w) { w.WriteAttAsRange(u"a", TXlsCellRange(2, 2, 2, 2), true); }, "<e a=\"B2\" />"},
      {[](TOpenXmlWriter& w) { w.WriteAttAsRange(u"a", TXlsCellRange(2, 0, 2, 3), false); }, "<e a=\"A3:D3\" />"},
      {[](TOpenXmlWriter& w) { w.WriteAttAsRange(u"a", TXlsCellRange(0, 1, 4, 1), false); }, "<e a=\"B1:B5\" />"},
      {[](TOpenXmlWriter& w) { w.WriteAttAsRange(u"a", TXlsCellRange::Null(), true); }, ""},
      {[](TOpenXmlWriter& w) {
         // Null entries are skipped and the rest joined by single spaces; (1, 2, 3, 4) becomes
         // C2:E4. A list of only null ranges, or no list at all, writes no attribute.
         w.WriteAttAsSeriesOfRanges(
             u"a", std::vector{TXlsCellRange(0, 0, 0, 0), TXlsCellRange::Null(), TXlsCellRange(1, 2, 3, 4)}, false);
       },
       "<e a=\"A1 C2:E4\" />"},
      {[](TOpenXmlWriter& w) { w.WriteAttAsSeriesOfRanges(u"a", std::vector{TXlsCellRange::Null()}, true); }, ""},
      {[](TOpenXmlWriter& w) { w.WriteAttAsSeriesOfRanges(u"a", std::nullopt, true); }, ""},
      {[](TOpenXmlWriter& w) { w.WriteAttRaw(u"", u"", u"a", u""); }, "<e a=\"\" />"},
      {[](TOpenXmlWriter& w) { w.WriteAtt(u"id", Transitional().RelationshipsNamespace, u""); }, ""},
      {[](TOpenXmlWriter& w) { w.WriteAtt(u"r", u"id", Transitional().RelationshipsNamespace, u""); }, ""},
      {[](TOpenXmlWriter& w) { w.WriteAtt(u"xmlns", u"x", u"", u"http://x"); }, "<e xmlns:x=\"http://x\" />"},
  };
  // Relationship-namespace attributes with an empty value are dropped in both overloads, and the
  // xmlns prefix writes a namespace declaration. The case index goes into the failure message
  // because the table has no names.
  for (std::size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(InElement(cases[i].calls), cases[i].xml) << i;
}

TEST(TOpenXmlWriter, RootsRelationshipIdsAndAlternateContent) {
  const auto document = [](TOpenXmlWriter& w) {
    // WriteStartDocument writes the XML declaration and the root with the main and r namespaces
    // given in start.
    w.WriteStartDocument(u"worksheet", true);
    w.WriteStartElement(u"drawing");
    // WriteRelationship turns the number into an id: flId3 by default, rId3 when the writer was
    // made with extraCompatibility.
    w.WriteRelationship(u"id", 3);
    w.WriteEndElement();
    w.WriteStartElement(u"x");
    // An id given as a plain relationship-namespace attribute is written as it stands in both
    // modes.
    w.WriteAtt(u"id", Transitional().RelationshipsNamespace, u"flId9");
    w.WriteEndElement();
    w.WriteEndDocument();
  };
  const std::string start =
      "<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"yes\"?>"
      "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
      "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">";
  EXPECT_EQ(Render(document), start + "<drawing r:id=\"flId3\" /><x r:id=\"flId9\" /></worksheet>");
  EXPECT_EQ(Render(document, true), start + "<drawing r:id=\"rId3\" /><x r:id=\"flId9\" /></worksheet>");
  EXPECT_EQ(Render([](TOpenXmlWriter& w) {
              w.WriteStartAlternateContent();
              // In this sequence the first WriteChoice writes mc:Choice requiring a14 and
              // declaring its namespace, and the second writes mc:Fallback; each is closed by its
              // own WriteEndElement, and the third closes AlternateContent.
              w.WriteChoice(2, true);
              w.WriteEndElement();
              w.WriteChoice(0, false);
              w.WriteEndElement();
              w.WriteEndElement();
            }),
            "<mc:AlternateContent xmlns:mc=\"http://schemas.openxmlformats.org/markup-compatibility/2006\">"
            "<mc:Choice xmlns:a14=\"http://schemas.microsoft.com/office/drawing/2010/main\" Requires=\"a14\" />"
            "<mc:Fallback /></mc:AlternateContent>");
  // A choice number of 3 is refused with an EVereVadXlsAdapterException of code 0.
  ExpectCode<EVereVadXlsAdapterException>([] { Render([](TOpenXmlWriter& w) { w.WriteChoice(3, false); }); }, 0,
                                          u"VereVad: Internal Error");
  try {
    // Ending the document while "b" is still open raises a plain Exception, so each started
    // element has to be ended before WriteEndDocument.
    Render([](TOpenXmlWriter& w) {
      w.WriteStartDocument(u"a", false);
      w.WriteStartElement(u"b", false);
      w.WriteEndDocument();
    });
    ADD_FAILURE() << "no exception";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), u"Internal error in xml writer.");
  }
}

TEST(TOpenXmlWriter, WritesKeptXmlBack) {
  TFutureStorage storage;
  // Each item is, in order: a flag, prefix, local name, namespace, attributes as (prefix,
  // namespace, name, value), and inner text. The item whose flag is false is written as its text
  // alone. The others become an element that declares its namespace and carries the attributes and
  // stored text; an empty text still gives a start and end tag rather than a self-closed one.
  storage.Items = {
      {true, u"x14", u"ext", u"http://x14", {{u"", u"", u"uri", u"{A}"}, {u"q", u"http://q", u"k", u""}}, u"<x14:a/>"},
      {false, u"", u"", u"http://other", {}, u"<o:raw/>"},
      {true, u"", u"plain", u"", {}, u""},
  };
  const auto write = [&](std::u16string_view only, std::vector<std::u16string> excluded) {
    return InElement([&](TOpenXmlWriter& w) { w.WriteFutureStorage(&storage, only, excluded); });
  };
  const std::string first =
      "<x14:ext xmlns:x14=\"http://x14\" uri=\"{A}\" xmlns:q=\"http://q\" q:k=\"\"><x14:a/></x14:ext>";
  EXPECT_EQ(write(u"", {}), "<e>" + first + "<o:raw/><plain></plain></e>");
  EXPECT_EQ(write(u"HTTP://OTHER", {}), "<e><o:raw/></e>");
  // Excluded namespaces are matched without case too, and the empty string excludes the item that
  // has no namespace.
  EXPECT_EQ(write(u"", {u"http://X14", u""}), "<e><o:raw/></e>");
  // A null storage writes nothing, so the wrapper element vanishes as well.
  EXPECT_EQ(InElement([](TOpenXmlWriter& w) { w.WriteFutureStorage(nullptr); }), "");
}

TEST(TOpenXmlWriter, PartNames) {
  TMemoryStream out;
  TOpenXmlWriter w(&out, Transitional(), false);
  // Each base name has its own counter starting at 1, so drawings start over at drawing1.
  EXPECT_EQ(w.GetSheetFile(u"/xl/worksheets/sheet"), u"/xl/worksheets/sheet1.xml");
  EXPECT_EQ(w.GetSheetFile(u"/xl/worksheets/sheet"), u"/xl/worksheets/sheet2.xml");
  EXPECT_EQ(w.GetSheetFile(u"/xl/drawings/drawing"), u"/xl/drawings/drawing1.xml");
  // GetSheetRelationship shares the worksheet counter with GetSheetFile, hence sheet3 after two
  // sheets; kind 3 with true maps to an intlsheet under macrosheets, and kind 4 is refused.
  const TSheetRelationship sheet = w.GetSheetRelationship(0, false);
  EXPECT_EQ(sheet.Uri, u"/xl/worksheets/sheet3.xml");
  EXPECT_EQ(sheet.RelationshipType, Transitional().WorksheetRelType);
  EXPECT_EQ(sheet.TagName, u"worksheet");
  EXPECT_EQ(w.GetSheetRelationship(3, true).Uri, u"/xl/macrosheets/intlsheet1.xml");
  ExpectCode<EVereVadCoreException>([&] { w.GetSheetRelationship(4, false); }, 0, u"VereVad: Internal Error.");

  // CheckUri registers names already in use. CreateUniqueUri then raises the number before the
  // extension until the name is free: image1 becomes image2, foo skips the taken foo1 for foo2,
  // data99999 grows a digit to data100000, a name without digits gets 1, and an unused name comes
  // back unchanged.
  for (const char16_t* used : {u"/xl/media/image1.png", u"/xl/foo.xml", u"/xl/foo1.xml", u"/xl/data123456.bin",
                               u"/xl/noext", u"/xl/data99999.bin"})
    w.CheckUri(used);
  const struct {
    const char16_t *name, *unique;
  } cases[] = {
      {u"/xl/media/image1.png", u"/xl/media/image2.png"}, {u"/xl/foo.xml", u"/xl/foo2.xml"},
      {u"/xl/data123456.bin", u"/xl/data123457.bin"},     {u"/xl/noext", u"/xl/noext1"},
      {u"/xl/data99999.bin", u"/xl/data100000.bin"},      {u"/xl/new.xml", u"/xl/new.xml"},
  };
  for (const auto& c : cases) EXPECT_EQ(w.CreateUniqueUri(c.name), c.unique) << platform::N(c.name);
  // Registering a name a second time is an internal error.
  ExpectCode<EVereVadCoreException>([&] { w.CheckUri(u"/xl/foo.xml"); }, 0, u"VereVad: Internal Error.");
}

TEST(TOpenXmlWriter, ResolvesAndRelatesPartNames) {
  const struct {
    const char16_t *base, *target, *resolved;
  } resolve[] = {
      {u"/xl/worksheets/sheet1.xml", u"../media/image1.png", u"/xl/media/image1.png"},
      {u"", u"xl/workbook.xml", u"/xl/workbook.xml"},
      {u"/xl/workbook.xml", u"/abs.xml", u"/abs.xml"},
      {u"/a/b/c/d.xml", u"../../x.xml", u"/a/x.xml"},
      {u"/d.xml", u"../../x.xml", u"/x.xml"},
  };
  // Targets resolve against the base part's folder; an empty base means the package root, a
  // leading slash makes the target absolute, and ".." above the root stays at the root, so /d.xml
  // with ../../x.xml gives /x.xml.
  for (const auto& c : resolve) EXPECT_EQ(TOpenXmlManager::ResolvePartUri(c.base, c.target), c.resolved);
  // MakeRelativeUri goes the other way: from sheet1's folder up one level into drawings, and from
  // an empty base it only drops the leading slash.
  EXPECT_EQ(TOpenXmlWriter::MakeRelativeUri(u"/xl/worksheets/sheet1.xml", u"/xl/drawings/drawing1.xml"),
            u"../drawings/drawing1.xml");
  EXPECT_EQ(TOpenXmlWriter::MakeRelativeUri(u"", u"/xl/workbook.xml"), u"xl/workbook.xml");
}

TEST(TOpenXmlWriter, WritesAPackageThatOtherReadersOpen) {
  const auto& ns = Transitional();
  TMemoryStream out;
  {
    // The writer lives in this block; the package is read only after the closing brace destroys
    // it, and the entry list shows the relationship parts and [Content_Types].xml after every
    // content part.
    TOpenXmlWriter w(&out, ns, false);
    w.CreatePart(u"/xl/workbook.xml", u"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml");
    // An empty source URI relates from the package itself, which lands in _rels/.rels.
    w.CreateRelationshipFromUri(u"", ns.OfficeDocumentRelType, 1);
    w.PushWritePart(u"/xl/media/image1.png", u"image/png", TBytes{1, 2, 3});
    w.WriteStartDocument(u"workbook", true);
    w.WriteStartElement(u"sheets");
    w.WriteStartElement(u"sheet");
    // The name holds < and >, which have to be escaped; the openpyxl check below reads it back as
    // S<1>.
    w.WriteAtt(u"name", u"S<1>");
    w.WriteAtt(u"sheetId", 1);
    w.WriteRelationship(u"id", 1);
    w.WriteEndElement();
    w.WriteEndElement();
    w.WriteEndDocument();

    // A kept part tree. Its target media/image1.png resolves against the workbook to a name
    // already written, so its single byte 'k' is stored as image2.png; the child's
    // ../other/item.xml resolves against the media folder to /xl/other/item.xml, and that target
    // is written absolute in image2.png's relationships.
    TPartsAndRelationships kept{TBytes{'k'}, u"image/png", u"flId2", u"media/image1.png", ns.ImageRelType, 0, {}};
    kept.Children.push_back({TBytes{}, u"application/xml", u"flId1", u"../other/item.xml", ns.CustomXmlRelType, 0, {}});
    w.WriteAllParts(u"flId2", u"/xl/workbook.xml", kept);

    // This is the first worksheet this writer names, so it is sheet1, and its relationship from
    // the workbook gets the id flId1.
    const TSheetRelationship sheet = w.GetSheetRelationship(0, false);
    w.CreatePart(sheet.Uri, sheet.ContentType);
    w.CreateRelationshipFromUri(u"/xl/workbook.xml", sheet.RelationshipType, 1);
    // An external hyperlink relationship from the sheet; the entry list includes
    // xl/worksheets/_rels/sheet1.xml.rels.
    w.CreateRelationshipToUri(u"https://example.com/", 1, ns.HyperlinkRelType, w.GetRId(1));
    w.WriteStartDocument(sheet.TagName, true);
    w.WriteStartElement(u"sheetData", false);
    w.WriteStartElement(u"row");
    w.WriteAtt(u"r", 1);
    w.WriteStartElement(u"c");
    w.WriteAttAsAddress(u"r", TCellAddress(1, 1));
    w.WriteAtt(u"t", u"inlineStr");
    w.WriteStartElement(u"is");
    // Leading spaces, a non-ASCII letter, an ampersand and a control character; the Python check
    // expects the control character back as the literal text _x0001_ and the rest unchanged.
    w.WriteElement(u"t", u"  caf\u00E9 & \u0001 ");
    w.WriteEndElement();
    w.WriteEndElement();
    w.WriteEndElement();
    w.WriteEndElement();
    w.WriteEndDocument();
    // A part pushed after the sheet lands after sheet1.xml in the archive, under the name given.
    w.PushWritePart(u"/xl/media/image3.png", u"image/png", TBytes{4, 5});
  }
  TZadorReader zip(false);
  zip.Open(&out, false);
  std::vector<std::u16string> names;
  for (const TZipFileInfo* e : zip.Files()) names.push_back(e->Name);
  // Content parts appear in the order written, then the relationship parts, then
  // [Content_Types].xml.
  EXPECT_EQ(names,
            (std::vector<std::u16string>{
                u"xl/workbook.xml", u"xl/media/image1.png", u"xl/media/image2.png", u"xl/other/item.xml",
                u"xl/worksheets/sheet1.xml", u"xl/media/image3.png", u"_rels/.rels", u"xl/_rels/workbook.xml.rels",
                u"xl/media/_rels/image2.png.rels", u"xl/worksheets/_rels/sheet1.xml.rels", u"[Content_Types].xml"}));
  EXPECT_EQ(Entry(zip, u"xl/media/image2.png"), "k");
  EXPECT_NE(Entry(zip, u"xl/media/_rels/image2.png.rels")
                .find("Id=\"flId1\" Type=\"" + platform::N(ns.CustomXmlRelType) + "\" Target=\"/xl/other/item.xml\""),
            std::string::npos);
  EXPECT_NE(Entry(zip, u"xl/_rels/workbook.xml.rels")
                .find("<Relationship Id=\"flId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
                      "relationships/worksheet\" Target=\"worksheets/sheet1.xml\" />"),
            std::string::npos);

  // The process id keeps test runs that happen at the same time out of each other's folder.
  const auto dir = std::filesystem::temp_directory_path() / ("bm_oxw_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const auto path = dir / "book.xlsx";
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(out.Memory().data()), static_cast<std::streamsize>(out.Memory().size()));
  // unzip and xmllint have to be on the path; xmllint exits non-zero on any listed part that is
  // not well-formed XML, which fails this check.
  EXPECT_EQ(std::system(("cd " + ShellQuote(dir.string()) +
                         " && unzip -q book.xlsx && xmllint --noout xl/workbook.xml "
                         "xl/worksheets/sheet1.xml '[Content_Types].xml' _rels/.rels xl/_rels/workbook.xml.rels")
                            .c_str()),
            0);
  const auto script = dir / "check.py";
  // The doubled backslash leaves the escape u00e9 in the Python source, which Python decodes to é;
  // a failing assert exits non-zero and fails the EXPECT below.
  std::ofstream(script) << "import sys, openpyxl\n"
                           "wb = openpyxl.load_workbook(sys.argv[1])\n"
                           "assert wb.sheetnames == ['S<1>'], wb.sheetnames\n"
                           "assert wb.active['A1'].value == '  caf\\u00e9 & _x0001_ ', repr(wb.active['A1'].value)\n";
  EXPECT_EQ(std::system(("/usr/bin/python3 " + ShellQuote(script.string()) + " " + ShellQuote(path.string())).c_str()), 0);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace vv
