// The texts and flags of a sheet's page headers and footers.
#pragma once
#include <string>

namespace vv {

struct THeaderAndFooter {
  std::u16string DefaultHeader;
  std::u16string DefaultFooter;
  std::u16string EvenHeader;
  std::u16string EvenFooter;
  std::u16string FirstHeader;
  std::u16string FirstFooter;
  bool DiffEvenPages = false;
  bool DiffFirstPage = false;
  bool ScaleWithDoc = false;
  bool AlignMargins = false;

  // Set the text of every page: the even and first-page variants are switched off.
  void SetAllHeaders(std::u16string text) {
    DefaultHeader = std::move(text);
    DiffEvenPages = DiffFirstPage = false;
  }
  void SetAllFooters(std::u16string text) {
    DefaultFooter = std::move(text);
    DiffEvenPages = DiffFirstPage = false;
  }
  friend bool operator==(const THeaderAndFooter&, const THeaderAndFooter&) = default;
};

}  // namespace vv
