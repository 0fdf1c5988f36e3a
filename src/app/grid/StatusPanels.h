#pragma once

// A status bar of two panels: panel 0 a row count, panel 1 a path or the saved state; and a third,
// shown only while it has text, for what a load could not keep (characters turned into "?").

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
    std::array<QLabel*, 3> m_panels{};
};

} // namespace orvantis::app
