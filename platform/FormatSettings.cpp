#include "platform/FormatSettings.h"

#include <cstdlib>

#include "platform/Text.h"

namespace platform {

namespace {

TFormatSettings MakeInvariant() {
  TFormatSettings f;
  f.LongMonthNames = {u"January", u"February", u"March",     u"April",   u"May",      u"June",
                      u"July",    u"August",   u"September", u"October", u"November", u"December"};
  f.ShortMonthNames = {u"Jan", u"Feb", u"Mar", u"Apr", u"May", u"Jun",
                       u"Jul", u"Aug", u"Sep", u"Oct", u"Nov", u"Dec"};
  f.LongDayNames = {u"Sunday", u"Monday", u"Tuesday", u"Wednesday", u"Thursday", u"Friday", u"Saturday"};
  f.ShortDayNames = {u"Sun", u"Mon", u"Tue", u"Wed", u"Thu", u"Fri", u"Sat"};
  return f;
}

TFormatSettings MakeEnUS() {
  TFormatSettings f = MakeInvariant();
  f.Name = u"en-US";
  f.ShortDateFormat = u"M/d/yyyy";
  f.LongDateFormat = u"dddd, MMMM d, yyyy";
  f.ShortTimeFormat = u"h:mm AMPM";
  f.LongTimeFormat = u"h:mm:ss AMPM";
  f.CurrencyString = u"$";
  return f;
}

}  // namespace

const TFormatSettings& InvariantFormatSettings() {
  static const TFormatSettings inv = MakeInvariant();
  return inv;
}

bool FindCulture(std::u16string_view name, TFormatSettings& out) {
  if (SameText(name, u"en-US")) {
    out = MakeEnUS();
    return true;
  }
  return false;
}

std::u16string CultureFromEnvironment() {
  for (const char* var : {"LC_ALL", "LC_TIME", "LC_NUMERIC", "LANG"}) {
    const char* v = std::getenv(var);
    if (!v || !*v) continue;
    std::string s(v);
    s = s.substr(0, s.find_first_of(".@"));
    for (auto& c : s)
      if (c == '_') c = '-';
    TFormatSettings probe;
    std::u16string name = Utf8ToUtf16(s);
    if (FindCulture(name, probe)) return probe.Name;
  }
  return u"en-US";
}

TFormatSettings& FormatSettings() {
  static TFormatSettings settings = [] {
    TFormatSettings f;
    if (!FindCulture(CultureFromEnvironment(), f)) f = MakeEnUS();
    return f;
  }();
  return settings;
}

void SetCulture(std::u16string_view name) {
  TFormatSettings f;
  if (!FindCulture(name, f)) FindCulture(u"en-US", f);
  FormatSettings() = f;
}

}  // namespace platform
