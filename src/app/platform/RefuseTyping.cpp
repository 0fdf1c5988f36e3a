#include "platform/RefuseTyping.h"

#include <QComboBox>
#include <QKeyEvent>

namespace orvantis::app {

namespace {

class TypingFilter final : public QObject
{
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            const QString text = key->text();
            if (!text.isEmpty() && text.at(0).isPrint())
                return true;
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

void RefuseTyping(QComboBox* combo)
{
    combo->installEventFilter(new TypingFilter(combo));
}

} // namespace orvantis::app
