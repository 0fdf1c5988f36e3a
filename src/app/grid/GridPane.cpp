/*
 * Builds one table's pane by putting the grid above a find panel, filling the side frame with
 * command buttons and wiring those buttons to the grid, the find panel or the pane's own delete
 * commands. Row deletes, column deletes and outside changes passed to ChangeWithUndo first copy
 * the whole model table onto an undo stack. Undo and Redo then move snapshots between the two
 * stacks through Restore. m_ownChange marks the pane's own edits so that the model's reset signal
 * clears the history only for resets made elsewhere. Remember must run before each own edit,
 * because it is also where the pane starts watching a newly set model.
 */
#include "grid/GridPane.h"

#include "core/formats/SavePaths.h"
#include "grid/CatalogGrid.h"
#include "grid/CatalogTableModel.h"
#include "grid/FindPanel.h"
#include "grid/StatusPanels.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLayout>
#include <QScrollBar>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <numeric>

namespace orvantis::app {

namespace {

// Object names for the pane and its six buttons, plus the find panel's highlight hint, chosen per
// table kind.
struct Names
{
    QString Prefix, DelRows, DelCols, Up, Down, ColResize, Search, HighlightHint;
};

// Master and Slave return from the switch; Result and any value outside the enum fall through to
// the set after it.
Names NamesOf(TableKind kind)
{
    switch (kind) {
    case TableKind::Master:
        return {QStringLiteral("Master"),          QStringLiteral("btDelRowsMaster"),
                QStringLiteral("btDelColsMaster"), QStringLiteral("btMasterUp"),
                QStringLiteral("btMasterDown"),    QStringLiteral("btMasterColResize"),
                QStringLiteral("btMasterSearch"),  QCoreApplication::translate("GridPane", "Подсветка найденного")};
    case TableKind::Slave:
        return {QStringLiteral("Slave"),          QStringLiteral("btDelRowsSlave"),
                QStringLiteral("btDelColsSlave"), QStringLiteral("btSlaveUp"),
                QStringLiteral("btSlaveDown"),    QStringLiteral("btSlaveColResize"),
                QStringLiteral("btSlaveSearch"),  QStringLiteral("Highlight occurences")};
    case TableKind::Result:
        break;
    }
    return {QStringLiteral("Rezult"),          QStringLiteral("btDelRows"),
            QStringLiteral("btDelColsRezult"), QStringLiteral("btRezultUp"),
            QStringLiteral("btRezultDown"),    QStringLiteral("btRezultColResize"),
            QStringLiteral("btRezultSearch"),  QCoreApplication::translate("GridPane", "Подсветка найденного")};
}

// The icon the desktop theme has under name, or the style's standard pixmap when the theme has
// none.
QIcon ThemeIcon(const char* name, QStyle::StandardPixmap fallback, const QStyle* style)
{
    return QIcon::fromTheme(QLatin1String(name), style->standardIcon(fallback));
}

// Consecutive values from first to last inclusive, e.g. Range(2, 5) gives 2, 3, 4, 5; when last is
// less than first the size is max(0, ...) = 0 and the vector is empty.
std::vector<int> Range(int first, int last)
{
    std::vector<int> values(static_cast<std::size_t>(std::max(0, last - first + 1)));
    std::iota(values.begin(), values.end(), first);
    return values;
}

// Clears text, comment and colour of every cell in row but keeps the row itself, so the table
// keeps its size.
void EmptyRow(catalog::CatalogTable& table, int row)
{
    for (int c = 0; c < table.ColCount(); ++c) {
        table.SetCell(c, row, {});
        table.RemoveComment(c, row);
        table.SetCellColour(c, row, catalog::NoColour);
    }
}

// The column counterpart of EmptyRow: every row's cell in col loses text, comment and colour.
void EmptyColumn(catalog::CatalogTable& table, int col)
{
    for (int r = 0; r < table.RowCount(); ++r) {
        table.SetCell(col, r, {});
        table.RemoveComment(col, r);
        table.SetCellColour(col, r, catalog::NoColour);
    }
}

// Scroll positions that a bulk change would lose.
class KeepScrollPosition
{
  public:
    // Reads both scroll bar values on construction and writes them back in the destructor, so a
    // scope around a model swap or bulk edit returns the view to where it was; the grid must
    // outlive the object.
    explicit KeepScrollPosition(CatalogGrid* grid)
        : m_grid(grid), m_h(grid->horizontalScrollBar()->value()), m_v(grid->verticalScrollBar()->value())
    {}
    ~KeepScrollPosition()
    {
        m_grid->horizontalScrollBar()->setValue(m_h);
        m_grid->verticalScrollBar()->setValue(m_v);
    }
    // Not copyable, so exactly one object writes the saved values back.
    KeepScrollPosition(const KeepScrollPosition&) = delete;
    KeepScrollPosition& operator=(const KeepScrollPosition&) = delete;

  private:
    CatalogGrid* m_grid;
    int m_h, m_v;
};

} // namespace

GridPane::GridPane(TableKind kind, CatalogGrid* grid, StatusPanels* bar, QFrame* sidePanel, QWidget* parent)
    : QWidget(parent), m_kind(kind), m_grid(grid), m_bar(bar), m_side(sidePanel)
{
    // Each change the grid hands to its sort guard runs through ChangeWithUndo and so gets an undo
    // snapshot first.
    m_grid->SetSortGuard([this](const std::function<void()>& change) { ChangeWithUndo(change); });
    const Names names = NamesOf(kind);
    setObjectName(names.Prefix + QStringLiteral("GridPane"));
    // The pane takes the grid's place in a layout that already holds it (the result page).
    if (QWidget* owner = grid->parentWidget(); owner != nullptr && owner->layout() != nullptr)
        delete owner->layout()->replaceWidget(grid, this);
    // Adding the grid to this layout makes the pane its parent; its stretch of 1 gives it all
    // spare height, while the find panel keeps its own.
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(1);
    m_finder = new FindPanel(names.Prefix, names.HighlightHint, grid, this);
    column->addWidget(grid, 1);
    column->addWidget(m_finder);

    // Reuses the side panel's box layout when it has one, otherwise gives the panel a vertical
    // one.
    auto* buttons = qobject_cast<QBoxLayout*>(m_side->layout());
    if (buttons == nullptr)
        buttons = new QVBoxLayout(m_side);
    const QStyle* look = style();
    auto* delRows = SideButton(names.DelRows, QCoreApplication::translate("GridPane", "Удалить выбранные строки [Del]"),
                               ThemeIcon("edit-delete", QStyle::SP_TrashIcon, look));
    auto* delCols =
        SideButton(names.DelCols, QCoreApplication::translate("GridPane", "Удалить выбранные колонки [Ctrl+Del]"),
                   ThemeIcon("edit-table-delete-column", QStyle::SP_DialogDiscardButton, look));
    auto* up = SideButton(names.Up, QCoreApplication::translate("GridPane", "В начало таблицы [Home]"),
                          ThemeIcon("go-top", QStyle::SP_ArrowUp, look));
    auto* down = SideButton(names.Down, QCoreApplication::translate("GridPane", "В конец таблицы [End]"),
                            ThemeIcon("go-bottom", QStyle::SP_ArrowDown, look));
    auto* widths =
        SideButton(names.ColResize, QCoreApplication::translate("GridPane", "Расширить / сузить колонки [Ctrl+R]"),
                   ThemeIcon("zoom-fit-width", QStyle::SP_TitleBarNormalButton, look));
    auto* search = SideButton(names.Search, QCoreApplication::translate("GridPane", "Панель поиска [Ctrl+F]"),
                              ThemeIcon("edit-find", QStyle::SP_FileDialogContentsView, look));
    // Buttons go in a fixed order; the stretch after them pushes them to the start of the box.
    for (QToolButton* button : {delRows, delCols, up, down, widths, search})
        buttons->addWidget(button);
    buttons->addStretch(1);

    // The delete buttons go through the pane, because only the pane snapshots for undo; navigation
    // and widths go straight to the grid, find to the panel.
    connect(delRows, &QToolButton::clicked, this, &GridPane::DeleteSelectedRows);
    connect(delCols, &QToolButton::clicked, this, &GridPane::DeleteSelectedColumns);
    connect(up, &QToolButton::clicked, grid, &CatalogGrid::GoToFirstRow);
    connect(down, &QToolButton::clicked, grid, &CatalogGrid::GoToLastRow);
    connect(widths, &QToolButton::clicked, grid, &CatalogGrid::ToggleColumnWidths);
    connect(search, &QToolButton::clicked, m_finder, &FindPanel::Toggle);

    // Without a bar there is no tooltip and no double-click handling, and ShowRowCount can only
    // report through the sink.
    if (m_bar != nullptr) {
        m_bar->setToolTip(QCoreApplication::translate("GridPane", "Даблклик - открыть файл в Проводнике"));
        connect(m_bar, &StatusPanels::DoubleClicked, this, &GridPane::StatusBarDoubleClick);
    }
}

// Buttons are children of the side panel, not the pane; the accessible name reuses the tooltip
// text.
QToolButton* GridPane::SideButton(const QString& name, const QString& hint, const QIcon& icon)
{
    auto* button = new QToolButton(m_side);
    button->setObjectName(name);
    button->setIcon(icon);
    button->setToolTip(hint);
    button->setAccessibleName(hint);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus); // the table keeps the focus the commands work on
    return button;
}

// RowCount minus one leaves out header row 0, so a table of 5 rows shows 4; a set sink takes the
// number instead of panel 0.
void GridPane::ShowRowCount()
{
    if (m_grid->CatalogModel() == nullptr)
        return;
    const int rows = m_grid->CatalogModel()->Table().RowCount() - 1;
    if (m_rowCountSink)
        m_rowCountSink(rows);
    else if (m_bar != nullptr)
        m_bar->SetText(0, QString::number(rows));
}

// Needs a model (callers check). When the grid's model changed since the last call, the pane
// leaves the old one, drops the old undo stack and listens to the new one's resets. The copy
// pushed next is capped at HistoryDepth: the eleventh push makes the size 11, so the oldest entry
// is erased, leaving 10. Any new edit clears the redo stack.
void GridPane::Remember()
{
    CatalogTableModel* model = m_grid->CatalogModel();
    if (model != m_watched) {
        if (m_watched != nullptr)
            disconnect(m_watched, nullptr, this, nullptr);
        m_watched = model;
        m_undo.clear();
        connect(model, &QAbstractItemModel::modelReset, this, [this] {
            if (!m_ownChange) {
                m_undo.clear();
                m_redo.clear();
            }
        });
    }
    m_undo.push_back(model->Table());
    if (m_undo.size() > HistoryDepth)
        m_undo.erase(m_undo.begin());
    m_redo.clear();
}

// Refuses without a model, for a model other than the watched one (the history belongs to that
// model) or with nothing in from. The current table goes to other first, so the step can be
// reversed. m_ownChange covers SetTable so its reset does not clear both stacks; the scroll
// keeper's scope ends right after the swap. The moved-from back entry is popped only afterwards.
bool GridPane::Restore(std::vector<catalog::CatalogTable>& from, std::vector<catalog::CatalogTable>& other)
{
    CatalogTableModel* model = m_grid->CatalogModel();
    if (model == nullptr || model != m_watched || from.empty())
        return false;
    other.push_back(model->Table());
    m_ownChange = true;
    {
        const KeepScrollPosition keep(m_grid);
        model->SetTable(std::move(from.back()));
    }
    m_ownChange = false;
    from.pop_back();
    m_grid->FitColumnWidths();
    ShowRowCount();
    return true;
}

// Without a model the change runs with no snapshot. Otherwise it is snapshotted, and m_ownChange
// makes any reset it causes keep the history.
void GridPane::ChangeWithUndo(const std::function<void()>& change)
{
    if (m_grid->CatalogModel() == nullptr) {
        change();
        return;
    }
    Remember();
    m_ownChange = true;
    change();
    m_ownChange = false;
}

// Moves one snapshot from undo to redo.
bool GridPane::Undo()
{
    return Restore(m_undo, m_redo);
}

// Moves one snapshot from redo back to undo.
bool GridPane::Redo()
{
    return Restore(m_redo, m_undo);
}

// RowCount <= 2 means the header plus at most one data row, so nothing is done. last is both the
// number of data rows and the last row's index. When the selection count equals it, every data row
// is taken to be selected, and row 1 is kept and emptied instead. E.g. RowCount 6 gives last 5;
// selecting 5 rows removes Range(2, 5) = 2..5, and row 1 is cleared.
void GridPane::DeleteSelectedRows()
{
    CatalogTableModel* model = m_grid->CatalogModel();
    if (model == nullptr || model->Table().RowCount() <= 2)
        return;
    std::vector<int> rows = m_grid->SelectedRows();
    if (rows.empty())
        return;
    const int last = model->Table().RowCount() - 1;
    const bool all = static_cast<int>(rows.size()) == last;
    if (all)
        rows = Range(2, last);
    // Snapshot before the edit; the edit runs under the scroll keeper, the grid's OwnEdit and
    // m_ownChange, all released before the grid hears which rows went.
    Remember();
    {
        const KeepScrollPosition keep(m_grid);
        const CatalogGrid::OwnEdit own(*m_grid);
        m_ownChange = true;
        model->Edit([&](catalog::CatalogTable& table) {
            table.RemoveRows(rows);
            if (all)
                EmptyRow(table, 1);
        });
        m_ownChange = false;
    }
    // The grid is given the same row list that was removed, which is 2..last in the all case.
    m_grid->RowsRemoved(rows);
    ShowRowCount();
}

// The same plan as for rows, but over columns; with every data column selected, column 1 stays,
// emptied and headed "1" in row 0.
void GridPane::DeleteSelectedColumns()
{
    CatalogTableModel* model = m_grid->CatalogModel();
    if (model == nullptr || model->Table().ColCount() <= 2)
        return;
    std::vector<int> cols = m_grid->SelectedColumns();
    if (cols.empty())
        return;
    const int last = model->Table().ColCount() - 1;
    const bool all = static_cast<int>(cols.size()) == last;
    if (all)
        cols = Range(2, last);
    Remember();
    {
        const KeepScrollPosition keep(m_grid);
        const CatalogGrid::OwnEdit own(*m_grid);
        // Painting is off through the edit and the width fit and comes back on before the scroll
        // keeper's destructor restores the scroll.
        m_grid->setUpdatesEnabled(false);
        m_ownChange = true;
        model->Edit([&](catalog::CatalogTable& table) {
            table.RemoveColumns(cols);
            if (all) {
                EmptyColumn(table, 1);
                table.SetCell(1, 0, "1");
            }
        });
        m_ownChange = false;
        m_grid->FitColumnWidths();
        m_grid->setUpdatesEnabled(true);
    }
    m_grid->ColumnsRemoved(cols);
    // No row count update here, because only columns changed.
    emit ColumnsDeleted();
}

// Nothing happens without a path source. The path gets '/' separators before its folder part is
// taken, and the folder is emitted only when it is absolute and exists as a directory, because
// isDir is false for a missing path.
void GridPane::StatusBarDoubleClick()
{
    if (!m_pathSource)
        return;
    const QString path = QDir::fromNativeSeparators(m_pathSource());
    const QString folder = QString::fromStdString(catalog::FolderPart(path.toStdString()));
    if (folder.isEmpty())
        return;
    const QFileInfo info(folder);
    if (info.isAbsolute() && info.isDir())
        emit FolderWanted(folder);
}

} // namespace orvantis::app
