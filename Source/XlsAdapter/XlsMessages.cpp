/*
 * Holds the message texts of the BIFF8 adapter and expands them into strings or exceptions. The
 * sparse list of numbered texts is spread once into a table of MessageCount slots indexed by code.
 * Every lookup, formatting call and throw goes through that one table and the core resource
 * loader.
 */
#include "Source/XlsAdapter/XlsMessages.h"

#include <array>

#include "Source/Core/Resources.h"

namespace vv {

namespace {

// Texts of the codes this engine raises or reads; the others stay empty.
constexpr TNumberedText kAdapterTexts[] = {
    {0, u"VereVad: Internal Error"},
    {1, u"Too many entries for this kind of record ({0} out of a maximum of {1})"},
    {2, u"Trying to add more than one CONTINUE record to the same record"},
    {3, u"Record with ID 0x{0:X} is invalid"},
    {4, u"Error reading Excel records. File invalid"},
    {7, u"The file format is not xls 2 or up."},
    {8, u"Formula at Row {0}, column {1}  is not supported. Token Id: 0x{0:X2}"},
    {12, u"Invalid OLE Stream operation on stream: \"{0}\""},
    {13, u"End of stream reached with {0} bytes left to read"},
    {14, u"Error reading record"},
    {15, u"Invalid String. Probably too long."},
    {16, u"File is saved on an old and unsupported Excel version."},
    {29, u"A section of the workbook is not loaded"},
    {31, u"The index \"{0}\" of the property \"{1}\" is not in the range {2}-{3}"},
    {33, u"Invalid conditional format record."},
    {34, u"Sheet number \"{0}\" invalid. Must be between {1} and {2}"},
    {35, u"Sheet name already exists: \"{0}\""},
    {37, u"Invalid Row ({0})"},
    {38, u"Invalid Column ({0})"},
    {40, u"Can't find Shared Formula"},
    {41, u"To save this file, you must select a visible sheet"},
    {42, u"There are not visible sheets on the file"},
    {46, u"Sheet"},
    {47, u"Can't delete sheets on files containing macros."},
    {48, u"Can't rename a sheet code name on files containing macros."},
    {49, u"Too many rows ({0}): The maximum number of rows supported by this file format is {1}."},
    {50,
     u"Too many columns ({0}): The maximum number of columns supported by this file format is {1}."},
    {52, u"Invalid password to open or create a file."},
    {53, u"Password is too long. It must be less than 16 characters."},
    {54, u"This encryption method is not currently supported by VereVad."},
    {60,
     u"The string \"{0}\" is longer than the maximum allowed by Excel ({1} characters)\" "},
    {62,
     u"The header or footer \"{0}\" is longer than the maximum allowed by Excel ({1} characters)\" "},
    {63,
     u"The file is not on any on the formats supported by VereVad (Excel 2 or newer, pxl, text or "
     u"xlsx).\" "},
    {65, u"VereVad can't read the properties of this file.\" "},
    {72, u"There are too many cell formats in this file. "},
    {79, u"The format string is longer than 255 characters: \"{0}\"."},
    {80, u"There are too many custom numeric formats in this file."},
    {82, u"The file has zero bytes."},
    {83,
     u"The stream you are trying to open is at the end, with no bytes left to read. Try setting "
     u"Stream.Position = 0 before opening the stream."},
    {84,
     u"If you specify a Gradient pattern style, then you need to ensure Pattern.Gradient property is "
     u"not null."},
    {88, u"Sheet \"{0}\" has already been processed and can't be read again."},
    {91, u"The file has an invalid format."},
};

// The table is built on the first call only. A function-local static is initialised once, even
// when threads call concurrently, and is then shared by every lookup.
const std::array<const char16_t*, XlsMessages::MessageCount>& AdapterTable() {
  // Codes not listed in kAdapterTexts get no text of their own in the spread table.
  static const auto table = NumberedTable<XlsMessages::MessageCount>(kAdapterTexts);
  return table;
}

}  // namespace

std::u16string XlsMessages::GetString(std::int32_t code) {
  // The table and the code are passed together, so the core loader resolves the code against this
  // adapter's texts rather than the core ones.
  return LoadResStringTS({AdapterTable(), code});
}

std::u16string XlsMessages::GetStringArgs(std::int32_t code, TFormatArgs args) {
  // Placeholders such as {0} and {1} are filled from args in order. A format such as {0:X} applies
  // to the value of that argument.
  return LoadResStringArgs({AdapterTable(), code}, args);
}

void XlsMessages::ThrowExceptionArgs(std::int32_t code, TFormatArgs args) {
  // The exception keeps the numeric code next to the expanded text, so callers can test
  // ErrorCode() instead of parsing the message.
  throw EVereVadXlsAdapterException(GetStringArgs(code, args), code);
}

}  // namespace vv
