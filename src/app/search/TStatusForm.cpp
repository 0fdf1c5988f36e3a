#include "search/TStatusForm.h"

#include "core/search/ProgressTexts.h"
#include "platform/TextConvert.h"
#include "platform/Translations.h"
#include "ui_TStatusForm.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QCloseEvent>
#include <QPushButton>

namespace {

// A screen reader hears the window as a dialog named by its title (a plain widget reads as a
// "filler" it does not announce); its labels then announce each change of the run's state.
QAccessibleInterface* ProgressWindowAccessible(const QString& className, QObject* object)
{
    if (object != nullptr && className == QLatin1String(TStatusForm::staticMetaObject.className()))
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Dialog);
    return nullptr;
}

} // namespace

TStatusForm::TStatusForm(QWidget* mainWindow) : QWidget(mainWindow), m_ui(std::make_unique<Ui::TStatusForm>())
{
    static const bool accessible = [] {
        QAccessible::installFactory(ProgressWindowAccessible);
        return true;
    }();
    (void)accessible;
    m_ui->setupUi(this);
    // A small tool window of the main window: title, system menu, minimise and close only.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    // Long paths are cut at the window's edge rather than widening it.
    for (QWidget* label : {static_cast<QWidget*>(m_ui->lbOperation), static_cast<QWidget*>(m_ui->lbMaster),
                           static_cast<QWidget*>(m_ui->lbSlave)})
        label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    setFixedSize(width(), sizeHint().height());
    connect(m_ui->btStop_2, &QPushButton::clicked, this, &TStatusForm::btStopClick);
    if (QWidget* main = MainWindow())
        main->installEventFilter(this);
}

TStatusForm::~TStatusForm() = default;

void TStatusForm::ShowProgress(const orvantis::search::RunProgress& reported)
{
    using orvantis::search::RunStep;
    orvantis::search::RunProgress progress = reported;
    // While the lists are built only the bar moves; the percentage says the same, rather than
    // "0%" under a bar at 75%.
    if ((progress.Step == RunStep::MasterValues || progress.Step == RunStep::SlaveValues) && !progress.Completed &&
        progress.BarMax > 0)
        progress.Percent =
            static_cast<int>((static_cast<long long>(progress.Bar) * 100 + progress.BarMax / 2) / progress.BarMax);
    const orvantis::search::ProgressTexts texts = orvantis::search::TextsOf(progress);
    m_ui->lbOperation->setText(orvantis::app::CoreText(texts.Operation));
    m_ui->lbMaster->setText(orvantis::app::CoreText(texts.Master));
    m_ui->lbSlave->setText(orvantis::app::CoreText(texts.Slave));
    m_ui->lbPercent->setText(orvantis::app::CoreText(texts.Percent));
    m_ui->lbFound->setText(orvantis::app::CoreText(texts.Found));
    m_ui->MasterProgress->setMaximum(progress.BarMax);
    m_ui->MasterProgress->setValue(progress.Bar);
    if (!isVisible())
        show();
}

void TStatusForm::EndRun()
{
    hide();
}

void TStatusForm::btStopClick()
{
    close(); // the close event asks the run to stop
}

void TStatusForm::closeEvent(QCloseEvent* event)
{
    emit StopRequested();
    QWidget::closeEvent(event);
}

void TStatusForm::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange || !isMinimized())
        return;
    // Minimising this window minimises the program. A window manager that minimises a dialog
    // together with its main window (openbox) has done that already; restoring ourselves here
    // would make it restore the whole group again, so the window stays down until the main
    // window comes back.
    const QWidget* main = MainWindow();
    if (main != nullptr && !main->isMinimized())
        emit MinimiseRequested();
}

bool TStatusForm::eventFilter(QObject* watched, QEvent* event)
{
    // The main window is back: so is this window, when a window manager left it minimised.
    if (event->type() == QEvent::WindowStateChange && watched == MainWindow() && !MainWindow()->isMinimized() &&
        isVisible() && isMinimized())
        setWindowState(windowState() & ~Qt::WindowMinimized);
    return QWidget::eventFilter(watched, event);
}

QWidget* TStatusForm::MainWindow() const
{
    return parentWidget() != nullptr ? parentWidget()->window() : nullptr;
}

void TStatusForm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    const QWidget* over = QApplication::activeWindow();
    if (over == nullptr || over == this)
        over = parentWidget() != nullptr ? parentWidget()->window() : nullptr;
    if (over != nullptr) {
        const QRect area = over->frameGeometry();
        const QSize own = frameGeometry().size();
        move(area.left() + area.width() / 2 - own.width() / 2, area.top() + area.height() / 2 - own.height() / 2);
    }
    m_ui->btStop_2->setFocus();
}
