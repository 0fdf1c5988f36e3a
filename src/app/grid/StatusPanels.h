#pragma once

// A status bar of two panels: panel 0 a row count, panel 1 a path or the saved state; and a third,
// shown only while it has text, for what a load could not keep (characters turned into "?").
// The panels show texts their owners keep; Text reads back what is shown, for tests.

#include <QFrame>
#include <array>

class QLabel;

namespace orvantis::app {

class StatusPanels final : public QFrame
{
    Q_OBJECT
  public:
    explicit StatusPanels(QWidget* parent = nullptr);

    // panel in [0, 2]; others are ignored (empty text).
    QString Text(int panel) const;
    void SetText(int panel, const QString& text);

  signals:
    // A double click anywhere on the bar, its panels included (it selects no text there).
    void DoubleClicked();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

  private:
    std::array<QLabel*, 3> m_panels{};
};

} // namespace orvantis::app
