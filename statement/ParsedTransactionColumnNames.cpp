/*
 * Supplies the transaction grid's width and right-alignment for each column title from a fixed
 * table, plus one process-wide record of column positions. GetParsedColumnAttributes scans the
 * table for an exact title and fills the caller's record through ParsedColumnAttributes.
 * ParsedColumnIndex returns the same object on every call, so what one caller writes, every other
 * caller reads.
 */
#include "statement/ParsedTransactionColumnNames.h"

namespace statement {

namespace {

struct TAttributeRow {
  std::u16string_view title;
  int width;
  bool right;
};

// Deposit and Withdrawal have no row, so a lookup for them leaves the caller's attributes
// unchanged. A found title takes its row as it stands: colPrice gives width 6, right-aligned.
const TAttributeRow kAttributes[] = {
    {colRowNumber, 5, true},       {colDate, 7, false},          {colAmount, 7, true},
    {colDebit, 7, true},           {colCredit, 7, true},         {colName, 11, false},
    {colNameType, 11, false},      {colMemo, 12, false},         {colNotes, 12, false},
    {colDescription, 12, false},   {colDocNumber, 4, false},     {colBalance, 8, true},
    {colUniqueTransID, 8, false},  {colAddress, 10, false},      {colCategory, 6, false},
    {colCleared, 4, false},        {colReimburse, 4, false},     {colInvestmentAction, 4, false},
    {colSecurityID, 4, false},     {colSecurityName, 4, false},  {colTicker, 4, false},
    {colPrice, 6, true},           {colQuantity, 10, true},      {colCommission, 10, true},
    {colInitiated, 6, false},      {colSettleDate, 6, false},    {colTradeDate, 6, false},
    {colCurrency, 7, false},       {colBankID, 6, false},        {colDebitCredit, 5, false},
    {colAccountName, 12, false},   {colAccountType, 12, false},  {colAccountNumber, 12, false},
    {colSplit1, 10, true},         {colSplit2, 10, true},        {colSplit3, 10, true},
    {colSplit4, 10, true},         {colSplit5, 10, true},        {colSplit6, 10, true},
};

}  // namespace

TParsedColumnIndex& ParsedColumnIndex() {
  // Built once on first call with every field at kNoColumn; returning a reference makes writes
  // persist for all later callers.
  static TParsedColumnIndex index;
  return index;
}

TParsedColumnAttributes ParsedColumnAttributes(int width, bool rightAligned) {
  TParsedColumnAttributes a;
  a.Width = width;
  a.RightAligned = rightAligned;
  return a;
}

void GetParsedColumnAttributes(std::u16string_view title, TParsedColumnAttributes& attributes) {
  // A linear scan comparing text contents, stopping at the first matching row.
  for (const TAttributeRow& row : kAttributes)
    if (row.title == title) {
      attributes = ParsedColumnAttributes(row.width, row.right);
      return;
    }
}

}  // namespace statement
