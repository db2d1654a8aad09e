/*
 * Turns message codes into text from three static tables and raises the engine's exceptions with
 * that text. Numbered core codes index an array of CoreMessageCount entries built once from the
 * sparse kCoreTexts list. TVvMessage and TCondFmtError values index plain arrays whose order
 * follows their enumerators. Each lookup hands a table and an index to LoadResStringTS or
 * LoadResStringArgs. The Throw methods build their text through the same GetString calls, so a
 * raised message reads like the looked-up one.
 */
#include "Source/Core/VvMessages.h"

#include <array>
#include <utility>

#include "Source/Core/Resources.h"

namespace vv {

namespace {

// Texts of the codes this engine raises or reads; the others stay empty.
constexpr TNumberedText kCoreTexts[] = {
    {0, u"VereVad: Internal Error."},
    {1, u"Invalid cell value: \"{0}\""},
    {2, u"There is no open file."},
    {3, u"Invalid row index: \"{0}\""},
    {4, u"Invalid column index: \"{0}\""},
    {5, u"Invalid value for parameter \"{0}\": {1} is not on the range {2} - {3}"},
    {6, u"Invalid value for parameter \"{0}\": {1} There are no elements in the list."},
    {9, u"Sheet does not exist: \"{0}\""},
    {10, u"Formula too long: \"{0}\"'"},
    {16, u"Table \"{0}\" doesn't exist.\""},
    {21, u"Formula must start with \"=\" or \"{{=\": \"{0}\""},
    {26, u"Invalid Cell: \"{0}\""},
    {28, u"Invalid range: \"{0}\". A valid range is for example A1:A2"},
    {58, u"Property \"RecalcMode\" can only be changed before opening any file."},
    {59, u"\"Workbook\" parameter cannot be null for this method."},
    {60, u"Error with the compression engine"},
    {99, u"End of stream reached with {0} bytes left to read"},
    {103, u"Invalid error code: \"{0}\"."},
    {153, u"The name cannot be empty."},
    {154, u"The name cannot have more than {0} characters."},
    {155, u"Style \"{0}\" doesn't exist."},
    {156, u"Named style \"{0}\" already exists."},
    {157, u"Style \"{0}\" is a built-in style and can't be renamed."},
    {158, u"Style \"{0}\" is a built-in style and can't be deleted."},
    {159,
     u"Style formats cannot be added with AddFormat. If you want to create a style, use SetStyle "
     u"instead. If you want to format a cell, set TVvFormat.IsStyle = false  and TVvFormat.Parent = "
     u"\"This Style\" before calling AddFormat."},
    {160,
     u"You can't replace a style format by a cell format or viceversa. When changing XF formats, you "
     u"need to replace them with formats of the same type."},
    {161,
     u"Cannot read property \"{0}\". The class contains a color of type \"{1}\" and the property "
     u"\"{0}\" is only valid when ColorType is of kind \"{2}\"."},
    {163,
     u"The value is invalid for TExcelColor.{0}. It must be a member of the enumeration, and not be "
     u"\"None\"."},
    {166, u"You can't use a themed color to define a theme color."},
    {179, u"Invalid xlsx file."},
    {181, u"Invalid zip file."},
    {184, u"Invalid local header in the zip file."},
    {201,
     u"Strict xlsx files don't support macros. You must save the file as xlsx (not xlsm), or set "
     u"ExcelFile.StrictXml = false."},
};

// The table is built from kCoreTexts on the first call and held in a function-local static, so
// later lookups reuse the same array. The highest listed code, 201, takes the last of the 202
// slots.
const std::array<const char16_t*, TVvMessages::CoreMessageCount>& CoreTable() {
  static const auto table = NumberedTable<TVvMessages::CoreMessageCount>(kCoreTexts);
  return table;
}

// The TVvMessage value is the index, so Custom = 0 through PM = 3 must keep this order.
constexpr const char16_t* kVvMessageTexts[] = {u"Custom", u"Series", u"AM", u"PM"};

// Position i holds the text of the TCondFmtError whose value is i, from None at 0 to
// ColorScaleColorCount at 13. A new enumerator needs its text inserted at the same position.
constexpr const char16_t* kCondFmtTexts[] = {
    u"No error was found.",
    u"There are no ranges.",
    u"There are no rules.",
    u"One range has a Top less than 0;",
    u"One range has bottom bigger than the maximum rows allowed in a sheet.",
    u"One range has the top bigger than the bottom.",
    u"One range has a Left less than 0;",
    u"One range has right bigger than the maximum columns allowed in a sheet.",
    u"One range has the left bigger than the right.",
    u"Priority must be bigger than 0.",
    (u"An iconset must have a list of values with a count of the number of icons -1. So if the "
     u"iconset has 3 icons, the values must be 2."),
    u"You can't specify an iconset of none. An iconset of none can only be used in custom icons.",
    u"A color scale must have at least 2 values.",
    u"The number of colors in the color scale must be the same as the number of values.",
};

}  // namespace

std::u16string TVvMessages::GetString(std::int32_t code) {
  return LoadResStringTS({CoreTable(), code});
}

// The arguments replace the placeholders of the stored core text. The variadic GetString and
// ThrowException templates pack their arguments into the TFormatArgs used here.
std::u16string TVvMessages::GetStringArgs(std::int32_t code, TFormatArgs args) {
  return LoadResStringArgs({CoreTable(), code}, args);
}

std::u16string TVvMessages::GetString(TVvMessage message) {
  return LoadResStringTS({kVvMessageTexts, static_cast<std::int32_t>(message)});
}

std::u16string TVvMessages::GetString(TCondFmtError error) {
  return LoadResStringTS({kCondFmtTexts, static_cast<std::int32_t>(error)});
}

// The code travels with the exception as well as inside its text. The TCondFmtError form below
// differs: it raises EVereVadException with the text only.
void TVvMessages::ThrowExceptionArgs(std::int32_t code, TFormatArgs args) {
  throw EVereVadCoreException(GetStringArgs(code, args), code);
}

void TVvMessages::ThrowException(TCondFmtError error) { throw EVereVadException(GetString(error)); }

}  // namespace vv
