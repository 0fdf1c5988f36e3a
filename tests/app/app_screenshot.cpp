// Saves a picture of the main window with catalogues loaded, for looking at the layout:
//   app_screenshot OUT.png [--master FILE] [--slave FILE] [--master-sheet N] [--page N] [--size WxH]
// Not a test; run it under Xvfb or the offscreen platform.

#include "AppTestSupport.h"
#include "catalogue/CatalogLoader.h"
#include "catalogue/CatalogPanel.h"

#include <QApplication>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QStringList args = QApplication::arguments();
    if (args.size() < 2) {
        std::fputs("usage: app_screenshot OUT.png [--master FILE] [--slave FILE] [--master-sheet N] [--page N] "
                   "[--size WxH]\n",
                   stderr);
        return 1;
    }
    orvantis::apptest::FormFixture f;
    TMainForm& form = *f.Form;
    form.show();
    (void)QTest::qWaitForWindowExposed(&form);
    for (qsizetype i = 2; i + 1 < args.size(); i += 2) {
        const QString& option = args[i];
        const QString& value = args[i + 1];
        if (option == QStringLiteral("--master"))
            orvantis::apptest::Loader(form).LoadCatalogFile(orvantis::apptest::MasterPanel(form), value);
        else if (option == QStringLiteral("--slave"))
            orvantis::apptest::Loader(form).LoadCatalogFile(orvantis::apptest::SlavePanel(form), value);
        else if (option == QStringLiteral("--master-sheet"))
            orvantis::apptest::MasterPanel(form).Tabs()->setCurrentIndex(value.toInt());
        else if (option == QStringLiteral("--page"))
            form.findChild<QTabWidget*>(QStringLiteral("pc_1"))->setCurrentIndex(value.toInt());
        else if (option == QStringLiteral("--size"))
            form.resize(value.section(QLatin1Char('x'), 0, 0).toInt(), value.section(QLatin1Char('x'), 1, 1).toInt());
    }
    QTest::qWait(200);
    for (const auto& shown : f.Dialogs->Messages)
        std::fprintf(stderr, "message: %s\n", qPrintable(shown.Text));
    return form.grab().save(args[1]) ? 0 : 2;
}
