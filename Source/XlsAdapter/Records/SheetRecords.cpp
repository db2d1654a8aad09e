/*
 * Packs and unpacks the sheet's WSBOOL option word, writes the WSBOOL and DEFCOLWIDTH bodies, and
 * sets the outline gutter fields of GUTS. Unpack and Pack walk the same table of member pointers
 * and bit masks, so a bit added to the table is read and written alike. Outline symbols sit
 * outside the table because they are read from two bits but written to one.
 */
#include "Source/XlsAdapter/Records/SheetRecords.h"

#include <algorithm>

#include "Source/XlsAdapter/BitOps.h"
#include "Source/XlsAdapter/DataStream.h"

namespace vv {

// Size and count are always written together so they cannot disagree; level 3 gives size
// 12*(3+1)+17 = 65 and count 4, and level 9 is cut to 7, giving size 113 and count 8.
void TGutsRecord::SetLevel(std::int32_t sizePosition, std::int32_t countPosition, std::int32_t level) {
  // Zero or a negative level clears both words, leaving no gutter on that axis.
  if (level <= 0) {
    SetWord(sizePosition, 0);
    SetWord(countPosition, 0);
    return;
  }
  level = std::min(level, MaxLevel);
  SetWord(sizePosition, static_cast<std::uint16_t>(12 * (level + 1) + 17));
  SetWord(countPosition, static_cast<std::uint16_t>(level + 1));
}

namespace {

// Field, bit; ShowOutlineSymbols is read from either of two bits and handled apart.
constexpr struct {
  bool TWsBool::*field;
  std::uint16_t bit;
} WsBoolBits[] = {
    {&TWsBool::AutoPageBreaks, 0x0001},  {&TWsBool::Dialog, 0x0010},        {&TWsBool::ApplyStyles, 0x0020},
    {&TWsBool::SummaryBelow, 0x0040},    {&TWsBool::SummaryRight, 0x0080},  {&TWsBool::FitToPage, 0x0100},
    {&TWsBool::SyncHorizontal, 0x1000},  {&TWsBool::SyncVertical, 0x2000}, {&TWsBool::TransitionEvaluation, 0x4000},
    {&TWsBool::TransitionEntry, 0x8000},
};
constexpr std::uint16_t OutlineSymbolsRead = 0x0C00;
constexpr std::uint16_t OutlineSymbolsWritten = 0x0400;

}  // namespace

void TWsBool::Init() {
  AutoPageBreaks = true;
  SummaryBelow = true;
  SummaryRight = true;
  ShowOutlineSymbols = true;
}

TWsBool TWsBool::Unpack(std::uint16_t word) {
  TWsBool flags;
  // Each table entry reads one bit into its field, so the result depends only on the word and not
  // on Init.
  for (const auto& b : WsBoolBits) flags.*b.field = (word & b.bit) != 0;
  // Either bit turns outline symbols on, so 0x0800 alone unpacks with ShowOutlineSymbols set.
  flags.ShowOutlineSymbols = (word & OutlineSymbolsRead) != 0;
  return flags;
}

std::uint16_t TWsBool::Pack() const {
  // Starting from the single written bit means a word read as 0x0800 is saved back as 0x0400.
  std::uint16_t word = ShowOutlineSymbols ? OutlineSymbolsWritten : 0;
  for (const auto& b : WsBoolBits)
    if (this->*b.field) word |= b.bit;
  return word;
}

// Only the first word of the body is read.
TWsBool TWsBoolRecord::GetData(const TBytes& body) { return TWsBool::Unpack(BitOps::GetWord(body, 0)); }

void TWsBoolRecord::SaveWsBool(IDataStream& writer, const TWsBool& flags) {
  writer.WriteHeader(Id, 2);
  writer.Write16(flags.Pack());
}

void TDefColWidthRecord::SaveRecord(IDataStream& writer, std::int32_t width) {
  writer.WriteHeader(Id, 2);
  // Clamping keeps the value within one byte's range: 300 is written as 255 and -4 as 0.
  writer.Write16(static_cast<std::uint16_t>(std::clamp(width, 0, 255)));
}

}  // namespace vv
