// The reconciliation in the window, the "why" pane and the user's decisions: the fifth operation
// with its statuses, tints and glyphs (kept out of saved files); the pane explaining the current
// row of every operation; a decision from the context menu written beside the settings and
// honoured by the next run (and not while the switch is off); removing it on the settings page;
// a damaged decisions file.

#include "AppTestSupport.h"
#include "catalogue/CatalogLoader.h"
#include "catalogue/CatalogPanel.h"
#include "core/text/Texts.h"
#include "grid/CatalogGrid.h"
#include "grid/CatalogTableModel.h"
#include "grid/GridCommands.h"
#include "platform/FilePaths.h"
#include "platform/TextConvert.h"
#include "search/ResultSaver.h"
#include "search/SearchCommand.h"
#include "search/WhyPane.h"
#include "settings/DecisionsStore.h"
#include "settings/SettingsModel.h"

#include <QAction>
#include <QComboBox>
#include <QIcon>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTest>

using namespace orvantis;
using apptest::FormFixture;

namespace {

// The first line is a row like any other (in both: in Master). Queen: in Master; Depeche Mode: a
// near spelling that "present" takes and "missing" does not (doubtful); Nirvana: not in Master,
// nothing near; Pink Floyd: not in Master, with the nearest row 4.
constexpr std::string_view MasterCsv = "Artist;Album\r\nQueen;Innuendo\r\nDepeche Mode;Violator\r\n"
                                       "Pink Floyd;The Wall\r\nMetallica;Ride the Lightning\r\n";
constexpr std::string_view SlaveCsv = "Artist;Album\r\nQueen;Innuendo\r\nDepeche Mode;Violater\r\n"
                                      "Nirvana;Nevermind\r\nPink Floyd;The Hall\r\n";

QString Status(search::ReconcileStatus status)
{
    return ToQString(search::StatusText(status));
}

QByteArray Cells(const catalog::CatalogTable& table)
{
    QByteArray out;
    for (int r = 0; r < table.RowCount(); ++r)
        for (int c = 0; c < table.ColCount(); ++c)
            out += QByteArray::fromStdString(std::string(table.Cell(c, r))) + (c + 1 < table.ColCount() ? '\t' : '\n');
    return out;
}

struct Window
{
    FormFixture F;
    app::CatalogGrid* Grid = nullptr;
    app::WhyPane* Why = nullptr;

    explicit Window(std::string_view decisions = {})
        : F([decisions](const QString& folder) {
              apptest::WriteFile(folder + QStringLiteral("/master.csv"), MasterCsv);
              apptest::WriteFile(folder + QStringLiteral("/slave.csv"), SlaveCsv);
              if (!decisions.empty())
                  apptest::WriteFile(folder + QStringLiteral("/Decisions.tsv"), decisions);
          })
    {
        Grid = F.Form->findChild<app::CatalogGrid*>(QStringLiteral("RezultGrid"));
        Why = F.Form->findChild<app::WhyPane*>(QStringLiteral("whyPane"));
    }

    bool Load()
    {
        return apptest::Loader(*F.Form).LoadCatalogFile(apptest::MasterPanel(*F.Form),
                                                        F.Path(QStringLiteral("master.csv"))) &&
               apptest::Loader(*F.Form).LoadCatalogFile(apptest::SlavePanel(*F.Form),
                                                        F.Path(QStringLiteral("slave.csv")));
    }

    // Runs the operation to its end; the final message is taken off the record.
    void Run(int mode)
    {
        F.Form->findChild<QComboBox*>(QStringLiteral("cbMode"))->setCurrentIndex(mode);
        apptest::Search(*F.Form).btSearchClick();
        QTRY_VERIFY(!apptest::Search(*F.Form).IsRunning());
        F.Dialogs->Messages.clear();
    }

    const catalog::CatalogTable& Result() const { return apptest::ResultModel(*F.Form).Table(); }

    // The status text of the result row of Slave row `row` (reconciliation: row r is Slave row r).
    QString StatusOf(int row) const
    {
        return ToQString(Result().Cell(Result().ColCount() - search::ReconcileColumnCount, row));
    }

    // Makes result row r (1-based) current and waits for its explanation.
    bool Select(int r)
    {
        Grid->setCurrentIndex(apptest::ResultModel(*F.Form).index(r - 1, 0));
        return QTest::qWaitFor([this] { return Why->Ready() && Why->Shown().has_value(); });
    }

    QString DecisionsFile() const
    {
        return app::FromFsPath(F.Form->findChild<app::DecisionsStore*>(QStringLiteral("Decisions"))->File());
    }
};

} // namespace

class WhyTest : public QObject
{
    Q_OBJECT
  private slots:
    void ReconciliationIsTheFifthOperation()
    {
        Window w;
        auto* mode = w.F.Form->findChild<QComboBox*>(QStringLiteral("cbMode"));
        QCOMPARE(mode->count(), 5);
        QCOMPARE(mode->itemText(4), QStringLiteral("Сверка Slave с Master"));
        QVERIFY(w.Load());
        w.Run(4);
        const catalog::CatalogTable& result = w.Result();
        QCOMPARE(result.RowCount(), 6);
        QCOMPARE(ToQString(result.Cell(result.ColCount() - search::ReconcileColumnCount, 0)), QStringLiteral("Статус"));
        QCOMPARE(w.StatusOf(2), Status(search::ReconcileStatus::InMaster));
        QCOMPARE(w.StatusOf(3), Status(search::ReconcileStatus::Doubtful));
        QCOMPARE(w.StatusOf(4), Status(search::ReconcileStatus::NotInMaster));
        // Missing by both operations, but beside a Master row that scores above the floor.
        QCOMPARE(w.StatusOf(5), Status(search::ReconcileStatus::Doubtful));

        // Each status its own tint across the row and a glyph in its status cell only.
        const app::CatalogTableModel& model = apptest::ResultModel(*w.F.Form);
        const int statusColumn = result.ColCount() - search::ReconcileColumnCount - 1; // model column
        QSet<QRgb> tints;
        for (int r = 1; r <= 3; ++r) {
            const QVariant first = model.data(model.index(r, 0), Qt::BackgroundRole);
            QVERIFY(first.canConvert<QColor>());
            QCOMPARE(model.data(model.index(r, statusColumn + 1), Qt::BackgroundRole), first);
            tints.insert(first.value<QColor>().rgb());
            QVERIFY(!model.data(model.index(r, statusColumn), Qt::DecorationRole).value<QIcon>().isNull());
            QVERIFY(model.data(model.index(r, 0), Qt::DecorationRole).isNull());
        }
        QCOMPARE(tints.size(), 3);

        // Saved as any result, without the glyphs: the status texts alone.
        const QString saved = w.F.Path(QStringLiteral("reconciled.csv"));
        w.F.Dialogs->SaveAnswers.push_back(app::SaveChoice{saved, app::SaveType::Csv});
        QVERIFY(apptest::Saver(*w.F.Form).SaveResult(false));
        const QByteArray file = apptest::ReadFile(saved);
        for (const auto status : {orvantis::texts::StatusInMaster, orvantis::texts::StatusDoubtful})
            QVERIFY(file.contains(';' + QByteArray::fromStdString(std::string(status)) + ';'));
    }

    // The current row of every operation is explained from the run's own request.
    void PaneExplainsTheCurrentRow_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("resultRow");
        QTest::addColumn<int>("explainedRow");
        QTest::addColumn<bool>("partner");
        QTest::newRow("missing_nirvana_has_no_partner") << 0 << 2 << 4 << false;
        QTest::newRow("present_queen_with_its_master_row") << 1 << 2 << 2 << true;
        QTest::newRow("reconcile_doubtful_near_spelling") << 4 << 3 << 3 << true;
        QTest::newRow("reconcile_missing_with_the_nearest_row") << 4 << 5 << 5 << true;
    }
    void PaneExplainsTheCurrentRow()
    {
        QFETCH(int, mode);
        QFETCH(int, resultRow);
        QFETCH(int, explainedRow);
        QFETCH(bool, partner);
        Window w;
        QVERIFY(w.Why != nullptr);
        QVERIFY(w.Load());
        w.Run(mode);
        QVERIFY(w.Select(resultRow));
        const search::Explanation& e = *w.Why->Shown();
        QCOMPARE(e.Row, explainedRow);
        QCOMPARE(e.PartnerRow >= 0, partner);
        QVERIFY(!e.ArtistKey.empty());
        const QString text = w.F.Form->findChild<QLabel*>(QStringLiteral("lbWhy"))->text();
        QVERIFY2(text.contains(ToQString(e.ArtistKey).toHtmlEscaped()), qPrintable(text));
        QCOMPARE(w.F.Form->findChild<QPushButton*>(QStringLiteral("btSameAlbum"))->isEnabled(), partner);
        // Explaining leaves the result as it was.
        const QByteArray before = Cells(w.Result());
        QVERIFY(w.Select(1));
        QCOMPARE(Cells(w.Result()), before);
    }

    // "Another album" from the result's context menu: kept beside the settings, applied by the
    // next run while the switch is on, removed on the settings page.
    void ContextMenuDecisionHoldsForTheNextRun()
    {
        Window w;
        w.F.Form->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.F.Form.get()));
        QVERIFY(w.Load());
        w.Run(4);
        QCOMPARE(w.StatusOf(2), Status(search::ReconcileStatus::InMaster));
        QVERIFY(w.Select(2));

        app::GridCommands& commands = apptest::TableCommands(*w.F.Form);
        emit w.Grid->ContextMenuWanted(w.Grid->mapToGlobal(QPoint(5, 5)));
        QMenu* menu = commands.Popup();
        QTRY_VERIFY(menu->isVisible());
        auto* other = menu->findChild<QAction*>(QStringLiteral("actOtherAlbum"));
        QVERIFY(other != nullptr && other->isVisible());
        QVERIFY(menu->findChild<QAction*>(QStringLiteral("actSameAlbum"))->isVisible());
        menu->hide();
        other->trigger();

        const QByteArray file = apptest::ReadFile(w.DecisionsFile());
        QVERIFY2(file.contains(QByteArray::fromStdString(std::string(orvantis::texts::DecisionDifferent)) + '\t'),
                 file.constData());
        auto* list = w.F.Form->findChild<QListWidget*>(QStringLiteral("lbDecisions"));
        QCOMPARE(list->count(), 1);

        w.Run(4);
        QCOMPARE(w.StatusOf(2), Status(search::ReconcileStatus::NotInMaster));
        QVERIFY(w.Select(2));
        QVERIFY(w.Why->Shown()->PartnerRow != 2); // the Master row it was told apart from is no partner now

        apptest::Settings(*w.F.Form).SetSwitch(&settings::Options::UseDecisions, false);
        w.Run(4);
        QCOMPARE(w.StatusOf(2), Status(search::ReconcileStatus::InMaster));
        apptest::Settings(*w.F.Form).SetSwitch(&settings::Options::UseDecisions, true);

        // Removed on the settings page: gone from the file, and the next run is as without it.
        list->setCurrentRow(0);
        w.F.Form->findChild<QPushButton*>(QStringLiteral("btDeleteDecision"))->click();
        QCOMPARE(list->count(), 0);
        QVERIFY(!apptest::ReadFile(w.DecisionsFile())
                     .contains(QByteArray::fromStdString(std::string(orvantis::texts::DecisionDifferent))));
        w.Run(4);
        QCOMPARE(w.StatusOf(2), Status(search::ReconcileStatus::InMaster));
    }

    // "The same album" from the pane's button turns a doubtful row into one that is in Master.
    void SameAlbumFromThePaneMatchesNextTime()
    {
        Window w;
        QVERIFY(w.Load());
        w.Run(4);
        QCOMPARE(w.StatusOf(5), Status(search::ReconcileStatus::Doubtful));
        QVERIFY(w.Select(5));
        QCOMPARE(w.Why->Shown()->PartnerRow, 4); // the nearest Master row: Pink Floyd
        w.F.Form->findChild<QPushButton*>(QStringLiteral("btSameAlbum"))->click();
        QVERIFY(!w.F.Form->findChild<QLabel*>(QStringLiteral("lbWhyNote"))->text().isEmpty());
        w.Run(4);
        QCOMPARE(w.StatusOf(5), Status(search::ReconcileStatus::InMaster));
        QCOMPARE(ToQString(w.Result().Cell(w.Result().ColCount() - 2, 5)), ToQString(orvantis::texts::MeasureDecision));
    }

    // One warning with the count of skipped lines; they are still in the file after the next save.
    void DamagedDecisionsFileWarnsOnceAndKeepsItsLines()
    {
        std::string file = std::string(orvantis::texts::DecisionsHeader) + "\r\n";
        file += "garbage line\r\n";
        file += std::string(orvantis::texts::DecisionSame) + "\tONLY\tTWO\r\n";
        Window w(file);
        QCOMPARE(w.F.Dialogs->Messages.size(), std::size_t{1});
        QCOMPARE(w.F.Dialogs->Messages[0].Kind, app::MessageKind::Warning);
        QVERIFY2(w.F.Dialogs->Messages[0].Text.endsWith(QStringLiteral(" 2")),
                 qPrintable(w.F.Dialogs->Messages[0].Text));
        QVERIFY(w.Load());
        w.Run(4);
        QVERIFY(w.Select(2));
        w.Why->Decide(search::Verdict::Different);
        const QByteArray saved = apptest::ReadFile(w.DecisionsFile());
        QVERIFY(saved.contains("garbage line\r\n"));
        QVERIFY(saved.contains("\tONLY\tTWO\r\n"));
        QVERIFY(saved.contains(QByteArray::fromStdString(std::string(orvantis::texts::DecisionDifferent)) + '\t'));
    }
};

QTEST_MAIN(WhyTest)
#include "test_app_why.moc"
