// Shows the main window in one state of the grid commands and keeps it open, for screenshots
// under Xvfb (import -window root) and for looking at it through the accessibility bus:
//   app_grid_scenes SCENE MASTER.csv SLAVE.csv [SECONDS]
// SCENE: search (Master's search panel with a highlighted find), menu (the context menu over the
// Master table), sorted (a result sorted by two columns), testpage (the test page after a test),
// about (the About window). Not a test.

#include "AppTestSupport.h"
#include "catalogue/CatalogLoader.h"
#include "catalogue/CatalogPanel.h"
#include "core/catalog/CatalogTable.h"
#include "grid/CatalogGrid.h"
#include "grid/CatalogTableModel.h"
#include "grid/GridCommands.h"
#include "grid/GridPane.h"
#include "window/TAboutForm.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <cstdio>

using namespace orvantis;

namespace {

// The Slave table as a search would leave it in the result: its rows plus a "Reason" column.
catalog::CatalogTable ResultFrom(const catalog::CatalogTable& slave)
{
    catalog::CatalogTable result = slave;
    result.SetColCount(slave.ColCount() + 1);
    for (int c = 1; c < slave.ColCount(); ++c)
        result.SetCell(c, 0, slave.Cell(c, 1));
    result.SetCell(slave.ColCount(), 0, "Reason");
    for (int r = 2; r < result.RowCount(); r += 3)
        result.SetCell(slave.ColCount(), r, "Unknown Bitrate");
    return result;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Orvantis")); // how the accessibility tools find it
    const QStringList args = QApplication::arguments();
    if (args.size() < 4) {
        std::fputs("usage: app_grid_scenes SCENE MASTER.csv SLAVE.csv [SECONDS]\n", stderr);
        return 1;
    }
    const QString scene = args[1];
    apptest::FormFixture f;
    TMainForm& form = *f.Form;
    form.resize(1000, 700);
    form.show();
    (void)QTest::qWaitForWindowExposed(&form);
    apptest::Loader(form).LoadCatalogFile(apptest::MasterPanel(form), args[2]);
    apptest::Loader(form).LoadCatalogFile(apptest::SlavePanel(form), args[3]);
    auto* pages = form.findChild<QTabWidget*>(QStringLiteral("pc_1"));
    app::CatalogGrid* master = apptest::MasterPanel(form).Grid();

    if (scene == QStringLiteral("search")) {
        master->setFocus();
        apptest::TableCommands(form).ToggleFindPanelOfFocused();
        form.findChild<QCheckBox*>(QStringLiteral("chbMasterHighlight"))->setChecked(true);
        QTest::keyClicks(form.findChild<QLineEdit*>(QStringLiteral("edMasterFind")), QStringLiteral("(198"));
    } else if (scene == QStringLiteral("menu")) {
        const QModelIndex cell = master->model()->index(2, 1);
        master->setCurrentIndex(cell);
        master->setFocus();
        QTimer::singleShot(300, &form, [&] {
            const QPoint at = master->viewport()->mapToGlobal(master->visualRect(cell).center());
            apptest::TableCommands(form).Popup()->popup(at);
        });
    } else if (scene == QStringLiteral("sorted")) {
        pages->setCurrentIndex(2);
        QTest::qWait(100);
        form.ShowResult(ResultFrom(apptest::SlavePanel(form).Model().Table()),
                        apptest::SlavePanel(form).Model().rowCount());
        apptest::ResultFrame(form).Grid()->SortByHeader(3, false);
        apptest::ResultFrame(form).Grid()->SortByHeader(1, true);
    } else if (scene == QStringLiteral("testpage")) {
        pages->setCurrentIndex(1);
        form.findChild<QTabWidget*>(QStringLiteral("pc_2"))->setCurrentIndex(4);
        form.findChild<QLineEdit*>(QStringLiteral("edTestAlb_1"))->setText(QStringLiteral("The Beatles - Abbey Road"));
        form.findChild<QLineEdit*>(QStringLiteral("edTestAlb_2"))
            ->setText(QStringLiteral("Beatles, Abbey Road (Remastered)"));
        form.findChild<QPushButton*>(QStringLiteral("btTest"))->click();
    } else if (scene == QStringLiteral("about")) {
        QTimer::singleShot(300, &form, [&] { apptest::About(form).show(); });
    }
    const int seconds = args.size() > 4 ? args[4].toInt() : 6;
    // exit, not quit: quit would ask about the unsaved result first.
    QTimer::singleShot(seconds * 1000, &app, [] { QCoreApplication::exit(0); });
    return QApplication::exec();
}
