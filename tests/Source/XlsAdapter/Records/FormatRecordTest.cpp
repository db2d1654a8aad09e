/*
 * Checks the list of number-format records: loading record bodies into it, writing them back,
 * handing out ids for format texts and reading texts back by id, plus the limits of a single
 * record. The fixture loads the fixture file under the en-US culture, because the texts of ids 14
 * and 22 follow the platform culture. Custom texts get ids from 164 up. Built-in texts keep their
 * fixed ids and add no record.
 */
#include "Source/XlsAdapter/Records/FormatRecord.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <utility>

#include "Source/Core/Formats/VvNumberFormat.h"
#include "Source/XlsAdapter/DataStream.h"
#include "Source/XlsAdapter/XlsMessages.h"
#include "Source/XlsAdapter/Records/RecordFixtures.h"
#include "platform/FormatSettings.h"

namespace vv {
namespace {

using vvtest::ReadFixture;
using vvtest::SplitRecords;

// Returns the error code of the adapter exception the action throws, or -1 when it throws none;
// any other exception passes through to the test.
std::int32_t AdapterCode(const std::function<void()>& action) {
  try {
    action();
  } catch (const EVereVadXlsAdapterException& e) {
    return e.ErrorCode();
  }
  return -1;
}

class FormatRecordListTest : public ::testing::Test {
 protected:
  // The culture is set before loading so that the culture-dependent date texts read the same in
  // every test.
  void SetUp() override {
    platform::SetCulture(u"en-US");
    for (const auto& r : SplitRecords(ReadFixture("xf_formats.bin"))) list.SetBucket(std::make_unique<TFormatRecord>(r.Body));
  }
  TFormatRecordList list;
};

TEST_F(FormatRecordListTest, TemplateRecordsComeOutByteForByteInIdOrder) {
  std::vector<vvtest::TRawRecord> stored = SplitRecords(ReadFixture("xf_formats.bin"));
  // Records are expected in id order, so the expected bytes come from the stored records sorted on
  // the first body byte, which holds the low byte of the id.
  std::sort(stored.begin(), stored.end(), [](const auto& a, const auto& b) { return a.Body[0] < b.Body[0]; });
  TBytes expected;
  for (const auto& r : stored) {
    // Each record is a four-byte header, the id and then the body length, each low byte first,
    // followed by its body unchanged.
    const TBytes header = {std::uint8_t(r.Id), std::uint8_t(r.Id >> 8), std::uint8_t(r.Body.size()),
                           std::uint8_t(r.Body.size() >> 8)};
    expected.insert(expected.end(), header.begin(), header.end());
    expected.insert(expected.end(), r.Body.begin(), r.Body.end());
  }
  TMemoryDataStream out;
  list.SaveToStream(out, nullptr, 0);
  EXPECT_EQ(out.Bytes(), expected);
  // TotalSize must match the number of bytes actually written.
  EXPECT_EQ(list.Get_TotalSize(), std::int64_t(expected.size()));
  EXPECT_EQ(list.Get_Count(), 45);
  // Id 5 has no built-in text, so this text with the euro sign comes from the fixture.
  EXPECT_EQ(list.Format(5), u"#,##0\\ \"\u20ac\";\\-#,##0\\ \"\u20ac\"");
}

TEST_F(FormatRecordListTest, IdsOfTexts) {
  // Repeating a text returns its first id instead of adding a record; the empty text maps to 0 and
  // built-in texts map to their fixed ids.
  EXPECT_EQ(list.AddFormat(u"0.00 \"kr\""), 164);
  EXPECT_EQ(list.AddFormat(u"0.000"), 165);
  EXPECT_EQ(list.AddFormat(u"0.00 \"kr\""), 164);
  EXPECT_EQ(list.AddFormat(u""), 0);
  EXPECT_EQ(list.AddFormat(u"@"), 49);
  EXPECT_EQ(list.AddFormat(u"0.00%"), 10);
  // This differs from the built-in 0.00E+00 of id 11 only in case, so it gets a new id.
  EXPECT_EQ(list.AddFormat(u"0.00e+00"), 166) << "texts compare case-sensitively";
  EXPECT_EQ(list.AddFormat(u"m/d/yyyy"), 14) << "the culture's short date";
  EXPECT_EQ(list.AddFormat(list.Format(6)), 6) << "a stored text gives its record's id";
  // This is one more than the highest id handed out, 166.
  EXPECT_EQ(list.Get_Count(), 167);
}

// A reader of the file shows ids 0-49 in its own built-in formats, so a text given the wrong
// built-in id is shown in another format.
TEST(FormatRecordList, BuiltInTextsHaveTheirPublishedIds) {
  const std::pair<std::int32_t, std::u16string> builtIn[] = {
      {1, u"0"},
      {2, u"0.00"},
      {3, u"#,##0"},
      {4, u"#,##0.00"},
      {9, u"0%"},
      {10, u"0.00%"},
      {11, u"0.00E+00"},
      {12, u"# ?/?"},
      {13, u"# ?\?/?\?"},
      {15, u"d-mmm-yy"},
      {16, u"d-mmm"},
      {17, u"mmm-yy"},
      {18, u"h:mm AM/PM"},
      {19, u"h:mm:ss AM/PM"},
      {20, u"h:mm"},
      {21, u"h:mm:ss"},
      {37, u"#,##0 _$;-#,##0 _$"},
      {38, u"#,##0 _$;[Red]-#,##0 _$"},
      {39, u"#,##0.00 _$;-#,##0.00 _$"},
      {40, u"#,##0.00 _$;[Red]-#,##0.00 _$"},
      {45, u"mm:ss"},
      {46, u"[h]:mm:ss"},
      {47, u"mm:ss.0"},
      {48, u"##0.0E+0"},
      {49, u"@"},
  };
  TFormatRecordList list;
  std::int32_t withText = 0;
  for (const auto& [id, text] : builtIn) {
    EXPECT_EQ(list.Format(id), text) << id;
    EXPECT_EQ(list.AddFormat(text), id) << id;
  }
  // Ids 14 and 22 are skipped because their texts come from the culture and are not in the table.
  for (std::int32_t id = 0; id < TFormatRecordList::BuiltInCount; ++id)
    if (id != 14 && id != 22 && !list.Format(id).empty()) ++withText;
  EXPECT_EQ(withText, std::int32_t(std::size(builtIn))) << "every other id is empty";
  EXPECT_EQ(list.AddFormat(u""), 0);
  EXPECT_TRUE(list.Get_IsEmpty()) << "built-in texts make no record";
}

TEST_F(FormatRecordListTest, TextOfIds) {
  list.AddFormat(u"0.0 x");
  EXPECT_EQ(list.Format(164), u"0.0 x");
  EXPECT_EQ(list.Format(30), u"");
  EXPECT_EQ(list.Format(14), u"m/d/yyyy");
  EXPECT_EQ(list.Format(22), u"m/d/yyyy h:mm");
  EXPECT_EQ(list.Format(13), u"# ?\?/?\?");
  EXPECT_EQ(list.Format(500), u"");
  EXPECT_EQ(list.Format(-1), u"");
  // Switching culture changes what id 14 reads at once, while the id lookup still answers with the
  // en-US text; the culture is put back at the end because it is shared by later tests.
  platform::SetCulture(u"de-DE");
  EXPECT_EQ(list.Format(14), TVvNumberFormat::Get_RegionalDateString());
  EXPECT_NE(list.Format(14), u"m/d/yyyy") << "read when asked for";
  EXPECT_EQ(list.AddFormat(u"m/d/yyyy"), 14) << "the built-in dictionary keeps the texts it was made with";
  platform::SetCulture(u"en-US");
}

TEST_F(FormatRecordListTest, ReplacingARecordForgetsItsOldText) {
  const std::u16string old = list.Format(7);
  // Replacing the record of id 7 must drop its old text from the lookup, so adding that text again
  // creates id 164 while the new text maps to 7.
  list.SetBucket(std::make_unique<TFormatRecord>(u"0.0", false, 7));
  EXPECT_EQ(list.Format(7), u"0.0");
  EXPECT_EQ(list.AddFormat(old), 164);
  EXPECT_EQ(list.AddFormat(u"0.0"), 7);
}

TEST(FormatRecord, LimitsOfTextAndId) {
  EXPECT_NO_THROW(TFormatRecord(std::u16string(255, u'0'), false, 164));
  // A text of 256 characters is refused with code 79 unless the second argument is true, in which
  // case it is kept whole; AddFormat passes the same limit on.
  EXPECT_EQ(AdapterCode([] { TFormatRecord(std::u16string(256, u'0'), false, 164); }), 79);
  EXPECT_EQ(TFormatRecord(std::u16string(256, u'0'), true, 164).FormatString().size(), 256u);
  EXPECT_EQ(AdapterCode([] { TFormatRecord(u"0", false, -1); }), 80);
  TFormatRecordList list;
  EXPECT_EQ(AdapterCode([&] { list.AddFormat(std::u16string(256, u'#')); }), 79);

  TMemoryDataStream out;
  // Id 382 is accepted and written right after the header as 7E 01, low byte first; 383 fails only
  // when saved, with the same code 80 that a negative id raises at construction.
  TFormatRecord(u"0", false, 382).SaveToStream(out, nullptr, 0);
  EXPECT_EQ(out.Bytes(), (TBytes{0x1E, 0x04, 0x06, 0x00, 0x7E, 0x01, 0x01, 0x00, 0x00, '0'}));
  EXPECT_EQ(AdapterCode([&] { TFormatRecord(u"0", false, 383).SaveToStream(out, nullptr, 0); }), 80);
}

TEST(FormatRecord, ShortBodiesRaiseTheReadError) {
  // The three bodies are empty, one byte long, or claim 3 characters while only one follows; each
  // must raise code 14. The last body differs only in claiming 1 character, and reads back as "a".
  for (const TBytes& body : {TBytes{}, TBytes{5}, TBytes{5, 0, 3, 0, 0, 'a'}})
    EXPECT_EQ(AdapterCode([&] { TFormatRecord r(body); }), 14) << body.size();
  EXPECT_EQ(TFormatRecord(TBytes{5, 0, 1, 0, 0, 'a'}).FormatString(), u"a");
}

}  // namespace
}  // namespace vv
