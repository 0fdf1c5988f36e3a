#include "window/ControlHints.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QEvent>
#include <QWidget>

namespace orvantis::app {

ControlHints::ControlHints(QWidget* window) : QObject(window), m_window(window)
{
    qApp->installEventFilter(this);
}

bool ControlHints::eventFilter(QObject* watched, QEvent* event)
{
    if (m_shown || event->type() != QEvent::ToolTip || !watched->isWidgetType())
        return false;
    auto* widget = static_cast<QWidget*>(watched);
    if (widget->window() != m_window)
        return false;
    for (QWidget* w = widget; w != nullptr; w = w->parentWidget())
        if (qobject_cast<QAbstractItemView*>(w) != nullptr)
            return false;
    return true;
}

} // namespace orvantis::app
