// The search command in the window: F5 on the sample catalogues gives the command line's result
// (also when both find the user's settings and lists on their own),
// the progress window and the ways to stop a run, the start checks with their warnings and focus
// moves, the unsaved-result question, and closing the window during a run.

#include "AppTestSupport.h"
#include "catalogue/CatalogLoader.h"
#include "catalogue/CatalogPanel.h"
#include "core/formats/csv/CsvWriter.h"
#include "core/search/Marking.h"
#include "grid/CatalogGrid.h"
#include "grid/CatalogTableModel.h"
#include "grid/StatusPanels.h"
#include "platform/FilePaths.h"
#include "platform/TextConvert.h"
#include "search/ResultState.h"
#include "search/SearchCommand.h"
#include "search/SearchRunner.h"
#include "search/TStatusForm.h"
#include "settings/SettingsModel.h"

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QProcessEnvironment>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

using namespace orvantis;
using apptest::FormFixture;

namespace {

QString Example(const char* name)
{
    return QStringLiteral(ORVANTIS_EXAMPLES_DIR "/") + QLatin1String(name);
}

// The program folder of a test: the search list of the fourth operation, and settings when given.
std::function<void(const QString&)> Prepare(const QByteArray& ini)
{
    return [ini](const QString& folder) {
        apptest::WriteFile(folder + QStringLiteral("/Artists.txt"), "QUEEN\r\n\xCA\xC8\xCD\xCE\r\n"); // КИНО
        // A list of its own, so that the window (which would start with the default list) and the
        // command line use the same one.
        apptest::WriteFile(folder + QStringLiteral("/IgnoreStrings.txt"), "REMASTERED\r\nLIVE\r\n");
        if (!ini.isEmpty())
            apptest::WriteFile(folder + QStringLiteral("/Orvantis.ini"), ini.toStdString());
    };
}

void LoadExamples(TMainForm& form, const QString& master, const QString& slave)
{
    QVERIFY(apptest::Loader(form).LoadCatalogFile(apptest::MasterPanel(form), master));
    QVERIFY(apptest::Loader(form).LoadCatalogFile(apptest::SlavePanel(form), slave));
}

// F5 where the desktop sends it: to the control that has the focus.
void PressKey(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWidget* target =
        QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : QApplication::activeWindow();
    QTest::keyClick(target, static_cast<Qt::Key>(key), modifiers);
}

void ShowAndActivate(TMainForm& form)
{
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
}

// One line per result row, as orvantis-cli --marks writes them: reason, row colour, artist colour.
QByteArray MarksOf(const catalog::CatalogTable& result, int artistColumn)
{
    QByteArray out;
    const int last = result.ColCount() - 1;
    const int plain = last != artistColumn ? last : 1;
    for (int r = 1; r < result.RowCount(); ++r)
        out += ToQString(result.Cell(last, r)).toUtf8() + '\t' +
               QByteArray::fromStdString(search::ColourName(result.CellColour(plain, r))) + '\t' +
               QByteArray::fromStdString(search::ColourName(result.CellColour(artistColumn, r))) + '\n';
    return out;
}

// XDG_CONFIG_HOME of this process (and of the programs it starts) for one test.
class ConfigHome
{
  public:
    explicit ConfigHome(const QByteArray& folder) : m_previous(qgetenv("XDG_CONFIG_HOME"))
    {
        qputenv("XDG_CONFIG_HOME", folder);
    }
    ~ConfigHome()
    {
        if (m_previous.isNull())
            qunsetenv("XDG_CONFIG_HOME");
        else
            qputenv("XDG_CONFIG_HOME", m_previous);
    }
    ConfigHome(const ConfigHome&) = delete;
    ConfigHome& operator=(const ConfigHome&) = delete;

  private:
    QByteArray m_previous;
};

QWidget* Central(TMainForm& form)
{
    return form.centralWidget();
}

} // namespace

class SearchTest : public QObject
{
    Q_OBJECT
  private slots:
    void F5GivesTheCommandLinesResult_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("cliMode");
        QTest::addColumn<QString>("slave");
        QTest::addColumn<QByteArray>("ini");
        const QString csv = Example("slave.csv");
        QTest::newRow("missing_in_master") << 0 << "missing" << csv << QByteArray();
        QTest::newRow("missing_with_bitrates_from_the_workbook")
            << 0 << "missing" << Example("slave.xls")
            << QByteArray("[Options]\r\nWork2Bitr=1\r\nOgrBitrBest=1\r\nLookFavorites=1\r\n");
        QTest::newRow("present_in_master") << 1 << "present" << csv << QByteArray();
        QTest::newRow("present_greedy_low_tolerance")
            << 1 << "present" << csv << QByteArray("[Options]\r\nDupGreedMode=1\r\nDupMatchPercent=60\r\n");
        QTest::newRow("master_duplicates") << 2 << "duplicates" << csv << QByteArray();
        QTest::newRow("search_list_artists") << 3 << "artists" << csv << QByteArray();
    }
    void F5GivesTheCommandLinesResult()
    {
        QFETCH(int, mode);
        QFETCH(QString, cliMode);
        QFETCH(QString, slave);
        QFETCH(QByteArray, ini);
        FormFixture f(Prepare(ini));
        ShowAndActivate(*f.Form);
        LoadExamples(*f.Form, Example("master.csv"), slave);
        f.Form->findChild<QComboBox*>(QStringLiteral("cbMode"))->setCurrentIndex(mode);
        PressKey(Qt::Key_F5);
        QTRY_VERIFY(!apptest::Search(*f.Form).IsRunning());
        QCOMPARE(f.Dialogs->Messages.size(), std::size_t{1});
        QVERIFY2(f.Dialogs->Messages[0].Text.startsWith(QStringLiteral("Найдено: ")),
                 qPrintable(f.Dialogs->Messages[0].Text));

        // The same operation from the command line, on the same files, settings and list.
        const QString out = f.Path(QStringLiteral("cli.csv"));
        const QString marks = f.Path(QStringLiteral("cli.tsv"));
        QStringList args = {QStringLiteral("search"),        cliMode,
                            QStringLiteral("--master"),      Example("master.csv"),
                            QStringLiteral("--slave"),       slave,
                            QStringLiteral("--search-list"), f.Path(QStringLiteral("Artists.txt")),
                            QStringLiteral("--ignore-list"), f.Path(QStringLiteral("IgnoreStrings.txt")),
                            QStringLiteral("--separator"),   QStringLiteral(";"),
                            QStringLiteral("--out"),         out,
                            QStringLiteral("--marks"),       marks};
        if (!ini.isEmpty())
            args << QStringLiteral("--settings") << f.Path(QStringLiteral("Orvantis.ini"));
        else
            args << QStringLiteral("--no-user-settings"); // the window's first start, whatever this machine holds
        QProcess cli;
        cli.start(QStringLiteral(ORVANTIS_CLI), args);
        QVERIFY(cli.waitForFinished(60000));
        QCOMPARE(cli.exitCode(), 0);
        const QString shown = f.Dialogs->Messages[0].Text;
        QCOMPARE(QString::fromUtf8(cli.readAllStandardOutput()).section(QLatin1Char('\n'), 0, 0),
                 shown.section(QLatin1Char('\n'), 0, 0));

        const catalog::CatalogTable& result = apptest::ResultModel(*f.Form).Table();
        const QString mine = f.Path(QStringLiteral("window.csv"));
        QVERIFY(catalog::WriteResultCsv(result, app::ToFsPath(mine), ';').has_value());
        QCOMPARE(apptest::ReadFile(mine), apptest::ReadFile(out));
        QCOMPARE(MarksOf(result, apptest::SlavePanel(*f.Form).Columns().Artist.Value), apptest::ReadFile(marks));
        QCOMPARE(f.Form->findChild<app::StatusPanels*>(QStringLiteral("RezultBar"))->Text(0),
                 QString::number(result.RowCount() - 1));
        QCOMPARE(result.Cell(result.ColCount() - 1, 0), std::string("Reason"));
        // The window is the user's again, on the catalogue page, without the progress window.
        QVERIFY(Central(*f.Form)->isEnabled());
        QVERIFY(!apptest::Search(*f.Form).StatusForm().isVisible());
        QCOMPARE(f.Form->findChild<QTabWidget*>(QStringLiteral("pc_1"))->currentIndex(), 0);

        // On the result page the "Reason" column fits its widest cell; the others share the rest.
        f.Form->findChild<QTabWidget*>(QStringLiteral("pc_1"))->setCurrentIndex(2);
        auto* grid = f.Form->findChild<app::CatalogGrid*>(QStringLiteral("RezultGrid"));
        const int reason = result.ColCount() - 2;
        QTRY_VERIFY(grid->isVisible());
        const int fitted = grid->ColumnWidth(reason);
        grid->ResizeColumnToContents(reason);
        QCOMPARE(grid->ColumnWidth(reason), fitted);
        QCOMPARE(grid->ColumnWidth(0), grid->ColumnWidth(1));
        int used = 0;
        for (int c = 0; c < result.ColCount() - 1; ++c)
            used += grid->ColumnWidth(c);
        const int free = grid->viewport()->width() - used;
        QVERIFY2(free >= 0 && free < reason, qPrintable(QString::number(free)));
    }

    // An installed window keeps its files in the configuration folder; the command line, given
    // nothing but the catalogues, finds them there and gives the window's result.
    void WindowAndCommandLineShareTheUsersFiles_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("cliMode");
        QTest::newRow("missing_in_master") << 0 << "missing";
        QTest::newRow("present_in_master") << 1 << "present";
        QTest::newRow("master_duplicates") << 2 << "duplicates";
        QTest::newRow("search_list_artists") << 3 << "artists";
        QTest::newRow("reconcile") << 4 << "reconcile";
    }
    void WindowAndCommandLineShareTheUsersFiles()
    {
        QFETCH(int, mode);
        QFETCH(QString, cliMode);
        const QTemporaryDir home;
        const QString config = home.filePath(QStringLiteral("config"));
        const ConfigHome configHome(QFile::encodeName(config));
        const auto start = [&] {
            TMainForm::Environment environment;
            environment.ProgramFolder = home.filePath(QStringLiteral("not-there")); // stands for /usr/bin
            environment.DataFolder = home.filePath(QStringLiteral("share"));
            environment.Dialogs = std::make_unique<apptest::ScriptedDialogs>();
            environment.Formats = text::RussianFormats();
            return std::make_unique<TMainForm>(std::move(environment));
        };
        {
            // A first start, whose user lowers a tolerance, turns a switch on and adds wanted artists.
            const auto first = start();
            app::SettingsModel& model = apptest::Settings(*first);
            model.SetNumberText(&settings::Options::DiffMatchPercent, "20");
            model.SetNumberText(&settings::Options::DupMatchPercent, "60");
            model.SetSwitch(&settings::Options::DupGreedMode, true);
            model.SearchArtists() = settings::SearchList({"QUEEN", "\xCA\xC8\xCD\xCE"}); // КИНО
            QVERIFY(first->close());
        }
        for (const char* name : {"Orvantis.ini", "IgnoreStrings.txt", "Artists.txt"})
            QVERIFY2(QFile::exists(config + QStringLiteral("/Orvantis/") + QLatin1String(name)), name);

        const auto window = start();
        ShowAndActivate(*window);
        LoadExamples(*window, Example("master.csv"), Example("slave.csv"));
        window->findChild<QComboBox*>(QStringLiteral("cbMode"))->setCurrentIndex(mode);
        PressKey(Qt::Key_F5);
        QTRY_VERIFY(!apptest::Search(*window).IsRunning());
        const QString mine = home.filePath(QStringLiteral("window.csv"));
        QVERIFY(catalog::WriteResultCsv(apptest::ResultModel(*window).Table(), app::ToFsPath(mine), ';').has_value());

        const QString out = home.filePath(QStringLiteral("cli.csv"));
        QProcess cli;
        cli.start(QStringLiteral(ORVANTIS_CLI),
                  {QStringLiteral("search"), cliMode, QStringLiteral("--master"), Example("master.csv"),
                   QStringLiteral("--slave"), Example("slave.csv"), QStringLiteral("--separator"), QStringLiteral(";"),
                   QStringLiteral("--out"), out});
        QVERIFY(cli.waitForFinished(60000));
        QCOMPARE(cli.exitCode(), 0);
        QCOMPARE(apptest::ReadFile(out), apptest::ReadFile(mine));

        // The user's files count: a first start's defaults give another result for some operation.
        if (mode == 0) {
            QProcess defaults;
            defaults.start(QStringLiteral(ORVANTIS_CLI),
                           {QStringLiteral("search"), cliMode, QStringLiteral("--master"), Example("master.csv"),
                            QStringLiteral("--slave"), Example("slave.csv"), QStringLiteral("--separator"),
                            QStringLiteral(";"), QStringLiteral("--out"), out, QStringLiteral("--no-user-settings")});
            QVERIFY(defaults.waitForFinished(60000));
            QVERIFY(apptest::ReadFile(out) != apptest::ReadFile(mine));
        }
    }

    void StoppingARunLeavesTheHeaderAndTheCancelWarning_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("stop_button") << "stop";
        QTest::newRow("close_box") << "close";
        QTest::newRow("space_on_the_progress_window") << "space";
        QTest::newRow("space_in_the_main_window") << "main_space";
    }
    void StoppingARunLeavesTheHeaderAndTheCancelWarning()
    {
        QFETCH(QString, how);
        FormFixture f(Prepare({}));
        ShowAndActivate(*f.Form);
        LoadExamples(*f.Form, Example("master.csv"), Example("slave.csv"));
        f.Form->ShowResult(catalog::CatalogTable{}, 0); // an earlier result is replaced
        apptest::RunGate gate;
        apptest::Search(*f.Form).Runner().SetPollHook(gate.Hook());
        PressKey(Qt::Key_F5);

        // The run holds at its first cancel point with the progress window open.
        QTRY_VERIFY(gate.Reached());
        TStatusForm& progress = apptest::Search(*f.Form).StatusForm();
        QTRY_VERIFY(progress.isVisible());
        QCOMPARE(progress.windowTitle(), QStringLiteral("Выполнение..."));
        QCOMPARE(progress.findChild<QLabel*>(QStringLiteral("lbOperation"))->text(),
                 QStringLiteral("Операция: Обработка значений Master-файла"));
        QCOMPARE(progress.findChild<QLabel*>(QStringLiteral("lbMaster"))->text(),
                 QStringLiteral("Master: ") + QDir::toNativeSeparators(Example("master.csv")));
        QCOMPARE(progress.findChild<QLabel*>(QStringLiteral("lbFound"))->text(),
                 QStringLiteral("В результат будет добавлено:  0"));
        QVERIFY(!Central(*f.Form)->isEnabled());
        QVERIFY(apptest::Search(*f.Form).IsRunning());

        // A second F5 during the run does nothing.
        QTest::keyClick(f.Form.get(), Qt::Key_F5);
        QVERIFY(f.Dialogs->Messages.empty());

        auto* stop = progress.findChild<QPushButton*>(QStringLiteral("btStop_2"));
        QCOMPARE(stop->toolTip(), QStringLiteral("Остановить!"));
        if (how == QLatin1String("stop"))
            QTest::mouseClick(stop, Qt::LeftButton);
        else if (how == QLatin1String("close"))
            progress.close();
        else if (how == QLatin1String("space"))
            QTest::keyClick(stop, Qt::Key_Space);
        else
            QTest::keyClick(f.Form.get(), Qt::Key_Space); // the main window has no control to focus now
        // At once, while the run still waits: the window is usable and the progress window gone.
        QVERIFY(apptest::Search(*f.Form).IsRunning());
        QVERIFY(!progress.isVisible());
        QVERIFY(Central(*f.Form)->isEnabled());
        QVERIFY(apptest::Search(*f.Form).Runner().CancelPending());

        gate.Open();
        QTRY_VERIFY(!apptest::Search(*f.Form).IsRunning());
        QCOMPARE(f.Dialogs->Messages.size(), std::size_t{1});
        QCOMPARE(f.Dialogs->Messages[0].Kind, app::MessageKind::Warning);
        QVERIFY(f.Dialogs->Messages[0].Text.startsWith(QStringLiteral("Отменено пользователем!\n\rВремя операции:  ")));
        const catalog::CatalogTable& result = apptest::ResultModel(*f.Form).Table();
        QCOMPARE(result.RowCount(), 2); // the header and the spare row
        QCOMPARE(result.Cell(result.ColCount() - 1, 0), std::string("Reason"));
        QCOMPARE(result.Cell(1, 0), std::string("1"));
        QCOMPARE(apptest::ResultStatus(*f.Form).Rows(), 0);
    }

    // The percentage and the bar of the progress window tell the same at every report.
    void ProgressLabelAndBarAgree_data()
    {
        QTest::addColumn<int>("step");
        QTest::addColumn<int>("percent"); // as reported
        QTest::addColumn<int>("bar");
        QTest::addColumn<int>("barMax");
        QTest::addColumn<int>("shown");
        QTest::newRow("master_list_at_three_quarters") << int(search::RunStep::MasterValues) << 0 << 75 << 100 << 75;
        QTest::newRow("slave_list_of_another_scale") << int(search::RunStep::SlaveValues) << 0 << 3 << 4 << 75;
        QTest::newRow("slave_list_done") << int(search::RunStep::SlaveValues) << 0 << 100 << 100 << 100;
        QTest::newRow("a_pass_as_reported") << int(search::RunStep::Pass) << 40 << 40 << 100 << 40;
    }
    void ProgressLabelAndBarAgree()
    {
        QFETCH(int, step);
        QFETCH(int, percent);
        QFETCH(int, bar);
        QFETCH(int, barMax);
        QFETCH(int, shown);
        QWidget window;
        TStatusForm progress(&window);
        search::RunProgress state;
        state.Operation = search::SearchMode::PresentInMaster;
        state.Step = static_cast<search::RunStep>(step);
        state.Pass = 1;
        state.Percent = percent;
        state.Bar = bar;
        state.BarMax = barMax;
        progress.ShowProgress(state);
        const QString label = progress.findChild<QLabel*>(QStringLiteral("lbPercent"))->text();
        QVERIFY2(label.startsWith(QStringLiteral("Выполнено: ")) && label.endsWith(QStringLiteral(" %1%").arg(shown)),
                 qPrintable(label));
        const auto* meter = progress.findChild<QProgressBar*>(QStringLiteral("MasterProgress"));
        QCOMPARE((meter->value() * 100 + meter->maximum() / 2) / meter->maximum(), shown);
        progress.EndRun();
    }

    // Window managers that minimise a dialog with its main window restore the whole group when
    // the dialog restores itself, so the progress window must stay down until the main window
    // comes back.
    void TheProgressWindowIsADialogThatMinimisesTheProgram()
    {
        QWidget window;
        window.show();
        TStatusForm progress(&window);
        int asked = 0;
        connect(&progress, &TStatusForm::MinimiseRequested, &window, [&] {
            ++asked;
            window.showMinimized();
        });
        search::RunProgress state;
        state.Operation = search::SearchMode::PresentInMaster;
        progress.ShowProgress(state);

        QAccessibleInterface* heard = QAccessible::queryAccessibleInterface(&progress);
        QCOMPARE(heard->role(), QAccessible::Dialog);
        QCOMPARE(heard->text(QAccessible::Name), progress.windowTitle());

        progress.showMinimized();
        QCOMPARE(asked, 1);
        QVERIFY(window.isMinimized());
        QVERIFY(progress.isMinimized());
        window.showNormal();
        QVERIFY(!progress.isMinimized());

        // Minimised together by the window manager: nothing more to ask.
        window.showMinimized();
        progress.showMinimized();
        QCOMPARE(asked, 1);
        window.showNormal();
        QVERIFY(!progress.isMinimized());
        progress.EndRun();
    }

    void ClosingTheWindowDuringARunStopsItFirst()
    {
        FormFixture f(Prepare({}));
        ShowAndActivate(*f.Form);
        LoadExamples(*f.Form, Example("master.csv"), Example("slave.csv"));
        apptest::RunGate gate;
        apptest::Search(*f.Form).Runner().SetPollHook(gate.Hook());
        PressKey(Qt::Key_F5);
        QTRY_VERIFY(gate.Reached());
        QVERIFY(!f.Form->close()); // not yet: the run ends first
        QVERIFY(f.Form->isVisible());
        QVERIFY(apptest::Search(*f.Form).Runner().CancelPending());
        gate.Open();
        QTRY_VERIFY(!f.Form->isVisible());
        QVERIFY(f.Dialogs->Messages[0].Text.startsWith(QStringLiteral("Отменено пользователем!")));
        QVERIFY(QFileInfo::exists(f.Path(QStringLiteral("Orvantis.ini")))); // shut down as usual
    }

    void StartChecksWarnAndMoveTheFocus_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("master");
        QTest::addColumn<bool>("slave");
        QTest::addColumn<bool>("list");
        QTest::addColumn<QString>("warning");
        QTest::addColumn<int>("page");
        QTest::newRow("missing_without_master") << 0 << false << true << true << "Master - файл не загружен!" << 0;
        QTest::newRow("present_without_slave") << 1 << true << false << true << "Slave - файл не загружен!" << 0;
        QTest::newRow("duplicates_need_only_master") << 2 << false << true << true << "Master - файл не загружен!" << 0;
        QTest::newRow("artists_without_slave") << 3 << true << false << true << "Slave - файл не загружен!" << 0;
        QTest::newRow("artists_without_a_search_list")
            << 3 << false << true << false << "Не задано ни одного Исполнителя в списке для поиска!" << 1;
    }
    void StartChecksWarnAndMoveTheFocus()
    {
        QFETCH(int, mode);
        QFETCH(bool, master);
        QFETCH(bool, slave);
        QFETCH(bool, list);
        QFETCH(QString, warning);
        QFETCH(int, page);
        FormFixture f(list ? Prepare({}) : std::function<void(const QString&)>());
        ShowAndActivate(*f.Form);
        if (master)
            QVERIFY(apptest::Loader(*f.Form).LoadCatalogFile(apptest::MasterPanel(*f.Form), Example("master.csv")));
        if (slave)
            QVERIFY(apptest::Loader(*f.Form).LoadCatalogFile(apptest::SlavePanel(*f.Form), Example("slave.csv")));
        auto* pages = f.Form->findChild<QTabWidget*>(QStringLiteral("pc_1"));
        pages->setCurrentIndex(2);
        f.Form->findChild<QComboBox*>(QStringLiteral("cbMode"))->setCurrentIndex(mode);
        PressKey(Qt::Key_F5);
        QCOMPARE(f.Dialogs->MessageTexts(), QStringList{warning});
        QCOMPARE(f.Dialogs->Messages[0].Kind, app::MessageKind::Warning);
        QVERIFY(!apptest::Search(*f.Form).IsRunning());
        QCOMPARE(pages->currentIndex(), page == 1 ? 1 : 2); // only the search-list warning moves
        if (page == 1)
            QTRY_COMPARE(QApplication::focusWidget(), f.Form->findChild<QLineEdit*>(QStringLiteral("edAddSearchArt")));
    }

    void TooFewRowsRunNothingAndSayNothing()
    {
        FormFixture f(Prepare({}));
        ShowAndActivate(*f.Form);
        const QString small = f.Path(QStringLiteral("small.csv"));
        apptest::WriteFile(small, "Queen;Innuendo;320\r\n"); // loaded, but a single line
        LoadExamples(*f.Form, Example("master.csv"), small);
        catalog::CatalogTable before;
        before.SetColCount(3);
        before.SetRowCount(4);
        before.SetCell(1, 1, "kept");
        f.Form->ShowResult(before, 3);
        apptest::ResultStatus(*f.Form).MarkSaved(QStringLiteral("/r.csv")); // no question before the run
        PressKey(Qt::Key_F5);
        QTRY_VERIFY(!apptest::Search(*f.Form).IsRunning());
        QVERIFY(f.Dialogs->Messages.empty());
        QVERIFY(!apptest::Search(*f.Form).StatusForm().isVisible());
        QCOMPARE(apptest::ResultModel(*f.Form).Table().Cell(1, 1), std::string("kept"));
        QCOMPARE(apptest::ResultStatus(*f.Form).Rows(), 3);
        QVERIFY(Central(*f.Form)->isEnabled());
    }

    void AnUnsavedResultIsAskedAboutFirst_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<bool>("ask");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("runs");
        QTest::newRow("yes_saves_instead") << 1 << true << int(QMessageBox::Yes) << false;
        QTest::newRow("no_searches") << 5 << true << int(QMessageBox::No) << true;
        QTest::newRow("empty_result_not_asked") << 0 << true << 0 << true;
        QTest::newRow("question_switched_off") << 5 << false << 0 << true;
    }
    void AnUnsavedResultIsAskedAboutFirst()
    {
        QFETCH(int, rows);
        QFETCH(bool, ask);
        QFETCH(int, answer);
        QFETCH(bool, runs);
        FormFixture f(Prepare(ask ? QByteArray() : QByteArray("[Options]\r\nCloseQuery=0\r\n")));
        ShowAndActivate(*f.Form);
        LoadExamples(*f.Form, Example("master.csv"), Example("slave.csv"));
        catalog::CatalogTable earlier;
        earlier.SetColCount(3);
        earlier.SetRowCount(std::max(2, rows + 1));
        f.Form->ShowResult(earlier, rows);
        if (answer != 0)
            f.Dialogs->QuestionAnswers.push_back(static_cast<QMessageBox::StandardButton>(answer));
        PressKey(Qt::Key_F5);
        QTRY_VERIFY(!apptest::Search(*f.Form).IsRunning());
        if (answer != 0) {
            QCOMPARE(f.Dialogs->Questions.size(), std::size_t{1});
            QCOMPARE(f.Dialogs->Questions[0].first, QStringLiteral("Запрос"));
            QCOMPARE(f.Dialogs->Questions[0].second, QStringLiteral("Результат не был сохранён. Сохранить?"));
        } else {
            QVERIFY(f.Dialogs->Questions.empty());
        }
        QCOMPARE(f.Dialogs->SaveRequests.size(), std::size_t(runs ? 0 : 1));
        QCOMPARE(f.Form->findChild<QTabWidget*>(QStringLiteral("pc_1"))->currentIndex(), runs ? 0 : 2);
        QCOMPARE(f.Dialogs->Messages.empty(), !runs);
    }
};

QTEST_MAIN(SearchTest)
#include "test_app_search.moc"
