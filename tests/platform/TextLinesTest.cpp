#include "platform/TextLines.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

using platform::TTextLines;

TEST(TextLines, KeepsEachLineIncludingEmptyOnes) {
  const std::vector<std::u16string> source{u"", u"<OFX>", u"", u"a\u00E9", u""};
  const TTextLines lines(source);
  ASSERT_EQ(lines.size(), source.size());
  for (size_t i = 0; i < source.size(); ++i) EXPECT_EQ(lines.LineText(i), source[i]) << i;
  EXPECT_EQ(lines.Text(), u"<OFX>a\u00E9");
  EXPECT_EQ(lines.ToVector(), source);
  EXPECT_TRUE(TTextLines().empty());
}

TEST(TextLines, EqualityComparesTheSplitNotJustTheText) {
  TTextLines ab, a_b;
  ab.push_back(u"ab");
  a_b.push_back(u"a");
  a_b.push_back(u"b");
  EXPECT_EQ(ab.Text(), a_b.Text());
  EXPECT_FALSE(ab == a_b);
  EXPECT_TRUE(a_b == TTextLines(std::vector<std::u16string>{u"a", u"b"}));
  a_b.clear();
  EXPECT_TRUE(a_b.empty());
  EXPECT_EQ(a_b.Text(), u"");
}

TEST(TextLines, HeldNarrowUntilALineNeedsMore) {
  TTextLines lines;
  lines.push_back(u"caf\u00E9");
  lines.push_back(u"");
  EXPECT_TRUE(lines.IsNarrow());
  std::u16string scratch;
  EXPECT_EQ(lines.Line(0, scratch), u"caf\u00E9");
  lines.push_back(u"\u20AC 5");  // beyond U+00FF: the text turns wide, earlier lines kept
  EXPECT_FALSE(lines.IsNarrow());
  EXPECT_EQ(lines.ToVector(), (std::vector<std::u16string>{u"caf\u00E9", u"", u"\u20AC 5"}));
  EXPECT_EQ(lines.CharCount(), 7u);

  TTextLines wide;
  wide.NewLine() += u"caf\u00E9";
  wide.NewLine();
  EXPECT_FALSE(wide.IsNarrow());
  const TTextLines narrow(std::vector<std::u16string>{u"caf\u00E9", u""});
  EXPECT_TRUE(wide == narrow);
  wide.Narrow();
  EXPECT_TRUE(wide.IsNarrow());
  EXPECT_TRUE(wide == narrow);
  lines.Narrow();  // U+20AC keeps it wide
  EXPECT_FALSE(lines.IsNarrow());
}

TEST(TextLines, Latin1BytesCutInPlace) {
  const struct {
    std::string bytes;
    size_t from;
    std::vector<std::u16string> lines;
  } cases[] = {
      {"a\r\nb\rc\n\nd", 0, {u"a", u"b", u"c", u"", u"d"}},
      {"a\n", 0, {u"a"}},
      {"\n", 0, {u""}},
      {"", 0, {}},
      {"BOMx\r\n\r\ny\xE9", 3, {u"x", u"", u"y\u00E9"}},
      {"abc", 3, {}},
  };
  for (const auto& c : cases) {
    TTextLines lines;
    lines.push_back(u"old");
    lines.AssignLatin1(std::string(c.bytes), c.from);
    EXPECT_EQ(lines.ToVector(), c.lines) << c.bytes;
    EXPECT_TRUE(lines.IsNarrow());
  }
}

namespace {

// Cuts as the lines are specified: at CR LF, LF or CR, a final break adding no empty line.
std::vector<std::u16string> SplitByteByByte(const std::string& bytes) {
  std::vector<std::u16string> lines;
  std::u16string line;
  for (size_t i = 0; i < bytes.size(); ++i) {
    const char c = bytes[i];
    if (c != '\n' && c != '\r') {
      line += static_cast<unsigned char>(c);
      continue;
    }
    lines.push_back(line);
    line.clear();
    if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

}  // namespace

// Breaks are found a block at a time and lines moved down by whole blocks once they are far
// enough behind: every break position within and across blocks, and every shift, must cut
// as a byte-by-byte split does.
TEST(TextLines, CuttingMatchesAByteByByteSplit) {
  const char* const breaks[] = {"\n", "\r", "\r\n", "\n\r", "\n\n", "\r\r\n"};
  std::string bytes;
  for (size_t length = 0; length < 70; ++length) {
    for (const char* br : breaks) {
      // Lines of growing lengths, so that breaks fall on every position of a block.
      bytes.clear();
      for (size_t k = 0; k <= length; ++k) bytes += std::string(k, static_cast<char>('a' + k % 26)) + br;
      for (const std::string& text : {bytes, bytes.substr(0, bytes.size() - 1), "x" + bytes + "tail\xE9"}) {
        TTextLines lines;
        lines.AssignLatin1(platform::TByteBuffer(text));
        ASSERT_EQ(lines.ToVector(), SplitByteByByte(text)) << length << " " << static_cast<int>(br[0]);
      }
    }
  }
}

// Random texts of few distinct bytes, breaks dense or sparse, cut from any start.
TEST(TextLines, CuttingRandomTextsMatchesAByteByByteSplit) {
  std::mt19937 random(19);
  const char alphabet[] = {'\r', '\n', 'a', '\0', '\xE9', '\x0B', '\x8D'};
  for (int round = 0; round < 3000; ++round) {
    const int breakOdds = 1 + static_cast<int>(random() % 80);  // one byte in about this many breaks
    std::string text(random() % 400, ' ');
    for (char& c : text)
      c = static_cast<int>(random() % breakOdds) == 0 ? alphabet[random() % 2] : alphabet[2 + random() % 5];
    const size_t from = random() % 4 == 0 ? random() % (text.size() + 1) : 0;
    TTextLines lines;
    lines.AssignLatin1(platform::TByteBuffer(text), from);
    ASSERT_EQ(lines.ToVector(), SplitByteByByte(text.substr(from))) << round;
    ASSERT_EQ(lines.CharCount(), lines.Text().size()) << round;
  }
}

// Lines of 64 KiB and more, inside a block of lines, ending one and last, read back whole
// whether cut from bytes or appended, narrow or wide.
TEST(TextLines, LongLinesReadBack) {
  std::string text;
  for (size_t i = 0; i < 200; ++i) {
    const size_t length = i == 63 ? 70000 : i == 74 ? 65536 : i == 130 ? 65535 : i % 5;
    text += std::string(length, static_cast<char>('a' + i % 26)) + (i % 2 ? "\r\n" : "\n");
  }
  text += std::string(200000, 'z');
  const std::vector<std::u16string> expected = SplitByteByByte(text);
  TTextLines cut;
  cut.AssignLatin1(platform::TByteBuffer(text));
  ASSERT_EQ(cut.ToVector(), expected);
  for (size_t i = 0; i < expected.size(); ++i) {
    const std::string_view narrow = cut.NarrowLine(i);
    ASSERT_EQ(std::u16string(narrow.begin(), narrow.end()), expected[i]) << i;
  }
  const TTextLines appended(expected);
  EXPECT_TRUE(appended == cut);
  TTextLines wide;
  for (const std::u16string& line : expected) wide.NewLine() += line;
  EXPECT_TRUE(wide == cut);
  EXPECT_EQ(wide.ToVector(), expected);
}

// Room for the line starts is reserved from the density of the text's first lines: lines
// much denser or sparser further on are all kept still.
TEST(TextLines, CuttingTextsWhoseLinesThinOrThicken) {
  auto lines = [](size_t count, size_t length) {
    std::string text;
    for (size_t i = 0; i < count; ++i) text += std::string(length, 'x') + "\r\n";
    return text;
  };
  for (const std::string& text : {lines(300, 1000) + lines(200000, 0), lines(150000, 1) + lines(300, 1000)}) {
    TTextLines cut;
    cut.AssignLatin1(platform::TByteBuffer(text));
    ASSERT_EQ(cut.ToVector(), SplitByteByByte(text));
  }
}
