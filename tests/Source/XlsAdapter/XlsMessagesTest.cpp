/*
 * Checks the adapter's message table: GetString returns stored texts exactly as they stand, and
 * ThrowExceptionArgs raises an exception whose code is the message number and whose text has its
 * placeholders filled from the arguments.
 */
#include "Source/XlsAdapter/XlsMessages.h"

#include <gtest/gtest.h>

#include "platform/Text.h"

namespace vv {
namespace {

using platform::N;

TEST(XlsMessagesTest, StoredTextsKeepStrayQuotesAndBlanks) {
  struct Case {
    int code;
    const char* text;
  } cases[] = {
      {0, "VereVad: Internal Error"},
      {4, "Error reading Excel records. File invalid"},
      {8, "Formula at Row {0}, column {1}  is not supported. Token Id: 0x{0:X2}"},
      {12, "Invalid OLE Stream operation on stream: \"{0}\""},
      {15, "Invalid String. Probably too long."},
      {29, "A section of the workbook is not loaded"},
      {33, "Invalid conditional format record."},
      {40, "Can't find Shared Formula"},
      {41, "To save this file, you must select a visible sheet"},
      {46, "Sheet"},
      {52, "Invalid password to open or create a file."},
      {60, "The string \"{0}\" is longer than the maximum allowed by Excel ({1} characters)\" "},
      {62, "The header or footer \"{0}\" is longer than the maximum allowed by Excel ({1} characters)\" "},
      {63, "The file is not on any on the formats supported by VereVad (Excel 2 or newer, pxl, text or xlsx).\" "},
      {65, "VereVad can't read the properties of this file.\" "},
      {72, "There are too many cell formats in this file. "},
      {79, "The format string is longer than 255 characters: \"{0}\"."},
      {80, "There are too many custom numeric formats in this file."},
      {83, "The stream you are trying to open is at the end, with no bytes left to read. Try setting "
           "Stream.Position = 0 before opening the stream."},
      {91, "The file has an invalid format."},
      {5, ""},
      {98, ""},
  };
  // Texts are compared byte for byte, so the double space, stray quotes and trailing blanks must
  // stay; codes 5 and 98 have no text and give an empty string.
  for (const auto& c : cases) EXPECT_EQ(N(XlsMessages::GetString(c.code)), c.text) << c.code;
}

TEST(XlsMessagesTest, ThrowExceptionExpandsArguments) {
  struct Case {
    int code;
    std::vector<TFormatArg> args;
    const char* message;
  } cases[] = {
      {49, {65537, 65536}, "Too many rows (65537): The maximum number of rows supported by this file format is 65536."},
      {3, {0x1234}, "Record with ID 0x1234 is invalid"},
      {8, {10, 3}, "Formula at Row 10, column 3  is not supported. Token Id: 0x0A"},
      {31, {u"Palette Color Index", 0, 55}, "The index \"Palette Color Index\" of the property \"0\" is not in the range 55-3}"},
      {72, {}, "There are too many cell formats in this file. "},
  };
  for (const auto& c : cases) {
    try {
      // In message 8 the placeholder {0:X2} reuses the first argument as two hex digits, so 10
      // gives 0A where {0} writes 10; a message with no placeholders, like 72, comes out
      // unchanged.
      XlsMessages::ThrowExceptionArgs(c.code, c.args);
      FAIL() << "no exception";
    } catch (const EVereVadXlsAdapterException& e) {
      EXPECT_EQ(e.ErrorCode(), c.code);
      EXPECT_EQ(N(e.Message()), c.message);
    }
  }
}

}  // namespace
}  // namespace vv
