// The generator's own checks must stop the build when a table breaks the stated layout.
#include <gtest/gtest.h>

#include <functional>

#include "tools/template/Containers.h"
#include "tools/template/PropertySets.h"
#include "tools/template/WorkbookRecords.h"
#include "tools/template/ZipArchive.h"

namespace tmpl {
namespace {

// Passes only if run throws ECheckFailed and the message contains part. A normal return adds a
// failure, and so does a check failing with another message. Any other exception type escapes to
// gtest.
void ExpectCheckFails(const std::function<void()>& run, const std::string& part) {
  try {
    run();
    ADD_FAILURE() << "no check failed; expected: " << part;
  } catch (const ECheckFailed& e) {
    EXPECT_NE(std::string(e.what()).find(part), std::string::npos) << e.what();
  }
}

// Each case starts from a correct layout, breaks one FAT or directory value, and expects
// WriteCompoundFile to refuse it with a message naming the broken rule.
TEST(TemplateChecksTest, LayoutFaultsFailTheWrite) {
  const struct {
    const char* fault;
    std::function<void(TContainer&)> mutate;
    const char* error;
  } cases[] = {
      {"Workbook chain a sector short", [](TContainer& c) { c.fat[6] = ENDOFCHAIN; }, "chain length"},
      {"directory size differs from the data", [](TContainer& c) { c.dir[1].size = 4000; }, "entry's data"},
      {"two streams share sectors", [](TContainer& c) { c.dir[3].start = 0; }, "stream bytes"},
      {"FAT sector not marked", [](TContainer& c) { c.fat[24] = ENDOFCHAIN; }, "FAT sector mark"},
      {"a free sector chained to nothing", [](TContainer& c) { c.fat[10] = ENDOFCHAIN; }, "free and used"},
      {"mini stream larger than its streams", [](TContainer& c) { c.dir[0].size = 256; }, "fully used"},
      {"chain past the end of the file", [](TContainer& c) { c.fileSize = 14336; }, "leaves the file"},
      {"looping chain", [](TContainer& c) { c.fat[7] = 0; }, "loops"},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.fault);
    // A fresh layout per case keeps one case's fault out of the next.
    TContainer c = EmptyWorkbookLayout();
    k.mutate(c);
    ExpectCheckFails([&] { WriteCompoundFile(c); }, k.error);
  }
}

// Each case writes a correct container, flips one bit of one byte and expects CheckCompoundFile to
// name the region hit. Offsets treat the first 512 bytes as the header, so sector n starts at 512
// * (n + 1). For example, 512 * 3 + 100 is 100 bytes into sector 2.
TEST(TemplateChecksTest, DamagedContainerBytesFailTheCheck) {
  const TContainer book = EmptyWorkbookLayout(), book2007 = EmptyWorkbook2007Layout();
  const struct {
    const TContainer& layout;
    std::size_t offset;
    const char* error;
  } cases[] = {
      {book2007, 48, "directory start"},
      {book2007, 76, "DIFAT slot 0"},
      {book2007, 512 + 8, "FAT entry 2"},                  // sector 0 holds the FAT
      {book2007, 512 * 3 + 100, "stream bytes"},           // sector 2 starts the Workbook stream
      {book2007, 512 * 28 + 100, "mini stream bytes"},     // sector 27 starts the mini stream
      {book2007, 512 * 28 + 210, "after a stream's end"},  // after SummaryInformation's 200 bytes
      {book2007, 512 * 2 + 128 + 66, "directory entry 1"}, // sector 1, the Workbook entry's type
      {book, 512 * 9 + 5, "free sector not zero"},         // sector 8
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.error);
    // A new copy per case, so only one byte differs from the written file.
    TBytes bad = WriteCompoundFile(k.layout);
    // XOR with 0x01 changes the byte whatever its value was.
    bad[k.offset] ^= 0x01;
    ExpectCheckFails([&] { CheckCompoundFile(bad, k.layout); }, k.error);
  }
}

// Each case copies a prepared property set and moves one row's offset, text or the stream size.
// WritePropertySet must then reject it with the named rule.
TEST(TemplateChecksTest, PropertyTableFaultsFailTheWrite) {
  const struct {
    const char* fault;
    TPropertySet set;
    std::function<void(TPropertySet&)> mutate;
    const char* error;
  } cases[] = {
      {"value placed over the previous one", SummaryInfo2003(), [](TPropertySet& s) { s.rows[1].offset = 50; },
       "already passed"},
      {"heading pairs padded", DocSummaryInfo2007(), [](TPropertySet& s) { s.rows[7].offset = 140; },
       "end of the values"},
      {"string longer than its byte count", SummaryInfo2007(),
       [](TPropertySet& s) { s.rows[1].text = u"Microsoft Excel"; }, "byte count"},
      {"section past the stream", DocSummaryInfo2003(), [](TPropertySet& s) { s.streamSize = 200; },
       "already passed"},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.fault);
    // The cases are const, so the change is made on a copy.
    TPropertySet set = k.set;
    k.mutate(set);
    ExpectCheckFails([&] { WritePropertySet(set); }, k.error);
  }
}

// Each case sets one byte of a correct 4096-byte Workbook stream. The message names the record by
// its start, so offset 38 lies in the record that starts at 36. The last check shows a correct
// stream measured against a wrong expected size fails on the size alone.
TEST(TemplateChecksTest, DamagedRecordsFailTheCheck) {
  const TBytes good = WorkbookStream(4096);
  const struct {
    std::size_t offset;
    std::uint8_t value;
    const char* error;
  } cases[] = {
      {38, 111, "WRITEACCESS at 36: size"},
      {1702, 0xDF, "BOUNDSHEET position"},
      {1778, 0x0C, "INDEX at 1778: id"},
      {1794, 0x97, "INDEX DEFCOLWIDTH position"},
      {4000, 1, "padding"},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.error);
    TBytes bad = good;
    bad[k.offset] = k.value;
    ExpectCheckFails([&] { CheckWorkbookStream(bad, 4096); }, k.error);
  }
  // The bytes are correct here; only the expected size of 4608 differs from the 4096 they were
  // written for.
  ExpectCheckFails([&] { CheckWorkbookStream(good, 4608); }, "Workbook stream size");
}

// CheckZip is tested from both sides: damaged archive bytes against correct members, and a correct
// archive against changed members. Each message names the member that differs.
TEST(TemplateChecksTest, DamagedArchiveFailsTheCheck) {
  const std::vector<TZipMember> members = {{"a.xls", TBytes(3000, 7)}, {"b.xls", TBytes(100, 1)}};
  const TBytes good = WriteZip(members);
  TBytes badData = good;
  // Thirty is the fixed local header size and five the length of "a.xls".
  badData[35] ^= 0xFF;  // the first member's deflated bytes start at 30 + 5
  ExpectCheckFails([&] { CheckZip(badData, members); }, "a.xls");
  std::vector<TZipMember> other = members;
  // b.xls holds 100 bytes of 1, so index 50 is inside it and now expects 2.
  other[1].data[50] = 2;
  ExpectCheckFails([&] { CheckZip(good, other); }, "b.xls inflated bytes");
  // One byte short, the archive no longer ends in a whole end record, so its signature is
  // reported.
  ExpectCheckFails([&] { CheckZip(TBytes(good.begin(), good.end() - 1), members); }, "end record signature");
}

}  // namespace
}  // namespace tmpl
