#pragma once

// The main window's keys as data: which key, with which modifiers, runs which command, in the order
// the window looks at a key (all matching rows act). What a command does, and when it applies, is
// the window's; AddKeyBindings joins the two into the window's shortcuts.

#include "window/Shortcuts.h"

#include <array>
#include <functional>
#include <span>

class QTabWidget;
class TSettingsPage;

namespace orvantis::app {

class CatalogLoader;
class CatalogPanel;
class CatalogTableModel;
class CatalogTransfers;
class GridCommands;
class HelpCommand;
class ResultState;
class SearchCommand;

enum class WindowCommand
{
    Help,
    Close,
    AddArtist,         // Enter in the artist entry field
    AddIgnoreWord,     // Enter in the ignore-word entry field
    DeleteRows,        // the focused table's selected rows
    DeleteIgnoreWord,  // the ignore list's selected entry
    DeleteSearchEntry, // the search list's selected entry
    DeleteColumns,
    ToggleSearchPanel,
    ViewFile,
    ToggleColumnWidths,
    Copy,
    Search,
    Stop,
    CopyResultBack,
    Save,
    OpenFile,
    NextPage,     // Ctrl+Tab, Ctrl+PgDn: the next page of the window, wherever the focus is
    PreviousPage, // Ctrl+Shift+Tab, Ctrl+PgUp
    Undo,         // the focused table's last row or column delete
    Redo,
};
inline constexpr std::size_t WindowCommandCount = static_cast<std::size_t>(WindowCommand::Redo) + 1;

struct KeyBinding
{
    int Key = 0; // Qt::Key
    Shortcuts::Modifiers With = Shortcuts::Modifiers::Any;
    WindowCommand Command = WindowCommand::Help;
    bool WhileRunning = false; // acts while a search runs as well
    bool TakesKey = false;     // the focused control does not get the key (a page switch is the window's)
};

// The rows in the order the window looks at a key.
std::span<const KeyBinding> MainWindowKeys() noexcept;

// What a command does, and when it applies (empty: always).
struct CommandAction
{
    std::function<bool()> When;
    std::function<void()> Action;
};
using CommandActions = std::array<CommandAction, WindowCommandCount>;

// Adds a row to keys for each binding, with the action of its command.
void AddKeyBindings(Shortcuts& keys, const CommandActions& actions);

// What the main window's commands act on; all of it outlives the shortcuts.
struct WindowParts
{
    TSettingsPage* Page = nullptr;
    CatalogPanel* Master = nullptr;
    CatalogPanel* Slave = nullptr;
    GridCommands* Grid = nullptr;
    CatalogLoader* Loader = nullptr;
    SearchCommand* Search = nullptr;
    CatalogTransfers* Transfers = nullptr;
    CatalogTableModel* Result = nullptr;
    ResultState* State = nullptr;
    HelpCommand* Help = nullptr;
    QTabWidget* Pages = nullptr; // the window's pages
    std::function<void()> Close; // the window's close protocol
    std::function<void()> Save;  // the save command
};

// The actions of the main window's commands (errors reported as by the buttons).
CommandActions MainWindowActions(const WindowParts& parts);

} // namespace orvantis::app
