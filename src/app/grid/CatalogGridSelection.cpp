/*
 * Handles keyboard, mouse and selection for the catalog grid. Internally it works in 0-based model
 * rows and columns, while the selection readers, SelectWholeColumn and the signals use 1-based
 * table numbers. moveCursor turns key actions into a clamped target cell, and setSelection and
 * SelectLines turn drags and line picks into rectangular ranges. SelectedIndexes and SelectedText
 * read the selection back as table index lists and as converted text. Right presses set or clear
 * m_menuAttached, which the context menu handlers check before emitting ContextMenuWanted, so the
 * press must come before the menu event it governs.
 */
#include "core/text/Cp1251.h"
#include "grid/CatalogGrid.h"
#include "grid/CatalogTableModel.h"
#include "grid/GridAccessible.h"
#include "grid/GridStrip.h"

#include <QAccessible>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <algorithm>

namespace orvantis::app {

// ---- Keys ----

// Home and End go to the first and the last row (in the current column), as in the tables' own
// keys; Ctrl+Home and Ctrl+End do the same.
void CatalogGrid::keyPressEvent(QKeyEvent* event)
{
    // The window's Ctrl+C has copied the whole selected block already; the item view's own copy
    // would put the current cell alone over it.
    if (event->matches(QKeySequence::Copy)) {
        event->accept();
        return;
    }
    QAbstractItemView::keyPressEvent(event);
}

QModelIndex CatalogGrid::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers)
{
    if (model() == nullptr)
        return {};
    // An empty model has no cell to move to, so an invalid index leaves the current cell unset.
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
        // Page moves step by the visible row count and, like every case, are clamped at the end,
        // so paging near the bottom lands on the last row.
        row -= VisibleRows();
        break;
    case MovePageDown:
        row += VisibleRows();
        break;
    // Home and End change only the row and keep the column.
    case MoveHome:
        row = 0;
        break;
    case MoveEnd:
        row = rows - 1;
        break;
    case MoveNext:
        // Tab wraps to the next row's first column; on the last row col goes past the end and the
        // clamp leaves it on the last column. With 5 columns, (2, 4) becomes (3, 0) and (rows - 1,
        // 4) stays put.
        if (++col == cols && row + 1 < rows) {
            col = 0;
            ++row;
        }
        break;
    case MovePrevious:
        // Backtab mirrors it: (3, 0) becomes (2, cols - 1), and at (0, 0) the clamp keeps column
        // 0.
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
    // Accessibility focus follows the cursor only while the grid has focus and an accessibility
    // client is active, so moves in an unfocused grid announce nothing.
    if (current.isValid() && hasFocus() && QAccessible::isActive())
        NotifyAccessibleFocus(this, current);
}

void CatalogGrid::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected)
{
    QAbstractItemView::selectionChanged(selected, deselected);
    m_rowNumbers->update(); // bold numbers follow the selected rows
}

// ---- Selection ----

void CatalogGrid::setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command)
{
    if (model() == nullptr || model()->rowCount() == 0 || model()->columnCount() == 0)
        return;
    // normalized() gives top <= bottom for a drag in any direction; each corner is mapped to a row
    // and column, so the selection is always one rectangular block between them.
    const QRect area = rect.normalized();
    const QModelIndex topLeft = model()->index(NearestRowAt(area.top()), NearestColumnAt(area.left()));
    const QModelIndex bottomRight = model()->index(NearestRowAt(area.bottom()), NearestColumnAt(area.right()));
    selectionModel()->select(QItemSelection(topLeft, bottomRight), command);
}

void CatalogGrid::SelectWholeColumn(int col)
{
    // col is a 1-based table column, hence the check against 1..columnCount and the model column
    // col - 1 below; an empty table selects nothing.
    if (m_model == nullptr || col < 1 || col > m_model->columnCount() || m_model->rowCount() == 0)
        return;
    const QModelIndex top = m_model->index(0, col - 1);
    const QModelIndex bottom = m_model->index(m_model->rowCount() - 1, col - 1);
    selectionModel()->select(QItemSelection(top, bottom), QItemSelectionModel::ClearAndSelect);
    // NoUpdate moves the current cell to the column's top without replacing the block just
    // selected.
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
    // from and to may come in either order: the block spans low to high, but the current cell
    // follows to, the line last reached.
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
    // With nothing selected, the current cell alone counts and gives a single index.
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
    // Results are 1-based, ascending and free of duplicates even when ranges overlap; ranges over
    // rows 2-3 and 5 give {3, 4, 6}.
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
    // Both passes must call VisitBlockText with the same arguments, because the second one writes
    // through a raw pointer into a string sized by the first.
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

// ---- Moving ----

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
    // A table of two rows or fewer (its header and at most one data row) is left as it is;
    // GoToLastRow on an empty model passes -1, which is also refused here.
    if (m_model == nullptr || m_model->Table().RowCount() <= 2 || modelRow < 0)
        return;
    const int horizontal = horizontalScrollBar()->value();
    const int col = std::max(0, ColumnAt(0));
    const QModelIndex target = m_model->index(modelRow, col);
    const QRect cell = visualRect(target);
    // The cursor moves and the view centres only when the target cell is off screen; a visible
    // target leaves both alone.
    if (!cell.isValid() || !viewport()->rect().intersects(cell)) {
        setCurrentIndex(target);
        scrollTo(target, QAbstractItemView::PositionAtCenter);
    }
    // scrollTo may also scroll sideways, and restoring the saved horizontal value keeps only the
    // vertical jump.
    horizontalScrollBar()->setValue(horizontal);
}

// ---- Mouse and menus ----

void CatalogGrid::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton) {
        emit RightPressed();
        // Only a right press on a cell arms the menu; the base handler still runs afterwards for
        // every press.
        if (indexAt(event->position().toPoint()).isValid())
            m_menuAttached = true;
    }
    QAbstractItemView::mousePressEvent(event);
}

void CatalogGrid::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The index is taken before the base handler runs, and the signal passes the 1-based column
    // first, then the row.
    const QModelIndex index = indexAt(event->position().toPoint());
    QAbstractItemView::mouseDoubleClickEvent(event);
    if (index.isValid() && event->button() == Qt::LeftButton)
        emit CellDoubleClicked(index.column() + 1, index.row() + 1);
}

void CatalogGrid::contextMenuEvent(QContextMenuEvent* event)
{
    if (m_menuAttached)
        emit ContextMenuWanted(event->globalPos());
    // The event is accepted even when no menu is armed, so it does not reach the parent widget.
    event->accept();
}

void CatalogGrid::HeaderRightPress(int viewportX)
{
    emit RightPressed();
    // ColumnAt gives a 0-based model column, or -1 outside any column, while SelectWholeColumn
    // wants it 1-based.
    const int col = ColumnAt(viewportX);
    if (col < 0)
        return;
    SelectWholeColumn(col + 1);
    // Clearing the flag makes a context menu event that follows this header press emit nothing
    // from the grid.
    m_menuAttached = false;
}

void CatalogGrid::RowNumberContextMenu(const QPoint& globalPos)
{
    // The row-number strip shows the menu under the same flag as the cells.
    if (m_menuAttached)
        emit ContextMenuWanted(globalPos);
}

} // namespace orvantis::app
