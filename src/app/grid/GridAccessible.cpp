/*
 * Supplies screen readers with a table view of a CatalogGrid. A factory registered by
 * InstallGridAccessible wraps each grid in GridAccessible, whose children are GridCellAccessible
 * objects numbered row by row (index = row × columns + column). Cell objects are made lazily by
 * cellAt, registered with QAccessible and cached by row and column until the model changes or the
 * table object is destroyed, so only cells a tool actually asked for exist. Selection queries and
 * commands go straight to the grid's selection model, and NotifyAccessibleFocus reports the
 * current cell with the same child numbering.
 */
#include "grid/GridAccessible.h"

#include "grid/CatalogGrid.h"

#include <QAccessibleWidget>
#include <QHash>
#include <QPointer>
#include <QWindow>
#include <climits>

namespace orvantis::app {

namespace {

// Cells handed to a screen reader at most when it asks for the whole selection: selecting a column
// of millions of rows must not create an object per cell.
constexpr int SelectedCellsReported = 65536;

// One cell as an accessibility tool sees it: it holds only the grid and a row and column, and
// reads text, geometry and state from the model and view on each call.
class GridCellAccessible final : public QAccessibleInterface, public QAccessibleTableCellInterface
{
  public:
    GridCellAccessible(CatalogGrid* grid, int row, int column) : m_grid(grid), m_row(row), m_column(column) {}

    bool isValid() const override
    {
        // A cell turns invalid when its grid is destroyed (the QPointer becomes null), the model
        // is removed, or the row or column count drops to its position or below; the queries below
        // then give empty answers.
        return !m_grid.isNull() && m_grid->model() != nullptr && m_row < m_grid->model()->rowCount() &&
               m_column < m_grid->model()->columnCount();
    }
    // Cells are not QObjects, so there is no object to report.
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return m_grid.isNull() ? nullptr : m_grid->window()->windowHandle(); }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(m_grid.data()); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessible::Role role() const override { return QAccessible::Cell; }

    QString text(QAccessible::Text t) const override
    {
        if (!isValid())
            return {};
        switch (t) {
        case QAccessible::Name:
        case QAccessible::Value:
            // Name and Value both give the displayed text; Description gives the cell's tooltip.
            return Index().data(Qt::DisplayRole).toString();
        case QAccessible::Description:
            return Index().data(Qt::ToolTipRole).toString();
        default:
            return {};
        }
    }
    void setText(QAccessible::Text, const QString&) override {}

    QRect rect() const override
    {
        if (!isValid())
            return {};
        const QRect cell = m_grid->visualRect(Index());
        // visualRect is in viewport coordinates and accessibility wants screen coordinates, so the
        // top-left corner is mapped to global and the size is kept.
        return QRect(m_grid->viewport()->mapToGlobal(cell.topLeft()), cell.size());
    }

    QAccessible::State state() const override
    {
        QAccessible::State st;
        if (!isValid())
            return st;
        st.selectable = true;
        st.focusable = true;
        st.multiSelectable = true;
        st.extSelectable = true;
        st.selected = isSelected();
        st.focused = m_grid->hasFocus() && m_grid->currentIndex() == Index();
        // A cell scrolled out of the viewport is reported invisible, not invalid.
        st.invisible = !m_grid->viewport()->rect().intersects(m_grid->visualRect(Index()));
        return st;
    }

    void* interface_cast(QAccessible::InterfaceType t) override
    {
        return t == QAccessible::TableCellInterface ? static_cast<QAccessibleTableCellInterface*>(this) : nullptr;
    }

    bool isSelected() const override
    {
        return isValid() && m_grid->selectionModel() != nullptr && m_grid->selectionModel()->isSelected(Index());
    }
    QList<QAccessibleInterface*> columnHeaderCells() const override { return {}; }
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return m_column; }
    int rowIndex() const override { return m_row; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    // The table is the grid's own accessible interface, which indexOfChild compares against.
    QAccessibleInterface* table() const override { return parent(); }

  private:
    QModelIndex Index() const { return m_grid->model()->index(m_row, m_column); }

    QPointer<CatalogGrid> m_grid;
    int m_row;
    int m_column;
};

class GridAccessible final : public QAccessibleWidget, public QAccessibleTableInterface
{
  public:
    explicit GridAccessible(CatalogGrid* grid) : QAccessibleWidget(grid, QAccessible::Table) {}
    ~GridAccessible() override { Forget(); }
    GridAccessible(const GridAccessible&) = delete;
    GridAccessible& operator=(const GridAccessible&) = delete;

    void* interface_cast(QAccessible::InterfaceType t) override
    {
        if (t == QAccessible::TableInterface)
            return static_cast<QAccessibleTableInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    // Children are the cells, row by row.
    int childCount() const override
    {
        // Rows × columns in 64 bits, capped at INT_MAX: 3,000,000 rows × 1,000 columns =
        // 3,000,000,000 would overflow int, so 2,147,483,647 is reported.
        return static_cast<int>(std::min<qint64>(static_cast<qint64>(rowCount()) * columnCount(), INT_MAX));
    }
    QAccessibleInterface* child(int index) const override
    {
        const int columns = columnCount();
        if (index < 0 || columns == 0)
            return nullptr;
        // Row-major split: with 3 columns, child 7 is row 2, column 1.
        return cellAt(index / columns, index % columns);
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        auto* cell = child != nullptr ? const_cast<QAccessibleInterface*>(child)->tableCellInterface() : nullptr;
        // Only cells belonging to this table count; any other interface gives -1.
        if (cell == nullptr || cell->table() != this)
            return -1;
        return static_cast<int>(
            std::min<qint64>(static_cast<qint64>(cell->rowIndex()) * columnCount() + cell->columnIndex(), INT_MAX));
    }
    QAccessibleInterface* childAt(int x, int y) const override
    {
        // Qt passes screen coordinates, and indexAt needs viewport ones.
        const QPoint local = Grid()->viewport()->mapFromGlobal(QPoint(x, y));
        const QModelIndex index = Grid()->indexAt(local);
        return index.isValid() ? cellAt(index.row(), index.column()) : nullptr;
    }

    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    int columnCount() const override { return Grid()->model() != nullptr ? Grid()->model()->columnCount() : 0; }
    int rowCount() const override { return Grid()->model() != nullptr ? Grid()->model()->rowCount() : 0; }
    QString columnDescription(int column) const override
    {
        return Grid()->model() != nullptr ? Grid()->model()->headerData(column, Qt::Horizontal).toString() : QString();
    }
    QString rowDescription(int row) const override
    {
        return Grid()->model() != nullptr ? Grid()->model()->headerData(row, Qt::Vertical).toString() : QString();
    }

    QAccessibleInterface* cellAt(int row, int column) const override
    {
        if (row < 0 || column < 0 || row >= rowCount() || column >= columnCount())
            return nullptr;
        // The row goes in the high 32 bits and the column in the low 32: row 2, column 5 gives key
        // 0x0000000200000005, so each cell has its own key.
        const quint64 key = (static_cast<quint64>(row) << 32) | static_cast<quint32>(column);
        const auto known = m_cells.constFind(key);
        if (known != m_cells.constEnd())
            return QAccessible::accessibleInterface(known.value());
        auto* cell = new GridCellAccessible(Grid(), row, column);
        // Registration hands the object to QAccessible, which owns it from then on; only its id is
        // kept, for Forget.
        m_cells.insert(key, QAccessible::registerAccessibleInterface(cell));
        return cell;
    }

    int selectedCellCount() const override
    {
        qint64 count = 0;
        if (Grid()->selectionModel() != nullptr)
            for (const QItemSelectionRange& range : Grid()->selectionModel()->selection())
                count += static_cast<qint64>(range.width()) * range.height();
        // Counted in 64 bits from the range sizes without visiting any cell, then capped at
        // INT_MAX.
        return static_cast<int>(std::min<qint64>(count, INT_MAX));
    }
    QList<QAccessibleInterface*> selectedCells() const override
    {
        QList<QAccessibleInterface*> cells;
        if (Grid()->selectionModel() == nullptr)
            return cells;
        for (const QItemSelectionRange& range : Grid()->selectionModel()->selection())
            for (int r = range.top(); r <= range.bottom(); ++r)
                for (int c = range.left(); c <= range.right(); ++c) {
                    // Stops at SelectedCellsReported, so one call makes at most 65536 cell
                    // objects.
                    if (cells.size() == SelectedCellsReported)
                        return cells;
                    cells.append(cellAt(r, c));
                }
        return cells;
    }
    int selectedColumnCount() const override { return static_cast<int>(selectedColumns().size()); }
    int selectedRowCount() const override { return static_cast<int>(selectedRows().size()); }
    QList<int> selectedColumns() const override
    {
        QList<int> columns;
        // Asks the selection model column by column, so the cost grows with the column count.
        for (int c = 0; c < columnCount(); ++c)
            if (isColumnSelected(c))
                columns.append(c);
        return columns;
    }
    QList<int> selectedRows() const override
    {
        QList<int> rows;
        if (Grid()->selectionModel() == nullptr)
            return rows;
        // QItemSelectionModel::selectedRows lists only rows whose every column is selected.
        for (const QModelIndex& index : Grid()->selectionModel()->selectedRows())
            rows.append(index.row());
        return rows;
    }
    bool isColumnSelected(int column) const override
    {
        return Grid()->selectionModel() != nullptr && Grid()->selectionModel()->isColumnSelected(column);
    }
    bool isRowSelected(int row) const override
    {
        return Grid()->selectionModel() != nullptr && Grid()->selectionModel()->isRowSelected(row);
    }
    bool selectRow(int row) override { return Select(Grid()->model()->index(row, 0), QItemSelectionModel::Rows); }
    bool selectColumn(int column) override
    {
        return Select(Grid()->model()->index(0, column), QItemSelectionModel::Columns);
    }
    bool unselectRow(int row) override
    {
        return Select(Grid()->model()->index(row, 0), QItemSelectionModel::Rows | QItemSelectionModel::Deselect);
    }
    bool unselectColumn(int column) override
    {
        return Select(Grid()->model()->index(0, column), QItemSelectionModel::Columns | QItemSelectionModel::Deselect);
    }

    // Any change of the model drops all cached cells, since a cached row and column may now name
    // another cell or none.
    void modelChange(QAccessibleTableModelChangeEvent*) override { Forget(); }

  private:
    CatalogGrid* Grid() const { return static_cast<CatalogGrid*>(widget()); }

    bool Select(const QModelIndex& index, QItemSelectionModel::SelectionFlags how)
    {
        if (!index.isValid() || Grid()->selectionModel() == nullptr)
            return false;
        // Adds Select unless the caller asked to deselect, so one helper serves both.
        if (!how.testFlag(QItemSelectionModel::Deselect))
            how |= QItemSelectionModel::Select;
        Grid()->selectionModel()->select(index, how);
        return true;
    }

    // Cells answer for a row and column, so any change of the table makes them stale.
    void Forget()
    {
        // deleteAccessibleInterface destroys each registered object; clearing afterwards keeps the
        // cache from holding ids of destroyed objects.
        for (const QAccessible::Id id : std::as_const(m_cells))
            QAccessible::deleteAccessibleInterface(id);
        m_cells.clear();
    }

    // mutable because cellAt, a const query, fills it.
    mutable QHash<quint64, QAccessible::Id> m_cells;
};

QAccessibleInterface* GridFactory(const QString& className, QObject* object)
{
    // Only objects whose class name is exactly CatalogGrid get the table; returning null leaves
    // every other class to Qt's other factories.
    if (object != nullptr && className == QLatin1String(CatalogGrid::staticMetaObject.className()))
        return new GridAccessible(static_cast<CatalogGrid*>(object));
    return nullptr;
}

} // namespace

void InstallGridAccessible()
{
    // The function-local static runs its initializer once, so only the first call installs the
    // factory.
    static const bool installed = [] {
        QAccessible::installFactory(GridFactory);
        return true;
    }();
    (void)installed;
}

void NotifyAccessibleFocus(CatalogGrid* grid, const QModelIndex& index)
{
    if (grid->model() == nullptr || !index.isValid())
        return;
    // Uses the same row-major numbering as GridAccessible::child; an index past INT_MAX cannot be
    // named as a child, so no event is sent.
    const qint64 child = static_cast<qint64>(index.row()) * grid->model()->columnCount() + index.column();
    if (child > INT_MAX)
        return;
    QAccessibleEvent event(grid, QAccessible::Focus);
    event.setChild(static_cast<int>(child));
    QAccessible::updateAccessibility(&event);
}

} // namespace orvantis::app
