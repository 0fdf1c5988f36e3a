#pragma once

// Switches the hints (tool tips) of a window's controls on or off. The tables keep theirs: cell
// comments and cell hints follow their own switch.

#include <QObject>

class QWidget;

namespace orvantis::app {

class ControlHints final : public QObject
{
    Q_OBJECT
  public:
    // Watches the application's tool-tip events for the controls inside window.
    explicit ControlHints(QWidget* window);

    void SetShown(bool shown) noexcept { m_shown = shown; }
    bool Shown() const noexcept { return m_shown; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QWidget* m_window;
    bool m_shown = true;
};

} // namespace orvantis::app
