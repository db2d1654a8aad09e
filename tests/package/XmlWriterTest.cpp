/*
 * Tests TXmlWriter, TXmlStreamWriter and TNamespaceStack by writing into a TMemoryStream and
 * comparing the bytes with exact expected strings. The Xml and Text helpers run a set of writer
 * calls in their own scope, flush, and return the bytes, so each test can state its output
 * literally. The cases cover compact markup, escaping with _xHHHH_ patterns, when xml:space is
 * added, namespace declarations, misuse that raises, byte-order marks, buffer boundaries and
 * surrogate pairs. One test also checks well-formedness with the external xmllint tool.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "ShellQuote.h"

#include "Source/Core/SysExceptions.h"
#include "package/NamespaceStack.h"
#include "package/XmlWriter.h"
#include "platform/Text.h"

namespace vv {
namespace {

// The stream's memory is copied whole, so embedded zero bytes and non-ASCII bytes take part in the
// comparison.
std::string Bytes(const TMemoryStream& s) { return std::string(s.Memory().begin(), s.Memory().end()); }

// The UTF-8 bytes the calls write, without a byte-order mark.
std::string Xml(const std::function<void(TXmlWriter&)>& calls) {
  TMemoryStream s;
  {
    // The false argument writes no byte-order mark; the BOM test shows that true adds one at the
    // stream start.
    TXmlWriter w(s, false);
    calls(w);
    // The writer is flushed and then destroyed at the end of the block, both before Bytes reads
    // the stream.
    w.Flush();
  }
  return Bytes(s);
}

// preserve defaults to true, which adds xml:space="preserve" only when the text's whitespace needs
// it.
std::string Text(std::u16string_view text, bool preserve = true) {
  return Xml([&](TXmlWriter& w) {
    w.WriteStartElement(u"t");
    w.WriteString(text, preserve);
    w.WriteEndElement();
  });
}

// Empty elements close as "<c />" with a space, even after an empty WriteString. WriteRaw text is
// copied without escaping, both between elements and inside one.
TEST(TXmlWriter, WritesCompactMarkup) {
  EXPECT_EQ(Xml([](TXmlWriter& w) {
              w.WriteStartDocument(true, u"utf-8");
              w.WriteStartElement(u"a");
              w.WriteAttributeString(u"x", u"1");
              w.WriteStartElement(u"c");
              w.WriteEndElement();
              w.WriteStartElement(u"d");
              w.WriteString(u"", true);
              w.WriteEndElement();
              w.WriteElementString(u"", u"e", u"", u"v");
              w.WriteRaw(u"<raw/>");
              w.WriteStartElement(u"f");
              w.WriteRaw(u"<g/>");
              w.WriteEndElement();
              w.WriteEndElement();
              w.WriteEndDocument();
            }),
            "<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"yes\"?><a x=\"1\"><c /><d /><e>v</e><raw/>"
            "<f><g/></f></a>");
  // The encoding name is written exactly as given; here the stream bytes are still UTF-8.
  EXPECT_EQ(Xml([](TXmlWriter& w) { w.WriteStartDocument(false, u"utf-16"); }),
            "<?xml version=\"1.0\" encoding=\"utf-16\" standalone=\"no\"?>");
}

// Only <, &, " and > become entities; ' stays as it is. CR becomes _x000D_, while LF and tab stay.
// A literal _xHHHH_ (lowercase x, four hex digits, closing underscore) has its underscore escaped
// as _x005F_, and near misses stay unchanged. Control characters, NUL, U+FFFE and U+FFFF become
// _xHHHH_ with uppercase hex digits.
TEST(TXmlWriter, EscapesTextAndAttributeValues) {
  const struct {
    std::u16string text;
    std::string xml;
  } cases[] = {
      {u"a<b & \"c\" > 'd'", "a&lt;b &amp; &quot;c&quot; &gt; 'd'"},
      {u"say \"hi\"", "say &quot;hi&quot;"},
      {u"a>b", "a&gt;b"},
      {u"line\r\nnext\tend", "line_x000D_\nnext\tend"},
      {u"_x0041_", "_x005F_x0041_"},
      {u"_x00aF_x", "_x005F_x00aF_x"},
      {u"_x9fA0_", "_x005F_x9fA0_"},
      {u"_xZZ41_ _x004_ _X0041_ _x00G1_ _x004G_ _", "_xZZ41_ _x004_ _X0041_ _x00G1_ _x004G_ _"},
      // The escape of the character after "_x0041" would close the pattern.
      {u"_x0041\u0001 _x00fF\r\n _x1234\uFFFF", "_x005F_x0041_x0001_ _x005F_x00fF_x000D_\n _x005F_x1234_xFFFF_"},
      {std::u16string(u"\u0001\u001F\uFFFE\uFFFF", 4), "_x0001__x001F__xFFFE__xFFFF_"},
      {std::u16string(1, u'\0'), "_x0000_"},
      {u"caf\u00E9 \U0001F600", "caf\xC3\xA9 \xF0\x9F\x98\x80"},
      // The last code unit of each UTF-8 length and the first of the next.
      {u"\u007F\u0080\u07FF\u0800\uFFFD", "\x7F\xC2\x80\xDF\xBF\xE0\xA0\x80\xEF\xBF\xBD"},
  };
  // Each case is checked three ways, and all three must agree: as element text without preserve,
  // through the static Escape, and as an attribute value.
  for (const auto& c : cases) {
    EXPECT_EQ(Text(c.text, false), "<t>" + c.xml + "</t>");
    EXPECT_EQ(platform::N(TXmlWriter::Escape(c.text)), c.xml);
    EXPECT_EQ(Xml([&](TXmlWriter& w) {
                w.WriteStartElement(u"t");
                w.WriteAttributeString(u"v", c.text);
                w.WriteEndElement();
              }),
              "<t v=\"" + c.xml + "\" />");
  }
}

// The expected body is the same text written raw, so only the presence of the xml:space attribute
// is tested. Leading, trailing or doubled spaces, tabs and newlines need it; one inner space or no
// whitespace does not.
TEST(TXmlWriter, PreservesWhitespaceOnlyWhereItWouldBeLost) {
  const struct {
    std::u16string text;
    bool preserve;
  } cases[] = {
      {u" lead", true}, {u"trail ", true},           {u"two  inner", true}, {u"tab\t\nline", true},
      {u"\n", true},    {u"one inner space", false}, {u"x", false},
  };
  for (const auto& c : cases) {
    const std::string attribute = c.preserve ? " xml:space=\"preserve\"" : "";
    const std::string body = Xml([&](TXmlWriter& w) { w.WriteRaw(c.text); });
    EXPECT_EQ(Text(c.text), "<t" + attribute + ">" + body + "</t>");
    // With preserve false the attribute is never added, whatever the whitespace.
    EXPECT_EQ(Text(c.text, false), "<t>" + body + "</t>");
  }
}

// An element's namespace reuses the default binding or any prefix already bound to it. Otherwise
// an xmlns declaration is added to that element alone, before its attributes.
TEST(TXmlWriter, DeclaresEachNamespaceOnceWhereItIsNotBound) {
  const std::u16string main = u"http://m", rel = u"http://r";
  EXPECT_EQ(Xml([&](TXmlWriter& w) {
              w.WriteStartElement(u"root", main);
              w.WriteAttributeString(u"xmlns", u"r", u"", rel);
              w.WriteStartElement(u"child", main);             // the default namespace already
              w.WriteAttributeString(u"r", u"id", rel, u"x");  // bound to "r"
              w.WriteStartElement(u"r", u"inner", rel);        // bound to "r" already
              w.WriteEndElement();
              w.WriteStartElement(u"leaf", rel);  // takes the bound "r"
              w.WriteEndElement();
              w.WriteEndElement();
              w.WriteStartElement(u"p", u"q", u"http://p");  // declared here only
              w.WriteEndElement();
              // s is given no prefix and is written as p:s with a fresh xmlns:p, because the
              // earlier binding ended with q.
              w.WriteStartElement(u"s", u"http://p");  // so declared again
              w.WriteAttributeString(u"z", u"a", u"http://z", u"1");
              w.WriteEndElement();
              w.WriteStartElement(u"x", u"e", main);  // bound, but not to "x"
              w.WriteEndElement();
              w.WriteEndElement();
            }),
            "<root xmlns=\"http://m\" xmlns:r=\"http://r\"><child r:id=\"x\"><r:inner /><r:leaf /></child>"
            "<p:q xmlns:p=\"http://p\" /><p:s xmlns:p=\"http://p\" xmlns:z=\"http://z\" z:a=\"1\" />"
            "<x:e xmlns:x=\"http://m\" /></root>");
  // A namespace declared with an empty prefix by attribute; a declaration that ends with its
  // element, however deep the elements closed before it; a namespace holding "&".
  EXPECT_EQ(Xml([&](TXmlWriter& w) {
              w.WriteStartElement(u"root");
              w.WriteAttributeString(u"xmlns", u"", u"", u"http://d");
              w.WriteStartElement(u"p", u"a", u"http://p?a&b");
              w.WriteStartElement(u"b");
              w.WriteStartElement(u"c");
              w.WriteEndElement();
              w.WriteEndElement();
              w.WriteEndElement();
              w.WriteStartElement(u"p", u"d", u"http://p?a&b");
              w.WriteEndElement();
              w.WriteEndElement();
            }),
            "<root xmlns=\"http://d\"><p:a xmlns:p=\"http://p?a&amp;b\"><b><c /></b></p:a>"
            "<p:d xmlns:p=\"http://p?a&amp;b\" /></root>");
}

// Both calls run on the same writer. The failed WriteEndDocument leaves "a" open, so in the second
// call the first end closes "a" and the second finds no element.
TEST(TXmlWriter, EndDocumentWithAnOpenElementAndAnEndWithoutOneRaise) {
  TMemoryStream s;
  TXmlWriter w(s, false);
  w.WriteStartElement(u"a");
  const std::function<void()> calls[] = {[&] { w.WriteEndDocument(); },
                                         [&] {
                                           w.WriteEndElement();
                                           w.WriteEndElement();
                                         }};
  for (const auto& call : calls) {
    try {
      call();
      // ADD_FAILURE records the failure but lets the loop go on to the next call.
      ADD_FAILURE() << "no exception";
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), u"Internal error in xml writer.");
    }
  }
}

TEST(TXmlWriter, ByteOrderMarkOnlyAtTheStartOfTheStream) {
  TMemoryStream s;
  {
    TXmlWriter w(s, true);
    w.WriteRaw(u"a");
  }
  EXPECT_EQ(Bytes(s),
            "\xEF\xBB\xBF"
            "a");
  {
    // The first writer left the stream past its start, so this one writes no mark.
    TXmlWriter w(s, true);
    w.WriteRaw(u"b");
  }
  EXPECT_EQ(Bytes(s),
            "\xEF\xBB\xBF"
            "ab");
  TMemoryStream after;  // not at the start
  after.WriteBuffer("x", 1);
  {
    TXmlWriter w(after, true);
    w.WriteRaw(u"b");
  }
  EXPECT_EQ(Bytes(after), "xb");
  // UTF-16, over more than a buffer of characters and of bytes.
  TMemoryStream wide;
  {
    // With code page 1200 the mark is FF FE and each U+20AC is written as the two bytes AC 20.
    TXmlWriter w(wide, true, 1200);
    w.WriteRaw(u"\u20AC");
    w.WriteRaw(std::u16string(5000, u'\u20AC'));
  }
  std::string expected("\xFF\xFE", 2);
  for (int i = 0; i < 5001; ++i) expected += "\xAC\x20";
  EXPECT_EQ(Bytes(wide), expected);
}

TEST(TXmlWriter, LongTextsAndSurrogatePairsSurviveTheBuffers) {
  // Pairs straddle every buffer boundary: a 4097-unit text, then pairs at odd offsets.
  std::u16string text(4097, u'a');
  // Each group is three code units, so every 4096-unit window cuts the text at a different offset
  // within a pair.
  for (int i = 0; i < 3000; ++i) text += u"b\U0001F600";
  std::string expected(4097, 'a');
  for (int i = 0; i < 3000; ++i) expected += "b\xF0\x9F\x98\x80";
  EXPECT_EQ(Xml([&](TXmlWriter& w) {
              for (int i = 0; i < 3; ++i) w.WriteRaw(text);
            }),
            expected + expected + expected);
  // Three bytes a code unit fill the byte buffer fastest.
  std::string euros;
  for (int i = 0; i < 5000; ++i) euros += "\xE2\x82\xAC";
  EXPECT_EQ(Xml([&](TXmlWriter& w) { w.WriteRaw(std::u16string(5000, u'\u20AC')); }), euros);
  {  // six of them fit a 16-byte buffer only at two bytes a unit, so they take the long way
    TMemoryStream s;
    {
      // Six euros take 18 UTF-8 bytes, more than the 16-byte buffer holds.
      TXmlStreamWriter w(s, 65001, 16, false);
      w.Write(std::u16string(6, u'\u20AC'));
    }
    EXPECT_EQ(Bytes(s), euros.substr(0, 18));
  }
  // The high surrogate ends the first text and its low surrogate starts the next. They must join
  // into one four-byte sequence, not two U+FFFD.
  std::u16string split(4095, u'x');
  split += u'\xD83D';
  EXPECT_EQ(Xml([&](TXmlWriter& w) {
              w.WriteRaw(split);
              w.WriteRaw(u"\xDE00");
            }),
            std::string(4095, 'x') + "\xF0\x9F\x98\x80");
  // A high surrogate ending one text pairs with a low one starting the next, through a buffer
  // of any size; without one it is lone.
  for (std::size_t size : {std::size_t{16}, std::size_t{4096}}) {
    TMemoryStream s;
    {
      TXmlStreamWriter w(s, 65001, size, false);
      // Lengths 0 to 39 place the held high surrogate at every position within a 16-unit buffer.
      for (int i = 0; i < 40; ++i) {
        w.Write(std::u16string(static_cast<std::size_t>(i), u'a') + u'\xD83D');
        w.Write(u"\xDE00");
      }
      // A high surrogate followed by "x" is lone and becomes U+FFFD. The final one, written by the
      // char16_t overload, is lone when the writer is destroyed.
      w.Write(u"\xD83D");
      w.Write(u"x");
      w.Write(u'\xD83D');
    }
    std::string expected;
    for (int i = 0; i < 40; ++i) expected += std::string(static_cast<std::size_t>(i), 'a') + "\xF0\x9F\x98\x80";
    EXPECT_EQ(Bytes(s), expected + "\xEF\xBF\xBDx\xEF\xBF\xBD") << size;
  }
  // Lone surrogates become U+FFFD.
  EXPECT_EQ(Text(std::u16string(u"a\xD800") + u"b\xDC00", false),
            "<t>a\xEF\xBF\xBD"
            "b\xEF\xBF\xBD</t>");
  // A lone high surrogate at the very end of a text also becomes U+FFFD.
  EXPECT_EQ(Text(std::u16string(1, u'\xD800'), false), "<t>\xEF\xBF\xBD</t>");
}

TEST(TXmlWriter, EveryDifficultCharacterGivesWellFormedXml) {
  std::u16string all;
  // Every ASCII code unit, including NUL and the control characters, goes into both an attribute
  // and text content.
  for (char16_t c = 0; c < 0x80; ++c) all += c;
  all += std::u16string(u"\xD800\xDBFF\xDC00\xDFFF\uFFFE\uFFFF\U0001F600_x0041_\u00E9");
  // The process id in the name keeps parallel test runs from sharing the file.
  const auto path = std::filesystem::temp_directory_path() / ("bm_xml_" + std::to_string(::getpid()) + ".xml");
  {
    std::ofstream out(path, std::ios::binary);
    out << Xml([&](TXmlWriter& w) {
      w.WriteStartDocument(true, u"utf-8");
      w.WriteStartElement(u"t");
      w.WriteAttributeString(u"v", all);
      w.WriteString(all, true);
      w.WriteEndElement();
    });
  }
  // xmllint --noout exits with 0 only for a well-formed file; the path is shell-quoted. EXPECT
  // rather than ASSERT lets the removal below still run.
  EXPECT_EQ(std::system(("xmllint --noout " + ShellQuote(path.string())).c_str()), 0);
  std::filesystem::remove(path);
}

TEST(TXmlStreamWriter, TextWriterOperations) {
  TMemoryStream s;
  {
    TXmlStreamWriter w(s, 65001, 16, false);
    // Expected bytes show true written as -1 and false as 0; WriteLine appends a lone "\n".
    w.Write(true);
    w.Write(false);
    w.WriteLine(std::int32_t{-5});
    w.Write(std::uint64_t{18446744073709551615u});
    w.Write(std::int64_t{-9000000000});
    w.WriteLine(u'c');
    w.Write(u'\u0080');
    // Floating-point values are not written; both overloads raise Exception.
    EXPECT_THROW(w.Write(1.5), Exception);
    EXPECT_THROW(w.WriteLine(1.5f), Exception);
  }
  EXPECT_EQ(Bytes(s), "-10-5\n18446744073709551615-9000000000c\n\xC2\x80");
}

TEST(TNamespaceStack, InnerBindingsHideOuterOnesUntilTheirLevelEnds) {
  TNamespaceStack ns;
  std::u16string v;
  // "xml" is bound before any level is opened.
  EXPECT_TRUE(ns.TryGetValue(u"xml", v));
  EXPECT_EQ(v, u"xml");
  EXPECT_TRUE(ns.AlreadyExists(u"", u""));
  ns.IncLevel();
  ns.Add(u"n", u"outer");
  ns.IncLevel();
  ns.Add(u"n", u"inner");
  ns.Add(u"m", u"x");
  EXPECT_TRUE(ns.AlreadyExists(u"n", u"inner"));
  std::u16string text;
  HashSet<std::u16string> keys;
  // Only the innermost level's bindings are listed, each as " xmlns:p = \"uri\"", and both keys
  // are collected.
  ns.GetPrefixes(text, keys);
  EXPECT_EQ(text, u" xmlns:m = \"x\" xmlns:n = \"inner\"");
  EXPECT_EQ(keys.Count(), 2);
  ns.Add(u"k", u"y");  // a binding made after a look-up leaves that key's value alone
  EXPECT_TRUE(ns.AlreadyExists(u"n", u"inner"));
  // The inner binding stays visible after EndLevel until the next IncLevel. After that the outer
  // "n" returns and "m" is gone.
  ns.EndLevel();
  EXPECT_TRUE(ns.AlreadyExists(u"n", u"inner"));  // dropped lazily
  ns.IncLevel();
  EXPECT_TRUE(ns.AlreadyExists(u"n", u"outer"));
  EXPECT_FALSE(ns.TryGetValue(u"m", v));
}

}  // namespace
}  // namespace vv
