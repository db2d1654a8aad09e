/*
 * Checks how a sheet's page setup is written: the records it always writes, the optional margin,
 * printer and HEADERFOOTER records and their order, and that TotalSize predicts the written length
 * each time. It also tests the setup record on its own. Its printer fields read as defaults until
 * a setter initialises the record, and its setters enforce ranges. Header and footer texts are
 * written as a character count, a flag byte and then one byte per character, or two bytes per
 * character once one such as Ω needs it, as the expected bytes show.
 */
#include "Source/XlsAdapter/Records/PageSetup.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "Source/XlsAdapter/Records/RecordBytes.h"
#include "Source/XlsAdapter/XlsMessages.h"

namespace vv {
namespace {

using vvtest::Hex;
using vvtest::Written;

// The template's SETUP: printer settings not initialised, everything else zero.
const char* const TemplateSetup = "00 00 FF 00 01 00 01 00 01 00 04 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00";

// Every save in the file goes through here, so each one also checks that TotalSize agrees with the
// bytes written.
TBytes SaveAndCheckSize(TPageSetup& setup) {
  const TBytes bytes = Written([&](IDataStream& w) { setup.SaveToStream(w, nullptr); });
  EXPECT_EQ(setup.TotalSize(), static_cast<std::int32_t>(bytes.size()));
  return bytes;
}

TEST(TPageSetup, NewSetupWritesHeaderFooterCentringAndSetup) {
  TPageSetup setup;
  // Five records: two with empty bodies, two with 2-byte bodies and a 34-byte setup body, so 4 + 4
  // + 6 + 6 + 38 = 58 bytes.
  EXPECT_EQ(SaveAndCheckSize(setup),
            Hex("14 00 00 00  15 00 00 00  83 00 02 00 00 00  84 00 02 00 00 00  A1 00 22 00"
                " 00 00 FF 00 01 00 01 00 01 00 04 01 00 01 01 01 00 00 00 00 00 00 E0 3F"
                " 00 00 00 00 00 00 E0 3F 01 00"));
  EXPECT_EQ(setup.TotalSize(), 58);
}

TEST(TPageSetup, WritesOptionalRecordsInOrder) {
  TPageSetup setup;
  setup.SetSetup(std::make_unique<TSetupRecord>(TSetupRecord::RecordId, Hex(TemplateSetup)));
  setup.HeaderAndFooter.SetAllHeaders(u"&CPage");
  setup.HeaderAndFooter.SetAllFooters(u"Ω");
  setup.HCenter = true;
  setup.LeftMargin = 0.75;
  setup.RightMargin = 120;  // written as 49
  // Zero is a margin like any other and is written; only a negative or NaN margin is left out.
  setup.TopMargin = 0;
  setup.BottomMargin = -1;  // not written
  setup.SetPls(std::make_unique<TxBaseRecord>(0x004D, Hex("AB CD")));
  // Sets PrintSize to 3, which is written last as the 2-byte body 03 00.
  setup.EnsureRequiredRecords(true);
  EXPECT_EQ(setup.PrintSize, 3);
  // Margins come after the centring records in left, right, top order, followed by the record
  // given to SetPls, then the setup, then the print size.
  EXPECT_EQ(SaveAndCheckSize(setup),
            Hex("14 00 09 00 06 00 00 26 43 50 61 67 65  15 00 05 00 01 00 01 A9 03"
                " 83 00 02 00 01 00  84 00 02 00 00 00"
                " 26 00 08 00 00 00 00 00 00 00 E8 3F  27 00 08 00 00 00 00 00 00 80 48 40"
                " 28 00 08 00 00 00 00 00 00 00 00 00  4D 00 02 00 AB CD"
                " A1 00 22 00 " + std::string(TemplateSetup) + "  33 00 02 00 03 00"));
  const std::size_t size = SaveAndCheckSize(setup).size();
  setup.BottomMargin = std::nan("");
  EXPECT_EQ(SaveAndCheckSize(setup).size(), size) << "a NaN margin counts as unset";
}

TEST(TPageSetup, HeaderFooterExtensionWhenFlagsDiffer) {
  TPageSetup setup;
  // Only a flag away from its default makes the 42-byte HEADERFOOTER record follow the usual 58
  // bytes.
  setup.HeaderAndFooter.ScaleWithDoc = false;
  TBytes bytes = SaveAndCheckSize(setup);
  ASSERT_EQ(bytes.size(), 58u + 42u);
  // A 4-byte header with body length 0x26, or 38, whose body starts by repeating the record id and
  // is all zero after it in this case.
  EXPECT_EQ(TBytes(bytes.begin() + 58, bytes.end()),
            Hex("9C 08 26 00  9C 08  00 00 00 00 00 00 00 00 00 00  00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"
                "  00 00  00 00 00 00 00 00 00 00"));

  setup.HeaderAndFooter = THeaderAndFooter();
  setup.HeaderAndFooter.DiffFirstPage = true;
  setup.HeaderAndFooter.ScaleWithDoc = true;
  setup.HeaderAndFooter.FirstHeader = u"First";
  setup.HeaderAndFooter.EvenFooter = u"E";
  bytes = SaveAndCheckSize(setup);
  THeaderAndFooter back;
  // The body starts after the 58 default bytes and the extension's own 4-byte header.
  const TBytes body(bytes.begin() + 58 + 4, bytes.end());
  // Counts come in the order even header, even footer, first header, first footer: 0, 1 for "E", 5
  // for "First", 0. The even footer is written even though even pages are not different.
  EXPECT_EQ(TBytes(body.begin() + 30, body.begin() + 38), Hex("00 00 01 00 05 00 00 00"))
      << "each text's count of characters";
  ASSERT_TRUE(THeaderFooterExtRecord::Parse(body, back));
  EXPECT_EQ(back.FirstHeader, u"First");
  EXPECT_EQ(back.EvenFooter, u"") << "even texts are read only for different even pages";
  EXPECT_TRUE(back.DiffFirstPage);
  EXPECT_TRUE(back.ScaleWithDoc);

  setup.HeaderAndFooter.DiffEvenPages = true;
  setup.HeaderAndFooter.EvenHeader = u"Ω even";
  bytes = SaveAndCheckSize(setup);
  ASSERT_TRUE(THeaderFooterExtRecord::Parse(TBytes(bytes.begin() + 58 + 4, bytes.end()), back));
  // With even pages different, the texts, including the wide Ω, survive a write and parse
  // unchanged.
  EXPECT_EQ(back, setup.HeaderAndFooter);
}

// Any one flag away from its default needs HEADERFOOTER to keep it.
TEST(THeaderFooterExtRecord, EachFlagAwayFromItsDefaultIsSaved) {
  const struct {
    const char* name;
    bool THeaderAndFooter::*flag;
    bool value;
  } cases[] = {
      {"different even pages", &THeaderAndFooter::DiffEvenPages, true},
      {"different first page", &THeaderAndFooter::DiffFirstPage, true},
      {"not scaled with the document", &THeaderAndFooter::ScaleWithDoc, false},
      {"aligned with the margins", &THeaderAndFooter::AlignMargins, true},
  };
  // Each case starts from a fresh setup, so the one flag changed is the only reason for the extra
  // record.
  for (const auto& c : cases) {
    TPageSetup setup;
    EXPECT_FALSE(THeaderFooterExtRecord::NeedsToSave(setup.HeaderAndFooter));
    setup.HeaderAndFooter.*c.flag = c.value;
    const TBytes bytes = SaveAndCheckSize(setup);
    ASSERT_EQ(bytes.size(), 58u + 42u) << c.name;
    THeaderAndFooter back;
    ASSERT_TRUE(THeaderFooterExtRecord::Parse(TBytes(bytes.begin() + 58 + 4, bytes.end()), back));
    EXPECT_EQ(back, setup.HeaderAndFooter) << c.name;
  }
}

TEST(THeaderFooterExtRecord, ParseReadsOnlyTheSheetsOwnRecordAndStaysInsideTheBody) {
  THeaderAndFooter hf;
  // A body too short to hold the flags still parses as success and leaves every setting at its
  // default.
  EXPECT_TRUE(THeaderFooterExtRecord::Parse(Hex("9C 08 00"), hf));
  EXPECT_EQ(hf, THeaderAndFooter());
  TBytes body(38);
  body[12] = 1;  // a custom view's GUID
  body[28] = 0x03;
  // Parse returns false while any GUID byte is set; once it is cleared, the flag byte 0x03 turns
  // on both DiffEvenPages and DiffFirstPage.
  EXPECT_FALSE(THeaderFooterExtRecord::Parse(body, hf));
  body[12] = 0;
  EXPECT_TRUE(THeaderFooterExtRecord::Parse(body, hf));
  EXPECT_TRUE(hf.DiffEvenPages && hf.DiffFirstPage);

  body[30] = 200;  // an even header of 200 characters in a 41-byte body
  body.resize(41);
  body[38] = 200;
  // The length read would run past the end of the body, so Parse must throw rather than read
  // outside it.
  EXPECT_THROW(THeaderFooterExtRecord::Parse(body, hf), EVereVadXlsAdapterException);
}

TEST(TPageHeaderFooterRecord, TextsUpTo255Characters) {
  const std::u16string longest(255, u'h');
  TPageSetup setup;
  setup.HeaderAndFooter.SetAllHeaders(longest);
  // 255 characters fit: the header grows by a 3-byte count and flag plus 255 one-byte characters,
  // while the empty footers cost nothing extra.
  EXPECT_EQ(SaveAndCheckSize(setup).size(), 58u + 3 + 255);
  setup.HeaderAndFooter.SetAllFooters(longest + u"h");
  // A 256-character footer is refused as soon as the size is computed, with code 62, and again on
  // save.
  try {
    setup.TotalSize();
    ADD_FAILURE();
  } catch (const EVereVadXlsAdapterException& e) {
    EXPECT_EQ(e.ErrorCode(), 62);
  }
  EXPECT_THROW(Written([&](IDataStream& w) { setup.SaveToStream(w, nullptr); }), EVereVadXlsAdapterException);

  // An empty body reads as empty text, but a body that claims more characters than it holds, or is
  // too short for its count, throws.
  EXPECT_EQ(TPageHeaderFooterRecord::Text({}), u"");
  EXPECT_EQ(TPageHeaderFooterRecord::Text(Hex("00 00")), u"");
  EXPECT_EQ(TPageHeaderFooterRecord::Text(Hex("02 00 01 41 00 42 00")), u"AB");
  EXPECT_THROW(TPageHeaderFooterRecord::Text(Hex("05 00 00 41")), EVereVadXlsAdapterException);
  EXPECT_THROW(TPageHeaderFooterRecord::Text(Hex("05")), EVereVadXlsAdapterException);
}

TEST(TPageSetup, CopiesOwnTheirRecords) {
  TPageSetup setup;
  setup.SetPls(std::make_unique<TxBaseRecord>(0x004D, Hex("01")));
  setup.LeftMargin = 1;
  setup.RightMargin = 2;
  setup.TopMargin = 3;
  setup.BottomMargin = 4;
  setup.HCenter = setup.VCenter = true;
  setup.PrintSize = 2;
  setup.HeaderAndFooter.SetAllHeaders(u"&CHead");
  setup.HeaderAndFooter.SetAllFooters(u"&CFoot");
  setup.HeaderAndFooter.DiffFirstPage = setup.HeaderAndFooter.AlignMargins = true;
  setup.HeaderAndFooter.FirstHeader = u"First";
  TPageSetup copy(setup);
  // The copy must write the same bytes as the source, including the Pls record and the setup
  // record made by default.
  EXPECT_EQ(SaveAndCheckSize(copy), SaveAndCheckSize(setup)) << "a copy of a sheet prints as its source";
  // Changing the copy's records leaves the source's unchanged, so the copy holds records of its
  // own rather than sharing them.
  copy.Setup->Set_Copies(3);
  copy.Pls->Data[0] = 2;
  EXPECT_EQ(setup.Setup->Get_Copies(), 1);
  EXPECT_EQ(setup.Pls->Data[0], 1);
  EXPECT_EQ(copy.LeftMargin, 1);
}

TEST(TSetupRecord, NotInitialisedSettingsReadAsDefaults) {
  TSetupRecord setup(TSetupRecord::RecordId, Hex(TemplateSetup));
  // The template has the not-initialised flag set, so the getters below ignore the stored bytes
  // and give defaults, such as scale 100 for the stored 255.
  EXPECT_TRUE(setup.Get_PrintOptionsNotInit());
  EXPECT_EQ(setup.Get_Scale(), 100);  // stored 255
  EXPECT_EQ(setup.Get_PaperSize(), 0);
  EXPECT_EQ(setup.Get_HPrintRes(), 100);
  EXPECT_EQ(setup.Get_Copies(), 1);
  EXPECT_TRUE(setup.GetPageLandscape(true));
  // The argument changes the result on the same stored bytes: true gives 0x0006 and false gives
  // 0x0004.
  EXPECT_EQ(setup.GetPrintOptions(true), 0x0006);
  EXPECT_EQ(setup.GetPrintOptions(false), 0x0004);

  // Setting fit width leaves the record uninitialised; setting the scale initialises it.
  setup.Set_FitWidth(2);  // no initialisation
  EXPECT_TRUE(setup.Get_PrintOptionsNotInit());
  setup.Set_Scale(80);
  EXPECT_FALSE(setup.Get_PrintOptionsNotInit());
  EXPECT_EQ(setup.Get_Scale(), 80);
  // Once initialised, the record reads paper size 1, resolution 600 by 600 and portrait, not the
  // values it gave before.
  EXPECT_EQ(setup.Get_PaperSize(), 1);
  EXPECT_EQ(setup.Get_HPrintRes(), 600);
  EXPECT_EQ(setup.Get_VPrintRes(), 600);
  EXPECT_EQ(setup.Get_Copies(), 1);
  EXPECT_FALSE(setup.GetPageLandscape(true));
  setup.SetPageLandscape(true);
  // The same call that gave 0x0006 before initialising now gives 0.
  EXPECT_EQ(setup.GetPrintOptions(true), 0x0000);
}

// The setters of printer fields make the record initialised first, so that the value set is
// not hidden behind the defaults read while it is not.
TEST(TSetupRecord, PrinterSettersInitialiseTheRecord) {
  const struct {
    const char* name;
    std::function<void(TSetupRecord&)> set;
    std::function<std::int32_t(const TSetupRecord&)> get;
    std::int32_t value;
    bool initialises;
  } cases[] = {
      {"paper size", [](TSetupRecord& s) { s.Set_PaperSize(9); },
       [](const TSetupRecord& s) { return s.Get_PaperSize(); }, 9, true},
      {"scale", [](TSetupRecord& s) { s.Set_Scale(80); },
       [](const TSetupRecord& s) { return s.Get_Scale(); }, 80, true},
      {"horizontal resolution", [](TSetupRecord& s) { s.Set_HPrintRes(300); },
       [](const TSetupRecord& s) { return s.Get_HPrintRes(); }, 300, true},
      {"vertical resolution", [](TSetupRecord& s) { s.Set_VPrintRes(300); },
       [](const TSetupRecord& s) { return s.Get_VPrintRes(); }, 300, true},
      {"copies", [](TSetupRecord& s) { s.Set_Copies(2); },
       [](const TSetupRecord& s) { return s.Get_Copies(); }, 2, true},
      {"landscape", [](TSetupRecord& s) { s.SetPageLandscape(true); },
       [](const TSetupRecord& s) { return std::int32_t(s.GetPageLandscape(false)); }, 1, true},
      {"portrait", [](TSetupRecord& s) { s.SetPageLandscape(true); s.SetPageLandscape(false); },
       [](const TSetupRecord& s) { return std::int32_t(s.GetPageLandscape(true)); }, 0, true},
      {"fit width", [](TSetupRecord& s) { s.Set_FitWidth(3); },
       [](const TSetupRecord& s) { return s.Get_FitWidth(); }, 3, false},
      {"fit height", [](TSetupRecord& s) { s.Set_FitHeight(3); },
       [](const TSetupRecord& s) { return s.Get_FitHeight(); }, 3, false},
  };
  // Each case starts from the template again, so the initialised state it sees comes only from its
  // one setter.
  for (const auto& c : cases) {
    TSetupRecord setup(TSetupRecord::RecordId, Hex(TemplateSetup));
    c.set(setup);
    EXPECT_EQ(c.get(setup), c.value) << c.name;
    EXPECT_EQ(setup.Get_PrintOptionsNotInit(), !c.initialises) << c.name;
  }
}

TEST(TSetupRecord, PageStartAndRanges) {
  TSetupRecord setup;
  // A setup built without a body starts with no page start.
  EXPECT_TRUE(setup.Get_PageStart().GetIsNull());
  setup.Set_PageStart(Nullable<std::int32_t>(-5));
  EXPECT_EQ(setup.Get_PageStart().GetValue(), -5);
  setup.Set_PageStart(Nullable<std::int32_t>());
  EXPECT_TRUE(setup.Get_PageStart().GetIsNull());
  EXPECT_EQ(setup.GetInt16(4), -5) << "clearing keeps the stored number";

  try {
    // These fields take 0 to 65535; 70000 is refused with code 31 and a message naming the value,
    // the property and the range.
    setup.Set_Scale(70000);
    ADD_FAILURE();
  } catch (const EVereVadXlsAdapterException& e) {
    EXPECT_EQ(e.ErrorCode(), 31);
    EXPECT_EQ(e.Message(), u"The index \"70000\" of the property \"PrintScale\" is not in the range 0-65535");
  }
  // Page start accepts -5 but not 40000, and the other counters refuse -1 and 65536 alike.
  EXPECT_THROW(setup.Set_PageStart(Nullable<std::int32_t>(40000)), EVereVadXlsAdapterException);
  EXPECT_THROW(setup.Set_Copies(-1), EVereVadXlsAdapterException);
  EXPECT_THROW(setup.Set_FitHeight(65536), EVereVadXlsAdapterException);
  setup.Set_HeaderMargin(0.3);
  EXPECT_EQ(setup.Get_HeaderMargin(), 0.3);
  // The footer margin, which was not set, reads 0.5.
  EXPECT_EQ(setup.Get_FooterMargin(), 0.5);

  // A 4-byte body is too short for the margins and copies, so their getters throw instead of
  // reading past it.
  TSetupRecord shortBody(TSetupRecord::RecordId, Hex("00 00 FF 00"));
  EXPECT_THROW(shortBody.Get_FooterMargin(), EVereVadXlsAdapterException);
  EXPECT_THROW(shortBody.Get_Copies(), EVereVadXlsAdapterException);
}

}  // namespace
}  // namespace vv
