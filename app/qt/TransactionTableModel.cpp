/*
 * Serves the grid model's cells to a Qt table view. Row and column counts are cached by Refresh,
 * while each cell's text and alignment are read from the grid whenever the view asks. Refresh must
 * follow every change to the grid so the view takes the new counts or repaints.
 */
#include "app/qt/TransactionTableModel.h"

#include <exception>

namespace app::qt {

TTransactionTableModel::TTransactionTableModel(const TGrid& grid, QObject* parent)
    : QAbstractTableModel(parent), FGrid(grid) {}

int TTransactionTableModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : FRows; }

int TTransactionTableModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : FColumns; }

QVariant TTransactionTableModel::data(const QModelIndex& index, int role) const {
  // Checked against the cached counts, so a grid that changed before Refresh is not indexed past
  // them.
  if (!index.isValid() || index.row() >= FRows || index.column() >= FColumns) return {};
  if (role == Qt::TextAlignmentRole) {
    const bool right = FGrid.Columns[index.column()].HorzAlign == TTextAlign::Trailing;
    return QVariant::fromValue(Qt::Alignment((right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter));
  }
  if (role != Qt::DisplayRole) return {};
  try {
    return QString::fromStdU16String(FGrid.Cell(index.column(), index.row()));
  } catch (const std::exception&) {
    return {};  // painting must go on; the cell stays empty
  }
}

QVariant TTransactionTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole) return {};
  // Rows are numbered from 1: section 0 shows 1.
  if (orientation == Qt::Vertical) return section + 1;
  if (section < 0 || section >= FColumns) return {};
  return QString::fromStdU16String(FGrid.Columns[section].Header);
}

bool TTransactionTableModel::Refresh() {
  // A negative row count is taken as no rows.
  const int rows = FGrid.RowCount < 0 ? 0 : FGrid.RowCount;
  const int columns = static_cast<int>(FGrid.Columns.size());
  // With the same shape there is no reset, only dataChanged over every cell: 3 rows by 5 columns
  // marks index(0,0) to index(2,4).
  if (rows == FRows && columns == FColumns) {
    if (rows > 0 && columns > 0) emit dataChanged(index(0, 0), index(rows - 1, columns - 1));
    return false;
  }
  // Taken before FColumns is overwritten.
  const bool columnsChanged = columns != FColumns;
  beginResetModel();
  FRows = rows;
  FColumns = columns;
  endResetModel();
  return columnsChanged;
}

}  // namespace app::qt
