// The workbook's lists of distinct border sets and fills: XF records hold positions into them,
// and each entry counts the formats that use it.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "Source/Core/Formats/VvBorders.h"
#include "Source/Core/Formats/VvFillPattern.h"
#include "Source/Core/uDictionary.h"

namespace vv {

// Equal values share one entry; the lookup names the canonical position of each value.
template <class T>
class TUniqueValueList {
 public:
  // Positions up to lastUnfolded are never folded, those up to lastFixed never replaced in place.
  TUniqueValueList(const IEqualityComparer<T>* comparer, std::int32_t lastUnfolded, std::int32_t lastFixed)
      : lookup_(comparer), lastUnfolded_(lastUnfolded), lastFixed_(lastFixed) {}
  TUniqueValueList(const TUniqueValueList&) = delete;
  TUniqueValueList& operator=(const TUniqueValueList&) = delete;
  virtual ~TUniqueValueList() = default;

  // The position of an equal value, with one more use; else a copy appended.
  virtual std::int32_t Add(const T& value);
  // Appends with one use and makes it the canonical position of its value.
  void AddForced(const T& value);
  // The canonical position for the entry, moving one use to it.
  std::int32_t MakeUnique(std::int32_t position);
  std::int32_t Count() const { return std::int32_t(items_.size()); }
  // A copy of the entry.
  T Items(std::int32_t position) const { return items_.at(std::size_t(position)).Clone(); }
  std::uint32_t UseCount(std::int32_t position) const { return uses_.at(std::size_t(position)); }

 protected:
  // The value a format at position uses becomes value; the result is its position.
  std::int32_t AddOrReplace(std::int32_t position, const T& value);

 private:
  std::vector<std::uint32_t> uses_;
  std::vector<T> items_;
  TuDictionary<T, std::int32_t> lookup_;
  std::int32_t lastUnfolded_;
  std::int32_t lastFixed_;
};

class TBorderList : public TUniqueValueList<TVvBorders> {
 public:
  TBorderList() : TUniqueValueList(TBorderEqualityComparer::Instance(), 0, -1) {}
  std::int32_t AddOrReplaceBorder(std::int32_t position, const TVvBorders& value) { return AddOrReplace(position, value); }
};

// Positions 0 and 1 hold the fills every styles part starts with ("none" and "gray125").
class TPatternList : public TUniqueValueList<TVvFillPattern> {
 public:
  TPatternList() : TUniqueValueList(TPatternEqualityComparer::Instance(), 1, 1) {}
  // A gradient pattern without a gradient raises adapter message 84.
  std::int32_t Add(const TVvFillPattern& value) override;
  std::int32_t AddOrReplacePattern(std::int32_t position, const TVvFillPattern& value) {
    return AddOrReplace(position, value);
  }
  void EnsureRequiredFills();
};

extern template class TUniqueValueList<TVvBorders>;
extern template class TUniqueValueList<TVvFillPattern>;

}  // namespace vv
