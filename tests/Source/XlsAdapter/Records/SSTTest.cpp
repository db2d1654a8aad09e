/*
 * Checks TSST: AddString hands out one reference-counted entry per distinct text and storage,
 * FixRefs drops entries with no references left, and saving writes an SST record, CONTINUE records
 * for what does not fit, and an EXTSST index. SaveSst compares TotalSize with the bytes written,
 * and Reload rebuilds those records into one loaded record, so Load and AttachToSST can read them
 * back.
 */
#include "Source/XlsAdapter/Records/SST.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "Source/XlsAdapter/BaseRecord.h"
#include "Source/TestWorkbook.h"
#include "Source/XlsAdapter/DataStream.h"
#include "Source/XlsAdapter/RecordBytes.h"
#include "Source/XlsAdapter/XlsMessages.h"

namespace vv {
namespace {

using vvtest::SplitRecords;
using vvtest::U16;
using vvtest::U32;

struct SstSaved {
  TBytes bytes;
  std::vector<vvtest::TRec> records;
};

// A font told apart from the others by its size.
TVvFont F(std::int32_t n) {
  TVvFont font = TVvFont::Create();
  font.Size20 = 100 + n;
  return font;
}

// TotalSize must equal the bytes SaveToStream then writes, sorted or not.
SstSaved SaveSst(TSST& sst, bool sorted = false) {
  TMemoryDataStream s;
  const std::int64_t size = sst.TotalSize(sorted);
  sst.SaveToStream(s, sorted);
  EXPECT_EQ(s.Position(), size);
  return {s.Bytes(), SplitRecords(s.Bytes())};
}

// The SST and its CONTINUE records (the EXTSST left out) as one loaded record with its chain.
std::unique_ptr<TxBaseRecord> Reload(std::vector<vvtest::TRec> records) {
  // The loop walks from the last record down to index 1, so each new link takes the chain built so
  // far as its continuation and records[1] ends up first.
  if (records.back().Id == TSST::ExtSSTId) records.pop_back();
  std::unique_ptr<TContinueRecord> chain;
  for (std::size_t i = records.size(); i-- > 1;) {
    auto link = std::make_unique<TContinueRecord>(records[i].Body);
    if (chain) link->AddContinue(std::move(chain));
    chain = std::move(link);
  }
  return std::make_unique<TxBaseRecord>(records[0].Id, records[0].Body, std::move(chain));
}

TEST(SSTTest, EmptyTableWritesCountsAndAnEmptyIndex) {
  TSST sst;
  // SST id 0xFC with 8 bytes of zero counts, then EXTSST 0x00FF with 2 bytes: 8 strings per bucket
  // and no buckets.
  EXPECT_EQ(SaveSst(sst).bytes, (TBytes{0xFC, 0, 8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0, 2, 0, 8, 0}));
}

TEST(SSTTest, EqualTextsShareOneEntry) {
  TSST sst;
  vvtest::TTestWorkbook workbook;
  workbook.Fonts = {F(0), F(1)};
  TSSTEntry* a = sst.AddString(TRichString(u"abc"));
  EXPECT_EQ(sst.AddString(TRichString(u"abc")), a);
  EXPECT_EQ(a->RefCount, 2);
  // F(7) is added to the workbook's fonts, at index 2
  TSSTEntry* rich = sst.AddString(TRichString(u"abc", {{1, F(7)}}), &workbook);
  EXPECT_NE(rich, a);
  EXPECT_EQ(sst.AddString(TRichString(u"abc", {{1, F(7)}}), &workbook), rich);
  TSSTEntry* otherFont = sst.AddString(TRichString(u"abc", {{1, F(0)}}), &workbook);
  EXPECT_NE(otherFont, rich);
  // With its only reference released, otherFont is removed by FixRefs, leaving two entries with
  // four uses between them.
  otherFont->ReleaseRef();
  sst.FixRefs();
  EXPECT_EQ(sst.Get_Count(), 2);
  EXPECT_EQ(workbook.Fonts, (std::vector<TVvFont>{F(0), F(1), F(7)}));
  EXPECT_THROW(sst.AddString(TRichString(u"abc", {{1, F(1)}})), EVereVadXlsAdapterException) << "runs need a workbook";

  const SstSaved saved = SaveSst(sst);
  const TBytes& body = saved.records[0].Body;
  EXPECT_EQ(U32(body, 0), 4u);  // uses
  EXPECT_EQ(U32(body, 4), 2u);  // entries
  EXPECT_EQ(TBytes(body.begin() + 8, body.end()),
            (TBytes{3, 0, 0, 'a', 'b', 'c', 3, 0, 0x08, 1, 0, 'a', 'b', 'c', 1, 0, 2, 0}));
  EXPECT_EQ(a->SaveIndex, 0);
  EXPECT_EQ(rich->SaveIndex, 1);
  EXPECT_EQ(rich->GetRichValue(workbook).AsString(), TRichString(u"abc", {{1, F(7)}}));
  EXPECT_EQ(rich->GetValue().AsString(), TRichString(u"abc"));
}

// A plain text shares only an entry stored the way it would store itself: not one loaded as
// UTF-16, nor one with far-east data or runs.
TEST(SSTTest, PlainTextsMatchOnlyPlainEntriesOfTheSameStorage) {
  // Three loaded forms of abc: UTF-16 (option 0x01), with 4 bytes of far-east data (0x04), and
  // with one run (0x08).
  TxBaseRecord record(0xFC, TBytes{3, 0, 0, 0, 3, 0, 0, 0,
                                   3, 0, 0x01, 'a', 0, 'b', 0, 'c', 0,
                                   3, 0, 0x04, 4, 0, 0, 0, 'a', 'b', 'c', 1, 2, 3, 4,
                                   3, 0, 0x08, 1, 0, 'a', 'b', 'c', 1, 0, 2, 0});
  TSST sst;
  sst.Load(record);
  for (std::int32_t i = 0; i < 3; ++i) sst.AttachToSST(i);
  ASSERT_EQ(sst.Get_Count(), 3);
  TSSTEntry* plain = sst.AddString(TRichString(u"abc"));
  for (std::int32_t i = 0; i < 3; ++i) EXPECT_NE(sst.AttachToSST(i), plain) << i;
  EXPECT_EQ(sst.AddString(TRichString(u"abc")), plain);
  EXPECT_EQ(plain->RefCount, 2);
  EXPECT_EQ(plain->Text.OptionFlags, 0);

  TSSTEntry* wide = sst.AddString(TRichString(u"ab\u20AC"));
  EXPECT_EQ(wide->Text.OptionFlags, TExcelString::WideChars);
  EXPECT_EQ(sst.AddString(TRichString(u"ab\u20AC")), wide);
  // Count 6: the three loaded entries, plain, wide and one empty entry.
  EXPECT_EQ(sst.AddString(TRichString(u"")), sst.AddString(TRichString(u"")));
  EXPECT_EQ(sst.Get_Count(), 6);
}

TEST(SSTTest, SaveOrderIsFirstAddedUnlessSorted) {
  TSST sst;
  TSSTEntry* b = sst.AddString(TRichString(u"b"));
  TSSTEntry* a = sst.AddString(TRichString(u"a"));
  TSSTEntry* c = sst.AddString(TRichString(u"c"));
  SaveSst(sst);
  // Unsorted, indexes follow the order of adding; sorted, they follow the texts a, b, c.
  EXPECT_EQ((std::vector<int>{b->SaveIndex, a->SaveIndex, c->SaveIndex}), (std::vector<int>{0, 1, 2}));
  SaveSst(sst, true);
  EXPECT_EQ((std::vector<int>{b->SaveIndex, a->SaveIndex, c->SaveIndex}), (std::vector<int>{1, 0, 2}));
}

TEST(SSTTest, UnusedEntriesAreDroppedAndTheirSlotReused) {
  TSST sst;
  sst.AddString(TRichString(u"x"));
  TSSTEntry* gone = sst.AddString(TRichString(u"gone"));
  sst.AddString(TRichString(u"z"));
  gone->ReleaseRef();
  sst.FixRefs();
  EXPECT_EQ(sst.Get_Count(), 2);
  TSSTEntry* added = sst.AddString(TRichString(u"new"));
  SaveSst(sst);
  // The new text takes index 1, where the dropped one stood between x and z.
  EXPECT_EQ(added->SaveIndex, 1);
}

TEST(SSTTest, LongTextsSplitIntoContinueRecords) {
  const std::u16string wide(10000, u'\u4E00');
  std::u16string mixed(8212, u'a');
  mixed += std::u16string(100, u'\u4E00');
  // One character, then pairs: a full record would end after a high surrogate.
  std::u16string pairs = u"\u4E00";
  for (int i = 0; i < 5000; ++i) pairs += u"\U0001F600";
  // Worked limits: the SST body holds 8223 bytes, 8 of counts and 3 of length and option, leaving
  // room for 8212 8-bit characters or 4106 UTF-16 units; a CONTINUE holds its option byte and 4111
  // units. With surrogate pairs the cut falls one unit early, at 4105 and 4110, so no pair is
  // split and each record ends 2 bytes short.
  const struct {
    const char* name;
    std::u16string text;
    std::vector<std::size_t> lengths;  // SST, CONTINUE... data lengths
    std::vector<std::uint8_t> options;  // option byte of each piece
  } cases[] = {
      {"8-bit", std::u16string(10000, u'a'), {8223, 1 + 1788}, {0x00, 0x00}},
      {"16-bit", wide, {8223, 8223, 1 + 2 * (10000 - 4106 - 4111)}, {0x01, 0x01, 0x01}},
      {"8-bit then 16-bit", mixed, {8223, 1 + 200}, {0x00, 0x01}},
      {"surrogate pairs kept whole", pairs, {8221, 8221, 1 + 2 * (10001 - 4105 - 4110)}, {0x01, 0x01, 0x01}},
  };
  for (const auto& c : cases) {
    TSST sst;
    sst.AddString(TRichString(c.text));
    const SstSaved saved = SaveSst(sst);
    ASSERT_EQ(saved.records.size(), c.lengths.size() + 1) << c.name;
    for (std::size_t i = 0; i < c.lengths.size(); ++i) {
      EXPECT_EQ(saved.records[i].Id, i == 0 ? 0xFC : 0x3C) << c.name << i;
      EXPECT_EQ(saved.records[i].Body.size(), c.lengths[i]) << c.name << i;
      // The option byte sits at offset 10 of the SST body, after the two counts and the length,
      // and first in each CONTINUE, so a piece can switch from 8-bit to 16-bit.
      EXPECT_EQ(saved.records[i].Body[i == 0 ? 10 : 0], c.options[i]) << c.name << i;
    }
    TSST loaded;
    loaded.Load(*Reload(saved.records));
    EXPECT_EQ(loaded.AttachToSST(0)->Text.Data, c.text) << c.name;
  }
}

TEST(SSTTest, AStringNeverStartsInTheLast31Bytes) {
  for (const std::size_t left : {31u, 32u}) {
    TSST sst;
    // The first string leaves exactly left bytes of the 8223: 8 of counts, 3 of header, then its
    // characters.
    sst.AddString(TRichString(std::u16string(8223 - 8 - 3 - left, u'a')));
    TSSTEntry* next = sst.AddString(TRichString(u"xyz"));
    const SstSaved saved = SaveSst(sst);
    // With 31 left, xyz would fit in 6 bytes but still starts a CONTINUE; AbsStreamPos counts both
    // 4-byte headers and the 8192 body bytes before it, and RecordOffset counts from the start of
    // its record's header.
    if (left == 31) {
      ASSERT_EQ(saved.records.size(), 3u);
      EXPECT_EQ(saved.records[1].Body, (TBytes{3, 0, 0, 'x', 'y', 'z'}));
      EXPECT_EQ(next->AbsStreamPos, 4 + (8223 - 31) + 4);
      EXPECT_EQ(next->RecordOffset, 4);
    } else {
      ASSERT_EQ(saved.records.size(), 2u);
      // With 32 left it stays in the SST record, at the header plus 8191 bytes.
      EXPECT_EQ(next->RecordOffset, 4 + 8223 - 32);
    }
  }
}

TEST(SSTTest, RunsContinueWithoutAnOptionByteAndAreNeverCut) {
  std::vector<TRTFRun> runs;
  for (int i = 0; i < 10; ++i) runs.push_back({i, F(i)});
  vvtest::TTestWorkbook workbook;
  TSST sst;
  // Header 5 bytes; the characters leave 6 bytes, room for one run.
  sst.AddString(TRichString(std::u16string(8223 - 8 - 5 - 6, u'a'), runs), &workbook);
  const SstSaved saved = SaveSst(sst);
  ASSERT_EQ(saved.records.size(), 3u);
  // One 4-byte run fits the 6 bytes left; the other 2 stay empty rather than hold half a run.
  EXPECT_EQ(saved.records[0].Body.size(), 8223u - 2);
  // Nine runs of 4 bytes, starting straight with the second run (character 1, font index 1) and no
  // option byte.
  EXPECT_EQ(saved.records[1].Body.size(), 36u);
  EXPECT_EQ(TBytes(saved.records[1].Body.begin(), saved.records[1].Body.begin() + 4), (TBytes{1, 0, 1, 0}));
  TSST loaded;
  loaded.Load(*Reload(saved.records));
  EXPECT_EQ(loaded.AttachToSST(0)->GetRichValue(workbook).AsString().Runs(), runs);
}

TEST(SSTTest, TextLengthLimit) {
  TSST ok;
  ok.AddString(TRichString(std::u16string(32767, u'a')));
  SaveSst(ok);
  TSST tooLong;
  tooLong.AddString(TRichString(std::u16string(32768, u'a')));
  TMemoryDataStream s;
  // 32767 characters is the limit; one more gives error 60 from both the size and the save.
  vvtest::ExpectAdapterError([&] { tooLong.TotalSize(false); }, 60);
  vvtest::ExpectAdapterError([&] { tooLong.SaveToStream(s, false); }, 60);
}

TEST(SSTTest, ExtSSTPointsAtTheFirstStringOfEachBucket) {
  const struct {
    int entries, perBucket, buckets;
  } cases[] = {{1, 8, 1}, {8, 8, 1}, {9, 8, 2}, {1000, 8, 125}, {1024, 9, 114}};
  // Per bucket the EXTSST stores the stream position of a string's length field and that field's
  // offset within its record; 1024 strings are expected with 9 per bucket, giving ceil(1024 / 9) =
  // 114 buckets.
  for (const auto& c : cases) {
    TSST sst;
    // Each text is text and a space, i % 97 x's, a letter and one character at 0x100 + i, so every
    // text is distinct, 16-bit and 7 + i % 97 characters long.
    for (int i = 0; i < c.entries; ++i) sst.AddString(TRichString(u"text " + std::u16string(static_cast<std::size_t>(i % 97), u'x') + char16_t(u'A' + i % 26) + std::u16string(1, char16_t(0x100 + i))));
    const SstSaved saved = SaveSst(sst);
    const vvtest::TRec& ext = saved.records.back();
    ASSERT_EQ(ext.Id, 0xFF);
    ASSERT_EQ(ext.Body.size(), static_cast<std::size_t>(c.buckets * 8 + 2)) << c.entries;
    EXPECT_EQ(U16(ext.Body, 0), static_cast<std::uint32_t>(c.perBucket));
    for (int b = 0; b < c.buckets; ++b) {
      const std::uint32_t pos = U32(ext.Body, 2 + 8 * b);
      const std::uint32_t offset = U16(ext.Body, 6 + 8 * b);
      const int index = b * c.perBucket;
      const std::size_t length = 5 + static_cast<std::size_t>(index % 97) + 2;
      ASSERT_LT(pos + 2, saved.bytes.size());
      EXPECT_EQ(U16(saved.bytes, pos), length) << c.entries << " bucket " << b;
      // pos - offset is the start of the record holding the string: the SST at position 0, else a
      // CONTINUE.
      EXPECT_EQ(U16(saved.bytes, pos - offset), pos - offset == 0 ? 0xFCu : 0x3Cu);
    }
  }
}

TEST(SSTTest, SizeMatchesTheBytesAndTheTextsReadBack) {
  // The fixed seed keeps the rounds repeatable: up to 59 texts each, lengths up to 11999 when
  // random() % 4 is 0, some with characters from 0x400, and some with up to 2999 runs.
  std::mt19937 random(15);
  vvtest::TTestWorkbook workbook;
  for (int round = 0; round < 25; ++round) {
    TSST sst;
    std::vector<TRichString> texts;
    const int count = static_cast<int>(random() % 60);
    for (int i = 0; i < count; ++i) {
      const std::size_t length = random() % 4 == 0 ? random() % 12000 : random() % 40;
      const bool wide = random() % 3 == 0;
      std::u16string text;
      for (std::size_t k = 0; k < length; ++k)
        text += static_cast<char16_t>(wide && random() % 2 ? 0x400 + random() % 200 : 0x20 + random() % 200);
      std::vector<TRTFRun> runs;
      for (std::size_t r = random() % 4 == 0 ? random() % 3000 : 0; r > 0; --r)
        runs.push_back({static_cast<std::int32_t>(runs.size()), F(static_cast<std::int32_t>(random() % 30))});
      texts.emplace_back(text, runs);
      sst.AddString(texts.back(), &workbook);
    }
    const SstSaved saved = SaveSst(sst);
    TSST loaded;
    loaded.Load(*Reload(saved.records));
    EXPECT_EQ(loaded.Get_Count(), sst.Get_Count());
    for (int i = 0; i < sst.Get_Count(); ++i) {
      const TSSTEntry* e = loaded.AttachToSST(i);
      std::int64_t unused;
      EXPECT_EQ(e->GetRichValue(workbook), sst.PrepareToSave(false, unused)[static_cast<std::size_t>(i)]->GetRichValue(workbook));
    }
  }
}

TEST(SSTTest, LoadedIndexesBeyondTheStringsAreRefused) {
  TSST sst;
  sst.AddString(TRichString(u"one"));
  const SstSaved saved = SaveSst(sst);
  TSST loaded;
  loaded.Load(*Reload(saved.records));
  EXPECT_EQ(loaded.AttachToSST(0)->RefCount, 1);
  vvtest::ExpectAdapterError([&] { loaded.AttachToSST(1); }, 4);
  // Index 1 of a one-string table gives error 4; a body whose only string is a length of 3 with no
  // option byte or characters gives error 14.
  TxBaseRecord shortBody(0xFC, TBytes{1, 0, 0, 0, 5, 0, 0, 0, 3, 0});
  vvtest::ExpectAdapterError([&] { TSST().Load(shortBody); }, 14);
  // The stated count does not size anything: the strings present are read.
  TxBaseRecord hugeCount(0xFC, TBytes{1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 1, 0, 0, 'q'});
  TSST fromHuge;
  fromHuge.Load(hugeCount);
  EXPECT_EQ(fromHuge.Get_Count(), 1);
}

TEST(SSTTest, AnUnusedEntryIsNotWritten) {
  TSST sst;
  sst.AddString(TRichString(u"kept"));
  sst.AddString(TRichString(u"dropped"))->ReleaseRef();
  TMemoryDataStream s;
  // Saving with an entry at zero references fails with error 0 before a byte is written.
  vvtest::ExpectAdapterError([&] { sst.SaveToStream(s, false); }, 0);
  EXPECT_EQ(s.Position(), 0);
  sst.FixRefs();
  sst.SaveToStream(s, false);
  // 8 bytes of counts, plus kept as its length, option byte and four characters.
  EXPECT_EQ(vvtest::SplitRecords(s.Bytes())[0].Body.size(), 8u + 7);
}

}  // namespace
}  // namespace vv
