#include "platform/ShowCentredMessage.h"

#include "core/text/Texts.h"
#include "platform/TextConvert.h"

#include <QApplication>
#include <QGridLayout>
#include <QSpacerItem>
#include <QStyle>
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

// Takes its final size only while being shown, so it centres itself then. It is wide enough for
// its caption as a title bar shows it (bold, beside the title bar's buttons): a short text left
// the program's name cut in the middle.
class CentredMessageBox final : public QMessageBox
{
  public:
    CentredMessageBox(Icon icon, const QString& title, const QString& text, StandardButtons buttons, QWidget* parent)
        : QMessageBox(icon, title, text, buttons, parent)
    {
        QFont bold = font();
        bold.setBold(true);
        const int titleBarButtons = 4 * style()->pixelMetric(QStyle::PM_TitleBarHeight);
        if (auto* grid = qobject_cast<QGridLayout*>(layout()))
            grid->addItem(new QSpacerItem(QFontMetrics(bold).horizontalAdvance(title) + titleBarButtons, 0,
                                          QSizePolicy::Minimum, QSizePolicy::Minimum),
                          grid->rowCount(), 0, 1, grid->columnCount());
    }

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
