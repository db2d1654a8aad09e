/*
 * Builds ROW records from a loaded body or from separate settings, edits their height, hidden
 * state and outline folding, and writes them with column bounds clipped to the saved range. The
 * format index and the thick-border and phonetic flags are kept apart from the option byte and
 * joined into one word only on load and save.
 */
#include "Source/XlsAdapter/Records/RowRecord.h"

#include <algorithm>

#include "Source/Core/VvMessages.h"
#include "Source/XlsAdapter/Biff8Utils.h"
#include "Source/XlsAdapter/DataStream.h"
#include "Source/XlsAdapter/SaveData.h"
#include "Source/XlsAdapter/XlsConsts.h"
#include "Source/XlsAdapter/XlsMessages.h"

namespace vv {

namespace {
std::uint16_t CapHeight(std::int32_t height) {
  // Negative heights become 0 and heights above the maximum become the maximum.
  return static_cast<std::uint16_t>(std::clamp(height, 0, XlsConsts::Get_MaxRowHeight()));
}
// Little-endian word at byte p; the caller has already checked the length.
std::uint16_t Word(const TBytes& b, std::size_t p) { return static_cast<std::uint16_t>(b[p] | b[p + 1] << 8); }
}  // namespace

TRowRecord::TRowRecord(std::int32_t height) : height_(CapHeight(height)) {}

TRowRecord::TRowRecord(std::int32_t formatIndex, bool formatted, std::int32_t height, bool byHand, bool collapsed,
                       bool hidden, std::int32_t outlineLevel, bool phonetic, bool thickTop, bool thickBottom)
    : height_(CapHeight(height)) {
  // An out-of-range or unformatted index leaves the format at 0 while the Formatted bit may still
  // be set from formatted.
  if (formatted && formatIndex >= 0 && formatIndex <= XlsConsts::Get_MaxXFDefs()) formatIndex_ = formatIndex;
  // The outline level keeps only its low 3 bits, so level 9 is stored as 1.
  Options = static_cast<std::uint8_t>((outlineLevel & 7) | (collapsed ? Collapsed : 0) | (hidden ? Hidden : 0) |
                                      (byHand ? ByHand : 0) | (formatted ? Formatted : 0));
  SetFlag(FlagPhonetic, phonetic);
  SetFlag(FlagThickTop, thickTop);
  SetFlag(FlagThickBottom, thickBottom);
}

TRowRecord* TRowRecord::FromBody(const TBytes& body) {
  if (body.size() < 16) XlsMessages::ThrowException(14);
  // Only the low 14 bits of the height word are kept.
  auto* r = new TRowRecord(Word(body, 6) & 0x3FFF);
  r->Reserved = Word(body, 10);
  // Byte 13, which GetOptions sets back to 1 on save, is not kept.
  r->Options = body[12];
  const std::uint16_t xf = Word(body, 14);
  // The high bits of the format word are the three flags; the low 12 bits are the format index.
  r->SetFlag(FlagThickTop, (xf & 0x1000) != 0);
  r->SetFlag(FlagThickBottom, (xf & 0x2000) != 0);
  r->SetFlag(FlagPhonetic, (xf & 0x4000) != 0);
  r->formatIndex_ = xf & 0x0FFF;
  return r;
}

void TRowRecord::Set_Height(std::int32_t height) { height_ = CapHeight(height); }

void TRowRecord::Hide(bool hidden) {
  Options = static_cast<std::uint8_t>(hidden ? (Options | Hidden) : (Options & ~Hidden));
}

bool TRowRecord::IsModified(std::int32_t defaultHeight, bool hiddenByDefault) const {
  // Any option bit other than Hidden counts as modified, including the outline level, Formatted
  // and ByHand.
  return IsHidden() != hiddenByDefault || (Options & ~Hidden) != 0 || height_ != defaultHeight;
}

void TRowRecord::Collapse(std::int32_t level, std::int32_t mode, bool changeCollapsed) {
  const std::int32_t own = GetRowOutlineLevel();
  // Rows outside every outline group are left alone.
  if (own == 0) return;
  auto setCollapsed = [this](bool on) {
    Options = static_cast<std::uint8_t>(on ? (Options | Collapsed) : (Options & ~Collapsed));
  };
  if (own >= level) {
    Hide(true);
    if (changeCollapsed && mode == 1) setCollapsed(true);
    if (changeCollapsed && mode == 2) setCollapsed(false);
    return;
  }
  // For example with level 2, a row at level 3 hides, while a row at level 1 shows and, with
  // changeCollapsed, becomes collapsed because it is exactly one level above.
  Hide(false);
  // Shown rows lose the collapsed mark unless changeCollapsed is set and they sit just one level
  // above.
  setCollapsed(changeCollapsed && own == level - 1);
}

void TRowRecord::SaveToStream(IDataStream& /*writer*/, TSaveData* /*saveData*/, std::int32_t /*row*/) {
  TVvMessages::ThrowException(0);
}

void TRowRecord::SaveRangeToStream(IDataStream& writer, TSaveData* saveData, std::int32_t firstCol,
                                   std::int32_t lastCol, std::int32_t row, std::int32_t groupMinCol,
                                   std::int32_t groupMaxCol) {
  // The range is the overlap of the group's columns with the saved ones: group 2 to 10 and columns
  // 5 to 7 give 5 and 8 (last plus one).
  std::uint16_t first = static_cast<std::uint16_t>(std::max(groupMinCol, firstCol));
  const std::uint16_t last = static_cast<std::uint16_t>(std::min(groupMaxCol, lastCol + 1));
  // With no overlap, such as columns 12 to 15 against group 2 to 10, both bounds become 10, an
  // empty range, instead of last falling before first.
  if (last < first) first = last;
  SaveToStream(writer, saveData, row, first, last);
}

void TRowRecord::SaveToStream(IDataStream& writer, TSaveData* saveData, std::int32_t row, std::int32_t firstCol,
                              std::int32_t lastColPlusOne) {
  Biff8Utils::CheckRow(row);
  writer.WriteHeader(Id, 16);
  writer.WriteRow(row);
  writer.Write16(static_cast<std::uint16_t>(firstCol));
  writer.Write16(static_cast<std::uint16_t>(lastColPlusOne));
  writer.Write16(height_);
  writer.Write16(0);
  writer.Write16(Reserved);
  // GetOptions adds 0x100, so the byte after the option bits is always written as 1.
  writer.Write16(static_cast<std::uint16_t>(GetOptions()));
  // Unformatted rows write 15 without going through GetBiff8FromCellXF.
  const std::int32_t xf = IsFormatted() ? saveData->GetBiff8FromCellXF(formatIndex_) : 15;
  Biff8Utils::CheckXF(xf);
  // The flags go back into bits 12 to 14 of the format word, the same bits FromBody reads them
  // from.
  writer.Write16(static_cast<std::uint16_t>(xf + (GetFlag(FlagThickTop) ? 0x1000 : 0) +
                                            (GetFlag(FlagThickBottom) ? 0x2000 : 0) +
                                            (GetFlag(FlagPhonetic) ? 0x4000 : 0)));
}

}  // namespace vv
