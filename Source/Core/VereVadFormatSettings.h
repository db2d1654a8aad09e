// Culture settings with which the engine reads and writes numbers and dates as text.
#pragma once
#include <string>

#include "platform/FormatSettings.h"

namespace vv {

class TVereVadFormatSettings {
 public:
  // Copies the settings; the instance keeps its own record.
  TVereVadFormatSettings(std::u16string localeName, const platform::TFormatSettings& settings);
  TVereVadFormatSettings(const TVereVadFormatSettings&) = delete;
  TVereVadFormatSettings& operator=(const TVereVadFormatSettings&) = delete;

  // The settings in use. For the machine instance this is the live process-wide record, so a
  // separator changed there is seen by the next conversion.
  const platform::TFormatSettings& Settings() const { return *settings_; }
  const std::u16string& LocaleName() const { return localeName_; }
  // The platform locale name ("de-DE"); empty for the invariant culture.
  const std::u16string& LocaleID() const { return localeName_; }
  // Two-digit years below this many years after the current year's century start are read
  // in the current century.
  int TwoDigitYearCenturyWindow() const { return 50; }

  // The process-wide invariant culture (locale name empty).
  static const TVereVadFormatSettings& Invariant();
  // The culture for user text: the machine instance.
  static const TVereVadFormatSettings& Current();
  // The invariant record: "." decimal, "," thousands, "MM/dd/yyyy", "¤", English names.
  static platform::TFormatSettings CreateInvariantFormat();
  // The name of the process culture when the platform's culture table knows it, else empty.
  static std::u16string MachineLocaleName();

 private:
  struct TLive {};
  TVereVadFormatSettings(std::u16string localeName, TLive);

  std::u16string localeName_;
  platform::TFormatSettings own_;
  const platform::TFormatSettings* settings_;
};

}  // namespace vv
