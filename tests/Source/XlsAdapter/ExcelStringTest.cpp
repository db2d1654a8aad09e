/*
 * Tests TExcelString, the BIFF8 string value made of a 1- or 2-byte length field, an options byte,
 * 8-bit or UTF-16 characters, rich-text runs and a far-east block. Strings come from text, from a
 * rich string whose fonts are mapped into a workbook, or from record bodies read along their
 * CONTINUE chain or through a loader once the chain ends. CopyToPtr must write exactly TotalSize
 * bytes that read back to an equal value. Damaged input raises adapter error 14 and values that
 * cannot be written raise 15.
 */
#include "Source/XlsAdapter/ExcelString.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "Source/Core/SysExceptions.h"
#include "Source/Core/VereVadHash.h"
#include "Source/TestWorkbook.h"
#include "Source/XlsAdapter/BaseRecord.h"
#include "Source/XlsAdapter/BaseRecordLoader.h"
#include "Source/XlsAdapter/RecordBytes.h"
#include "Source/XlsAdapter/XlsMessages.h"

namespace vv {
namespace {

using vvtest::ExpectAdapterError;

constexpr std::int32_t SST = 0x00FC;

// A record whose body continues in CONTINUE records with the given bodies.
std::unique_ptr<TxBaseRecord> Record(std::vector<TBytes> bodies, std::int32_t id = SST) {
  // bodies[0] is the record's own body, so at least one body is needed; the rest are linked back
  // to front so each new link takes ownership of the chain built so far.
  std::unique_ptr<TContinueRecord> chain;
  for (std::size_t i = bodies.size(); i-- > 1;) {
    auto link = std::make_unique<TContinueRecord>(bodies[i]);
    if (chain) link->AddContinue(std::move(chain));
    chain = std::move(link);
  }
  return std::make_unique<TxBaseRecord>(id, bodies[0], std::move(chain));
}

TBytes Bytes(const TExcelString& s, bool includeLength = true) {
  // The buffer is exactly the expected size, so a TotalSize larger than the bytes CopyToPtr writes
  // makes it raise.
  TBytes b(static_cast<std::size_t>(s.TotalSize() - (includeLength ? 0 : s.LengthFieldSize)));
  s.CopyToPtr(b, 0, includeLength);
  return b;
}

TEST(TExcelString, WritesTheBiff8Layout) {
  // Two runs: character 0 with font 1 and character 2 with font 5, each as two little-endian
  // words.
  const TBytes twoRuns = TExcelString::RunBytes({{0, 1}, {2, 5}});
  const struct {
    std::int32_t lengthSize;
    std::u16string text;
    bool forceWide;
    TBytes runs, expected;
  } cases[] = {
      {2, u"abc", false, {}, {3, 0, 0, 'a', 'b', 'c'}},
      {2, u"\u00E9", false, {}, {1, 0, 0, 0xE9}},
      {2, u"\u0100", false, {}, {1, 0, 1, 0, 1}},
      {1, u"ab", true, {}, {2, 1, 'a', 0, 'b', 0}},
      {1, u"", false, {}, {0, 0}},
      {2, u"abc", false, twoRuns, {3, 0, 8, 2, 0, 'a', 'b', 'c', 0, 0, 1, 0, 2, 0, 5, 0}},
      {2, u"ab", false, {0, 0, 1, 0, 9}, {2, 0, 8, 1, 0, 'a', 'b', 0, 0, 1, 0}},  // a partial run is dropped
  };
  // Layout: length, options (1 for UTF-16, 8 for runs), a run count when runs exist, the
  // characters, then four bytes per run; U+00E9 still fits 8 bits, and only U+0100 forces UTF-16.
  for (const auto& c : cases) {
    const TExcelString s = TExcelString::Create(c.lengthSize, c.text, c.forceWide, c.runs);
    EXPECT_EQ(Bytes(s), c.expected);
    EXPECT_EQ(s.TotalSize(), static_cast<std::int32_t>(c.expected.size()));
    EXPECT_EQ(s.Hash, HashCoder::Hash(c.text));

    // Reading it back gives the same string.
    auto record = Record({c.expected});
    TxBaseRecord* r = record.get();
    std::int32_t position = 0;
    // Reading the written bytes back must give an equal value and leave the position just past
    // them.
    const TExcelString back = TExcelString::Create(c.lengthSize, r, position, true);
    EXPECT_EQ(back, s);
    EXPECT_EQ(position, static_cast<std::int32_t>(c.expected.size()));
  }
  const TExcelString abc = TExcelString::Create(2, u"abc");
  // Leaving out the length field still writes the options byte.
  EXPECT_EQ(Bytes(abc, false), (TBytes{0, 'a', 'b', 'c'}));

  // The far-east size is 32 bits, low word first.
  TExcelString farEast = TExcelString::Create(2, u"a");
  // With no runs the 32-bit far-east size sits right after the two length bytes and the options
  // byte, at index 3, and 0x10203 is written as 03 02 01 00.
  farEast.OptionFlags |= TExcelString::FarEastFlag;
  farEast.FarEastData.assign(0x10203, 0xAB);
  const TBytes written = Bytes(farEast);
  EXPECT_EQ(TBytes(written.begin() + 3, written.begin() + 7), (TBytes{0x03, 0x02, 0x01, 0x00}));
}

TEST(TExcelString, RunBytesAreSortedAndTheLastRunAtACharacterWins) {
  // Runs are ordered by character, and of the two runs at character 4 only the later one, font 3,
  // is kept.
  EXPECT_EQ(TExcelString::RunBytes({{4, 1}, {0, 2}, {4, 3}}), (TBytes{0, 0, 2, 0, 4, 0, 3, 0}));
  EXPECT_TRUE(TExcelString::RunBytes({}).empty());
}

TEST(TExcelString, TakesTheRunsOfARichStringWithTheWorkbooksFontIndexes) {
  vvtest::TTestWorkbook workbook;
  // Five fonts; index 3 is made bold so the bold run can find it there.
  workbook.Fonts.assign(5, TVvFont::Create());
  TVvFont bold = TVvFont::Create();
  bold.Style = TVvFontStyles::Bold;
  workbook.Fonts[3] = bold;
  TVvFont big = TVvFont::Create();
  big.Size20 = 400;
  const TRichString rich(u"ab\u0100", {{2, TVvFont::Create()}, {0, bold}, {2, big}});
  // Sorting puts bold at character 0 and big at 2, where the plain run loses to big, which comes
  // later; U+0100 makes the options 1+8=9, and the size adds 6 bytes for three UTF-16 characters
  // and 8 for two runs.
  const TExcelString s = TExcelString::Create(2, rich.Value(), false, workbook, rich.Runs());
  // bold is at index 3; big is added after the five fonts, at index 6
  EXPECT_EQ(Bytes(s), (TBytes{3, 0, 9, 2, 0, 'a', 0, 'b', 0, 0, 1, 0, 0, 3, 0, 2, 0, 6, 0}));
  EXPECT_EQ(s.TotalSize(), 2 + 1 + 2 + 6 + 8);
  // Adding big grew the list from five fonts to six.
  EXPECT_EQ(workbook.Fonts.size(), 6u);

  const TRichString plain(u"ab");
  // A rich string without runs gives the same value as plain text.
  EXPECT_EQ(TExcelString::Create(1, plain.Value(), false, workbook, plain.Runs()), TExcelString::Create(1, u"ab"));
  // 256 characters do not fit a one-byte length field, runs or not.
  ExpectAdapterError([&] { TExcelString::Create(1, std::u16string(256, u'x'), false, workbook, rich.Runs()); }, 15);
}

TEST(TExcelString, RefusesWhatDoesNotFit) {
  // One-byte lengths hold at most 255 characters and two-byte lengths at most 65535, so 300 and
  // 70000 raise 15.
  ExpectAdapterError([] { TExcelString::Create(1, std::u16string(300, u'x')); }, 15);
  ExpectAdapterError([] { TExcelString::Create(2, std::u16string(70000, u'x')); }, 15);
  TExcelString s = TExcelString::Create(2, u"ab");
  s.Data = u"a\u0100";  // 8-bit mode with a wide character
  // Writing finds the wide character under the 8-bit options and raises 15.
  ExpectAdapterError([&] { Bytes(s); }, 15);
  TBytes small(3);
  // Six bytes do not fit in three; an exact fit at offset 2 writes only from there on.
  EXPECT_THROW(TExcelString::Create(2, u"abc").CopyToPtr(small, 0), EArgumentOutOfRangeException);
  TBytes exact(8, 0xEE);
  TExcelString::Create(2, u"abc").CopyToPtr(exact, 2);
  EXPECT_EQ(exact, (TBytes{0xEE, 0xEE, 3, 0, 0, 'a', 'b', 'c'}));

  // The run count is 16 bits: 65535 runs are the most.
  EXPECT_EQ(TExcelString::Create(2, u"ab", false, TBytes(4 * 0xFFFF)).RichTextFormats.size(), 4u * 0xFFFF);
  // One run more raises both when created and when the list is grown afterwards and then written.
  ExpectAdapterError([] { TExcelString::Create(2, u"ab", false, TBytes(4 * 0x10000)); }, 15);
  TExcelString manyRuns = TExcelString::Create(2, u"ab", false, TBytes(4));
  manyRuns.RichTextFormats.resize(4 * 0x10000);
  ExpectAdapterError([&] { Bytes(manyRuns); }, 15);
}

TEST(TExcelString, EqualityIgnoresLengthFieldAndHash) {
  TExcelString a = TExcelString::Create(1, u"Arial", true);
  TExcelString b = TExcelString::Create(2, u"Arial", true);
  // The length field size takes no part in equality, but options, letter case, runs and far-east
  // data do; Dispose drops the runs again.
  EXPECT_TRUE(a == b);
  EXPECT_FALSE(a == TExcelString::Create(2, u"Arial"));   // options differ
  EXPECT_FALSE(a == TExcelString::Create(1, u"arial", true));
  b.RichTextFormats = {0, 0, 1, 0};
  EXPECT_FALSE(a == b);
  b.Dispose();
  EXPECT_TRUE(a == b);
  b.FarEastData = {1, 2};
  EXPECT_FALSE(a == b);
  EXPECT_TRUE(TExcelString::Empty().IsNull());
}

TEST(TExcelString, RefusesALengthFieldOtherThanOneOrTwoBytes) {
  // Sizes other than 1 and 2 raise code 0, whether building from text or reading a record.
  for (std::int32_t size : {0, 3, 4, -1}) {
    ExpectAdapterError([&] { TExcelString::Create(size, u"ab"); }, 0);
    auto record = Record({{2, 0, 0, 'a', 'b'}});
    TxBaseRecord* r = record.get();
    std::int32_t position = 0;
    ExpectAdapterError([&] { TExcelString::Create(size, r, position, true); }, 0);
  }
  // The all-zero value has no length field to write.
  TBytes buffer(8, 0xEE);
  ExpectAdapterError([&] { TExcelString::Empty().CopyToPtr(buffer, 0); }, 0);
  // The failed write leaves the buffer untouched.
  EXPECT_EQ(buffer, TBytes(8, 0xEE));
}

// Random strings of every length-field size, character width, run count and far-east block:
// CopyToPtr writes exactly TotalSize bytes (less the length field when it is left out), fits an
// exact buffer, refuses one byte less, and the bytes read back to the same string.
TEST(TExcelString, WritesExactlyTotalSizeBytes) {
  // A fixed seed keeps the 2000 rounds the same on every run.
  std::mt19937 random(20261212);
  // below(n) draws from 0..n-1 and returns 0 when n is 0, so there is no modulo by zero.
  auto below = [&](std::uint32_t n) { return n == 0 ? 0u : static_cast<std::uint32_t>(random() % n); };
  for (int i = 0; i < 2000; ++i) {
    const std::int32_t lengthSize = 1 + static_cast<std::int32_t>(below(2));
    // Lengths stay within the length field: up to 255 characters for one byte, 599 for two.
    std::u16string text(below(lengthSize == 1 ? 256 : 600), u'a');
    const bool anyWide = below(3) == 0;
    // Wide characters come from U+0100..U+D7FF, below the surrogate range, and when allowed about
    // one character in four is wide.
    for (char16_t& c : text) c = static_cast<char16_t>(anyWide && below(4) == 0 ? 0x100 + below(0xD700) : below(0x100));
    std::vector<TExcelRun> runs(below(3) == 0 ? below(6) : 0);
    // Run positions may pass the end of the text, and fonts range over 0..8.
    for (TExcelRun& run : runs) run = {static_cast<std::uint16_t>(below(40)), static_cast<std::uint16_t>(below(9))};
    TExcelString s = TExcelString::Create(lengthSize, text, below(4) == 0, TExcelString::RunBytes(runs));
    if (below(3) == 0) {
      s.OptionFlags |= TExcelString::FarEastFlag;
      s.FarEastData.resize(below(20));
      for (std::uint8_t& b : s.FarEastData) b = static_cast<std::uint8_t>(random());
    }
    for (bool includeLength : {true, false}) {
      const std::int32_t size = s.TotalSize() - (includeLength ? 0 : lengthSize);
      TBytes exact(static_cast<std::size_t>(size));
      s.CopyToPtr(exact, 0, includeLength);
      TBytes padded(exact.size() + 6, 0xEE);
      s.CopyToPtr(padded, 3, includeLength);
      // The trailing 0xEE guard bytes show that a write at offset 3 stops exactly at its size.
      ASSERT_EQ(TBytes(padded.begin() + 3, padded.end() - 3), exact);
      ASSERT_EQ(TBytes(padded.end() - 3, padded.end()), TBytes(3, 0xEE));
      TBytes short1(exact.size() - 1);
      // One byte short must raise.
      EXPECT_THROW(s.CopyToPtr(short1, 0, includeLength), EArgumentOutOfRangeException);
      if (!includeLength) continue;
      exact.resize(exact.size() + (exact.size() == 7 ? 2 : 1));  // an 8-byte body reads as empty
      auto record = Record({exact});
      TxBaseRecord* r = record.get();
      std::int32_t position = 0;
      ASSERT_EQ(TExcelString::Create(lengthSize, r, position, true), s);
      // The extra trailing byte is not consumed: reading stops at the written size.
      ASSERT_EQ(position, size);
    }
  }
}

// One reading case: the record bodies, whether runs and far-east data are kept, and the value and
// end position expected.
struct ReadCase {
  const char* name;
  std::vector<TBytes> bodies;
  bool keepExtra;
  std::u16string text;
  std::uint8_t options;
  TBytes runs, farEast;
  std::int32_t endPosition;  // in the record where reading ended
};

TEST(TExcelString, ReadsAcrossContinueRecords) {
  // Each continued run of characters starts with its own options byte that chooses its width,
  // while the length's second byte, run bytes and far-east bytes continue without one; OptionFlags
  // ends as 1 whenever any part was UTF-16.
  const ReadCase cases[] = {
      {"8-bit then UTF-16", {{5, 0, 0, 'a', 'b'}, {1, 'c', 0, 0x00, 0x01, 'e', 0}}, true, u"abc\u0100e", 1, {}, {}, 7},
      {"UTF-16 then 8-bit", {{3, 0, 1, 'a', 0}, {0, 'b', 'c'}}, true, u"abc", 1, {}, {}, 3},
      {"three parts", {{3, 0, 0, 'a'}, {0, 'b'}, {1, 'c', 0}}, true, u"abc", 1, {}, {}, 3},
      {"runs continue without an options byte", {{2, 0, 8, 1, 0, 'x', 'y', 0, 0}, {5, 0}}, true, u"xy", 8,
       {0, 0, 5, 0}, {}, 2},
      {"far-east block split", {{1, 0, 4, 3, 0, 0, 0, 'z', 0xAA}, {0xBB, 0xCC}}, true, u"z", 4, {}, {0xAA, 0xBB, 0xCC},
       2},
      {"extra blocks not kept", {{1, 0, 0x0C, 1, 0, 2, 0, 0, 0, 'q', 1, 2, 3, 4, 9, 9}}, false, u"q", 0, {}, {}, 10},
      {"header split across records", {{2}, {0, 0, 'h', 'i'}}, true, u"hi", 0, {}, {}, 4},
      {"empty string in an 8-byte body", {{0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}}, true, u"", 0, {}, {}, 2},
      {"empty string elsewhere", {{0, 0, 1}}, true, u"", 1, {}, {}, 3},
  };
  // When extras are not kept, the runs and far-east data are dropped, the flags become 0 and the
  // position stops at 10, just after 'q'; a zero length in a body of exactly eight bytes reads
  // without its options byte, leaving the position at 2.
  for (const ReadCase& c : cases) {
    auto record = Record(c.bodies);
    TxBaseRecord* r = record.get();
    std::int32_t position = 0;
    const TExcelString s = TExcelString::Create(2, r, position, c.keepExtra);
    EXPECT_EQ(s.Data, c.text) << c.name;
    EXPECT_EQ(s.OptionFlags, c.options) << c.name;
    EXPECT_EQ(s.RichTextFormats, c.runs) << c.name;
    EXPECT_EQ(s.FarEastData, c.farEast) << c.name;
    EXPECT_EQ(position, c.endPosition) << c.name;
    // The hash is taken over the text read.
    EXPECT_EQ(s.Hash, HashCoder::Hash(c.text)) << c.name;
  }
}

TEST(TExcelString, DamagedDataRaisesTheReadError) {
  const struct {
    const char* name;
    std::vector<TBytes> bodies;
    std::int32_t start;
  } cases[] = {
      {"characters missing", {{3, 0, 0, 'a'}}, 0},
      {"empty continuation", {{3, 0, 0, 'a'}, {}}, 0},
      {"a UTF-16 character cut by the record end", {{2, 0, 1, 'a', 0, 'b'}, {1, 0, 'c', 0}}, 0},
      {"a far-east size beyond the data", {{0, 0, 4, 0xFF, 0xFF, 0xFF, 0x7F}}, 0},
      {"runs beyond the data", {{1, 0, 8, 0xFF, 0xFF, 'a', 1, 2}}, 0},
      {"a run count cut short", {{1, 0, 8, 1}}, 0},
      {"no options byte", {{1, 0}}, 0},
      {"a start beyond the body", {{1, 0, 0, 'a'}}, 10},
      {"a negative start", {{1, 0, 0, 'a'}}, -1},
      {"an empty body", {{}}, 0},
  };
  // Every case must raise code 14: characters, runs or far-east bytes the chain cannot supply, a
  // UTF-16 character split by a record end, a header cut short, or a start outside the body.
  for (const auto& c : cases) {
    auto record = Record(c.bodies);
    TxBaseRecord* r = record.get();
    std::int32_t position = c.start;
    ExpectAdapterError([&] { TExcelString::Create(2, r, position, true); }, 14);
  }
}

// Hands out queued records as the stream's next records.
class TQueueLoader : public TBaseRecordLoader {
 public:
  // Hands the front record to the caller, who takes ownership, and returns nullptr once the queue
  // is empty, which the reader treats as the end of data.
  TxBaseRecord* LoadxBaseRecord() override {
    if (records.empty()) return nullptr;
    TxBaseRecord* r = records.front().release();
    records.pop_front();
    return r;
  }
  // Records wait here in stream order until handed out.
  std::deque<std::unique_ptr<TxBaseRecord>> records;
};

TEST(TExcelString, ALoaderSuppliesTheNextRecord) {
  TQueueLoader loader;
  loader.records.push_back(std::make_unique<TxBaseRecord>(SST, TBytes{1, 0, 2, 0}));
  auto record = Record({{1, 0, 8, 1, 0, 'x'}});
  TxBaseRecord* r = record.get();
  std::int32_t position = 0;
  // The chain holds the run count but not the run bytes, so reading asks the loader; the SST
  // record it supplies gives the four run bytes, is linked as Continue of the first record, and r
  // moves onto it at position 4.
  TExcelString s = TExcelString::Create(2, r, position, true, &loader);
  EXPECT_EQ(s.RichTextFormats, (TBytes{1, 0, 2, 0}));
  ASSERT_NE(record->Continue, nullptr);  // attached to the chain
  EXPECT_EQ(r, record->Continue.get());
  EXPECT_EQ(position, 4);

  // A future record skips its 14-byte header.
  TBytes future(14, 0xEE);
  // None of the fourteen 0xEE bytes may end up in the runs.
  for (uint8_t b : {3, 0, 4, 0}) future.push_back(b);
  loader.records.push_back(std::make_unique<TxBaseRecord>(0x0866, future));
  auto frt = Record({{1, 0, 8, 1, 0, 'x'}}, 0x0866);
  r = frt.get();
  position = 0;
  s = TExcelString::Create(2, r, position, true, &loader);
  EXPECT_EQ(s.RichTextFormats, (TBytes{3, 0, 4, 0}));

  // Another record kind, or nothing, cannot continue the string.
  loader.records.push_back(std::make_unique<TxBaseRecord>(0x0031, TBytes{1, 0, 2, 0}));
  // The first pass gets the 0x0031 record and the second finds the queue empty; both raise 14.
  for (int i = 0; i < 2; ++i) {
    auto again = Record({{1, 0, 8, 1, 0, 'x'}});
    r = again.get();
    position = 0;
    ExpectAdapterError([&] { TExcelString::Create(2, r, position, true, &loader); }, 14);
  }
}

}  // namespace
}  // namespace vv
