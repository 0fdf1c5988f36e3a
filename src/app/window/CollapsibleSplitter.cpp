#include "window/CollapsibleSplitter.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QSplitterHandle>
#include <QStyleOptionButton>

namespace orvantis::app {

namespace {

class ButtonHandle final : public QSplitterHandle
{
  public:
    ButtonHandle(Qt::Orientation orientation, CollapsibleSplitter* parent)
        : QSplitterHandle(orientation, parent), m_splitter(parent)
    {
        setToolTip(QCoreApplication::translate("CollapsibleSplitter", "Свернуть - развернуть"));
        setAccessibleName(toolTip());
    }

  protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        QStyleOptionButton option;
        option.initFrom(this);
        option.rect = rect();
        option.state |= m_pressed ? QStyle::State_Sunken : QStyle::State_Raised;
        style()->drawControl(QStyle::CE_PushButtonBevel, &option, &painter, this);
        // A small arrow in the middle shows which way a click goes.
        const QPoint centre = rect().center();
        const int up = m_splitter->FirstCollapsed() ? 1 : -1;
        const QPoint arrow[] = {{centre.x() - 4, centre.y() - up * 2},
                                {centre.x() + 4, centre.y() - up * 2},
                                {centre.x(), centre.y() + up * 2}};
        painter.setPen(Qt::NoPen);
        painter.setBrush(palette().windowText());
        painter.drawPolygon(arrow, 3);
    }

    void mousePressEvent(QMouseEvent* event) override
    {
        m_pressed = event->button() == Qt::LeftButton;
        m_start = event->globalPosition().toPoint();
        m_dragged = false;
        QSplitterHandle::mousePressEvent(event);
        update();
    }

    void mouseMoveEvent(QMouseEvent* event) override
    {
        if ((event->globalPosition().toPoint() - m_start).manhattanLength() > 3)
            m_dragged = true;
        QSplitterHandle::mouseMoveEvent(event);
    }

    void mouseReleaseEvent(QMouseEvent* event) override
    {
        QSplitterHandle::mouseReleaseEvent(event);
        const bool click = m_pressed && !m_dragged && event->button() == Qt::LeftButton;
        m_pressed = false;
        update();
        if (click)
            m_splitter->ToggleFirst();
    }

  private:
    CollapsibleSplitter* m_splitter;
    QPoint m_start;
    bool m_pressed = false;
    bool m_dragged = false;
};

} // namespace

CollapsibleSplitter::CollapsibleSplitter(QWidget* parent) : QSplitter(parent) {}

QSplitterHandle* CollapsibleSplitter::createHandle()
{
    return new ButtonHandle(orientation(), this);
}

bool CollapsibleSplitter::FirstCollapsed() const
{
    const QList<int> heights = sizes();
    return !heights.isEmpty() && heights.front() == 0;
}

void CollapsibleSplitter::ToggleFirst()
{
    QList<int> heights = sizes();
    if (heights.size() < 2)
        return;
    const int total = heights[0] + heights[1];
    if (heights[0] == 0) {
        heights[0] = m_restoreSize > 0 ? std::min(m_restoreSize, total) : total / 2;
    } else {
        m_restoreSize = heights[0];
        heights[0] = 0;
    }
    heights[1] = total - heights[0];
    setSizes(heights);
    for (int i = 0; i < count(); ++i)
        handle(i)->update();
}

} // namespace orvantis::app
