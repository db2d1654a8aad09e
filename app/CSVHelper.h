// The output targets and the CSV and clipboard writer.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "statement/ParsedTransaction.h"

namespace app {

using statement::TParsedTransaction;
using TTransactionList = std::vector<TParsedTransaction*>;

// The transactions a target is written from, in order: a view of a list of pointers, or of the
// owners the window keeps, so that a save of a large statement needs no second list.
class TTransactionSpan {
 public:
  TTransactionSpan(const TTransactionList& list) : FList(list.data()), FSize(list.size()) {}
  TTransactionSpan(const std::vector<std::unique_ptr<TParsedTransaction>>& owners)
      : FOwners(owners.data()), FSize(owners.size()) {}

  size_t size() const { return FSize; }
  bool empty() const { return FSize == 0; }
  TParsedTransaction* operator[](size_t i) const { return FOwners ? FOwners[i].get() : FList[i]; }

 private:
  TParsedTransaction* const* FList = nullptr;
  const std::unique_ptr<TParsedTransaction>* FOwners = nullptr;
  size_t FSize = 0;
};

class TCSVHelper {
 public:
  // Builds the target list on the first call and copies its texts into `list` when given.
  static void FillCSVTargets(std::vector<std::u16string>* list);
  // Writes the target, tells the user the outcome and opens a written file when asked.
  static bool SaveCSV(uint8_t CSVTarget, TTransactionSpan list, std::u16string_view aFileName,
                      bool OpenAfterSave);
  // Writes the target's layout to the file in `codePage` (or to the clipboard); false on
  // any failure, which leaves an existing file as it was.
  static bool CreateCSV(uint8_t CSVTarget, TTransactionSpan tlist, std::u16string_view filename,
                        int codePage);
  static bool CreateExcel(uint8_t CSVTarget, TTransactionSpan tlist, std::u16string_view filename);
  // The extension the Convert command proposes and forces for a target.
  static std::u16string TargetExtension(int CSVTarget);
  // The system's reason for the last failure of CreateCSV, for logs.
  static const std::string& LastError();
  // Tells the user that the target could not be written for want of memory; false.
  static bool OutOfMemory(uint8_t CSVTarget);

  // Each target's index in the list, set by FillCSVTargets.
  static int RegularCSV;
  static int XLSXExcel;
  static int XLSExcel;
  static int QuickbooksOnline;
  static int Xero;
  static int QuickenMint;
  static int POSH;
  static int Clipboard;
};

}  // namespace app
