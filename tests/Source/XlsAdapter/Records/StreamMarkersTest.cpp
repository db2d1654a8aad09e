/*
 * Checks how BOF and EOF stream markers load, save and get built. A loaded BOF keeps its bytes in
 * Data and gets the stamp only while it is being written. A body that starts with another version
 * word, or that is too short to hold one, raises adapter error 16. A hashing save that excludes
 * BOFs writes nothing for them. The factory methods set the version bytes and section type from
 * their arguments, and each case compares the Saved output with the record header followed by the
 * expected body.
 */
#include "Source/XlsAdapter/Records/StreamMarkers.h"

#include <gtest/gtest.h>

#include <memory>

#include "Source/XlsAdapter/Records/RecordBytes.h"
#include "Source/XlsAdapter/SaveData.h"
#include "Source/XlsAdapter/XlsMessages.h"

namespace vv {
namespace {

using vvtest::Hex;
using vvtest::Saved;

// Whatever build and history a BOF was loaded with, it is saved with this program's stamp.
TEST(TBOFRecord, SavesTheVersionStampOverTheLoadedOne) {
  const struct {
    const char* loaded;
    const char* saved;
  } cases[] = {
      // The template's globals and sheet BOF: build 7422, history 0x000040C1, last saved by 1.
      {"00 06 05 00 FE 1C CD 07 C1 40 00 00 06 01 00 00", "00 06 05 00 AA 1F CD 07 C9 00 01 00 06 04 00 00"},
      {"00 06 10 00 FE 1C CD 07 C1 40 00 00 06 01 00 00", "00 06 10 00 AA 1F CD 07 C9 00 01 00 06 04 00 00"},
      // The reserved bytes are kept; longer bodies keep their tail.
      {"00 06 20 00 00 00 00 00 00 00 00 00 00 00 12 34 56", "00 06 20 00 AA 1F CD 07 C9 00 01 00 06 04 12 34 56"},
      // A body too short for the stamp goes out as it is.
      {"00 06 05 00", "00 06 05 00"},
  };
  for (const auto& c : cases) {
    TBOFRecord bof(TBOFRecord::RecordId, Hex(c.loaded));
    TBytes expected = Hex(c.saved);
    // The record header is the id as 09 08 followed by the body length as a little-endian word.
    // Every body here is shorter than 256 bytes, so the high length byte is 0; a 16-byte body, for
    // example, gives 09 08 10 00.
    const auto size = static_cast<std::uint8_t>(expected.size());
    expected.insert(expected.begin(), {0x09, 0x08, size, 0x00});
    EXPECT_EQ(Saved(bof), expected) << c.loaded;
    // Data is compared with the loaded hex, so writing must never copy the stamp back into the
    // record held in memory.
    EXPECT_EQ(bof.Data, Hex(c.loaded)) << "the stamp is applied only while writing";
  }
}

TEST(TBOFRecord, RefusesOtherVersionsAndIsLeftOutOfAHashingSave) {
  // A first word of 00 05, an empty body and a one-byte body are each refused. The constructor
  // must throw, so reaching ADD_FAILURE means it did not.
  for (const char* body : {"00 05 05 00 00 00 00 00", "", "06"}) {
    try {
      TBOFRecord bof(TBOFRecord::RecordId, Hex(body));
      ADD_FAILURE() << body;
    } catch (const EVereVadXlsAdapterException& e) {
      EXPECT_EQ(e.ErrorCode(), 16);
      EXPECT_EQ(e.Message(), u"File is saved on an old and unsupported Excel version.");
    }
  }
  std::unique_ptr<TBOFRecord> bof(TBOFRecord::CreateEmptyWorksheet(0));
  // The save data is built for hashing with ExcludeBof in its exclusion mask, so the BOF writes no
  // bytes at all and the stream position stays at 0.
  TSaveData hashing(nullptr, nullptr, nullptr, 0, 0, true, ExcludeBof | ExcludeWriteAccess);
  TMemoryDataStream out;
  bof->SaveToStream(out, &hashing, 0);
  EXPECT_EQ(out.Position(), 0);
}

TEST(TBOFRecord, NewWorkbookBofCarriesTheVersionAsked) {
  const struct {
    std::int32_t version, build;
    std::uint8_t byte9, byte10, byte13;
    std::uint16_t rupBuild;
    TExcelFileFormat format;
  } cases[] = {
      {6, 14420, 0x00, 2, 8, 14420, TExcelFileFormat::v2016},
      {6, 14419, 0xC0, 1, 7, 14419, TExcelFileFormat::v2013},
      {5, -1, 0x00, 1, 6, 8106, TExcelFileFormat::v2010},
      {4, -1, 0x00, 1, 4, 8106, TExcelFileFormat::v2007},
  };
  for (const auto& c : cases) {
    // Build 14420 with version 6 gives the 2016 format and build 14419 the 2013 one. Versions 5
    // and 4 are passed build -1 and write 8106 as the word at offset 4.
    std::unique_ptr<TBOFRecord> bof(TBOFRecord::CreateEmptyWorkbook(c.version, c.build));
    EXPECT_EQ(bof->Data[9], c.byte9) << c.version << " " << c.build;
    EXPECT_EQ(bof->Data[10], c.byte10) << c.version << " " << c.build;
    EXPECT_EQ(bof->Data[13], c.byte13) << c.version << " " << c.build;
    EXPECT_EQ(bof->GetWord(4), c.rupBuild);
    EXPECT_EQ(bof->BiffFileFormat(), c.format);
    EXPECT_EQ(bof->Get_BOFType(), BOFWorkbookGlobals);
  }
  // A loaded byte 13 of 1 or of 3 both map to the 2003 format, while the workbooks created above
  // carry 4 to 8 there.
  TBOFRecord old(TBOFRecord::RecordId, Hex("00 06 05 00 00 00 00 00 00 00 00 00 06 01 00 00"));
  EXPECT_EQ(old.BiffFileFormat(), TExcelFileFormat::v2003);
  TBOFRecord lastBelow2007(TBOFRecord::RecordId, Hex("00 06 05 00 00 00 00 00 00 00 00 00 06 03 00 00"));
  EXPECT_EQ(lastBelow2007.BiffFileFormat(), TExcelFileFormat::v2003);
}

TEST(TBOFRecord, NewSheetBofTakesTheSectionTypeOfItsKind) {
  const std::pair<std::int32_t, std::uint16_t> cases[] = {
      {0, BOFWorksheet}, {1, BOFChart}, {2, BOFWorksheet}, {3, BOFMacroSheet}, {4, BOFWorkbookGlobals}};
  // Kinds 0 and 2 both give a worksheet section and kind 4 a workbook-globals one. Clone must
  // return a TBOFRecord, not a plain base record.
  for (const auto& [kind, type] : cases) {
    std::unique_ptr<TBOFRecord> bof(TBOFRecord::CreateEmptyWorksheet(kind));
    EXPECT_EQ(bof->Get_BOFType(), type) << kind;
    std::unique_ptr<TBaseRecord> copy(TBaseRecord::Clone(bof.get(), nullptr));
    EXPECT_NE(dynamic_cast<TBOFRecord*>(copy.get()), nullptr);
  }
}

TEST(TEOFRecord, IsAnEmptyRecord) {
  // An EOF has no body, so what it saves is only the four header bytes: id 0A 00 and length 0.
  TEOFRecord eof;
  EXPECT_EQ(Saved(eof), Hex("0A 00 00 00"));
}

}  // namespace
}  // namespace vv
