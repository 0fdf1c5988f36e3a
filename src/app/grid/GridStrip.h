#pragma once

// The header row above a CatalogGrid's cells (Qt::Horizontal) or its row-number column
// (Qt::Vertical). It paints the visible sections only and keeps nothing per row or column: the
// grid's geometry places them. Presses select whole columns or rows; the header row also resizes
// a column by its right edge (a double click there fits it) and reports clicks for sorting. Row
// numbers of rows the selection touches are drawn bold.
//
// It reads the grid through the grid's public geometry and tells it what the user did by signals;
// the grid decides what a press selects. A child of the grid, which owns it.

#include <QItemSelectionModel>
#include <QWidget>

namespace orvantis::app {

class CatalogGrid;

class GridStrip final : public QWidget
{
    Q_OBJECT
  public:
    GridStrip(CatalogGrid* grid, Qt::Orientation orientation);

    // Width the text of section needs, margins included.
    int SectionWidthHint(const QString& text) const;
    // Height of the header row for the current font and style.
    int HeaderHeightHint() const;

  signals:
    // A left press or drag over the columns (header row) or rows from..to, model indexes; command
    // says whether they replace, join or toggle the selection.
    void LinesPicked(int from, int to, QItemSelectionModel::SelectionFlags command);
    // Header row: a left click released on the column it pressed.
    void SectionClicked(int modelCol);
    // A right press at viewport x (for the row numbers x means nothing).
    void RightPressed(int viewportX);
    // Row numbers: the context menu asked for at a global position.
    void MenuWanted(const QPoint& globalPos);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void leaveEvent(QEvent* event) override;

  private:
    // The column whose right edge lies within a few pixels of x, or -1.
    int EdgeAt(int x) const;
    // The column or row under pos, -1 where there is none; clamped: the nearest one.
    int LineAt(const QPoint& pos, bool clamped) const;
    void PaintSection(QPainter& painter, const QRect& rect, int section, const QString& text, bool highlighted) const;
    bool Horizontal() const noexcept { return m_orientation == Qt::Horizontal; }

    CatalogGrid* m_grid;
    Qt::Orientation m_orientation;
    int m_resizing = -1; // column being resized by its edge
    int m_resizeStartX = 0;
    int m_resizeStartWidth = 0;
    int m_pressed = -1; // line a left press selected, until release
    int m_anchor = -1;  // where a Shift press extends from
    bool m_adding = false;
};

} // namespace orvantis::app
