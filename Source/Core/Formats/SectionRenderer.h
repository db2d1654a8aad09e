// Renders one number-format section for a number: literals, prefixes, the number picture,
// fractions, date and time tokens, elapsed times and the text placeholder.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Source/Core/Formats/AdaptativeFormats.h"
#include "Source/Core/FormatWorkbook.h"
#include "Source/Core/Formats/UIColor.h"
#include "platform/FormatSettings.h"

namespace vv {

class TSectionRenderer {
 public:
  TSectionRenderer(const IFormatWorkbook* workbook, bool dropSign, std::u16string_view section, double value,
                   bool dates1904);

  std::u16string Render(TUIColor& color);
  // Renders a text value through a text section; false when a character has no meaning there.
  bool RenderText(std::u16string_view text, TUIColor& color, std::u16string& result);
  // Culture settings other than the current culture's (a locale prefix met earlier).
  // The settings must outlive the renderer.
  void UseSettings(const platform::TFormatSettings& fs) {
    fs_ = &fs;
    ownFs_.reset();
  }

  bool HasDate() const { return hasDate_; }
  bool HasTime() const { return hasTime_; }
  int PercentCount() const { return percentCount_; }
  const TAdaptativeFormats& Adaptive() const { return adaptive_; }

  // The value's magnitude in general form with 15 digits ("general" token and fallback).
  static std::u16string General15(double magnitude, const platform::TFormatSettings& fs);
  // N significant digits, fixed for decimal exponents -3..N, else "d.ddE-x" ("E+x" with plusSign).
  static std::u16string GeneralText(double v, int digits, bool plusSign, const platform::TFormatSettings& fs);

 private:
  struct TPicture;
  struct TDatePart;

  bool CheckRegional();
  bool CheckEllapsedTime(int& elapsedHoursEnd);
  bool CheckOptional();
  bool CheckLiteral();
  bool CheckDate(bool afterElapsedHours);
  bool CheckNumber();
  bool CheckText();
  bool NeedsToAvoidNegSign() const;
  void FixNegSign();
  void Append(std::u16string_view s) { out_.append(s); }

  bool ScanPicture(TPicture& pic);
  // A character of a number picture that is not a digit, point, comma, percent, exponent or
  // fraction bar: a quoted text, a bracket, an escape, a padding or fill, or itself.
  void ScanPictureLiteral(int& q, TPicture& pic) const;
  std::u16string RenderPicture(TPicture& pic, double value, TAdaptativeFormats& adaptive);
  std::u16string RenderFraction(TPicture& pic, double magnitude);
  std::u16string RenderPiece(std::u16string_view picture, double magnitude);
  bool ScanDate(int& q, TDatePart& part, bool afterElapsedHours);
  // ScanDate's steps, each reading one item at q: a "[$" locale prefix (false when it is none),
  // a run of date or time letters, the "." and zeros of a time's fraction, or a literal.
  // AddDateLiteral adds to the part's last literal or starts one.
  static void AddDateLiteral(TDatePart& part, std::u16string_view text);
  bool ScanDateRegional(int& q, TDatePart& part) const;
  void ScanDateLetters(int& q, TDatePart& part, bool& afterHour, bool& twelve) const;
  void ScanDateFraction(int& q, TDatePart& part) const;
  void ScanDateLiteral(int& q, TDatePart& part) const;
  bool DateValue(double& dateTime);
  // False when the rounded date-time has no day to show (past the end of 9999).
  bool RenderDate(const TDatePart& part, double dateTime, std::u16string& text) const;

  const IFormatWorkbook* workbook_;
  bool dropSign_;
  std::u16string_view sec_;
  std::u16string up_;
  double value_;
  bool dates1904_;
  // The current culture's live record until a locale prefix needs a copy of its own.
  const platform::TFormatSettings* fs_;
  std::unique_ptr<platform::TFormatSettings> ownFs_;
  platform::TFormatSettings& OwnSettings();
  int p_ = 0;
  std::u16string out_;
  bool textSeen_ = false, nothingNumeric_ = true, hasDate_ = false, hasTime_ = false;
  bool finished_ = false;
  int percentCount_ = 0;
  int pieceDepth_ = 0;  // renderers of fraction pieces between this one and the section's
  TAdaptativeFormats adaptive_;
};

}  // namespace vv
