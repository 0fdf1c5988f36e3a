/*
 * Draws and handles a grid's header row or row-number column as a plain widget. It asks the grid
 * for the model, geometry, sort keys and selection on every paint, and keeps only the state of the
 * press in progress. On the header row, a left press near a column edge starts a resize that later
 * moves apply through SetColumnWidth. Any other left press picks lines, reported by LinesPicked
 * from an anchor, so that Shift presses and drags extend from the last plain or Ctrl press. A
 * release on the pressed column emits SectionClicked, and wheel turns are passed to the grid's
 * viewport so scrolling over the strip scrolls the cells.
 */
#include "grid/GridStrip.h"

#include "grid/CatalogGrid.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QItemSelectionModel>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionHeader>
#include <QWheelEvent>
#include <algorithm>

namespace orvantis::app {

namespace {

// An edge counts when |x - edge| <= 3, a band 7 pixels wide.
constexpr int EdgeGrip = 3; // pixels either side of a column edge that start a resize

} // namespace

// Mouse tracking only on the header row, where moves without buttons switch the resize cursor;
// NoFocus leaves keyboard focus in the grid.
GridStrip::GridStrip(CatalogGrid* grid, Qt::Orientation orientation)
    : QWidget(grid), m_grid(grid), m_orientation(orientation)
{
    setMouseTracking(orientation == Qt::Horizontal);
    setFocusPolicy(Qt::NoFocus);
    setBackgroundRole(QPalette::Button);
    setAutoFillBackground(true);
}

// The larger of the style's header section width and the text advance plus 8: for text 40 px wide
// with a style size of 30, it gives 48.
int GridStrip::SectionWidthHint(const QString& text) const
{
    QStyleOptionHeader option;
    option.initFrom(this);
    option.text = text;
    option.orientation = m_orientation;
    const QSize size = style()->sizeFromContents(QStyle::CT_HeaderSection, &option, QSize(), this);
    return std::max(size.width(), fontMetrics().horizontalAdvance(text) + 8);
}

// Sized from a one-character sample, with at least font height plus 4.
int GridStrip::HeaderHeightHint() const
{
    QStyleOptionHeader option;
    option.initFrom(this);
    option.text = QStringLiteral("0");
    option.orientation = Qt::Horizontal;
    const QSize size = style()->sizeFromContents(QStyle::CT_HeaderSection, &option, QSize(), this);
    return std::max(size.height(), fontMetrics().height() + 4);
}

// save/restore undoes the bold font on both paths. Flat headers are drawn by hand: button fill,
// Mid-colour lines on the right and bottom edges, and centred text elided within 2 and 1 pixel
// margins. Otherwise the style draws a header section, and the text is elided to the width less 6,
// never below 0.
void GridStrip::PaintSection(QPainter& painter, const QRect& rect, int section, const QString& text,
                             bool highlighted) const
{
    painter.save();
    if (highlighted) {
        // A table's row numbers are bold for the rows the selection touches.
        QFont bold = painter.font();
        bold.setBold(true);
        painter.setFont(bold);
    }
    if (m_grid->FlatHeaders()) {
        painter.fillRect(rect, palette().button());
        painter.setPen(palette().color(QPalette::Mid));
        painter.drawLine(rect.topRight(), rect.bottomRight());
        painter.drawLine(rect.bottomLeft(), rect.bottomRight());
        painter.setPen(palette().color(QPalette::ButtonText));
        const QRect inside = rect.adjusted(2, 1, -2, -1);
        painter.drawText(inside, Qt::AlignCenter,
                         painter.fontMetrics().elidedText(text, Qt::ElideRight, inside.width()));
        painter.restore();
        return;
    }
    QStyleOptionHeader option;
    option.initFrom(this);
    option.rect = rect;
    option.section = section;
    option.orientation = m_orientation;
    option.textAlignment = Qt::AlignCenter;
    option.position = QStyleOptionHeader::Middle;
    option.state |= QStyle::State_Raised;
    if (Horizontal())
        option.state |= QStyle::State_Horizontal;
    if (highlighted)
        option.state |= QStyle::State_On; // the styles' own mark of a selected section
    option.text = painter.fontMetrics().elidedText(text, Qt::ElideRight, std::max(0, rect.width() - 6));
    style()->drawControl(QStyle::CE_Header, &option, &painter, this);
    painter.restore();
}

// Repaints only the damaged area. Columns run from the one nearest its left edge until one starts
// past its right edge.
void GridStrip::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    const QAbstractItemModel* model = m_grid->model();
    if (model == nullptr)
        return;
    const QRect area = event->rect();
    if (Horizontal()) {
        const int count = model->columnCount();
        if (count == 0)
            return;
        for (int c = std::max(0, m_grid->NearestColumnAt(area.left())); c < count; ++c) {
            const int x = m_grid->ColumnViewportPosition(c);
            if (x > area.right())
                break;
            const QRect rect(x, 0, m_grid->ColumnWidth(c), height());
            PaintSection(painter, rect, c, model->headerData(c, Qt::Horizontal).toString(), false);
            if (!m_grid->SortsByHeader())
                continue;
            // SortKey.Column is one above the model column (key column 3 marks model column 2).
            // Each matching key draws its position in the key list, from 1, and an arrow chosen by
            // Descending, blue and right-aligned.
            const std::vector<catalog::SortKey>& keys = m_grid->SortKeys();
            for (std::size_t i = 0; i < keys.size(); ++i) {
                if (keys[i].Column != c + 1)
                    continue;
                const QString mark = QString::number(i + 1) + (keys[i].Descending ? QChar(0x25BC) : QChar(0x25B2));
                painter.setPen(Qt::blue);
                painter.drawText(rect.adjusted(2, 0, -3, 0), Qt::AlignRight | Qt::AlignVCenter, mark);
            }
        }
        return;
    }
    // Rows share one height h: the first row painted is top + area.top() / h, at y = (r - top) *
    // h. With h 20, top 100 and area.top 45, painting starts at row 102, y 40.
    const int rows = model->rowCount();
    const int h = m_grid->RowHeight();
    // Row numbers of rows holding a selected cell are bold; the ranges are few next to the rows.
    const QItemSelection selection =
        m_grid->selectionModel() != nullptr ? m_grid->selectionModel()->selection() : QItemSelection();
    // Scans every selection range for each painted row.
    const auto touched = [&selection](int row) {
        return std::any_of(selection.cbegin(), selection.cend(), [row](const QItemSelectionRange& range) {
            return range.top() <= row && row <= range.bottom();
        });
    };
    const int top = m_grid->TopRow();
    for (int r = top + std::max(0, area.top()) / h; r < rows; ++r) {
        const int y = (r - top) * h;
        if (y > area.bottom())
            break;
        PaintSection(painter, QRect(0, y, width(), h), r, model->headerData(r, Qt::Vertical).toString(), touched(r));
    }
}

// Tries the column under x, the one before it, and the column under x - 3, taking the first whose
// right edge is within the grip. Past the last column ColumnAt gives -1, which is skipped, and x -
// 3 can still land in the last column, so its right edge stays grippable.
int GridStrip::EdgeAt(int x) const
{
    if (!Horizontal())
        return -1;
    // The edge nearest to x: the column under x ends there, or the one before it.
    const int col = m_grid->ColumnAt(x);
    for (const int c : {col, col - 1, m_grid->ColumnAt(x - EdgeGrip)}) {
        if (c < 0)
            continue;
        const int edge = m_grid->ColumnViewportPosition(c) + m_grid->ColumnWidth(c);
        if (std::abs(x - edge) <= EdgeGrip)
            return c;
    }
    return -1;
}

// -1 for a model without rows or columns. The clamped form, used for drags, picks the nearest line
// even when the pointer leaves the strip.
int GridStrip::LineAt(const QPoint& pos, bool clamped) const
{
    const QAbstractItemModel* model = m_grid->model();
    if (model == nullptr || model->rowCount() == 0 || model->columnCount() == 0)
        return -1;
    if (Horizontal())
        return clamped ? m_grid->NearestColumnAt(pos.x()) : m_grid->ColumnAt(pos.x());
    return clamped ? m_grid->NearestRowAt(pos.y()) : m_grid->RowAt(pos.y());
}

// A right press reports only x and stops. For a left press, an edge takes precedence over
// selection. Shift with an anchor picks anchor..line, joining the selection with Ctrl and
// replacing it otherwise, and leaves the anchor where it was, so repeated Shift presses extend
// from the same line. A plain or Ctrl press moves the anchor there, and Ctrl toggles that one
// line.
void GridStrip::mousePressEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    if (event->button() == Qt::RightButton) {
        emit RightPressed(pos.x());
        return;
    }
    if (event->button() != Qt::LeftButton)
        return;
    const int edge = EdgeAt(pos.x());
    if (edge >= 0) {
        m_resizing = edge;
        m_resizeStartX = pos.x();
        m_resizeStartWidth = m_grid->ColumnWidth(edge);
        return;
    }
    const int line = LineAt(pos, false);
    if (line < 0)
        return;
    m_pressed = line;
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    m_adding = modifiers.testFlag(Qt::ControlModifier);
    if (modifiers.testFlag(Qt::ShiftModifier) && m_anchor >= 0) {
        emit LinesPicked(m_anchor, line, m_adding ? QItemSelectionModel::Select : QItemSelectionModel::ClearAndSelect);
        return;
    }
    m_anchor = line;
    emit LinesPicked(line, line, m_adding ? QItemSelectionModel::Toggle : QItemSelectionModel::ClearAndSelect);
}

// A resize sets start width plus horizontal travel: 80 px pressed at x 300 and moved to 320 gives
// 100. A drag needs the left button, a pressed line and an anchor; a Ctrl drag joins lines rather
// than toggling them.
void GridStrip::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    if (m_resizing >= 0) {
        m_grid->SetColumnWidth(m_resizing, m_resizeStartWidth + pos.x() - m_resizeStartX);
        return;
    }
    if (event->buttons().testFlag(Qt::LeftButton) && m_pressed >= 0 && m_anchor >= 0) {
        const int line = LineAt(pos, true);
        if (line >= 0)
            emit LinesPicked(m_anchor, line,
                             m_adding ? QItemSelectionModel::Select : QItemSelectionModel::ClearAndSelect);
        return;
    }
    if (Horizontal() && event->buttons() == Qt::NoButton) {
        if (EdgeAt(pos.x()) >= 0)
            setCursor(Qt::SplitHCursor);
        else
            unsetCursor();
    }
}

// Ending a resize emits no click. SectionClicked needs the unclamped line under the release to
// equal the pressed one, so a release outside any column gives -1 and no click.
void GridStrip::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    if (m_resizing >= 0) {
        m_resizing = -1;
        return;
    }
    const int pressed = m_pressed;
    m_pressed = -1;
    if (Horizontal() && pressed >= 0 && LineAt(event->position().toPoint(), false) == pressed)
        emit SectionClicked(pressed);
}

// Double-clicking an edge fits the column to its contents; any other double click is handled like
// a press.
void GridStrip::mouseDoubleClickEvent(QMouseEvent* event)
{
    const int edge = event->button() == Qt::LeftButton ? EdgeAt(event->position().toPoint().x()) : -1;
    if (edge >= 0) {
        m_grid->ResizeColumnToContents(edge);
        return;
    }
    mousePressEvent(event);
}

void GridStrip::contextMenuEvent(QContextMenuEvent* event)
{
    // The header row's right press has its own rule; the row numbers follow the cells' menu.
    if (!Horizontal())
        emit MenuWanted(event->globalPos());
    // Accepted in both cases, so the menu request does not travel on to the grid.
    event->accept();
}

void GridStrip::wheelEvent(QWheelEvent* event)
{
    // Sent straight to the grid's viewport, so the cells scroll as if the wheel were over them.
    QApplication::sendEvent(m_grid->viewport(), event);
}

void GridStrip::leaveEvent(QEvent* event)
{
    // During a resize the split cursor stays even when the pointer leaves the strip.
    if (m_resizing < 0)
        unsetCursor();
    QWidget::leaveEvent(event);
}

} // namespace orvantis::app
