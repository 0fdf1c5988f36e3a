#pragma once

// A status bar of two panels: panel 0 a row count, panel 1 a path or the saved state.

#include <QFrame>
#include <array>

class QLabel;

namespace orvantis::app {

class StatusPanels final : public QFrame
{
    Q_OBJECT
  public:
    explicit StatusPanels(QWidget* parent = nullptr);

    QString Text(int panel) const;
    void SetText(int panel, const QString& text);

  private:
    std::array<QLabel*, 2> m_panels{};
};

} // namespace orvantis::app
