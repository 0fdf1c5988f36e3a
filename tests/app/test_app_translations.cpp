// The English interface: with the program's English translation installed, every text a user reads
// in the window, its pages, the progress and About windows, its messages and the command line's
// help is English, and F1 opens the English help. Whether the English captions fit their controls
// is test_app_layout's part (LAYOUT_LANGUAGE=en).

#include "AppTestSupport.h"
#include "AppTexts.h"
#include "core/search/Search.h"
#include "platform/Translations.h"
#include "search/TStatusForm.h"
#include "window/HelpCommand.h"
#include "window/TAboutForm.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTest>

using namespace orvantis;
using apptest::FormFixture;

namespace {

QString NameOf(const QWidget* widget)
{
    QString name = widget->objectName();
    for (const QWidget* up = widget->parentWidget(); name.isEmpty() && up != nullptr; up = up->parentWidget())
        if (!up->objectName().isEmpty())
            name = QStringLiteral("(in %1)").arg(up->objectName());
    return QStringLiteral("%1 %2").arg(QLatin1String(widget->metaObject()->className()), name);
}

// Russian is allowed where it is meant: the language's own name in the language selector and the
// Cyrillic catalogue names a hint quotes as examples.
bool RussianMeant(const QString& text)
{
    return text == QStringLiteral("русский") || text.contains(QStringLiteral("Кино [Kino]"));
}

// Every text of window and its children, shown or not, that still has Cyrillic letters.
QStringList RussianTexts(QWidget* window)
{
    static const QRegularExpression cyrillic(QStringLiteral("[\\x{0400}-\\x{04FF}]"));
    QStringList found;
    const auto check = [&](const QWidget* widget, const char* what, const QString& text) {
        if (text.contains(cyrillic) && !RussianMeant(text))
            found << QStringLiteral("%1 %2: \"%3\"").arg(NameOf(widget), QLatin1String(what), text);
    };
    QList<QWidget*> widgets = window->findChildren<QWidget*>();
    widgets.prepend(window);
    for (QWidget* widget : widgets) {
        check(widget, "window title", widget->isWindow() ? widget->windowTitle() : QString());
        check(widget, "hint", widget->toolTip());
        check(widget, "accessible name", widget->accessibleName());
        if (auto* label = qobject_cast<QLabel*>(widget))
            check(widget, "text", label->text());
        if (auto* button = qobject_cast<QAbstractButton*>(widget))
            check(widget, "text", button->text());
        if (auto* group = qobject_cast<QGroupBox*>(widget))
            check(widget, "title", group->title());
        if (auto* edit = qobject_cast<QLineEdit*>(widget))
            check(widget, "placeholder", edit->placeholderText());
        if (auto* box = qobject_cast<QComboBox*>(widget))
            for (int i = 0; i < box->count(); ++i)
                check(widget, "item", box->itemText(i));
        if (auto* tabs = qobject_cast<QTabWidget*>(widget))
            for (int i = 0; i < tabs->count(); ++i) {
                check(widget, "tab", tabs->tabText(i));
                check(widget, "tab hint", tabs->tabToolTip(i));
            }
    }
    return found;
}

} // namespace

class TranslationsTest : public QObject
{
    Q_OBJECT
  private slots:
    void initTestCase()
    {
        QVERIFY(app::InstallTranslations(*QCoreApplication::instance(), settings::Language::English));
        QCOMPARE(app::InterfaceLanguage(), settings::Language::English);
    }

    void EveryTextOfTheWindowAndItsPagesIsEnglish()
    {
        FormFixture f;
        f.Form->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.Form.get()));
        const QStringList russian = RussianTexts(f.Form.get());
        QVERIFY2(russian.isEmpty(), qPrintable(russian.join(QLatin1Char('\n'))));
        // Spot checks of the words a collector expects.
        auto* mode = f.Form->findChild<QComboBox*>(QStringLiteral("cbMode"));
        QVERIFY(mode != nullptr);
        QCOMPARE(mode->itemText(0), QStringLiteral("Slave albums missing in Master"));
    }

    void TheProgressAndAboutWindowsAreEnglish()
    {
        FormFixture f;
        TStatusForm progress(f.Form.get());
        search::RunProgress state;
        state.Operation = search::SearchMode::MissingInMaster;
        state.Step = search::RunStep::Pass;
        state.Pass = 2;
        state.MasterPath = "/home/user/master.csv";
        state.SlavePath = "/home/user/slave.csv";
        state.Percent = 75;
        state.Counter = 12;
        progress.ShowProgress(state);
        QStringList russian = RussianTexts(&progress);
        russian << RussianTexts(&apptest::About(*f.Form));
        QVERIFY2(russian.isEmpty(), qPrintable(russian.join(QLatin1Char('\n'))));
        QCOMPARE(progress.findChild<QLabel*>(QStringLiteral("lbOperation"))->text(),
                 QStringLiteral("Operation: Finding Slave albums missing in Master [2]"));
        QCOMPARE(progress.findChild<QLabel*>(QStringLiteral("lbFound"))->text(),
                 QStringLiteral("To be added to the result: 12"));
        QCOMPARE(progress.findChild<QAbstractButton*>(QStringLiteral("btStop_2"))->text(), QStringLiteral("STOP"));
    }

    // The core's messages reach the user in English, and Qt's own texts stay English.
    void MessagesAndQtsOwnTextsAreEnglish()
    {
        FormFixture f;
        f.Form->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.Form.get()));
        f.Form->findChild<QAbstractButton*>(QStringLiteral("btSearch"))->click();
        QCOMPARE(f.Dialogs->MessageTexts(), QStringList{QStringLiteral("No Master file loaded!")});
        QCOMPARE(app::texts::HelpNotFound(QStringLiteral("/x/help_en.html")),
                 QStringLiteral("Help file [/x/help_en.html] not found!"));
        QCOMPARE(app::texts::CommandLineDescription(),
                 QStringLiteral("Compares two music catalogues (.xls, .xlsx, .csv)."));
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancel"));
    }

    void HelpOpensTheEnglishPage()
    {
        FormFixture f([](const QString& folder) {
            apptest::WriteFile(folder + QStringLiteral("/help.html"), "<html lang=\"ru\"></html>");
            apptest::WriteFile(folder + QStringLiteral("/help_en.html"), "<html lang=\"en\"></html>");
        });
        QCOMPARE(apptest::Help(*f.Form).File(), f.Path(QStringLiteral("help_en.html")));
        // The page shipped beside the Russian one is English and names the window's English words.
        const QByteArray page = apptest::ReadFile(QStringLiteral(ORVANTIS_SOURCE_DIR "/resources/help_en.html"));
        QVERIFY(page.contains("<html lang=\"en\">"));
        for (const char* words :
             {"Slave albums missing in Master", "Duplicates in Master", "Match tolerance, %", "Interface language"})
            QVERIFY2(page.contains(words), words);
    }
};

QTEST_MAIN(TranslationsTest)
#include "test_app_translations.moc"
