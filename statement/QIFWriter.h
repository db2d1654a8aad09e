// QIF output of the statement model: the header of an account, an account list and the
// record of one transaction with its split lines, each for a QIF target (the program that
// imports the file), which chooses the date format, the account block and the cleared flag.
// Every operation fills a list the caller gives and returns it; the caller assembles the file.
// The output does not depend on the culture: separators are written literally.
// The options are process-wide and unguarded: use from one thread.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "statement/ParsedTransaction.h"

namespace statement {

// Target codes: positions in the target list.
enum TQIFTarget : uint8_t {
  kQIFQuicken2018 = 0,
  kQIFQuicken2017 = 1,
  kQIFQuicken2015_16 = 2,
  kQIFQuicken2014 = 3,
  kQIFMSMoney = 4,
  kQIFNetSuite = 5,
  kQIFMYOB = 6,
  kQIFReckon = 7,
  kQIFYNAB = 8,
  kQIFQuicken2007Mac = 9,
  kQIFAccountEdge = 10,
  kQIFOldMSMoneyNonUS = 11,
  kQIFQuickenFrench2015_16 = 12,
  kQIFQuickenFrenchBefore2015_16 = 13,
};

class TQIFWriter {
 public:
  // Date format of the targets that have none of their own ("MM/DD'YYYY" at start).
  static void SetDateFormat(std::u16string_view s);
  // Payee and memo cut to 64 characters instead of 255.
  static void SetLimitMemo(bool value);
  // Category cut to 32 characters instead of 255.
  static void SetLimitCategory(bool value);
  // A transaction without check number writes its Reference in the N line.
  static void SetPassTransactionID(bool value);
  // Stored for the settings; no output reads them.
  static void SetBuyChangeToReinvDiv(bool value);
  static void SetDuplicatePayeeMemo(bool value);
  static void SetUseMemoForPayee(bool value);
  // Restores every option to its start value.
  static void ResetOptions();

  // The target names in code order; `list`, when given, receives a copy.
  static const TStrings& AddQIFTargets(TStrings* list = nullptr);
  // "MM/DD'YYYY", "DD/MM/YYYY" or "DD/MM/YY" for targets with a date format of their own, else "".
  static std::u16string OutputDateFormatForTarget(uint8_t QIFTarget);
  // The trimmed upper-cased action; "BUY" / "SELL" for actions starting so, except "BUYX" / "SELLX".
  static std::u16string GetInvestmentAction(std::u16string_view RawAction);
  // "*" -> "-", "!" -> ".", "'" -> " ".
  static std::u16string Cleanup(std::u16string_view s);
  // "Bank", "CCard", "Cash", "Invst", "Oth A" or "Oth L" for an account type text.
  static std::u16string QIFAccountType(std::u16string_view RawAccountType, std::u16string_view DefaultAccountType);
  // One line, type and value, for a value that is not empty; line breaks become blanks.
  static void TransactionItemToQIF(TStrings& QIFLines, std::u16string_view QIFType, std::u16string_view QIFValue);

  // Replaces QIFLines by "!Type:" and the account's type; appends an "!ACCOUNT" block to
  // AccountLines for the targets that want one.
  static TStrings& QIFAccountInfo(const TParsedAccount& A, TStrings& QIFLines, TStrings& AccountLines,
                                  std::u16string_view DefaultAccountType, std::u16string_view DefaultAccountLabel,
                                  uint8_t QIFTarget);
  // Puts an AutoSwitch account list before the lines already in QIFLines; null entries are skipped.
  static TStrings& QIFAccountListInfo(const std::vector<TParsedAccount*>& AccList, TStrings& QIFLines,
                                      std::u16string_view DefaultAccountType, std::u16string_view DefaultAccountLabel);
  // Replaces QIFLines by the record of `T`, ended by "^". Amounts use "," or "." as the
  // decimal separator as `QIFDecimalComma` says. The Reference loses its "+" signs (stored back).
  static TStrings& TransactionToQIF(TParsedTransaction& T, TStrings& QIFLines, bool QIFDecimalComma,
                                    int AmountDecimals, int SharesDecimals, bool AlwaysMarkCleared,
                                    uint8_t QIFTarget);
};

}  // namespace statement
