// Start-up state of the main window and what closing it leaves in the program folder.

#include "AppTestSupport.h"
#include "catalogue/CatalogPanel.h"
#include "core/settings/WordLists.h"
#include "grid/CatalogGrid.h"
#include "grid/CatalogTableModel.h"
#include "grid/StatusPanels.h"

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QToolTip>

using namespace orvantis;
using apptest::FormFixture;

// Each slot builds its own FormFixture, so every test starts a fresh main window over its own
// program folder. The lambda passed to the fixture runs before the form is built and can seed that
// folder. Closing the form is what writes the lists and settings and removes temporary files.
class StartupTest : public QObject
{
    Q_OBJECT
  private slots:
    void ShowsThreeEmptyTablesAndTheirStatusBars()
    {
        FormFixture f;
        TMainForm& form = *f.Form;
        QCOMPARE(form.windowTitle(), QStringLiteral("Kelvatra: Orvantis v.2.3b"));
        // Each of the three tables starts with two columns and two rows, not zero, even though the
        // status bars report 0 entries.
        for (const char* grid : {"MasterGrid", "SlaveGrid", "RezultGrid"}) {
            auto* view = form.findChild<app::CatalogGrid*>(QLatin1String(grid));
            QVERIFY2(view != nullptr, grid);
            QCOMPARE(view->CatalogModel()->Table().ColCount(), 2);
            QCOMPARE(view->CatalogModel()->Table().RowCount(), 2);
        }
        // Panel 0 of each bar holds the entry count. Panel 1 is "not saved" only on the result
        // bar, and stays empty on the Master bar.
        for (const char* bar : {"MasterBar", "SlaveBar", "RezultBar"})
            QCOMPARE(form.findChild<app::StatusPanels*>(QLatin1String(bar))->Text(0), QStringLiteral("0"));
        QCOMPARE(form.findChild<app::StatusPanels*>(QStringLiteral("RezultBar"))->Text(1),
                 QStringLiteral("Не сохранено..."));
        QCOMPARE(form.findChild<app::StatusPanels*>(QStringLiteral("MasterBar"))->Text(1), QString());
    }

    void AScreenReaderHearsWhichTableItIsIn()
    {
        FormFixture f;
        const std::pair<const char*, QString> tables[] = {{"MasterGrid", QStringLiteral("Master")},
                                                          {"SlaveGrid", QStringLiteral("Slave")},
                                                          {"RezultGrid", QStringLiteral("Результат сравнения")}};
        // The accessible name read for each table is its own caption, and the role must be Table
        // so a screen reader announces it as a table and not as a generic widget.
        for (const auto& [grid, name] : tables) {
            QAccessibleInterface* iface =
                QAccessible::queryAccessibleInterface(f.Form->findChild<app::CatalogGrid*>(QLatin1String(grid)));
            QVERIFY2(iface != nullptr, grid);
            QCOMPARE(iface->role(), QAccessible::Table);
            QCOMPARE(iface->text(QAccessible::Name), name);
        }
    }

    void OpensOnTheCataloguePageWithItsSelectors()
    {
        FormFixture f;
        TMainForm& form = *f.Form;
        auto* pages = form.findChild<QTabWidget*>(QStringLiteral("pc_1"));
        QCOMPARE(pages->count(), 3);
        QCOMPARE(pages->currentIndex(), 0);
        QCOMPARE(pages->tabText(0), QStringLiteral("СРАВНИВАЕМЫЕ КАТАЛОГИ"));
        QCOMPARE(pages->tabText(1), QStringLiteral("НАСТРОЙКИ"));
        QCOMPARE(pages->tabText(2), QStringLiteral("РЕЗУЛЬТАТ СРАВНЕНИЯ"));

        auto* mode = form.findChild<QComboBox*>(QStringLiteral("cbMode"));
        QCOMPARE(mode->count(), 5);
        QCOMPARE(mode->itemText(3), QStringLiteral("Поиск в Slave - файле исполнителей из поискового списка"));
        QCOMPARE(mode->itemText(4), QStringLiteral("Сверка Slave с Master"));
        QCOMPARE(mode->currentIndex(), 0);

        // The Master and Slave sides are built the same way, so their widgets share name patterns.
        // For example, side "Master" gives cbMasterStructure, MasterTab and seMasterArt,
        // seMasterAlb and seMasterBitr.
        for (const char* side : {"Master", "Slave"}) {
            const QString name = QLatin1String(side);
            auto* structure = form.findChild<QComboBox*>(QStringLiteral("cb") + name + QStringLiteral("Structure"));
            QCOMPARE(structure->count(), 5);
            QCOMPARE(structure->itemText(0), QStringLiteral("[1] Artist,  [2] Album"));
            QCOMPARE(structure->itemText(4), QStringLiteral("[1] Artist + Album + Year"));
            QCOMPARE(structure->currentIndex(), 0);
            auto* tabs = form.findChild<QTabBar*>(name + QStringLiteral("Tab"));
            QCOMPARE(tabs->count(), 1);
            QCOMPARE(tabs->tabText(0), QStringLiteral("Лист 1"));
            // With only one sheet loaded, each column-number box is pinned to the range 1..1.
            for (const char* number : {"Art", "Alb", "Bitr"}) {
                auto* spin = form.findChild<QSpinBox*>(QStringLiteral("se") + name + QLatin1String(number));
                QVERIFY(spin != nullptr);
                QCOMPARE(spin->minimum(), 1);
                QCOMPARE(spin->maximum(), 1);
                QCOMPARE(spin->value(), 1);
            }
            // Bitrates are off by default, so the bitrate numbers are out of use.
            QVERIFY(!form.findChild<QSpinBox*>(QStringLiteral("se") + name + QStringLiteral("Bitr"))->isEnabled());
        }
    }

    void TypingIntoTheOperationSelectorChangesNothing()
    {
        FormFixture f;
        auto* mode = f.Form->findChild<QComboBox*>(QStringLiteral("cbMode"));
        // Without the filter each "П" would step to the next entry beginning with it.
        for (int i = 0; i < 3; ++i) {
            // A key press with Key_unknown and only text carries the Cyrillic letter the way a
            // keyboard layout would. Three presses check that repeated letters are ignored too.
            QKeyEvent cyrillic(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QStringLiteral("П"));
            QApplication::sendEvent(mode, &cyrillic);
        }
        QCOMPARE(mode->currentIndex(), 0);
        // Down must still move the selection, so the filter drops only typed text, not navigation
        // keys.
        QTest::keyClick(mode, Qt::Key_Down);
        QCOMPARE(mode->currentIndex(), 1);
    }

    void ControlHintsFollowTheirSwitch_data()
    {
        // Each row gives the settings file content to seed, or empty for none, and the tooltip
        // expected on the save button. An empty expected text means hints are hidden.
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<QString>("shown");
        const QString saveHint = QStringLiteral("Сохранить результат [Ctrl+S]");
        // A first start (no settings file) shows them, so a new user learns the picture buttons.
        QTest::newRow("on_at_a_first_start") << QByteArray() << saveHint;
        // A settings file that exists but lacks AllHintsHide hides the hints. Only a missing file
        // turns them on.
        QTest::newRow("off_by_default") << QByteArray("[Options]\r\nFindType=1\r\n") << QString();
        QTest::newRow("on_when_stored") << QByteArray("[Options]\r\nAllHintsHide=0\r\n") << saveHint;
        QTest::newRow("off_when_stored") << QByteArray("[Options]\r\nAllHintsHide=1\r\n") << QString();
    }
    void ControlHintsFollowTheirSwitch()
    {
        QFETCH(QByteArray, ini);
        QFETCH(QString, shown);
        // The file is written only when the row gives content, so the first-start row leaves the
        // folder without a settings file.
        FormFixture f([&](const QString& folder) {
            if (!ini.isEmpty())
                apptest::WriteFile(folder + QStringLiteral("/Orvantis.ini"), ini.toStdString());
        });
        f.Form->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.Form.get()));
        auto* save = f.Form->findChild<QToolButton*>(QStringLiteral("btSave"));
        // A tooltip event at (2,2), inside the button, asks for its hint. The window must be
        // exposed first, or no tooltip can be placed on screen.
        QHelpEvent hint(QEvent::ToolTip, QPoint(2, 2), save->mapToGlobal(QPoint(2, 2)));
        QApplication::sendEvent(save, &hint);
        QCOMPARE(QToolTip::text(), shown);
        // Hiding the tooltip stops its text from carrying over into the next data row's
        // comparison.
        QToolTip::hideText();
    }

    void BitrateNumbersAreInUseOnlyForTheFirstOperationWithBitratesOn_data()
    {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("bitrates_off") << QByteArray("[Options]\r\nWork2Bitr=0\r\n") << false;
        QTest::newRow("bitrates_on") << QByteArray("[Options]\r\nWork2Bitr=1\r\n") << true;
        QTest::newRow("on_but_duplicates") << QByteArray("[Options]\r\nWork2Bitr=1\r\nModeOfSearch=2\r\n") << false;
    }
    // Rows trace as follows. With bitrates off, the boxes are disabled and stay disabled in mode
    // 0. With bitrates on, they are enabled in mode 0 and disabled after switching to mode 3. With
    // bitrates on but ModeOfSearch=2, they start disabled and become enabled after switching to
    // mode 0.
    void BitrateNumbersAreInUseOnlyForTheFirstOperationWithBitratesOn()
    {
        QFETCH(QByteArray, ini);
        QFETCH(bool, enabled);
        FormFixture f([&](const QString& folder) {
            apptest::WriteFile(folder + QStringLiteral("/Orvantis.ini"), ini.toStdString());
        });
        QCOMPARE(f.Form->findChild<QSpinBox*>(QStringLiteral("seMasterBitr"))->isEnabled(), enabled);
        QCOMPARE(f.Form->findChild<QSpinBox*>(QStringLiteral("seSlaveBitr"))->isEnabled(), enabled);
        auto* mode = f.Form->findChild<QComboBox*>(QStringLiteral("cbMode"));
        // The switch goes to the opposite case of the start state, so the final check expects
        // enabled only when bitrates are on and the mode is 0.
        mode->setCurrentIndex(enabled ? 3 : 0);
        QCOMPARE(f.Form->findChild<QSpinBox*>(QStringLiteral("seMasterBitr"))->isEnabled(),
                 !enabled && ini.contains("Work2Bitr=1"));
    }

    // The seeded artist list "b, A, a" comes back as "A, b". Entries equal but for case collapse
    // to one, and the rest are sorted ignoring case. The empty ignore list stays empty.
    void ClosingWritesTheListsThatHaveEntries()
    {
        FormFixture f([](const QString& folder) {
            apptest::WriteFile(folder + QStringLiteral("/Artists.txt"), "b\r\nA\r\na\r\n");
            // An existing but empty ignore list: not a first run, so no default list either.
            apptest::WriteFile(folder + QStringLiteral("/IgnoreStrings.txt"), "");
        });
        QVERIFY(f.Form->close());
        QCOMPARE(apptest::ReadFile(f.Path(QStringLiteral("Artists.txt"))), QByteArray("A\r\nb\r\n"));
        QCOMPARE(apptest::ReadFile(f.Path(QStringLiteral("IgnoreStrings.txt"))), QByteArray());
    }

    // With no ignore-list file in the folder, the form starts with the default list, and closing
    // writes each entry on its own CRLF line, in the order DefaultIgnoreList returns them.
    void AFirstStartBeginsWithTheDefaultIgnoreListAndKeepsIt()
    {
        FormFixture f;
        QVERIFY(f.Form->close());
        QByteArray expected;
        for (const std::string& entry : settings::DefaultIgnoreList())
            expected += QByteArray::fromStdString(entry) + "\r\n";
        QCOMPARE(apptest::ReadFile(f.Path(QStringLiteral("IgnoreStrings.txt"))), expected);
    }

    void HelpKeyOpensTheHelpFileAndEscCloses()
    {
        // The window must be active, not just exposed, so that focusWidget returns a control
        // inside it to send keys to.
        FormFixture f;
        f.Form->show();
        QVERIFY(QTest::qWaitForWindowActive(f.Form.get()));
        const QString help = f.Path(QStringLiteral("help.html"));
        // Keys go where the desktop sends them: to the control that has the focus.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
        // The first F1 runs before help.html exists, so the only result is a not-found message
        // that names the path with native separators.
        QCOMPARE(f.Dialogs->MessageTexts(),
                 QStringList{QStringLiteral("Файл справки [") + QDir::toNativeSeparators(help) +
                             QStringLiteral("] не найден!")});
        apptest::WriteFile(help, "<html></html>");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
        // Once the file exists, F1 opens it through the dialog stub, which records the path
        // instead of launching anything.
        QCOMPARE(f.Dialogs->Opened, QStringList{help});
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        // QTRY_VERIFY waits because closing on Esc may finish only after further events are
        // processed.
        QTRY_VERIFY(!f.Form->isVisible());
    }

    void ClosingDeletesTheTemporaryFilesAndWritesTheSettings()
    {
        FormFixture f;
        // The two Tmp_ files are seeded after the form is built, so closing must remove them even
        // though the form did not create them. Mine.csv checks that other CSV files are left
        // alone.
        apptest::WriteFile(f.Path(QStringLiteral("Tmp_RezultGrid.csv")), "old");
        apptest::WriteFile(f.Path(QStringLiteral("Tmp_SlaveGrid.csv")), "old");
        apptest::WriteFile(f.Path(QStringLiteral("Mine.csv")), "keep");
        QVERIFY(f.Form->close());
        QVERIFY(!QFileInfo::exists(f.Path(QStringLiteral("Tmp_RezultGrid.csv"))));
        QVERIFY(!QFileInfo::exists(f.Path(QStringLiteral("Tmp_SlaveGrid.csv"))));
        QCOMPARE(apptest::ReadFile(f.Path(QStringLiteral("Mine.csv"))), QByteArray("keep"));
        const QByteArray ini = apptest::ReadFile(f.Path(QStringLiteral("Orvantis.ini")));
        QVERIFY(ini.contains("LastPathMaster="));
        QVERIFY(ini.contains("LangFile=Default"));
        QVERIFY(f.Dialogs->Questions.empty()); // nothing to save, nothing asked
    }

    void SettingsThatCannotBeWrittenAreReportedAndTheWindowStillCloses()
    {
        FormFixture f;
        // A directory with the settings file's name makes writing it fail.
        QVERIFY(QDir(f.Folder.path()).mkdir(QStringLiteral("Orvantis.ini"))); // a folder in the file's place
        // Close still returns true: the write failure is reported as one error message and does
        // not keep the window open.
        QVERIFY(f.Form->close());
        QCOMPARE(f.Dialogs->Messages.size(), std::size_t{1});
        QCOMPARE(f.Dialogs->Messages[0].Kind, app::MessageKind::Error);
        QVERIFY(f.Dialogs->Messages[0].Text.startsWith(QStringLiteral("Не могу записать файл: ")));
    }
};

QTEST_MAIN(StartupTest)
#include "test_app_startup.moc"
