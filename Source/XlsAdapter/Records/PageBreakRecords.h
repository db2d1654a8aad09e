// The manual page breaks of a sheet, written as HORIZONTALPAGEBREAKS or VERTICALPAGEBREAKS.
#pragma once
#include <cstdint>
#include <vector>

#include "Source/Core/BitConverter.h"

namespace vv {

class IDataStream;
class TSaveData;

// A break before row (or column) Position, spanning columns (or rows) First to Last.
struct TPageBreak {
  std::int32_t Position = 0;
  std::int32_t First = 0;
  std::int32_t Last = 0;
  friend bool operator==(const TPageBreak&, const TPageBreak&) = default;
};

// Breaks ordered by position, one a position. Body: count (u16), then 6 bytes a break:
// position, first, last (u16 each).
class TPageBreakList {
 public:
  // The most breaks a sheet may hold.
  static constexpr std::int32_t MaxBreaks = 1026;

  explicit TPageBreakList(std::uint16_t recordId) : recordId_(recordId) {}

  // Replaces a break at the same position.
  void Add(const TPageBreak& pageBreak);
  // Adds the breaks of a loaded body; adapter message 14 when the count overruns it.
  void AddBiff8Record(const TBytes& body);
  bool Delete(std::int32_t position);
  void Clear() { breaks_.clear(); }
  std::int32_t Count() const { return static_cast<std::int32_t>(breaks_.size()); }
  const std::vector<TPageBreak>& Breaks() const { return breaks_; }

  // Nothing when empty. More than MaxBreaks: adapter message 1 when the save asks for it,
  // else the first MaxBreaks are written.
  void SaveToStream(IDataStream& writer, TSaveData* saveData) const;
  std::int32_t TotalSize() const;

 private:
  std::uint16_t recordId_;
  std::vector<TPageBreak> breaks_;
};

class THPageBreakList : public TPageBreakList {
 public:
  static constexpr std::uint16_t RecordId = 0x001B;
  THPageBreakList() : TPageBreakList(RecordId) {}
};

class TVPageBreakList : public TPageBreakList {
 public:
  static constexpr std::uint16_t RecordId = 0x001A;
  TVPageBreakList() : TPageBreakList(RecordId) {}
};

}  // namespace vv
