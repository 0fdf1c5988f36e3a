/*
 * Lays out three sunken, mouse-selectable plain-text labels: a fixed-width panel 0, a panel 1 that
 * stretches and can shrink to one pixel, and a panel 2 shown only while it holds text. A double
 * click on any label, caught by an event filter, or on the frame itself emits DoubleClicked.
 */
#include "grid/StatusPanels.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <algorithm>

namespace orvantis::app {

StatusPanels::StatusPanels(QWidget* parent) : QFrame(parent)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 1, 0, 0);
    layout->setSpacing(2);
    for (std::size_t i = 0; i < m_panels.size(); ++i) {
        auto* label = new QLabel(this);
        label->setFrameShape(QFrame::Panel);
        label->setFrameShadow(QFrame::Sunken);
        label->setTextFormat(Qt::PlainText);
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        label->setObjectName(QStringLiteral("Panel%1").arg(i));
        label->installEventFilter(this);
        m_panels[i] = label;
    }
    m_panels[0]->setFixedWidth(90);
    m_panels[1]->setMinimumWidth(1);
    // Ignored horizontal policy keeps a long text in panel 1 from widening the bar.
    m_panels[1]->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_panels[2]->setVisible(false);
    layout->addWidget(m_panels[0]);
    layout->addWidget(m_panels[1], 1);
    layout->addWidget(m_panels[2]);
}

QString StatusPanels::Text(int panel) const
{
    // Out-of-range panels read as an empty string.
    return panel >= 0 && panel < 3 ? m_panels[static_cast<std::size_t>(panel)]->text() : QString();
}

void StatusPanels::SetText(int panel, const QString& text)
{
    if (panel < 0 || panel >= 3)
        return;
    m_panels[static_cast<std::size_t>(panel)]->setText(text);
    // Panel 2 hides whenever it is set empty.
    if (panel == 2)
        m_panels[2]->setVisible(!text.isEmpty());
}

bool StatusPanels::eventFilter(QObject* watched, QEvent* event)
{
    // Only the three labels are intercepted; returning true keeps the double click from reaching
    // the label.
    const bool panel = std::find(m_panels.cbegin(), m_panels.cend(), watched) != m_panels.cend();
    if (panel && event->type() == QEvent::MouseButtonDblClick) {
        emit DoubleClicked();
        return true;
    }
    return QFrame::eventFilter(watched, event);
}

void StatusPanels::mouseDoubleClickEvent(QMouseEvent*)
{
    emit DoubleClicked();
}

} // namespace orvantis::app
