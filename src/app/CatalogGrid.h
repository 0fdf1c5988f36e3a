#pragma once

// The view of one catalogue table: fixed row height, the row-number column (the vertical header)
// 45 pixels wide, a marked corner on cells with a comment, evenly spread data columns.

#include <QTableView>

namespace orvantis::app {

class CatalogTableModel;

class CatalogGrid final : public QTableView
{
    Q_OBJECT
  public:
    static constexpr int RowNumberWidth = 45;

    explicit CatalogGrid(QWidget* parent = nullptr);

    void SetCatalogModel(CatalogTableModel* model);
    CatalogTableModel* CatalogModel() const noexcept { return m_model; }

    // Every data column gets (client width - 45) div (column count - 1) pixels, the row-number
    // column 45; widths set by hand are lost.
    void FitColumnWidths();
    // Selects the data rows of table column col (>= 1) and scrolls its cell in row 1 into view.
    void SelectWholeColumn(int col);

  protected:
    // A table on a page that was hidden while the window changed size catches up when shown.
    void resizeEvent(QResizeEvent* event) override;
    // Home and End go to the first and the last row (in the current column), as in the tables'
    // own keys; Ctrl+Home and Ctrl+End do the same.
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;

  private:
    CatalogTableModel* m_model = nullptr;
};

} // namespace orvantis::app
