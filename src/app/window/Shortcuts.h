#pragma once

// Keyboard shortcuts of a window as rows of key, modifiers, condition and action. Every key press
// inside the window is looked at before the focused control gets it; all rows that match act, in table order, and the
// key then still reaches the focused control. "Ctrl" rows match whatever the state of Shift and Alt; a Ctrl row also
// matches the letter at the same place of the Russian layout (Ctrl+Ы is Ctrl+S). Shift+Tab is Qt::Key_Backtab.

#include <QObject>
#include <QPointer>
#include <functional>
#include <vector>

class QKeyEvent;
class QWidget;

namespace orvantis::app {

class Shortcuts final : public QObject
{
    Q_OBJECT
  public:
    enum class Modifiers
    {
        Any,         // with or without modifiers
        NoCtrl,      // Ctrl not held
        Ctrl,        // Ctrl held
        CtrlAlt,     // Ctrl and Alt held
        CtrlShift,   // Ctrl and Shift held
        CtrlNoShift, // Ctrl held, Shift not
    };

    struct Row
    {
        int Key = 0; // Qt::Key; Qt::Key_Return stands for the keypad's Enter too
        Modifiers With = Modifiers::Any;
        std::function<bool()> When; // empty: always
        std::function<void()> Action;
        bool WhileRunning = false; // acts while a search runs as well
        bool TakesKey = false;     // when it acts, the focused control does not get the key
    };

    // Watches the key presses of window and of the controls inside it.
    explicit Shortcuts(QWidget* window);

    void Add(Row row);
    // True while a search runs: only rows marked WhileRunning act then.
    void SetRunning(std::function<bool()> running) { m_running = std::move(running); }

    // Runs the matching rows for a key press; true when one of them takes the key, which is
    // otherwise left to the focused control.
    bool Dispatch(const QKeyEvent& event);

    // The Latin letter key at the place of a Cyrillic one on the Russian layout; other keys unchanged.
    static int LatinKey(int key) noexcept;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    static bool Matches(const Row& row, int key, Qt::KeyboardModifiers modifiers) noexcept;

    QWidget* m_window;
    std::vector<Row> m_rows;
    const QEvent* m_handled = nullptr; // the key press last dispatched, while it travels up
    QPointer<QWidget> m_handledAt;
    std::function<bool()> m_running;
};

} // namespace orvantis::app
