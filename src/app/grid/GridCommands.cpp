/*
 * Holds the commands that act on one of three grid panes, and the right-click menu the panes
 * share. The constructor builds the menu's five actions; each runs through RunCommand against
 * Target(), which is the pane whose grid has keyboard focus, or else the pane whose menu was
 * opened. ContextMenuWanted records that pane in m_menuPane, which is cleared after an action runs
 * and, through a queued connection, when the menu hides. A right press on a grid enables or
 * disables the actions by that grid's row count. Undo, redo and the find-panel and column-width
 * toggles look only at the focused pane.
 */
#include "grid/GridCommands.h"

#include "AppTexts.h"
#include "RunCommand.h"
#include "grid/CatalogGrid.h"
#include "grid/CatalogTableModel.h"
#include "grid/FindPanel.h"
#include "grid/GridPane.h"
#include "platform/Clipboard.h"
#include "platform/UserDialogs.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLineEdit>
#include <QMenu>

namespace orvantis::app {

GridCommands::GridCommands(std::array<GridPane*, 3> panes, UserDialogs& dialogs, QWidget* menuParent)
    : QObject(menuParent), m_panes(panes), m_dialogs(dialogs)
{
    m_popup = new QMenu(menuParent);
    m_popup->setObjectName(QStringLiteral("Popup"));
    // Each action's handler runs inside RunCommand, and the menu target is dropped right after it,
    // so it cannot outlive the chosen command.
    const auto item = [this](const char* name, const QString& caption, void (GridCommands::*handler)()) {
        QAction* action = m_popup->addAction(caption);
        action->setObjectName(QLatin1String(name));
        connect(action, &QAction::triggered, this, [this, handler] {
            RunCommand([&] { (this->*handler)(); });
            m_menuPane = nullptr;
        });
        return action;
    };
    m_items[0] =
        item("Copy2ClpBrd", QCoreApplication::translate("GridCommands", "Копировать выделенное в буфер [Ctrl+C]"),
             &GridCommands::Copy2ClpBrdClick);
    m_popup->addSeparator();
    m_items[1] = item("DelSelected", QCoreApplication::translate("GridCommands", "Удалить выделенные строки [Del]"),
                      &GridCommands::DelSelectedClick);
    m_items[2] =
        item("DelSelectedCols", QCoreApplication::translate("GridCommands", "Удалить выделенные колонки [Ctrl+Del]"),
             &GridCommands::DelSelectedColsClick);
    m_popup->addSeparator();
    m_items[3] =
        item("Copy2Test1", QCoreApplication::translate("GridCommands", "Копировать выделенное в Test [Значение_1]"),
             &GridCommands::Copy2Test1Click);
    m_items[4] =
        item("Copy2Test2", QCoreApplication::translate("GridCommands", "Копировать выделенное в Test [Значение_2]"),
             &GridCommands::Copy2Test2Click);

    // The table whose menu was open stays the target until the chosen item has run (it runs after
    // the menu hides), and no longer: a later key press must not reach a table without focus.
    connect(
        m_popup, &QMenu::aboutToHide, this, [this] { m_menuPane = nullptr; }, Qt::QueuedConnection);
    for (GridPane* pane : m_panes) {
        // Each lambda captures its pane, so the handlers know which table raised the signal.
        connect(pane->Grid(), &CatalogGrid::RightPressed, this, [this, pane] { GridRightPressed(pane); });
        connect(pane->Grid(), &CatalogGrid::ContextMenuWanted, this,
                [this, pane](const QPoint& at) { ContextMenuWanted(pane, at); });
    }
}

GridPane* GridCommands::FocusedPane() const
{
    for (GridPane* pane : m_panes)
        if (pane->Grid()->hasFocus())
            return pane;
    return nullptr;
}

bool GridCommands::UndoInFocused()
{
    GridPane* pane = FocusedPane();
    // With no focused table this gives false without calling Undo, so the caller can treat the key
    // as unhandled.
    return pane != nullptr && pane->Undo();
}

bool GridCommands::RedoInFocused()
{
    GridPane* pane = FocusedPane();
    return pane != nullptr && pane->Redo();
}

bool GridCommands::FindFieldFocused() const
{
    for (GridPane* pane : m_panes)
        if (pane->Finder()->Edit()->hasFocus())
            return true;
    return false;
}

GridPane* GridCommands::Target() const
{
    GridPane* focused = FocusedPane();
    // The focused table is preferred; the menu's table is used only when no grid has focus.
    return focused != nullptr ? focused : m_menuPane;
}

void GridCommands::GridRightPressed(GridPane* pane)
{
    const CatalogTableModel* model = pane->Grid()->CatalogModel();
    // The actions are enabled only when the table holds more than two rows; a null model disables
    // them.
    const bool holdsData = model != nullptr && model->Table().RowCount() > 2;
    for (QAction* action : m_items)
        action->setEnabled(holdsData);
}

void GridCommands::ContextMenuWanted(GridPane* pane, const QPoint& globalPos)
{
    // No menu opens while this pane's find field has the focus.
    if (pane->Finder()->Edit()->hasFocus())
        return;
    m_menuPane = pane;
    m_popup->popup(globalPos);
}

void GridCommands::Copy2ClpBrdClick()
{
    GridPane* pane = Target();
    if (pane == nullptr)
        return;
    const QString text = pane->Grid()->SelectedText(catalog::BlockTextStyle::Clipboard);
    // An empty selection gives empty text, and nothing is written to the clipboard.
    if (text.isEmpty())
        return;
    // A failed clipboard write is reported in a warning dialog.
    if (!CopyTextToClipboard(text))
        m_dialogs.Message(texts::ClipboardBusy(), MessageKind::Warning);
}

void GridCommands::DelSelectedClick()
{
    if (GridPane* pane = Target())
        pane->DeleteSelectedRows();
}

void GridCommands::DelSelectedColsClick()
{
    if (GridPane* pane = Target())
        pane->DeleteSelectedColumns();
}

void GridCommands::Copy2Test1Click()
{
    CopyToTest(1);
}

void GridCommands::Copy2Test2Click()
{
    CopyToTest(2);
}

void GridCommands::CopyToTest(int value)
{
    if (GridPane* pane = Target())
        emit TestValueWanted(value, pane->Grid()->SelectedText(catalog::BlockTextStyle::Joined));
}

bool GridCommands::ToggleFindPanelOfFocused()
{
    // The table's own find field counts as the table here, so that Ctrl+F also closes the panel.
    const QWidget* focus = QApplication::focusWidget();
    for (GridPane* pane : m_panes) {
        const bool inFinder = focus != nullptr && pane->Finder()->isAncestorOf(focus);
        if (!pane->Grid()->hasFocus() && !inFinder)
            continue;
        pane->Finder()->Toggle();
        // Focus was inside the panel, which Toggle has just hidden, so the focus goes back to the
        // grid.
        if (inFinder)
            pane->Grid()->setFocus(Qt::ShortcutFocusReason);
        // Only the first pane that matches is toggled.
        return true;
    }
    return false;
}

bool GridCommands::ToggleColumnWidthsOfFocused()
{
    GridPane* pane = FocusedPane();
    if (pane == nullptr)
        return false;
    pane->Grid()->ToggleColumnWidths();
    return true;
}

void GridCommands::SetSearchWhileTyping(bool on)
{
    for (GridPane* pane : m_panes)
        pane->Finder()->SetFindWhileTyping(on);
}

void GridCommands::SetFindPanelsFollowTheme(bool on)
{
    for (GridPane* pane : m_panes)
        pane->Finder()->SetFollowTheme(on);
}

} // namespace orvantis::app
