#pragma once

// One table with what surrounds it on screen: the grid with its find panel underneath, the side
// panel of table buttons (delete rows, delete columns, first row, last row, column widths, find
// panel) and the table's status bar, both kept elsewhere in the layout. It carries out the grid
// commands that change the table, each as one bulk change of the model.

#include "core/catalog/CatalogTable.h"

#include <QWidget>
#include <cstddef>
#include <functional>
#include <vector>

class QFrame;
class QToolButton;

namespace orvantis::app {

class CatalogGrid;
class FindPanel;
class StatusPanels;

enum class TableKind
{
    Master,
    Slave,
    Result,
};

class GridPane final : public QWidget
{
    Q_OBJECT
  public:
    // Puts grid into the pane (taking its place in a layout that holds it; the pane becomes its
    // parent) and the table buttons into sidePanel; bar is the table's status bar. sidePanel and bar
    // stay with their owner and must outlive the pane.
    GridPane(TableKind kind, CatalogGrid* grid, StatusPanels* bar, QFrame* sidePanel, QWidget* parent = nullptr);

    TableKind Kind() const noexcept { return m_kind; }
    CatalogGrid* Grid() const noexcept { return m_grid; }
    FindPanel* Finder() const noexcept { return m_finder; }
    QFrame* SidePanel() const noexcept { return m_side; }
    StatusPanels* Bar() const noexcept { return m_bar; }

    // DeleteSelectedRows: the selected rows go, the rows below keep their numbers (gaps show);
    // selecting every data row keeps row 1, emptied. Nothing with a single data row.
    void DeleteSelectedRows();
    // DeleteSelectedColumns: the selected columns go, the others keep their header texts;
    // selecting every data column keeps column 1, emptied and headed "1". Nothing with a single
    // data column. The columns are spread evenly afterwards.
    void DeleteSelectedColumns();
    // Ctrl+Z and Ctrl+Shift+Z: the table before the last row or column delete, and again after
    // it. The last HistoryDepth deletes are kept (their pages are shared with the table, so a
    // snapshot costs only what the delete changed); a table put in from outside (a load, a new
    // result) starts a new history. False when there is nothing to undo (redo).
    bool Undo();
    bool Redo();
    // A change of the whole table from outside the pane's own commands (a sort, a copy of the
    // result) that Ctrl+Z takes back like a delete.
    void ChangeWithUndo(const std::function<void()>& change);
    static constexpr std::size_t HistoryDepth = 10;
    // Panel 0 of the status bar: the number of rows below the header row.
    void ShowRowCount();
    // Where the row count goes instead of panel 0 (the result's state keeps it).
    void SetRowCountSink(std::function<void(int rows)> sink) { m_rowCountSink = std::move(sink); }
    // The file the table came from or was saved to, as its owner keeps it (empty: none); a double
    // click on the status bar opens its folder. Panel 1 only shows it.
    void SetPathSource(std::function<QString()> source) { m_pathSource = std::move(source); }

  signals:
    void ColumnsDeleted();
    // A double click on the status bar: the folder of the table's file, when it exists.
    void FolderWanted(const QString& folder);

  private:
    QToolButton* SideButton(const QString& name, const QString& hint, const QIcon& icon);
    // Keeps the table as it is before an own edit.
    void Remember();
    // Puts a kept table back in place of the current one, which goes to other.
    bool Restore(std::vector<catalog::CatalogTable>& from, std::vector<catalog::CatalogTable>& other);
    void StatusBarDoubleClick();

    TableKind m_kind;
    CatalogGrid* m_grid;
    StatusPanels* m_bar;
    FindPanel* m_finder = nullptr;
    QFrame* m_side = nullptr;
    std::function<void(int rows)> m_rowCountSink;
    std::function<QString()> m_pathSource;
    std::vector<catalog::CatalogTable> m_undo; // oldest first
    std::vector<catalog::CatalogTable> m_redo;
    const QObject* m_watched = nullptr; // the model whose outside resets clear the history
    bool m_ownChange = false;
};

} // namespace orvantis::app
