// The real dialogs and message boxes behind UserDialogs, and the command wrapper: driven through
// the modal widget they open.

#include "RunCommand.h"
#include "platform/ShowCentredMessage.h"
#include "platform/UserDialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <stdexcept>

using namespace orvantis;

namespace {

// Calls act with the modal widget as soon as one is shown (the caller then runs the blocking call).
void WhenModalShows(std::function<void(QWidget*)> act)
{
    // The timer is parented to the application object, not to a local, so it lives on while the
    // blocking call that follows runs its own event loop. It polls because that call does not
    // return until the modal closes, so the handler has to be armed before the call is made.
    auto* poll = new QTimer(qApp);
    // The timer is the connection's context object, so the connection ends when the timer is
    // deleted.
    QObject::connect(poll, &QTimer::timeout, poll, [poll, act = std::move(act)] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            // Stopping comes before act so the handler runs only once, even if act spins the event
            // loop. deleteLater is used because the timer is still inside its own timeout signal.
            poll->stop();
            poll->deleteLater();
            // A QVERIFY that fails inside act only returns from the lambda. The test then fails on
            // its later QCOMPAREs against the captured values.
            act(modal);
        }
    });
    // Polls every 10 ms until a modal widget is active.
    poll->start(10);
}

} // namespace

class DialogsTest : public QObject
{
    Q_OBJECT
  private slots:
    void SaveDialogProposesANameAndRenamesItWithTheType()
    {
        QTemporaryDir folder;
        QWidget owner;
        app::QtDialogs dialogs(&owner);
        QString proposed, renamed, title;
        // Armed before ChooseFileToSave, which blocks until the dialog is accepted or rejected.
        WhenModalShows([&](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            QVERIFY(dialog != nullptr);
            title = dialog->windowTitle();
            // These object names belong to the widget-based QFileDialog. A null result means the
            // dialog is not that one, and the QVERIFY below catches it.
            auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
            QVERIFY(name != nullptr && types != nullptr);
            proposed = name->text();
            // Index 1 is the second filter. Starting from Xls, the expected rename to .csv shows
            // it is the CSV filter.
            types->setCurrentIndex(1);
            // setCurrentIndex alone does not emit activated, which Qt emits only on user
            // interaction. It is emitted by hand so the dialog's handler renames the file.
            emit types->activated(1); // as the user picks the other type
            renamed = name->text();
            static_cast<QDialog*>(dialog)->accept(); // the Save button
        });
        // Returns only after the handler has accepted the dialog, so title, proposed and renamed
        // are filled by now.
        const std::optional<app::SaveChoice> choice = dialogs.ChooseFileToSave(folder.path(), app::SaveType::Xls);
        QCOMPARE(title, QStringLiteral("Сохранение результата"));
        QCOMPARE(proposed, QStringLiteral("Compare_Result.xls"));
        QCOMPARE(renamed, QStringLiteral("Compare_Result.csv"));
        QVERIFY(choice.has_value());
        QCOMPARE(choice->Type, app::SaveType::Csv);
        QCOMPARE(choice->Path, folder.filePath(QStringLiteral("Compare_Result.csv")));
    }

    void CancellingTheSaveDialogGivesNothing()
    {
        QWidget owner;
        app::QtDialogs dialogs(&owner);
        // reject is the Cancel path, which must give an empty optional.
        WhenModalShows([](QWidget* modal) { qobject_cast<QDialog*>(modal)->reject(); });
        QVERIFY(!dialogs.ChooseFileToSave(QDir::tempPath(), app::SaveType::Csv).has_value());
    }

    void MessagesAreCentredOverTheActiveWindow()
    {
        QWidget window;
        // A known geometry gives a known centre to compare the box against.
        window.setGeometry(100, 120, 600, 400);
        window.show();
        QApplication::setActiveWindow(&window);
        // The box is centred over the active window, so the window must really be active before
        // the message is shown.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QPoint boxCentre;
        QString text;
        WhenModalShows([&](QWidget* modal) {
            // The frame geometry includes the window decorations, the same measure used for the
            // window below.
            boxCentre = modal->frameGeometry().center();
            text = qobject_cast<QMessageBox*>(modal)->text();
            qobject_cast<QMessageBox*>(modal)->button(QMessageBox::Ok)->click();
        });
        const auto pressed =
            app::ShowCentredMessage(QStringLiteral("Master-файл не найден!"), app::MessageKind::Warning);
        QCOMPARE(pressed, QMessageBox::Ok);
        QCOMPARE(text, QStringLiteral("Master-файл не найден!"));
        const QPoint windowCentre = window.frameGeometry().center();
        // A one-pixel tolerance absorbs rounding when odd sizes are halved. On failure the box's
        // centre is printed.
        QVERIFY2(std::abs(boxCentre.x() - windowCentre.x()) <= 1 && std::abs(boxCentre.y() - windowCentre.y()) <= 1,
                 qPrintable(QStringLiteral("%1,%2").arg(boxCentre.x()).arg(boxCentre.y())));
    }

    // A file the desktop cannot hand over (no launcher, as on the offscreen platform) is reported
    // with the file's name, not passed over in silence.
    void AFileWithoutALauncherIsReported()
    {
        QWidget window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QString text;
        WhenModalShows([&](QWidget* modal) {
            text = qobject_cast<QMessageBox*>(modal)->text();
            qobject_cast<QMessageBox*>(modal)->button(QMessageBox::Ok)->click();
        });
        app::QtDialogs dialogs(&window);
        // The box must name the path and mention xdg-utils.
        dialogs.OpenWithApplication(QStringLiteral("/tmp/help.html"));
        QVERIFY2(text.contains(QStringLiteral("/tmp/help.html")) && text.contains(QStringLiteral("xdg-utils")),
                 qPrintable(text));
    }

    // A message box is wide enough for its caption, which a short text made it cut.
    void AMessageBoxShowsItsWholeCaption()
    {
        QWidget window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        int width = 0;
        QString title;
        WhenModalShows([&](QWidget* modal) {
            // Width and title are read while the box is shown, because it is gone once the call
            // returns.
            width = modal->width();
            title = modal->windowTitle();
            qobject_cast<QMessageBox*>(modal)->button(QMessageBox::Ok)->click();
        });
        app::ShowCentredMessage(QStringLiteral("Найдено: 9"), app::MessageKind::Information);
        QVERIFY(!title.isEmpty());
        QFont bold = QApplication::font();
        bold.setBold(true);
        // The box must be wider than the caption's advance in the bold application font, plus a
        // 60-pixel margin.
        QVERIFY2(width > QFontMetrics(bold).horizontalAdvance(title) + 60, qPrintable(QString::number(width)));
    }

    void ACommandThatThrowsEndsInAnErrorBox()
    {
        QString text;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        // The timer deletes itself after the first modal, so this handler covers only the throwing
        // command. A box from the second command would block the test.
        WhenModalShows([&](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            text = box->text();
            icon = box->icon();
            box->accept();
        });
        bool after = false;
        // RunCommand catches the exception and shows its what() text in a critical box, which the
        // handler accepts.
        app::RunCommand([] { throw std::runtime_error("disk on fire"); });
        // Reaching this line and setting after proves RunCommand returned normally after the
        // exception, and the next command still runs.
        app::RunCommand([&] { after = true; });
        QCOMPARE(text, QStringLiteral("disk on fire"));
        QCOMPARE(icon, QMessageBox::Critical);
        QVERIFY(after);
    }
};

QTEST_MAIN(DialogsTest)
#include "test_app_dialogs.moc"
