#include "window/Shortcuts.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>
#include <array>

namespace orvantis::app {

namespace {

// Russian (ЙЦУКЕН) letters in Unicode order А..Я, and the Latin key on the same place.
constexpr std::array<char, 32> RussianLayout = {
    'F', ',', 'D', 'U', 'L', 'T', ';', 'P', 'B', 'Q', 'R', 'K', 'V', 'Y',  'J', 'G',
    'H', 'C', 'N', 'E', 'A', '[', 'W', 'X', 'I', 'O', ']', 'S', 'M', '\'', '.', 'Z',
};

} // namespace

Shortcuts::Shortcuts(QWidget* window) : QObject(window), m_window(window)
{
    qApp->installEventFilter(this);
}

void Shortcuts::Add(Row row)
{
    m_rows.push_back(std::move(row));
}

int Shortcuts::LatinKey(int key) noexcept
{
    constexpr int capitalA = 0x0410; // А
    if (key >= capitalA && key < capitalA + static_cast<int>(RussianLayout.size()))
        return RussianLayout[static_cast<std::size_t>(key - capitalA)];
    if (key == 0x0401) // Ё
        return '`';
    return key;
}

bool Shortcuts::Matches(const Row& row, int key, Qt::KeyboardModifiers modifiers) noexcept
{
    const bool ctrl = modifiers.testFlag(Qt::ControlModifier);
    const bool alt = modifiers.testFlag(Qt::AltModifier);
    switch (row.With) {
    case Modifiers::Any:
        break;
    case Modifiers::NoCtrl:
        if (ctrl)
            return false;
        break;
    case Modifiers::Ctrl:
        if (!ctrl)
            return false;
        key = LatinKey(key);
        break;
    case Modifiers::CtrlAlt:
        if (!ctrl || !alt)
            return false;
        key = LatinKey(key);
        break;
    case Modifiers::CtrlShift:
    case Modifiers::CtrlNoShift:
        if (!ctrl || modifiers.testFlag(Qt::ShiftModifier) != (row.With == Modifiers::CtrlShift))
            return false;
        key = LatinKey(key);
        break;
    }
    if (key == Qt::Key_Enter)
        key = Qt::Key_Return;
    if (key == Qt::Key_Tab && modifiers.testFlag(Qt::ShiftModifier))
        key = Qt::Key_Backtab;
    return key == row.Key;
}

bool Shortcuts::Dispatch(const QKeyEvent& event)
{
    const bool running = m_running && m_running();
    bool taken = false;
    for (const Row& row : m_rows) {
        if (running && !row.WhileRunning)
            continue;
        if (Matches(row, event.key(), event.modifiers()) && (!row.When || row.When())) {
            row.Action();
            taken = taken || row.TakesKey;
        }
    }
    return taken;
}

bool Shortcuts::eventFilter(QObject* watched, QEvent* event)
{
    // Every key press starts with a shortcut check and ends with a release: the press seen last is
    // over.
    if (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyRelease)
        m_handled = nullptr;
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
        return false;
    auto* widget = static_cast<QWidget*>(watched);
    if (widget->window() != m_window)
        return false;
    // A key the focused control leaves goes on to its parents: look at it once, where it starts.
    // An action may have moved the focus meanwhile (a message box took it and the window has not
    // got it back yet), so the press already handled is recognised by itself, not by the focus.
    if (event == m_handled && (widget == m_handledAt || widget->isAncestorOf(m_handledAt)))
        return false;
    const QWidget* focus = QApplication::focusWidget();
    if (widget != (focus != nullptr && focus->window() == m_window ? focus : m_window))
        return false;
    const bool taken = Dispatch(*static_cast<QKeyEvent*>(event));
    m_handled = event;
    m_handledAt = widget;
    return taken;
}

} // namespace orvantis::app
