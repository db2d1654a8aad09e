// OFX 1.02 SGML output of the statement model: class methods that append the lines of the
// signon block, of a bank, credit-card or investment statement with its transactions and
// ledger balance, of a security list and of the closing tag. The caller orders the blocks:
// AddOFXHeader, AddAccountTypeHeader, AddAccountHeader, one transaction call per
// transaction, AddAccountFooter, AddAccountTypeFooter, optionally OFXSecurities, AddOFXFooter.
// The options are process-wide and unguarded: use from one thread.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "statement/ParsedTransaction.h"

namespace statement {

class TOFXWriter {
 public:
  // Options. Target indexes select target-specific output once FillOFXVersions or
  // FillQFXVersions has named the targets; before that no target rule applies.
  static void SetOFXVersion(int index);
  static void SetQFXVersion(int index);
  // "Western" (the default) also reduces names and memos to ASCII.
  static void SetEncoding(std::u16string_view encoding);
  static void SetDefaultAccountType(std::u16string_view s);
  // An empty text restores "10000001".
  static void SetDefaultAccountID(std::u16string_view s);
  // An empty text restores "122000661".
  static void SetDefaultBankID(std::u16string_view s);
  static void SetDefaultCurrency(std::u16string_view s);
  // Always writes `currency` when `force` holds; sets the default currency either way.
  static void SetForceCurrency(bool force, std::u16string_view currency);
  static void SetBranchID(std::u16string_view s);
  // Writes the account's own BANKID instead of the default.
  static void SetKeepAsInSource(bool keep);
  static void SetCloseAllTags(bool close);
  static void SetNonNumericChecks(bool allow);
  static void SetSwitchPayeeDescription(bool value);
  static void SetAddDescriptionToPayee(bool value);
  // Fills an empty name or memo from the other.
  static void SetPayeeMemoDuplicate(bool value);
  // The memo is cut to `limit` characters whatever `value` says.
  static void SetLimitMemo(bool value, int limit);
  static void SetGenerateUniqueReference(bool value);
  static void SetDeterministicReference(bool value);
  static void MakeSplitTransactionsSeparate(bool value);
  static std::u16string GetDefaultCurrency();
  static std::u16string GetDefaultBankID();
  static std::u16string GetDefaultAccountID();
  static std::u16string GetDefaultAccountType();
  // Restores every option, the target indexes and the reference counter to their start values.
  static void ResetOptions();

  // Choice lists; the version lists also record where each target stands.
  static void FillOFXVersions(TStrings& list);
  static void FillQFXVersions(TStrings& list);
  static void FillOFXEncoding(TStrings& list);
  static void FillCurrencies(TStrings& list);

  // One line "<TAG>value" for a value that is not blank after trimming, closed with
  // "</TAG>" when `closeThisTag` or close-all-tags holds.
  static void AddOFXTag(TStrings& OFXLines, std::u16string_view OFXTag, std::u16string_view value,
                        bool closeThisTag = false);
  // AddOFXTag of the trimmed value without "<" and ">"; line breaks become blanks.
  static void TransactionItemToOFX(TStrings& OFXLines, std::u16string_view OFXType, std::u16string_view OFXValue);
  static std::u16string EscapeOFXString(std::u16string_view s);
  // With the "Western" encoding: 7-bit ASCII, one "?" per other character, control
  // characters as blanks. Unchanged with any other encoding.
  static std::u16string NormalizeASCII(std::u16string_view s);
  // The date by `format` (empty: date and time to the second and ".000") with the local
  // offset from UTC in brackets, as the target wants it; a date of 0 is now.
  static std::u16string OFXDateToStr(TDate d, std::u16string_view format = {});
  static std::u16string OFXDateToStrShort(TDate d);
  // "BUY" or "SELL" for actions starting so, else the trimmed upper-cased text.
  static std::u16string GetInvestmentAction(std::u16string_view RawAction);

  static void AddOFXHeader(TStrings& OFXLines, std::u16string_view INTUBID = {});
  static void AddOFXFooter(TStrings& OFXLines);
  static void AddAccountTypeHeader(TStrings& OFXLines, const TParsedAccount& A);
  static void AddAccountTypeFooter(TStrings& OFXLines, const TParsedAccount& A);
  static void AddAccountHeader(TStrings& OFXLines, const TParsedAccount& A);
  static void AddAccountFooter(TStrings& OFXLines, const TParsedAccount& A);
  // One STMTTRN; a split parent (with split-separate on) writes its non-zero parts instead.
  // Each part is given the parent's date, its category before the parent's payee and, when
  // it has none, a memo from the parent; the cleaned check number is stored back.
  static void AddTransaction(TStrings& OFXLines, TParsedTransaction& T);
  // A BUYMF or SELLMF; other actions go by the sign of the quantity, and none is written
  // for a zero quantity.
  static void AddInvestmentTransaction(TStrings& OFXLines, const TParsedTransaction& T);
  // One INVBANKTRAN around each STMTTRN AddTransaction writes for T; nothing for a zero amount.
  static void AddInvestmentBankTransaction(TStrings& OFXLines, TParsedTransaction& T);
  static void OFXSecurities(TStrings& OFXLines, const TSecurityList& LSecurities);

  // The statement kind the blocks of `A` are written as: 2 credit card, 4 investment, else bank.
  static uint8_t AccountKind(const TParsedAccount& A);
};

}  // namespace statement
