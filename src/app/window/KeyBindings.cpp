#include "window/KeyBindings.h"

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
};

} // namespace

std::span<const KeyBinding> MainWindowKeys() noexcept
{
    return Bindings;
}

void AddKeyBindings(Shortcuts& keys, const CommandActions& actions)
{
    for (const KeyBinding& binding : Bindings) {
        const CommandAction& action = actions[static_cast<std::size_t>(binding.Command)];
        keys.Add({binding.Key, binding.With, action.When, action.Action, binding.WhileRunning});
    }
}

} // namespace orvantis::app
