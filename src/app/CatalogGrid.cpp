#include "CatalogGrid.h"

#include "CatalogTableModel.h"

#include <QHeaderView>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>
#include <QStyledItemDelegate>

namespace orvantis::app {

namespace {

// Draws the cell as usual plus a small red triangle in the top right corner of commented cells.
class CommentCornerDelegate final : public QStyledItemDelegate
{
  public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::paint(painter, option, index);
        if (index.data(CatalogTableModel::CommentRole).toString().isEmpty())
            return;
        constexpr int size = 6;
        const QRect r = option.rect;
        const QPoint corner[] = {{r.right() - size, r.top()}, {r.right(), r.top()}, {r.right(), r.top() + size}};
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing, false);
        painter->setPen(Qt::NoPen);
        painter->setBrush(Qt::red);
        painter->drawPolygon(corner, 3);
        painter->restore();
    }
};

} // namespace

CatalogGrid::CatalogGrid(QWidget* parent) : QTableView(parent)
{
    setItemDelegate(new CommentCornerDelegate(this));
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setWordWrap(false);
    setCornerButtonEnabled(false);

    QHeaderView* rows = verticalHeader();
    rows->setSectionResizeMode(QHeaderView::Fixed);
    rows->setDefaultSectionSize(fontMetrics().height() + 4);
    rows->setFixedWidth(RowNumberWidth);
    rows->setDefaultAlignment(Qt::AlignCenter);

    QHeaderView* cols = horizontalHeader();
    cols->setSectionResizeMode(QHeaderView::Interactive);
    cols->setMinimumSectionSize(8);
    cols->setHighlightSections(false);
}

void CatalogGrid::SetCatalogModel(CatalogTableModel* model)
{
    m_model = model;
    setModel(model);
}

void CatalogGrid::FitColumnWidths()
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
    const qint64 rowsHeight = static_cast<qint64>(m_model->rowCount()) * verticalHeader()->defaultSectionSize();
    if (verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOn ||
        (verticalScrollBarPolicy() == Qt::ScrollBarAsNeeded &&
         rowsHeight > inside.height() - horizontalHeader()->height()))
        client -= style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, bar);
    const int width = std::max(1, (client - RowNumberWidth) / dataColumns);
    horizontalHeader()->setDefaultSectionSize(width);
    for (int c = 0; c < dataColumns; ++c)
        horizontalHeader()->resizeSection(c, width);
}

void CatalogGrid::resizeEvent(QResizeEvent* event)
{
    QTableView::resizeEvent(event);
    if (event->size().width() != event->oldSize().width())
        FitColumnWidths();
}

QModelIndex CatalogGrid::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers)
{
    if ((cursorAction == MoveHome || cursorAction == MoveEnd) && model() != nullptr && model()->rowCount() > 0) {
        const QModelIndex current = currentIndex();
        const int column = current.isValid() ? current.column() : 0;
        return model()->index(cursorAction == MoveHome ? 0 : model()->rowCount() - 1, column);
    }
    return QTableView::moveCursor(cursorAction, modifiers);
}

void CatalogGrid::SelectWholeColumn(int col)
{
    if (m_model == nullptr || col < 1 || col > m_model->columnCount() || m_model->rowCount() == 0)
        return;
    const QModelIndex top = m_model->index(0, col - 1);
    const QModelIndex bottom = m_model->index(m_model->rowCount() - 1, col - 1);
    selectionModel()->select(QItemSelection(top, bottom), QItemSelectionModel::ClearAndSelect);
    selectionModel()->setCurrentIndex(top, QItemSelectionModel::NoUpdate);
    scrollTo(top);
}

} // namespace orvantis::app
