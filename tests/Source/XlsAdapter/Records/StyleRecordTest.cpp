/*
 * Exercises the style list: loading the template styles, writing STYLE and STYLEEXT records,
 * reading them back, case-insensitive lookup, name order, renaming, deleting, and the error code
 * of each misuse. Writing goes through a TSaveData whose StyleXFPositions maps each style-XF
 * position to the index that is written. The Saved helper sorts the list before writing and checks
 * the byte count against Get_TotalSize, so every case that saves also tests the size calculation.
 * ErrorOf folds core and adapter exceptions into one code space, which lets the Errors table mix
 * both kinds.
 */
#include "Source/XlsAdapter/Records/StyleRecord.h"

#include <gtest/gtest.h>

#include <functional>

#include "Source/Core/VereVadException.h"
#include "Source/XlsAdapter/DataStream.h"
#include "Source/XlsAdapter/Records/RecordFixtures.h"
#include "Source/XlsAdapter/SaveData.h"
#include "Source/XlsAdapter/XlsMessages.h"

namespace vv {
namespace {

using vvtest::ReadFixture;
using vvtest::SplitRecords;

// The code of the engine exception an action raises: core codes as is, adapter codes + 1000.
std::int32_t ErrorOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const EVereVadXlsAdapterException& e) {
    // Adapter codes are shifted by 1000 so they cannot clash with core codes in one table; adapter
    // code 14, for example, comes back as 1014.
    return 1000 + e.ErrorCode();
  } catch (const EVereVadCoreException& e) {
    return e.ErrorCode();
  }
  // -1 means the action threw no engine exception, so an expected code never matches it.
  return -1;
}

TBytes Saved(TStyleRecordList& list, const std::vector<std::int32_t>& styleMap) {
  TSaveData saveData;
  saveData.StyleXFPositions = styleMap;
  TMemoryDataStream out;
  // The list is sorted first, because the written records follow that order and the name-order
  // tests depend on it.
  list.SortOptional();
  list.SaveToStream(out, &saveData, 0);
  EXPECT_EQ(std::int64_t(out.Bytes().size()), list.Get_TotalSize());
  return out.Bytes();
}

// Style-XF position i is written at BIFF8 index i, except positions 15-19 at 16-20.
std::vector<std::int32_t> TemplateStyleMap() {
  std::vector<std::int32_t> map;
  // Position 14 maps to 14 and position 15 to 16, so no position is written at BIFF8 index 15.
  for (std::int32_t i = 0; i < 20; ++i) map.push_back(i < 15 ? i : i + 1);
  return map;
}

TEST(StyleRecord, TemplateStylesComeOutByteForByteInNameOrder) {
  vvtest::TOwnedGlobals globals;
  vvtest::LoadTemplate(globals);
  TStyleRecordList& styles = globals.StyleList;
  // GetStyle matches names regardless of case ("normal"), and RowLevel_2 resolves to XF 3 even
  // though outline placeholders are never written.
  EXPECT_EQ(styles.Count(), 6 + 14) << "with the unwritten outline placeholders";
  EXPECT_EQ(styles.GetStyle(u"normal"), 0);
  EXPECT_EQ(styles.GetStyle(u"Currency [0]"), 18);
  EXPECT_EQ(styles.GetStyle(u"RowLevel_2"), 3);
  EXPECT_EQ(Saved(styles, TemplateStyleMap()), ReadFixture("xf_styles.bin"))
      << "Comma, Comma [0], Currency, Currency [0], Normal, Percent";
}

TEST(StyleRecord, StylesBeyondBiff8BuiltInsWriteTheirNameAndAStyleExt) {
  TStyleRecordList list;
  // A built-in name given as "good" is stored as "Good", which is the spelling the STYLE record
  // writes. In name order Good is item 0, so it is the record marked Hidden.
  list.SetStyle(u"My Style", 1);
  list.SetStyle(u"good", 2);
  list.Get_Item(0)->Hidden = true;
  // With the map {0, 5, 6}, XF position 1 is written as index 5 and position 2 as 6, so Good's
  // body starts with 6 and My Style's with 5.
  const TBytes bytes = Saved(list, {0, 5, 6});
  const std::vector<vvtest::TRawRecord> records = SplitRecords(bytes);
  ASSERT_EQ(records.size(), 3u);
  // "Good": STYLE with the name, then STYLEEXT.
  EXPECT_EQ(records[0].Body, (TBytes{6, 0, 4, 0, 0, 'G', 'o', 'o', 'd'}));
  const TBytes& ext = records[1].Body;
  EXPECT_EQ(records[1].Id, 0x0892);
  ASSERT_EQ(ext.size(), 18u + 8 + 4);
  // Byte 12 holds the flags, here 1 for built in and 2 from Hidden. Byte 13 is the category, byte
  // 14 the built-in id 26 and byte 16 the name length of 4 for "Good"; the read-back below
  // confirms each of these.
  EXPECT_EQ(ext[12], 1 | 2);
  EXPECT_EQ(ext[13], 1);
  EXPECT_EQ(ext[14], 26);
  EXPECT_EQ(ext[15], 0xFF);
  EXPECT_EQ(ext[16], 4);
  // "My Style": STYLE only.
  EXPECT_EQ(records[2].Id, 0x0293);
  EXPECT_EQ(records[2].Body[0], 5);

  // The STYLEEXT read back gives the same flags to a style of the name.
  TStyleRecordList loaded;
  loaded.SetStyle(u"Good", 2);
  // AddStyleEx finds the existing style by the name in the extension and copies Hidden, BuiltInId
  // and Category onto it.
  loaded.AddStyleEx(TStyleExRecord(ext));
  EXPECT_TRUE(loaded.GetItem(0)->Hidden);
  EXPECT_EQ(loaded.GetItem(0)->BuiltInId, 26);
  EXPECT_EQ(loaded.GetItem(0)->Category, 1);
}

// Setting a style that is already there writes it as it now is: an outline placeholder
// becomes a STYLE record, and properties loaded with the old format are dropped.
TEST(StyleRecord, SetStyleOnAnExistingStyleWritesItAnew) {
  TStyleRecordList list;
  list.SetStyle(u"Normal", 0);
  list.AddBiff8Outlines();
  list.SetStyle(u"Good", 15);
  TStyleRecord* good = nullptr;
  ASSERT_TRUE(list.Find(u"Good", good));
  good->XFProps = {0x21, 0x43, 0x65, 0x87, 0xA9};
  good->CustomBuiltIn = true;
  std::vector<std::int32_t> map;
  // Only position 15 moves: it is written at BIFF8 index 16, and every other position keeps its
  // own number.
  for (std::int32_t i = 0; i < 16; ++i) map.push_back(i == 15 ? 16 : i);
  std::vector<vvtest::TRawRecord> records = SplitRecords(Saved(list, map));
  ASSERT_EQ(records.size(), 3u) << "Good with its STYLEEXT, Normal; no outline placeholder";
  EXPECT_EQ(records[1].Body[12], 1 | 4) << "built in, changed by the user";
  // The STYLEEXT ends with the five XFProps bytes set above, written unchanged.
  EXPECT_EQ(TBytes(records[1].Body.end() - 5, records[1].Body.end()), good->XFProps);

  list.SetStyle(u"rowlevel_2", 3);
  list.SetStyle(u"Good", 15);
  records = SplitRecords(Saved(list, map));
  ASSERT_EQ(records.size(), 4u);
  // After the second SetStyle on Good, its STYLEEXT ends in four zero bytes instead of the five
  // XFProps bytes.
  EXPECT_EQ(TBytes(records[1].Body.end() - 4, records[1].Body.end()), TBytes(4, 0));
  // In byte 1, 0x80 marks the record as built in. RowLevel_2 writes built-in id 1 and level 1, so
  // the stored level is one less than the number in the name.
  EXPECT_EQ(records[3].Body, (TBytes{3, 0x80, 1, 1})) << "RowLevel_2 at BIFF8 index 3";

  // Of two styles on one XF, the name is the last one's.
  list.SetStyle(u"Mine", 15);
  EXPECT_EQ(list.GetStyleNameFromXF(15), u"Mine");
}

TEST(StyleRecord, NamedStylesRoundTrip) {
  TStyleRecordList list;
  list.SetStyle(u"Normal", 0);
  // A name with characters outside the single-byte range must come through the STYLE write and
  // read unchanged.
  list.SetStyle(u"Zebra \u00e9\u4e2d", 1);
  list.SetStyle(u"RowLevel_3", 2);
  const std::vector<std::int32_t> map = {0, 1, 2};
  TStyleRecordList loaded;
  for (const auto& r : SplitRecords(Saved(list, map))) loaded.Add(new TStyleRecord(r.Body, nullptr));
  // Records come back in saved order; sorting again lines them up with the original list for the
  // comparison by index.
  loaded.SortOptional();
  ASSERT_EQ(loaded.Count(), 3);
  for (std::int32_t i = 0; i < 3; ++i) {
    EXPECT_EQ(loaded.GetItem(i)->Name(), list.GetItem(i)->Name());
    EXPECT_EQ(loaded.GetItem(i)->XF, list.GetItem(i)->XF);
    EXPECT_EQ(loaded.GetItem(i)->BuiltInId, list.GetItem(i)->BuiltInId);
    EXPECT_EQ(loaded.GetItem(i)->Level, list.GetItem(i)->Level);
  }
  EXPECT_EQ(loaded.NormalStyle()->Name(), u"Normal");
}

TEST(StyleRecord, SetStyleFindsNamesIgnoringCase) {
  TStyleRecordList list;
  list.SetStyle(u"heading 1", 20);
  ASSERT_EQ(list.Count(), 1);
  // The lower-case built-in name is stored with its built-in spelling and built-in id 16.
  EXPECT_EQ(list.GetItem(0)->Name(), u"Heading 1");
  EXPECT_EQ(list.GetItem(0)->BuiltInId, 16);
  list.SetStyle(u"HEADING 1", 21);
  // Setting the same name in another case replaces the XF of the existing record rather than
  // adding a second one.
  EXPECT_EQ(list.Count(), 1);
  EXPECT_EQ(list.GetStyle(u"Heading 1"), 21);
  list.SetStyle(u"Alpha", 3);
  list.SetStyle(u"zulu", 4);
  EXPECT_EQ(list.GetStyleName(0), u"Alpha");
  EXPECT_EQ(list.GetStyleName(2), u"zulu");
  EXPECT_EQ(list.GetStyleNameFromXF(4), u"zulu");
  EXPECT_EQ(list.GetStyleNameFromXF(0), u"") << "no Normal style";
  EXPECT_EQ(list.GetStyle(u""), -1);
  EXPECT_EQ(list.GetStyle(u"Beta"), -1);
  // Name order folds a-z only; any other record comes first.
  EXPECT_LT(list.GetItem(0)->CompareTo(list.GetItem(2)), 0);
  EXPECT_GT(list.GetItem(2)->CompareTo(list.GetItem(0)), 0);
  const TxBaseRecord other(0x0293, TBytes(4, 0));
  EXPECT_GT(list.GetItem(0)->CompareTo(&other), 0);

  // A built-in name between blanks is that style: no second record, none out of name order.
  list.SetStyle(u" Heading 1\t", 22);
  list.SetStyle(u" title ", 5);
  ASSERT_EQ(list.Count(), 4);
  const char16_t* names[] = {u"Alpha", u"Heading 1", u"Title", u"zulu"};
  for (std::int32_t i = 0; i < 4; ++i) EXPECT_EQ(list.GetStyleName(i), names[i]) << i;
  // Heading 1 was updated in place and now points to XF 22.
  EXPECT_EQ(list.GetStyle(u"Heading 1"), 22);
  // No XF list is passed here, so DeleteStyle has no cell XFs to repoint.
  list.DeleteStyle(u"Alpha", nullptr);
  EXPECT_FALSE(list.HasStyle(u"Alpha"));
}

TEST(StyleRecord, Errors) {
  TStyleRecordList list;
  list.SetStyle(u"Normal", 0);
  list.SetStyle(u"Mine", 1);
  list.SetStyle(u"Other", 2);
  const struct {
    const char* What;
    std::function<void()> Action;
    std::int32_t Code;
  } cases[] = {
      {"empty name", [&] { list.SetStyle(u"", 1); }, 153},
      {"long name", [&] { list.SetStyle(std::u16string(256, u'a'), 1); }, 154},
      {"index out of range", [&] { list.GetStyle(3); }, 155},
      {"rename unknown", [&] { list.RenameStyle(u"Nope", u"New"); }, 155},
      {"rename onto existing", [&] { list.RenameStyle(u"Mine", u"other"); }, 156},
      {"rename to built-in", [&] { list.RenameStyle(u"Mine", u"Title"); }, 157},
      {"rename built-in", [&] { list.RenameStyle(u"Normal", u"Plain"); }, 157},
      {"delete built-in", [&] { list.DeleteStyle(u"Normal", nullptr); }, 158},
      {"delete unknown", [&] { list.DeleteStyle(u"Nope", nullptr); }, 155},
      {"short built-in body", [] { TStyleRecord r(TBytes{0, 0x80, 3}, nullptr); }, 1014},
      {"short name", [] { TStyleRecord r(TBytes{1, 0, 5, 0, 0, 'a'}, nullptr); }, 1014},
      {"short style ext", [] { TStyleExRecord r(TBytes(17, 0)); }, 1014},
      {"style ext name past the body", [] {
         TBytes body(20, 0);
         // Byte 16 is the name length. After the 18-byte header, two 2-byte characters need 22
         // bytes, which is more than the 20-byte body holds.
         body[16] = 2;
         TStyleExRecord r(body);
       }, 1014},
      {"style XF beyond BIFF8", [&] { Saved(list, {0, 4001, 2}); }, 1072},
  };
  // Codes below 1000 come from the core: 153 for an empty name, 154 for more than 255 characters,
  // 155 for an unknown style or index, 156 for a name already in use, 157 when a built-in is on
  // either side of a rename, and 158 for deleting a built-in.
  for (const auto& c : cases) EXPECT_EQ(ErrorOf(c.Action), c.Code) << c.What;
  // 255 characters is the longest name accepted, one fewer than the 256 that raises 154. With
  // false as its second argument, ValidateName returns the empty name instead of refusing it.
  EXPECT_EQ(std::u16string(255, u'a'), TStyleRecord::ValidateName(std::u16string(255, u'a'), true));
  EXPECT_EQ(TStyleRecord::ValidateName(u"", false), u"");
}

TEST(StyleRecord, RenameAndDelete) {
  vvtest::TOwnedGlobals globals;
  TStyleRecordList& list = globals.StyleList;
  list.SetStyle(u"Normal", 0);
  list.SetStyle(u"Mine", 1);
  // The old name is matched regardless of case.
  list.RenameStyle(u"mine", u"Yours");
  EXPECT_EQ(list.GetStyle(u"yours"), 1);
  EXPECT_FALSE(list.HasStyle(u"Mine"));

  // Three cell XFs are added; the first and last have style XF 1, which is Yours, as their parent.
  for (std::int32_t parent : {1, 0, 1}) {
    auto* xf = new TXFRecord(TXFRecord(TVvFormat::Create(), false, globals, false));
    xf->Parent = parent;
    globals.CellXF.Add(xf);
  }
  // Deleting Yours repoints every cell XF whose parent was XF 1 to XF 0, the Normal style's XF.
  list.DeleteStyle(u"Yours", &globals.CellXF);
  EXPECT_FALSE(list.HasStyle(u"Yours"));
  for (std::int32_t i = 0; i < 3; ++i) EXPECT_EQ(globals.CellXF.Get_Item(i)->Parent, 0);
  std::int32_t index;
  // FindFormat must still find the last XF after its parent has changed.
  EXPECT_TRUE(globals.CellXF.FindFormat(globals.CellXF.Get_Item(2), index));
}

}  // namespace
}  // namespace vv
