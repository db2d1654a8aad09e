// A number-format text cut into its sections ("pos;neg;zero;text"), with conditions.
#pragma once
#include <array>
#include <string>
#include <string_view>

namespace vv {

struct TFormatSection {
  std::u16string Text;
  // Index in the whole format text of the first character after the condition's "["; 0: none.
  int ConditionPosition = 0;
  static TFormatSection Create() { return {}; }
};

// The outcome of one section's condition for one value.
struct TResultCondition {
  bool ChosenSign = false;       // a value chosen by this condition is shown without minus
  bool SecondSectionSign = false;
  bool Failed = false;
  std::u16string Marker;         // "N" for a real result
  static TResultCondition Null() { return {}; }
  bool IsNull() const { return Marker.empty(); }
  bool HasValue() const { return !IsNull(); }
};

class TFormatSections {
 public:
  explicit TFormatSections(std::u16string_view formatText);

  int Count() const { return count_; }
  const TFormatSection& Section(int i) const { return sections_[i]; }
  bool Defined(int i) const { return defined_[i]; }

  // The section serving a value: false when none does ("###..." is shown).
  bool GetSection(double value, bool& dropSign, bool& useGeneral, std::u16string& sectionText) const;
  // Whether the bracket at position (after "[") is a condition, and if it holds for the value.
  bool EvalCondition(int position, double value, bool& holds, bool& chosenSign, bool& secondSectionSign) const;
  // Rendering a text value changes it, so its formatting runs cannot be kept.
  bool ConvertRichToString() const;

 private:
  void ParseSections();
  void StoreSection(int s, int start, int end);
  void MakeAtSectionLast();
  int GetTargetedSection(double value, bool& dropSign) const;

  std::u16string text_;
  std::array<TFormatSection, 4> sections_;
  std::array<bool, 4> defined_{};
  int count_ = 0;
};

}  // namespace vv
