/*
 * Sorts the grid on header clicks. Sorting stays off until EnableHeaderSorting creates its state.
 * Each click asks that state for a row order, applies it to the table as one model edit, and keeps
 * the horizontal scroll position.
 */
#include "grid/CatalogGrid.h"
#include "grid/CatalogTableModel.h"
#include "grid/GridStrip.h"

#include <QGuiApplication>
#include <QScrollBar>

namespace orvantis::app {

namespace {

// Handed out by reference when sorting is off, so it must outlive every caller.
const std::vector<catalog::SortKey> NoKeys;

} // namespace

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
    // Row 0 is the header row and stays first, so an order of {3, 1, 2} from Click becomes {0, 3,
    // 1, 2}.
    order.push_back(0);
    order.insert(order.end(), rows.begin(), rows.end());
    const int horizontal = horizontalScrollBar()->value();
    const auto change = [&] {
        const OwnEdit own(*this);
        m_model->Edit([&](catalog::CatalogTable& table) { (void)table.ReorderRows(order); });
    };
    // When a guard is set, it is handed the reorder to run instead of running it here.
    if (m_sortGuard)
        m_sortGuard(change);
    else
        change();
    horizontalScrollBar()->setValue(horizontal);
    m_columnHeader->update();
}

void CatalogGrid::SectionClicked(int modelCol)
{
    // The section is 0-based while SortByHeader takes the 1-based table column; holding Shift
    // passes add as true.
    if (m_sorting)
        SortByHeader(modelCol + 1, QGuiApplication::keyboardModifiers().testFlag(Qt::ShiftModifier));
}

} // namespace orvantis::app
