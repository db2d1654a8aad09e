/*
 * Connects the OFX parser's interface to the reader and decodes OFX date-time texts. ParseStrings
 * builds a TOFXReader over the lines and returns the count its Run gives. TryOFXStrToDate cuts off
 * the zone part after '[' and reads the fraction after '.' as milliseconds. It then reads year,
 * month, day, hour, minute and second at fixed places.
 */
#include "statement/OFXParser.h"

#include "platform/DateTime.h"
#include "statement/OFXReader.h"
#include "statement/OFXTokenizer.h"

namespace statement {

namespace {

constexpr size_t npos = std::u16string_view::npos;

// Characters `from`..`from + count` as a number; 0 when missing or not all digits.
int Field(std::u16string_view s, size_t from, size_t count) {
  // A field past the end gives 0, so an eight-character text reads as midnight of its day.
  if (from >= s.size()) return 0;
  const std::u16string_view digits = s.substr(from, count);
  int value = 0;
  for (char16_t c : digits) {
    // Any other character, such as a sign or blank, makes the whole field 0 rather than a partial
    // number.
    if (c < u'0' || c > u'9') return 0;
    value = value * 10 + (c - u'0');
  }
  return value;
}

// The milliseconds of a fraction such as "500" in ".500", truncated; 0 when it is not a
// plain run of digits.
int FractionMilliseconds(std::u16string_view digits) {
  if (digits.empty()) return 0;
  int msec = 0;
  for (size_t i = 0; i < digits.size(); ++i) {
    const char16_t c = digits[i];
    if (c < u'0' || c > u'9') return 0;
    // Only the first three digits count, so "1234" gives 123; the loop below scales short
    // fractions, so "5" gives 500.
    if (i < 3) msec = msec * 10 + (c - u'0');
  }
  for (size_t i = digits.size(); i < 3; ++i) msec *= 10;
  return msec;
}

}  // namespace

int TOFXParser::ParseStrings(const platform::TTextLines& list, std::u16string_view filename,
                             const TLoadCallback& LoadCallback, const TImportItemCallback& ViewCallback,
                             TReadIssues* issues) {
  TOFXReader reader(list, filename, LoadCallback, ViewCallback, issues);
  return reader.Run();
}

int TOFXParser::ParseStrings(const TStrings& list, std::u16string_view filename, const TLoadCallback& LoadCallback,
                             const TImportItemCallback& ViewCallback, TReadIssues* issues) {
  // Wraps the strings as text lines and uses the other overload.
  return ParseStrings(platform::TTextLines(list), filename, LoadCallback, ViewCallback, issues);
}

TDate TOFXParser::OFXStrToDate(std::u16string_view s) {
  TDate date = 0;
  TryOFXStrToDate(s, date);
  return date;
}

bool TOFXParser::TryOFXStrToDate(std::u16string_view s, TDate& result) {
  result = 0;
  // Without a '[', find gives npos and substr keeps the whole text.
  s = s.substr(0, s.find(u'['));
  int msec = 0;
  const size_t dot = s.find(u'.');
  if (dot != npos) {
    msec = FractionMilliseconds(s.substr(dot + 1));
    s = s.substr(0, dot);
  }
  platform::TDateTime date = 0;
  platform::TDateTime time = 0;
  if (!platform::TryEncodeDate(Field(s, 0, 4), Field(s, 4, 2), Field(s, 6, 2), date) ||
      !platform::TryEncodeTime(Field(s, 8, 2), Field(s, 10, 2), Field(s, 12, 2), msec, time))
    return false;
  result = date < 0 ? date - time : date + time;
  return true;
}

std::u16string ConvertSpecialCharacters(std::u16string_view s) {
  std::u16string out;
  out.reserve(s.size());
  // The tokenizer's entity decoding does the work; the reserve saves regrowth for texts without
  // entities.
  TOFXTokenizer::AppendDecoded(s, out);
  return out;
}

}  // namespace statement
