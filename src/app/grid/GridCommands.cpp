#include "grid/GridCommands.h"

#include "AppTexts.h"
#include "RunCommand.h"
#include "grid/CatalogGrid.h"
#include "grid/CatalogTableModel.h"
#include "grid/FindPanel.h"
#include "grid/GridFrame.h"
#include "platform/Clipboard.h"
#include "settings/TestPage.h"
#include "window/UserDialogs.h"

#include <QApplication>
#include <QLineEdit>
#include <QMenu>

namespace orvantis::app {

GridCommands::GridCommands(std::array<GridFrame*, 3> frames, TestPage& testPage, UserDialogs& dialogs,
                           QWidget* menuParent)
    : QObject(menuParent), m_frames(frames), m_testPage(testPage), m_dialogs(dialogs)
{
    m_popup = new QMenu(menuParent);
    m_popup->setObjectName(QStringLiteral("Popup"));
    const auto item = [this](const char* name, const QString& caption, void (GridCommands::*handler)()) {
        QAction* action = m_popup->addAction(caption);
        action->setObjectName(QLatin1String(name));
        connect(action, &QAction::triggered, this, [this, handler] {
            RunCommand([&] { (this->*handler)(); });
            m_menuFrame = nullptr;
        });
        return action;
    };
    m_items[0] =
        item("Copy2ClpBrd", QStringLiteral("Копировать выделенное в буфер [Ctrl+C]"), &GridCommands::Copy2ClpBrdClick);
    m_popup->addSeparator();
    m_items[1] =
        item("DelSelected", QStringLiteral("Удалить выделенные строки [Del]"), &GridCommands::DelSelectedClick);
    m_items[2] = item("DelSelectedCols", QStringLiteral("Удалить выделенные колонки [Ctrl+Del]"),
                      &GridCommands::DelSelectedColsClick);
    m_popup->addSeparator();
    m_items[3] =
        item("Copy2Test1", QStringLiteral("Копировать выделенное в Test [Значение_1]"), &GridCommands::Copy2Test1Click);
    m_items[4] =
        item("Copy2Test2", QStringLiteral("Копировать выделенное в Test [Значение_2]"), &GridCommands::Copy2Test2Click);

    // The table whose menu was open stays the target until the chosen item has run (it runs after
    // the menu hides), and no longer: a later key press must not reach a table without focus.
    connect(
        m_popup, &QMenu::aboutToHide, this, [this] { m_menuFrame = nullptr; }, Qt::QueuedConnection);
    for (GridFrame* frame : m_frames) {
        connect(frame->Grid(), &CatalogGrid::RightPressed, this, [this, frame] { GridRightPressed(frame); });
        connect(frame->Grid(), &CatalogGrid::ContextMenuWanted, this,
                [this, frame](const QPoint& at) { ContextMenuWanted(frame, at); });
    }
}

GridFrame* GridCommands::FocusedFrame() const
{
    for (GridFrame* frame : m_frames)
        if (frame->Grid()->hasFocus())
            return frame;
    return nullptr;
}

GridFrame* GridCommands::Target() const
{
    GridFrame* focused = FocusedFrame();
    return focused != nullptr ? focused : m_menuFrame;
}

void GridCommands::GridRightPressed(GridFrame* frame)
{
    const CatalogTableModel* model = frame->Grid()->CatalogModel();
    const bool holdsData = model != nullptr && model->Table().RowCount() > 2;
    for (QAction* action : m_items)
        action->setEnabled(holdsData);
}

void GridCommands::ContextMenuWanted(GridFrame* frame, const QPoint& globalPos)
{
    if (frame->Finder()->Edit()->hasFocus())
        return;
    m_menuFrame = frame;
    m_popup->popup(globalPos);
}

void GridCommands::Copy2ClpBrdClick()
{
    GridFrame* frame = Target();
    if (frame == nullptr)
        return;
    const QString text = frame->Grid()->SelectedText(catalog::BlockTextStyle::Clipboard);
    if (text.isEmpty())
        return;
    if (!CopyTextToClipboard(text))
        m_dialogs.Message(texts::ClipboardBusy(), MessageKind::Warning);
}

void GridCommands::DelSelectedClick()
{
    if (GridFrame* frame = Target())
        frame->DeleteSelectedRows();
}

void GridCommands::DelSelectedColsClick()
{
    if (GridFrame* frame = Target())
        frame->DeleteSelectedColumns();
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
    if (GridFrame* frame = Target())
        m_testPage.CopyToValue(value, frame->Grid()->SelectedText(catalog::BlockTextStyle::Joined));
}

bool GridCommands::ToggleFindPanelOfFocused()
{
    // The table's own find field counts as the table here, so that Ctrl+F also closes the panel.
    const QWidget* focus = QApplication::focusWidget();
    for (GridFrame* frame : m_frames) {
        const bool inFinder = focus != nullptr && frame->Finder()->isAncestorOf(focus);
        if (!frame->Grid()->hasFocus() && !inFinder)
            continue;
        frame->Finder()->Toggle();
        if (inFinder)
            frame->Grid()->setFocus(Qt::ShortcutFocusReason);
        return true;
    }
    return false;
}

bool GridCommands::ToggleColumnWidthsOfFocused()
{
    GridFrame* frame = FocusedFrame();
    if (frame == nullptr)
        return false;
    frame->Grid()->ToggleColumnWidths();
    return true;
}

void GridCommands::SetSearchWhileTyping(bool on)
{
    for (GridFrame* frame : m_frames)
        frame->Finder()->SetFindWhileTyping(on);
}

void GridCommands::SetFindPanelsFollowTheme(bool on)
{
    for (GridFrame* frame : m_frames)
        frame->Finder()->SetFollowTheme(on);
}

} // namespace orvantis::app
