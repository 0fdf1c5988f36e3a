/*
 * Serves a shared catalog table to Qt views, shifting each model cell past the table's header row
 * and row-number column. Whole-table changes go through a model reset: either a new table in
 * SetTable, or a copy-on-write edit in which Writable copies the table while another holder still
 * shares it. When the status look is on, FindStatusColumn finds the status column after each
 * reset, and data() takes row tints and cached glyphs from StatusData.
 */
#include "grid/CatalogTableModel.h"

#include "grid/StatusLook.h"
#include "platform/TextConvert.h"

#include <QColor>
#include <QGuiApplication>

namespace orvantis::app {

CatalogTableModel::CatalogTableModel(QObject* parent)
    : QAbstractTableModel(parent), m_table(std::make_shared<catalog::CatalogTable>())
{}

void CatalogTableModel::SetTable(catalog::CatalogTable table)
{
    beginResetModel();
    // A new object, never an assignment: a run may still be reading the old one.
    m_table = std::make_shared<catalog::CatalogTable>(std::move(table));
    FindStatusColumn();
    endResetModel();
}

void CatalogTableModel::SetStatusLook(bool on)
{
    beginResetModel();
    m_statusLook = on;
    FindStatusColumn();
    endResetModel();
}

void CatalogTableModel::FindStatusColumn()
{
    m_statusColumn = m_statusLook ? ReconcileStatusColumn(*m_table) : -1;
}

QVariant CatalogTableModel::StatusData(int col, int row, int role) const
{
    // The tint applies to every cell of a row whose status text is recognised, and the glyph only
    // to the status column itself.
    const auto status = search::StatusOfText(m_table->Cell(m_statusColumn, row));
    if (!status)
        return {};
    const QPalette palette = QGuiApplication::palette();
    if (role == Qt::BackgroundRole)
        return StatusTint(*status, palette);
    if (col != m_statusColumn)
        return {};
    const QRgb rim = palette.color(QPalette::Text).rgb();
    auto& glyph = m_glyphs[static_cast<std::size_t>(*status)];
    // Glyphs are painted for the palette's text colour; when it changes, all three cached icons
    // are dropped and repainted on demand.
    if (rim != m_glyphsFor) {
        m_glyphs = {};
        m_glyphsFor = rim;
    }
    if (glyph.isNull())
        glyph = StatusGlyph(*status, palette);
    return glyph;
}

catalog::CatalogTable& CatalogTableModel::Writable()
{
    // Only this model hands out references, and only on the GUI thread, so a count of one cannot
    // grow behind our back; a count that falls meanwhile costs at most a needless copy.
    if (m_table.use_count() > 1)
        m_table = std::make_shared<catalog::CatalogTable>(*m_table);
    return *m_table;
}

int CatalogTableModel::rowCount(const QModelIndex& parent) const
{
    // The header row is not a model row: a table of 5 rows gives 4, and an empty table gives 0,
    // never -1.
    return parent.isValid() ? 0 : std::max(0, m_table->RowCount() - 1);
}

int CatalogTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : std::max(0, m_table->ColCount() - 1);
}

QVariant CatalogTableModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const int col = index.column() + 1;
    const int row = index.row() + 1;
    switch (role) {
    case Qt::DisplayRole:
        return ToQString(m_table->Cell(col, row));
    case Qt::BackgroundRole: {
        const catalog::Colour colour = m_table->CellColour(col, row);
        // An explicit cell colour wins over the status tint.
        if (colour == catalog::NoColour)
            return m_statusColumn > 0 ? StatusData(col, row, role) : QVariant();
        return QColor(static_cast<QRgb>(colour));
    }
    case Qt::DecorationRole:
        return col == m_statusColumn ? StatusData(col, row, role) : QVariant();
    case Qt::ToolTipRole:
        // With text hints on, a non-empty cell shows its text; an empty cell, or hints off, falls
        // through to its comment.
        if (m_cellTextHints) {
            const std::string_view text = m_table->Cell(col, row);
            return text.empty() ? QVariant() : QVariant(ToQString(text));
        }
        [[fallthrough]];
    case CommentRole:
        if (!m_table->HasComment(col, row))
            return role == CommentRole ? QVariant(QString()) : QVariant();
        return ToQString(m_table->Comment(col, row));
    default:
        return {};
    }
}

QVariant CatalogTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || section < 0)
        return {};
    if (orientation == Qt::Horizontal)
        return section < columnCount() ? QVariant(ToQString(m_table->Cell(section + 1, 0))) : QVariant();
    return section < rowCount() ? QVariant(ToQString(m_table->Cell(0, section + 1))) : QVariant();
}

Qt::ItemFlags CatalogTableModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // Views cannot edit cells, since ItemIsEditable is never set.
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled;
}

} // namespace orvantis::app
