#include "ShowCentredMessage.h"

#include "platform/TextConvert.h"

#include "core/text/Texts.h"

#include <QApplication>
#include <QWidget>

namespace orvantis::app {

namespace {

QMessageBox::Icon IconOf(MessageKind kind)
{
    switch (kind) {
    case MessageKind::Warning:
        return QMessageBox::Warning;
    case MessageKind::Error:
        return QMessageBox::Critical;
    case MessageKind::Information:
        return QMessageBox::Information;
    case MessageKind::Confirmation:
        return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

} // namespace

QMessageBox::StandardButton ShowCentredMessage(const QString& text, MessageKind kind,
                                               QMessageBox::StandardButtons buttons)
{
    QWidget* active = QApplication::activeWindow();
    QMessageBox box(IconOf(kind), ToQString(texts::ProgramTitle), text, buttons, active);
    box.adjustSize();
    if (active != nullptr) {
        const QRect area = active->frameGeometry();
        box.move(area.left() + area.width() / 2 - box.width() / 2, area.top() + area.height() / 2 - box.height() / 2);
    }
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

QMessageBox::StandardButton AskQuestion(const QString& caption, const QString& text,
                                        QMessageBox::StandardButtons buttons)
{
    QMessageBox box(QMessageBox::Question, caption, text, buttons, QApplication::activeWindow());
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

} // namespace orvantis::app
