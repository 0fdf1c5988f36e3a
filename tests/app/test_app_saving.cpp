// Saving the result: file-name rules of the dialogue, the empty-result rule, the saved state in
// RezultBar, the question when the window closes.

#include "AppTestSupport.h"
#include "core/catalog/CatalogTable.h"
#include "core/text/Cp1251.h"
#include "grid/StatusPanels.h"
#include "search/ResultSaver.h"

#include <QDir>
#include <QFileInfo>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

using namespace orvantis;
using namespace orvantis::text::literals;
using apptest::FormFixture;

Q_DECLARE_METATYPE(orvantis::app::SaveType)
Q_DECLARE_METATYPE(QMessageBox::StandardButton)

namespace {

// One found album: a header row of titles and one result row.
catalog::CatalogTable OneAlbumResult()
{
    catalog::CatalogTable table;
    table.SetColCount(6);
    table.SetRowCount(2);
    const std::vector<std::string> titles = {"", "Artist", "Album", "Note", "Empty", "Reason"};
    table.SetRowTexts(0, titles);
    const std::vector<std::string> row = {"1", "Abba", "Gold; Greatest Hits", "-", "", "12\" Mix"};
    table.SetRowTexts(1, row);
    return table;
}

QString RezultPanel(TMainForm& form, int panel)
{
    return form.findChild<app::StatusPanels*>(QStringLiteral("RezultBar"))->Text(panel);
}

} // namespace

class SavingTest : public QObject
{
    Q_OBJECT
  private slots:
    void AResultWithoutRowsIsNotSaved()
    {
        FormFixture f;
        apptest::Saver(*f.Form).SaveResult(true);
        catalog::CatalogTable header; // a run that found nothing: titles only
        header.SetColCount(3);
        f.Form->ShowResult(std::move(header), 0);
        apptest::Saver(*f.Form).SaveResult(true);
        QCOMPARE(f.Dialogs->MessageTexts(),
                 QStringList(2, QStringLiteral("Результат - пуст! Сохранение не требуется.")));
        QVERIFY(f.Dialogs->SaveRequests.empty());
    }

    void ASingleFoundAlbumIsSavedAsCsv()
    {
        FormFixture f;
        f.Form->ShowResult(OneAlbumResult(), 1);
        const QString chosen = f.Path(QStringLiteral("result"));
        f.Dialogs->SaveAnswers.push_back(app::SaveChoice{chosen, app::SaveType::Csv});
        QVERIFY(apptest::Saver(*f.Form).SaveResult(true));

        const QString saved = chosen + QStringLiteral(".csv");
        QCOMPARE(apptest::ReadFile(saved), QByteArray("Abba;\"Gold; Greatest Hits\"; -;\"\";\"12\"\" Mix\"\r\n"));
        QCOMPARE(f.Dialogs->MessageTexts(), QStringList{QStringLiteral("Результат успешно сохранён!")});
        QCOMPARE(f.Dialogs->Messages[0].Kind, app::MessageKind::Information);
        QCOMPARE(f.Dialogs->Opened, QStringList{saved});
        QCOMPARE(RezultPanel(*f.Form, 1), QDir::toNativeSeparators(saved));
        QCOMPARE(apptest::Saver(*f.Form).LastPathToSave, saved);
        // The first dialog starts beside the program folder, the next one where the last file went,
        // with the type chosen last.
        QCOMPARE(f.Dialogs->SaveRequests[0].Folder, QFileInfo(f.Folder.path()).absolutePath());
        QCOMPARE(f.Dialogs->SaveRequests[0].Type, app::SaveType::Xls);
        apptest::Saver(*f.Form).SaveResult(true); // cancelled
        QCOMPARE(f.Dialogs->SaveRequests[1].Folder, f.Folder.path());
        QCOMPARE(f.Dialogs->SaveRequests[1].Type, app::SaveType::Csv);
        QCOMPARE(RezultPanel(*f.Form, 1), QStringLiteral("Не сохранено..."));
    }

    void AWorkbookIsWrittenUnderItsExtension()
    {
        FormFixture f;
        f.Form->ShowResult(OneAlbumResult(), 1);
        f.Dialogs->SaveAnswers.push_back(app::SaveChoice{f.Path(QStringLiteral("out.csv")), app::SaveType::Xls});
        QVERIFY(apptest::Saver(*f.Form).SaveResult(false));
        const QByteArray bytes = apptest::ReadFile(f.Path(QStringLiteral("out.csv.xls")));
        QVERIFY(bytes.startsWith(QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8))); // a compound file
        QVERIFY(f.Dialogs->Opened.isEmpty());
    }

    void AnXlsxIsWrittenWhenThatTypeIsChosen()
    {
        FormFixture f;
        f.Form->ShowResult(OneAlbumResult(), 1);
        f.Dialogs->SaveAnswers.push_back(app::SaveChoice{f.Path(QStringLiteral("out")), app::SaveType::Xlsx});
        QVERIFY(apptest::Saver(*f.Form).SaveResult(false));
        const QByteArray bytes = apptest::ReadFile(f.Path(QStringLiteral("out.xlsx")));
        QVERIFY(bytes.startsWith(QByteArray("PK\x03\x04", 4))); // a zip package
        QCOMPARE(f.Dialogs->MessageTexts(), QStringList{QStringLiteral("Результат успешно сохранён!")});
        apptest::Saver(*f.Form).SaveResult(false); // cancelled: the dialog offers the type chosen last
        QCOMPARE(f.Dialogs->SaveRequests[1].Type, app::SaveType::Xlsx);
    }

    void AFailedWriteIsReportedAndKeepsTheSavedState()
    {
        FormFixture f;
        f.Form->ShowResult(OneAlbumResult(), 1);
        QVERIFY(QDir(f.Folder.path()).mkpath(QStringLiteral("taken.csv/inside"))); // cannot be replaced
        f.Dialogs->SaveAnswers.push_back(app::SaveChoice{f.Path(QStringLiteral("taken.csv")), app::SaveType::Csv});
        QVERIFY(!apptest::Saver(*f.Form).SaveResult(true));
        QVERIFY(!f.Dialogs->Messages.empty());
        QVERIFY(!f.Dialogs->MessageTexts().contains(QStringLiteral("Результат успешно сохранён!")));
        QVERIFY(f.Dialogs->Opened.isEmpty());
        QCOMPARE(RezultPanel(*f.Form, 1), QStringLiteral("Не сохранено..."));
        QVERIFY(QFileInfo(f.Path(QStringLiteral("taken.csv/inside"))).isDir());
    }

    void ClosingWithAnUnsavedResultAsks_data()
    {
        QTest::addColumn<QMessageBox::StandardButton>("answer");
        QTest::addColumn<bool>("closes");
        QTest::addColumn<bool>("saves");
        QTest::newRow("yes_closes_without_saving") << QMessageBox::Yes << true << false;
        QTest::newRow("no_saves_and_stays") << QMessageBox::No << false << true;
        QTest::newRow("cancel_stays") << QMessageBox::Cancel << false << false;
    }
    void ClosingWithAnUnsavedResultAsks()
    {
        QFETCH(QMessageBox::StandardButton, answer);
        QFETCH(bool, closes);
        QFETCH(bool, saves);
        FormFixture f;
        f.Form->ShowResult(OneAlbumResult(), 1);
        f.Dialogs->QuestionAnswers.push_back(answer);
        QCOMPARE(f.Form->close(), closes);
        QCOMPARE(f.Dialogs->Questions.size(), std::size_t{1});
        QCOMPARE(f.Dialogs->Questions[0].first, QStringLiteral("Запрос"));
        QCOMPARE(f.Dialogs->Questions[0].second, QStringLiteral("Результат не был сохранён. Закрыть программу?"));
        QCOMPARE(f.Dialogs->SaveRequests.size(), std::size_t{saves ? 1u : 0u});
        auto* pages = f.Form->findChild<QTabWidget*>(QStringLiteral("pc_1"));
        QCOMPARE(pages->currentWidget()->objectName(),
                 saves ? QStringLiteral("tsRezult") : QStringLiteral("tsCatalogs"));
        QCOMPARE(QFileInfo::exists(f.Path(QStringLiteral("Orvantis.ini"))), closes);
    }

    void ClosingDoesNotAskWhenThereIsNothingToLose()
    {
        FormFixture saved;
        saved.Form->ShowResult(OneAlbumResult(), 1);
        saved.Dialogs->SaveAnswers.push_back(app::SaveChoice{saved.Path(QStringLiteral("r.csv")), app::SaveType::Csv});
        QVERIFY(apptest::Saver(*saved.Form).SaveResult(false));
        QVERIFY(saved.Form->close());
        QVERIFY(saved.Dialogs->Questions.empty());

        FormFixture empty;
        QVERIFY(empty.Form->close());
        QVERIFY(empty.Dialogs->Questions.empty());

        FormFixture notAsked([](const QString& folder) {
            apptest::WriteFile(folder + QStringLiteral("/Orvantis.ini"), "[Options]\r\nCloseQuery=0\r\n");
        });
        notAsked.Form->ShowResult(OneAlbumResult(), 1);
        QVERIFY(notAsked.Form->close());
        QVERIFY(notAsked.Dialogs->Questions.empty());
    }

    void ANewResultAfterASaveIsUnsavedAgain()
    {
        // Search, save, another search: the new result is in no file, whatever the bar still shows.
        FormFixture f;
        f.Form->ShowResult(OneAlbumResult(), 1);
        const QString saved = f.Path(QStringLiteral("a.csv"));
        f.Dialogs->SaveAnswers.push_back(app::SaveChoice{saved, app::SaveType::Csv});
        QVERIFY(apptest::Saver(*f.Form).SaveResult(false));
        f.Form->ShowResult(OneAlbumResult(), 1);
        QCOMPARE(RezultPanel(*f.Form, 1), QDir::toNativeSeparators(saved)); // the bar keeps the last save
        f.Dialogs->QuestionAnswers.push_back(QMessageBox::Cancel);
        QVERIFY(!f.Form->close());
        QCOMPARE(f.Dialogs->Questions.size(), std::size_t{1});
        QCOMPARE(f.Dialogs->Questions[0].second, QStringLiteral("Результат не был сохранён. Закрыть программу?"));

        // Saved again: nothing left to ask about.
        f.Dialogs->SaveAnswers.push_back(app::SaveChoice{f.Path(QStringLiteral("b.csv")), app::SaveType::Csv});
        QVERIFY(apptest::Saver(*f.Form).SaveResult(false));
        QVERIFY(f.Form->close());
        QCOMPARE(f.Dialogs->Questions.size(), std::size_t{1});
    }

    void TheSavedFileIsOpenedOnlyWhenSwitchedOn()
    {
        FormFixture f([](const QString& folder) {
            apptest::WriteFile(folder + QStringLiteral("/Orvantis.ini"), "[Options]\r\nOpenFile=0\r\n");
        });
        f.Form->ShowResult(OneAlbumResult(), 1);
        f.Dialogs->SaveAnswers.push_back(app::SaveChoice{f.Path(QStringLiteral("r.csv")), app::SaveType::Csv});
        QTest::mouseClick(f.Form->findChild<QToolButton*>(QStringLiteral("btSave")), Qt::LeftButton);
        QCOMPARE(f.Dialogs->MessageTexts(), QStringList{QStringLiteral("Результат успешно сохранён!")});
        QVERIFY(f.Dialogs->Opened.isEmpty());
    }
};

QTEST_MAIN(SavingTest)
#include "test_app_saving.moc"
