/*
 * Holds a locale name with the format record used for number and date text. The invariant instance
 * owns a fixed copy. The machine instance reads the live process-wide record through settings_.
 * Both are function-local statics that are built on first use.
 */
#include "Source/Core/VereVadFormatSettings.h"

namespace vv {

TVereVadFormatSettings::TVereVadFormatSettings(std::u16string localeName,
                                               const platform::TFormatSettings& settings)
    : localeName_(std::move(localeName)), own_(settings), settings_(&own_) {}

// own_ gets a copy, but settings_ points at the platform record itself, so later changes to it are
// seen.
TVereVadFormatSettings::TVereVadFormatSettings(std::u16string localeName, TLive)
    : localeName_(std::move(localeName)), own_(platform::FormatSettings()),
      settings_(&platform::FormatSettings()) {}

platform::TFormatSettings TVereVadFormatSettings::CreateInvariantFormat() {
  // Starts from the platform's invariant record and overrides the separators, formats and currency
  // fields the engine relies on.
  platform::TFormatSettings f = platform::InvariantFormatSettings();  // English names
  f.Name.clear();
  f.CurrencyString = u"\u00A4";
  f.CurrencyFormat = 0;
  f.NegCurrFormat = 0;
  f.CurrencyDecimals = 2;
  f.DateSeparator = u'/';
  f.TimeSeparator = u':';
  f.ListSeparator = u',';
  f.ShortDateFormat = u"MM/dd/yyyy";
  f.LongDateFormat = u"dddd, dd MMMMM yyyy HH:mm:ss";
  f.ShortTimeFormat = u"HH:mm";
  f.LongTimeFormat = u"HH:mm:ss";
  f.TimeAMString = u"AM";
  f.TimePMString = u"PM";
  f.ThousandSeparator = u',';
  f.DecimalSeparator = u'.';
  return f;
}

std::u16string TVereVadFormatSettings::MachineLocaleName() {
  // FindCulture fills probe, and probe's Name is returned, so the name comes out in the culture
  // table's form.
  platform::TFormatSettings probe;
  const std::u16string& name = platform::FormatSettings().Name;
  return !name.empty() && platform::FindCulture(name, probe) ? probe.Name : std::u16string();
}

const TVereVadFormatSettings& TVereVadFormatSettings::Invariant() {
  // Built once, on first call; the local static is initialised once even when several threads call
  // at the same time.
  static const TVereVadFormatSettings invariant(std::u16string(), CreateInvariantFormat());
  return invariant;
}

const TVereVadFormatSettings& TVereVadFormatSettings::Current() {
  static const TVereVadFormatSettings machine(MachineLocaleName(), TLive{});
  return machine;
}

}  // namespace vv
