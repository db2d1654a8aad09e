// Free-form statement dates: numeric dates in month-first, day-first or
// year-first order, month names in several languages, ordinals and weekday
// names, ISO date-times and compact eight-digit dates. Keeps the preferred date
// order and learns a confirmed order from unambiguous dates. The state is shared
// and unguarded: use from one thread.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/DateTime.h"

namespace statement {

class TDateHelper {
 public:
  using TDate = platform::TDateTime;

  // Reads `s`. `aDateFormat` is the order tried first ("M/D/Y", "D/M/Y" or
  // "Y/M/D", any case; empty = the preferred order). `YearToUse` is the year of
  // texts without one (0 = DefaultYearToUse, negative = such texts fail).
  // A date is returned at 13:00; on failure `aDate` is 0.
  static bool ConvertDate(std::u16string_view s, TDate& aDate, std::u16string_view aDateFormat, int YearToUse);
  // The same, trying the order of GetCurrentDateFormat first.
  static bool ConvertDate(std::u16string_view s, TDate& aDate, int YearToUse);
  // ConvertDate with the default year; `ignorealphas` has no effect.
  static bool IsDate(std::u16string_view s, bool ignorealphas);

  // 1..12 for a text that starts with a month name or abbreviation (English,
  // translated or the culture's), 0 otherwise.
  static int LocateMonth(std::u16string_view s);
  static bool HasMonth(std::u16string_view s);
  // Replaces the first Afrikaans, Dutch, Portuguese, Spanish, French or German
  // month name (ignoring case) by its English form.
  static std::u16string MonthToEnglish(std::u16string_view s);

  // Dates inside longer texts.
  static bool FindDate(std::u16string_view s, TDate& d1);
  static bool FindDateRange(std::u16string_view s, TDate& d1, TDate& d2);
  static bool TwoDatesTogether(std::u16string_view s, std::u16string& d1, std::u16string& d2);

  // "m/d/y", "d/m/y", "y/m/d".
  static const std::vector<std::u16string>& GetDefaultDateFormats();
  // The culture's date separator, "/", "-", "." (when dots separate) and "'".
  static const std::vector<std::u16string>& GetDateSeparators();
  // Entry `i` of `list` (nullptr = the date orders); negative counts as 0, past the end gives "".
  static std::u16string GetDateFormatByIndex(int i, const std::vector<std::u16string>* list = nullptr);
  // Index of the date order starting with the first letter of `aShortDateFormat`
  // (empty = the preferred order), or -1.
  static int GetDateFormatIndex(std::u16string_view aShortDateFormat);
  static std::u16string GetCurrentDateFormat();

  // Preferred := the order matching `s` ("m/d/y" when none); confirmed := preferred.
  static void SetPreferredDateFormat(std::u16string_view s);
  static std::u16string PreferredDateFormat();
  static std::u16string ConfirmedDateFormat();
  static void SetConfirmedDateFormat(std::u16string_view s);
  static void SetConfirmedAsPreferredDateFormat();
  // True when the confirmed order differs from the preferred one.
  static bool RescanNeeded();

  // A user date pattern as a formatting pattern: D, M and Y are kept, every other
  // character is quoted ("dd/mm/yyyy" -> dd"/"mm"/"yyyy).
  static std::u16string NormalizeDateFormat(std::u16string_view s);

  // Centre of the two-digit-year window.
  static int CurrentYear();
  static void SetCurrentYear(int y);
  static void InitCurrentYear();
  static int DefaultYearToUse();
  static void SetDefaultYearToUse(int y);
  static void ConsiderDotAsSeparator(bool value);
  static bool IsDotConsideredAsSeparator();

  // Runs the start-up again: years from the clock, preferred order from the
  // culture's short date format, dots as separators, cached lists dropped.
  static void ResetUnitState();

  // While one lives, ConvertDate takes the clock's year (which decides whether a
  // two-digit year proves a date order) from the moment the scope began instead of asking
  // the clock at every date that needs it. Scopes nest.
  class TClockYearScope {
   public:
    TClockYearScope();
    ~TClockYearScope();
    TClockYearScope(const TClockYearScope&) = delete;
    TClockYearScope& operator=(const TClockYearScope&) = delete;

   private:
    int FPrevious;
  };
};

}  // namespace statement
