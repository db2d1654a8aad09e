/*
 * Tests that GetParsedColumnAttributes sets width and right alignment only for exactly matching
 * column titles, and that a fresh TParsedColumnIndex marks every position as kNoColumn.
 */
#include "statement/ParsedTransactionColumnNames.h"

#include <gtest/gtest.h>

#include "platform/Text.h"

using namespace statement;

TEST(ColumnNames, AttributesByExactTitle) {
  struct Case { std::u16string_view title; int width; bool right; } cases[] = {
      {u"Row #", 5, true},     {u"Date", 7, false},          {u"Balance", 8, true},
      {u"Doc #", 4, false},    {u"Quantity of Shares", 10, true}, {u"Account #", 12, false},
      {u"Split 6", 10, true},  {u"DEBIT/CREDIT", 5, false},
  };
  for (const Case& c : cases) {
    // Width 99 matches no case, so each expected width shows that the lookup wrote it.
    TParsedColumnAttributes a = ParsedColumnAttributes(99, false);
    GetParsedColumnAttributes(c.title, a);
    EXPECT_EQ(a.Width, c.width) << platform::N(c.title);
    EXPECT_EQ(a.RightAligned, c.right) << platform::N(c.title);
  }
}

TEST(ColumnNames, UnknownTitleLeavesTheRecordAlone) {
  // Matching is exact, so a lower-case, trailing-blank, unlisted or empty title is left alone.
  for (std::u16string_view title : {u"row #", u"Row # ", u"Deposit", u"Withdrawal", u""}) {
    TParsedColumnAttributes a = ParsedColumnAttributes(42, true);
    GetParsedColumnAttributes(title, a);
    EXPECT_EQ(a.Width, 42) << platform::N(title);
    EXPECT_TRUE(a.RightAligned);
  }
}

TEST(ColumnNames, PositionsStartOutsideEveryLayout) {
  const TParsedColumnIndex fresh;
  // Walks every byte of the index from RowNumber onward, treating each one as a position.
  const uint8_t* p = &fresh.RowNumber;
  for (size_t i = 0; i < sizeof fresh; ++i) EXPECT_EQ(p[i], kNoColumn) << i;
}
