// Loading catalogues into a side through the main window: the open command, the after-load state,
// failed loads that leave the side alone, sheet tabs, viewing the file, the column numbers.

#include "AppTestSupport.h"
#include "catalogue/CatalogLoader.h"
#include "catalogue/CatalogPanel.h"
#include "core/text/Cp1251.h"
#include "grid/CatalogGrid.h"
#include "grid/CatalogTableModel.h"
#include "grid/StatusPanels.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QSpinBox>
#include <QTabBar>
#include <QTest>
#include <QToolButton>

using namespace orvantis;
using namespace orvantis::text::literals;
using apptest::FormFixture;

namespace {

// A header line and five albums; with five numbers under "Bitrate" the bitrate column is detected.
const std::string_view SixLines = "Artist;Album;Bitrate\r\n"
                                  "Кино;Группа крови;320\r\n"
                                  "ABBA;Gold;256\r\n"
                                  "Ария;Герой асфальта;192\r\n"
                                  "Queen;Innuendo;320\r\n"
                                  "Ёлка;Точки расставлены;128\r\n"_w;

// Snapshot of what one side shows, taken before a failed load and compared after it; the note in
// status panel 2 is not part of it.
struct SideState
{
    // Path is the side's FilePath as given; Panel0 and Panel1 are the texts of status panels 0 and
    // 1, the line count and the displayed path.
    QString Path, Panel0, Panel1;
    QStringList Tabs;
    // Sizes of the underlying table, which holds one more row and one more column than the loaded
    // file.
    int Cols = 0, Rows = 0;
    QString FirstCell;
};

// Reads the path, the first two status panels, every tab caption, the table sizes and the first
// model cell of a side.
SideState StateOf(app::CatalogPanel& side)
{
    SideState state{side.FilePath(), side.Bar()->Text(0), side.Bar()->Text(1), {}, 0, 0, {}};
    for (int i = 0; i < side.Tabs()->count(); ++i)
        state.Tabs.append(side.Tabs()->tabText(i));
    state.Cols = side.Model().Table().ColCount();
    state.Rows = side.Model().Table().RowCount();
    // Model cell (0, 0) is the first word of the file's first line, e.g. "Artist" for SixLines.
    state.FirstCell = side.Model().index(0, 0).data().toString();
    return state;
}

// QCOMPARE inside this helper returns only from the helper on a mismatch, but the failure is still
// recorded against the running test.
void CompareStates(const SideState& a, const SideState& b)
{
    QCOMPARE(a.Path, b.Path);
    QCOMPARE(a.Panel0, b.Panel0);
    QCOMPARE(a.Panel1, b.Panel1);
    QCOMPARE(a.Tabs, b.Tabs);
    QCOMPARE(a.Cols, b.Cols);
    QCOMPARE(a.Rows, b.Rows);
    QCOMPARE(a.FirstCell, b.FirstCell);
}

// Looks up a spin box of the form by object name; findChild returns null if no child has that
// name.
QSpinBox* Spin(TMainForm& form, const char* name)
{
    return form.findChild<QSpinBox*>(QLatin1String(name));
}

} // namespace

// Each slot builds its own FormFixture, so no test sees another's files, dialogs or loaded sides.
class LoadingTest : public QObject
{
    Q_OBJECT
  private slots:
    // Drives the open button end to end, through the dialog stub, to the loaded master side.
    void OpenCommandLoadsACsvIntoMaster()
    {
        FormFixture f;
        const QString path = f.Path(QStringLiteral("My.Catalog.csv"));
        apptest::WriteFile(path, SixLines);
        // Queued before the click so the open dialog stub answers with this path; with no answer
        // queued the open is cancelled, as the dialog test further down relies on.
        f.Dialogs->OpenAnswers.push_back(path);
        QTest::mouseClick(f.Form->findChild<QToolButton*>(QStringLiteral("btOpenMasterXLS")), Qt::LeftButton);

        QCOMPARE(f.Dialogs->OpenRequests.size(), std::size_t{1});
        QCOMPARE(f.Dialogs->OpenRequests[0].Title, QStringLiteral("Открыть Master - файл"));
        QCOMPARE(f.Dialogs->OpenRequests[0].Filter,
                 QStringLiteral("XLS, XLSX, CSV - files (*.xls *.xlsx *.csv);;All files (*)"));
        app::CatalogPanel& master = apptest::MasterPanel(*f.Form);
        const catalog::CatalogTable& table = master.Model().Table();
        // Three file columns plus the row-number column give 4; six file lines plus the extra row
        // give 7.
        QCOMPARE(table.ColCount(), 4);
        QCOMPARE(table.RowCount(), 7);
        // Model row 0 holds the header line, so model row 5 is the sixth line, the last album.
        QCOMPARE(master.Model().index(5, 0).data().toString(), QStringLiteral("Ёлка"));
        // Headers are 1-based: column 2 is shown as "3" and row 5 as "6".
        QCOMPARE(master.Model().headerData(2, Qt::Horizontal).toString(), QStringLiteral("3"));
        QCOMPARE(master.Model().headerData(5, Qt::Vertical).toString(), QStringLiteral("6"));
        QCOMPARE(master.Tabs()->count(), 1);
        // Only the last extension is dropped from the caption, so the dot inside "My.Catalog"
        // stays.
        QCOMPARE(master.Tabs()->tabText(0), QStringLiteral("My.Catalog"));
        // Panel 0 counts the file's lines, header line included: 6.
        QCOMPARE(master.Bar()->Text(0), QStringLiteral("6"));
        // Panel 1 shows the path with native separators, while FilePath keeps it exactly as
        // loaded.
        QCOMPARE(master.Bar()->Text(1), QDir::toNativeSeparators(path));
        QCOMPARE(master.FilePath(), path);
        // Ranges from three data columns, then the detection: Artist 1, Album 2, Bitrate 3.
        QCOMPARE(Spin(*f.Form, "seMasterArt")->maximum(), 3);
        QCOMPARE(Spin(*f.Form, "seMasterArt")->value(), 1);
        QCOMPARE(Spin(*f.Form, "seMasterAlb")->value(), 2);
        QCOMPARE(Spin(*f.Form, "seMasterBitr")->value(), 3);
        // A side with nothing loaded reports 2 rows, so 2 here shows the slave side was not
        // filled.
        QCOMPARE(apptest::SlavePanel(*f.Form).Model().Table().RowCount(), 2); // the other side untouched
        QVERIFY(f.Dialogs->Messages.empty());
    }

    // A workbook load reports the number of cells whose characters became "?" in panel 2, and a
    // later clean load empties that panel.
    void AnXlsxLoadNotesTheCellsThatLostCharacters()
    {
        FormFixture f;
        const QString path = f.Path(QStringLiteral("catalogue.xlsx"));
        QVERIFY(QFile::copy(apptest::DataPath(QStringLiteral("lost_characters.xlsx")), path));
        app::CatalogPanel& slave = apptest::SlavePanel(*f.Form);
        // LoadCatalogFile loads a given path without the dialog and returns true on success.
        QVERIFY(apptest::Loader(*f.Form).LoadCatalogFile(slave, path));
        // One tab per sheet of the workbook: four.
        QCOMPARE(slave.Tabs()->count(), 4);
        QCOMPARE(slave.Tabs()->tabText(0), QStringLiteral("Каталог"));
        QCOMPARE(slave.Bar()->Text(0), QStringLiteral("6"));
        // "Motörhead" enters folded; only the Japanese cell lost characters.
        QCOMPARE(slave.Bar()->Text(2), QStringLiteral("Ячеек с символами, заменёнными на «?»: 1"));
        QCOMPARE(slave.Model().index(2, 0).data().toString(), QStringLiteral("Motorhead"));

        // A UTF-8 text catalogue that loses nothing clears the note.
        const QString csv = f.Path(QStringLiteral("utf8.csv"));
        QFile file(csv);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QStringLiteral("Кино;Группа крови\r\n").toUtf8());
        file.close();
        QVERIFY(apptest::Loader(*f.Form).LoadCatalogFile(slave, csv));
        QCOMPARE(slave.Model().index(0, 0).data().toString(), QStringLiteral("Кино"));
        QCOMPARE(slave.Bar()->Text(2), QString());
        QVERIFY(f.Dialogs->Messages.empty());
    }

    // Loading two lines over six must leave no cell, size or column range from the larger
    // catalogue.
    void ASmallerCatalogueReplacesALargerOneCompletely()
    {
        FormFixture f;
        const QString big = f.Path(QStringLiteral("big.csv"));
        const QString small = f.Path(QStringLiteral("small.csv"));
        apptest::WriteFile(big, SixLines);
        apptest::WriteFile(small, "Solo\r\nOne\r\n");
        app::CatalogPanel& slave = apptest::SlavePanel(*f.Form);
        QVERIFY(apptest::Loader(*f.Form).LoadCatalogFile(slave, big));
        QVERIFY(apptest::Loader(*f.Form).LoadCatalogFile(slave, small));
        const catalog::CatalogTable& table = slave.Model().Table();
        // One file column plus the row-number column gives 2; two lines plus the extra row give 3.
        QCOMPARE(table.ColCount(), 2);
        QCOMPARE(table.RowCount(), 3);
        // Cell takes the column first: column 1 of row 2 is the second line, "One".
        QCOMPARE(table.Cell(1, 2), std::string_view("One"));
        // Column 2 of the header row held "Album" before; it must now be out of the table.
        QCOMPARE(table.Cell(2, 1), std::string_view());
        QCOMPARE(slave.Bar()->Text(0), QStringLiteral("2"));
        // The album number's range follows the single data column.
        QCOMPARE(Spin(*f.Form, "seSlaveAlb")->maximum(), 1);
    }

    // Rows pair a bad file with the message prefix and kind the load must report.
    void AFailedLoadLeavesTheSideAsItWas_data()
    {
        QTest::addColumn<QString>("name");
        // An empty content means the file is not created, so the load meets a missing file.
        QTest::addColumn<QByteArray>("content"); // empty: the file does not exist
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("kind");
        const QString cannotOpen = QStringLiteral("Не могу открыть файл: ");
        const QString xlsRead = QStringLiteral("Ошибка при загрузке файла (XLS READ)!");
        const int error = static_cast<int>(app::MessageKind::Error);
        const int warning = static_cast<int>(app::MessageKind::Warning);
        // A missing text file is an Error; every workbook failure is a Warning with the XLS READ
        // text.
        QTest::newRow("missing_csv") << "gone.csv" << QByteArray() << cannotOpen << error;
        QTest::newRow("missing_workbook") << "gone.xls" << QByteArray() << xlsRead << warning;
        // The upper-case ".XLS" still reaches the workbook reader, since it gets the workbook
        // message.
        QTest::newRow("garbage_workbook") << "junk.XLS" << QByteArray(3000, '\x7f') << xlsRead << warning;
        // Text under a ".xls" name still goes to the workbook reader and fails there, so the
        // extension alone chooses the reader.
        QTest::newRow("text_named_workbook") << "text.xls" << QByteArray("Artist;Album\r\n") << xlsRead << warning;
    }
    // Loads a good catalogue, then opens the bad file through the dialog and checks that exactly
    // one message came and that the side's visible state is unchanged.
    void AFailedLoadLeavesTheSideAsItWas()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        QFETCH(QString, message);
        QFETCH(int, kind);
        FormFixture f;
        const QString good = f.Path(QStringLiteral("good.csv"));
        apptest::WriteFile(good, SixLines);
        app::CatalogPanel& master = apptest::MasterPanel(*f.Form);
        QVERIFY(apptest::Loader(*f.Form).LoadCatalogFile(master, good));
        const SideState before = StateOf(master);

        const QString bad = f.Path(name);
        // Writes the file only for rows with content; the missing rows must find nothing at that
        // path.
        if (!content.isEmpty())
            apptest::WriteFile(bad, std::string_view(content.constData(), static_cast<std::size_t>(content.size())));
        f.Dialogs->OpenAnswers.push_back(bad);
        // Goes through OpenFile, the dialog route, rather than LoadCatalogFile.
        apptest::Loader(*f.Form).OpenFile(master);

        QCOMPARE(f.Dialogs->Messages.size(), std::size_t{1});
        // Only the prefix is compared, since the open-error text continues after it; QVERIFY2
        // prints the whole message on failure.
        QVERIFY2(f.Dialogs->Messages[0].Text.startsWith(message), qPrintable(f.Dialogs->Messages[0].Text));
        QCOMPARE(static_cast<int>(f.Dialogs->Messages[0].Kind), kind);
        CompareStates(StateOf(master), before);
    }

    // A ".txt" file is not loaded: the call returns false and sets the side's path, while the
    // table, panel 1 and the message list stay as they were.
    void OtherExtensionsOnlyBecomeTheSidesPath()
    {
        FormFixture f;
        const QString good = f.Path(QStringLiteral("good.csv"));
        apptest::WriteFile(good, SixLines);
        app::CatalogPanel& master = apptest::MasterPanel(*f.Form);
        QVERIFY(apptest::Loader(*f.Form).LoadCatalogFile(master, good));
        const QString text = f.Path(QStringLiteral("list.txt"));
        apptest::WriteFile(text, "a;b\r\n");
        QVERIFY(!apptest::Loader(*f.Form).LoadCatalogFile(master, text));
        QCOMPARE(master.FilePath(), text);
        QCOMPARE(master.Bar()->Text(1), QDir::toNativeSeparators(good));
        QCOMPARE(master.Model().Table().RowCount(), 7);
        QVERIFY(f.Dialogs->Messages.empty());
    }

    // Both open requests are cancelled; only the folder each dialog starts in is checked.
    void OpenDialogStartsInTheSidesFolderOrWhereItWasLastSet()
    {
        FormFixture f;
        QVERIFY(QDir(f.Folder.path()).mkdir(QStringLiteral("music")));
        const QString folder = f.Path(QStringLiteral("music"));
        apptest::MasterPanel(*f.Form).SetFilePath(folder + QStringLiteral("/master.xls"));
        // The slave's folder "nowhere" is never created, and its request starts in the master's
        // folder, the one last set.
        apptest::SlavePanel(*f.Form).SetFilePath(f.Path(QStringLiteral("nowhere/slave.xls")));
        apptest::Loader(*f.Form).OpenFile(apptest::MasterPanel(*f.Form)); // cancelled
        apptest::Loader(*f.Form).OpenFile(apptest::SlavePanel(*f.Form));  // cancelled
        QCOMPARE(f.Dialogs->OpenRequests.size(), std::size_t{2});
        QCOMPARE(f.Dialogs->OpenRequests[0].Folder, folder);
        QCOMPARE(f.Dialogs->OpenRequests[1].Folder, folder);
        QCOMPARE(f.Dialogs->OpenRequests[1].Title, QStringLiteral("Открыть Slave - файл"));
        // The cancelled opens leave master at the 2 rows of an unloaded side.
        QCOMPARE(apptest::MasterPanel(*f.Form).Model().Table().RowCount(), 2);
        QVERIFY(f.Dialogs->Messages.empty());
    }

    // Ctrl+O opens a dialog only while a catalogue grid has focus, and then the one of that grid's
    // side.
    void CtrlOOpensTheDialogOfTheFocusedCatalogueOnly()
    {
        FormFixture f;
        // The window must be shown and active for focus and key events to reach the grids.
        f.Form->show();
        QVERIFY(QTest::qWaitForWindowActive(f.Form.get()));
        auto* rezult = f.Form->findChild<app::CatalogGrid*>(QStringLiteral("RezultGrid"));
        auto* slave = f.Form->findChild<app::CatalogGrid*>(QStringLiteral("SlaveGrid"));
        rezult->setFocus();
        // With the Rezult grid focused, Ctrl+O must open no dialog at all.
        QTest::keyClick(f.Form.get(), Qt::Key_O, Qt::ControlModifier);
        QVERIFY(f.Dialogs->OpenRequests.empty());
        slave->setFocus();
        // Focus moves asynchronously, so this waits until the slave grid has it before sending the
        // key.
        QTRY_VERIFY(slave->hasFocus());
        QTest::keyClick(slave, Qt::Key_O, Qt::ControlModifier);
        QCOMPARE(f.Dialogs->OpenRequests.size(), std::size_t{1});
        QCOMPARE(f.Dialogs->OpenRequests[0].Title, QStringLiteral("Открыть Slave - файл"));
    }

    // One line plus the extra row gives 2 table rows, the same count as an unloaded side, so panel
    // 0 showing "1" tells the two apart.
    void AOneLineFileCountsOneRow()
    {
        FormFixture f;
        const QString path = f.Path(QStringLiteral("one.csv"));
        apptest::WriteFile(path, "Only;Line\r\n");
        QVERIFY(apptest::Loader(*f.Form).LoadCatalogFile(apptest::MasterPanel(*f.Form), path));
        QCOMPARE(apptest::MasterPanel(*f.Form).Model().Table().RowCount(), 2);
        QCOMPARE(apptest::MasterPanel(*f.Form).Bar()->Text(0), QStringLiteral("1"));
    }

    // ViewFile opens the side's file only while it exists; otherwise it shows the not-found
    // message.
    void ViewFileOpensTheLoadedFileOrSaysItIsGone()
    {
        FormFixture f;
        const QString path = f.Path(QStringLiteral("view.csv"));
        apptest::WriteFile(path, SixLines);
        app::CatalogPanel& slave = apptest::SlavePanel(*f.Form);
        // Nothing is loaded yet, which gives the first of the two not-found messages.
        apptest::Loader(*f.Form).ViewFile(slave); // nothing loaded yet
        QVERIFY(apptest::Loader(*f.Form).LoadCatalogFile(slave, path));
        // The view button opens the loaded file, recorded once in Opened.
        QTest::mouseClick(f.Form->findChild<QToolButton*>(QStringLiteral("btViewSlaveFile")), Qt::LeftButton);
        QVERIFY(QFile::remove(path));
        // The file is gone, so this gives the second message and no second Opened entry.
        apptest::Loader(*f.Form).ViewFile(slave);
        QCOMPARE(f.Dialogs->Opened, QStringList{path});
        QCOMPARE(f.Dialogs->MessageTexts(),
                 QStringList({QStringLiteral("Slave-файл не найден!"), QStringLiteral("Slave-файл не найден!")}));
    }

    // Switching tabs rereads the chosen sheet from the file while keeping all seven tabs.
    void ChoosingAnotherTabReadsThatSheet()
    {
        FormFixture f;
        const QString path = f.Path(QStringLiteral("sheets.xls"));
        QVERIFY(QFile::copy(apptest::DataPath(QStringLiteral("we_sheets.xls")), path));
        app::CatalogPanel& master = apptest::MasterPanel(*f.Form);
        QVERIFY(apptest::Loader(*f.Form).LoadCatalogFile(master, path));
        QCOMPARE(master.Tabs()->count(), 7);
        QCOMPARE(master.Tabs()->tabText(1), QStringLiteral("Каталог"));
        // The sheet shown after the load has 13 lines.
        QCOMPARE(master.Bar()->Text(0), QStringLiteral("13"));

        // Sheet 1 has 4 columns and 7 lines: table 5 by 8, panel 0 "7".
        master.Tabs()->setCurrentIndex(1);
        QCOMPARE(master.ShownSheet(), 1);
        QCOMPARE(master.Model().Table().ColCount(), 5);
        QCOMPARE(master.Model().Table().RowCount(), 8);
        QCOMPARE(master.Model().index(0, 0).data().toString(), QStringLiteral("Исполнитель"));
        QCOMPARE(master.Bar()->Text(0), QStringLiteral("7"));
        QCOMPARE(master.Tabs()->count(), 7); // tabs kept

        // One filled cell gives one column: table width 2 and panel 0 "1".
        master.Tabs()->setCurrentIndex(3); // the sheet with a single value in A1
        QCOMPARE(master.Bar()->Text(0), QStringLiteral("1"));
        QCOMPARE(master.Model().Table().ColCount(), 2);

        // With the file removed, switching to tab 4 shows the message, returns the tab bar to 3
        // and keeps sheet 3's cells.
        QVERIFY(QFile::remove(path));
        master.Tabs()->setCurrentIndex(4);
        QCOMPARE(f.Dialogs->MessageTexts(), QStringList{QStringLiteral("Master-файл не найден!")});
        QCOMPARE(master.Tabs()->currentIndex(), 3);
        QCOMPARE(master.Model().index(0, 0).data().toString(), QStringLiteral("Only A1"));
    }

    // After a hand-set width, resizing the window spreads all columns evenly again.
    void ResizingSpreadsTheColumnsEvenlyAgain()
    {
        FormFixture f;
        const QString path = f.Path(QStringLiteral("m.csv"));
        apptest::WriteFile(path, SixLines);
        f.Form->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.Form.get()));
        QVERIFY(apptest::Loader(*f.Form).LoadCatalogFile(apptest::MasterPanel(*f.Form), path));
        app::CatalogGrid* grid = apptest::MasterPanel(*f.Form).Grid();
        // Widened by hand so equal widths afterwards can only come from a new spread.
        grid->SetColumnWidth(0, 400);
        f.Form->resize(f.Form->width() + 200, f.Form->height() + 50);
        // The resize is laid out asynchronously, so this waits until columns 0 and 2 match.
        QTRY_COMPARE(grid->ColumnWidth(0), grid->ColumnWidth(2));
        QCOMPARE(grid->ColumnWidth(1), grid->ColumnWidth(2));
        // The three data columns share the client width less the 45-pixel row-number column: a
        // client of 645 gives (645 - 45) / 3 = 200 each, with any remainder dropped by integer
        // division.
        const int client = grid->viewport()->width() + app::CatalogGrid::RowNumberWidth;
        QCOMPARE(grid->ColumnWidth(0), (client - 45) / 3);
    }

    // Checking the auto-detect box sets the column numbers of both loaded sides at once.
    void TurningDetectionOnSetsTheNumbersOfBothSides()
    {
        // The fixture's callback writes an ini into the fixture folder with AutoSetBitrateCol=0;
        // with it the loads below keep Artist 1 and Album 2 despite the swapped header.
        FormFixture f([](const QString& folder) {
            apptest::WriteFile(folder + QStringLiteral("/Orvantis.ini"), "[Options]\r\nAutoSetBitrateCol=0\r\n");
        });
        const QString path = f.Path(QStringLiteral("swapped.csv"));
        apptest::WriteFile(path, "Album;Artist;Year\r\nGold;ABBA;1992\r\nInnuendo;Queen;1991\r\n");
        QVERIFY(apptest::Loader(*f.Form).LoadCatalogFile(apptest::MasterPanel(*f.Form), path));
        QVERIFY(apptest::Loader(*f.Form).LoadCatalogFile(apptest::SlavePanel(*f.Form), path));
        QCOMPARE(Spin(*f.Form, "seMasterArt")->value(), 1);
        QCOMPARE(Spin(*f.Form, "seMasterAlb")->value(), 2);
        // Checking the box redetects both sides at once: Artist is found in column 2 and Album in
        // column 1.
        f.Form->findChild<QCheckBox*>(QStringLiteral("chbAutoSetNumCols"))->setChecked(true);
        for (const char* side : {"Master", "Slave"}) {
            const QString name = QLatin1String(side);
            QCOMPARE(f.Form->findChild<QSpinBox*>(QStringLiteral("se") + name + QStringLiteral("Art"))->value(), 2);
            QCOMPARE(f.Form->findChild<QSpinBox*>(QStringLiteral("se") + name + QStringLiteral("Alb"))->value(), 1);
        }
    }

    // Setting a column number selects that whole column, values are held to the column count, and
    // the structure combo disables or restores the album number.
    void ColumnNumbersSelectTheirColumnAndFollowTheStructure()
    {
        FormFixture f;
        const QString path = f.Path(QStringLiteral("m.csv"));
        apptest::WriteFile(path, SixLines);
        QVERIFY(apptest::Loader(*f.Form).LoadCatalogFile(apptest::MasterPanel(*f.Form), path));
        app::CatalogGrid* grid = apptest::MasterPanel(*f.Form).Grid();
        QSpinBox* album = Spin(*f.Form, "seMasterAlb");
        QSpinBox* bitrate = Spin(*f.Form, "seMasterBitr");

        // Column 3 is model column 2, and its six cells are the header line plus the five albums.
        album->setValue(3);
        QCOMPARE(grid->selectionModel()->selectedIndexes().size(), 6);
        QCOMPARE(grid->selectionModel()->selectedIndexes().constFirst().column(), 2);
        // Bitrates are off: the bitrate number leaves the selection alone.
        bitrate->setValue(1);
        QCOMPARE(grid->selectionModel()->selectedIndexes().constFirst().column(), 2);
        // The maximum is 3, the number of data columns, so 7 is held at 3.
        album->setValue(7); // clamped to the range
        QCOMPARE(album->value(), 3);

        // Without header words the detection leaves the album number as the structure sets it.
        const QString bare = f.Path(QStringLiteral("bare.csv"));
        apptest::WriteFile(bare, "Кино;Группа крови;320\r\nABBA;Gold;256\r\nQueen;Innuendo;320\r\n"_w);
        QVERIFY(apptest::Loader(*f.Form).LoadCatalogFile(apptest::MasterPanel(*f.Form), bare));
        auto* structure = f.Form->findChild<QComboBox*>(QStringLiteral("cbMasterStructure"));
        // Index 3 sets the album number to 0 and disables it.
        structure->setCurrentIndex(3); // joined: the album number is out of use
        QCOMPARE(album->value(), 0);
        QVERIFY(!album->isEnabled());
        // Back at index 0 the album number is enabled again with range 3 and value 2.
        structure->setCurrentIndex(0);
        QVERIFY(album->isEnabled());
        QCOMPARE(album->maximum(), 3);
        QCOMPARE(album->value(), 2);

        // Set away from 0 so that the reset by the following load is visible.
        structure->setCurrentIndex(1);
        QVERIFY(apptest::Loader(*f.Form).LoadCatalogFile(apptest::MasterPanel(*f.Form),
                                                         path)); // a load resets the structure
        QCOMPARE(structure->currentIndex(), 0);
    }
};

// QTEST_MAIN supplies main(); the moc include is needed because the Q_OBJECT class is declared in
// this .cpp.
QTEST_MAIN(LoadingTest)
#include "test_app_loading.moc"
