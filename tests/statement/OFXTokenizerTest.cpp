#include "statement/OFXTokenizer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Text.h"
#include "statement/OFXParser.h"

namespace {

using platform::N;
using platform::U;
using statement::TOFXTokenizer;

// The pairs of a text split into lines at "|", as "TAG=value" joined by " ".
std::string Pairs(const std::string& text) {
  std::vector<std::u16string> lines;
  size_t start = 0;
  for (size_t bar; (bar = text.find('|', start)) != std::string::npos; start = bar + 1)
    lines.push_back(U(text.substr(start, bar - start)));
  lines.push_back(U(text.substr(start)));
  const platform::TTextLines held(lines);
  TOFXTokenizer tokenizer(held);
  std::string out;
  for (int guard = 0; tokenizer.HasInput() && guard < 10000; ++guard) {
    if (!tokenizer.Step()) continue;
    if (!out.empty()) out += ' ';
    out += N(tokenizer.Tag()) + "=" + N(tokenizer.Value());
    tokenizer.ClearPair();
  }
  EXPECT_FALSE(tokenizer.HasInput());
  return out;
}

TEST(OFXTokenizer, CutsTagsAndValues) {
  struct Case {
    const char* text;
    const char* pairs;
  } cases[] = {
      {"<OFX><a>1<B>two</B>", "<A>=1 <B>=two </B>="},
      {"header|<?xml?>|<OFX>|  <NAME>  spaced value  |<MEMO>x", "<NAME>=spaced value <MEMO>=x"},
      {"<OFX><NAME>ACME|STORE|<MEMO>", "<NAME>=ACMESTORE <MEMO>="},       // lines glue without a blank
      {"<OFX>lead<NAME>v", "<NAME>=v"},                                 // text before a tag is dropped
      {"<OFX>x>y<NAME>v", "<NAME>=v"},                                  // so is a stray ">"
      {"<OFX><NA|ME>v|al", "<NAME>=val"},                               // a tag split over lines
      {"<OFX><NAME>a<b", "<NAME>=a <B="},                               // an unclosed tag at the end
      {"<OFC><TRNAMT>1", "<TRNAMT>=1"},
      {"<OFX>no tags at all", ""},
      {"<ofx><NAME>v", ""},
      {"<OFX><N>a &amp; b &lt;c&gt;", "<N>=a & b <c>"},
      {"<OFX><N><![CDATA[ <x> &amp; ]]> tail<M>", "<N>=<x> &amp;  tail <M>="},
      {"<OFX><N>a<![CDATA[b|c]]>d<![CDATA[e]]><M>", "<N>=abcde <M>="},
      {"<OFX><N><![CDA|TA[x]]><M>", "<N>=x <M>="},
      {"<OFX><N><![CDATA[open", "<N>=open"},
      {"<OFX><N><!-- note --><M>1", "<N>= <!-- NOTE -->= <M>=1"},
  };
  for (const Case& c : cases) EXPECT_EQ(Pairs(c.text), c.pairs) << c.text;
}

// A long text, so that the cut text is dropped from the buffer several times: every tag
// and value still knows its line, a narrow and a wide text alike.
TEST(OFXTokenizer, TellsTheLinesOfTagsAndValuesThroughALongText) {
  for (const char16_t* wide : {u"", u"\u20ac"}) {
    std::vector<std::u16string> lines = {u"header", u"<OFX>"};
    for (int k = 0; k < 3000; ++k) {
      lines.push_back(u"  <T" + U(std::to_string(k)) + u">");
      lines.push_back(u"value " + U(std::to_string(k)) + wide + u"  ");
    }
    const platform::TTextLines held(lines);
    TOFXTokenizer tokenizer(held);
    int k = 0;
    for (int guard = 0; tokenizer.HasInput() && guard < 100000; ++guard) {
      if (!tokenizer.Step()) continue;
      ASSERT_EQ(N(tokenizer.Tag()), "<T" + std::to_string(k) + ">");
      ASSERT_EQ(tokenizer.Value(), u"value " + U(std::to_string(k)) + wide);
      ASSERT_EQ(tokenizer.TagLine(), static_cast<size_t>(3 + 2 * k)) << k;
      ASSERT_EQ(tokenizer.ValueLine(), static_cast<size_t>(4 + 2 * k)) << k;
      tokenizer.ClearPair();
      ++k;
    }
    EXPECT_EQ(k, 3000);
  }
}

TEST(OFXTokenizer, DecodesCharacterEntities) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"A &amp; B", "A & B"},
      {"&AMP; &Lt; &GT;", "& < >"},
      {"&quot;q&quot; &apos;a&apos;", "\"q\" 'a'"},
      {"&#65;&#x42;&#X43;&#0067;", "ABCC"},
      {"caf&#233; &#x20AC; &#x1F600;", "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80"},
      {"&amp;lt;", "&lt;"},  // decoded once
      {"a & b; &unknown; &#; &#x; &#0; &#xD800; &#1114112; &#12a;", "a & b; &unknown; &#; &#x; &#0; &#xD800; &#1114112; &#12a;"},
      {"&amp", "&amp"},
      {"&&amp;;", "&&;"},
      {"&#x0000000041;", "&#x0000000041;"},  // longer than any entity
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(N(statement::ConvertSpecialCharacters(U(c.in))), c.out) << c.in;
}

}  // namespace
