// The grid's own view: column widths kept as runs, geometry on tables far larger than the screen,
// selecting by the row numbers and the header row, resizing a column by its edge, keys, and the
// table a screen reader sees.

#include "core/catalog/CatalogTable.h"
#include "grid/CatalogGrid.h"
#include "grid/CatalogTableModel.h"
#include "grid/ColumnWidths.h"

#include <QAccessible>
#include <QScrollBar>
#include <QStyle>
#include <QTest>

using namespace orvantis;

namespace {

// dataCols x dataRows, numbered; only the first cells hold text (a large table stays cheap).
catalog::CatalogTable Sized(int dataCols, int dataRows)
{
    catalog::CatalogTable table;
    // Column 0 is extra and holds the row numbers; the model shows only columns 1..dataCols, which
    // is why Sized(3, 40) gives a screen reader three columns.
    table.SetColCount(dataCols + 1);
    // Row 0 is the header row, so model row r is table row r + 1, and model index (2, 1) reads
    // table cell c2r3.
    table.SetRowCount(dataRows + 1);
    // At most a 3 x 3 corner gets text, so building 2 M rows or 5 M columns costs only the counts.
    // Each text names its own table column and row.
    for (int r = 1; r <= std::min(dataRows, 3); ++r)
        for (int c = 1; c <= std::min(dataCols, 3); ++c)
            table.SetCell(c, r, "c" + std::to_string(c) + "r" + std::to_string(r));
    // The tests expect model column 1 to be described as "2" and model row 0 as "1", so header and
    // row numbers read one-based.
    catalog::NumberHeaderAndRows(table);
    return table;
}

// Builds a grid showing a given table at a fixed 600 x 400 and gives the click points in
// row-number and header coordinates.
struct ShownGrid
{
    explicit ShownGrid(catalog::CatalogTable table)
    {
        // The model gets the table before the grid is attached to it.
        model.SetTable(std::move(table));
        grid.SetCatalogModel(&model);
        // Page sizes and fitted widths in the tests below all follow from this size.
        grid.resize(600, 400);
        grid.show();
        // The wait's result is dropped, so a test still runs if exposure times out.
        [[maybe_unused]] const bool exposed = QTest::qWaitForWindowExposed(&grid);
    }
    // x = 10 falls inside the row-number column, which is never narrower than 45 px. y is the
    // middle of the row in viewport coordinates.
    QPoint RowNumberPoint(int row) const { return {10, grid.RowViewportPosition(row) + grid.RowHeight() / 2}; }
    QPoint HeaderPoint(int col) const
    {
        // Middle of the column's header section: the section's left edge plus half its width, at
        // half the header's height.
        return {grid.ColumnViewportPosition(col) + grid.ColumnWidth(col) / 2, grid.ColumnHeader()->height() / 2};
    }
    // Declared before the grid, so the grid, which keeps a pointer to this model, is destroyed
    // first.
    app::CatalogTableModel model;
    app::CatalogGrid grid;
};

} // namespace

class GridViewTest : public QObject
{
    Q_OBJECT
  private slots:
    void ColumnWidthsKeepRunsOfEqualWidth()
    {
        app::ColumnWidths widths;
        // 20 M columns of 8 px: the 160 M total is read as 64-bit. ColumnAt(159,999,999) is
        // 159,999,999 / 8 = 19,999,999. One past the end, or negative, gives -1.
        widths.Reset(20'000'000, 8);
        QCOMPARE(widths.Total(), std::int64_t{160'000'000});
        QCOMPARE(widths.ColumnAt(159'999'999), 19'999'999);
        QCOMPARE(widths.ColumnAt(160'000'000), -1);
        QCOMPARE(widths.ColumnAt(-1), -1);

        widths.SetWidth(10, 100); // 92 wider
        widths.SetWidth(5, 0);    // 8 narrower, and takes no room
        QCOMPARE(widths.Width(10), 100);
        QCOMPARE(widths.Width(11), 8);
        // Columns 0..4 take 5 * 8 = 40 px. Column 5 is now zero wide, so column 6 starts at 40 as
        // well.
        QCOMPARE(widths.Position(5), std::int64_t{40});
        QCOMPARE(widths.Position(6), std::int64_t{40});
        // Eleven 8 px columns, less column 5's 8, plus column 10's extra 92: 172.
        QCOMPARE(widths.Position(11), std::int64_t{11 * 8 - 8 + 92});
        // Column 4 covers pixels 32..39, so 39 lands in it.
        QCOMPARE(widths.ColumnAt(40), 6); // the zero-width column is passed over
        QCOMPARE(widths.ColumnAt(39), 4);
        // Column 10 covers [Position(10), Position(10) + 100); the first pixel past it belongs to
        // column 11.
        QCOMPARE(widths.ColumnAt(widths.Position(10) + 99), 10);
        QCOMPARE(widths.ColumnAt(widths.Position(10) + 100), 11);
        QCOMPARE(widths.Total(), std::int64_t{160'000'000 + 92 - 8});

        // Runs: 0..4 at 8, 5 at 0, 6..9 at 8, 10 at 100, 11.. at 8.
        QCOMPARE(widths.Runs(), std::size_t{5});
        // Back to the shared width: one run again.
        widths.SetWidth(10, 8);
        widths.SetWidth(5, 8);
        QCOMPARE(widths.Total(), std::int64_t{160'000'000});
        QCOMPARE(widths.Runs(), std::size_t{1});
        // Index -1 and index 20 M, one past the last column, are ignored and leave the total
        // unchanged.
        widths.SetWidth(-1, 50);
        widths.SetWidth(20'000'000, 50);
        QCOMPARE(widths.Total(), std::int64_t{160'000'000});

        // Every column fitted in turn, as the width toggle does.
        widths.Reset(1000, 10);
        std::int64_t total = 0;
        for (int c = 0; c < 1000; ++c) {
            // Widths cycle 0..6, so every seventh column is zero wide and runs are one column
            // long.
            widths.SetWidth(c, c % 7);
            total += c % 7;
        }
        QCOMPARE(widths.Total(), total);
        std::int64_t left = 0;
        for (int c = 0; c < 1000; ++c) {
            QCOMPARE(widths.Position(c), left);
            // A zero-width column is never returned by ColumnAt, since the next column starts at
            // the same pixel.
            if (c % 7 != 0)
                QCOMPARE(widths.ColumnAt(left), c);
            left += c % 7;
        }

        // Fitting 2 M columns whose width follows the digits of their number: a run per length.
        widths.Reset(2'000'000, 8);
        // Column c shows the number c + 1, and digits counts its decimal digits: at c = 9 the
        // number is 10 and digits becomes 2.
        for (int c = 0, digits = 1, next = 10; c < 2'000'000; ++c) {
            if (c + 1 == next) {
                ++digits;
                next *= 10;
            }
            widths.SetWidth(c, 6 * digits + 4);
        }
        // The numbers 1..2,000,000 have one to seven digits, giving seven runs.
        QCOMPARE(widths.Runs(), std::size_t{7});
        // Column 99,998 shows 99,999, five digits, so 34 px. Column 99,999 shows 100,000, six
        // digits, so 40 px.
        QCOMPARE(widths.Width(99'998), 6 * 5 + 4);
        QCOMPARE(widths.Width(99'999), 6 * 6 + 4);
        // Three pixels into a 40 px column still hit-test back to that column.
        QCOMPARE(widths.ColumnAt(widths.Position(1'234'567) + 3), 1'234'567);
    }

    void LastRowOfAHugeTableIsReachedAndShown()
    {
        ShownGrid g(Sized(2, 2'000'000));
        // Moves the current index to the last model row, 1,999,999, and scrolls it into view.
        g.grid.GoToLastRow();
        const QModelIndex current = g.grid.currentIndex();
        QCOMPARE(current.row(), 1'999'999);
        const QRect cell = g.grid.visualRect(current);
        QVERIFY(g.grid.viewport()->rect().contains(cell.center()));
        QCOMPARE(g.grid.indexAt(cell.center()), current);
        // The vertical bar counts rows, not pixels: its maximum is the row count less the full
        // rows one page holds.
        QCOMPARE(g.grid.verticalScrollBar()->maximum(), 2'000'000 - g.grid.viewport()->height() / g.grid.RowHeight());
        g.grid.GoToFirstRow();
        QCOMPARE(g.grid.verticalScrollBar()->value(), 0);
    }

    void WideTableScrollsToItsLastColumn()
    {
        ShownGrid g(Sized(5'000'000, 2));
        g.grid.FitColumnWidths();
        QCOMPARE(g.grid.ColumnWidth(4'999'999), 1); // (client - 45) / 5 M, at least one pixel
        // Model row 1 is the second data row, in the last of 5 M columns.
        const QModelIndex last = g.model.index(1, 4'999'999);
        g.grid.scrollTo(last);
        QVERIFY(g.grid.viewport()->rect().intersects(g.grid.visualRect(last)));
        // Hit-testing at the far right maps the cell's top-left corner back to the same index.
        QCOMPARE(g.grid.indexAt(g.grid.visualRect(last).topLeft()), last);
    }

    // The row-number column keeps 45 pixels up to four digits and grows with more, so that no
    // number is cut; the number of a last row that kept it after deletes counts as well.
    void RowNumbersFitTheirDigits_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("lastNumber"); // empty: the rows are numbered 1..rows
        QTest::addColumn<bool>("wider");
        QTest::newRow("nine") << 9 << QString() << false;
        QTest::newRow("four_digits") << 9'999 << QString() << false;
        QTest::newRow("five_digits") << 10'000 << QString() << true;
        QTest::newRow("six_digits") << 204'117 << QString() << true;
        QTest::newRow("seven_digits") << 2'000'000 << QString() << true;
        // Only three rows, but the last row's number cell keeps "101117", six digits, so the
        // column still widens.
        QTest::newRow("kept_after_deletes") << 3 << QStringLiteral("101117") << true;
    }
    void RowNumbersFitTheirDigits()
    {
        QFETCH(int, rows);
        QFETCH(QString, lastNumber);
        QFETCH(bool, wider);
        catalog::CatalogTable table = Sized(2, rows);
        // Column 0 of the last table row is its row-number cell.
        if (!lastNumber.isEmpty())
            table.SetCell(0, rows, lastNumber.toStdString());
        ShownGrid g(std::move(table));
        // Row rows - 1 is the last model row, whose number is the widest here.
        const QString shown = g.model.headerData(rows - 1, Qt::Vertical).toString();
        // Numbers of selected rows are drawn bold, so the width has to fit the bold text, plus the
        // header margin on each side.
        QFont bold = g.grid.RowNumbers()->font();
        bold.setBold(true);
        const int needed =
            QFontMetrics(bold).horizontalAdvance(shown) + 2 * g.grid.style()->pixelMetric(QStyle::PM_HeaderMargin);
        QCOMPARE(g.grid.RowNumbers()->width(), g.grid.RowNumberColumnWidth());
        QVERIFY2(g.grid.RowNumberColumnWidth() >= needed, qPrintable(shown));
        QCOMPARE(g.grid.RowNumberColumnWidth() > app::CatalogGrid::RowNumberWidth, wider);
        // The data columns are spread over what the row numbers leave.
        g.grid.FitColumnWidths();
        // With two data columns, each gets half the viewport left beside the row numbers, rounded
        // down.
        QCOMPARE(g.grid.ColumnWidth(1), g.grid.viewport()->width() / 2);
    }

    void RowNumbersAndHeaderSelectWholeLines()
    {
        ShownGrid g(Sized(4, 30));
        // Click on model row 2, then shift-click model row 4. SelectedRows and SelectedColumns
        // report table numbering, one above model indices, and whole rows span columns 1..4.
        QTest::mouseClick(g.grid.RowNumbers(), Qt::LeftButton, {}, g.RowNumberPoint(2));
        QTest::mouseClick(g.grid.RowNumbers(), Qt::LeftButton, Qt::ShiftModifier, g.RowNumberPoint(4));
        QCOMPARE(g.grid.SelectedRows(), (std::vector<int>{3, 4, 5}));
        QCOMPARE(g.grid.SelectedColumns(), (std::vector<int>{1, 2, 3, 4}));
        // Ctrl adds model row 8 (reported as 9) without clearing the earlier rows.
        QTest::mouseClick(g.grid.RowNumbers(), Qt::LeftButton, Qt::ControlModifier, g.RowNumberPoint(8));
        QCOMPARE(g.grid.SelectedRows(), (std::vector<int>{3, 4, 5, 9}));

        // A plain header click replaces the row selection with the whole of model column 1, all 30
        // rows.
        QTest::mouseClick(g.grid.ColumnHeader(), Qt::LeftButton, {}, g.HeaderPoint(1));
        QCOMPARE(g.grid.SelectedColumns(), std::vector<int>{2});
        QCOMPARE(g.grid.SelectedRows().size(), std::size_t{30});

        // Dragging over the cells selects the block between press and release.
        const QPoint from = g.grid.visualRect(g.model.index(1, 0)).center();
        const QPoint to = g.grid.visualRect(g.model.index(3, 2)).center();
        QTest::mousePress(g.grid.viewport(), Qt::LeftButton, {}, from);
        // A move event carrying the held left button is built and sent straight to the viewport.
        QMouseEvent move(QEvent::MouseMove, to, g.grid.viewport()->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(g.grid.viewport(), &move);
        QTest::mouseRelease(g.grid.viewport(), Qt::LeftButton, {}, to);
        // Press on model (1, 0) and release on (3, 2) give model rows 1..3 and columns 0..2,
        // reported one higher.
        QCOMPARE(g.grid.SelectedRows(), (std::vector<int>{2, 3, 4}));
        QCOMPARE(g.grid.SelectedColumns(), (std::vector<int>{1, 2, 3}));
    }

    void RowNumbersOfSelectedRowsAreBold()
    {
        ShownGrid g(Sized(3, 10));
        QWidget* numbers = g.grid.RowNumbers();
        // Grabs the strip of the row-number widget that covers one row.
        const auto rowImage = [&](int row) {
            const QRect rect(0, g.grid.RowViewportPosition(row), numbers->width(), g.grid.RowHeight());
            return numbers->grab(rect).toImage();
        };
        const QImage plain3 = rowImage(3);
        const QImage plain5 = rowImage(5);
        // Selecting one cell of model row 3 changes only that row's number; row 5 stays as it was.
        g.grid.selectionModel()->select(g.model.index(3, 1), QItemSelectionModel::ClearAndSelect);
        QVERIFY(rowImage(3) != plain3);
        QCOMPARE(rowImage(5), plain5);
        g.grid.SetFlatHeaders(true);
        const QImage flatBold3 = rowImage(3);
        g.grid.selectionModel()->clearSelection();
        // With flat headers on, clearing the selection still changes row 3, so the bold marking
        // also works in flat mode.
        QVERIFY(rowImage(3) != flatBold3);
        g.grid.SetFlatHeaders(false);
        // Back to normal headers with nothing selected, the row looks as it did at first.
        QCOMPARE(rowImage(3), plain3);
    }

    void HeaderEdgeResizesAndFitsAColumn()
    {
        catalog::CatalogTable table = Sized(3, 5);
        // Table cell (2, 4) is model column 1, row 3: 60 W characters.
        table.SetCell(2, 4, std::string(60, 'W'));
        ShownGrid g(std::move(table));
        g.grid.FitColumnWidths();
        const int before = g.grid.ColumnWidth(0);
        QWidget* header = g.grid.ColumnHeader();
        // The right edge of column 0, in header coordinates, where a drag resizes.
        const int edge = g.grid.ColumnViewportPosition(0) + before;
        const int y = header->height() / 2;
        QTest::mousePress(header, Qt::LeftButton, {}, QPoint(edge, y));
        QMouseEvent drag(QEvent::MouseMove, QPoint(edge + 40, y), header->mapToGlobal(QPoint(edge + 40, y)),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(header, &drag);
        QTest::mouseRelease(header, Qt::LeftButton, {}, QPoint(edge + 40, y));
        // The column grows by exactly the 40 px dragged, and the next column moves right by the
        // same amount.
        QCOMPARE(g.grid.ColumnWidth(0), before + 40);
        QCOMPARE(g.grid.ColumnViewportPosition(1), before + 40);
        QVERIFY(g.grid.selectionModel()->selection().isEmpty()); // a resize selects nothing

        // A double click on the second column's edge fits it to its long text.
        const int secondEdge = g.grid.ColumnViewportPosition(1) + g.grid.ColumnWidth(1);
        QTest::mouseDClick(header, Qt::LeftButton, {}, QPoint(secondEdge, y));
        // The double-clicked column fits its widest text: more than 60 W in the grid's font.
        QVERIFY(g.grid.ColumnWidth(1) > g.grid.fontMetrics().horizontalAdvance(QString(60, QLatin1Char('W'))));
    }

    void KeysMoveAndExtendTheSelection()
    {
        ShownGrid g(Sized(3, 200));
        g.grid.setFocus();
        g.grid.setCurrentIndex(g.model.index(0, 0));
        // PageDown moves by the number of full rows in the viewport.
        QTest::keyClick(&g.grid, Qt::Key_PageDown);
        const int page = g.grid.viewport()->height() / g.grid.RowHeight();
        QCOMPARE(g.grid.currentIndex().row(), page);
        // Shift+Down and Shift+Right extend from (page, 0) to (page + 1, 1), reported one higher.
        QTest::keyClick(&g.grid, Qt::Key_Down, Qt::ShiftModifier);
        QTest::keyClick(&g.grid, Qt::Key_Right, Qt::ShiftModifier);
        QCOMPARE(g.grid.SelectedRows(), (std::vector<int>{page + 1, page + 2}));
        QCOMPARE(g.grid.SelectedColumns(), (std::vector<int>{1, 2}));
        QVERIFY(g.grid.viewport()->rect().contains(g.grid.visualRect(g.grid.currentIndex()).center()));
        // End jumps to the last row and keeps the current column, 1.
        QTest::keyClick(&g.grid, Qt::Key_End);
        QCOMPARE(g.grid.currentIndex(), g.model.index(199, 1));
    }

    void ScreenReadersSeeATableOfCells()
    {
        ShownGrid g(Sized(3, 40));
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(&g.grid);
        QVERIFY(iface != nullptr);
        QCOMPARE(iface->role(), QAccessible::Table);
        QAccessibleTableInterface* table = iface->tableInterface();
        QVERIFY(table != nullptr);
        // The header row and the row-number column are not counted: 40 rows, 3 columns.
        QCOMPARE(table->rowCount(), 40);
        QCOMPARE(table->columnCount(), 3);
        QCOMPARE(table->columnDescription(1), QStringLiteral("2"));
        QCOMPARE(table->rowDescription(0), QStringLiteral("1"));
        // Model (2, 1) is table cell c2r3.
        QAccessibleInterface* cell = table->cellAt(2, 1);
        QVERIFY(cell != nullptr);
        QCOMPARE(cell->text(QAccessible::Name), QStringLiteral("c2r3"));
        QCOMPARE(cell->role(), QAccessible::Cell);
        // Child index is row * columnCount + column = 2 * 3 + 1 = 7.
        QCOMPARE(iface->indexOfChild(cell), 2 * 3 + 1);
        QCOMPARE(iface->child(2 * 3 + 1), cell);
        // Selecting model row 5 selects whole row 6 in the grid's numbering: three cells.
        QVERIFY(table->selectRow(5));
        QVERIFY(table->isRowSelected(5));
        QCOMPARE(g.grid.SelectedRows(), std::vector<int>{6});
        QCOMPARE(table->selectedCellCount(), 3);
        // A new table makes the cells answer afresh.
        g.model.SetTable(Sized(1, 4));
        QCOMPARE(table->rowCount(), 4);
        QCOMPARE(table->columnCount(), 1);
        QVERIFY(table->cellAt(2, 1) == nullptr);
        QVERIFY(table->cellAt(4, 0) == nullptr);
        QCOMPARE(table->cellAt(2, 0)->text(QAccessible::Name), QStringLiteral("c1r3"));
    }
};

// QTEST_MAIN supplies main(), which creates the application and runs each private slot as a test.
// The moc include that follows is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(GridViewTest)
#include "test_app_gridview.moc"
