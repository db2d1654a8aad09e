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

// The pairs of `held` as "TAG=value" joined by " ", with "@tag line/value line" after
// each when `lines`.
std::string Pairs(const platform::TTextLines& held, bool lines = false) {
  TOFXTokenizer tokenizer(held);
  std::string out;
  for (int guard = 0; tokenizer.HasInput() && guard < 10000; ++guard) {
    if (!tokenizer.Step()) continue;
    if (!out.empty()) out += ' ';
    out.append(N(tokenizer.Tag())).append("=").append(N(tokenizer.Value()));
    if (lines)
      out.append("@").append(std::to_string(tokenizer.TagLine())).append("/").append(std::to_string(tokenizer.ValueLine()));
    tokenizer.ClearPair();
  }
  EXPECT_FALSE(tokenizer.HasInput());
  return out;
}

// The pairs of a text split into lines at "|". The text is cut once held one byte per
// character and once held wide, which must agree: only a narrow text takes the fast path
// for plain lines.
std::string Pairs(const std::string& text, bool withLines = false) {
  std::vector<std::u16string> lines;
  size_t start = 0;
  for (size_t bar; (bar = text.find('|', start)) != std::string::npos; start = bar + 1)
    lines.push_back(U(text.substr(start, bar - start)));
  lines.push_back(U(text.substr(start)));
  platform::TTextLines narrow(lines);
  narrow.Narrow();
  platform::TTextLines wide;
  for (const std::u16string& line : lines) wide.NewLine() += line;
  const std::string pairs = Pairs(narrow, withLines);
  EXPECT_EQ(Pairs(wide, withLines), pairs) << text;
  return pairs;
}

TEST(OFXTokenizer, CutsTagsAndValues) {
  struct Case {
    const char* text;
    const char* pairs;
  } cases[] = {
      {"<OFX><a>1<B>two</B>", "<A>=1 <B>=two </B>="},
      {"header|<?xml?>|<OFX>|  <NAME>  spaced value  |<MEMO>x", "<NAME>=spaced value <MEMO>=x"},
      {"<OFX><NAME>ACME|STORE|<MEMO>", "<NAME>=ACMESTORE <MEMO>="},       // lines glue without a blank
      // No-break spaces around a line are blanks too; inside a value they stay.
      {"<OFX>|\xC2\xA0\xC2\xA0<ACCTID>1452687\xC2\xA0|\xC2\xA0\xC2\xA0<NAME>A\xC2\xA0" "B|\xC2\xA0<MEMO>x",
       "<ACCTID>=1452687 <NAME>=A\xC2\xA0" "B <MEMO>=x"},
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
      {"<OFX><N>a &amp; b<![CDATA[c]]><M>", "<N>=a & bc <M>="},  // entities before a CDATA section decode
      {"<OFX><N><![CDA|TA[x]]><M>", "<N>=x <M>="},
      {"<OFX><N><![CDATA[a]]|>b<M>", "<N>=ab <M>="},  // "]]>" cut by a line end
      {"<OFX><N><![CDATA[open", "<N>=open"},
      // A comment inside a value is left out of it, and the value goes on after it; it ends
      // at its "-->", however many tags it holds and lines it runs over.
      {"<OFX><N><!-- note --><M>1", "<N>= <M>=1"},
      {"<OFX><N>-12<!-- c -->.50<M>x", "<N>=-12.50 <M>=x"},
      {"<OFX><N>a &amp;<!-- c --> b<![CDATA[&amp;]]><M>", "<N>=a & b&amp; <M>="},
      {"<OFX><N>1<!-- <A>2<B>3 -> x --><M>4", "<N>=1 <M>=4"},
      {"<OFX><N>1|<!--|<A>2|<B>3|-->|<M>4", "<N>=1 <M>=4"},
      {"<OFX><N>1|<!|-|- <A>2 -|->x<M>4", "<N>=1x <M>=4"},
      {"<OFX><N>1<!-- <A>2 --|><M>4", "<N>=1 <M>=4"},
      {"<OFX><N>1<!-- <A>2", "<N>=1"},
      {"<OFX><N>1<!DOCTYPE x><!---->", "<N>=1 <!DOCTYPE X>="},
      {"<OFX><N>1<!--><A>2--><M>4", "<N>=1 <M>=4"},  // "-->" is looked for after "<!--"
      {"<OFX><!-- c --><N>1", "<!-- C -->= <N>=1"},    // one where no value is open is a tag
      // So are a processing instruction and an empty comment "<!>"; one that no ">" closes is
      // a tag.
      {"<OFX><N>a<?pi x?>b<M>", "<N>=ab <M>="},
      {"<OFX><N>-12<?x y?>.50<M>x", "<N>=-12.50 <M>=x"},
      {"<OFX><N>-12<!>.50<M>x", "<N>=-12.50 <M>=x"},
      {"<OFX><N><!>x &amp; y<M>", "<N>=x & y <M>="},
      {"<OFX><N>1|<?x|y?>|2<M>", "<N>=12 <M>="},
      {"<OFX><N>-1.50<?pi a=\"1>7\"?><M>x", "<N>=-1.50 <M>=x"},  // a ">" of its text does not end it
      {"<OFX><N>1<?x>2<M>", "<N>=12 <M>="},                       // nor does SGML's end need a "?"
      {"<OFX><N>1|<!|>|2<M>", "<N>=12 <M>="},
      {"<OFX><N>1<?x", "<N>=1 <?X="},
      {"<OFX><N>1|<?x|<M>2", "<N>=1 <?X= <M>=2"},  // nor does one that meets a "<" first
      {"<OFX><N>1|<?|<M>2", "<N>=1 <?= <M>=2"},
      {"<OFX><nàme>café &amp; crème|<Mémo><![CDATA[à]]>é", "<NÀME>=café & crème <MÉMO>=àé"},
      {"<OFX><N>a|<|![CDATA[b]]><M>", "<N>=ab <M>="},  // a CDATA opening cut by line ends
      {"<OFX><N>a|<", "<N>=a <="},
      // A "<" that opens no markup is text of the value.
      {"<OFX><N>Price < 5<M>x", "<N>=Price < 5 <M>=x"},
      {"<OFX><N><3 shop &amp; more<M>x", "<N>=<3 shop & more <M>=x"},
      {"<OFX><N>x <|<M>y", "<N>=x < <M>=y"},
      {"<OFX><N>a <=|b<M>", "<N>=a <=b <M>="},
      {"<OFX><N>a<<b>", "<N>=a< <B>="},
      // Nor does one before a character beyond ASCII that is no letter.
      {"<OFX><N>Tea <£5<M>x", "<N>=Tea <£5 <M>=x"},
      {"<OFX><N>a <« b » <→ c <€ d<M>x", "<N>=a <« b » <→ c <€ d <M>=x"},
      {"<OFX><N>x <😀 <𠀋<M>x", "<N>=x <😀 <𠀋 <M>=x"},
      // Nor does one whose tag would meet another "<" before its ">": the tag after it stays.
      {"<OFX><N>Shop <Main St|<M>x", "<N>=Shop <Main St <M>=x"},
      {"<OFX><N>Who <? me|<M>x", "<N>=Who <? me <M>=x"},
      {"<OFX><N>a </5 b</N><M>x", "<N>=a </5 b </N>= <M>=x"},
      // An end tag that meets a "<" before its ">" ends there.
      {"<OFX><N>A/B </C|</T><U>", "<N>=A/B </C= </T>= <U>="},
      {"<OFX><N>x</N|</T><U>", "<N>=x </N= </T>= <U>="},
      {"<OFX><N>x|<T|<U>y", "<N>=x <T= <U>=y"},
      {"<OFX><N>x|<T.1:z|<U>y", "<N>=x <T.1:Z= <U>=y"},
      {"<OFX><N>x <T|<U>y", "<N>=x <T <U>=y"},  // not at a line's start: text
      {"<OFX><N>a <b|||c <d>e", "<N>=a <bc <D>=e"},
      {"<OFX><N>a <b|c>d<M>", "<N>=a <BC>=d <M>="},  // a tag closed on a later line is one
      // The root tag with attributes or a namespace prefix, as OFX 2 files may write it;
      // header lines that only name OFX start nothing.
      {"<?OFX OFXHEADER=\"200\"?>|<OFX xmlns=\"http://ofx.net/types/2003/04\">|<A>1", "<A>=1"},
      {"<ofx:OFX xmlns:ofx=\"http://ofx.net/types/2003/04\"><A>1</ofx:OFX>", "<A>=1 </OFX:OFX>="},
      {"<OFX|id=\"1\">|<A>1", "<A>=1"},
      {"<OFX<A>1|<B>2", "<B>=2"},  // the root's name ends at a "<" too
      {"DATA:OFXSGML|<x:OFXA><A>1|<:OFX><B>2|<OFC\t><C>3", "<C>=3"},
  };
  for (const Case& c : cases) EXPECT_EQ(Pairs(c.text), c.pairs) << c.text;
}

// Plain "<TAG>value" lines and everything next to them that the fast path must leave to
// the general path, with the lines told for tags and values.
TEST(OFXTokenizer, CutsPlainLinesAsTheGeneralPathDoes) {
  const std::string longTag = std::string("<").append(70, 'T').append(">");
  struct Case {
    std::string text;
    std::string pairs;
  } cases[] = {
      {"<OFX>|<A>1|  <b>  two words  |</C>", "<A>=1@2/2 <B>=two words@3/3 </C>=@4/4"},
      {"<OFX><A>1|<B>2", "<A>=1@1/1 <B>=2@2/2"},          // the opening line holds a pair
      {"<OFX>|<A>|| \t |<B>x|<C>", "<A>=@2/5 <B>=x@5/5 <C>=@6/6"},  // an empty value: the line of the next tag
      {"<OFX>|<A>1|2| |<B>", "<A>=12@2/2 <B>=@5/5"},      // a value running over lines
      {"<OFX>|<A>1", "<A>=1@2/2"},                        // the input ends after the value
      {"<OFX>|<A>1| ", "<A>=1@2/2"},
      {"<OFX>|<A>a &amp; b|<B>", "<A>=a & b@2/2 <B>=@3/3"},
      {"<OFX>|<A>&amp;|<B>", "<A>=&@2/2 <B>=@3/3"},  // shorter than eight bytes
      {"<OFX>|<A>1<B>2|<C>3", "<A>=1@2/2 <B>=2@2/2 <C>=3@3/3"},
      {"<OFX>|<A>1>2|<C>3", "<A>=1>2@2/2 <C>=3@3/3"},
      {"<OFX>|<A|B>1|<C>", "<AB>=1@2/3 <C>=@4/4"},   // a tag over two lines
      {"<OFX>|x<A>1|<C>", "<A>=1@2/2 <C>=@3/3"},
      // A start tag missing its ">" at a line's start ends at the next "<"; a line "<b c" is text.
      {"<OFX>|<A<B>1|<C>", "<A=@2/2 <B>=1@2/2 <C>=@3/3"},
      {"<OFX>|<A>1|<B|<C>2", "<A>=1@2/2 <B=@3/4 <C>=2@4/4"},
      {"<OFX>|<A>1|<B<C>2|<D>", "<A>=1@2/2 <B=@3/3 <C>=2@3/3 <D>=@4/4"},
      {"<OFX>|<A>1|<!-- c -->|<B>2", "<A>=1@2/2 <B>=2@4/4"},
      {"<OFX>|<A>1|<?x?>|<B>2", "<A>=1@2/2 <B>=2@4/4"},
      {"<OFX>|<A>1|<!-- <B>2|<C>3 -->|<D>4", "<A>=1@2/2 <D>=4@5/5"},
      {"<OFX>|<A>1|<![CDATA[x]]>|<B>2", "<A>=1x@2/2 <B>=2@4/4"},
      {"<OFX>|<A>1|< |![CDATA[x]]>|<B>2", "<A>=1x@2/2 <B>=2@5/5"},
      // A CDATA section closed on a later line, then plain lines, then another section.
      {"<OFX>|<A><![CDATA[0123456789012345678901234567890|x]]>|<B>1|<C><![CDATA[c]]>|<D>",
       "<A>=0123456789012345678901234567890x@2/2 <B>=1@4/4 <C>=c@5/5 <D>=@6/6"},
      {"<OFX>|<A>1|<|B>2", "<A>=1@2/2 <B>=2@3/4"},
      {"<OFX>|<A>1|<", "<A>=1@2/2 <=@3/3"},
      {"<OFX>|<A>Price < 5|<B>2", "<A>=Price < 5@2/2 <B>=2@3/3"},
      {"<OFX>|<A>Tea <£5|<B>2", "<A>=Tea <£5@2/2 <B>=2@3/3"},
      {"<OFX>|<A>1|<2 more|<B>", "<A>=1<2 more@2/2 <B>=@4/4"},  // a line of text that starts with "<"
      {"<OFX>|<A>1|<b c|<B>", "<A>=1<b c@2/2 <B>=@4/4"},
      {"<OFX>|<A>1|<b c<B>2|<C>", "<A>=1<b c@2/2 <B>=2@3/3 <C>=@4/4"},
      {"<OFX>|<A>1</A|</B>|<C>", "<A>=1@2/2 </A=@2/3 </B>=@3/4 <C>=@4/4"},
      {"<OFX>|</A</B>|<C>", "</A=@2/2 </B>=@2/3 <C>=@3/3"},
      {"<OFX>|<nàme>x|<ÿB>y|<C>", "<NÀME>=x@2/2 <ŸB>=y@3/3 <C>=@4/4"},  // upper-cased beyond one byte
      {"<OFX>|" + longTag + "v|<C>", longTag + "=v@2/2 <C>=@3/3"},
      // Names and values of eight bytes and more, which are cut eight at a time.
      {"<OFX>|<abcdefgh>x|<Memo.Text>y|<abcdefghàb>z|<C>",
       "<ABCDEFGH>=x@2/2 <MEMO.TEXT>=y@3/3 <ABCDEFGHÀB>=z@4/4 <C>=@5/5"},
      {"<OFX>|<A>12345678|<B>123456789abcdefg|<C>", "<A>=12345678@2/2 <B>=123456789abcdefg@3/3 <C>=@4/4"},
      // The bytes next to "a" to "z" and "A" to "Z" keep their case, eight at a time too.
      {"<OFX>|<`az{@AZ[~>x|<C>", "<`AZ{@AZ[~>=x@2/2 <C>=@3/3"},
      {"<OFX>|<A>long value &amp; more|<B>", "<A>=long value & more@2/2 <B>=@3/3"},
      {"<OFX>|<A>123456789<B>2|<C>3", "<A>=123456789@2/2 <B>=2@2/2 <C>=3@3/3"},
      // Long values, read sixteen at a time: a "&" or "<" between the first and last reads.
      {"<OFX>|<A>0123456789abcdef&amp;0123456789abcdef|<B>", "<A>=0123456789abcdef&0123456789abcdef@2/2 <B>=@3/3"},
      {"<OFX>|<A>0123456789abcdefghij<B>0123456789abcdefghij|<C>",
       "<A>=0123456789abcdefghij@2/2 <B>=0123456789abcdefghij@2/2 <C>=@3/3"},
  };
  for (const Case& c : cases) EXPECT_EQ(Pairs(c.text, true), c.pairs) << c.text;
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

// Tags and CDATA sections left open at a line end while the cut text is dropped from the
// buffer: each is still closed and told on its own lines.
TEST(OFXTokenizer, ClosesTagsAndCDataOpenAcrossLinesThroughALongText) {
  for (const char16_t* wide : {u"", u"\u20ac"}) {
    const std::u16string name(60, u'X'), text(100, u'v'), tail(100, u't');
    std::vector<std::u16string> lines = {u"<OFX>"};
    for (int k = 0; k < 600; ++k) {
      lines.push_back(u"<T" + U(std::to_string(k)));
      lines.push_back(name + u">" + text + wide + u"<![CDATA[c");
      lines.push_back(u"d]]>" + tail);
    }
    const platform::TTextLines held(lines);
    TOFXTokenizer tokenizer(held);
    int k = 0;
    for (int guard = 0; tokenizer.HasInput() && guard < 100000; ++guard) {
      if (!tokenizer.Step()) continue;
      ASSERT_EQ(tokenizer.Tag(), u"<T" + U(std::to_string(k)) + name + u">") << k;
      ASSERT_EQ(tokenizer.Value(), text + wide + u"cd" + tail) << k;
      ASSERT_EQ(tokenizer.TagLine(), static_cast<size_t>(2 + 3 * k)) << k;
      ASSERT_EQ(tokenizer.ValueLine(), static_cast<size_t>(3 + 3 * k)) << k;
      tokenizer.ClearPair();
      ++k;
    }
    EXPECT_EQ(k, 600);
  }
}

// The searches read several characters at a time: tags and values of every length end
// at every place in such a read, also at the very end of the text.
TEST(OFXTokenizer, FindsTagAndValueEndsAtEveryOffset) {
  for (size_t tagLength = 1; tagLength <= 17; ++tagLength) {
    for (size_t valueLength = 0; valueLength <= 40; ++valueLength) {
      const std::string tag = std::string("<").append(tagLength, 'T').append(">");
      const std::string value(valueLength, 'v');
      const std::string plain = tag + "=" + value;
      EXPECT_EQ(Pairs("<OFX>" + tag + value + "<E>"), plain + " <E>=");
      EXPECT_EQ(Pairs("<OFX>" + tag + value), plain);
      EXPECT_EQ(Pairs("<OFX>" + tag + value + "|" + tag + value + "&amp;"), plain + " " + plain + "&");
    }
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
      {"&#xef; &#39; x&#9;y", "\xC3\xAF ' x\ty"},
      {"&#x10000; &#x10FFFF; &#000000065;", "\xF0\x90\x80\x80 \xF4\x8F\xBF\xBF A"},  // the last: the longest body
      {"&amp;lt;", "&lt;"},  // decoded once
      // References to 128-159 name the Windows-1252 characters, not control characters.
      {"O&#146;Brien &#128;5 &#x96; &#x9F;&#159;", "O\xE2\x80\x99" "Brien \xE2\x82\xAC" "5 \xE2\x80\x93 \xC5\xB8\xC5\xB8"},
      {"&#127; &#129; &#x8D; &#160;", "\x7F \xC2\x81 \xC2\x8D \xC2\xA0"},  // those 1252 leaves out stay
      {"a & b; &unknown; &#; &#x; &#0; &#xD800; &#xDFFF; &#1114112; &#12a;",
       "a & b; &unknown; &#; &#x; &#0; &#xD800; &#xDFFF; &#1114112; &#12a;"},
      {"&#xG1; &#x4g; &#x:; &#xFg;", "&#xG1; &#x4g; &#x:; &#xFg;"},  // no hexadecimal digit past F
      {"&amp", "&amp"},
      {"&&amp;;", "&&;"},
      {"&#x0000000041;", "&#x0000000041;"},  // longer than any entity
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(N(statement::ConvertSpecialCharacters(U(c.in))), c.out) << c.in;
}

}  // namespace
