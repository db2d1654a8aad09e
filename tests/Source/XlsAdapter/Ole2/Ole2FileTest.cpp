#include "Source/XlsAdapter/Ole2/Ole2File.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Ole2TestFiles.h"
#include "Source/Core/SysExceptions.h"
#include "Source/XlsAdapter/XlsMessages.h"

namespace vv {
namespace {

using namespace ole2test;

const std::u16string CompObj = u"\x01" u"CompObj";

std::u16string Path(std::u16string_view name) { return std::u16string(u"\0Root Entry\0", 12) + std::u16string(name); }

// Sector n of a container that starts at 0.
std::size_t At(std::int64_t sector) { return static_cast<std::size_t>(512 + 512 * sector); }

void Put32(TBytes& b, std::size_t offset, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[offset + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

std::uint32_t Get32(const TBytes& b, std::size_t offset) {
  return b[offset] | (b[offset + 1] << 8) | (b[offset + 2] << 16) | (static_cast<std::uint32_t>(b[offset + 3]) << 24);
}

std::uint32_t Crc(const TBytes& b) {
  return static_cast<std::uint32_t>(crc32(0, b.data(), static_cast<uInt>(b.size())));
}

template <class F>
std::int32_t AdapterError(F f) {
  try {
    f();
  } catch (const EVereVadXlsAdapterException& e) {
    return e.ErrorCode();
  }
  return -1;
}

TEST(TOle2File, RefusesWhatIsNoCompoundFile) {
  TBytes signature = LoadFixture("small.xls");
  TBytes bigSectors = signature;
  bigSectors[30] = 12;  // 4096-byte sectors
  TBytes bigMiniSectors = signature;
  bigMiniSectors[32] = 10;  // 1024-byte mini sectors, more than a sector holds
  const struct {
    const char* what;
    TBytes bytes;
  } cases[] = {
      {"empty", {}},
      {"75 bytes of a compound file", TBytes(signature.begin(), signature.begin() + 75)},
      {"76 zero bytes", TBytes(76)},
      {"version 4 sectors", bigSectors},
      {"mini sectors larger than a sector", bigMiniSectors},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TBytes bytes(3 + c.bytes.size(), 0xAB);
    std::copy(c.bytes.begin(), c.bytes.end(), bytes.begin() + 3);
    auto s = Stream(bytes);
    s->SetPosition(3);
    TOle2File checked(*s, true);
    EXPECT_TRUE(checked.NotOle2());
    EXPECT_EQ(s->GetPosition(), 3);
    EXPECT_FALSE(checked.SelectStream(u"Workbook", true));  // holds no stream
    EXPECT_TRUE(checked.ListStreams().empty());
    try {
      TOle2File strict(*s);
      ADD_FAILURE() << "opened";
    } catch (const EVereVadXlsAdapterException&) {
      ADD_FAILURE() << "an adapter exception instead of a plain one";
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), XlsMessages::GetString(7));
    }
  }
}

TEST(TOle2File, ReadsStreamsAsOlefileDoes) {
  const struct {
    const char* file;
    std::u16string name;
    std::int64_t size;
    std::uint32_t crc;
  } cases[] = {
      {"small.xls", u"Workbook", 4096, 0x69022550},
      {"medium.xls", u"WORKBOOK", 28672, 0x26a152d4},  // letters A to Z in any case
      {"props.xls", Path(u"Workbook"), 4096, 0x69022550},
      {"props.xls", SI, 168, 0x159af732},  // mini stream
      {"props.xls", DSI, 248, 0x65e05ad6},
      {"props.xls", CompObj, 106, 0x94ed151b},
      {"miniparts.xls", u"Part3", 4000, 0xb8539756},  // its chain goes on in the second mini FAT sector
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    auto s = Stream(LoadFixture(c.file));
    TOle2File file(*s);
    ASSERT_TRUE(file.SelectStream(c.name));
    EXPECT_EQ(file.Length(), c.size);
    TBytes whole(static_cast<std::size_t>(c.size));
    file.Read(whole, static_cast<std::int32_t>(whole.size()));
    EXPECT_EQ(Crc(whole), c.crc);
    // Odd-sized pieces cross every sector and mini-sector boundary.
    file.SetPosition(0);
    TBytes pieces(whole.size());
    for (std::size_t p = 0; p < pieces.size(); p += 13)
      file.Read(pieces.data() + p, static_cast<std::int32_t>(std::min<std::size_t>(13, pieces.size() - p)));
    EXPECT_EQ(pieces, whole);
  }
  // The header's list of FAT sectors may end with an end-of-chain mark instead of a free slot.
  TBytes ended = LoadFixture("small.xls");
  Put32(ended, 80, 0xFFFFFFFE);
  auto e = Stream(ended);
  TOle2File endedFile(*e);
  ASSERT_TRUE(endedFile.SelectStream(u"Workbook"));
  TBytes workbook(4096);
  endedFile.Read(workbook, 4096);
  EXPECT_EQ(Crc(workbook), 0x69022550u);
}

TEST(TOle2File, ReadsToTheEndAndNoFurther) {
  auto s = Stream(LoadFixture("props.xls"));
  TOle2File file(*s);
  file.SelectStream(SI);
  file.Read(nullptr, 100);  // skipped
  EXPECT_EQ(file.Position(), 100);
  EXPECT_FALSE(file.NextEof(67));
  EXPECT_TRUE(file.NextEof(68));
  TBytes tail(68);
  file.Read(tail, 68);
  EXPECT_EQ(file.Position(), 168);
  file.SetPosition(167);
  try {
    file.Read(tail, 2);
    ADD_FAILURE();
  } catch (const EVereVadXlsAdapterException& e) {
    EXPECT_EQ(e.ErrorCode(), 13);
    EXPECT_EQ(e.Message(), u"End of stream reached with 1 bytes left to read");
  }
  EXPECT_EQ(AdapterError([&] { file.SetPosition(169); }), 12);
  EXPECT_EQ(AdapterError([&] { file.SeekForward(100); }), 4);
}

TEST(TOle2File, SelectsByNameOrPath) {
  auto s = Stream(LoadFixture("props.xls"));
  TOle2File file(*s);
  EXPECT_TRUE(file.SelectStream(u"wORKBOOK"));
  EXPECT_FALSE(file.SelectStream(u"Book", true));
  EXPECT_EQ(file.Length(), 0);  // a failed selection leaves none
  EXPECT_EQ(AdapterError([&] { file.SelectStream(u"Book"); }), 7);
  EXPECT_FALSE(file.SelectStream(Path(u"Missing"), true));
  EXPECT_FALSE(file.SelectStream(std::u16string(u"\0Other Root\0Workbook", 20), true));
  EXPECT_FALSE(file.SelectStream(Path(u"Workbook") + std::u16string(1, u'\0') + u"Below", true));
  EXPECT_TRUE(file.SelectStream(Path(SI)));
  EXPECT_EQ(file.Length(), 168);

  std::vector<std::u16string> streams = file.ListStreams();
  std::vector<std::u16string> expected{Path(CompObj), Path(SI), Path(DSI), Path(u"Workbook")};
  std::sort(streams.begin(), streams.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(streams, expected);

  EXPECT_TRUE(TOle2Directory::SameName(u"Workbook", u"WORKBOOK"));
  EXPECT_TRUE(TOle2Directory::SameName(u"az", u"AZ"));  // both ends of the range
  // The directory's order: shorter names first, then by letters of one case.
  EXPECT_LT(TOle2Directory::Compare(u"zz", u"abc"), 0);
  EXPECT_LT(TOle2Directory::Compare(u"abc", u"ABD"), 0);
  EXPECT_GT(TOle2Directory::Compare(u"b", u"A"), 0);
  EXPECT_EQ(TOle2Directory::Compare(u"Zz", u"zZ"), 0);
  EXPECT_FALSE(TOle2Directory::SameName(u"\u00C4rger", u"\u00E4rger"));  // only A to Z fold

  // By name, the root's stream, which a save replaces, before an embedded object's listed first.
  auto e = Stream(LoadFixture("embedded.xls"));
  TOle2File embedded(*e);
  EXPECT_TRUE(embedded.SelectStream(u"Workbook"));
  EXPECT_EQ(embedded.Length(), 4096);
  EXPECT_TRUE(embedded.SelectStream(Path(u"MBD0001") + std::u16string(1, u'\0') + u"Workbook"));
  EXPECT_EQ(embedded.Length(), 128);
  // Even when the root's name is damaged into holding the path separator.
  TBytes damaged = LoadFixture("embedded.xls");
  damaged[At(1)] = 0;  // the root entry's first character
  auto d = Stream(damaged);
  TOle2File damagedRoot(*d);
  EXPECT_TRUE(damagedRoot.SelectStream(u"Workbook"));
  EXPECT_EQ(damagedRoot.Length(), 4096);

  // A name of 31 characters, the most an entry holds.
  TBytes longName = LoadFixture("storage.xls");  // directory in sector 1, entry 3 the stream "PROJECT"
  const std::u16string name31(31, u'P');
  for (std::size_t i = 0; i < name31.size(); ++i) longName[At(1) + 3 * 128 + 2 * i] = 'P';
  longName[At(1) + 3 * 128 + 64] = 64;
  auto l = Stream(longName);
  TOle2File longNamed(*l);
  EXPECT_TRUE(longNamed.SelectStream(Path(u"_VBA_PROJECT_CUR") + std::u16string(1, u'\0') + name31));
  EXPECT_EQ(longNamed.Length(), 300);
}

TEST(TOle2File, DamagedChainsFailWhenWalked) {
  const TBytes good = LoadFixture("small.xls");  // Workbook in sectors 0-7, FAT in sector 8
  const std::size_t fat = At(8);
  const struct {
    const char* what;
    std::uint32_t sector, value;
  } cases[] = {
      {"a sector pointing to itself", 2, 2},
      {"two sectors pointing to one", 3, 2},
      {"a link beyond the table", 2, 0x00FFFFFF},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TBytes bad = good;
    Put32(bad, fat + 4 * c.sector, c.value);
    auto s = Stream(bad);
    TOle2File file(*s);  // opens
    file.SelectStream(u"Workbook");
    TBytes all(4096);
    EXPECT_EQ(AdapterError([&] { file.Read(all, 4096); }), 4);
  }
}

TEST(TOle2File, AStreamLargerThanTheFileIsRefused) {
  TBytes bad = LoadFixture("small.xls");  // Workbook in sectors 0-7, FAT in sector 8, directory in 9
  Put32(bad, At(8) + 4 * 7, 0);                 // the chain's last sector leads back to its first
  Put32(bad, At(9) + 128 + 120, 0x10000000);    // and the Workbook claims 256 MiB
  auto s = Stream(bad);
  TOle2File file(*s);
  EXPECT_EQ(AdapterError([&] { file.SelectStream(u"Workbook"); }), 4);
}

TEST(TOle2File, EntriesSharingOneChainCannotCopyMoreThanTheFileHolds) {
  // small.xls: 10 sectors, the Workbook's chain in sectors 0-7, directory entries 2 and 3 unused.
  const TBytes good = LoadFixture("small.xls");
  auto sharing = [&](int entries) {
    TBytes b = good;
    for (int e = 2; e < 2 + entries; ++e) {
      b[At(9) + e * 128 + 66] = 2;            // a stream
      Put32(b, At(9) + e * 128 + 116, 0);     // on the Workbook's chain
      Put32(b, At(9) + e * 128 + 120, 4096);  // copied whole, being at the cutoff
    }
    return b;
  };
  // One stray entry is copied as before; with two, every open would copy the chain again for
  // each, so a directory of such entries made a small file cost gigabytes.
  EXPECT_NO_THROW(Rewrite(sharing(1), u"Workbook", {}));
  EXPECT_EQ(AdapterError([&] { Rewrite(sharing(2), u"Workbook", {}); }), 4);
}

TEST(TOle2File, DamagedStructuresRaiseInsteadOfLoopingOrAllocating) {
  const TBytes good = LoadFixture("props.xls");  // directory in sectors 2-3, FAT in sector 13
  auto damaged = [&](auto change) {
    TBytes b = good;
    change(b);
    return b;
  };
  const struct {
    const char* what;
    TBytes bytes;
  } cases[] = {
      {"DIF count 2^32-1", damaged([](TBytes& b) { Put32(b, 72, 0xFFFFFFFF); Put32(b, 68, 0); })},
      {"FAT sector beyond the file", damaged([](TBytes& b) { Put32(b, 76, 4000); })},
      {"FAT sector just past the last one", damaged([](TBytes& b) { Put32(b, 76, 14); })},
      {"mini FAT count 2^32-1", damaged([](TBytes& b) { Put32(b, 64, 0xFFFFFFFF); })},
      {"directory chain looping", damaged([](TBytes& b) { Put32(b, At(13) + 4 * 3, 3); })},
      {"directory start beyond the FAT", damaged([](TBytes& b) { Put32(b, 48, 0x7FFFFFF0); })},
      {"sibling links in a circle", damaged([](TBytes& b) { Put32(b, At(2) + 3 * 128 + 72, 2); })},
      {"link beyond the directory", damaged([](TBytes& b) { Put32(b, At(2) + 3 * 128 + 72, 4000); })},
  };
  // Copying a source whose cutoff is not 4096 would pad the new stream to that size.
  TBytes hugeCutoff = good;
  Put32(hugeCutoff, 56, 0xFFFFFFF0);
  EXPECT_EQ(AdapterError([&] { Rewrite(hugeCutoff, u"Workbook", {}); }), 4);
  // Finding the stream a copy replaces: a link one past the directory's last entry.
  TBytes pastDirectory = good;
  Put32(pastDirectory, At(2) + 2 * 128 + 68, 8);  // SI's left sibling, on the way to Workbook
  EXPECT_EQ(AdapterError([&] { Rewrite(pastDirectory, u"Workbook", {}); }), 4);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto s = Stream(c.bytes);
    try {
      TOle2File file(*s);
      file.SelectStream(Path(DSI));
      file.ListStreams();
      ADD_FAILURE() << "accepted";
    } catch (const EVereVadXlsAdapterException& e) {
      EXPECT_EQ(e.ErrorCode(), 4);
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), XlsMessages::GetString(4));
    }
  }
}

TEST(TOle2File, OverWriteChangesOnlyTheGivenBytesAcrossMiniSectors) {
  TBytes bytes = LoadFixture("props.xls");
  const TBytes before = ReadStream(bytes, SI);
  auto s = Stream(bytes);
  {
    TOle2File file(*s);
    file.SelectStream(SI);
    file.Read(nullptr, 124);
    file.OverWrite(TBytes{1, 2, 3, 4, 5, 6, 7, 8});  // 124..131 crosses into the next mini sector
    EXPECT_EQ(file.Position(), 124);
  }
  TBytes after = ReadStream(s->Memory(), SI);
  TBytes expected = before;
  for (int i = 0; i < 8; ++i) expected[124 + i] = static_cast<std::uint8_t>(i + 1);
  EXPECT_EQ(after, expected);
  EXPECT_EQ(s->Memory().size(), bytes.size());
}

// Writing: the sizes of the new stream that change the layout (DIF and FAT sector counts).
TEST(TOle2FileWrite, WritesContainersOlefileAccepts) {
  const TBytes source = LoadFixture("props.xls");
  const struct {
    std::int64_t size;
    std::int64_t fatSectors, difSectors;
  } cases[] = {
      {0, 1, 0},      {100, 1, 0},     {4095, 1, 0},          {4096, 1, 0},          {5000, 1, 0},
      {62464, 1, 0},  // the FAT fills its sector exactly
      {62465, 2, 0},  {7085056, 109, 0}, {7085057, 110, 1},
      {15360000, 237, 2},  // the first DIF sector fills up and links to a second
  };
  std::vector<std::string> paths;
  std::vector<std::string> expected;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.size);
    const TBytes payload = Pattern(static_cast<std::size_t>(c.size));
    const TBytes out = Rewrite(source, u"Workbook", payload);
    const std::int64_t stored = std::max<std::int64_t>(c.size, 4096);
    const std::int64_t sectors = (stored + 511) / 512;
    // header; mini stream 0-1; directory 2-3; mini FAT 4; the stream; DIF; FAT
    EXPECT_EQ(static_cast<std::int64_t>(out.size()), 512 * (1 + 5 + sectors + c.difSectors + c.fatSectors));
    EXPECT_EQ(Get32(out, 44), c.fatSectors);
    EXPECT_EQ(Get32(out, 72), c.difSectors);
    EXPECT_EQ(Get32(out, 68), c.difSectors ? 5 + sectors : 0xFFFFFFFE);
    EXPECT_EQ(Get32(out, 76), 5 + sectors + c.difSectors);  // first FAT sector
    for (std::int64_t d = 0; d < c.difSectors; ++d) {
      const std::int64_t dif = 5 + sectors + d;
      EXPECT_EQ(Get32(out, At(dif) + 508), d + 1 < c.difSectors ? dif + 1 : 0xFFFFFFFF);
      const std::int64_t firstFat = 5 + sectors + c.difSectors;
      EXPECT_EQ(Get32(out, At(firstFat + dif / 128) + 4 * (dif % 128)), 0xFFFFFFFC);  // marked as a DIF sector
    }

    // Read back, the FAT marks the file's last sector as one of its own.
    auto in = Stream(out);
    const TOle2Header header(*in, false);
    EXPECT_EQ(TOle2FAT::CreateNew(*in, header)->GetNextSector(static_cast<std::uint32_t>(out.size() / 512 - 2)),
              0xFFFFFFFDu);

    TBytes written = ReadStream(out, u"Workbook");
    ASSERT_EQ(static_cast<std::int64_t>(written.size()), stored);
    EXPECT_TRUE(std::equal(payload.begin(), payload.end(), written.begin()));
    EXPECT_TRUE(std::all_of(written.begin() + c.size, written.end(), [](std::uint8_t b) { return b == 0; }));
    for (const std::u16string& name : {SI, DSI, CompObj}) EXPECT_EQ(ReadStream(out, name), ReadStream(source, name));

    paths.push_back(SaveOutput("size" + std::to_string(c.size) + ".xls", out));
    expected.push_back("^ACompObj=106 ^EDocumentSummaryInformation=248 ^ESummaryInformation=168 Workbook=" +
                       std::to_string(stored) + " created=2004-05-16T18:44:46 saved=2004-05-16T18:45:50");
  }
  std::vector<std::string> lines;
  ASSERT_TRUE(OleFileCheck(paths, lines)) << lines.back();
  EXPECT_EQ(lines, expected);
}

TEST(TOle2FileWrite, WritesTheTemplateImageLayout) {
  const TBytes out = Rewrite(LoadFixture("props.xls"), u"Workbook", {});
  ASSERT_EQ(out.size(), 7680u);
  const TBytes source = LoadFixture("props.xls");
  // Mini stream, directory and mini FAT keep their sectors; the stream is 4096 zero bytes.
  EXPECT_TRUE(std::equal(out.begin() + 512, out.begin() + At(2), source.begin() + 512));
  EXPECT_EQ(Get32(out, 48), 2u);
  EXPECT_EQ(Get32(out, 60), 4u);
  EXPECT_EQ(Get32(out, At(13) + 4 * 12), 0xFFFFFFFEu);  // end of the stream's chain
  EXPECT_EQ(Get32(out, At(13) + 4 * 13), 0xFFFFFFFDu);  // the FAT sector itself
  for (int entry : {14, 127}) EXPECT_EQ(Get32(out, At(13) + 4 * entry), 0xFFFFFFFFu);  // no sectors beyond: free
  EXPECT_EQ(ReadStream(out, u"Workbook"), TBytes(4096));
  // The new size replaces every byte of the old one.
  TBytes claimed = LoadFixture("props.xls");
  claimed[At(2) + 128 + 123] = 0x01;  // Workbook claims 16 MiB more
  EXPECT_EQ(Get32(Rewrite(claimed, u"Workbook", {}), At(2) + 128 + 120), 4096u);
}

TEST(TOle2FileWrite, CopiesACopyAndReplacesSmallStreams) {
  // An xlwt file (no mini stream), written twice; then a mini-stream entry replaced.
  const TBytes once = Rewrite(LoadFixture("medium.xls"), u"Workbook", Pattern(70000));
  const TBytes twice = Rewrite(once, u"Workbook", Pattern(300));
  EXPECT_EQ(ReadStream(twice, u"Workbook").size(), 4096u);
  EXPECT_EQ(Get32(twice, At(Get32(twice, 48)) + 116), 0xFFFFFFFEu);  // the root still has no mini stream
  const TBytes oldSi = ReadStream(LoadFixture("props.xls"), SI);
  const TBytes props = Rewrite(LoadFixture("props.xls"), SI, oldSi);
  TBytes si = ReadStream(props, SI);
  EXPECT_EQ(si.size(), 4096u);
  EXPECT_TRUE(std::equal(oldSi.begin(), oldSi.end(), si.begin()));
  EXPECT_EQ(ReadStream(props, DSI), ReadStream(LoadFixture("props.xls"), DSI));
  // A copied chain longer than its stream's size ends where the size does.
  TBytes slack = Rewrite(LoadFixture("props.xls"), u"Workbook", Pattern(5000));  // 10 sectors
  Put32(slack, At(Get32(slack, 48)) + 128 + 120, 4608);                         // of which 9 are needed
  const TBytes trimmed = Rewrite(slack, SI, oldSi);
  const std::size_t fat = At(Get32(trimmed, 76));
  std::uint32_t sector = Get32(trimmed, At(Get32(trimmed, 48)) + 128 + 116);
  for (int i = 1; i < 9; ++i) sector = Get32(trimmed, fat + 4 * sector);
  EXPECT_EQ(Get32(trimmed, fat + 4 * sector), 0xFFFFFFFEu);
  // Workbook opens the directory's second sector; the parts' mini FAT takes two sectors.
  const TBytes parts = LoadFixture("miniparts.xls");
  const TBytes newParts = Rewrite(parts, u"Workbook", Pattern(5000));
  EXPECT_EQ(ReadStream(newParts, u"Workbook"), Pattern(5000));
  for (const char16_t* part : {u"Part1", u"Part2", u"Part3"}) EXPECT_EQ(ReadStream(newParts, part), ReadStream(parts, part));
  std::vector<std::string> lines;
  EXPECT_TRUE(OleFileCheck({SaveOutput("twice.xls", twice), SaveOutput("si.xls", props),
                            SaveOutput("parts.xls", newParts)},
                           lines))
      << lines.back();
}

TEST(TOle2FileWrite, DeletesEntriesAndRecoloursForABlackOne) {
  const TBytes source = LoadFixture("props.xls");  // Workbook and the property sets black, CompObj red
  const struct {
    std::u16string deleted;
    int index;
    std::vector<int> colours;  // root, Workbook, SI, DSI, CompObj (a deleted entry is zeroed)
    std::vector<int> siblings;  // left and right of each of them, -1 for none
    std::string streams;
  } cases[] = {
      {CompObj, 4, {1, 1, 1, 1, 0}, {-1, -1, -1, -1, 1, 3, -1, -1, -1, -1},
       "^EDocumentSummaryInformation=248 ^ESummaryInformation=168 Workbook=4096"},
      {DSI, 3, {1, 1, 1, 0, 1}, {-1, -1, 4, -1, 1, -1, -1, -1, -1, -1},
       "^ACompObj=106 ^ESummaryInformation=168 Workbook=4096"},
      {SI, 2, {1, 1, 0, 1, 1}, {-1, -1, 4, -1, -1, -1, 1, -1, -1, -1},
       "^ACompObj=106 ^EDocumentSummaryInformation=248 Workbook=4096"},
  };
  TBytes classIds = source;  // each stream given a class id, which a deleted entry loses too
  for (int i = 1; i < 5; ++i) std::fill_n(classIds.begin() + static_cast<std::ptrdiff_t>(At(2) + 128 * i + 80), 16, 0x5A);
  for (const auto& c : cases) {
    const TBytes out = Rewrite(classIds, u"Workbook", Pattern(10), {c.deleted});
    std::vector<int> colours, siblings;
    for (int i = 0; i < 5; ++i) {
      colours.push_back(out[At(2) + 128 * i + 67]);
      for (int link : {68, 72}) siblings.push_back(static_cast<std::int32_t>(Get32(out, At(2) + 128 * i + link)));
    }
    EXPECT_EQ(colours, c.colours);
    EXPECT_EQ(siblings, c.siblings);
    const auto gone = out.begin() + static_cast<std::ptrdiff_t>(At(2) + 128 * c.index);
    EXPECT_TRUE(std::all_of(gone, gone + 68, [](std::uint8_t b) { return b == 0; }));
    EXPECT_TRUE(std::all_of(gone + 80, gone + 128, [](std::uint8_t b) { return b == 0; }));
    std::vector<std::string> lines;
    ASSERT_TRUE(OleFileCheck({SaveOutput("deleted.xls", out)}, lines)) << lines.back();
    EXPECT_EQ(lines[0].substr(0, c.streams.size()), c.streams);
  }
  // A deleted entry whose right child has a left subtree gives way to that subtree's leftmost entry.
  TBytes deep = source;
  Put32(deep, At(2) + 128 * 1 + 68, 0xFFFFFFFF);  // Workbook loses CompObj as its left
  Put32(deep, At(2) + 128 * 3 + 68, 4);           // which DSI, SI's right, takes
  const TBytes rebuilt = Rewrite(deep, u"Workbook", Pattern(10), {SI});
  std::vector<int> siblings;
  for (int i = 0; i < 5; ++i)
    for (int link : {68, 72}) siblings.push_back(static_cast<std::int32_t>(Get32(rebuilt, At(2) + 128 * i + link)));
  EXPECT_EQ(Get32(rebuilt, At(2) + 76), 4u);  // the root's child
  EXPECT_EQ(siblings, (std::vector<int>{-1, -1, -1, -1, -1, -1, -1, -1, 1, 3}));
  // A deleted storage takes what lies below it, not its siblings.
  const TBytes out = Rewrite(LoadFixture("storage.xls"), u"Workbook", Pattern(10), {u"_VBA_PROJECT_CUR"});
  std::vector<std::string> lines;
  ASSERT_TRUE(OleFileCheck({SaveOutput("deleted.xls", out)}, lines)) << lines.back();
  EXPECT_EQ(lines[0], "Workbook=4096");
}

TEST(TOle2FileWrite, RefusesWrongStatesAndLeavesTheSourceReadable) {
  auto s = Stream(LoadFixture("props.xls"));
  TMemoryStream out, dest;  // outlive the container, which completes dest when destroyed
  TOle2File file(*s);
  file.Write16(1);  // nothing selected: nothing happens
  file.SelectStream(u"Workbook");
  EXPECT_EQ(AdapterError([&] { file.Write16(1); }), 12);
  EXPECT_EQ(AdapterError([&] { file.PrepareForWrite(out, u"Missing", {}); }), 12);
  EXPECT_EQ(AdapterError([&] { file.PrepareForWrite(out, u"Root Entry", {}); }), 12);
  // Only streams directly below the root can be replaced.
  const TBytes storage = LoadFixture("storage.xls");
  EXPECT_EQ(AdapterError([&] { Rewrite(storage, u"PROJECT", {}); }), 12);
  EXPECT_EQ(AdapterError([&] { Rewrite(storage, u"_VBA_PROJECT_CUR", {}); }), 12);
  file.SelectStream(u"Workbook");  // the failed copies left the source readable
  TBytes first(8);
  file.Read(first, 8);
  EXPECT_EQ(first[0], 0x09);

  file.PrepareForWrite(dest, u"Workbook", {});
  EXPECT_EQ(AdapterError([&] { file.PrepareForWrite(dest, u"Workbook", {}); }), 12);
  EXPECT_EQ(AdapterError([&] { file.SelectStream(u"Workbook"); }), 12);
  EXPECT_EQ(AdapterError([&] { file.Read(first, 1); }), 12);
  EXPECT_EQ(AdapterError([&] { file.NextEof(1); }), 12);
  EXPECT_EQ(AdapterError([&] { file.WriteRow(65536); }), 49);
  EXPECT_EQ(AdapterError([&] { file.WriteCol(256); }), 50);
  file.WriteHeader(0x0809, 2);
  file.WriteRow(65535);
  file.WriteColByte(255);
  EXPECT_EQ(file.Position(), 7);
  file.Finish();
  EXPECT_EQ(AdapterError([&] { file.Write16(1); }), 12);  // not lost silently
  EXPECT_EQ(dest.GetSize(), 7680);
}

// Adds 1 to every byte it encodes.
class TAddOneEngine : public TEncryptionEngine {
 public:
  void Encode(std::uint8_t* data, std::int32_t count, std::int64_t, std::int32_t) override {
    for (std::int32_t i = 0; i < count; ++i) ++data[i];
  }
};

TEST(TOle2FileWrite, EncodesRecordBodiesButNotHeadersOrRawBytes) {
  auto s = Stream(LoadFixture("props.xls"));
  TMemoryStream dest;
  {
    TOle2File file(*s);
    file.Encryption().Engine = std::make_unique<TAddOneEngine>();
    file.PrepareForWrite(dest, u"Workbook", {});
    file.WriteHeader(0x0102, 0x0304);
    file.Write16(0x0506);
    file.Write32(0x0708090Au);
    file.Write(TBytes{1, 2, 3}, 1, 2);
    file.WriteRaw(TBytes{4, 5}, 2);
    const TBytes mem(21, 9);
    file.WriteMem(mem.data(), 21);
    EXPECT_EQ(file.Encryption().ActualRecordLen, 0x0304);
    EXPECT_EQ(AdapterError([&] { file.WriteMem(TBytes(22).data(), 22); }), 4);
    file.Finish();
  }
  TBytes expected{0x02, 0x01, 0x04, 0x03, 0x07, 0x06, 0x0B, 0x0A, 0x09, 0x08, 3, 4, 4, 5};
  expected.insert(expected.end(), 21, 10);
  const TBytes workbook = ReadStream(dest.Memory(), u"Workbook");
  EXPECT_TRUE(std::equal(expected.begin(), expected.end(), workbook.begin()));
}

TEST(TOle2FileWrite, DestructionCompletesTheFileAndAReaderWritesNothing) {
  auto s = Stream(LoadFixture("props.xls"));
  TMemoryStream dest;
  {
    TOle2File reader(*s);
    reader.SelectStream(u"Workbook");
  }
  EXPECT_EQ(dest.GetSize(), 0);
  s->SetPosition(0);
  {
    TOle2File file(*s);
    file.PrepareForWrite(dest, u"Workbook", {});
    file.Write(Pattern(50), 50);
  }
  EXPECT_EQ(dest.GetSize(), 7680);
  TBytes workbook = ReadStream(dest.Memory(), u"Workbook");
  EXPECT_TRUE(std::equal(workbook.begin(), workbook.begin() + 50, Pattern(50).begin()));
}

}  // namespace
}  // namespace vv

namespace vv {
namespace {

using namespace ole2test;

TEST(TOle2FileWrite, ExtractsAStorageAsAFileOfItsOwn) {
  const TBytes source = LoadFixture("storage.xls");
  auto in = Stream(source);
  TOle2File file(*in);
  const std::u16string root(u"\0Root Entry\0", 12);
  const std::u16string project = root + u"_VBA_PROJECT_CUR";
  TMemoryStream out;
  file.GetStorages(project, out);

  const std::u16string sep(1, u'\0');
  const struct {
    std::u16string inSource, inCopy;
  } streams[] = {
      {project + sep + u"PROJECT", root + u"PROJECT"},                         // mini stream
      {project + sep + u"VBA" + sep + u"dir", root + u"VBA" + sep + u"dir"},  // mini stream, one level down
      {project + sep + u"VBA" + sep + u"Module1", root + u"VBA" + sep + u"Module1"},
  };
  for (const auto& s : streams) EXPECT_EQ(ReadStream(out.Memory(), s.inCopy), ReadStream(source, s.inSource));
  std::vector<std::string> lines;
  ASSERT_TRUE(OleFileCheck({SaveOutput("storage.xls", out.Memory())}, lines)) << lines.back();
  EXPECT_EQ(lines[0], "PROJECT=300 VBA/Module1=5000 VBA/dir=100");

  // The new directory: black entries in name order, the root sized to the used mini sectors,
  // unused entries zero and unused mini FAT slots free.
  const TBytes& copy = out.Memory();
  const std::size_t directory = At(Get32(copy, 48));
  const auto entry = [&](std::int32_t i) { return TOle2Directory(copy.data() + directory + 128 * i); };
  EXPECT_EQ(entry(0).StreamSize(), 448);  // PROJECT 5 mini sectors, dir 2
  for (std::int32_t i = 1; i < 5; ++i) {
    const TOle2Directory e = entry(i);
    EXPECT_EQ(e.Colour(), 1) << i;
    if (e.LeftSid() >= 0) {
      EXPECT_LT(TOle2Directory::Compare(entry(e.LeftSid()).Name(), e.Name()), 0) << i;
    }
    if (e.RightSid() >= 0) {
      EXPECT_GT(TOle2Directory::Compare(entry(e.RightSid()).Name(), e.Name()), 0) << i;
    }
  }
  EXPECT_TRUE(std::all_of(copy.begin() + static_cast<std::ptrdiff_t>(directory + 5 * 128),
                          copy.begin() + static_cast<std::ptrdiff_t>(directory + 8 * 128),
                          [](std::uint8_t b) { return b == 0; }));
  for (int slot : {7, 127}) EXPECT_EQ(Get32(copy, At(Get32(copy, 60)) + 4 * slot), 0xFFFFFFFFu);

  TMemoryStream nothing;
  file.GetStorages(root + u"Missing", nothing);
  EXPECT_EQ(nothing.GetSize(), 0);
  try {
    file.GetStorages(root + u"Workbook", nothing);
    ADD_FAILURE();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), u"This method must be called only for a directory");
  }
  EXPECT_TRUE(file.SelectStream(u"Workbook"));  // still reading
}

}  // namespace
}  // namespace vv
