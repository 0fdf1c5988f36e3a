// Grid commands on the main window's tables, driven by object name: deleting rows and columns with
// their keep-one rules and numbering gaps, first and last row, the column-width toggle, the search
// panel, clipboard copy, the context menu and its rules, result sorting by header clicks, double
// clicks on cells and status bars. Every model runs under QAbstractItemModelTester.

#include "AppTestSupport.h"
#include "catalogue/CatalogLoader.h"
#include "catalogue/CatalogPanel.h"
#include "core/catalog/CatalogTable.h"
#include "core/text/Cp1251.h"
#include "grid/CatalogGrid.h"
#include "grid/CatalogTableModel.h"
#include "grid/FindPanel.h"
#include "grid/GridCommands.h"
#include "grid/GridPane.h"
#include "grid/StatusPanels.h"
#include "search/ResultState.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <functional>
#include <memory>

using namespace orvantis;
using namespace orvantis::text::literals;
using apptest::FormFixture;

namespace {

// dataCols x dataRows cells "c<col>r<row>", numbered header and row numbers.
catalog::CatalogTable Numbered(int dataCols, int dataRows)
{
    // Column 0 and row 0 hold the row numbers and the header, so data cells start at 1. For
    // example, Numbered(2, 4) is a 3 x 5 table whose cell (2, 3) is "c2r3".
    catalog::CatalogTable table;
    table.SetColCount(dataCols + 1);
    table.SetRowCount(dataRows + 1);
    for (int r = 1; r <= dataRows; ++r)
        for (int c = 1; c <= dataCols; ++c)
            table.SetCell(c, r, "c" + std::to_string(c) + "r" + std::to_string(r));
    // Fills the header row and the row-number column left empty by the loop.
    catalog::NumberHeaderAndRows(table);
    return table;
}

// Reads the vertical header labels, which carry the table's own row numbers. After a deletion
// these keep their gaps instead of being renumbered.
QStringList RowNumbers(const QAbstractItemModel& model)
{
    QStringList numbers;
    for (int r = 0; r < model.rowCount(); ++r)
        numbers.append(model.headerData(r, Qt::Vertical).toString());
    return numbers;
}

QStringList Headers(const QAbstractItemModel& model)
{
    QStringList headers;
    for (int c = 0; c < model.columnCount(); ++c)
        headers.append(model.headerData(c, Qt::Horizontal).toString());
    return headers;
}

// Model column col is data column col + 1, because the number column is shown as the vertical
// header.
QStringList Column(const QAbstractItemModel& model, int col)
{
    QStringList texts;
    for (int r = 0; r < model.rowCount(); ++r)
        texts.append(model.index(r, col).data().toString());
    return texts;
}

// Inclusive at both ends: Range(1, 4) gives "1", "2", "3", "4".
QStringList Range(int first, int last)
{
    QStringList numbers;
    for (int n = first; n <= last; ++n)
        numbers.append(QString::number(n));
    return numbers;
}

// Selects whole model rows (or columns) of a grid, as clicks on the row numbers would.
void SelectRows(app::CatalogGrid* grid, std::initializer_list<std::pair<int, int>> ranges)
{
    // Each pair is an inclusive range of model rows that spans every column, as a row-number click
    // would.
    QItemSelection selection;
    const int lastCol = grid->model()->columnCount() - 1;
    for (const auto& [first, last] : ranges)
        selection.select(grid->model()->index(first, 0), grid->model()->index(last, lastCol));
    // ClearAndSelect replaces any earlier selection, so each call states the whole selection.
    grid->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
}

void SelectColumns(app::CatalogGrid* grid, std::initializer_list<int> cols)
{
    QItemSelection selection;
    const int lastRow = grid->model()->rowCount() - 1;
    for (const int c : cols)
        selection.select(grid->model()->index(0, c), grid->model()->index(lastRow, c));
    grid->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
}

// A shown main window whose three models run under the model tester.
struct GridFixture
{
    GridFixture()
    {
        form().resize(900, 700);
        form().show();
        QVERIFY(QTest::qWaitForWindowExposed(&form()));
        // Covers the master, slave and result models. Reporting through QtTest makes any
        // inconsistent model signal fail the running test.
        for (QAbstractItemModel* model : {static_cast<QAbstractItemModel*>(&apptest::MasterPanel(form()).Model()),
                                          static_cast<QAbstractItemModel*>(&apptest::SlavePanel(form()).Model()),
                                          static_cast<QAbstractItemModel*>(&apptest::ResultModel(form()))})
            testers.push_back(std::make_unique<QAbstractItemModelTester>(
                model, QAbstractItemModelTester::FailureReportingMode::QtTest));
    }
    TMainForm& form() { return *f.Form; }
    template <typename T> T* Find(const char* name) { return form().findChild<T*>(QLatin1String(name)); }
    app::CatalogGrid* Master() { return apptest::MasterPanel(form()).Grid(); }
    app::CatalogGrid* Result() { return apptest::ResultFrame(form()).Grid(); }
    void PutMaster(catalog::CatalogTable table)
    {
        // ShowRowCount refreshes the status bar count, which SetTable alone leaves untouched by
        // this code.
        apptest::MasterPanel(form()).Model().SetTable(std::move(table));
        apptest::MasterPanel(form()).Frame()->ShowRowCount();
    }
    void PutResult(catalog::CatalogTable table)
    {
        // Tab 2 holds the result grid. Showing it and waiting for a real width lets later
        // visualRect and header clicks land on laid-out cells.
        Find<QTabWidget>("pc_1")->setCurrentIndex(2);
        QTRY_VERIFY(Result()->isVisible() && Result()->width() > 300);
        form().ShowResult(std::move(table), 0);
        apptest::ResultFrame(form()).ShowRowCount();
    }
    void Click(const char* button) { QTest::mouseClick(Find<QToolButton>(button), Qt::LeftButton); }

    // Declared before testers, so the testers are destroyed first, while the models they watch
    // still exist.
    FormFixture f;
    std::vector<std::unique_ptr<QAbstractItemModelTester>> testers;
};

} // namespace

class GridTest : public QObject
{
    Q_OBJECT
  private slots:
    // ---- Deleting rows ----

    void DeletingRowsLeavesGapsInTheNumbers()
    {
        GridFixture g;
        // Model rows 4..9 are data rows 5..10. Deleting these six rows leaves 94, numbered 1-4 and
        // 11-100, and model row 4 now holds data row 11.
        g.PutMaster(Numbered(3, 100));
        SelectRows(g.Master(), {{4, 9}});
        g.Click("btDelRowsMaster");
        QCOMPARE(g.Master()->model()->rowCount(), 94);
        QCOMPARE(RowNumbers(*g.Master()->model()), Range(1, 4) + Range(11, 100));
        QCOMPARE(apptest::MasterPanel(g.form()).Bar()->Text(0), QStringLiteral("94"));
        QCOMPARE(g.Master()->model()->index(4, 0).data().toString(), QStringLiteral("c1r11"));
    }

    void DeletingScatteredRowsAndEveryRow()
    {
        GridFixture g;
        catalog::CatalogTable table = Numbered(2, 4);
        table.SetComment(1, 1, "note");
        table.SetRowColour(1, 0xFF0000);
        g.PutResult(table);
        g.Result()->setFocus();
        // Model rows 0 and 2 are data rows 1 and 3, so rows 2 and 4 remain.
        SelectRows(g.Result(), {{0, 0}, {2, 2}});
        g.Click("btDelRows");
        QCOMPARE(RowNumbers(*g.Result()->model()), (QStringList{QStringLiteral("2"), QStringLiteral("4")}));

        // Every data row selected: row 1 stays, emptied completely (number, texts, comment, colour).
        g.PutResult(table);
        SelectRows(g.Result(), {{0, 3}});
        g.Click("btDelRows");
        const catalog::CatalogTable& left = apptest::ResultModel(g.form()).Table();
        // Two rows are the header plus the one kept data row. Its three texts, the number column
        // and two data columns, are all empty.
        QCOMPARE(left.RowCount(), 2);
        QCOMPARE(left.RowTexts(1), std::vector<std::string>(3));
        QVERIFY(!left.HasComment(1, 1));
        QCOMPARE(left.CellColour(1, 1), catalog::NoColour);
        QCOMPARE(g.Find<app::StatusPanels>("RezultBar")->Text(0), QStringLiteral("1"));

        // A single data row is never deleted.
        apptest::ResultModel(g.form()).Edit([](catalog::CatalogTable& t) { t.SetCell(1, 1, "kept"); });
        SelectRows(g.Result(), {{0, 0}});
        g.Click("btDelRows");
        QCOMPARE(apptest::ResultModel(g.form()).Table().Cell(1, 1), std::string_view("kept"));
    }

    // ---- Deleting columns ----

    void DeletingColumns_data()
    {
        QTest::addColumn<int>("dataCols");
        QTest::addColumn<QList<int>>("selected"); // model columns
        QTest::addColumn<QStringList>("headers");
        QTest::addColumn<QString>("firstCell");
        // Each row lists data columns, model columns to select, the expected header numbers, and
        // the text expected in model cell (0, 0) afterwards.
        QTest::newRow("second_of_three") << 3 << QList<int>{1} << QStringList{QStringLiteral("1"), QStringLiteral("3")}
                                         << QStringLiteral("c1r1");
        // Deleting all three columns keeps one column, headed "1", whose first cell is empty.
        QTest::newRow("every_column_keeps_one_empty_headed_1")
            << 3 << QList<int>{0, 1, 2} << QStringList{QStringLiteral("1")} << QString();
        // Deleting model columns 0 and 2 of four removes data columns 1 and 3, so columns 2 and 4
        // remain and the first cell is "c2r1".
        QTest::newRow("scattered") << 4 << QList<int>{0, 2} << QStringList{QStringLiteral("2"), QStringLiteral("4")}
                                   << QStringLiteral("c2r1");
        QTest::newRow("single_column_stays")
            << 1 << QList<int>{0} << QStringList{QStringLiteral("1")} << QStringLiteral("c1r1");
    }
    void DeletingColumns()
    {
        QFETCH(int, dataCols);
        QFETCH(QList<int>, selected);
        QFETCH(QStringList, headers);
        QFETCH(QString, firstCell);
        GridFixture g;
        g.PutMaster(Numbered(dataCols, 5));
        QItemSelection selection;
        // Each column is selected over model rows 0..4, which are all five data rows.
        for (const int c : selected)
            selection.select(g.Master()->model()->index(0, c), g.Master()->model()->index(4, c));
        g.Master()->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
        g.Click("btDelColsMaster");
        QCOMPARE(Headers(*g.Master()->model()), headers);
        QCOMPARE(g.Master()->model()->index(0, 0).data().toString(), firstCell);
        // The columns are spread evenly again.
        const int width = g.Master()->ColumnWidth(0);
        for (int c = 1; c < g.Master()->model()->columnCount(); ++c)
            QCOMPARE(g.Master()->ColumnWidth(c), width);
    }

    void ColumnDeletionAndDoubleClickRunTheDetection()
    {
        // Each pass builds a fresh fixture, so the switch state and the loaded file do not carry
        // over.
        for (const bool autoSet : {true, false}) {
            GridFixture g;
            g.Find<QCheckBox>("chbAutoSetNumCols")->setChecked(autoSet);
            const QString path = g.f.Path(QStringLiteral("cat.csv"));
            apptest::WriteFile(path, "Artist;Album;Extra\r\nKino;Gruppa krovi;x\r\nABBA;Gold;y\r\n");
            QVERIFY(apptest::Loader(g.form()).LoadCatalogFile(apptest::MasterPanel(g.form()), path));
            auto* artist = g.Find<QSpinBox>("seMasterArt");
            // A value the detection would not pick, so a run of the detection is visible.
            artist->setValue(3);
            // Model column 2 is the "Extra" column.
            SelectColumns(g.Master(), {2});
            g.Click("btDelColsMaster");
            // With the switch on, the deletion reruns the detection and the artist column becomes
            // 1. With it off, the 3 set above stays.
            QCOMPARE(artist->value(), autoSet ? 1 : 3);
            // A double click on a cell detects whatever the switch says.
            artist->setValue(2);
            const QRect cell = g.Master()->visualRect(g.Master()->model()->index(1, 1));
            QTest::mouseDClick(g.Master()->viewport(), Qt::LeftButton, {}, cell.center());
            // The expected value is 1 in both passes, so the double click runs the detection
            // whether or not the switch is on.
            QCOMPARE(artist->value(), 1);
        }
    }

    // ---- Moving and widths ----

    void FirstAndLastRowKeepTheHorizontalPosition()
    {
        GridFixture g;
        g.PutMaster(Numbered(30, 300));
        (void)g.Master()->visualRect(g.Master()->model()->index(0, 0)); // the view's pending layout first
        // 30 columns of 120 pixels (3600 in all) are far wider than the 900-pixel window, so a
        // horizontal scroll range appears.
        for (int c = 0; c < 30; ++c)
            g.Master()->SetColumnWidth(c, 120);
        // The scroll bar's range updates only after the view relayouts, hence the retry.
        QTRY_VERIFY(g.Master()->horizontalScrollBar()->maximum() > 10);
        g.Master()->horizontalScrollBar()->setValue(g.Master()->horizontalScrollBar()->maximum() / 2);
        const int horizontal = g.Master()->horizontalScrollBar()->value();
        QVERIFY(horizontal > 0);
        // The column at viewport x = 0 is the leftmost visible one. The move to the last row must
        // keep it as the current column.
        const int leftmost = g.Master()->ColumnAt(0);
        g.Click("btMasterDown");
        // Model row 299 is data row 300, the last one.
        QCOMPARE(g.Master()->currentIndex().row(), 299);
        QCOMPARE(g.Master()->currentIndex().column(), leftmost);
        QVERIFY(g.Master()->viewport()->rect().intersects(g.Master()->visualRect(g.Master()->currentIndex())));
        QCOMPARE(g.Master()->horizontalScrollBar()->value(), horizontal);
        g.Click("btMasterUp");
        QCOMPARE(g.Master()->currentIndex().row(), 0);
        QCOMPARE(g.Master()->verticalScrollBar()->value(), 0);
        QCOMPARE(g.Master()->horizontalScrollBar()->value(), horizontal);

        // Home and End are the table's own keys for the same rows, in the current column.
        g.Master()->setCurrentIndex(g.Master()->model()->index(10, 3));
        QTest::keyClick(g.Master(), Qt::Key_End);
        QCOMPARE(g.Master()->currentIndex(), g.Master()->model()->index(299, 3));
        QTest::keyClick(g.Master(), Qt::Key_Home);
        QCOMPARE(g.Master()->currentIndex(), g.Master()->model()->index(0, 3));
    }

    void ColumnWidthToggleFitsThenSpreads()
    {
        GridFixture g;
        catalog::CatalogTable table = Numbered(3, 3);
        // A long text in data column 2 (model column 1) makes the fitted width of that column
        // larger than the others.
        table.SetCell(2, 2, std::string(80, 'W'));
        g.PutMaster(table);
        g.Master()->FitColumnWidths();
        app::CatalogGrid* grid = g.Master();
        // Records column 0's width after FitColumnWidths. The second toggle must bring all three
        // columns back to this width.
        const int even = grid->ColumnWidth(0);
        g.Click("btMasterColResize");
        QVERIFY(g.Master()->ColumnsFitted());
        QVERIFY(grid->ColumnWidth(1) > grid->ColumnWidth(0));
        g.Click("btMasterColResize");
        QVERIFY(!g.Master()->ColumnsFitted());
        for (int c = 0; c < 3; ++c)
            QCOMPARE(grid->ColumnWidth(c), even);
    }

    // ---- Clipboard and the context menu ----

    void ClipboardCopyOfTheSelectedBlock()
    {
        GridFixture g;
        catalog::CatalogTable table = Numbered(3, 3);
        // Data column 2, row 2 holds a text with a line break, which the copy must quote.
        table.SetCell(2, 2, "two\r\nlines");
        // Data column 1, row 2 holds a literal from text::literals. The clipboard expects it as
        // Unicode text.
        table.SetCell(1, 2, "Кино"_w);
        g.PutResult(table);
        g.Result()->setFocus();
        QTRY_VERIFY(g.Result()->hasFocus());
        const QAbstractItemModel* model = g.Result()->model();
        // Model cells (0, 0) to (1, 1) are data rows 1-2 of data columns 1-2.
        g.Result()->selectionModel()->select(QItemSelection(model->index(0, 0), model->index(1, 1)),
                                             QItemSelectionModel::ClearAndSelect);
        g.Find<QAction>("Copy2ClpBrd")->trigger();
        // Cells are separated by a tab, and every row ends in CRLF, the last row included. The
        // multi-line cell is wrapped in double quotes.
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("c1r1\tc2r1\r\nКино\t\"two\r\nlines\"\r\n"));
        // Without a table in focus the command does nothing.
        QApplication::clipboard()->setText(QStringLiteral("before"));
        // With the focus on a combo box, no table has it, so the copy must leave the clipboard
        // untouched.
        g.Find<QComboBox>("cbMode")->setFocus();
        QTRY_VERIFY(!g.Result()->hasFocus());
        g.Find<QAction>("Copy2ClpBrd")->trigger();
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("before"));
    }

    void RightClicksOnHeaderAndCells()
    {
        GridFixture g;
        g.PutMaster(Numbered(5, 5));
        app::CatalogGrid* grid = g.Master();
        QMenu* popup = apptest::TableCommands(g.form()).Popup();
        QWidget* header = grid->ColumnHeader();
        // Five pixels inside model column 3's header section.
        const QPoint onHeader(grid->ColumnViewportPosition(3) + 5, header->height() / 2);
        QTest::mousePress(header, Qt::RightButton, {}, onHeader);
        QTest::mouseRelease(header, Qt::RightButton, {}, onHeader);
        // QTest's mouse clicks send no context-menu event, so one is sent by hand after the press
        // and release.
        QContextMenuEvent onHeaderMenu(QContextMenuEvent::Mouse, onHeader, header->mapToGlobal(onHeader));
        QApplication::sendEvent(header, &onHeaderMenu);
        // Model column 3 is reported as column 4, counting the number column.
        QCOMPARE(grid->SelectedColumns(), std::vector<int>{4});
        QVERIFY(!popup->isVisible());

        // The row-number column keeps the state of the last right click: still no menu.
        const QPoint onNumbers(5, grid->RowViewportPosition(1) + 3);
        QContextMenuEvent onNumbersMenu(QContextMenuEvent::Mouse, onNumbers,
                                        grid->RowNumbers()->mapToGlobal(onNumbers));
        QApplication::sendEvent(grid->RowNumbers(), &onNumbersMenu);
        QVERIFY(!popup->isVisible());

        // The right press and release on a cell come before the menu event, as a real right click
        // would.
        const QPoint onCell = grid->visualRect(grid->model()->index(1, 1)).center();
        QTest::mousePress(grid->viewport(), Qt::RightButton, {}, onCell);
        QTest::mouseRelease(grid->viewport(), Qt::RightButton, {}, onCell);
        QContextMenuEvent onCellMenu(QContextMenuEvent::Mouse, onCell, grid->viewport()->mapToGlobal(onCell));
        QApplication::sendEvent(grid->viewport(), &onCellMenu);
        QTRY_VERIFY(popup->isVisible());
        QVERIFY(g.Find<QAction>("DelSelected")->isEnabled());
        // Hidden so the next checks start with the menu closed.
        popup->hide();

        // The items are disabled on a table without data; the menu still opens.
        g.PutMaster(catalog::CatalogTable());
        // Only a press and release reach the empty table here. The checks below look at the
        // enabled state of the actions, not at the menu.
        QTest::mousePress(grid->viewport(), Qt::RightButton, {}, QPoint(5, 5));
        QTest::mouseRelease(grid->viewport(), Qt::RightButton, {}, QPoint(5, 5));
        for (const char* item : {"Copy2ClpBrd", "DelSelected", "DelSelectedCols", "Copy2Test1", "Copy2Test2"})
            QVERIFY2(!g.Find<QAction>(item)->isEnabled(), item);

        // No menu while the table's search field has the focus.
        g.PutMaster(Numbered(5, 5));
        g.Click("btMasterSearch");
        QTRY_VERIFY(g.Find<QLineEdit>("edMasterFind")->hasFocus());
        // The same menu event as on the cell above, now sent while the search field has the focus.
        QApplication::sendEvent(grid->viewport(), &onCellMenu);
        QVERIFY(!popup->isVisible());
    }

    void MenuCommandsWorkOnTheFocusedTable()
    {
        GridFixture g;
        g.PutMaster(Numbered(2, 4));
        g.PutResult(Numbered(2, 4));
        SelectRows(g.Master(), {{0, 0}});
        // Each table gets its own selection, so the command's effect shows which table it used.
        SelectRows(g.Result(), {{1, 2}});
        g.Result()->setFocus();
        QTRY_VERIFY(g.Result()->hasFocus());
        g.Find<QAction>("DelSelected")->trigger();
        // Only the focused result loses its two selected rows. The master keeps its four rows,
        // although one of them is selected.
        QCOMPARE(g.Result()->model()->rowCount(), 2);
        QCOMPARE(g.Master()->model()->rowCount(), 4);
        SelectColumns(g.Result(), {0});
        g.Find<QAction>("DelSelectedCols")->trigger();
        // The result had two data columns, so deleting one leaves one.
        QCOMPARE(g.Result()->model()->columnCount(), 1);
    }

    // ---- Search panel ----

    void FindPanelFindsWhileTypingAndByButtons()
    {
        GridFixture g;
        catalog::CatalogTable table = Numbered(3, 6);
        // "Gold" is at model cell (1, 1) and "golden hits" at (4, 2). No "cXrY" text contains
        // "gol".
        table.SetCell(2, 2, "Gold");
        table.SetCell(3, 5, "golden hits");
        g.PutMaster(table);
        auto* panel = apptest::MasterPanel(g.form()).Frame()->Finder();
        QVERIFY(panel->isHidden());
        g.Click("btMasterSearch");
        QVERIFY(!panel->isHidden());
        auto* edit = g.Find<QLineEdit>("edMasterFind");
        QTRY_VERIFY(edit->hasFocus());

        // The search runs on each keystroke and is case-blind by default, so "gol" first lands on
        // "Gold".
        QTest::keyClicks(edit, QStringLiteral("gol"));
        QCOMPARE(g.Master()->currentIndex(), g.Master()->model()->index(1, 1));
        QTest::mouseClick(g.Find<QPushButton>("btMasterFindNext"), Qt::LeftButton);
        QCOMPARE(g.Master()->currentIndex(), g.Master()->model()->index(4, 2));
        QTest::mouseClick(g.Find<QPushButton>("btMasterFindPrev"), Qt::LeftButton);
        QCOMPARE(g.Master()->currentIndex(), g.Master()->model()->index(1, 1));

        // Only matching cells are highlighted: (4, 2) matches and (0, 0), "c1r1", does not.
        g.Find<QCheckBox>("chbMasterHighlight")->setChecked(true);
        QVERIFY(g.Master()->IsHighlighted(g.Master()->model()->index(4, 2)));
        QVERIFY(!g.Master()->IsHighlighted(g.Master()->model()->index(0, 0)));

        // Match case: "gol" is only in the second cell; "golden hits!" is nowhere and the field says so.
        g.Find<QCheckBox>("chbMasterMatchCase")->setChecked(true);
        // With match case on, "Gold" no longer matches, and Next lands on "golden hits".
        QTest::mouseClick(g.Find<QPushButton>("btMasterFindNext"), Qt::LeftButton);
        QCOMPARE(g.Master()->currentIndex(), g.Master()->model()->index(4, 2));
        // The field now reads "golden hits!", which matches nothing. The current cell stays put,
        // and a style sheet set on the field marks the miss.
        QTest::keyClicks(edit, QStringLiteral("den hits!"));
        QCOMPARE(g.Master()->currentIndex(), g.Master()->model()->index(4, 2));
        QVERIFY(!edit->styleSheet().isEmpty());

        // Closing the panel ends the highlight.
        QTest::mouseClick(g.Find<QToolButton>("btMasterFindClose"), Qt::LeftButton);
        QVERIFY(panel->isHidden());
        QVERIFY(!g.Master()->IsHighlighted(g.Master()->model()->index(4, 2)));
    }

    void SearchWhileTypingFollowsTheSwitch()
    {
        GridFixture g;
        // chbFind switches search while typing. Off, typing alone must not move the current cell.
        g.Find<QCheckBox>("chbFind")->setChecked(false);
        catalog::CatalogTable table = Numbered(2, 3);
        table.SetCell(2, 3, "needle");
        g.PutMaster(table);
        g.Click("btMasterSearch");
        auto* edit = g.Find<QLineEdit>("edMasterFind");
        QTest::keyClicks(edit, QStringLiteral("needle"));
        QVERIFY(!g.Master()->currentIndex().isValid());
        // Return runs the search. "needle" is data column 2, row 3, that is, model cell (2, 1).
        QTest::keyClick(edit, Qt::Key_Return);
        QCOMPARE(g.Master()->currentIndex(), g.Master()->model()->index(2, 1));
    }

    // ---- Result sorting ----

    void ResultSortsByHeaderClicksAndRestores()
    {
        GridFixture g;
        catalog::CatalogTable table = Numbered(2, 6);
        // Data column 1, rows 1-6, filled with texts converted to the table's encoding.
        const char* cells[] = {"b", "", "10", "Ария", "9", "A"};
        for (int r = 1; r <= 6; ++r)
            table.SetCell(1, r, text::Utf8ToCp1251(cells[r - 1]));
        g.PutResult(table);
        // Kept to show that the third click returns the rows to this order.
        const QStringList unsorted = Column(*g.Result()->model(), 0);
        app::CatalogGrid* grid = g.Result();
        QWidget* header = grid->ColumnHeader();
        const QPoint first(grid->ColumnViewportPosition(0) + 5, header->height() / 2);

        // First click, ascending: numbers in numeric order (9 before 10), then "A", "b", the
        // Cyrillic text, and the empty cell last. The row numbers move with their rows, for
        // example "9" came from row 5.
        QTest::mouseClick(header, Qt::LeftButton, {}, first);
        QCOMPARE(Column(*g.Result()->model(), 0),
                 (QStringList{QStringLiteral("9"), QStringLiteral("10"), QStringLiteral("A"), QStringLiteral("b"),
                              QStringLiteral("Ария"), QString()}));
        QCOMPARE(RowNumbers(*g.Result()->model()),
                 (QStringList{QStringLiteral("5"), QStringLiteral("3"), QStringLiteral("6"), QStringLiteral("1"),
                              QStringLiteral("4"), QStringLiteral("2")}));
        // Second click, descending: the order is reversed, but the empty cell stays last.
        QTest::mouseClick(header, Qt::LeftButton, {}, first);
        QCOMPARE(Column(*g.Result()->model(), 0),
                 (QStringList{QStringLiteral("Ария"), QStringLiteral("b"), QStringLiteral("A"), QStringLiteral("10"),
                              QStringLiteral("9"), QString()}));
        // After the second click the single key is column 1 with its flag set.
        QCOMPARE(g.Result()->SortKeys(), (std::vector<catalog::SortKey>{{1, true}}));
        // The header shows the key in blue in the sorted column only.
        const auto bluePixels = [grid, header](int section) {
            const QImage image = header->grab().toImage();
            int count = 0;
            const int left = grid->ColumnViewportPosition(section);
            for (int x = left; x < left + grid->ColumnWidth(section); ++x)
                for (int y = 0; y < image.height(); ++y) {
                    const QColor pixel = image.pixelColor(x, y);
                    count += pixel.blue() > 150 && pixel.red() < 100 && pixel.green() < 100 ? 1 : 0;
                }
            return count;
        };
        QVERIFY(bluePixels(0) > 0);
        QCOMPARE(bluePixels(1), 0);
        // Third click: the original order comes back and no key is left.
        QTest::mouseClick(header, Qt::LeftButton, {}, first);
        QCOMPARE(Column(*g.Result()->model(), 0), unsorted);
        QVERIFY(g.Result()->SortKeys().empty());
    }

    void ResultSortingSurvivesDeletionsAndForgetsOnANewResult()
    {
        GridFixture g;
        catalog::CatalogTable table = Numbered(2, 5);
        const char* cells[] = {"c", "a", "e", "d", "b"};
        for (int r = 1; r <= 5; ++r)
            table.SetCell(1, r, cells[r - 1]);
        g.PutResult(table);
        // A call with true adds column 2 as a second key. Both keys keep their flags unset.
        g.Result()->SortByHeader(1, false);
        g.Result()->SortByHeader(2, true);
        QCOMPARE(g.Result()->SortKeys(), (std::vector<catalog::SortKey>{{1, false}, {2, false}}));
        // Sorted by column 1, the rows read a, b, c, d, e, so model rows 1 and 3 hold "b" and "d".
        SelectRows(g.Result(), {{1, 1}, {3, 3}}); // "b" and "d"
        g.Click("btDelRows");
        // A plain click makes column 1 the only key; two more reverse it and restore the order the
        // result came in, without the deleted rows.
        g.Result()->SortByHeader(1, false);
        g.Result()->SortByHeader(1, false);
        g.Result()->SortByHeader(1, false);
        QCOMPARE(Column(*g.Result()->model(), 0),
                 (QStringList{QStringLiteral("c"), QStringLiteral("a"), QStringLiteral("e")}));

        // Sorts once more, so the next result replaces a sorted table.
        g.Result()->SortByHeader(1, false);
        g.PutResult(Numbered(2, 3));
        QVERIFY(g.Result()->SortKeys().empty());
        // Master and Slave do not sort.
        g.PutMaster(table);
        // A header click on the master leaves model cell (0, 0) at "c", the first row as put in.
        QTest::mouseClick(g.Master()->ColumnHeader(), Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(g.Master()->model()->index(0, 0).data().toString(), QStringLiteral("c"));
    }

    void EachCommandIsOneModelReset()
    {
        GridFixture g;
        g.PutResult(Numbered(4, 50));
        QAbstractItemModel* model = g.Result()->model();
        QSignalSpy resets(model, &QAbstractItemModel::modelReset);
        QSignalSpy cells(model, &QAbstractItemModel::dataChanged);
        QSignalSpy rows(model, &QAbstractItemModel::rowsRemoved);
        QSignalSpy cols(model, &QAbstractItemModel::columnsRemoved);
        QSignalSpy layouts(model, &QAbstractItemModel::layoutChanged);
        // Clears the reset count, runs one command, and requires exactly one modelReset from it.
        const auto command = [&](const char* what, const std::function<void()>& run) {
            resets.clear();
            run();
            QVERIFY2(resets.size() == 1, what);
        };
        command("sort", [&] { g.Result()->SortByHeader(2, false); });
        command("restore", [&] {
            // The second click on column 2 runs before the count is cleared. Only the third click,
            // which restores the order, is counted.
            g.Result()->SortByHeader(2, false);
            resets.clear();
            g.Result()->SortByHeader(2, false);
        });
        command("delete rows", [&] {
            // Three separate row ranges still make a single reset.
            SelectRows(g.Result(), {{0, 0}, {5, 9}, {20, 20}});
            g.Click("btDelRows");
        });
        command("delete columns", [&] {
            SelectColumns(g.Result(), {0, 2});
            g.Click("btDelColsRezult");
        });
        // Across all four commands no finer-grained change signal was emitted: resets only.
        QCOMPARE(cells.size() + rows.size() + cols.size() + layouts.size(), 0);
    }

    void CommandsLeaveATableARunHoldsAlone()
    {
        GridFixture g;
        g.PutResult(Numbered(3, 20));
        // Taken before any command. It must keep the original table while the commands change the
        // model's own copy.
        const std::shared_ptr<const catalog::CatalogTable> held = apptest::ResultModel(g.form()).Shared();
        SelectRows(g.Result(), {{0, 4}});
        g.Click("btDelRows");
        g.Result()->SortByHeader(1, false);
        SelectColumns(g.Result(), {1});
        g.Click("btDelColsRezult");
        // 21 rows (header plus 20) and 4 columns (number column plus 3) are the table as first
        // shown. The model itself has 16 rows: 21 minus the 5 deleted.
        QCOMPARE(held->RowCount(), 21);
        QCOMPARE(held->ColCount(), 4);
        QCOMPARE(held->Cell(1, 1), std::string_view("c1r1"));
        QCOMPARE(apptest::ResultModel(g.form()).Table().RowCount(), 16);
    }

    // ---- Keys ----

    void KeysWorkOnTheFocusedTable()
    {
        GridFixture g;
        g.form().activateWindow();
        // Keys are sent to the focus widget, which needs the window to be active.
        QVERIFY(QTest::qWaitForWindowActive(&g.form()));
        g.PutMaster(Numbered(3, 6));
        app::CatalogGrid* grid = g.Master();
        // Sends the key to whatever widget has the focus, as a real keystroke would.
        const auto press = [](int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
            QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(key), modifiers);
        };
        grid->setFocus();
        QTRY_VERIFY(grid->hasFocus());

        SelectRows(grid, {{1, 2}});
        // Model rows 1-2 are data rows 2-3, so the numbers 1, 4, 5, 6 remain.
        press(Qt::Key_Delete);
        QCOMPARE(RowNumbers(*grid->model()),
                 (QStringList{QStringLiteral("1"), QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6")}));
        SelectColumns(grid, {1});
        // Ctrl+Delete removes model column 1, which is data column 2, leaving headers 1 and 3.
        press(Qt::Key_Delete, Qt::ControlModifier);
        QCOMPARE(Headers(*grid->model()), (QStringList{QStringLiteral("1"), QStringLiteral("3")}));

        press(Qt::Key_R, Qt::ControlModifier);
        QVERIFY(grid->ColumnsFitted());

        // A current cell inside the block, as a click leaves it: the key still copies the block.
        grid->selectionModel()->setCurrentIndex(grid->model()->index(0, 0), QItemSelectionModel::NoUpdate);
        grid->selectionModel()->select(QItemSelection(grid->model()->index(0, 0), grid->model()->index(1, 0)),
                                       QItemSelectionModel::ClearAndSelect);
        press(Qt::Key_C, Qt::ControlModifier);
        // After the deletion, model rows 0 and 1 of the first column hold "c1r1" and "c1r4".
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("c1r1\r\nc1r4\r\n"));

        // Ctrl+Alt+C copies the selection, then asks to copy the result into the focused side.
        g.form().ShowResult(Numbered(2, 2), 2);
        QApplication::clipboard()->clear();
        // The fake dialogs answer No to the one question, so only the copy takes effect.
        g.f.Dialogs->QuestionAnswers = {QMessageBox::No};
        press(Qt::Key_C, Qt::ControlModifier | Qt::AltModifier);
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("c1r1\r\nc1r4\r\n"));
        QCOMPARE(g.f.Dialogs->Questions.size(), std::size_t{1});
        QCOMPARE(g.f.Dialogs->Questions[0].second, QStringLiteral("Копировать из Результата в Master?"));

        // Ctrl+F opens the search panel with the focus in its field; again, closes it.
        press(Qt::Key_F, Qt::ControlModifier);
        auto* edit = g.Find<QLineEdit>("edMasterFind");
        QTRY_VERIFY(edit->hasFocus());
        // Del in a text field deletes text only, even after the table's menu was opened there.
        grid->setFocus();
        QTRY_VERIFY(grid->hasFocus());
        // The table's menu is opened and then hidden, so the Delete check below also covers that
        // case.
        QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(5, 5), grid->viewport()->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(grid->viewport(), &menu);
        QTRY_VERIFY(apptest::TableCommands(g.form()).Popup()->isVisible());
        apptest::TableCommands(g.form()).Popup()->hide();
        QCoreApplication::processEvents();
        // The window is activated again before keys go to the field.
        g.form().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&g.form()));
        edit->setFocus();
        QTRY_VERIFY(edit->hasFocus());
        QTest::keyClicks(edit, QStringLiteral("ab"));
        // With the cursor at the start, Delete removes the "a" and leaves "b". The grid keeps its
        // four rows.
        edit->setCursorPosition(0);
        press(Qt::Key_Delete);
        QCOMPARE(edit->text(), QStringLiteral("b"));
        QCOMPARE(grid->model()->rowCount(), 4);
        // The second Ctrl+F closes the panel, and the focus goes back to the grid.
        press(Qt::Key_F, Qt::ControlModifier);
        QVERIFY(apptest::MasterPanel(g.form()).Frame()->Finder()->isHidden());
        QTRY_VERIFY(grid->hasFocus());
    }

    // ---- Status bars ----

    void StatusBarDoubleClickOpensTheFilesFolder()
    {
        GridFixture g;
        const QString path = g.f.Path(QStringLiteral("cat.csv"));
        apptest::WriteFile(path, "a;b\r\nc;d\r\n");
        QVERIFY(apptest::Loader(g.form()).LoadCatalogFile(apptest::SlavePanel(g.form()), path));
        // Panel1 of the slave's status bar. Its double click hands the loaded file's folder to the
        // fake dialogs, which record it in Opened.
        QTest::mouseDClick(apptest::SlavePanel(g.form()).Bar()->findChild<QWidget*>(QStringLiteral("Panel1")),
                           Qt::LeftButton);
        QCOMPARE(g.f.Dialogs->Opened, QStringList{QDir(g.f.Folder.path()).absolutePath()});
        // "Не сохранено..." names no folder.
        QTest::mouseDClick(g.Find<app::StatusPanels>("RezultBar"), Qt::LeftButton);
        QCOMPARE(g.f.Dialogs->Opened.size(), 1);
        // A saved result: the folder it was saved to.
        QVERIFY(QDir(g.f.Folder.path()).mkdir(QStringLiteral("out")));
        const QString out = QDir(g.f.Folder.path()).absoluteFilePath(QStringLiteral("out"));
        // Given with native separators. The folder opened must still equal the absolute path of
        // out.
        apptest::ResultStatus(g.form()).MarkSaved(QDir::toNativeSeparators(out + QStringLiteral("/result.csv")));
        QTest::mouseDClick(g.Find<app::StatusPanels>("RezultBar")->findChild<QWidget*>(QStringLiteral("Panel1")),
                           Qt::LeftButton);
        QCOMPARE(g.f.Dialogs->Opened, (QStringList{QDir(g.f.Folder.path()).absolutePath(), out}));
    }
};

QTEST_MAIN(GridTest)
#include "test_app_grid.moc"
