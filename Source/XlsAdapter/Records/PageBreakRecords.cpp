/*
 * Keeps a sheet's horizontal or vertical page breaks sorted by position, one break at each
 * position. It fills the list from loaded bodies or single adds, and writes it back as one record.
 * SaveToStream and TotalSize both cap the list at MaxBreaks, so the size always matches what is
 * written.
 */
#include "Source/XlsAdapter/Records/PageBreakRecords.h"

#include <algorithm>

#include "Source/XlsAdapter/BitOps.h"
#include "Source/XlsAdapter/DataStream.h"
#include "Source/XlsAdapter/SaveData.h"
#include "Source/XlsAdapter/XlsMessages.h"

namespace vv {
namespace {

// Each break takes three u16 fields: position, first and last.
constexpr std::int32_t BreakSize = 6;

}  // namespace

void TPageBreakList::Add(const TPageBreak& pageBreak) {
  // The binary search keeps breaks_ sorted. A break at a position already present overwrites the
  // old one instead of adding a second break there.
  auto it = std::lower_bound(breaks_.begin(), breaks_.end(), pageBreak.Position,
                             [](const TPageBreak& b, std::int32_t p) { return b.Position < p; });
  if (it != breaks_.end() && it->Position == pageBreak.Position) *it = pageBreak;
  else breaks_.insert(it, pageBreak);
}

void TPageBreakList::AddBiff8Record(const TBytes& body) {
  const std::int64_t count = BitOps::GetWord(body, 0);
  // The check runs in 64 bits against the real body size. For example, a count of 3 needs 2 + 3 *
  // 6 = 20 bytes.
  if (2 + count * BreakSize > static_cast<std::int64_t>(body.size())) XlsMessages::ThrowException(14);
  for (std::int64_t i = 0; i < count; ++i) {
    const std::int64_t p = 2 + i * BreakSize;
    Add({BitOps::GetWord(body, p), BitOps::GetWord(body, p + 2), BitOps::GetWord(body, p + 4)});
  }
}

bool TPageBreakList::Delete(std::int32_t position) {
  auto it = std::find_if(breaks_.begin(), breaks_.end(), [position](const TPageBreak& b) { return b.Position == position; });
  if (it == breaks_.end()) return false;
  breaks_.erase(it);
  return true;
}

void TPageBreakList::SaveToStream(IDataStream& writer, TSaveData* saveData) const {
  if (breaks_.empty()) return;
  // A list that is too long fails only when a saveData is given and it asks for the failure.
  // Otherwise the tail past MaxBreaks is dropped.
  if (Count() > MaxBreaks && saveData != nullptr && saveData->Get_ThrowExceptionOnTooManyPageBreaks())
    XlsMessages::ThrowException(1, Count(), MaxBreaks);
  const std::int32_t count = std::min(Count(), MaxBreaks);
  // The body is the count plus 6 bytes per break. At the cap this is 2 + 1026 * 6 = 6158 bytes,
  // which fits the u16 length.
  writer.WriteHeader(recordId_, static_cast<std::uint16_t>(2 + count * BreakSize));
  writer.Write16(static_cast<std::uint16_t>(count));
  for (std::int32_t i = 0; i < count; ++i) {
    const TPageBreak& b = breaks_[static_cast<std::size_t>(i)];
    writer.Write16(static_cast<std::uint16_t>(b.Position));
    writer.Write16(static_cast<std::uint16_t>(b.First));
    writer.Write16(static_cast<std::uint16_t>(b.Last));
  }
}

std::int32_t TPageBreakList::TotalSize() const {
  // The 6 is the 4-byte record header plus the 2-byte count, matching the body length SaveToStream
  // writes.
  return breaks_.empty() ? 0 : 6 + std::min(Count(), MaxBreaks) * BreakSize;
}

}  // namespace vv
