/*
 * Renders one section of a number format for a numeric value, or a text value through a text
 * section. Render walks the section with a position p_. Each Check step consumes a construct there
 * (locale prefix, elapsed-time bracket, other bracket, literal, date run, number picture or "@")
 * and appends to out_, while finished_ stops the walk after hashes or an error text. Number
 * pictures are scanned into a TPicture and filled through TPictureFill; fraction pictures split
 * into pieces that nested renderers format. Date runs become TDatePart tokens rendered from a
 * decoded clock, and adaptive_ keeps padding and fill positions in step with every change to the
 * output.
 */
#include "Source/Core/Formats/SectionRenderer.h"

#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "Source/Core/Convert.h"
#include "Source/Core/Formats/ExactDecimal.h"
#include "Source/Core/Formats/Fraction.h"
#include "Source/Core/FormulaMessages.h"
#include "Source/Core/VereVadFormatSettings.h"
#include "Source/Core/VvDateTime.h"
#include "Source/Core/VvMath.h"
#include "Source/Core/Formats/VvNumberFormat.h"
#include "platform/DateTime.h"
#include "platform/Text.h"

namespace vv {

namespace {

// The text after a denominator is a piece of its own, so every further fraction nests one
// renderer. A 255-character format holds at most 127 such pieces; past this depth the rest
// of the section is not shown.
constexpr int MaxPieceDepth = 128;

bool IsPlaceholder(char16_t c) { return c == u'0' || c == u'#' || c == u'?'; }

// The magnitude a picture shows: each percent sign scales by 100, scientific pictures too
// ("5.00E+01%" for 0.5). May overflow to infinity.
double PercentScaled(double value, int percent) {
  double v = std::fabs(value);
  for (int i = 0; i < percent; ++i) v *= 100;
  return v;
}

// One character, or a whole surrogate pair, at position.
std::u16string_view CharAt(std::u16string_view s, int pos) {
  if (pos >= int(s.size())) return {};
  // A high surrogate with a unit after it takes both; a high surrogate at the end is returned
  // alone.
  int len = (s[pos] >= 0xD800 && s[pos] <= 0xDBFF && pos + 1 < int(s.size())) ? 2 : 1;
  return s.substr(pos, len);
}

// Steps over the bracket at p, which prints nothing but the symbol of a "[$" prefix; an
// unclosed bracket runs to the end. Returns the position after it.
int SkipBracket(std::u16string_view sec, int p, std::u16string& output) {
  const int n = int(sec.size());
  std::size_t close = sec.find(u']', p);
  if (close == std::u16string_view::npos) return n;
  if (p + 1 < n && sec[p + 1] == u'$') {
    // The printed symbol ends at "-" or "]": "[$€]" prints "€", and nothing after a "-" is
    // printed.
    std::size_t stop = sec.find_first_of(u"-]", p + 2);
    output.append(sec.substr(p + 2, stop - (p + 2)));
  }
  return int(close) + 1;
}

bool IsBlankText(std::u16string_view s) {
  for (char16_t c : s)
    if (c != u' ') return false;
  return true;
}

// v must not be negative: 0 gives "0", and Digits(7, 2) gives "07".
std::u16string Digits(long long v, int minDigits) {
  std::u16string s;
  do {
    s.insert(s.begin(), char16_t(u'0' + v % 10));
    v /= 10;
  } while (v > 0);
  while (int(s.size()) < minDigits) s.insert(s.begin(), u'0');
  return s;
}

}  // namespace

// The digits of a number picture as the scan found them.
struct TSectionRenderer::TPicture {
  struct TDigits {
    // Indexes into Text, not into the section.
    std::vector<int> Pos;
    // The number of placeholders before the first point, or all of them when there is no point.
    int IntCount = -1;
    // The index in Text where the integer digits end: the point, the "E" or the end of Text.
    int DecimalPos = -1;
  };
  std::u16string Text;
  TDigits Mantissa, Exponent;
  // The index in Text where each comma stood; the commas themselves are not copied.
  std::vector<int> Thousands;
  int ExpPos = -1;
  // True for "E-", which shows a sign only for negative exponents.
  bool MinusOnly = false;
  // The number of percent signs, each scaling by 100.
  int Percent = 0;
  std::unique_ptr<TFraction> Fraction;
  TAdaptativeFormats Adaptive;
};

struct TSectionRenderer::TDatePart {
  enum TKind { Literal, Day, Month, MonthLetter, Minute, Year, Hour, Second, AmPm, AP };
  struct TToken {
    TKind Kind;
    // The number of letters in the run, e.g. 4 for "mmmm".
    int Count = 0;
    std::u16string Text;
    // The hour is shown on a 12-hour clock.
    bool Twelve = false;
  };
  std::vector<TToken> Tokens;
  // Zeros after the seconds' point, at most 3.
  int FracDigits = 0;
  bool Any = false, HasDate = false, HasTime = false;
  // The settings in use: the renderer's fs_, or Own after a locale prefix.
  const platform::TFormatSettings* Settings = nullptr;
  std::unique_ptr<platform::TFormatSettings> Own;  // after a locale prefix
};

// up_ is an upper-cased copy, searched for keywords and date letters at sec_'s positions so
// matching ignores case.
TSectionRenderer::TSectionRenderer(const IFormatWorkbook* workbook, bool dropSign, std::u16string_view section,
                                   double value, bool dates1904)
    : workbook_(workbook), dropSign_(dropSign), sec_(section), up_(platform::UpperCase(section)), value_(value),
      dates1904_(dates1904), fs_(&TVereVadFormatSettings::Current().Settings()) {}

platform::TFormatSettings& TSectionRenderer::OwnSettings() {
  // Copy on first write: a locale prefix then changes only this renderer's settings, not the
  // shared culture.
  if (!ownFs_) {
    ownFs_ = std::make_unique<platform::TFormatSettings>(*fs_);
    fs_ = ownFs_.get();
  }
  return *ownFs_;
}

std::u16string TSectionRenderer::GeneralText(double v, int digits, bool plusSign, const platform::TFormatSettings& fs) {
  // Infinity and NaN give the error text.
  if (!std::isfinite(v)) return TFormulaMessages::ErrString(0x24);
  TExactDecimal d(std::fabs(v), 4000, digits);
  if (d.IsZero()) return u"0";
  std::string sig = d.Significant();
  // The value is 0.sig × 10^e: 0.05 has sig "5" and e -1, and 123.45 has sig "12345" and e 3.
  int e = d.Exponent();
  std::u16string r;
  if (v < 0) r += u'-';
  // Fixed notation runs from e -3 up to the digit count; any other e gives scientific notation.
  if (e >= -3 && e <= digits) {
    if (e <= 0) {
      r += u'0';
      r += fs.DecimalSeparator;
      r.append(-e, u'0');
      for (char c : sig) r += char16_t(c);
    } else {
      // Integer digits beyond sig are zeros, so sig "15" with e 3 gives "150".
      for (int i = 0; i < e; ++i) r += i < int(sig.size()) ? char16_t(sig[i]) : u'0';
      if (int(sig.size()) > e) {
        r += fs.DecimalSeparator;
        for (std::size_t i = e; i < sig.size(); ++i) r += char16_t(sig[i]);
      }
    }
    return r;
  }
  // Scientific form is one digit, the rest after the separator, then exponent e-1: with 15 digits,
  // 1.5×10^20 has e 21 and gives "1.5E20", since General15 passes no plus sign.
  r += char16_t(sig[0]);
  if (sig.size() > 1) {
    r += fs.DecimalSeparator;
    for (std::size_t i = 1; i < sig.size(); ++i) r += char16_t(sig[i]);
  }
  r += u'E';
  if (e - 1 < 0) r += u'-';
  else if (plusSign) r += u'+';
  r += Digits(std::abs(e - 1), 1);
  return r;
}

std::u16string TSectionRenderer::General15(double magnitude, const platform::TFormatSettings& fs) {
  return GeneralText(magnitude, 15, false, fs);
}

std::u16string TSectionRenderer::Render(TUIColor& color) {
  const int n = int(sec_.size());
  int pos;
  // A colour bracket at the start moves the position past it.
  if (TVvNumberFormat::CheckColor(workbook_, sec_, color, pos)) p_ = pos;
  while (p_ < n && !finished_) {
    int start = p_, elapsedHoursEnd = -1;
    // The steps run in this order within one pass, each starting wherever the previous one left
    // p_.
    CheckRegional();
    CheckEllapsedTime(elapsedHoursEnd);
    CheckOptional();
    CheckLiteral();
    // When a "[h]" bracket ends exactly here, a following "mm" is read as minutes.
    if (!finished_) CheckDate(elapsedHoursEnd >= 0 && elapsedHoursEnd == p_);
    // Once a date or time has been seen, digits are no longer read as a number picture.
    if (!finished_ && !hasDate_ && !hasTime_) CheckNumber();
    if (!finished_) CheckText();
    if (finished_) return out_;
    // Some step advanced, so the walk goes on from the new position.
    if (p_ != start) continue;
    // Nothing matched: "General" in any case prints the magnitude with up to 15 digits.
    if (up_.compare(p_, 7, u"GENERAL") == 0) {
      out_ += General15(std::fabs(value_), *fs_);
      nothingNumeric_ = false;
      p_ += 7;
      continue;
    }
    // Any other unmatched character discards the output so far and shows the value as General,
    // with its minus unless suppressed.
    out_ = General15(std::fabs(value_), *fs_);
    if (value_ < 0 && !NeedsToAvoidNegSign()) out_.insert(out_.begin(), u'-');
    return out_;
  }
  // The minus is placed only after the whole section is rendered, so it lands at the very front.
  if (!finished_) FixNegSign();
  return out_;
}

bool TSectionRenderer::NeedsToAvoidNegSign() const {
  // No minus when "@" was rendered, when the section drops the sign, when a date or time shows in
  // the 1900 system (elapsed brackets write their own minus there), or when the section showed
  // nothing numeric and no date or time.
  return textSeen_ || dropSign_ || ((hasDate_ || hasTime_) && !dates1904_) ||
         (nothingNumeric_ && !hasDate_ && !hasTime_);
}

void TSectionRenderer::FixNegSign() {
  if (value_ < 0 && !NeedsToAvoidNegSign()) {
    out_.insert(out_.begin(), u'-');
    // The adaptive positions after the front shift by one.
    adaptive_.InsertedPosition(0, 1);
  }
}

bool TSectionRenderer::CheckRegional() {
  if (p_ >= int(sec_.size())) return false;
  if (sec_.compare(p_, 2, u"[$") != 0) return false;
  return TVvNumberFormat::CheckRegionalSettings(sec_, OwnSettings(), p_, false, out_);
}

bool TSectionRenderer::CheckOptional() {
  // Any other bracket, such as a later condition or colour, prints nothing except the symbol of a
  // "[$" prefix.
  if (p_ >= int(sec_.size()) || sec_[p_] != u'[') return false;
  p_ = SkipBracket(sec_, p_, out_);
  return true;
}

bool TSectionRenderer::CheckLiteral() {
  const int n = int(sec_.size());
  if (p_ >= n) return false;
  char16_t c = sec_[p_];
  // Characters copied as written; "0" is left out because it is a digit placeholder.
  static const std::u16string_view kCopied = u" $()!^&'-\u00B4~{}=<>/123456789";
  if (kCopied.find(c) != std::u16string_view::npos) {
    out_ += c;
    ++p_;
    return true;
  }
  if (c == u'\\') {
    // A backslash at the end copies nothing and steps over itself alone.
    auto next = CharAt(sec_, p_ + 1);
    out_.append(next);
    p_ += 1 + int(next.size());
    return true;
  }
  if (c == u'*' || c == u'_') {
    auto next = CharAt(sec_, p_ + 1);
    if (c == u'*') {
      out_.append(next);
      // The fill character stays once in the output, and its index is recorded as FillPosition.
      adaptive_.FillPosition = int(out_.size()) - int(next.size());
    } else {
      out_ += u' ';
      // Padding writes a space that AddPadding records with the width character that follows.
      adaptive_.AddPadding(int(out_.size()) - 1, std::u16string(next));
    }
    p_ += 1 + int(next.size());
    return true;
  }
  if (c == u'"') {
    std::size_t close = sec_.find(u'"', p_ + 1);
    // An unclosed quote runs to the end.
    int end = close == std::u16string_view::npos ? n : int(close);
    out_.append(sec_.substr(p_ + 1, end - p_ - 1));
    p_ = end < n ? end + 1 : n;
    return true;
  }
  return false;
}

bool TSectionRenderer::CheckText() {
  if (p_ >= int(sec_.size()) || sec_[p_] != u'@') return false;
  // The value's plain text replaces "@", and textSeen_ keeps the minus off.
  out_ += TCellValue(value_).ToSimpleString();
  textSeen_ = true;
  ++p_;
  return true;
}

bool TSectionRenderer::CheckEllapsedTime(int& elapsedHoursEnd) {
  const int n = int(sec_.size());
  if (p_ >= n || sec_[p_] != u'[') return false;
  std::size_t close = up_.find(u']', p_);
  // The bracket needs at least one letter, all the same one of H, M or S in any case, as in
  // "[hh]", "[mm]" or "[ss]".
  if (close == std::u16string::npos || int(close) == p_ + 1) return false;
  char16_t kind = up_[p_ + 1];
  if (kind != u'H' && kind != u'M' && kind != u'S') return false;
  for (std::size_t i = p_ + 1; i < close; ++i)
    if (up_[i] != kind) return false;
  // The letter count is the minimum number of digits.
  int k = int(close) - p_ - 1;
  double v = value_;
  // Days become hours, minutes or seconds.
  double x = kind == u'H' ? v * 24 : kind == u'M' ? v * 1440 : v * 86400;
  double sign = x < 0 ? -1 : 1;
  // This handles a value a hair below a whole hour or minute. If adding one second crosses the
  // next whole unit, and the clock rounded to the millisecond shows zero minutes (for H) or zero
  // seconds (for M), the crossed value is used, so 23.9999999 hours show 24.
  if (kind != u'S') {
    double r = sign * (std::fabs(x) + 1.0 / 86400);
    if (std::floor(std::fabs(x)) != std::floor(std::fabs(r))) {
      double dt;
      int hh = 0, mm = 0, ss = 0, ms = 0;
      if (TVvDateTime::TryFromOADate(false, v, dt)) {
        platform::DecodeTime(std::nearbyint(dt * 86400000.0) / 86400000.0, hh, mm, ss, ms);
        if ((kind == u'H' ? mm : ss) == 0) x = r;
      }
    }
  }
  double whole = std::floor(std::fabs(x));
  // Counts that are not finite or are above 9e15 show hashes.
  if (!std::isfinite(whole) || whole > 9e15) {
    out_ = TVvNumberFormat::Hashes();
    finished_ = true;
    return true;
  }
  // In the 1900 system the minus is written here, and only for a nonzero count; in the 1904 system
  // FixNegSign adds it. Under "[hh]", 1.5 days gives "36", and -0.01 days gives "00" without a
  // minus.
  if (!dates1904_ && x < 0 && whole > 0) out_ += u'-';
  out_ += Digits((long long)whole, k);
  hasTime_ = true;
  p_ = int(close) + 1;
  // Lets CheckDate read an "mm" right after this bracket as minutes.
  if (kind == u'H') elapsedHoursEnd = p_;
  return true;
}

// ---- number pictures ----

bool TSectionRenderer::ScanPicture(TPicture& pic) {
  const int n = int(sec_.size());
  int q = p_;
  bool inExp = false;
  // Positions given to TFraction are section indexes, unlike Pos, which indexes Text.
  pic.Fraction = std::make_unique<TFraction>(sec_, p_);
  TFraction& frac = *pic.Fraction;
  while (q < n) {
    char16_t c = sec_[q];
    TPicture::TDigits& list = inExp ? pic.Exponent : pic.Mantissa;
    if (c == u'[' && q + 1 < n && sec_[q + 1] == u'$' &&
        TVvNumberFormat::CheckRegionalSettings(sec_, OwnSettings(), q, false, pic.Text))
      continue;
    if (IsPlaceholder(c)) {
      list.Pos.push_back(int(pic.Text.size()));
      pic.Text += c;
      if (!inExp) {
        // Placeholders before the "/" belong to the numerator or integer part, and those after it
        // to the denominator; exponent digits belong to neither.
        if (frac.HasDiv()) frac.AddToDen(q);
        else frac.AddToNum(q);
      }
      ++q;
    } else if (c >= u'1' && c <= u'9' && frac.HasDiv() && !frac.HasDen()) {
      TFraction::ParseFixedDen(sec_, q, frac);
    } else if (c == u'.') {
      // Only the first point of each list sets the split; later points are still copied as
      // separators.
      if (list.IntCount < 0) {
        list.IntCount = int(list.Pos.size());
        list.DecimalPos = int(pic.Text.size());
      }
      // The point prints as the culture's decimal separator.
      pic.Text += fs_->DecimalSeparator;
      ++q;
    } else if (c == u',') {
      // Commas in the exponent are dropped.
      if (!inExp) pic.Thousands.push_back(int(pic.Text.size()));
      ++q;
    } else if (c == u'%') {
      pic.Text += c;
      ++pic.Percent;
      ++q;
    } else if ((c == u'E' || c == u'e') && !inExp) {
      // The character after "E", its "+" or "-", is skipped, and PutExponent writes the sign
      // later. An "E" at the very end is dropped.
      if (q + 1 < n) {
        pic.ExpPos = int(pic.Text.size());
        pic.Text += c;
        pic.MinusOnly = sec_[q + 1] == u'-';
        inExp = true;
      }
      q += 2;
    } else if (c == u'/') {
      pic.Text += c;
      frac.DoDiv(q);
      ++q;
    } else {
      ScanPictureLiteral(q, pic);
    }
  }
  // Without any placeholder this is not a number picture.
  if (pic.Mantissa.Pos.empty() && pic.Exponent.Pos.empty()) return false;
  // Without a point, the integer digits end where the exponent or the picture does.
  for (auto* list : {&pic.Mantissa, &pic.Exponent}) {
    if (list->IntCount < 0) {
      list->IntCount = int(list->Pos.size());
      list->DecimalPos = list == &pic.Mantissa && pic.ExpPos >= 0 ? pic.ExpPos : int(pic.Text.size());
    }
  }
  return true;
}

void TSectionRenderer::ScanPictureLiteral(int& q, TPicture& pic) const {
  const int n = int(sec_.size());
  const char16_t c = sec_[q];
  if (c == u'"') {
    std::size_t close = sec_.find(u'"', q + 1);
    int end = close == std::u16string_view::npos ? n : int(close);
    pic.Text.append(sec_.substr(q + 1, end - q - 1));
    q = end < n ? end + 1 : n;
  } else if (c == u'[') {
    // A condition or colour after the first bracket of the section.
    q = SkipBracket(sec_, q, pic.Text);
  } else if (c == u'\\' || c == u'_' || c == u'*') {
    auto next = CharAt(sec_, q + 1);
    if (c == u'_') {
      pic.Text += u' ';
      pic.Adaptive.AddPadding(int(pic.Text.size()) - 1, std::u16string(next));
    } else {
      if (c == u'*') pic.Adaptive.FillPosition = int(pic.Text.size());
      pic.Text.append(next);
    }
    q += 1 + int(next.size());
  } else {
    pic.Text += c;
    ++q;
  }
}

bool TSectionRenderer::CheckNumber() {
  if (p_ >= int(sec_.size())) return false;
  std::unique_ptr<platform::TFormatSettings> saved;
  // Scanning can apply a locale prefix to the settings, so a copy is kept to undo that if the scan
  // finds no picture.
  if (sec_.find(u"[$", p_) != std::u16string_view::npos) saved = std::make_unique<platform::TFormatSettings>(*fs_);
  TPicture pic;
  if (!ScanPicture(pic)) {
    if (saved) OwnSettings() = *saved;
    nothingNumeric_ = true;
    return false;
  }
  // A number picture takes the rest of the section.
  p_ = int(sec_.size());
  std::u16string text;
  // A value that overflows once scaled by its percent signs gives the error text, with no padding
  // or fill.
  if (!std::isfinite(PercentScaled(value_, pic.Percent))) {
    out_ = TFormulaMessages::ErrString(0x24);
    adaptive_.Clear();
    finished_ = true;
    return true;
  }
  if (pic.Fraction->HasDiv()) {
    // Fractions format the magnitude, and their pieces drop the sign.
    text = RenderFraction(pic, std::fabs(value_));
  } else {
    TAdaptativeFormats ad = pic.Adaptive;
    text = RenderPicture(pic, value_, ad);
    // The picture's adaptive positions are relative to its text, so they move by the length of the
    // output before it.
    adaptive_.Mix(ad, int(out_.size()));
  }
  out_ += text;
  return true;
}

namespace {

// A comma after the last digit placeholder divides by 1000; one among them groups. True when
// the picture groups.
bool ApplyThousandCommas(const std::vector<int>& commas, const std::vector<int>& digitPos, double& v) {
  const int lastPos = digitPos.empty() ? -1 : digitPos.back();
  // The walk goes back from the last comma: each comma after the last placeholder divides by 1000,
  // and the first one not after it means grouping. "#,##0,," divides 1234567 by 10^6 and groups.
  for (int k = int(commas.size()) - 1; k >= 0; --k) {
    if (commas[k] <= lastPos) return true;
    v /= 1000;
  }
  return false;
}

// The value rounded to the picture's decimals. A scientific picture with intDigits integer
// places also gets its exponent e, a multiple of intDigits.
std::unique_ptr<TExactDecimal> RoundForPicture(double v, int decimals, bool scientific, int intDigits, int& e) {
  e = 0;
  if (!scientific) return std::make_unique<TExactDecimal>(v, decimals);
  // e is the largest multiple of intDigits not above the value's power of ten: with 3 integer
  // places, 12345 gives e 3 (12.345E+3), and 0.005 gives -3.
  if (v > 0) e = int(std::floor(std::floor(std::log10(v)) / intDigits)) * intDigits;
  auto dec = std::make_unique<TExactDecimal>(v, decimals - e);
  // Rounding may add a digit. Under "0.0E+0", 99.96 rounds to 100 at e 1, and three integer digits
  // exceed 1, so e becomes 2 and the value is rounded again, giving 1.0E+2.
  if (!dec->IsZero() && dec->Exponent() - e > intDigits) {
    e += intDigits;  // the mantissa rounded up to the next power
    dec = std::make_unique<TExactDecimal>(v, decimals - e);
  }
  return dec;
}

// A picture's text being filled with digits, right to left, keeping the adaptive positions in step.
class TPictureFill {
 public:
  // Positions are indexes into the text taken before any change. Filling from the rightmost
  // position leftwards means each insertion or erasure only shifts places already filled. The
  // exponent is filled before the mantissa that stands left of it.
  TPictureFill(std::u16string text, TAdaptativeFormats& adaptive, bool grouping, char16_t separator)
      : t_(std::move(text)), ad_(adaptive), grouping_(grouping), sep_(separator) {}

  // The exponent's digits into its placeholders, with extra digits and its sign in front.
  void PutExponent(const std::vector<int>& positions, int expPos, bool minusOnly, int e) {
    const std::u16string es = Digits(std::abs(e), 1);
    const int count = int(positions.size());
    for (int i = count - 1; i >= 0; --i) {
      // place counts exponent places from the right; idx is the matching digit of es, and is
      // negative when es is shorter.
      const int place = count - 1 - i, idx = int(es.size()) - 1 - place;
      const int pos = positions[i];
      if (idx >= 0) {
        t_[pos] = es[idx];
      } else {
        const char16_t c = t_[pos];
        if (c == u'#') {
          Erase(pos);
        } else {
          t_[pos] = c == u'0' ? u'0' : u' ';
          if (c == u'?') ad_.AddPadding(pos, u"0");
        }
      }
    }
    // Digits beyond the placeholders go in front of the first one: under "0", exponent 123 gives
    // "123".
    if (count > 0)
      for (int place = count; place < int(es.size()); ++place) InsertAt(positions[0], es[es.size() - 1 - place]);
    // The sign goes right after "E": "0.0E+00" with e 3 gives "E+03", and "E-" shows no plus.
    if (e < 0) InsertAt(expPos + 1, u'-');
    else if (!minusOnly) InsertAt(expPos + 1, u'+');
  }

  // The mantissa's digits into its placeholders; intCount of them stand before the point.
  void PutMantissa(const std::vector<int>& positions, int intCount, const TExactDecimal& dec, int shift,
                   bool zeroScientific) {
    for (int i = int(positions.size()) - 1; i >= 0; --i) {
      // place is the power of ten a placeholder stands for: 0 for the units, 1, 2... leftwards,
      // and -1, -2... after the point. shift adds the scientific exponent.
      const int place = i < intCount ? intCount - 1 - i : -(i - intCount + 1);
      const int at = place + shift;
      // An integer place holds a digit only below the value's integer digit count. A decimal place
      // holds one only at or above dec.LastNonZeroPlace(). Every other place goes to Blank, except
      // in a zero scientific mantissa, where all places get digits.
      const bool significant = place >= 0 ? at < dec.Exponent() : !dec.IsZero() && at >= dec.LastNonZeroPlace();
      const int pos = positions[i];
      if (significant || zeroScientific) {
        t_[pos] = char16_t(dec.Digit(at));
        // A separator follows the thousands digit, so 1234 under "#,##0" gives "1,234".
        if (GroupAfter(place)) InsertAt(pos + 1, sep_);
      } else {
        Blank(pos, place);
      }
    }
  }

  // The integer digits beyond the placeholders, inserted at insPos.
  void PutLeadingDigits(int insPos, int intCount, const TExactDecimal& dec, int shift) {
    // The leftmost integer placeholder takes only one digit, and higher digits are inserted before
    // it one by one: 12345 under "0" gives "12345".
    for (int place = intCount; place + shift < dec.Exponent(); ++place) {
      if (GroupAfter(place)) InsertAt(insPos, sep_);
      InsertAt(insPos, char16_t(dec.Digit(place + shift)));
    }
  }

  std::u16string Take() { return std::move(t_); }

 private:
  // A separator follows places 3, 6, 9 and so on, and never appears without a separator character.
  bool GroupAfter(int place) const { return grouping_ && sep_ != 0 && place > 0 && place % 3 == 0; }

  void InsertAt(int pos, char16_t ch) {
    t_.insert(t_.begin() + pos, ch);
    ad_.InsertedPosition(pos, 1);
  }

  void Erase(int pos) {
    t_.erase(pos, 1);
    ad_.RemovedPosition(pos, 1);
  }

  // An unused placeholder: "#" goes, "0" shows a zero, "?" a blank as wide as a digit.
  void Blank(int pos, int place) {
    const char16_t c = t_[pos];
    if (c == u'#') {
      Erase(pos);
    } else if (c == u'0') {
      t_[pos] = u'0';
      // Leading zeros keep their separators: 5 under "0,000" gives "0,005".
      if (GroupAfter(place)) InsertAt(pos + 1, sep_);
    } else {
      t_[pos] = u' ';
      ad_.AddPadding(pos, u"0");
    }
  }

  std::u16string t_;
  TAdaptativeFormats& ad_;
  bool grouping_;
  char16_t sep_;
};

}  // namespace

std::u16string TSectionRenderer::RenderPicture(TPicture& pic, double value, TAdaptativeFormats& ad) {
  const auto& mant = pic.Mantissa;
  const bool hasExp = pic.ExpPos >= 0;
  // The picture shows the magnitude; the sign is left to FixNegSign.
  double v = PercentScaled(value, pic.Percent);
  percentCount_ += pic.Percent;
  // Scaling commas do not scale scientific pictures.
  const bool grouping = !hasExp && ApplyThousandCommas(pic.Thousands, mant.Pos, v);
  // decimals counts the placeholders after the point.
  const int decimals = int(mant.Pos.size()) - mant.IntCount;
  int e = 0;
  // A scientific picture with no integer placeholder steps its exponent by 1.
  const auto dec = RoundForPicture(v, decimals, hasExp, std::max(1, mant.IntCount), e);
  // Only a value that does not round to zero counts as numeric output.
  if (!dec->IsZero()) nothingNumeric_ = false;
  const int shift = hasExp ? e : 0;
  TPictureFill fill(pic.Text, ad, grouping, fs_->ThousandSeparator);
  if (hasExp) fill.PutExponent(pic.Exponent.Pos, pic.ExpPos, pic.MinusOnly, e);
  fill.PutMantissa(mant.Pos, mant.IntCount, *dec, shift, hasExp && dec->IsZero());
  // Extra integer digits go before the first mantissa placeholder, or at the point when the point
  // comes first.
  fill.PutLeadingDigits(mant.Pos.empty() ? 0 : std::min(mant.Pos[0], mant.DecimalPos), mant.IntCount, *dec, shift);
  return fill.Take();
}

std::u16string TSectionRenderer::RenderPiece(std::u16string_view picture, double magnitude) {
  // The piece shows a magnitude, so it drops the sign; its depth bounds the nesting of tail
  // pieces.
  TSectionRenderer piece(workbook_, true, picture, magnitude, dates1904_);
  piece.pieceDepth_ = pieceDepth_ + 1;
  piece.UseSettings(*fs_);
  TUIColor ignored;
  std::u16string text = piece.Render(ignored);
  // A numeric piece makes the whole fraction numeric.
  if (!piece.nothingNumeric_) nothingNumeric_ = false;
  return text;
}

std::u16string TSectionRenderer::RenderFraction(TPicture& pic, double v) {
  TFraction& f = *pic.Fraction;
  f.Calc(v);
  std::u16string r;
  if (f.HasIntegerPart()) {
    std::u16string piece = RenderPiece(f.FormatQuot(), f.IntegerPart());
    // A zero value whose integer picture prints blank still shows "0".
    if (v == 0 && IsBlankText(piece)) piece += u'0';
    r += piece;
  }
  std::u16string num = RenderPiece(f.FormatNum(), f.Numerator());
  if (!f.HasIntegerPart() && IsBlankText(num)) num += u'0';
  r += num;
  // A blank numerator leaves out the slash and the denominator; this happens, for example, for a
  // zero fraction part under "?" places.
  if (!IsBlankText(num)) {
    r += u'/';
    const std::u16string denPicture = f.FormatDen();
    // The denominator has its own renderer at the same depth, and its output does not count
    // towards nothingNumeric_.
    TSectionRenderer den(workbook_, true, denPicture, f.Denominator(), dates1904_);
    den.UseSettings(*fs_);
    TUIColor ignored;
    std::u16string d = den.Render(ignored);
    // Blank "?" places move to the end: the denominator is left-aligned.
    int moved = 0;
    // The padding is walked from last to first, so erasing a blank does not move the positions
    // still to check.
    for (auto it = den.adaptive_.Padding.rbegin(); it != den.adaptive_.Padding.rend(); ++it) {
      if (it->Chars == u"0" && it->Position < int(d.size()) && d[it->Position] == u' ') {
        d.erase(it->Position, 1);
        ++moved;
      }
    }
    r += d;
    r.append(moved, u' ');
  }
  // The text after the denominator is rendered as a picture of 0 with a leading "#", which prints
  // nothing itself. A further fraction in that text nests again, up to MaxPieceDepth.
  if (!f.FormatLast().empty() && pieceDepth_ < MaxPieceDepth) r += RenderPiece(u"#" + f.FormatLast(), 0);
  return r;
}

// ---- dates and times ----

namespace {

// Steps over a quoted literal or a backslash escape at q; false when q starts neither.
bool SkipLiteral(std::u16string_view up, int& q) {
  if (up[q] == u'"') {
    std::size_t close = up.find(u'"', q + 1);
    q = close == std::u16string_view::npos ? int(up.size()) : int(close) + 1;
    return true;
  }
  if (up[q] == u'\\') {
    q += 2;
    return true;
  }
  return false;
}

// True when the next date letter after q is S, skipping literals; any other date letter or a
// bracket first gives false. This reads the "mm" in "mm:ss" as minutes.
bool NextDateLetterIsS(std::u16string_view up, int q) {
  const int n = int(up.size());
  while (q < n) {
    char16_t c = up[q];
    if (SkipLiteral(up, q)) {
      continue;
    } else if (c == u'S') {
      return true;
    } else if (c == u'[' || c == u']' || c == u'D' || c == u'M' || c == u'Y' || c == u'H') {
      return false;
    } else {
      ++q;
    }
  }
  return false;
}

// Looking forward from an hour token: does an AM/PM or A/P token come before another hour?
bool HourIsTwelve(std::u16string_view up, int q) {
  const int n = int(up.size());
  while (q < n) {
    char16_t c = up[q];
    if (SkipLiteral(up, q)) {
      continue;
    } else if (c == u'H') {
      return false;
    } else if (c == u'A') {
      // The first "A" decides, even when it starts no marker.
      return up.compare(q, 5, u"AM/PM") == 0 || up.compare(q, 3, u"A/P") == 0;
    } else {
      ++q;
    }
  }
  return false;
}

// The token as written with its A, P and M letters in the case of the culture's designators.
std::u16string AdjustAmPmCase(std::u16string_view token, const platform::TFormatSettings& fs) {
  std::u16string t(token);
  // Unless the culture has both designators, the token is upper-cased.
  if (fs.TimeAMString.empty() || fs.TimePMString.empty()) return platform::UpperCase(t);
  // Gives 1 when the designator writes the letter in upper case, 0 when in lower case, and -1 when
  // it lacks the letter, which leaves it as written.
  auto caseOf = [](const std::u16string& d, char16_t letter) -> int {
    for (char16_t c : d)
      if (platform::UpCaseChar(c) == letter) return c == letter ? 1 : 0;
    return -1;
  };
  int a = caseOf(fs.TimeAMString, u'A'), p = caseOf(fs.TimePMString, u'P');
  bool pmHalf = false;
  for (char16_t& c : t) {
    char16_t u = platform::UpCaseChar(c);
    if (u == u'P') pmHalf = true;
    if (u == u'/') continue;
    // A and P follow their own designators; other letters, such as M, follow the PM designator
    // once a P was passed, else the AM one. With "am" and "pm", "AM/PM" becomes "am/pm".
    int want = u == u'A' ? a : u == u'P' ? p : (pmHalf ? p : a);
    if (want == 1) c = u;
    else if (want == 0) c = platform::LowCaseChar(c);
  }
  return t;
}

}  // namespace

void TSectionRenderer::AddDateLiteral(TDatePart& part, std::u16string_view text) {
  using K = TDatePart::TKind;
  // Consecutive literal text joins into one token.
  if (!part.Tokens.empty() && part.Tokens.back().Kind == K::Literal) part.Tokens.back().Text.append(text);
  else part.Tokens.push_back({K::Literal, 0, std::u16string(text)});
}

bool TSectionRenderer::ScanDateRegional(int& q, TDatePart& part) const {
  std::u16string symbol;
  // The date part gets its own settings copy, so the prefix affects only its tokens.
  if (!part.Own) {
    part.Own = std::make_unique<platform::TFormatSettings>(*part.Settings);
    part.Settings = part.Own.get();
  }
  // A failed prefix leaves q unmoved, and ScanDate then stops at the bracket.
  if (!TVvNumberFormat::CheckRegionalSettings(sec_, *part.Own, q, false, symbol)) return false;
  AddDateLiteral(part, symbol);
  return true;
}

void TSectionRenderer::ScanDateLetters(int& q, TDatePart& part, bool& afterHour, bool& twelve) const {
  using K = TDatePart::TKind;
  std::u16string_view up = up_;
  const int n = int(sec_.size());
  const char16_t c = up[q];
  // r is the length of the run of one letter, in any case.
  int r = 1;
  while (q + r < n && up[q + r] == c) ++r;
  // Without an hour before it, M counts as a date letter; after an hour it counts as time.
  if (c == u'D' || c == u'Y' || (c == u'M' && !afterHour)) part.HasDate = true;
  if (c == u'H' || c == u'S' || (c == u'M' && afterHour)) part.HasTime = true;
  part.Any = true;
  if (c == u'H') {
    afterHour = true;
    // Once one hour is on a 12-hour clock, later hours in the run are too.
    twelve = twelve || HourIsTwelve(up, q + r);
    part.Tokens.push_back({K::Hour, r, {}, twelve});
  } else if (c == u'M') {
    // Minutes after an hour, or "m" and "mm" followed by seconds as in "mm:ss"; otherwise a month,
    // where "mmm" is a short name and "mmmmm" the first letter.
    if (afterHour || (r <= 2 && NextDateLetterIsS(up, q + r))) {
      part.Tokens.push_back({K::Minute, r, {}});
      // Only the first M after an hour is minutes.
      afterHour = false;
    } else {
      part.Tokens.push_back({r == 5 ? K::MonthLetter : K::Month, r, {}});
    }
  } else {
    part.Tokens.push_back({c == u'D' ? K::Day : c == u'Y' ? K::Year : K::Second, r, {}});
  }
  q += r;
}

void TSectionRenderer::ScanDateFraction(int& q, TDatePart& part) const {
  std::u16string_view sec = sec_;
  const int n = int(sec.size());
  // The point prints the culture's separator only when a zero follows it.
  AddDateLiteral(part,
                 q + 1 < n && sec[q + 1] == u'0' ? std::u16string(1, fs_->DecimalSeparator) : std::u16string(u"."));
  ++q;
  int zeros = 0;
  while (q < n && sec[q] == u'0') {
    // Zeros past the third are consumed but add no digits.
    if (zeros < 3) ++zeros;
    ++q;
  }
  part.FracDigits = zeros;
  if (zeros > 0) part.Any = true;
}

void TSectionRenderer::ScanDateLiteral(int& q, TDatePart& part) const {
  std::u16string_view sec = sec_;
  const int n = int(sec.size());
  const char16_t c = up_[q];
  if (c == u'\\') {
    auto next = CharAt(sec, q + 1);
    AddDateLiteral(part, next);
    q += 1 + int(next.size());
  } else if (c == u'"') {
    std::size_t close = sec.find(u'"', q + 1);
    int end = close == std::u16string_view::npos ? n : int(close);
    AddDateLiteral(part, sec.substr(q + 1, end - q - 1));
    q = end < n ? end + 1 : n;
  } else if (c == u'_' || c == u'*') {
    // In dates "_" gives one space and "*" its character, with no padding or fill recorded.
    auto next = CharAt(sec, q + 1);
    AddDateLiteral(part, c == u'_' ? std::u16string_view(u" ") : next);
    q += 1 + int(next.size());
  } else if (c == u'/') {
    // "/" and ":" print the culture's date and time separators.
    AddDateLiteral(part, std::u16string(1, fs_->DateSeparator));
    ++q;
  } else if (c == u':') {
    AddDateLiteral(part, std::u16string(1, fs_->TimeSeparator));
    ++q;
  } else {
    // Other characters keep their written case.
    AddDateLiteral(part, sec.substr(q, 1));
    ++q;
  }
}

bool TSectionRenderer::ScanDate(int& q, TDatePart& part, bool afterElapsedHours) {
  std::u16string_view sec = sec_, up = up_;
  const int n = int(sec.size());
  bool afterHour = afterElapsedHours, twelve = false;
  using K = TDatePart::TKind;
  while (q < n) {
    char16_t c = up[q];
    if (c == u'[' && q + 1 < n && sec[q + 1] == u'$' && ScanDateRegional(q, part)) continue;
    // Any other bracket ends the run and is left for the next pass of Render.
    if (c == u'[') break;
    if (c == u'A' && (up.compare(q, 5, u"AM/PM") == 0 || up.compare(q, 3, u"A/P") == 0)) {
      int len = up.compare(q, 5, u"AM/PM") == 0 ? 5 : 3;
      part.Tokens.push_back({len == 5 ? K::AmPm : K::AP, len, AdjustAmPmCase(sec.substr(q, len), *part.Settings)});
      part.Any = true;
      q += len;
      continue;
    }
    if (c == u'D' || c == u'Y' || c == u'M' || c == u'H' || c == u'S') {
      ScanDateLetters(q, part, afterHour, twelve);
      continue;
    }
    // A point after a date or time letter, here or earlier in the section, starts the seconds
    // decimals and ends the run.
    if (c == u'.' && (part.HasDate || part.HasTime || hasDate_ || hasTime_)) {
      ScanDateFraction(q, part);
      break;
    }
    // Any other character, F, Z, T and G among them, is a literal.
    ScanDateLiteral(q, part);
  }
  // Without a date letter, marker or fraction digit nothing is consumed: CheckDate returns false
  // and discards q.
  return part.Any;
}

bool TSectionRenderer::DateValue(double& dateTime) {
  double v = value_;
  // The 1904 system shows a negative date mirrored, with FixNegSign adding the minus; the 1900
  // system rejects it.
  if (v < 0 && dates1904_) v = -v;
  if (v < 0 || !TVvDateTime::IsValidDate(dates1904_, v)) return false;
  dateTime = TVvDateTime::FromOADate(dates1904_, v);
  return true;
}

namespace {

// Renders a culture date pattern ("MM/dd/yyyy") by the same token rules.
std::u16string RenderPatternText(std::u16string_view pattern, double dateTime, const platform::TFormatSettings& fs,
                                 const IFormatWorkbook* workbook, int depth);

// A date-time's fields as a clock with fracDigits decimals of seconds shows them.
struct TClock {
  int Year, Month, Day, Hour, Minute, Second;
  long long FracUnits = 0;  // the fraction of the second in units of the last decimal
};

TClock DecodeClock(double dateTime, int fracDigits) {
  TClock c;
  platform::DecodeDate(dateTime, c.Year, c.Month, c.Day);
  // Milliseconds are dropped here, since RenderDate rounded the time to the millisecond first.
  if (fracDigits == 0) {
    int ms;
    platform::DecodeTime(dateTime, c.Hour, c.Minute, c.Second, ms);
    return c;
  }
  long long scale = 1;
  for (int i = 0; i < fracDigits; ++i) scale *= 10;
  // Seconds and their fraction from one rounding, so a carry reaches the seconds.
  const double dayFrac = dateTime - std::floor(dateTime);
  // Seconds come from one rounding of the whole day: with 2 decimals, 23:59:59.996 gives 8640000
  // units, which wrap to 00:00:00.00 of the next day.
  long long units = (long long)std::nearbyint(dayFrac * 86400.0 * double(scale));
  if (units >= 86400LL * scale) {
    units -= 86400LL * scale;
    platform::DecodeDate(std::floor(dateTime) + 1, c.Year, c.Month, c.Day);
  }
  const long long secs = units / scale;
  c.FracUnits = units % scale;
  c.Hour = int(secs / 3600), c.Minute = int(secs / 60 % 60), c.Second = int(secs % 60);
  return c;
}

}  // namespace

bool TSectionRenderer::RenderDate(const TDatePart& part, double dateTime, std::u16string& r) const {
  using K = TDatePart::TKind;
  const platform::TFormatSettings& fs = *part.Settings;
  // The clock shows the time rounded to the millisecond; a rounding up to midnight is the next day.
  if (part.FracDigits == 0) dateTime = std::nearbyint(dateTime * 86400000.0) / 86400000.0;
  const TClock clock = DecodeClock(dateTime, part.FracDigits);
  const int year = clock.Year, month = clock.Month, day = clock.Day;
  const int hour = clock.Hour, minute = clock.Minute, second = clock.Second;
  // The clock's rounding may carry past 31 December 9999, where no day, month or year is left to show.
  double dayNumber = 0;
  // A format with only time tokens still renders.
  if (!platform::TryEncodeDate(year, month, day, dayNumber)) {
    for (const auto& t : part.Tokens)
      if (t.Kind == K::Day || t.Kind == K::Month || t.Kind == K::MonthLetter || t.Kind == K::Year) return false;
  }
  // dow indexes the day-name arrays.
  int dow = platform::DayOfWeek(dayNumber) - 1;
  r.clear();
  for (const auto& t : part.Tokens) {
    switch (t.Kind) {
      case K::Literal: r += t.Text; break;
      case K::Day:
        // d and dd give digits, ddd and dddd day names, ddddd the short date pattern and longer
        // runs the long one, both rendered through RenderPatternText.
        if (t.Count <= 2) r += Digits(day, t.Count);
        else if (t.Count == 3) r += fs.ShortDayNames[dow];
        else if (t.Count == 4) r += fs.LongDayNames[dow];
        else
          r += RenderPatternText(t.Count == 5 ? fs.ShortDateFormat : fs.LongDateFormat, dateTime, fs, workbook_,
                                 1);
        break;
      case K::Month:
        // m and mm give digits, mmm a short name, and four or more letters (five excepted) the
        // long name.
        if (t.Count <= 2) r += Digits(month, t.Count);
        else if (t.Count == 3) r += fs.ShortMonthNames[month - 1];
        else r += fs.LongMonthNames[month - 1];
        break;
      case K::MonthLetter:
        r += fs.LongMonthNames[month - 1].substr(0, 1);
        break;
      case K::Minute: r += Digits(minute, t.Count >= 2 ? 2 : 1); break;
      case K::Second: r += Digits(second, t.Count >= 2 ? 2 : 1); break;
      // y and yy give two digits; three or more letters give four.
      case K::Year: r += t.Count <= 2 ? Digits(year % 100, 2) : Digits(year, 4); break;
      case K::Hour: {
        int h = hour;
        // On a 12-hour clock, 0 shows 12 and 13 shows 1.
        if (t.Twelve) h = h % 12 == 0 ? 12 : h % 12;
        r += Digits(h, t.Count >= 2 ? 2 : 1);
        break;
      }
      // The token's own letters are used: "AM/PM" gives its first two or last two characters, and
      // "A/P" its first or last one.
      case K::AmPm: r += hour < 12 ? t.Text.substr(0, 2) : t.Text.substr(3, 2); break;
      case K::AP: r += hour < 12 ? t.Text.substr(0, 1) : t.Text.substr(2, 1); break;
    }
  }
  // Seconds decimals come at the end, zero-padded: 5 units with 2 digits give "05".
  if (part.FracDigits > 0) r += Digits(clock.FracUnits, part.FracDigits);
  return true;
}

namespace {

std::u16string RenderPatternText(std::u16string_view pattern, double dateTime, const platform::TFormatSettings& fs,
                                 const IFormatWorkbook* workbook, int depth) {
  if (depth > 1) return std::u16string(pattern);
  double serial;
  // The pattern renders against a 1900-system serial, and a date that has none gives empty text.
  if (!TVvDateTime::TryToOADate(false, dateTime, serial)) return {};
  std::u16string safe;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    char16_t c = pattern[i];
    if (c == u'\'') {
      // The culture's patterns quote literal text with single quotes ("d' de 'MMMM").
      safe += u'"';
      for (++i; i < pattern.size() && pattern[i] != u'\''; ++i) {
        // A double quote inside the literal closes the quote, is escaped, and the quote is
        // reopened.
        if (pattern[i] == u'"') safe += u"\"\\\"\"";
        else safe += pattern[i];
      }
      safe += u'"';
    } else {
      safe += c == u'[' ? u' ' : c;  // no nested brackets
    }
  }
  // The nested renderer uses the 1900 system to match the serial above, and it takes the caller's
  // settings.
  TSectionRenderer renderer(workbook, true, safe, serial, false);
  renderer.UseSettings(fs);
  TUIColor color;
  return renderer.Render(color);
}

}  // namespace

bool TSectionRenderer::CheckDate(bool afterElapsedHours) {
  if (p_ >= int(sec_.size())) return false;
  int q = p_;
  TDatePart part;
  part.Settings = fs_;
  if (!ScanDate(q, part, afterElapsedHours)) return false;
  // The flags are set even when rendering then fails, and a fraction counts as time.
  if (part.HasDate) hasDate_ = true;
  if (part.HasTime) hasTime_ = true;
  if (part.FracDigits > 0) hasTime_ = true;
  double dateTime;
  std::u16string text;
  // Dates out of range, and dates lost by rounding past 9999, show hashes.
  if (!DateValue(dateTime) || !RenderDate(part, dateTime, text)) {
    out_ = TVvNumberFormat::Hashes();
    finished_ = true;
    return true;
  }
  out_ += text;
  // Only a successful run moves p_ past it.
  p_ = q;
  return true;
}

// Formats a text value through a text section: brackets and literals work as for numbers, and each
// "@" inserts the text.
bool TSectionRenderer::RenderText(std::u16string_view text, TUIColor& color, std::u16string& result) {
  const int n = int(sec_.size());
  int pos;
  if (TVvNumberFormat::CheckColor(workbook_, sec_, color, pos)) p_ = pos;
  while (p_ < n) {
    if (CheckOptional() || CheckLiteral()) continue;
    if (sec_[p_] == u'@') {
      out_.append(text);
      ++p_;
      continue;
    }
    // Any other character means the section cannot format text, so the plain text is returned with
    // false.
    result.assign(text);
    return false;
  }
  result = out_;
  return true;
}

}  // namespace vv
