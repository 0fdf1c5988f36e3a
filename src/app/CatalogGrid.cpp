#include "CatalogGrid.h"

#include "CatalogTableModel.h"
#include "core/text/Cp1251.h"
#include "platform/TextConvert.h"

#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyledItemDelegate>

namespace orvantis::app {

namespace {

// Draws the cell as usual plus a small red triangle in the top right corner of commented cells;
// cells the search panel found get a highlight under their text.
class CommentCornerDelegate final : public QStyledItemDelegate
{
  public:
    explicit CommentCornerDelegate(CatalogGrid* grid) : QStyledItemDelegate(grid), m_grid(grid) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        if (m_grid->IsHighlighted(index))
            painter->fillRect(option.rect, QColor(255, 236, 120));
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

  private:
    CatalogGrid* m_grid;
};

// The header row; on a sorted table the sort columns carry their key number and direction in blue.
class SortMarkHeader final : public QHeaderView
{
  public:
    explicit SortMarkHeader(CatalogGrid* grid) : QHeaderView(Qt::Horizontal, grid), m_grid(grid) {}

  protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override
    {
        // The base leaves an empty clip region behind when the painter had none.
        painter->save();
        QHeaderView::paintSection(painter, rect, logicalIndex);
        painter->restore();
        if (!m_grid->SortsByHeader())
            return;
        const std::vector<catalog::SortKey>& keys = m_grid->SortKeys();
        for (std::size_t i = 0; i < keys.size(); ++i) {
            if (keys[i].Column != logicalIndex + 1)
                continue;
            const QString mark = QString::number(i + 1) + (keys[i].Descending ? QChar(0x25BC) : QChar(0x25B2));
            painter->save();
            painter->setPen(Qt::blue);
            painter->drawText(rect.adjusted(2, 0, -3, 0), Qt::AlignRight | Qt::AlignVCenter, mark);
            painter->restore();
        }
    }

  private:
    CatalogGrid* m_grid;
};

const std::vector<catalog::SortKey> NoKeys;

} // namespace

CatalogGrid::CatalogGrid(QWidget* parent) : QTableView(parent)
{
    setHorizontalHeader(new SortMarkHeader(this));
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
    rows->viewport()->installEventFilter(this);

    QHeaderView* cols = horizontalHeader();
    cols->setSectionResizeMode(QHeaderView::Interactive);
    cols->setMinimumSectionSize(8);
    cols->setHighlightSections(false);
    cols->setSectionsClickable(true);
    // Fitting columns to their texts looks at this many rows around the visible ones.
    cols->setResizeContentsPrecision(500);
    cols->viewport()->installEventFilter(this);
    connect(cols, &QHeaderView::sectionClicked, this, [this](int logicalIndex) {
        if (m_sorting)
            SortByHeader(logicalIndex + 1, QGuiApplication::keyboardModifiers().testFlag(Qt::ShiftModifier));
    });
}

void CatalogGrid::SetCatalogModel(CatalogTableModel* model)
{
    if (m_model != nullptr)
        disconnect(m_model, nullptr, this, nullptr);
    m_model = model;
    setModel(model);
    if (m_model != nullptr)
        connect(m_model, &QAbstractItemModel::modelReset, this, &CatalogGrid::ModelWasReset);
    ModelWasReset();
}

void CatalogGrid::ModelWasReset()
{
    if (m_ownEdits > 0 || !m_sorting || m_model == nullptr)
        return;
    m_sorting->Reset(m_model->rowCount());
    horizontalHeader()->viewport()->update();
}

void CatalogGrid::FitColumnWidths()
{
    m_fittedColumn = -1; // an even spread asked for replaces a fitted column
    SpreadColumns();
}

void CatalogGrid::SpreadColumns()
{
    if (m_model == nullptr)
        return;
    const int dataColumns = m_model->Table().ColCount() - 1;
    if (dataColumns < 1)
        return;
    // A layout still pending from a reset would put the default widths back afterwards.
    executeDelayedItemsLayout();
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
    {
        // Without the header's signals: the table view would queue every resized column for a
        // later repaint, a list as long as the table is wide (80 MB for a line of 20 M commas);
        // one repaint of everything below does the same.
        const QSignalBlocker quiet(horizontalHeader());
        horizontalHeader()->setDefaultSectionSize(width);
        for (int c = 0; c < dataColumns; ++c)
            horizontalHeader()->resizeSection(c, width);
    }
    updateGeometries();
    viewport()->update();
    horizontalHeader()->viewport()->update();
}

void CatalogGrid::resizeEvent(QResizeEvent* event)
{
    QTableView::resizeEvent(event);
    if (event->size().width() != event->oldSize().width()) {
        SpreadColumns();
        if (m_fittedColumn >= 1)
            resizeColumnToContents(m_fittedColumn - 1);
    }
}

void CatalogGrid::FitColumnToContents(int col)
{
    m_fittedColumn = -1;
    if (m_model == nullptr || col < 1 || col > m_model->columnCount())
        return;
    resizeColumnToContents(col - 1);
    m_fittedColumn = col; // kept when a hidden page catches up with the window's size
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

std::vector<int> CatalogGrid::SelectedIndexes(Qt::Orientation along) const
{
    std::vector<int> picked;
    if (m_model == nullptr)
        return picked;
    const bool rows = along == Qt::Vertical;
    const QItemSelection selection = selectionModel()->selection();
    if (selection.isEmpty()) {
        if (currentIndex().isValid())
            picked.push_back((rows ? currentIndex().row() : currentIndex().column()) + 1);
        return picked;
    }
    // A mark per row (column): a selection of scattered rows has one range per row.
    std::vector<char> marked(static_cast<std::size_t>(rows ? m_model->rowCount() : m_model->columnCount()), 0);
    for (const QItemSelectionRange& range : selection) {
        const int last = rows ? range.bottom() : range.right();
        for (int i = rows ? range.top() : range.left(); i <= last; ++i)
            marked[static_cast<std::size_t>(i)] = 1;
    }
    for (std::size_t i = 0; i < marked.size(); ++i)
        if (marked[i] != 0)
            picked.push_back(static_cast<int>(i) + 1);
    return picked;
}

QString CatalogGrid::SelectedText(catalog::BlockTextStyle style) const
{
    if (m_model == nullptr)
        return {};
    const std::vector<int> rows = SelectedRows();
    const std::vector<int> cols = SelectedColumns();
    const catalog::CatalogTable& table = m_model->Table();
    // Built straight into its final size: a whole large table is copied without a second copy of
    // its text (every Windows-1251 byte is one UTF-16 unit).
    qsizetype size = 0;
    catalog::VisitBlockText(table, rows, cols, style,
                            [&size](std::string_view piece) { size += static_cast<qsizetype>(piece.size()); });
    QString text(size, Qt::Uninitialized);
    QChar* out = text.data();
    catalog::VisitBlockText(table, rows, cols, style, [&out](std::string_view piece) {
        for (const char c : piece)
            *out++ = QChar(static_cast<char16_t>(text::ToUnicode(c)));
    });
    return text;
}

void CatalogGrid::GoToFirstRow()
{
    GoToRow(0);
}

void CatalogGrid::GoToLastRow()
{
    if (m_model != nullptr)
        GoToRow(m_model->rowCount() - 1);
}

void CatalogGrid::GoToRow(int modelRow)
{
    if (m_model == nullptr || m_model->Table().RowCount() <= 2 || modelRow < 0)
        return;
    const int horizontal = horizontalScrollBar()->value();
    const int col = std::max(0, columnAt(0));
    const QModelIndex target = m_model->index(modelRow, col);
    const QRect cell = visualRect(target);
    if (!cell.isValid() || !viewport()->rect().intersects(cell)) {
        setCurrentIndex(target);
        scrollTo(target, QAbstractItemView::PositionAtCenter);
    }
    horizontalScrollBar()->setValue(horizontal);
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
    executeDelayedItemsLayout();
    for (int c = 0; c < m_model->columnCount(); ++c) {
        resizeColumnToContents(c);
        horizontalHeader()->resizeSection(c, horizontalHeader()->sectionSize(c) + 2);
    }
    m_columnsFitted = true;
}

void CatalogGrid::SetHighlight(const QString& needle, bool matchCase)
{
    m_highlight = FromQString(needle);
    m_highlightMatchCase = matchCase;
    viewport()->update();
}

void CatalogGrid::ClearHighlight()
{
    if (m_highlight.empty())
        return;
    m_highlight.clear();
    viewport()->update();
}

bool CatalogGrid::IsHighlighted(const QModelIndex& index) const
{
    if (m_highlight.empty() || m_model == nullptr || !index.isValid())
        return false;
    const catalog::FindRequest request{m_highlight, m_highlightMatchCase, true, false};
    return catalog::CellMatches(m_model->Table().Cell(index.column() + 1, index.row() + 1), request);
}

void CatalogGrid::EnableHeaderSorting(char decimalSeparator)
{
    m_decimalSeparator = decimalSeparator;
    m_sorting.emplace();
    if (m_model != nullptr)
        m_sorting->Reset(m_model->rowCount());
}

const std::vector<catalog::SortKey>& CatalogGrid::SortKeys() const
{
    return m_sorting ? m_sorting->Keys() : NoKeys;
}

void CatalogGrid::RowsRemoved(const std::vector<int>& rows)
{
    if (m_sorting)
        m_sorting->RowsRemoved(rows);
}

void CatalogGrid::ColumnsRemoved(const std::vector<int>& cols)
{
    if (m_sorting) {
        m_sorting->ColumnsRemoved(cols);
        horizontalHeader()->viewport()->update();
    }
}

void CatalogGrid::SortByHeader(int tableColumn, bool add)
{
    if (!m_sorting || m_model == nullptr)
        return;
    const std::vector<int> rows = m_sorting->Click(m_model->Table(), tableColumn, add, m_decimalSeparator);
    if (rows.empty())
        return;
    std::vector<int> order;
    order.reserve(rows.size() + 1);
    order.push_back(0);
    order.insert(order.end(), rows.begin(), rows.end());
    const int horizontal = horizontalScrollBar()->value();
    {
        const OwnEdit own(*this);
        m_model->Edit([&](catalog::CatalogTable& table) { (void)table.ReorderRows(order); });
    }
    horizontalScrollBar()->setValue(horizontal);
    horizontalHeader()->viewport()->update();
}

void CatalogGrid::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton) {
        emit RightPressed();
        if (indexAt(event->position().toPoint()).isValid())
            m_menuAttached = true;
    }
    QTableView::mousePressEvent(event);
}

void CatalogGrid::mouseDoubleClickEvent(QMouseEvent* event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    QTableView::mouseDoubleClickEvent(event);
    if (index.isValid() && event->button() == Qt::LeftButton)
        emit CellDoubleClicked(index.column() + 1, index.row() + 1);
}

void CatalogGrid::contextMenuEvent(QContextMenuEvent* event)
{
    if (m_menuAttached)
        emit ContextMenuWanted(event->globalPos());
    event->accept();
}

void CatalogGrid::HeaderRightPress(const QPoint& pos)
{
    emit RightPressed();
    const int col = horizontalHeader()->logicalIndexAt(pos);
    if (col < 0)
        return;
    SelectWholeColumn(col + 1);
    m_menuAttached = false;
}

bool CatalogGrid::eventFilter(QObject* watched, QEvent* event)
{
    const bool onHeader = watched == horizontalHeader()->viewport();
    const bool onRowNumbers = watched == verticalHeader()->viewport();
    if (!onHeader && !onRowNumbers)
        return QTableView::eventFilter(watched, event);
    if (event->type() == QEvent::MouseButtonPress) {
        auto* press = static_cast<QMouseEvent*>(event);
        if (press->button() == Qt::RightButton) {
            if (onHeader) {
                HeaderRightPress(press->position().toPoint());
                return true;
            }
            emit RightPressed();
        }
    } else if (event->type() == QEvent::ContextMenu) {
        if (onRowNumbers && m_menuAttached)
            emit ContextMenuWanted(static_cast<QContextMenuEvent*>(event)->globalPos());
        return true;
    }
    return QTableView::eventFilter(watched, event);
}

} // namespace orvantis::app
