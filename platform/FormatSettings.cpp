/*
 * Builds culture records for formatting: an invariant record that only sets English month and day
 * names, and a table of ten named cultures whose records are made on demand. Each culture function
 * passes a row of separators, date and time patterns, AM/PM strings and currency settings, plus
 * four name arrays, to Make, which copies them into a fresh record. FindCulture looks a name up in
 * that table, and CultureFromEnvironment picks one from the POSIX locale variables. FormatSettings
 * holds one process-wide record, built from the environment on its first call; SetCulture later
 * overwrites that same object.
 */
#include "platform/FormatSettings.h"

#include <cstdlib>

#include "platform/Text.h"

namespace platform {

namespace {

using Months = std::array<std::u16string, 12>;
using Days = std::array<std::u16string, 7>;

// Only the four name arrays are set; separators, patterns and the other fields keep whatever a
// default-constructed TFormatSettings holds.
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

// The separators and formats of one culture; names are filled in separately.
struct TCultureData {
  // The Make* functions fill this struct with positional brace rows, so each row must follow this
  // field order exactly; in de-DE, for example, ',' lands in decimal and '.' in thousand.
  const char16_t* name;
  char16_t decimal, thousand, date, time, list;
  const char16_t *shortDate, *longDate, *shortTime, *longTime, *am, *pm, *currency;
  // Copied unchanged into the record; every culture here uses 2 for currencyDecimals except ja-JP,
  // which uses 0.
  int currencyFormat, negCurrFormat, currencyDecimals;
};

// Fields of TFormatSettings not assigned here keep their default values, as they do in
// MakeInvariant.
TFormatSettings Make(const TCultureData& c, const Months& longMonths, const Months& shortMonths,
                     const Days& longDays, const Days& shortDays) {
  TFormatSettings f;
  f.Name = c.name;
  f.DecimalSeparator = c.decimal;
  f.ThousandSeparator = c.thousand;
  f.DateSeparator = c.date;
  f.TimeSeparator = c.time;
  f.ListSeparator = c.list;
  f.ShortDateFormat = c.shortDate;
  f.LongDateFormat = c.longDate;
  f.ShortTimeFormat = c.shortTime;
  f.LongTimeFormat = c.longTime;
  f.TimeAMString = c.am;
  f.TimePMString = c.pm;
  f.CurrencyString = c.currency;
  f.CurrencyFormat = c.currencyFormat;
  f.NegCurrFormat = c.negCurrFormat;
  f.CurrencyDecimals = c.currencyDecimals;
  f.LongMonthNames = longMonths;
  f.ShortMonthNames = shortMonths;
  f.LongDayNames = longDays;
  f.ShortDayNames = shortDays;
  return f;
}

// Builds a whole invariant record only to reuse its English names. In "h:mm", mm directly follows
// an hour, so FormatDateTime reads it as minutes, not the month.
TFormatSettings MakeEnUS() {
  const TFormatSettings inv = MakeInvariant();
  return Make({u"en-US", u'.', u',', u'/', u':', u',', u"M/d/yyyy", u"dddd, MMMM d, yyyy", u"h:mm AMPM",
               u"h:mm:ss AMPM", u"AM", u"PM", u"$", 0, 1, 2},
              inv.LongMonthNames, inv.ShortMonthNames, inv.LongDayNames, inv.ShortDayNames);
}

// Same English names as en-US, but with day-first dates, 24-hour "HH" times and lower-case am/pm
// strings.
TFormatSettings MakeEnGB() {
  const TFormatSettings inv = MakeInvariant();
  return Make({u"en-GB", u'.', u',', u'/', u':', u',', u"dd/MM/yyyy", u"dd MMMM yyyy", u"HH:mm", u"HH:mm:ss",
               u"am", u"pm", u"\u00A3", 0, 1, 2},
              inv.LongMonthNames, inv.ShortMonthNames, inv.LongDayNames, inv.ShortDayNames);
}

// Uses ',' for decimals, '.' for thousands and dates, and ';' for lists; a list separator equal to
// the decimal one would make lists of numbers ambiguous.
TFormatSettings MakeDeDE() {
  return Make({u"de-DE", u',', u'.', u'.', u':', u';', u"dd.MM.yyyy", u"dddd, d. MMMM yyyy", u"HH:mm",
               u"HH:mm:ss", u"AM", u"PM", u"\u20AC", 3, 8, 2},
              {u"Januar", u"Februar", u"M\u00E4rz", u"April", u"Mai", u"Juni", u"Juli", u"August",
               u"September", u"Oktober", u"November", u"Dezember"},
              {u"Jan", u"Feb", u"M\u00E4r", u"Apr", u"Mai", u"Jun", u"Jul", u"Aug", u"Sep", u"Okt", u"Nov",
               u"Dez"},
              {u"Sonntag", u"Montag", u"Dienstag", u"Mittwoch", u"Donnerstag", u"Freitag", u"Samstag"},
              {u"So", u"Mo", u"Di", u"Mi", u"Do", u"Fr", u"Sa"});
}

// The thousand separator is U+202F, a narrow no-break space, not an ASCII blank.
TFormatSettings MakeFrFR() {
  return Make({u"fr-FR", u',', u'\u202F', u'/', u':', u';', u"dd/MM/yyyy", u"dddd d MMMM yyyy", u"HH:mm",
               u"HH:mm:ss", u"AM", u"PM", u"\u20AC", 3, 8, 2},
              {u"janvier", u"f\u00E9vrier", u"mars", u"avril", u"mai", u"juin", u"juillet", u"ao\u00FBt",
               u"septembre", u"octobre", u"novembre", u"d\u00E9cembre"},
              {u"janv.", u"f\u00E9vr.", u"mars", u"avr.", u"mai", u"juin", u"juil.", u"ao\u00FBt", u"sept.",
               u"oct.", u"nov.", u"d\u00E9c."},
              {u"dimanche", u"lundi", u"mardi", u"mercredi", u"jeudi", u"vendredi", u"samedi"},
              {u"dim.", u"lun.", u"mar.", u"mer.", u"jeu.", u"ven.", u"sam."});
}

// In the long date pattern, ' de ' is quoted, so FormatDateTime copies it as literal text between
// the day, month and year fields.
TFormatSettings MakeEsES() {
  return Make({u"es-ES", u',', u'.', u'/', u':', u';', u"dd/MM/yyyy", u"dddd, d' de 'MMMM' de 'yyyy", u"H:mm",
               u"H:mm:ss", u"a. m.", u"p. m.", u"\u20AC", 3, 8, 2},
              {u"enero", u"febrero", u"marzo", u"abril", u"mayo", u"junio", u"julio", u"agosto", u"septiembre",
               u"octubre", u"noviembre", u"diciembre"},
              {u"ene.", u"feb.", u"mar.", u"abr.", u"may.", u"jun.", u"jul.", u"ago.", u"sept.", u"oct.",
               u"nov.", u"dic."},
              {u"domingo", u"lunes", u"martes", u"mi\u00E9rcoles", u"jueves", u"viernes", u"s\u00E1bado"},
              {u"dom.", u"lun.", u"mar.", u"mi\u00E9.", u"jue.", u"vie.", u"s\u00E1b."});
}

TFormatSettings MakeItIT() {
  return Make({u"it-IT", u',', u'.', u'/', u':', u';', u"dd/MM/yyyy", u"dddd d MMMM yyyy", u"HH:mm",
               u"HH:mm:ss", u"AM", u"PM", u"\u20AC", 3, 8, 2},
              {u"gennaio", u"febbraio", u"marzo", u"aprile", u"maggio", u"giugno", u"luglio", u"agosto",
               u"settembre", u"ottobre", u"novembre", u"dicembre"},
              {u"gen", u"feb", u"mar", u"apr", u"mag", u"giu", u"lug", u"ago", u"set", u"ott", u"nov", u"dic"},
              {u"domenica", u"luned\u00EC", u"marted\u00EC", u"mercoled\u00EC", u"gioved\u00EC", u"venerd\u00EC",
               u"sabato"},
              {u"dom", u"lun", u"mar", u"mer", u"gio", u"ven", u"sab"});
}

// The short date pattern joins its fields with '-', which matches this culture's date separator.
TFormatSettings MakeNlNL() {
  return Make({u"nl-NL", u',', u'.', u'-', u':', u';', u"d-M-yyyy", u"dddd d MMMM yyyy", u"HH:mm", u"HH:mm:ss",
               u"a.m.", u"p.m.", u"\u20AC", 2, 12, 2},
              {u"januari", u"februari", u"maart", u"april", u"mei", u"juni", u"juli", u"augustus", u"september",
               u"oktober", u"november", u"december"},
              {u"jan", u"feb", u"mrt", u"apr", u"mei", u"jun", u"jul", u"aug", u"sep", u"okt", u"nov", u"dec"},
              {u"zondag", u"maandag", u"dinsdag", u"woensdag", u"donderdag", u"vrijdag", u"zaterdag"},
              {u"zo", u"ma", u"di", u"wo", u"do", u"vr", u"za"});
}

// The thousand separator is U+00A0, a no-break space, and the date separator is '.'.
TFormatSettings MakePlPL() {
  return Make({u"pl-PL", u',', u'\u00A0', u'.', u':', u';', u"dd.MM.yyyy", u"dddd, d MMMM yyyy", u"HH:mm",
               u"HH:mm:ss", u"AM", u"PM", u"z\u0142", 3, 8, 2},
              {u"stycze\u0144", u"luty", u"marzec", u"kwiecie\u0144", u"maj", u"czerwiec", u"lipiec",
               u"sierpie\u0144", u"wrzesie\u0144", u"pa\u017Adziernik", u"listopad", u"grudzie\u0144"},
              {u"sty", u"lut", u"mar", u"kwi", u"maj", u"cze", u"lip", u"sie", u"wrz", u"pa\u017A", u"lis",
               u"gru"},
              {u"niedziela", u"poniedzia\u0142ek", u"wtorek", u"\u015Broda", u"czwartek", u"pi\u0105tek",
               u"sobota"},
              {u"niedz.", u"pon.", u"wt.", u"\u015Br.", u"czw.", u"pt.", u"sob."});
}

TFormatSettings MakePtBR() {
  return Make({u"pt-BR", u',', u'.', u'/', u':', u';', u"dd/MM/yyyy", u"dddd, d' de 'MMMM' de 'yyyy", u"HH:mm",
               u"HH:mm:ss", u"AM", u"PM", u"R$", 2, 9, 2},
              {u"janeiro", u"fevereiro", u"mar\u00E7o", u"abril", u"maio", u"junho", u"julho", u"agosto",
               u"setembro", u"outubro", u"novembro", u"dezembro"},
              {u"jan", u"fev", u"mar", u"abr", u"mai", u"jun", u"jul", u"ago", u"set", u"out", u"nov", u"dez"},
              {u"domingo", u"segunda-feira", u"ter\u00E7a-feira", u"quarta-feira", u"quinta-feira",
               u"sexta-feira", u"s\u00E1bado"},
              {u"dom", u"seg", u"ter", u"qua", u"qui", u"sex", u"s\u00E1b"});
}

// One twelve-entry array serves as both the long and short month names, and currencyDecimals is 0.
TFormatSettings MakeJaJP() {
  const Months months = {u"1\u6708", u"2\u6708", u"3\u6708", u"4\u6708",  u"5\u6708",  u"6\u6708",
                         u"7\u6708", u"8\u6708", u"9\u6708", u"10\u6708", u"11\u6708", u"12\u6708"};
  return Make({u"ja-JP", u'.', u',', u'/', u':', u',', u"yyyy/MM/dd", u"yyyy'\u5E74'M'\u6708'd'\u65E5'", u"H:mm",
               u"H:mm:ss", u"\u5348\u524D", u"\u5348\u5F8C", u"\u00A5", 0, 1, 0},
              months, months,
              {u"\u65E5\u66DC\u65E5", u"\u6708\u66DC\u65E5", u"\u706B\u66DC\u65E5", u"\u6C34\u66DC\u65E5",
               u"\u6728\u66DC\u65E5", u"\u91D1\u66DC\u65E5", u"\u571F\u66DC\u65E5"},
              {u"\u65E5", u"\u6708", u"\u706B", u"\u6C34", u"\u6728", u"\u91D1", u"\u571F"});
}

using Maker = TFormatSettings (*)();

// Pairs a lookup name with its maker, so a culture's record is built only when that name is looked
// up.
struct TCultureEntry {
  const char16_t* name;
  Maker make;
};

// Order matters: a bare two-letter language takes the first matching entry, so "en" gives en-US
// because it comes before en-GB.
const TCultureEntry kCultures[] = {
    {u"en-US", MakeEnUS}, {u"en-GB", MakeEnGB}, {u"de-DE", MakeDeDE}, {u"fr-FR", MakeFrFR},
    {u"es-ES", MakeEsES}, {u"it-IT", MakeItIT}, {u"nl-NL", MakeNlNL}, {u"pl-PL", MakePlPL},
    {u"pt-BR", MakePtBR}, {u"ja-JP", MakeJaJP},
};

}  // namespace

// Built on the first call (C++ initializes function statics once) and shared by reference after
// that.
const TFormatSettings& InvariantFormatSettings() {
  static const TFormatSettings inv = MakeInvariant();
  return inv;
}

// Turns '_' into '-' so POSIX names such as "de_DE" match "de-DE". On failure `out` is left as it
// was.
bool FindCulture(std::u16string_view name, TFormatSettings& out) {
  std::u16string key(name);
  for (char16_t& c : key)
    if (c == u'_') c = u'-';
  for (const TCultureEntry& e : kCultures)
    if (SameText(key, e.name)) {
      out = e.make();
      return true;
    }
  // A bare language ("de") takes the first culture of that language.
  if (key.size() == 2)
    for (const TCultureEntry& e : kCultures)
      if (SameText(key, std::u16string_view(e.name, 2))) {
        // Only the first two characters of each table name are compared; "pt" yields pt-BR, while
        // a three-letter key skips this loop and fails.
        out = e.make();
        return true;
      }
  return false;
}

// Checks the variables in order and returns the Name of the first culture found, such as "de-DE"
// for LANG=de_DE.UTF-8.
std::u16string CultureFromEnvironment() {
  for (const char* var : {"LC_ALL", "LC_TIME", "LC_NUMERIC", "LANG"}) {
    const char* v = std::getenv(var);
    if (!v || !*v) continue;
    std::string s(v);
    // Drops a codeset or modifier: "de_DE.UTF-8" becomes "de_DE". When neither '.' nor '@' occurs,
    // find_first_of returns npos and substr keeps the whole string.
    s = s.substr(0, s.find_first_of(".@"));
    if (s == "C" || s == "POSIX") break;  // the neutral locale decides as a named one does
    TFormatSettings probe;
    if (FindCulture(Utf8ToUtf16(s), probe)) return probe.Name;
    // LC_ALL overrides the others: a locale there that the table lacks ("th_TH") gives what
    // it gives as LANG, not the culture a LANG underneath names.
    if (var == std::string_view("LC_ALL")) break;
  }
  // Reached when no variable is set, a neutral locale stops the loop, or no name is in the table.
  return u"en-US";
}

// The record is built on the first call and returned by mutable reference; formatting calls
// without a settings argument presumably read it.
TFormatSettings& FormatSettings() {
  static TFormatSettings settings = [] {
    TFormatSettings f;
    // Falls back to en-US when the name from CultureFromEnvironment is not in the table.
    if (!FindCulture(CultureFromEnvironment(), f)) f = MakeEnUS();
    return f;
  }();
  return settings;
}

// An unknown name switches to en-US instead of keeping the current culture. The record is assigned
// in place, so references taken earlier from FormatSettings see the new values.
void SetCulture(std::u16string_view name) {
  TFormatSettings f;
  if (!FindCulture(name, f)) f = MakeEnUS();
  FormatSettings() = f;
}

}  // namespace platform
