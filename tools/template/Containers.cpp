/*
 * Builds the two fixed TContainer layouts by hand: FAT and mini-FAT tables as sector chains,
 * directory rows with their tree links, and each stream's bytes from the record and property-set
 * writers. Run, Join and Repeat build each FAT table from segments that line up with the sector
 * numbers in the comments. The checks run when WriteCompoundFile writes each layout.
 */
#include "tools/template/Containers.h"

#include "tools/template/PropertySets.h"
#include "tools/template/WorkbookRecords.h"

namespace tmpl {

namespace {

// The chain first, first + 1, ..., last.
std::vector<std::uint32_t> Run(std::uint32_t first, std::uint32_t last) {
  // Inclusive on both ends: Run(1, 7) gives the seven links of sectors 0 to 6, and a first greater
  // than last gives an empty chain.
  std::vector<std::uint32_t> r;
  for (std::uint32_t s = first; s <= last; ++s) r.push_back(s);
  return r;
}

std::vector<std::uint32_t> Join(std::initializer_list<std::vector<std::uint32_t>> parts) {
  std::vector<std::uint32_t> all;
  for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

std::vector<std::uint32_t> Repeat(std::uint32_t value, std::size_t count) { return std::vector<std::uint32_t>(count, value); }

const std::u16string kSummaryName = u"\u0005SummaryInformation";
const std::u16string kDocSummaryName = u"\u0005DocumentSummaryInformation";

}  // namespace

TContainer EmptyWorkbookLayout() {
  constexpr std::uint32_t E = ENDOFCHAIN;
  TContainer c;
  c.name = "EmptyWorkbook.xls";
  // 512 header bytes plus 28 sectors, numbered 0 to 27 in the FAT below.
  c.fileSize = 14848;
  c.fatSectors = {24};
  c.dirStart = 25;
  c.miniFatStart = 26;
  c.miniFatSectors = 1;
  // 0-7 Workbook, 8-15 free, 16-23 DocumentSummaryInformation, 24 FAT, 25 directory,
  // 26 mini FAT, 27 mini stream.
  c.fat = Join({Run(1, 7), {E}, Repeat(FREESECT, 8), Run(17, 23), {E}, {FATSECT, E, E, E}});
  // SummaryInformation's 168 bytes need Units(168, 64) = 3 mini sectors, 0 to 2, which is the
  // root's size of 192.
  c.miniFat = {1, 2, E};
  constexpr auto B = TColour::Black;
  // The root's child is row 2, whose left and right are rows 1 and 3; the root's mini stream
  // starts at sector 27.
  c.dir = {
      {u"Root Entry", 5, B, NOSTREAM, NOSTREAM, 2, true, 130145721210850000, 27, 192, {}},
      {u"Workbook", 2, B, NOSTREAM, NOSTREAM, NOSTREAM, false, 0, 0, 4096, WorkbookStream(4096)},
      {kSummaryName, 2, B, 1, 3, NOSTREAM, false, 0, 0, 168, WritePropertySet(SummaryInfo2003())},
      {kDocSummaryName, 2, B, NOSTREAM, NOSTREAM, NOSTREAM, false, 0, 16, 4096, WritePropertySet(DocSummaryInfo2003())},
  };
  return c;
}

TContainer EmptyWorkbook2007Layout() {
  constexpr std::uint32_t E = ENDOFCHAIN;
  TContainer c;
  c.name = "EmptyWorkbook2007.xls";
  // 512 + 30 * 512: sectors 0 to 29.
  c.fileSize = 15872;
  c.fatSectors = {0};
  c.dirStart = 1;
  c.miniFatStart = 26;
  c.miniFatSectors = 1;
  // 0 FAT, 1 and 28 directory, 2-25 Workbook, 26 mini FAT, 27 and 29 mini stream.
  c.fat = Join({{FATSECT, 28}, Run(3, 25), {E}, {E}, {29}, {E}, {E}});
  // SummaryInformation 0-3, DocumentSummaryInformation 4-7, CompObj 8-9.
  c.miniFat = {1, 2, 3, E, 5, 6, 7, E, 9, E};
  constexpr auto R = TColour::Red, B = TColour::Black;
  // The records of EmptyWorkbook.xls, zero-padded to the stated stream size, so that the member
  // loads; every save replaces this stream.
  TDirRow unused = {u"", 0, R, NOSTREAM, NOSTREAM, NOSTREAM, false, 0, 0, 0, {}};
  // Two directory sectors hold eight entries, so three unused rows fill slots 5 to 7; the
  // 12169-byte Workbook takes 24 sectors, 2 to 25.
  c.dir = {
      {u"Root Entry", 5, R, NOSTREAM, NOSTREAM, 2, true, 131093452867330000, 27, 640, {}},
      {u"Workbook", 2, B, 4, NOSTREAM, NOSTREAM, false, 0, 2, 12169, WorkbookStream(12169)},
      {kSummaryName, 2, B, 1, 3, NOSTREAM, false, 0, 0, 200, WritePropertySet(SummaryInfo2007())},
      {kDocSummaryName, 2, B, NOSTREAM, NOSTREAM, NOSTREAM, false, 0, 4, 224, WritePropertySet(DocSummaryInfo2007())},
      {u"\u0001CompObj", 2, R, NOSTREAM, NOSTREAM, NOSTREAM, false, 0, 8, 114, WriteCompObj()},
      unused,
      unused,
      unused,
  };
  return c;
}

}  // namespace tmpl
