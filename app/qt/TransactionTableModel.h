// The transaction grid's table model: every cell is asked of the grid model when the view
// paints it; nothing is copied.
#pragma once
#include <QAbstractTableModel>

#include "app/ui_controls.h"

namespace app::qt {

class TTransactionTableModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  explicit TTransactionTableModel(const TGrid& grid, QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

  // Takes over the grid's row count and columns and has the view ask for its cells again.
  // True when the columns changed (their widths are then the view's to set).
  bool Refresh();

 private:
  const TGrid& FGrid;
  int FRows = 0;
  int FColumns = 0;
};

}  // namespace app::qt
