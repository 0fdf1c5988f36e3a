// The table model over CatalogTable: the header row and the row-number column become the view's
// headers, cells convert from Windows-1251 on demand, colours and comments reach their roles, and
// the model stays consistent through resets (QAbstractItemModelTester).

#include "core/catalog/CatalogTable.h"
#include "core/text/Cp1251.h"
#include "grid/CatalogGrid.h"
#include "grid/CatalogTableModel.h"

#include <QAbstractItemModelTester>
#include <QColor>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

using namespace orvantis;
using namespace orvantis::text::literals;

namespace {

// A loaded catalogue of 3 data rows and 2 data columns with a comment and a coloured row.
catalog::CatalogTable SmallCatalogue()
{
    catalog::CatalogTable table;
    table.SetColCount(3);
    table.SetRowCount(4);
    table.SetCell(1, 1, "Artist");
    table.SetCell(2, 1, "Album");
    table.SetCell(1, 2, "Кино"_w);
    table.SetCell(2, 2, "Группа крови"_w);
    table.SetCell(1, 3, "ABBA");
    table.SetCell(2, 3, "Gold\r\nHits");
    catalog::NumberHeaderAndRows(table);
    table.SetComment(2, 2, "Примечание"_w);
    table.SetRowColour(3, 0xFFCC00);
    return table;
}

} // namespace

class ModelTest : public QObject
{
    Q_OBJECT
  private slots:
    void PassesTheModelTesterThroughResets()
    {
        app::CatalogTableModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.SetTable(SmallCatalogue());
        model.Edit([](catalog::CatalogTable& table) {
            table.SetColCount(6);
            table.SetRowCount(40);
            catalog::NumberHeaderAndRows(table);
        });
        model.Edit([](catalog::CatalogTable& table) { catalog::ClearGrid(table); });
        catalog::CatalogTable oneRow; // an empty .csv leaves a single row
        oneRow.SetRowCount(1);
        model.SetTable(std::move(oneRow));
        QCOMPARE(model.rowCount(), 0);
    }

    void MapsTableCellsToModelCellsAndHeaders()
    {
        app::CatalogTableModel model;
        model.SetTable(SmallCatalogue());
        QCOMPARE(model.rowCount(), 3);
        QCOMPARE(model.columnCount(), 2);
        QCOMPARE(model.index(1, 0).data().toString(), QStringLiteral("Кино"));
        QCOMPARE(model.index(1, 1).data().toString(), QStringLiteral("Группа крови"));
        QCOMPARE(model.index(2, 1).data().toString(), QStringLiteral("Gold\r\nHits"));
        QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("1"));
        QCOMPARE(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("2"));
        QCOMPARE(model.headerData(2, Qt::Vertical).toString(), QStringLiteral("3"));
        QVERIFY(!model.headerData(3, Qt::Vertical).isValid());
    }

    void ShowsCommentsAndColours()
    {
        app::CatalogTableModel model;
        model.SetTable(SmallCatalogue());
        QCOMPARE(model.index(1, 1).data(Qt::ToolTipRole).toString(), QStringLiteral("Примечание"));
        QCOMPARE(model.index(1, 1).data(app::CatalogTableModel::CommentRole).toString(), QStringLiteral("Примечание"));
        QVERIFY(!model.index(1, 0).data(Qt::ToolTipRole).isValid());
        QCOMPARE(model.index(2, 0).data(Qt::BackgroundRole).value<QColor>(), QColor(0xFF, 0xCC, 0x00));
        QVERIFY(!model.index(0, 0).data(Qt::BackgroundRole).isValid());
    }

    void OneResetPerBulkChange()
    {
        app::CatalogTableModel model;
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);
        model.Edit([](catalog::CatalogTable& table) {
            table.SetColCount(21);
            table.SetRowCount(5000);
            for (int r = 1; r < 5000; ++r)
                for (int c = 1; c < 21; ++c)
                    table.SetCell(c, r, "x");
        });
        QCOMPARE(resets.count(), 1);
        QCOMPARE(changes.count(), 0);
    }

    void EditCopiesOnlyATableSomeoneElseHolds()
    {
        app::CatalogTableModel model;
        model.SetTable(SmallCatalogue());
        const catalog::CatalogTable* before = &model.Table();

        // Nobody else holds it: edited in place.
        model.Edit([](catalog::CatalogTable& table) { table.SetCell(1, 1, "Performer"); });
        QCOMPARE(&model.Table(), before);

        // A run's snapshot keeps what it saw; the model gets its own copy with the change.
        const std::shared_ptr<const catalog::CatalogTable> snapshot = model.Shared();
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        model.Edit([](catalog::CatalogTable& table) {
            table.SetCell(1, 1, "Artist");
            table.SetRowCount(2);
        });
        QCOMPARE(resets.count(), 1);
        QVERIFY(&model.Table() != snapshot.get());
        QCOMPARE(snapshot->Cell(1, 1), std::string("Performer"));
        QCOMPARE(snapshot->RowCount(), 4);
        QCOMPARE(model.Table().Cell(1, 1), std::string("Artist"));
        QCOMPARE(model.Table().RowCount(), 2);

        // A new table never overwrites the one a run holds.
        const std::shared_ptr<const catalog::CatalogTable> second = model.Shared();
        model.SetTable(catalog::CatalogTable{});
        QCOMPARE(second->RowCount(), 2);
        QCOMPARE(second->Cell(1, 1), std::string("Artist"));
    }

    void GridSpreadsColumnsEvenlyBesideA45PixelRowColumn()
    {
        app::CatalogTableModel model;
        model.SetTable(SmallCatalogue());
        app::CatalogGrid grid;
        grid.SetCatalogModel(&model);
        grid.resize(500, 300);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        grid.SetColumnWidth(0, 300); // widened by hand
        grid.FitColumnWidths();
        const int client = grid.viewport()->width() + app::CatalogGrid::RowNumberWidth;
        const int expected = (client - 45) / 2;
        QCOMPARE(grid.RowNumbers()->width(), 45);
        QCOMPARE(grid.ColumnWidth(0), expected);
        QCOMPARE(grid.ColumnWidth(1), expected);

        // From a table that needs the vertical scroll bar to one that does not: the columns fill the
        // whole width again once the bar has gone.
        catalog::CatalogTable tall = SmallCatalogue();
        tall.SetRowCount(200);
        model.SetTable(std::move(tall));
        grid.FitColumnWidths();
        QTRY_VERIFY(grid.verticalScrollBar()->isVisible());
        model.SetTable(SmallCatalogue());
        grid.FitColumnWidths();
        QTRY_VERIFY(!grid.verticalScrollBar()->isVisible());
        QCOMPARE(grid.ColumnWidth(0), grid.viewport()->width() / 2);
    }

    void SelectsAWholeColumn()
    {
        app::CatalogTableModel model;
        model.SetTable(SmallCatalogue());
        app::CatalogGrid grid;
        grid.SetCatalogModel(&model);
        grid.SelectWholeColumn(2);
        const QModelIndexList selected = grid.selectionModel()->selectedIndexes();
        QCOMPARE(selected.size(), 3);
        for (const QModelIndex& index : selected)
            QCOMPARE(index.column(), 1);
        grid.SelectWholeColumn(3); // beyond the table: selection left alone
        QCOMPARE(grid.selectionModel()->selectedIndexes().size(), 3);
    }
};

QTEST_MAIN(ModelTest)
#include "test_app_model.moc"
