#include "app/ExcelOutput.h"

#include <exception>
#include <new>

#include "Source/Core/Stream.h"
#include "Source/Core/VvConsts.h"
#include "Source/XlsAdapter/Model/XlsFile.h"
#include "Source/XlsAdapter/XlsConsts.h"
#include "Source/XlsAdapter/XlsMessages.h"
#include "app/ParsedTransactionView.h"
#include "platform/TextFile.h"

namespace app {

namespace {

char16_t Lower(char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c - u'A' + u'a') : c; }

bool EndsWithNoCase(std::u16string_view text, std::u16string_view suffix) {
  if (text.size() < suffix.size()) return false;
  text.remove_prefix(text.size() - suffix.size());
  for (size_t i = 0; i < suffix.size(); ++i)
    if (Lower(text[i]) != suffix[i]) return false;
  return true;
}

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

bool AllDigits(std::u16string_view text) {
  for (char16_t c : text)
    if (!IsDigit(c)) return false;
  return true;
}

// "12345E101", "1.5e-3": a number in exponent form. The layouts never write a number so: such a
// text is an identifier, which the number (shown as 1.23E+105) would lose.
bool IsExponentForm(std::u16string_view text) {
  const size_t e = text.find_first_of(u"eE");
  if (e == std::u16string_view::npos) return false;
  std::u16string_view mantissa = text.substr(0, e), exponent = text.substr(e + 1);
  for (std::u16string_view* part : {&mantissa, &exponent})
    if (!part->empty() && (part->front() == u'-' || part->front() == u'+')) part->remove_prefix(1);
  const size_t point = mantissa.find(u'.');
  const std::u16string_view whole = mantissa.substr(0, point);
  const std::u16string_view fraction = point == std::u16string_view::npos ? std::u16string_view() : mantissa.substr(point + 1);
  return (!whole.empty() || !fraction.empty()) && AllDigits(whole) && AllDigits(fraction) && !exponent.empty() &&
         AllDigits(exponent);
}

// `text` without the blanks and control characters the cell typing takes off both ends.
std::u16string_view Trimmed(std::u16string_view text) {
  while (!text.empty() && text.front() <= u' ') text.remove_prefix(1);
  while (!text.empty() && text.back() <= u' ') text.remove_suffix(1);
  return text;
}

// The digits of "0,397", "487265,390369490" or "1 234": digits with thousands separators
// between them, which the cell typing drops. Empty for any other text. The layouts write
// their numbers without separators, so only a payee, memo or identifier looks like this.
std::u16string GroupedDigits(std::u16string_view text) {
  static constexpr std::u16string_view separators = u",' \u00A0\u202F\u2019";
  if (text.empty() || !IsDigit(text.front()) || !IsDigit(text.back())) return {};
  std::u16string digits;
  for (char16_t c : text)
    if (IsDigit(c))
      digits += c;
    else if (separators.find(c) == std::u16string_view::npos)
      return {};
  return digits.size() < text.size() ? digits : std::u16string();
}

// "-12345678901234567", "0.12345678901234567", "12345678901234567%", "-1,234,567,890,123,456": a
// decimal with more significant digits than the 15 a number cell keeps. The layouts cut their
// numbers to 15.
bool HasMoreDigitsThanANumber(std::u16string_view text) {
  if (!text.empty() && text.back() == u'%') text = Trimmed(text.substr(0, text.size() - 1));
  else if (!text.empty() && text.front() == u'%') text = Trimmed(text.substr(1));
  if (!text.empty() && (text.front() == u'-' || text.front() == u'+')) text.remove_prefix(1);
  const size_t point = text.find(u'.');
  const std::u16string_view whole = text.substr(0, point);
  std::u16string digits = AllDigits(whole) ? std::u16string(whole) : GroupedDigits(whole);
  if (digits.empty() && !whole.empty()) return false;
  if (point != std::u16string_view::npos) digits += text.substr(point + 1);
  if (digits.empty() || !AllDigits(digits)) return false;
  const size_t first = digits.find_first_not_of(u'0');
  return first != std::u16string::npos && digits.find_last_not_of(u'0') - first >= 15;
}

void SetCell(vv::TExcelFile& file, std::int32_t row, std::int32_t col, const std::u16string& text,
             const vv::TDateFormats& dates) {
  if (TExcelOutput::KeepAsText(text))
    file.SetCellValue(row, col, vv::TCellValue(text), -1);
  else
    file.SetCellFromString(row, col, text, dates);
}

// Refuses, before any cell is set, a header and `transactions` rows that a sheet of `format`
// cannot hold: the engine would find out only past its last row, where .xlsx gives a bare
// "Invalid row index".
void CheckRowCount(size_t transactions, vv::TFileFormats format) {
  const std::int64_t limit = format == vv::TFileFormats::Xlsx ? std::int64_t{vv::TVvConsts::Get_MaxRowCount()}
                                                              : std::int64_t{vv::XlsConsts::MaxBiff8Row} + 1;
  const auto rows = static_cast<std::int64_t>(transactions) + 1;
  if (rows > limit) vv::XlsMessages::ThrowException(49, rows, limit);
}

}  // namespace

TExcelOutput::TFactory& TExcelOutput::Factory() {
  static TFactory factory = [] { return std::shared_ptr<vv::TExcelFile>(std::make_shared<vv::TXlsFile>()); };
  return factory;
}

std::u16string TExcelOutput::DatePattern(std::u16string_view outputFormat) {
  std::u16string out;
  char16_t quote = 0;
  bool afterHour = false;  // an "m" after an hour is minutes
  for (char16_t c : outputFormat) {
    if (quote) {
      out += c;
      if (c == quote) quote = 0;
      continue;
    }
    const char16_t l = Lower(c);
    if (l == u'"' || l == u'\'') {
      quote = c;
      out += c;
    } else if (l == u'm') {
      out += afterHour ? u'm' : u'M';
    } else if (l == u'h') {
      out += u'H';
      afterHour = true;
    } else if (l == u'd' || l == u'y' || l == u's') {
      out += l;
      afterHour = false;
    } else if (l == u'n') {
      out += u'm';
    } else {
      out += c;
    }
  }
  return out;
}

bool TExcelOutput::KeepAsText(std::u16string_view value) {
  value = Trimmed(value);
  if (value.empty()) return false;
  if (!AllDigits(value))
    return IsExponentForm(value) || HasMoreDigitsThanANumber(value) || KeepAsText(GroupedDigits(value));
  return (value.size() >= 2 && value[0] == u'0') || value.size() > 11;
}

vv::TFileFormats TExcelOutput::FileFormat(std::u16string_view filename) {
  return EndsWithNoCase(filename, u".xlsx") ? vv::TFileFormats::Xlsx : vv::TFileFormats::Xls;
}

void TExcelOutput::Fill(vv::TExcelFile& file, TTransactionSpan tlist, const std::u16string& datePattern) {
  const vv::TDateFormats dates{datePattern};
  const TStrings& header = TParsedTransactionView::Header();
  for (size_t c = 0; c < header.size(); ++c) SetCell(file, 1, std::int32_t(c + 1), header[c], dates);
  TStrings values;  // reused for every transaction
  std::int32_t r = 2;
  for (size_t i = 0; i < tlist.size(); ++i) {
    TParsedTransactionView::Row(*tlist[i], true, values);
    // An empty text where the row has begun changes nothing: a new workbook has no cell there.
    bool begun = false;
    for (size_t c = 0; c < values.size(); ++c) {
      if (values[c].empty() && begun) continue;
      SetCell(file, r, std::int32_t(c + 1), values[c], dates);
      begun = begun || !values[c].empty();
    }
    ++r;
  }
}

bool TExcelOutput::Write(TTransactionSpan tlist, std::u16string_view filename, std::string& error) {
  vv::TMemoryStream image;
  try {
    CheckRowCount(tlist.size(), FileFormat(filename));
    std::shared_ptr<vv::TExcelFile> file = Factory()();
    file->NewFile(1);
    TParsedTransactionView::SetFormats(true);
    Fill(*file, tlist, DatePattern(TParsedTransactionView::CurrentFormats().Date));
    // Into memory first: a failing save never touches the target or leaves a file behind.
    file->Save(image, FileFormat(filename), u'\t');
  } catch (const std::bad_alloc&) {
    error = "Not enough memory to save the file";
    return false;
  } catch (const std::exception& e) {
    error = e.what();
    return false;
  }
  const vv::TBytes& bytes = image.Memory();
  return platform::WriteFileAtomic(
      filename, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), &error);
}

}  // namespace app
