#include "window/KeyBindings.h"

#include "RunCommand.h"
#include "catalogue/CatalogLoader.h"
#include "catalogue/CatalogPanel.h"
#include "catalogue/CatalogTransfers.h"
#include "grid/CatalogGrid.h"
#include "grid/GridCommands.h"
#include "search/ResultState.h"
#include "search/SearchCommand.h"
#include "settings/TSettingsPage.h"
#include "window/HelpCommand.h"

#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>

namespace orvantis::app {

namespace {

using Modifiers = Shortcuts::Modifiers;
using Command = WindowCommand;

// Del without Ctrl: the focused table's rows come first, then the lists of the settings page.
constexpr KeyBinding Bindings[] = {
    {Qt::Key_F1, Modifiers::Any, Command::Help},
    {Qt::Key_Escape, Modifiers::Any, Command::Close, true},
    {Qt::Key_Return, Modifiers::Any, Command::AddArtist},
    {Qt::Key_Return, Modifiers::Any, Command::AddIgnoreWord},
    {Qt::Key_Delete, Modifiers::NoCtrl, Command::DeleteRows},
    {Qt::Key_Delete, Modifiers::NoCtrl, Command::DeleteIgnoreWord},
    {Qt::Key_Delete, Modifiers::NoCtrl, Command::DeleteSearchEntry},
    {Qt::Key_Delete, Modifiers::Ctrl, Command::DeleteColumns},
    {Qt::Key_F, Modifiers::Ctrl, Command::ToggleSearchPanel},
    {Qt::Key_E, Modifiers::Ctrl, Command::ViewFile},
    {Qt::Key_R, Modifiers::Ctrl, Command::ToggleColumnWidths},
    {Qt::Key_C, Modifiers::Ctrl, Command::Copy},
    {Qt::Key_F5, Modifiers::Any, Command::Search},
    {Qt::Key_Space, Modifiers::Any, Command::Stop, true},
    {Qt::Key_C, Modifiers::CtrlAlt, Command::CopyResultBack},
    {Qt::Key_S, Modifiers::Ctrl, Command::Save},
    {Qt::Key_O, Modifiers::Ctrl, Command::OpenFile},
    {Qt::Key_Tab, Modifiers::Ctrl, Command::NextPage, false, true},
    {Qt::Key_PageDown, Modifiers::Ctrl, Command::NextPage, false, true},
    {Qt::Key_Backtab, Modifiers::Ctrl, Command::PreviousPage, false, true},
    {Qt::Key_PageUp, Modifiers::Ctrl, Command::PreviousPage, false, true},
    {Qt::Key_Z, Modifiers::CtrlNoShift, Command::Undo},
    {Qt::Key_Z, Modifiers::CtrlShift, Command::Redo},
};

std::function<bool()> Focused(const QWidget* widget)
{
    return [widget] { return widget->hasFocus(); };
}

// Enter in an entry field adds its text to the list and leaves the field ready for the next.
std::function<void()> EnterAdds(QLineEdit* field, std::function<void()> add)
{
    return [field, add] {
        RunCommand(add);
        field->setFocus();
        field->selectAll();
    };
}

// The page step pages away, round from the last page to the first and back.
std::function<void()> TurnPage(QTabWidget* pages, int step)
{
    return [pages, step] {
        const int count = pages->count();
        if (count > 0)
            pages->setCurrentIndex((pages->currentIndex() + step + count) % count);
    };
}

std::function<void()> Run(std::function<void()> action)
{
    return [action] { RunCommand(action); };
}

CatalogPanel* FocusedSide(const WindowParts& parts)
{
    if (parts.Master->Grid()->hasFocus())
        return parts.Master;
    if (parts.Slave->Grid()->hasFocus())
        return parts.Slave;
    return nullptr;
}

} // namespace

CommandActions MainWindowActions(const WindowParts& parts)
{
    CommandActions actions;
    const auto set = [&actions](Command command, std::function<void()> action, std::function<bool()> when = {}) {
        actions[static_cast<std::size_t>(command)] = {std::move(when), std::move(action)};
    };
    const auto sideFocused = [parts] { return FocusedSide(parts) != nullptr; };
    TSettingsPage& page = *parts.Page;
    GridCommands& grid = *parts.Grid;
    set(Command::Help, [parts] { parts.Help->Show(); });
    set(Command::Close, parts.Close, [&grid] { return !grid.FindFieldFocused(); });
    set(Command::AddArtist, EnterAdds(page.ArtistField(), [&page] { page.btAddArtClick(); }),
        Focused(page.ArtistField()));
    set(Command::AddIgnoreWord, EnterAdds(page.WordField(), [&page] { page.btAddWordClick(); }),
        Focused(page.WordField()));
    set(Command::DeleteRows, Run([&grid] { grid.DelSelectedClick(); }));
    set(Command::DeleteIgnoreWord, Run([&page] { page.btDelWordClick(); }), Focused(page.IgnoreListBox()));
    set(Command::DeleteSearchEntry, Run([&page] { page.btDelArtClick(); }), Focused(page.SearchListBox()));
    set(Command::DeleteColumns, Run([&grid] { grid.DelSelectedColsClick(); }));
    set(Command::ToggleSearchPanel, Run([&grid] { grid.ToggleFindPanelOfFocused(); }));
    set(Command::ViewFile, Run([parts] { parts.Loader->ViewFile(*FocusedSide(parts)); }), sideFocused);
    set(Command::ToggleColumnWidths, Run([&grid] { grid.ToggleColumnWidthsOfFocused(); }));
    set(Command::Copy, Run([&grid] { grid.Copy2ClpBrdClick(); }), [&grid] { return grid.FocusedPane() != nullptr; });
    set(Command::Search, Run([parts] { parts.Search->btSearchClick(); }));
    set(Command::Stop, [parts] { parts.Search->RequestCancel(); });
    set(Command::CopyResultBack,
        Run([parts] { parts.Transfers->CopyResultTo(*FocusedSide(parts), *parts.Result, !parts.State->HasContent()); }),
        sideFocused);
    set(Command::Save, parts.Save);
    set(Command::OpenFile, Run([parts] { parts.Loader->OpenFile(*FocusedSide(parts)); }), sideFocused);
    set(Command::NextPage, TurnPage(parts.Pages, 1));
    set(Command::PreviousPage, TurnPage(parts.Pages, -1));
    set(Command::Undo, Run([&grid] { grid.UndoInFocused(); }));
    set(Command::Redo, Run([&grid] { grid.RedoInFocused(); }));
    return actions;
}

std::span<const KeyBinding> MainWindowKeys() noexcept
{
    return Bindings;
}

void AddKeyBindings(Shortcuts& keys, const CommandActions& actions)
{
    for (const KeyBinding& binding : Bindings) {
        const CommandAction& action = actions[static_cast<std::size_t>(binding.Command)];
        keys.Add({binding.Key, binding.With, action.When, action.Action, binding.WhileRunning, binding.TakesKey});
    }
}

} // namespace orvantis::app
