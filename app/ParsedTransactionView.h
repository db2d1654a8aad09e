// Transactions as rows of texts for the output targets: the regular layout (the grid's
// columns) and the fixed layouts of other programs' CSV imports.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "statement/ParsedTransaction.h"

namespace app {

using statement::TParsedTransaction;
using TStrings = std::vector<std::u16string>;

// Format texts: a date pattern and number patterns.
struct TColumnFormats {
  std::u16string Date;
  std::u16string Amount;
  std::u16string Price;
  std::u16string Quantity;
};

class TParsedTransactionView {
 public:
  // Appends the 26 regular titles to `list`, recording each column's position.
  static void PopulateRegularColumns(TStrings& list);
  // The regular header, built on the first call.
  static const TStrings& Header();
  static int ColumnCount();
  // `existingRow` cleared and filled with the values of the regular columns in the current
  // formats (the output set when `output`, else the view set).
  static TStrings& Row(const TParsedTransaction& T, bool output, TStrings& existingRow);
  static TStrings Row(const TParsedTransaction& T, bool output);
  // Regular column N in the current formats; Name is the mapped payee.
  static std::u16string ColumnValue(const TParsedTransaction& T, int N);
  // Regular column N in the given formats; Name is the mapped payee when `mappedPayee`,
  // else the payee. A number no column holds gives an empty text.
  static std::u16string FormatColumn(const TParsedTransaction& T, int N, const TColumnFormats& formats,
                                     bool mappedPayee);
  // False for the regular columns that hold numbers and dates; true for those holding text.
  static bool IsTextColumn(int N);
  // FormatColumn appended to `out`.
  static void AppendColumn(const TParsedTransaction& T, int N, const TColumnFormats& formats, bool mappedPayee,
                           std::u16string& out);

  static void SetFormats(bool output);
  static const TColumnFormats& CurrentFormats();
  static void SetViewDateFormat(std::u16string_view s);
  static void SetViewAmountFormat(std::u16string_view s);
  static void SetViewPriceFormat(std::u16string_view s);
  static void SetViewQuantityFormat(std::u16string_view s);
  static void SetOutputDateFormat(std::u16string_view s);
  static void SetOutputAmountFormat(std::u16string_view s);
  static void SetOutputPriceFormat(std::u16string_view s);
  static void SetOutputQuantityFormat(std::u16string_view s);
  // Both sets back to their initial formats and the view set current.
  static void ResetFormats();

  static TStrings MintHeader();
  static TStrings QBHeader();
  static TStrings XeroHeader();
  static TStrings POSHHeader();
  static TStrings MintRow(const TParsedTransaction& T);
  static TStrings QBRow(const TParsedTransaction& T);
  static TStrings XeroRow(const TParsedTransaction& T);
  static TStrings POSHRow(const TParsedTransaction& T);
  // The titles of right-aligned columns.
  static const TStrings& RightColumns();

  // The trimmed mapped payee, else the trimmed memo, else the category.
  static std::u16string DisplayName(const TParsedTransaction& T);
};

}  // namespace app
