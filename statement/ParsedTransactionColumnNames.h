// Column titles shared by the transaction grid and the output layouts, the position of each
// layout column in the current layout, and the grid's display attributes per title.
#pragma once
#include <cstdint>
#include <string_view>

namespace statement {

inline constexpr std::u16string_view colRowNumber = u"Row #";
inline constexpr std::u16string_view colDate = u"Date";
inline constexpr std::u16string_view colSettleDate = u"Settle Date";
inline constexpr std::u16string_view colTradeDate = u"Trade Date";
inline constexpr std::u16string_view colInitiated = u"Initiated";
inline constexpr std::u16string_view colName = u"Name";
inline constexpr std::u16string_view colNameType = u"Name Type";
inline constexpr std::u16string_view colMemo = u"Memo";
inline constexpr std::u16string_view colDescription = u"Description";
inline constexpr std::u16string_view colNotes = u"Notes";
inline constexpr std::u16string_view colAmount = u"Amount";
inline constexpr std::u16string_view colDebit = u"Debit";
inline constexpr std::u16string_view colCredit = u"Credit";
inline constexpr std::u16string_view colDeposit = u"Deposit";
inline constexpr std::u16string_view colWithdrawal = u"Withdrawal";
inline constexpr std::u16string_view colBalance = u"Balance";
inline constexpr std::u16string_view colCurrency = u"Currency";
inline constexpr std::u16string_view colDocNumber = u"Doc #";
inline constexpr std::u16string_view colUniqueTransID = u"Unique Trans. ID";
inline constexpr std::u16string_view colDebitCredit = u"DEBIT/CREDIT";
inline constexpr std::u16string_view colBankID = u"Bank ID";
inline constexpr std::u16string_view colAccountNumber = u"Account #";
inline constexpr std::u16string_view colAccountType = u"Account Type";
inline constexpr std::u16string_view colAccountName = u"Account Name";
inline constexpr std::u16string_view colCleared = u"Cleared";
inline constexpr std::u16string_view colAddress = u"Address";
inline constexpr std::u16string_view colCategory = u"Category";
inline constexpr std::u16string_view colReimburse = u"Reimburse";
inline constexpr std::u16string_view colInvestmentAction = u"Investment Action";
inline constexpr std::u16string_view colSecurityID = u"Security ID";
inline constexpr std::u16string_view colSecurityName = u"Security Name";
inline constexpr std::u16string_view colTicker = u"Ticker";
inline constexpr std::u16string_view colPrice = u"Price";
inline constexpr std::u16string_view colQuantity = u"Quantity of Shares";
inline constexpr std::u16string_view colCommission = u"Commission";
inline constexpr std::u16string_view colSplit1 = u"Split 1";
inline constexpr std::u16string_view colSplit2 = u"Split 2";
inline constexpr std::u16string_view colSplit3 = u"Split 3";
inline constexpr std::u16string_view colSplit4 = u"Split 4";
inline constexpr std::u16string_view colSplit5 = u"Split 5";
inline constexpr std::u16string_view colSplit6 = u"Split 6";

// "Not in the current layout": never equals a column number.
inline constexpr uint8_t kNoColumn = 255;

// Index of each layout column in the current layout; kNoColumn when absent.
struct TParsedColumnIndex {
  uint8_t RowNumber = kNoColumn;
  uint8_t Date = kNoColumn;
  uint8_t Amount = kNoColumn;
  uint8_t Deposit = kNoColumn;
  uint8_t Withdrawal = kNoColumn;
  uint8_t Name = kNoColumn;
  uint8_t Memo = kNoColumn;
  uint8_t DocNumber = kNoColumn;
  uint8_t Currency = kNoColumn;
  uint8_t UniqueTransID = kNoColumn;
  uint8_t InvestmentAction = kNoColumn;
  uint8_t SecurityID = kNoColumn;
  uint8_t SecurityName = kNoColumn;
  uint8_t Ticker = kNoColumn;
  uint8_t Price = kNoColumn;
  uint8_t Quantity = kNoColumn;
  uint8_t Commission = kNoColumn;
  uint8_t DebitCredit = kNoColumn;
  uint8_t BankID = kNoColumn;
  uint8_t AccountNumber = kNoColumn;
  uint8_t AccountType = kNoColumn;
  uint8_t Balance = kNoColumn;
  uint8_t Initiated = kNoColumn;
  uint8_t SettleDate = kNoColumn;
  uint8_t TradeDate = kNoColumn;
};

// The process-wide positions, written by the layout builders and read by the value functions.
TParsedColumnIndex& ParsedColumnIndex();

struct TParsedColumnAttributes {
  bool RightAligned = false;
  int Width = 0;  // in characters
};

TParsedColumnAttributes ParsedColumnAttributes(int width, bool rightAligned);

// Overwrites `attributes` with the row of the exact (case-sensitive) title; leaves it as it
// was when the table has no such title.
void GetParsedColumnAttributes(std::u16string_view title, TParsedColumnAttributes& attributes);

}  // namespace statement
