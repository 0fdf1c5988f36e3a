/*
 * A table view that maps model rows and columns to viewport pixels itself. Rows share one height
 * and scroll by whole rows, because the vertical scroll bar's value is the top row. Column
 * positions come from ColumnWidths, and horizontal scrolling is in pixels. updateGeometries
 * reserves viewport margins, places the corner, header strip and row-number strip in them, and
 * sets both scroll ranges. reset and SetCatalogModel keep the widths in step with the model's
 * column count, while the strips' signals are routed to selection, sorting and menus. paintEvent
 * draws only the exposed cells through the item delegate and then the grid lines.
 */
#include "grid/CatalogGrid.h"

#include "grid/CatalogTableModel.h"
#include "grid/GridAccessible.h"
#include "grid/GridCellDelegate.h"
#include "grid/GridStrip.h"
#include "platform/TextConvert.h"

#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <algorithm>
#include <climits>

namespace orvantis::app {

namespace {

// Clamps to half the int range, so that adding a width or an offset later still fits an int. A row
// 20 M down at 20 px (400 M) is kept, while 2^40 becomes INT_MAX / 2.
int ClampToInt(std::int64_t value)
{
    return static_cast<int>(std::clamp<std::int64_t>(value, INT_MIN / 2, INT_MAX / 2));
}

// Rounds towards minus infinity, for coordinates above the view.
int FloorDiv(int a, int b)
{
    // Assumes b > 0. FloorDiv(-1, 20) = -((1 + 19) / 20) = -1, where plain -1 / 20 gives 0;
    // FloorDiv(-21, 20) = -2.
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

} // namespace

CatalogGrid::CatalogGrid(QWidget* parent) : QAbstractItemView(parent)
{
    InstallGridAccessible();
    setItemDelegate(new GridCellDelegate(this));
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Cells are never edited in place.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab and Shift+Tab leave the table, as in a spreadsheet's grid: the arrows move inside it.
    setTabKeyNavigation(false);
    setTextElideMode(Qt::ElideRight);
    m_columnHeader = new GridStrip(this, Qt::Horizontal);
    m_rowNumbers = new GridStrip(this, Qt::Vertical);
    m_corner = new QWidget(this);
    m_corner->setBackgroundRole(QPalette::Button);
    m_corner->setAutoFillBackground(true);
    // One height for every row, so row positions and VisibleRows are plain multiples and divisions
    // of it.
    m_rowHeight = fontMetrics().height() + 4;
    m_headerHeight = m_columnHeader->HeaderHeightHint();
    // The widths start with no columns; updateGeometries and reset size them to the model.
    m_widths.Reset(0, DefaultColumnWidth);
    ConnectStrips();
    updateGeometries();
}

void CatalogGrid::ConnectStrips()
{
    connect(m_columnHeader, &GridStrip::LinesPicked, this,
            [this](int from, int to, QItemSelectionModel::SelectionFlags command) {
                // Picks on the header strip select whole columns; picks on the row-number strip
                // select whole rows.
                SelectLines(Qt::Horizontal, from, to, command);
            });
    connect(m_rowNumbers, &GridStrip::LinesPicked, this,
            [this](int from, int to, QItemSelectionModel::SelectionFlags command) {
                SelectLines(Qt::Vertical, from, to, command);
            });
    connect(m_columnHeader, &GridStrip::SectionClicked, this, &CatalogGrid::SectionClicked);
    connect(m_columnHeader, &GridStrip::RightPressed, this, &CatalogGrid::HeaderRightPress);
    // Right presses on the row numbers are only reported, while those on the header go through
    // HeaderRightPress.
    connect(m_rowNumbers, &GridStrip::RightPressed, this, [this] { emit RightPressed(); });
    connect(m_rowNumbers, &GridStrip::MenuWanted, this, &CatalogGrid::RowNumberContextMenu);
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
    // The old model's signals to this view are cut first, so that its later resets no longer reach
    // ModelWasReset.
    if (m_model != nullptr)
        disconnect(m_model, nullptr, this, nullptr);
    m_model = model;
    setModel(model);
    if (m_model != nullptr)
        connect(m_model, &QAbstractItemModel::modelReset, this, &CatalogGrid::ModelWasReset);
    // Restarts the sort state for the new row count before reset sizes the widths to the new
    // column count.
    ModelWasReset();
    reset();
}

void CatalogGrid::reset()
{
    QAbstractItemView::reset();
    // Own widths are dropped. A table of as many columns keeps the shared width a spread gave them;
    // any other starts from the usual width until the next spread.
    const int columns = model() != nullptr ? model()->columnCount() : 0;
    // For example, a 5-column table replaced by another 5-column table keeps the shared width,
    // while one replaced by 7 columns starts at 100 each.
    m_widths.Reset(columns, columns == m_widths.Count() ? m_widths.SharedWidth() : DefaultColumnWidth);
    updateGeometries();
    viewport()->update();
    m_columnHeader->update();
    m_rowNumbers->update();
}

void CatalogGrid::ModelWasReset()
{
    // Resets made while an OwnEdit lives keep the sort keys; without header sorting or a model
    // there is nothing to reset.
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
    // Widths below 8 pixels are raised to 8.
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
    // The scroll value counts rows: row 100 with top row 90 and height 20 lies at y = 200.
    return ClampToInt((static_cast<std::int64_t>(modelRow) - verticalScrollBar()->value()) * m_rowHeight);
}

int CatalogGrid::ColumnAt(int viewportX) const
{
    return m_widths.ColumnAt(static_cast<std::int64_t>(viewportX) + horizontalOffset());
}

int CatalogGrid::RowAt(int viewportY) const
{
    // Negative y is refused, because truncating division would map y -1..-19 onto the top row.
    if (model() == nullptr || viewportY < 0)
        return -1;
    const std::int64_t row = static_cast<std::int64_t>(TopRow()) + viewportY / m_rowHeight;
    return row < model()->rowCount() ? static_cast<int>(row) : -1;
}

int CatalogGrid::NearestRowAt(int viewportY) const
{
    const int rows = model() != nullptr ? model()->rowCount() : 0;
    if (rows == 0)
        return -1;
    // Height 20, top row 10, y = -5: FloorDiv gives -1, so row 9, which is then clamped into
    // 0..rows-1.
    const std::int64_t row = static_cast<std::int64_t>(TopRow()) + FloorDiv(viewportY, m_rowHeight);
    return static_cast<int>(std::clamp<std::int64_t>(row, 0, rows - 1));
}

int CatalogGrid::NearestColumnAt(int viewportX) const
{
    if (m_widths.Count() == 0)
        return -1;
    const std::int64_t at = static_cast<std::int64_t>(viewportX) + horizontalOffset();
    // Left of the table gives the first column; past the last column, ColumnAt's -1 becomes the
    // last one.
    if (at < 0)
        return 0;
    const int col = m_widths.ColumnAt(at);
    return col >= 0 ? col : m_widths.Count() - 1;
}

int CatalogGrid::TopRow() const
{
    return verticalScrollBar()->value();
}

int CatalogGrid::VisibleRows() const
{
    // At least one, so the page step and scroll range stay sensible on a viewport shorter than a
    // row.
    return std::max(1, viewport()->height() / m_rowHeight);
}

int CatalogGrid::horizontalOffset() const
{
    return horizontalScrollBar()->value();
}

int CatalogGrid::verticalOffset() const
{
    // Qt's base class wants pixels, so the row-based scroll value is multiplied by the row height.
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
    // Points left of the viewport (over the row numbers) never hit a cell, even when scrolled
    // sideways.
    if (point.x() < 0)
        return {};
    const int row = RowAt(point.y());
    const int col = ColumnAt(point.x());
    if (row < 0 || col < 0)
        return {};
    return model()->index(row, col);
}

void CatalogGrid::updateGeometries()
{
    // setViewportMargins and the scroll-bar changes below can lead back here; the flag stops that
    // nested call.
    if (m_inGeometries)
        return;
    m_inGeometries = true;
    const int columns = model() != nullptr ? model()->columnCount() : 0;
    // A change in column count resets every width to the default.
    if (m_widths.Count() != columns)
        m_widths.Reset(columns, DefaultColumnWidth);
    m_rowNumberWidth = RowNumberWidthHint();
    // The margins keep room on the left and top; the strips and corner are then placed in that
    // room, relative to the viewport's geometry.
    setViewportMargins(m_rowNumberWidth, m_headerHeight, 0, 0);
    const QRect inside = viewport()->geometry();
    m_corner->setGeometry(inside.left() - m_rowNumberWidth, inside.top() - m_headerHeight, m_rowNumberWidth,
                          m_headerHeight);
    m_columnHeader->setGeometry(inside.left(), inside.top() - m_headerHeight, inside.width(), m_headerHeight);
    m_rowNumbers->setGeometry(inside.left() - m_rowNumberWidth, inside.top(), m_rowNumberWidth, inside.height());

    const int rows = model() != nullptr ? model()->rowCount() : 0;
    const int visible = VisibleRows();
    verticalScrollBar()->setSingleStep(1);
    verticalScrollBar()->setPageStep(visible);
    // With 1000 rows and 30 visible, the maximum is 970, so the last row can sit at the bottom.
    // With fewer rows than fit, the range is 0.
    verticalScrollBar()->setRange(0, std::max(0, rows - visible));
    horizontalScrollBar()->setSingleStep(20);
    horizontalScrollBar()->setPageStep(std::max(1, inside.width()));
    // The pixel range is the total width beyond the viewport, clamped to 0..INT_MAX/2.
    horizontalScrollBar()->setRange(
        0, static_cast<int>(std::clamp<std::int64_t>(m_widths.Total() - inside.width(), 0, INT_MAX / 2)));
    QAbstractItemView::updateGeometries();
    m_inGeometries = false;
}

int CatalogGrid::RowNumberWidthHint() const
{
    const int rows = model() != nullptr ? model()->rowCount() : 0;
    if (rows == 0)
        return RowNumberWidth;
    // With 950 rows whose last number reads 1200, four digits are measured.
    const qsizetype digits =
        std::max(QString::number(rows).size(), model()->headerData(rows - 1, Qt::Vertical).toString().trimmed().size());
    // Measured in bold (the rows the selection touches) with the header's margins on both sides.
    QFont bold = m_rowNumbers->font();
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    const int margins = 2 * style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, m_rowNumbers) + 6;
    // A string of nines of that length is measured, plus margins, and the result is never below
    // 45.
    return std::max(RowNumberWidth, metrics.horizontalAdvance(QString(digits, QLatin1Char('9'))) + margins);
}

void CatalogGrid::scrollContentsBy(int, int)
{
    // dx and dy are ignored: every paint recomputes positions from the scroll values, so a full
    // repaint is enough.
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
        // Row 50 with 20 visible rows gives top 31, which makes row 50 the last visible one.
        // setValue clamps any value that falls outside the range.
        top = row - visible + 1;
        break;
    case PositionAtCenter:
        top = row - visible / 2;
        break;
    case EnsureVisible:
        // Moves only when the row lies outside [top, top + visible).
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

QRegion CatalogGrid::visualRegionForSelection(const QItemSelection& selection) const
{
    QRegion region;
    const QRect view = viewport()->rect();
    for (const QItemSelectionRange& range : selection) {
        if (!range.isValid())
            continue;
        // Computed in 64 bits for ranges far from the view, then clamped to one pixel beyond each
        // side before meeting the view, so the edges are still covered.
        const std::int64_t top = (static_cast<std::int64_t>(range.top()) - verticalScrollBar()->value()) * m_rowHeight;
        const std::int64_t bottom = top + static_cast<std::int64_t>(range.height()) * m_rowHeight;
        const std::int64_t left = m_widths.Position(range.left()) - horizontalOffset();
        // The right edge is where the next column starts.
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
    // The exposed rect gives the rows to paint; the last row is clamped to the model's final row.
    const int firstRow = top + std::max(0, area.top()) / m_rowHeight;
    const int lastRow = std::min(rows - 1, top + std::max(0, area.bottom()) / m_rowHeight);
    const int firstCol = NearestColumnAt(std::max(0, area.left()));
    // NearestColumnAt makes the last column the end when the rect reaches past the table.
    const int lastCol = NearestColumnAt(area.right());
    const QModelIndex current = currentIndex();
    const bool focused = hasFocus();
    const bool active = isActiveWindow();
    for (int r = firstRow; r <= lastRow; ++r) {
        const int y = (r - top) * m_rowHeight;
        for (int c = firstCol; c <= lastCol; ++c) {
            const QModelIndex index = model()->index(r, c);
            QStyleOptionViewItem option = base;
            // One pixel narrower and shorter, which leaves the right and bottom pixels for the
            // grid lines drawn afterwards.
            option.rect = QRect(ColumnViewportPosition(c), y, ColumnWidth(c) - 1, m_rowHeight - 1);
            option.state |= QStyle::State_Enabled;
            // State_Active follows window activation, so the style can show an inactive selection
            // differently.
            if (active)
                option.state |= QStyle::State_Active;
            else
                option.state &= ~QStyle::State_Active;
            if (selectionModel() != nullptr && selectionModel()->isSelected(index))
                option.state |= QStyle::State_Selected;
            if (focused && index == current)
                option.state |= QStyle::State_HasFocus;
            // The style's row panel goes under the cell before the delegate paints it.
            style()->drawPrimitive(QStyle::PE_PanelItemViewRow, &option, &painter, this);
            itemDelegateForIndex(index)->paint(&painter, option, index);
        }
    }
    // Grid lines on the right and bottom edge of every painted cell.
    const QColor line =
        QColor::fromRgba(static_cast<QRgb>(style()->styleHint(QStyle::SH_Table_GridLineColor, &base, this)));
    painter.setPen(line);
    // The vertical lines run from the top of the first painted row to the last pixel of the final
    // painted row.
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

// ---- Found cells ----

void CatalogGrid::SetHighlight(const QString& needle, bool matchCase)
{
    m_highlight = FromQString(needle);
    m_highlightMatchCase = matchCase;
    viewport()->update();
}

void CatalogGrid::ClearHighlight()
{
    // Skips the repaint when nothing is highlighted.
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
    // Table cells are addressed 1-based as column then row, so model (row, col) becomes Cell(col +
    // 1, row + 1).
    return catalog::CellMatches(m_model->Table().Cell(index.column() + 1, index.row() + 1), request);
}

} // namespace orvantis::app
