/*
 * Checks the message catalog and its companions. GetString looks up a text by code and, when given
 * arguments, fills the numbered placeholders. ThrowException builds the same text into an
 * exception: EVereVadCoreException with the code for core messages, but only the base
 * EVereVadException for conditional-format errors. Further tables name time markers, parameters,
 * formula tokens and formula error values, and the trace test shows notes reaching the error event
 * only while tracing is on. Texts are narrowed with N before comparing.
 */
#include "Source/Core/VvMessages.h"

#include <gtest/gtest.h>

#include "Source/Core/FormulaMessages.h"
#include "Source/Core/VereVadTrace.h"
#include "Source/Core/VvParam.h"
#include "platform/Text.h"

namespace vv {
namespace {

using platform::N;

TEST(VvMessagesTest, StoredTextsStayExactWithoutArguments) {
  struct Case {
    int code;
    const char* text;
  } cases[] = {
      {0, "VereVad: Internal Error."},
      {2, "There is no open file."},
      {6, "Invalid value for parameter \"{0}\": {1} There are no elements in the list."},
      {10, "Formula too long: \"{0}\"'"},
      {16, "Table \"{0}\" doesn't exist.\""},
      {21, "Formula must start with \"=\" or \"{{=\": \"{0}\""},
      {59, "\"Workbook\" parameter cannot be null for this method."},
      {60, "Error with the compression engine"},
      {154, "The name cannot have more than {0} characters."},
      {159, "Style formats cannot be added with AddFormat. If you want to create a style, use SetStyle "
            "instead. If you want to format a cell, set TVvFormat.IsStyle = false  and TVvFormat.Parent = "
            "\"This Style\" before calling AddFormat."},
      {160, "You can't replace a style format by a cell format or viceversa. When changing XF formats, you "
            "need to replace them with formats of the same type."},
      {166, "You can't use a themed color to define a theme color."},
      {179, "Invalid xlsx file."},
      {201, "Strict xlsx files don't support macros. You must save the file as xlsx (not xlsm), or set "
            "ExcelFile.StrictXml = false."},
      {7, ""},     // a code of another facility
      {202, ""},   // outside the table
      {-1, ""},
  };
  // Without arguments the stored text comes back verbatim, placeholders and doubled braces
  // included; an unknown code gives empty text.
  for (const auto& c : cases) EXPECT_EQ(N(TVvMessages::GetString(c.code)), c.text) << c.code;
}

TEST(VvMessagesTest, ArgumentsExpandPlaceholders) {
  // Arguments fill {0}, {1} and so on in order, and integers print in plain decimal.
  EXPECT_EQ(N(TVvMessages::GetString(5, u"Date", 3000000, -657435, 2958466)),
            "Invalid value for parameter \"Date\": 3000000 is not on the range -657435 - 2958466");
  EXPECT_EQ(N(TVvMessages::GetString(3, 0)), "Invalid row index: \"0\"");
  // With an argument the doubled brace loses one "{" and the rest is literal.
  EXPECT_EQ(N(TVvMessages::GetString(21, u"x")), "Formula must start with \"=\" or \"{=\": \"{0}\"");
}

TEST(VvMessagesTest, ThrowExceptionRaisesCoreExceptionWithCode) {
  try {
    // The message is reachable both through Message() and through the standard what().
    TVvMessages::ThrowException(9, u"Sheet7");
    FAIL() << "no exception";
  } catch (const EVereVadCoreException& e) {
    EXPECT_EQ(e.ErrorCode(), 9);
    EXPECT_EQ(N(e.Message()), "Sheet does not exist: \"Sheet7\"");
    EXPECT_STREQ(e.what(), "Sheet does not exist: \"Sheet7\"");
  }
  try {
    TVvMessages::ThrowException(2);
    FAIL() << "no exception";
  } catch (const EVereVadException& e) {  // callers catch the family's base
    EXPECT_EQ(N(e.Message()), "There is no open file.");
  }
}

TEST(VvMessagesTest, SideTables) {
  EXPECT_EQ(N(TVvMessages::GetString(TVvMessage::AM)), "AM");
  EXPECT_EQ(N(TVvMessages::GetString(TVvMessage::PM)), "PM");
  EXPECT_EQ(N(TVvMessages::GetString(TVvMessage::Custom)), "Custom");
  EXPECT_EQ(N(TVvMessages::GetString(TCondFmtError::None)), "No error was found.");
  EXPECT_EQ(N(TVvMessages::GetString(TCondFmtError::ColorScaleColorCount)),
            "The number of colors in the color scale must be the same as the number of values.");
  try {
    // The core handler comes first, so a core exception would be caught there and fail; reaching
    // the base handler proves the error belongs only to the wider family.
    TVvMessages::ThrowException(TCondFmtError::TopLessThanZero);
    FAIL() << "no exception";
  } catch (const EVereVadCoreException&) {
    FAIL() << "conditional-format errors are not core messages";
  } catch (const EVereVadException& e) {
    EXPECT_EQ(N(e.Message()), "One range has a Top less than 0;");
  }
  EXPECT_EQ(N(TVvParamRTTI(TVvParam::ActiveSheet)), "ActiveSheet");
  EXPECT_EQ(N(TVvParamRTTI(TVvParam::FormatIndex)), "FormatIndex");
  EXPECT_EQ(N(TVvParamRTTI(TVvParam::Position)), "Position");
  // A value outside the enumeration is named as empty text.
  EXPECT_EQ(N(TVvParamRTTI(static_cast<TVvParam>(27))), "");
}

TEST(FormulaMessagesTest, TokenAndErrorTexts) {
  EXPECT_EQ(N(TFormulaMessages::TokenString(8)), " ");  // the empty resource becomes a blank
  EXPECT_EQ(TFormulaMessages::TokenChar(1), u'T');
  EXPECT_EQ(N(TFormulaMessages::TokenString(TFormulaToken::fmTableText)), "TABLE");
  EXPECT_EQ(N(TFormulaMessages::TokenString(34)), "<>");
  EXPECT_EQ(N(TFormulaMessages::TokenString(38)), "]");
  // Token indexes stop at 38; one past throws std::out_of_range instead of returning empty text.
  EXPECT_THROW(TFormulaMessages::TokenString(39), std::out_of_range);
  EXPECT_EQ(N(VvboolToStr(true)), "TRUE");

  // Gaps in the error table hold empty text, and index 44 is past its end.
  EXPECT_EQ(N(TFormulaMessages::ErrString(5)), "");
  EXPECT_EQ(N(TFormulaMessages::ErrString(0x2B)), "#GETTING_DATA");
  EXPECT_EQ(N(TFormulaMessages::ErrString(TVvFormulaErrorValue::ErrDiv0)), "#DIV/0!");
  EXPECT_THROW(TFormulaMessages::ErrString(44), std::out_of_range);

  int errorCodes = 0;
  // Every byte value is tried: the check must accept exactly the codes below 44 whose text is not
  // empty, and there are 8 of them.
  for (int code = 0; code < 256; ++code) {
    bool known = TVvFormulaErrorValueRTTI(static_cast<std::uint8_t>(code));
    EXPECT_EQ(known, code < 44 && !TFormulaMessages::ErrString(code).empty()) << code;
    errorCodes += known;
  }
  EXPECT_EQ(errorCodes, 8);
}

TEST(FormulaMessagesTest, StringToErrCodeIsCaseSensitive) {
  // The second argument chooses how failure is handled: false maps an unknown text to ErrNA, and
  // true throws code 103. Matching is exact, so "#ref!" is unknown.
  EXPECT_EQ(TFormulaMessages::StringToErrCode(u"#REF!", false), TVvFormulaErrorValue::ErrRef);
  EXPECT_EQ(TFormulaMessages::StringToErrCode(u"#NULL!", true), TVvFormulaErrorValue::ErrNull);
  EXPECT_EQ(TFormulaMessages::StringToErrCode(u"#ref!", false), TVvFormulaErrorValue::ErrNA);
  try {
    TFormulaMessages::StringToErrCode(u"#ref!", true);
    FAIL() << "no exception";
  } catch (const EVereVadCoreException& e) {
    EXPECT_EQ(e.ErrorCode(), 103);
    EXPECT_EQ(N(e.Message()), "Invalid error code: \"#ref!\".");
  }
}

TEST(VereVadTraceTest, NotesReachTheEventOnlyWhenTracingIsOn) {
  // The handler and the tracing flag are global, so the test restores both at its end for later
  // tests.
  int calls = 0;
  TVereVadTrace::SetOnError([&](const TVereVadErrorInfo& note) {
    ++calls;
    EXPECT_EQ(note.Kind(), 0x602);
  });
  // A handler alone does not count as listening while tracing is off, and Write drops the note.
  EXPECT_FALSE(TVereVadTrace::Get_HasListeners());
  TVereVadTrace::Write(std::make_unique<TRecoveryInvalidFormat>(u"m", u"place", u"0.0.0"));
  EXPECT_EQ(calls, 0);
  TVereVadTrace::SetTracing(true);
  // With tracing on, the note reaches the handler exactly once.
  TVereVadTrace::Write(std::make_unique<TRecoveryInvalidFormat>(u"m", u"place", u"0.0.0"));
  EXPECT_EQ(calls, 1);
  TVereVadTrace::SetTracing(false);
  TVereVadTrace::SetOnError(nullptr);
}

}  // namespace
}  // namespace vv
