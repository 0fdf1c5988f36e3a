#pragma once

// The grid commands that work on whichever table has the keyboard focus, and the context menu
// Popup that the three tables share: copy the selection to the clipboard, delete the selected rows
// or columns, copy the selection to the test page's values. The side-panel buttons of each table
// work on their own table (GridPane).

#include <QObject>
#include <array>

class QAction;
class QMenu;
class QWidget;

namespace orvantis::app {

class GridPane;
class UserDialogs;

class GridCommands final : public QObject
{
    Q_OBJECT
  public:
    // panes: Master, Slave, result. menuParent owns the context menu.
    GridCommands(std::array<GridPane*, 3> panes, UserDialogs& dialogs, QWidget* menuParent);

    // The table with the keyboard focus, or null.
    GridPane* FocusedPane() const;
    // The text field of a find panel has the focus (Esc there closes the panel, not the window).
    bool FindFieldFocused() const;
    QMenu* Popup() const noexcept { return m_popup; }
    // The table whose context menu is open (or about to open), null otherwise.
    GridPane* MenuPane() const noexcept { return m_menuPane; }

    void Copy2ClpBrdClick();
    void DelSelectedClick();
    void DelSelectedColsClick();
    void Copy2Test1Click();
    void Copy2Test2Click();
    // Ctrl+F and Ctrl+R on the focused table; false when no table has the focus.
    bool ToggleFindPanelOfFocused();
    bool ToggleColumnWidthsOfFocused();
    // Ctrl+Z and Ctrl+Shift+Z on the focused table; false when no table has the focus.
    bool UndoInFocused();
    bool RedoInFocused();

    // chbFind: every find panel finds while typing exactly when on.
    void SetSearchWhileTyping(bool on);
    // Start-up: the find panels take the system theme's colours exactly when on.
    void SetFindPanelsFollowTheme(bool on);

  signals:
    // "Copy to value 1/2" of the test page: the selected cells, joined, for value 1 or 2.
    void TestValueWanted(int value, const QString& text);

  private:
    void GridRightPressed(GridPane* pane);
    void ContextMenuWanted(GridPane* pane, const QPoint& globalPos);
    // The focused table, or the one whose menu is open.
    GridPane* Target() const;
    void CopyToTest(int value);

    std::array<GridPane*, 3> m_panes;
    UserDialogs& m_dialogs;
    QMenu* m_popup = nullptr;
    std::array<QAction*, 5> m_items{};
    GridPane* m_menuPane = nullptr;
};

} // namespace orvantis::app
