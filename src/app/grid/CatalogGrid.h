#pragma once

// The grid wing: tables on screen. CatalogGrid (this file) is the view of one table; GridStrip draws
// its header row and row numbers, GridAccessible shows it to screen readers, CatalogTableModel serves
// the table's cells, ColumnWidths keeps the widths. GridPane puts a grid together with its find panel
// (FindPanel), side buttons and status bar (StatusPanels); GridCommands carries out the commands
// that work on whichever table has the focus.
//
// The view of one catalogue table: fixed row height, the row-number column 45 pixels wide (wider for
// numbers of more digits than fit), a marked
// corner on cells with a comment, evenly spread data columns. It also keeps what the grid commands
// need of the view: the selected rows and columns, moving to the first or last row, the
// column-width toggle, highlighting of found cells, the context-menu rules and, for the result
// table, sorting by header clicks. GUI thread only; the view does not own its model.
//
// A view of its own rather than QTableView: Qt's headers keep 8 bytes for every row and every
// column, 160 MB for a file of 20 M empty lines. Here rows share one height and columns one width
// apart from those given their own (ColumnWidths), so the view costs the same for any table.
//
// Its code is spread by concern: CatalogGrid.cpp (model, geometry, scrolling, painting, found
// cells), CatalogGridSelection.cpp (keys, selection, moving, mouse and menus), CatalogGridWidths.cpp,
// CatalogGridSorting.cpp; GridCellDelegate draws one cell.

#include "core/catalog/RowSorting.h"
#include "core/catalog/TableText.h"
#include "grid/ColumnWidths.h"

#include <QAbstractItemView>
#include <QString>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace orvantis::app {

class CatalogTableModel;
class GridStrip;

class CatalogGrid final : public QAbstractItemView
{
    Q_OBJECT
  public:
    // The row-number column is at least this wide, and wider when its numbers need it.
    static constexpr int RowNumberWidth = 45;
    int RowNumberColumnWidth() const noexcept { return m_rowNumberWidth; }

    explicit CatalogGrid(QWidget* parent = nullptr);

    void SetCatalogModel(CatalogTableModel* model);
    CatalogTableModel* CatalogModel() const noexcept { return m_model; }

    // Geometry, in model columns and rows (0-based) and viewport pixels.
    int RowHeight() const noexcept { return m_rowHeight; }
    int ColumnWidth(int modelCol) const;
    void SetColumnWidth(int modelCol, int width); // at least MinimumColumnWidth
    int ColumnViewportPosition(int modelCol) const;
    int RowViewportPosition(int modelRow) const;
    // Model column under viewport x, -1 where there is none.
    int ColumnAt(int viewportX) const;
    // Model row under viewport y, -1 where there is none (above the view or past the last row).
    int RowAt(int viewportY) const;
    // The column or row at a viewport coordinate, clamped into the table (also outside the view);
    // -1 only for a table without columns (rows).
    int NearestColumnAt(int viewportX) const;
    int NearestRowAt(int viewportY) const;
    // The model row at the top of the view.
    int TopRow() const;
    // The column as wide as its widest text among the rows around the visible ones, or its header.
    void ResizeColumnToContents(int modelCol);
    static constexpr int MinimumColumnWidth = 8;
    static constexpr int DefaultColumnWidth = 100;

    // The header row and the row-number column, for tests and key/mouse routing.
    QWidget* ColumnHeader() const noexcept;
    QWidget* RowNumbers() const noexcept;
    // Flat headers (the classic look) or the style's own.
    void SetFlatHeaders(bool flat);
    bool FlatHeaders() const noexcept { return m_flatHeaders; }

    // QAbstractItemView
    QRect visualRect(const QModelIndex& index) const override;
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
    QModelIndex indexAt(const QPoint& point) const override;
    void reset() override;

    // Every data column gets (client width - 45) div (column count - 1) pixels, the row-number
    // column 45; widths set by hand are lost. With fittedCol (>= 1), that table column is as wide
    // as its widest cell and the others share what it leaves, so that a narrow last column leaves
    // no empty strip beside cut texts; it stays so when the window's size changes.
    void FitColumnWidths(int fittedCol = -1);
    // Table column col (>= 1) as wide as its widest cell (rows sampled); it stays so when a table on
    // a hidden page catches up with the window's size, until the next FitColumnWidths.
    void FitColumnToContents(int col);
    // Selects the data rows of table column col (>= 1) and scrolls its cell in row 1 into view.
    void SelectWholeColumn(int col);

    // Table rows (>= 1) and table columns (>= 1) that hold a selected cell, ascending; the current
    // cell's row and column when nothing is selected; empty when there is neither.
    std::vector<int> SelectedRows() const { return SelectedIndexes(Qt::Vertical); }
    std::vector<int> SelectedColumns() const { return SelectedIndexes(Qt::Horizontal); }
    // The cells where those rows and columns cross, as text in the given style.
    QString SelectedText(catalog::BlockTextStyle style) const;

    // First / last row buttons: the row becomes visible in the leftmost visible column; when it
    // was out of view it becomes the current cell, in the middle of the view as far as the table
    // allows. The horizontal position stays. Nothing happens without at least two data rows.
    void GoToFirstRow();
    void GoToLastRow();

    // Off: columns evenly spread; on: each data column fitted to its widest text plus 2 pixels
    // (sampled rows on large tables). Off at start; loads spread the columns without touching it.
    bool ColumnsFitted() const noexcept { return m_columnsFitted; }
    void ToggleColumnWidths();

    // Cells matching the request get a highlight; nothing for an empty needle.
    void SetHighlight(const QString& needle, bool matchCase);
    void ClearHighlight();
    bool IsHighlighted(const QModelIndex& index) const;

    // Right mouse button rules: a right press on the header of a data column selects that column
    // and detaches the context menu; one on a data cell attaches it again; one on the row-number
    // column leaves it as it was.
    bool ContextMenuAttached() const noexcept { return m_menuAttached; }

    // The result table sorts its rows by header clicks (Shift adds a further key).
    void EnableHeaderSorting(char decimalSeparator);
    bool SortsByHeader() const noexcept { return m_sorting.has_value(); }
    const std::vector<catalog::SortKey>& SortKeys() const;
    // Tells the sorting which rows or columns a command removed (table indexes before removal).
    void RowsRemoved(const std::vector<int>& rows);
    void ColumnsRemoved(const std::vector<int>& cols);
    // A header click as the user makes it (add: with Shift).
    void SortByHeader(int tableColumn, bool add);
    // Runs a sort's change of the table, so that its owner can keep the table as it was for undo.
    void SetSortGuard(std::function<void(const std::function<void()>& change)> guard)
    {
        m_sortGuard = std::move(guard);
    }

    // Edits made by the grid commands keep the sort state; any other reset of the model (a new
    // table) clears it.
    class OwnEdit
    {
      public:
        explicit OwnEdit(CatalogGrid& grid) : m_grid(grid) { ++m_grid.m_ownEdits; }
        ~OwnEdit() { --m_grid.m_ownEdits; }
        OwnEdit(const OwnEdit&) = delete;
        OwnEdit& operator=(const OwnEdit&) = delete;

      private:
        CatalogGrid& m_grid;
    };

  signals:
    // Right press or the menu key where the context menu is attached, at a global position.
    void ContextMenuWanted(const QPoint& globalPos);
    // A right press on a cell, the row-number column or the header (before the rules above).
    void RightPressed();
    // A double click on a data cell.
    void CellDoubleClicked(int tableCol, int tableRow);

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    int horizontalOffset() const override;
    int verticalOffset() const override;
    bool isIndexHidden(const QModelIndex& index) const override;
    void setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command) override;
    QRegion visualRegionForSelection(const QItemSelection& selection) const override;
    void updateGeometries() override;
    void scrollContentsBy(int dx, int dy) override;
    void paintEvent(QPaintEvent* event) override;
    int sizeHintForColumn(int column) const override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;

    // A table on a page that was hidden while the window changed size catches up when shown.
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

  private:
    // The strips' presses and clicks, connected in the constructor.
    void ConnectStrips();
    int VisibleRows() const;
    // Selection made from the header row (Qt::Horizontal: columns) or the row numbers.
    void SelectLines(Qt::Orientation along, int from, int to, QItemSelectionModel::SelectionFlags command);
    void SectionClicked(int modelCol);
    void RowNumberContextMenu(const QPoint& globalPos);

    // Rows (Qt::Vertical) or columns (Qt::Horizontal) as SelectedRows / SelectedColumns give them.
    std::vector<int> SelectedIndexes(Qt::Orientation along) const;
    void GoToRow(int modelRow);
    void ModelWasReset();
    void HeaderRightPress(int viewportX);
    void SpreadColumns();
    // Width the header text of modelCol needs.
    int HeaderWidthHint(int modelCol) const;
    // Width the row numbers need: the digits of the row count or of the last row's number (rows
    // keep their numbers when others are deleted), whichever are more.
    int RowNumberWidthHint() const;

    CatalogTableModel* m_model = nullptr;
    GridStrip* m_columnHeader = nullptr;
    GridStrip* m_rowNumbers = nullptr;
    QWidget* m_corner = nullptr;
    ColumnWidths m_widths;
    int m_rowHeight = 20;
    int m_headerHeight = 20;
    int m_rowNumberWidth = RowNumberWidth;
    bool m_flatHeaders = false;
    bool m_inGeometries = false;
    bool m_columnsFitted = false;
    bool m_menuAttached = true;
    std::string m_highlight; // Windows-1251; empty: none
    bool m_highlightMatchCase = false;
    std::optional<catalog::RowSorting> m_sorting;
    std::function<void(const std::function<void()>& change)> m_sortGuard;
    char m_decimalSeparator = ',';
    int m_ownEdits = 0;
    int m_fittedColumn = -1; // table column of the last FitColumnToContents
};

} // namespace orvantis::app
