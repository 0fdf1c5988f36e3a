#include "grid/CatalogGrid.h"
#include "grid/CatalogTableModel.h"
#include "grid/GridStrip.h"

#include <QResizeEvent>
#include <QScrollBar>
#include <algorithm>

namespace orvantis::app {

void CatalogGrid::FitColumnWidths(int fittedCol)
{
    m_fittedColumn = fittedCol; // an even spread asked for replaces an earlier fitted column
    SpreadColumns();
}

void CatalogGrid::SpreadColumns()
{
    if (m_model == nullptr)
        return;
    const int dataColumns = m_model->Table().ColCount() - 1;
    if (dataColumns < 1)
        return;
    // The client width is taken without the vertical scroll bar exactly when the rows need one;
    // right after a reset the bar may still show (or not yet show) for the previous table.
    const QRect inside = contentsRect();
    int client = inside.width();
    const QScrollBar* bar = verticalScrollBar();
    const qint64 rowsHeight = static_cast<qint64>(m_model->rowCount()) * m_rowHeight;
    if (verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOn ||
        (verticalScrollBarPolicy() == Qt::ScrollBarAsNeeded && rowsHeight > inside.height() - m_headerHeight))
        client -= style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, bar);
    const int width = std::max(1, (client - RowNumberWidthHint()) / dataColumns);
    m_widths.Reset(dataColumns, width);
    if (m_fittedColumn >= 1 && m_fittedColumn <= dataColumns) {
        const int fittedCol = m_fittedColumn - 1;
        ResizeColumnToContents(fittedCol);
        const int fitted = m_widths.Width(fittedCol);
        if (dataColumns > 1 && fitted < width) {
            const int shared = (client - RowNumberWidthHint() - fitted) / (dataColumns - 1);
            m_widths.Reset(dataColumns, shared);
            m_widths.SetWidth(fittedCol, fitted);
        }
    }
    updateGeometries();
    viewport()->update();
    m_columnHeader->update();
}

void CatalogGrid::resizeEvent(QResizeEvent* event)
{
    QAbstractItemView::resizeEvent(event);
    if (event->size().width() != event->oldSize().width())
        SpreadColumns();
}

int CatalogGrid::sizeHintForColumn(int column) const
{
    if (model() == nullptr || column < 0 || column >= model()->columnCount())
        return -1;
    // The rows around the visible ones, 500 at most, as a sample of a column's texts.
    constexpr int Sample = 500;
    const int rows = model()->rowCount();
    const int first = std::max(0, std::min(verticalScrollBar()->value(), rows - Sample));
    const int last = std::min(rows, first + Sample);
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    int hint = 0;
    for (int r = first; r < last; ++r) {
        const QModelIndex index = model()->index(r, column);
        hint = std::max(hint, itemDelegateForIndex(index)->sizeHint(option, index).width());
    }
    return hint + 1; // the grid line
}

int CatalogGrid::HeaderWidthHint(int modelCol) const
{
    return m_columnHeader->SectionWidthHint(model()->headerData(modelCol, Qt::Horizontal).toString());
}

void CatalogGrid::ResizeColumnToContents(int modelCol)
{
    if (model() == nullptr || modelCol < 0 || modelCol >= model()->columnCount())
        return;
    SetColumnWidth(modelCol, std::max(sizeHintForColumn(modelCol), HeaderWidthHint(modelCol)));
}

void CatalogGrid::FitColumnToContents(int col)
{
    m_fittedColumn = -1;
    if (m_model == nullptr || col < 1 || col > m_model->columnCount())
        return;
    ResizeColumnToContents(col - 1);
    m_fittedColumn = col; // kept when a hidden page catches up with the window's size
}

void CatalogGrid::ToggleColumnWidths()
{
    if (m_model == nullptr)
        return;
    if (m_columnsFitted) {
        FitColumnWidths();
        m_columnsFitted = false;
        return;
    }
    for (int c = 0; c < m_model->columnCount(); ++c)
        m_widths.SetWidth(c, std::max({MinimumColumnWidth, sizeHintForColumn(c), HeaderWidthHint(c)}) + 2);
    updateGeometries();
    viewport()->update();
    m_columnHeader->update();
    m_columnsFitted = true;
}

} // namespace orvantis::app
