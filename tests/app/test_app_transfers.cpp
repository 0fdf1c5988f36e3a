// Filling a side without the open dialog: files dropped onto a table (first file only, shortcuts
// and symbolic links followed, bad drops refused with a message and no change to the table), the
// own catalogue, and copying the result into a side.

#include "AppTestSupport.h"
#include "catalogue/CatalogLoader.h"
#include "catalogue/CatalogPanel.h"
#include "core/catalog/CatalogTable.h"
#include "grid/CatalogGrid.h"
#include "grid/CatalogTableModel.h"
#include "grid/StatusPanels.h"
#include "support/ShellLinkBuilder.h"

#include <QAbstractItemModelTester>
#include <QCheckBox>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QLineEdit>
#include <QMimeData>
#include <QSpinBox>
#include <QTabBar>
#include <QTest>
#include <QToolButton>
#include <QUrl>

using namespace orvantis;
using apptest::FormFixture;
using orvantis::testing::BuildShortcut;
using orvantis::testing::ShortcutSpec;

namespace {

// Three lines in all, the header and two albums. After a load the side's first status field reads
// "3", and model row 1 starts with "Kino", so the header is the model's row 0.
const std::string_view Catalogue = "Artist;Album\r\nKino;Gruppa krovi\r\nABBA;Gold\r\n";
// Two lines, so a side holding it shows "2" in its first status field. That is how the tests tell
// it from Catalogue after a drop.
const std::string_view Other = "Artist;Album\r\nQueen;Innuendo\r\n";

// Shortcut specs take wide paths (Relative is given u"" literals), so a Qt path is turned into
// UTF-16 before it is stored in a shortcut.
std::u16string Utf16(const QString& text)
{
    return text.toStdU16String();
}

// Drags paths over the table's viewport and drops them, as the file manager does. False when the
// table refused the drag.
bool Drop(app::CatalogGrid* grid, const QStringList& paths)
{
    // The events hold only a pointer to this data, so it must stay alive until both have been
    // sent. Being local to the function covers that.
    QMimeData data;
    QList<QUrl> urls;
    for (const QString& path : paths)
        urls.append(QUrl::fromLocalFile(path));
    data.setUrls(urls);
    // The enter and the drop use the same point inside the viewport, so both reach the grid's
    // viewport itself.
    const QPoint at(10, 10);
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(grid->viewport(), &enter);
    // A refused enter means no drop is sent at all. The table cannot change, and the caller gets
    // false, as with the empty list in DropsOfSymbolicLinksAndNonFiles.
    if (!enter.isAccepted())
        return false;
    // The drop event takes a QPointF where the enter event took a QPoint, hence the conversion of
    // the same point.
    QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(grid->viewport(), &drop);
    QCoreApplication::processEvents(); // the drop is handled once the drag has finished
    return true;
}

// Cell (0,0) of the model is the header's first cell, "Artist" for both catalogues. It is the
// quickest sign of whether the side holds a catalogue with the header row kept.
QString FirstCell(app::CatalogPanel& side)
{
    return side.Model().index(0, 0).data().toString();
}

} // namespace

class TransfersTest : public QObject
{
    Q_OBJECT
  private slots:
    // ---- Drag and drop ----

    void DroppingLoadsOnlyTheFirstFile()
    {
        FormFixture f;
        // The tester watches the slave model for the whole test and reports through QtTest any
        // model contract the load breaks, such as rows reported but not inserted.
        QAbstractItemModelTester tester(&apptest::SlavePanel(*f.Form).Model(),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        const QString first = f.Path(QStringLiteral("first.csv"));
        apptest::WriteFile(first, Catalogue);
        apptest::WriteFile(f.Path(QStringLiteral("second.csv")), Other);
        apptest::WriteFile(f.Path(QStringLiteral("third.csv")), Other);
        app::CatalogPanel& slave = apptest::SlavePanel(*f.Form);
        // The three paths are dropped in this order. Only the first is expected to load, and the
        // other two are real catalogues, so skipping them is a choice and not a failure.
        QVERIFY(Drop(slave.Grid(), {first, f.Path(QStringLiteral("second.csv")), f.Path(QStringLiteral("third.csv"))}));
        QCOMPARE(slave.FilePath(), first);
        // "3" is the line count of Catalogue. Had second.csv or third.csv loaded after it, the
        // field would read "2".
        QCOMPARE(slave.Bar()->Text(0), QStringLiteral("3"));
        QCOMPARE(slave.Model().index(1, 0).data().toString(), QStringLiteral("Kino"));
        // The extra files are passed over without any message.
        QVERIFY(f.Dialogs->Messages.empty());
    }

    void DroppedShortcutsLoadTheirTargets()
    {
        FormFixture f;
        app::CatalogPanel& master = apptest::MasterPanel(*f.Form);
        const QString target = f.Path(QStringLiteral("Lists/cat.csv"));
        QDir(f.Folder.path()).mkpath(QStringLiteral("Lists"));
        apptest::WriteFile(target, Catalogue);

        // A shortcut made here points at the file itself.
        const QString direct = f.Path(QStringLiteral("direct.LNK"));
        // The spec carries both a narrow local path that names nothing here and a wide path naming
        // the target. The side ends up with the target, so the wide path is the one followed.
        apptest::WriteFile(direct, BuildShortcut(ShortcutSpec().Local("C:\\x").LocalW(Utf16(target))));
        QVERIFY(Drop(master.Grid(), {direct}));
        QCOMPARE(master.FilePath(), target);
        // The status bar's second field shows the file actually loaded, not the shortcut that led
        // to it.
        QCOMPARE(master.Bar()->Text(1), target);

        // A shortcut made on Windows is followed by its relative path; a chain of two as well.
        apptest::WriteFile(f.Path(QStringLiteral("Other.csv")), Other);
        const QString windows = f.Path(QStringLiteral("win.lnk"));
        // The local path names a D: drive file that is not reachable here. Only the relative path,
        // read against the shortcut's own folder, can reach Other.csv.
        apptest::WriteFile(windows, BuildShortcut(ShortcutSpec().Local("D:\\Other.csv").Relative(u"Other.csv")));
        const QString chain = f.Path(QStringLiteral("chain.lnk"));
        // chain.lnk has only a relative path, and it leads to win.lnk. One drop therefore resolves
        // two shortcuts in turn.
        apptest::WriteFile(chain, BuildShortcut(ShortcutSpec().Relative(u"win.lnk")));
        QVERIFY(Drop(master.Grid(), {chain}));
        QCOMPARE(master.FilePath(), f.Path(QStringLiteral("Other.csv")));
        // "Artist" in the first cell and "2" in the count confirm that Other's two lines replaced
        // Catalogue's three.
        QCOMPARE(FirstCell(master), QStringLiteral("Artist"));
        QCOMPARE(master.Bar()->Text(0), QStringLiteral("2"));
        QVERIFY(f.Dialogs->Messages.empty());
    }

    void BadDropsLeaveTheTableAndSayWhy_data()
    {
        QTest::addColumn<QString>("dropped"); // name in the program folder, made by the test
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("path"); // the side's path afterwards; "*" = the dropped path
        const QString notFound = QStringLiteral("Slave-файл не найден!");
        QTest::newRow("folder") << "folder" << notFound << "*";
        // When a shortcut's target cannot be found, the side keeps the unreachable local path
        // stored in the shortcut, not the shortcut's own path.
        QTest::newRow("missing_windows_target") << "missing.lnk" << notFound << "D:\\cat.xls";
        // An unreadable shortcut, like the cycle below, leaves the side's path empty.
        QTest::newRow("damaged_shortcut") << "damaged.lnk" << notFound << "";
        QTest::newRow("cycle_of_shortcuts") << "cycle.lnk" << notFound << "";
        QTest::newRow("broken_symbolic_link") << "broken-link.csv" << notFound << "*";
        QTest::newRow("cyclic_symbolic_link") << "loop.csv" << notFound << "*";
        // Only this row's message carries a "*". The test replaces it with the dropped path, so
        // the message ends with the file's full path.
        QTest::newRow("not_a_catalogue") << "notes.txt"
                                         << QStringLiteral("Файл не является каталогом (XLS, XLSX, CSV):\n") +
                                                QStringLiteral("*")
                                         << "*";
    }
    // Each data row builds every fixture file, loads a good catalogue and then drops one file. The
    // table's state after the drop can then be compared with the loaded file.
    void BadDropsLeaveTheTableAndSayWhy()
    {
        QFETCH(QString, dropped);
        QFETCH(QString, message);
        QFETCH(QString, path);
        FormFixture f;
        const QString folder = f.Folder.path();
        QDir(folder).mkpath(QStringLiteral("folder"));
        // This shortcut carries only a local path, with no relative path to fall back on.
        apptest::WriteFile(f.Path(QStringLiteral("missing.lnk")), BuildShortcut(ShortcutSpec().Local("D:\\cat.xls")));
        // The length 15 is given because the literal holds zero bytes; a string_view made from the
        // literal alone would stop at the first zero.
        apptest::WriteFile(f.Path(QStringLiteral("damaged.lnk")), std::string_view("L\0\0\0 not really", 15));
        // cycle.lnk and cycle2.lnk point at each other, so following them never reaches a file.
        apptest::WriteFile(f.Path(QStringLiteral("cycle.lnk")), BuildShortcut(ShortcutSpec().Relative(u"cycle2.lnk")));
        apptest::WriteFile(f.Path(QStringLiteral("cycle2.lnk")), BuildShortcut(ShortcutSpec().Relative(u"cycle.lnk")));
        // QFile::link takes the target first. broken-link.csv points at gone.csv, which is never
        // written.
        QFile::link(f.Path(QStringLiteral("gone.csv")), f.Path(QStringLiteral("broken-link.csv")));
        // loop.csv is made a link to itself.
        QFile::link(f.Path(QStringLiteral("loop.csv")), f.Path(QStringLiteral("loop.csv")));
        apptest::WriteFile(f.Path(QStringLiteral("notes.txt")), "not a catalogue");

        app::CatalogPanel& slave = apptest::SlavePanel(*f.Form);
        const QString loaded = f.Path(QStringLiteral("loaded.csv"));
        apptest::WriteFile(loaded, Catalogue);
        // A good catalogue is loaded first, so the checks below can show that a refused drop keeps
        // it.
        QVERIFY(apptest::Loader(*f.Form).LoadCatalogFile(slave, loaded));
        const QString droppedPath = f.Path(dropped);
        // The drag itself is accepted. Each refusal happens at the drop, with a message.
        QVERIFY(Drop(slave.Grid(), {droppedPath}));

        // Exactly one message is shown, with "*" replaced by the dropped path.
        QCOMPARE(f.Dialogs->MessageTexts(), QStringList{QString(message).replace(QStringLiteral("*"), droppedPath)});
        // The side's path is updated to what was dropped or resolved even though the table still
        // shows the loaded file.
        QCOMPARE(slave.FilePath(), path == QStringLiteral("*") ? droppedPath : path);
        // The table, its status bar and tabs are the loaded file's still.
        QCOMPARE(slave.Bar()->Text(1), loaded);
        QCOMPARE(slave.Bar()->Text(0), QStringLiteral("3"));
        QCOMPARE(slave.Model().index(1, 0).data().toString(), QStringLiteral("Kino"));
    }

    void DropsOfSymbolicLinksAndNonFiles()
    {
        FormFixture f;
        app::CatalogPanel& master = apptest::MasterPanel(*f.Form);
        const QString target = f.Path(QStringLiteral("cat.csv"));
        apptest::WriteFile(target, Catalogue);
        // The link's name has no extension, yet the side ends up with the target's path and
        // content.
        const QString link = f.Path(QStringLiteral("my catalogue"));
        QVERIFY(QFile::link(target, link));
        QVERIFY(Drop(master.Grid(), {link}));
        QCOMPARE(master.FilePath(), target);
        QCOMPARE(master.Bar()->Text(0), QStringLiteral("3"));

        // A drag of text, or of a web address, is refused.
        QMimeData text;
        // Plain text with no URLs must be refused at drag enter.
        text.setText(QStringLiteral("Kino"));
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(master.Grid()->viewport(), &enter);
        QVERIFY(!enter.isAccepted());
        // An empty URL list is refused as well, so Drop returns false before any drop event is
        // sent.
        QVERIFY(!Drop(master.Grid(), {}));
    }

    // ---- Own catalogue ----

    void ChoosingTheOwnCatalogue()
    {
        FormFixture f;
        auto* field = f.Form->findChild<QLineEdit*>(QStringLiteral("edPathMyCat"));
        auto* choose = f.Form->findChild<QToolButton*>(QStringLiteral("btPathMyCat"));
        const QString chosen = f.Path(QStringLiteral("Mine.CSV"));
        // The answers are used one per click, in order. The first, with an upper-case extension,
        // is taken; the .txt is refused; the empty string is a cancel.
        f.Dialogs->OpenAnswers = {chosen, f.Path(QStringLiteral("list.txt")), QString()};
        QTest::mouseClick(choose, Qt::LeftButton);
        QCOMPARE(field->text(), chosen);
        QCOMPARE(f.Dialogs->OpenRequests.at(0).Title, QStringLiteral("Выбор \"своего каталога\""));
        QCOMPARE(f.Dialogs->OpenRequests.at(0).Filter, QStringLiteral("XLS, XLSX, CSV - files (*.xls *.xlsx *.csv)"));
        // The chosen file does not exist: the dialog starts in the folder above the program's.
        QCOMPARE(f.Dialogs->OpenRequests.at(0).Folder, QFileInfo(f.Folder.path()).absolutePath());
        QTest::mouseClick(choose, Qt::LeftButton); // a .txt is not taken
        QTest::mouseClick(choose, Qt::LeftButton); // cancelled
        // Neither the refused .txt nor the cancel changed the field, which still holds the first
        // choice.
        QCOMPARE(field->text(), chosen);

        apptest::WriteFile(chosen, Catalogue);
        f.Dialogs->OpenAnswers = {QString()};
        QTest::mouseClick(choose, Qt::LeftButton);
        // Now that the chosen file exists, the dialog opens in that file's own folder instead of
        // the folder above.
        QCOMPARE(f.Dialogs->OpenRequests.back().Folder, f.Folder.path());
    }

    void LoadingTheOwnCatalogue()
    {
        FormFixture f;
        auto* field = f.Form->findChild<QLineEdit*>(QStringLiteral("edPathMyCat"));
        app::CatalogPanel& slave = apptest::SlavePanel(*f.Form);
        auto* load = f.Form->findChild<QToolButton*>(QStringLiteral("btLoadMyCatToSlave"));

        // A path to a file that does not exist gives the message checked below.
        field->setText(f.Path(QStringLiteral("missing.csv")));
        QTest::mouseClick(load, Qt::LeftButton);
        QCOMPARE(f.Dialogs->MessageTexts(),
                 QStringList{QStringLiteral("Не могу загрузить в Slave \"свой каталог\"!\n"
                                            "Проверьте наличие файла и правильность указанного в настройках пути")});

        // A failed load leaves the side's path alone.
        const QString earlier = f.Path(QStringLiteral("earlier.csv"));
        apptest::WriteFile(earlier, Other);
        QVERIFY(apptest::Loader(*f.Form).LoadCatalogFile(slave, earlier));
        const QString broken = f.Path(QStringLiteral("broken.xls"));
        // The file has the .xls extension but is not a workbook, so the load fails and a second
        // message is shown.
        apptest::WriteFile(broken, "not a workbook");
        field->setText(broken);
        QTest::mouseClick(load, Qt::LeftButton);
        QCOMPARE(slave.FilePath(), earlier);
        // The count is two: the message for the missing file and the one for the broken workbook.
        QCOMPARE(f.Dialogs->Messages.size(), std::size_t{2});

        // Another extension is ignored without a word.
        const QString text = f.Path(QStringLiteral("mine.txt"));
        apptest::WriteFile(text, Catalogue);
        field->setText(text);
        QTest::mouseClick(load, Qt::LeftButton);
        QCOMPARE(slave.FilePath(), earlier);
        // The .txt added no message, so the count is still two.
        QCOMPARE(f.Dialogs->Messages.size(), std::size_t{2});

        const QString mine = f.Path(QStringLiteral("mine.csv"));
        apptest::WriteFile(mine, Catalogue);
        field->setText(mine);
        QTest::mouseClick(load, Qt::LeftButton);
        QCOMPARE(slave.FilePath(), mine);
        QCOMPARE(slave.Bar()->Text(1), mine);
        QCOMPARE(slave.Bar()->Text(0), QStringLiteral("3"));
    }

    // ---- Copying the result back ----

    void CopyingTheResultIntoASide()
    {
        FormFixture f;
        // The form is shown so that mouse clicks on the tab bar and the key presses further down
        // reach real widgets.
        f.Form->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.Form.get()));
        app::CatalogPanel& master = apptest::MasterPanel(*f.Form);
        QAbstractItemModelTester tester(&master.Model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        auto* copy = f.Form->findChild<QToolButton*>(QStringLiteral("btCopyToMaster"));

        // While the result is empty, the click only shows a message and asks no question.
        QTest::mouseClick(copy, Qt::LeftButton);
        QCOMPARE(f.Dialogs->MessageTexts(), QStringList{QStringLiteral("Результат пуст!")});
        QVERIFY(f.Dialogs->Questions.empty());

        catalog::CatalogTable result;
        result.SetColCount(4);
        result.SetRowCount(3);
        result.SetRowTexts(0, {"", "Artist", "Album", "Reason"});
        result.SetRowTexts(1, {"7", "Kino", "Gruppa krovi", "Unknown Bitrate"});
        result.SetRowTexts(2, {"12", "ABBA", "Gold", ""});
        result.SetComment(2, 1, "note");
        result.SetRowColour(2, 0x00FFCC);
        f.Form->ShowResult(result, 2);

        const QString loaded = f.Path(QStringLiteral("cat.csv"));
        apptest::WriteFile(loaded, Catalogue);
        QVERIFY(apptest::Loader(*f.Form).LoadCatalogFile(master, loaded));
        // The answers are used in order. The first click is declined and must leave the loaded
        // catalogue and its path; the second is accepted.
        f.Dialogs->QuestionAnswers = {QMessageBox::No, QMessageBox::Yes};
        QTest::mouseClick(copy, Qt::LeftButton);
        QCOMPARE(f.Dialogs->Questions.at(0),
                 (std::pair{QStringLiteral("Запрос"), QStringLiteral("Копировать из Результата в Master?")}));
        QCOMPARE(master.FilePath(), loaded);

        master.Grid()->ToggleColumnWidths(); // on: the copy keeps it on, with fitted columns
        QTest::mouseClick(copy, Qt::LeftButton);
        const catalog::CatalogTable& copied = master.Model().Table();
        QCOMPARE(copied.RowTexts(0), result.RowTexts(0));
        QCOMPARE(copied.RowTexts(2), result.RowTexts(2));
        QCOMPARE(copied.Comment(2, 1), std::string_view("note"));
        // The colour set for row 2 is read back at column 3, the last one, so the copy keeps the
        // row's colour across the row.
        QCOMPARE(copied.CellColour(3, 2), catalog::Colour{0x00FFCC});
        // After the copy the side has a single tab named Result and no file path.
        QCOMPARE(master.Tabs()->count(), 1);
        QCOMPARE(master.Tabs()->tabText(0), QStringLiteral("Result"));
        QCOMPARE(master.FilePath(), QString());
        QCOMPARE(master.Bar()->Text(1), QStringLiteral("Result"));
        // This is "2" though the table has three rows. In OneRowResultCountsAsContent the same
        // field reads "1" for a two-row table, so in both tests it matches the second ShowResult
        // argument.
        QCOMPARE(master.Bar()->Text(0), QStringLiteral("2"));
        QVERIFY(master.Grid()->ColumnsFitted());
        // The structure change ran: the column numbers range over the copied columns.
        QCOMPARE(f.Form->findChild<QSpinBox*>(QStringLiteral("seMasterArt"))->maximum(), 3);

        // The copy has no file behind it: a click on its one tab says so and keeps the table.
        const int messages = f.Dialogs->MessageTexts().size();
        QTabBar* tabs = master.Tabs();
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(0).center());
        QCOMPARE(f.Dialogs->MessageTexts().size(), messages + 1);
        QCOMPARE(f.Dialogs->MessageTexts().back(), QStringLiteral("Master-файл не найден!"));
        QCOMPARE(master.Model().Table().RowTexts(2), result.RowTexts(2));

        // Ctrl+Z on the side brings back the catalogue the copy replaced; Ctrl+Shift+Z the copy.
        master.Grid()->setFocus();
        // The grid needs focus for the shortcut to act. After the undo the side again has the
        // catalogue loaded before the copy.
        QTest::keyClick(master.Grid(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(master.Model().Table().CellText(1, 2), std::string("Kino"));
        QCOMPARE(master.Model().Table().RowCount(), 4);
        // Redo restores the copy, checked by its row 2 matching the result's.
        QTest::keyClick(master.Grid(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(master.Model().Table().RowTexts(2), result.RowTexts(2));
    }

    // A result of a header and a single row is not treated as empty: the question is asked and the
    // one row is copied.
    void OneRowResultCountsAsContent()
    {
        FormFixture f;
        catalog::CatalogTable result;
        result.SetColCount(3);
        result.SetRowCount(2);
        result.SetRowTexts(0, {"", "Artist", "Reason"});
        result.SetRowTexts(1, {"4", "Kino", ""});
        f.Form->ShowResult(result, 1);
        f.Dialogs->QuestionAnswers = {QMessageBox::Yes};
        // The copy targets the slave side, with a single Yes queued for its question.
        QTest::mouseClick(f.Form->findChild<QToolButton*>(QStringLiteral("btCopyToSlave")), Qt::LeftButton);
        QCOMPARE(f.Dialogs->Questions.at(0).second, QStringLiteral("Копировать из Результата в Slave?"));
        QCOMPARE(apptest::SlavePanel(*f.Form).Bar()->Text(0), QStringLiteral("1"));
        QCOMPARE(apptest::SlavePanel(*f.Form).Model().index(0, 0).data().toString(), QStringLiteral("Kino"));
    }
};

// QTEST_MAIN provides main, which creates the application object and runs each private slot. The
// .moc include is needed because a Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TransfersTest)
#include "test_app_transfers.moc"
