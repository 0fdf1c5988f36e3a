#include "platform/ShowCentredMessage.h"

#include "core/text/Texts.h"
#include "platform/TextConvert.h"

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

// Takes its final size only while being shown, so it centres itself then.
class CentredMessageBox final : public QMessageBox
{
  public:
    using QMessageBox::QMessageBox;

  protected:
    void showEvent(QShowEvent* event) override
    {
        QMessageBox::showEvent(event);
        if (QWidget* over = parentWidget()) {
            const QRect area = over->frameGeometry();
            const QSize own = frameGeometry().size();
            move(area.left() + area.width() / 2 - own.width() / 2, area.top() + area.height() / 2 - own.height() / 2);
        }
    }
};

} // namespace

QMessageBox::StandardButton ShowCentredMessage(const QString& text, MessageKind kind,
                                               QMessageBox::StandardButtons buttons)
{
    QWidget* active = QApplication::activeWindow();
    CentredMessageBox box(IconOf(kind), ToQString(texts::ProgramTitle), text, buttons, active);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

QMessageBox::StandardButton AskQuestion(const QString& caption, const QString& text,
                                        QMessageBox::StandardButtons buttons)
{
    QMessageBox box(QMessageBox::Question, caption, text, buttons, QApplication::activeWindow());
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

} // namespace orvantis::app
