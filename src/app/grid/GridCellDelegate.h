#pragma once

// How a CatalogGrid draws one cell: as usual, over a highlight when the find panel found it, with a
// small red triangle in the top right corner when the cell has a comment. Owned by its grid.

#include <QStyledItemDelegate>

namespace orvantis::app {

class CatalogGrid;

class GridCellDelegate final : public QStyledItemDelegate
{
  public:
    explicit GridCellDelegate(CatalogGrid* grid);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

  private:
    CatalogGrid* m_grid;
};

} // namespace orvantis::app
