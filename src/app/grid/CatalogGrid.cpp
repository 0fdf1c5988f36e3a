#include "grid/CatalogGrid.h"

#include "core/text/Cp1251.h"
#include "grid/CatalogTableModel.h"
#include "grid/GridAccessible.h"
#include "grid/GridStrip.h"
#include "platform/TextConvert.h"

#include <QAccessible>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <algorithm>
#include <climits>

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

const std::vector<catalog::SortKey> NoKeys;

int ClampToInt(std::int64_t value)
{
    return static_cast<int>(std::clamp<std::int64_t>(value, INT_MIN / 2, INT_MAX / 2));
}

// Rounds towards minus infinity, for coordinates above the view.
int FloorDiv(int a, int b)
{
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

} // namespace

CatalogGrid::CatalogGrid(QWidget* parent) : QAbstractItemView(parent)
{
    InstallGridAccessible();
    setItemDelegate(new CommentCornerDelegate(this));
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTabKeyNavigation(true);
    setTextElideMode(Qt::ElideRight);
    m_columnHeader = new GridStrip(this, Qt::Horizontal);
    m_rowNumbers = new GridStrip(this, Qt::Vertical);
    m_corner = new QWidget(this);
    m_corner->setBackgroundRole(QPalette::Button);
    m_corner->setAutoFillBackground(true);
    m_rowHeight = fontMetrics().height() + 4;
    m_headerHeight = m_columnHeader->HeaderHeightHint();
    m_widths.Reset(0, DefaultColumnWidth);
    updateGeometries();
}

QWidget* CatalogGrid::ColumnHeader() const noexcept
{
    return m_columnHeader;
}

QWidget* CatalogGrid::RowNumbers() const noexcept
{
    return m_rowNumbers;
}

void CatalogGrid::SetFlatHeaders(bool flat)
{
    m_flatHeaders = flat;
    m_columnHeader->update();
    m_rowNumbers->update();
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
    reset();
}

void CatalogGrid::reset()
{
    QAbstractItemView::reset();
    // Own widths are dropped. A table of as many columns keeps the shared width a spread gave them;
    // any other starts from the usual width until the next spread.
    const int columns = model() != nullptr ? model()->columnCount() : 0;
    m_widths.Reset(columns, columns == m_widths.Count() ? m_widths.SharedWidth() : DefaultColumnWidth);
    updateGeometries();
    viewport()->update();
    m_columnHeader->update();
    m_rowNumbers->update();
}

void CatalogGrid::ModelWasReset()
{
    if (m_ownEdits > 0 || !m_sorting || m_model == nullptr)
        return;
    m_sorting->Reset(m_model->rowCount());
    m_columnHeader->update();
}

// ---- Geometry ----

int CatalogGrid::ColumnWidth(int modelCol) const
{
    return modelCol >= 0 && modelCol < m_widths.Count() ? m_widths.Width(modelCol) : 0;
}

void CatalogGrid::SetColumnWidth(int modelCol, int width)
{
    if (modelCol < 0 || modelCol >= m_widths.Count())
        return;
    m_widths.SetWidth(modelCol, std::max(MinimumColumnWidth, width));
    updateGeometries();
    viewport()->update();
    m_columnHeader->update();
}

int CatalogGrid::ColumnViewportPosition(int modelCol) const
{
    return ClampToInt(m_widths.Position(modelCol) - horizontalOffset());
}

int CatalogGrid::RowViewportPosition(int modelRow) const
{
    return ClampToInt((static_cast<std::int64_t>(modelRow) - verticalScrollBar()->value()) * m_rowHeight);
}

int CatalogGrid::ColumnAt(int viewportX) const
{
    return m_widths.ColumnAt(static_cast<std::int64_t>(viewportX) + horizontalOffset());
}

int CatalogGrid::RowAtY(int y) const
{
    const int rows = model() != nullptr ? model()->rowCount() : 0;
    if (rows == 0)
        return -1;
    const std::int64_t row = static_cast<std::int64_t>(verticalScrollBar()->value()) + FloorDiv(y, m_rowHeight);
    return static_cast<int>(std::clamp<std::int64_t>(row, 0, rows - 1));
}

int CatalogGrid::ColumnAtX(int x) const
{
    if (m_widths.Count() == 0)
        return -1;
    const std::int64_t at = static_cast<std::int64_t>(x) + horizontalOffset();
    if (at < 0)
        return 0;
    const int col = m_widths.ColumnAt(at);
    return col >= 0 ? col : m_widths.Count() - 1;
}

int CatalogGrid::VisibleRows() const
{
    return std::max(1, viewport()->height() / m_rowHeight);
}

int CatalogGrid::horizontalOffset() const
{
    return horizontalScrollBar()->value();
}

int CatalogGrid::verticalOffset() const
{
    return ClampToInt(static_cast<std::int64_t>(verticalScrollBar()->value()) * m_rowHeight);
}

bool CatalogGrid::isIndexHidden(const QModelIndex&) const
{
    return false;
}

QRect CatalogGrid::visualRect(const QModelIndex& index) const
{
    if (!index.isValid() || index.model() != model())
        return {};
    return {ColumnViewportPosition(index.column()), RowViewportPosition(index.row()), ColumnWidth(index.column()),
            m_rowHeight};
}

QModelIndex CatalogGrid::indexAt(const QPoint& point) const
{
    if (model() == nullptr || point.x() < 0 || point.y() < 0)
        return {};
    const std::int64_t row = static_cast<std::int64_t>(verticalScrollBar()->value()) + point.y() / m_rowHeight;
    const int col = ColumnAt(point.x());
    if (row >= model()->rowCount() || col < 0)
        return {};
    return model()->index(static_cast<int>(row), col);
}

void CatalogGrid::updateGeometries()
{
    if (m_inGeometries)
        return;
    m_inGeometries = true;
    const int columns = model() != nullptr ? model()->columnCount() : 0;
    if (m_widths.Count() != columns)
        m_widths.Reset(columns, DefaultColumnWidth);
    setViewportMargins(RowNumberWidth, m_headerHeight, 0, 0);
    const QRect inside = viewport()->geometry();
    m_corner->setGeometry(inside.left() - RowNumberWidth, inside.top() - m_headerHeight, RowNumberWidth,
                          m_headerHeight);
    m_columnHeader->setGeometry(inside.left(), inside.top() - m_headerHeight, inside.width(), m_headerHeight);
    m_rowNumbers->setGeometry(inside.left() - RowNumberWidth, inside.top(), RowNumberWidth, inside.height());

    const int rows = model() != nullptr ? model()->rowCount() : 0;
    const int visible = VisibleRows();
    verticalScrollBar()->setSingleStep(1);
    verticalScrollBar()->setPageStep(visible);
    verticalScrollBar()->setRange(0, std::max(0, rows - visible));
    horizontalScrollBar()->setSingleStep(20);
    horizontalScrollBar()->setPageStep(std::max(1, inside.width()));
    horizontalScrollBar()->setRange(
        0, static_cast<int>(std::clamp<std::int64_t>(m_widths.Total() - inside.width(), 0, INT_MAX / 2)));
    QAbstractItemView::updateGeometries();
    m_inGeometries = false;
}

void CatalogGrid::scrollContentsBy(int, int)
{
    viewport()->update();
    m_columnHeader->update();
    m_rowNumbers->update();
}

void CatalogGrid::scrollTo(const QModelIndex& index, ScrollHint hint)
{
    if (!index.isValid() || index.model() != model())
        return;
    const int visible = VisibleRows();
    const int row = index.row();
    int top = verticalScrollBar()->value();
    switch (hint) {
    case PositionAtTop:
        top = row;
        break;
    case PositionAtBottom:
        top = row - visible + 1;
        break;
    case PositionAtCenter:
        top = row - visible / 2;
        break;
    case EnsureVisible:
        if (row < top)
            top = row;
        else if (row >= top + visible)
            top = row - visible + 1;
        break;
    }
    verticalScrollBar()->setValue(top);

    const std::int64_t left = m_widths.Position(index.column());
    const std::int64_t width = m_widths.Width(index.column());
    const std::int64_t view = viewport()->width();
    std::int64_t offset = horizontalOffset();
    if (hint == PositionAtCenter)
        offset = left + width / 2 - view / 2;
    else if (left < offset || width > view)
        offset = left;
    else if (left + width > offset + view)
        offset = left + width - view;
    horizontalScrollBar()->setValue(ClampToInt(offset));
    viewport()->update();
}

void CatalogGrid::setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command)
{
    if (model() == nullptr || model()->rowCount() == 0 || model()->columnCount() == 0)
        return;
    const QRect area = rect.normalized();
    const QModelIndex topLeft = model()->index(RowAtY(area.top()), ColumnAtX(area.left()));
    const QModelIndex bottomRight = model()->index(RowAtY(area.bottom()), ColumnAtX(area.right()));
    selectionModel()->select(QItemSelection(topLeft, bottomRight), command);
}

QRegion CatalogGrid::visualRegionForSelection(const QItemSelection& selection) const
{
    QRegion region;
    const QRect view = viewport()->rect();
    for (const QItemSelectionRange& range : selection) {
        if (!range.isValid())
            continue;
        const std::int64_t top = (static_cast<std::int64_t>(range.top()) - verticalScrollBar()->value()) * m_rowHeight;
        const std::int64_t bottom = top + static_cast<std::int64_t>(range.height()) * m_rowHeight;
        const std::int64_t left = m_widths.Position(range.left()) - horizontalOffset();
        const std::int64_t right = m_widths.Position(range.right() + 1) - horizontalOffset();
        const auto clampX = [&](std::int64_t x) {
            return static_cast<int>(std::clamp<std::int64_t>(x, -1, view.right() + 2));
        };
        const auto clampY = [&](std::int64_t y) {
            return static_cast<int>(std::clamp<std::int64_t>(y, -1, view.bottom() + 2));
        };
        const QRect rect(QPoint(clampX(left), clampY(top)), QPoint(clampX(right), clampY(bottom)));
        region += rect.intersected(view);
    }
    return region;
}

// Home and End go to the first and the last row (in the current column), as in the tables' own
// keys; Ctrl+Home and Ctrl+End do the same.
QModelIndex CatalogGrid::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers)
{
    if (model() == nullptr)
        return {};
    const int rows = model()->rowCount();
    const int cols = model()->columnCount();
    if (rows == 0 || cols == 0)
        return {};
    const QModelIndex current = currentIndex();
    if (!current.isValid())
        return model()->index(verticalScrollBar()->value(), std::max(0, ColumnAt(0)));
    int row = current.row();
    int col = current.column();
    switch (cursorAction) {
    case MoveUp:
        --row;
        break;
    case MoveDown:
        ++row;
        break;
    case MoveLeft:
        --col;
        break;
    case MoveRight:
        ++col;
        break;
    case MovePageUp:
        row -= VisibleRows();
        break;
    case MovePageDown:
        row += VisibleRows();
        break;
    case MoveHome:
        row = 0;
        break;
    case MoveEnd:
        row = rows - 1;
        break;
    case MoveNext:
        if (++col == cols && row + 1 < rows) {
            col = 0;
            ++row;
        }
        break;
    case MovePrevious:
        if (--col < 0 && row > 0) {
            col = cols - 1;
            --row;
        }
        break;
    }
    return model()->index(std::clamp(row, 0, rows - 1), std::clamp(col, 0, cols - 1));
}

void CatalogGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QAbstractItemView::currentChanged(current, previous);
    if (current.isValid() && hasFocus() && QAccessible::isActive())
        NotifyAccessibleFocus(this, current);
}

void CatalogGrid::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected)
{
    QAbstractItemView::selectionChanged(selected, deselected);
    m_rowNumbers->update(); // bold numbers follow the selected rows
}

// ---- Painting ----

void CatalogGrid::paintEvent(QPaintEvent* event)
{
    if (model() == nullptr)
        return;
    const int rows = model()->rowCount();
    const int cols = model()->columnCount();
    if (rows == 0 || cols == 0)
        return;
    QPainter painter(viewport());
    QStyleOptionViewItem base;
    initViewItemOption(&base);
    const QRect area = event->rect();
    const int top = verticalScrollBar()->value();
    const int firstRow = top + std::max(0, area.top()) / m_rowHeight;
    const int lastRow = std::min(rows - 1, top + std::max(0, area.bottom()) / m_rowHeight);
    const int firstCol = ColumnAtX(std::max(0, area.left()));
    const int lastCol = ColumnAtX(area.right());
    const QModelIndex current = currentIndex();
    const bool focused = hasFocus();
    const bool active = isActiveWindow();
    for (int r = firstRow; r <= lastRow; ++r) {
        const int y = (r - top) * m_rowHeight;
        for (int c = firstCol; c <= lastCol; ++c) {
            const QModelIndex index = model()->index(r, c);
            QStyleOptionViewItem option = base;
            option.rect = QRect(ColumnViewportPosition(c), y, ColumnWidth(c) - 1, m_rowHeight - 1);
            option.state |= QStyle::State_Enabled;
            if (active)
                option.state |= QStyle::State_Active;
            else
                option.state &= ~QStyle::State_Active;
            if (selectionModel() != nullptr && selectionModel()->isSelected(index))
                option.state |= QStyle::State_Selected;
            if (focused && index == current)
                option.state |= QStyle::State_HasFocus;
            style()->drawPrimitive(QStyle::PE_PanelItemViewRow, &option, &painter, this);
            itemDelegateForIndex(index)->paint(&painter, option, index);
        }
    }
    // Grid lines on the right and bottom edge of every painted cell.
    const QColor line =
        QColor::fromRgba(static_cast<QRgb>(style()->styleHint(QStyle::SH_Table_GridLineColor, &base, this)));
    painter.setPen(line);
    const int bottom = (lastRow - top + 1) * m_rowHeight - 1;
    const int right = ColumnViewportPosition(lastCol) + ColumnWidth(lastCol) - 1;
    for (int c = firstCol; c <= lastCol; ++c) {
        const int x = ColumnViewportPosition(c) + ColumnWidth(c) - 1;
        painter.drawLine(x, (firstRow - top) * m_rowHeight, x, bottom);
    }
    for (int r = firstRow; r <= lastRow; ++r) {
        const int y = (r - top + 1) * m_rowHeight - 1;
        painter.drawLine(ColumnViewportPosition(firstCol), y, right, y);
    }
}

// ---- Widths ----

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
    // The client width is taken without the vertical scroll bar exactly when the rows need one;
    // right after a reset the bar may still show (or not yet show) for the previous table.
    const QRect inside = contentsRect();
    int client = inside.width();
    const QScrollBar* bar = verticalScrollBar();
    const qint64 rowsHeight = static_cast<qint64>(m_model->rowCount()) * m_rowHeight;
    if (verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOn ||
        (verticalScrollBarPolicy() == Qt::ScrollBarAsNeeded && rowsHeight > inside.height() - m_headerHeight))
        client -= style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, bar);
    const int width = std::max(1, (client - RowNumberWidth) / dataColumns);
    m_widths.Reset(dataColumns, width);
    updateGeometries();
    viewport()->update();
    m_columnHeader->update();
}

void CatalogGrid::resizeEvent(QResizeEvent* event)
{
    QAbstractItemView::resizeEvent(event);
    if (event->size().width() != event->oldSize().width()) {
        SpreadColumns();
        if (m_fittedColumn >= 1)
            ResizeColumnToContents(m_fittedColumn - 1);
    }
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

// ---- Selection and moving ----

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

void CatalogGrid::SelectLines(Qt::Orientation along, int from, int to, QItemSelectionModel::SelectionFlags command)
{
    if (model() == nullptr || selectionModel() == nullptr)
        return;
    const int rows = model()->rowCount();
    const int cols = model()->columnCount();
    if (rows == 0 || cols == 0 || from < 0 || to < 0)
        return;
    const int low = std::min(from, to);
    const int high = std::max(from, to);
    const bool columns = along == Qt::Horizontal;
    const QItemSelection lines = columns ? QItemSelection(model()->index(0, low), model()->index(rows - 1, high))
                                         : QItemSelection(model()->index(low, 0), model()->index(high, cols - 1));
    selectionModel()->select(lines, command);
    const QModelIndex current =
        columns ? model()->index(verticalScrollBar()->value(), to) : model()->index(to, std::max(0, ColumnAt(0)));
    selectionModel()->setCurrentIndex(current, QItemSelectionModel::NoUpdate);
    viewport()->update();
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
    const int col = std::max(0, ColumnAt(0));
    const QModelIndex target = m_model->index(modelRow, col);
    const QRect cell = visualRect(target);
    if (!cell.isValid() || !viewport()->rect().intersects(cell)) {
        setCurrentIndex(target);
        scrollTo(target, QAbstractItemView::PositionAtCenter);
    }
    horizontalScrollBar()->setValue(horizontal);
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
        m_columnHeader->update();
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
    m_columnHeader->update();
}

void CatalogGrid::SectionClicked(int modelCol)
{
    if (m_sorting)
        SortByHeader(modelCol + 1, QGuiApplication::keyboardModifiers().testFlag(Qt::ShiftModifier));
}

// ---- Mouse and menus ----

void CatalogGrid::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton) {
        emit RightPressed();
        if (indexAt(event->position().toPoint()).isValid())
            m_menuAttached = true;
    }
    QAbstractItemView::mousePressEvent(event);
}

void CatalogGrid::mouseDoubleClickEvent(QMouseEvent* event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    QAbstractItemView::mouseDoubleClickEvent(event);
    if (index.isValid() && event->button() == Qt::LeftButton)
        emit CellDoubleClicked(index.column() + 1, index.row() + 1);
}

void CatalogGrid::contextMenuEvent(QContextMenuEvent* event)
{
    if (m_menuAttached)
        emit ContextMenuWanted(event->globalPos());
    event->accept();
}

void CatalogGrid::HeaderRightPress(int viewportX)
{
    emit RightPressed();
    const int col = ColumnAt(viewportX);
    if (col < 0)
        return;
    SelectWholeColumn(col + 1);
    m_menuAttached = false;
}

void CatalogGrid::RowNumberRightPress()
{
    emit RightPressed();
}

void CatalogGrid::RowNumberContextMenu(const QPoint& globalPos)
{
    if (m_menuAttached)
        emit ContextMenuWanted(globalPos);
}

} // namespace orvantis::app
