/*
 * Paints one grid cell in three layers: a highlight fill when the grid reports the index as
 * highlighted, then the standard item painting so text lies on top, then a small red triangle in
 * the top right corner when the model's CommentRole text is not empty.
 */
#include "grid/GridCellDelegate.h"

#include "grid/CatalogGrid.h"
#include "grid/CatalogTableModel.h"

#include <QPainter>

namespace orvantis::app {

GridCellDelegate::GridCellDelegate(CatalogGrid* grid) : QStyledItemDelegate(grid), m_grid(grid) {}

void GridCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (m_grid->IsHighlighted(index))
        painter->fillRect(option.rect, QColor(255, 236, 120));
    QStyledItemDelegate::paint(painter, option, index);
    if (index.data(CatalogTableModel::CommentRole).toString().isEmpty())
        return;
    constexpr int size = 6;
    const QRect r = option.rect;
    const QPoint corner[] = {{r.right() - size, r.top()}, {r.right(), r.top()}, {r.right(), r.top() + size}};
    // save and restore keep this pen, brush and render hint from leaking into the painting of
    // later cells.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->setPen(Qt::NoPen);
    painter->setBrush(Qt::red);
    painter->drawPolygon(corner, 3);
    painter->restore();
}

} // namespace orvantis::app
