#pragma once

// A Qt table model over one CatalogTable, without a copy of its cells. The table's header row
// (row 0) and row-number column (column 0) are served as the view's horizontal and vertical
// headers, so model cell (r, c) is table cell (c + 1, r + 1).
//
// The table is shared: a search run reads it through Shared() on another thread while the user
// may go on editing. An edit copies the table first when anyone else still holds it (copy on
// write), so a running search never sees a change. GUI thread only.

#include "core/catalog/CatalogTable.h"

#include <QAbstractTableModel>
#include <QIcon>
#include <array>
#include <memory>
#include <utility>

namespace orvantis::app {

class CatalogTableModel final : public QAbstractTableModel
{
    Q_OBJECT
  public:
    // Comment text of a cell (QString, empty when none), also shown as its tool tip.
    static constexpr int CommentRole = Qt::UserRole + 1;

    explicit CatalogTableModel(QObject* parent = nullptr);

    const catalog::CatalogTable& Table() const noexcept { return *m_table; }
    // The table as it is now, for a reader that may outlive the next edit (a search run). Never null.
    std::shared_ptr<const catalog::CatalogTable> Shared() const noexcept { return m_table; }

    // Replaces the whole table with one model reset.
    void SetTable(catalog::CatalogTable table);
    // Runs f(CatalogTable&) as one bulk change (one model reset); copies the table first when
    // someone else still holds it.
    template <typename F> void Edit(F&& f)
    {
        beginResetModel();
        std::forward<F>(f)(Writable());
        FindStatusColumn();
        endResetModel();
    }

    // The tool tip of a cell: its full text (true), or its comment (false, at start).
    void SetCellTextHints(bool cellTexts) noexcept { m_cellTextHints = cellTexts; }
    // The result table: a reconciliation's rows are tinted by status and its status cells carry a
    // glyph (where no mark of the run coloured them). Off at start.
    void SetStatusLook(bool on);
    // The table column of the reconciliation's status, -1 when the table is none or the look is off.
    int StatusColumn() const noexcept { return m_statusColumn; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

  private:
    catalog::CatalogTable& Writable();
    void FindStatusColumn();
    QVariant StatusData(int col, int row, int role) const;

    std::shared_ptr<catalog::CatalogTable> m_table;
    bool m_cellTextHints = false;
    bool m_statusLook = false;
    int m_statusColumn = -1;
    mutable std::array<QIcon, 3> m_glyphs; // by status, painted for m_glyphsFor
    mutable QRgb m_glyphsFor = 0;
};

} // namespace orvantis::app
