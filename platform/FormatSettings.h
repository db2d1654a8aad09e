// Culture format settings: the process-wide record output code reads and may change, and the
// built-in culture table it is chosen from.
#pragma once
#include <array>
#include <string>
#include <string_view>

namespace platform {

struct TFormatSettings {
  std::u16string Name;  // "en-US"; empty for the invariant culture
  char16_t DecimalSeparator = u'.';
  char16_t ThousandSeparator = u',';
  char16_t DateSeparator = u'/';
  char16_t TimeSeparator = u':';
  char16_t ListSeparator = u',';
  std::u16string ShortDateFormat = u"MM/dd/yyyy";
  std::u16string LongDateFormat = u"dddd, dd MMMMM yyyy";
  std::u16string ShortTimeFormat = u"HH:mm";
  std::u16string LongTimeFormat = u"HH:mm:ss";
  std::u16string TimeAMString = u"AM";
  std::u16string TimePMString = u"PM";
  std::u16string CurrencyString = u"\u00A4";
  int CurrencyFormat = 0;     // 0 "$1", 1 "1$", 2 "$ 1", 3 "1 $"
  int NegCurrFormat = 0;      // the run-time library's 0..15 negative currency layouts
  int CurrencyDecimals = 2;
  std::array<std::u16string, 12> LongMonthNames;
  std::array<std::u16string, 12> ShortMonthNames;
  std::array<std::u16string, 7> LongDayNames;   // Sunday first
  std::array<std::u16string, 7> ShortDayNames;  // Sunday first
};

// The process-wide settings; mutable, read live by every formatter and parser.
TFormatSettings& FormatSettings();
// The invariant culture (English names, "." decimal, "MM/dd/yyyy").
const TFormatSettings& InvariantFormatSettings();
// The built-in record of a culture such as "de-DE"; false when the table lacks it.
bool FindCulture(std::u16string_view name, TFormatSettings& out);
// Culture name from LC_ALL, then LC_TIME / LC_NUMERIC, then LANG ("de_DE.UTF-8" -> "de-DE");
// "en-US" when none names a culture of the table, when LC_ALL is set to a locale outside it,
// or when the first one set is C or POSIX.
std::u16string CultureFromEnvironment();
// Loads a culture into the process-wide settings (en-US when unknown).
void SetCulture(std::u16string_view name);

// Saves the process-wide settings and restores them when it goes out of scope.
class TFormatSettingsGuard {
 public:
  TFormatSettingsGuard() : saved_(FormatSettings()) {}
  ~TFormatSettingsGuard() { FormatSettings() = saved_; }
  TFormatSettingsGuard(const TFormatSettingsGuard&) = delete;
  TFormatSettingsGuard& operator=(const TFormatSettingsGuard&) = delete;

 private:
  TFormatSettings saved_;
};

}  // namespace platform
