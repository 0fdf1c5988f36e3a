// Cut texts: every label, button, switch, selector, tab and group title of every page and window
// shows its whole text at the window's starting size, and number fields keep their height. Run
// once as is and once with large fonts (LAYOUT_FONT_SCALE, see CMakeLists.txt), both in Russian
// and in English (LAYOUT_LANGUAGE=en). The window maximises.

#include "AppTestSupport.h"
#include "catalogue/CatalogLoader.h"
#include "catalogue/CatalogPanel.h"
#include "core/search/Search.h"
#include "platform/Translations.h"
#include "search/TStatusForm.h"
#include "window/TAboutForm.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyleOptionComboBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTextDocument>
#include <QToolButton>
#include <functional>

using namespace orvantis;
using apptest::FormFixture;

namespace {

QString Example(const char* name)
{
    return QStringLiteral(ORVANTIS_EXAMPLES_DIR "/") + QLatin1String(name);
}

QString NameOf(const QWidget* widget)
{
    QString name = widget->objectName();
    for (const QWidget* up = widget->parentWidget(); name.isEmpty() && up != nullptr; up = up->parentWidget())
        if (!up->objectName().isEmpty())
            name = QStringLiteral("(in %1)").arg(up->objectName());
    return QStringLiteral("%1 %2").arg(QLatin1String(widget->metaObject()->className()), name);
}

// The width a line of text takes (the widest line of several).
int TextWidth(const QFontMetrics& metrics, const QString& text)
{
    int widest = 0;
    for (const QString& line : text.split(QLatin1Char('\n')))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    return widest;
}

// What is cut in widget; empty when nothing is.
QString CutText(QWidget* widget)
{
    const auto cut = [widget](const QString& text, int needed, int has) {
        return needed <= has
                   ? QString()
                   : QStringLiteral("%1 \"%2\": needs %3 px, has %4").arg(NameOf(widget), text).arg(needed).arg(has);
    };
    if (auto* label = qobject_cast<QLabel*>(widget)) {
        const QString text = label->text();
        if (text.isEmpty() || label->sizePolicy().horizontalPolicy() == QSizePolicy::Ignored)
            return {};
        if (label->wordWrap() || Qt::mightBeRichText(text))
            return cut(text, label->heightForWidth(label->width()), label->height());
        const int frame = label->width() - label->contentsRect().width();
        return cut(text, TextWidth(label->fontMetrics(), text) + frame + 2 * label->margin(), label->width());
    }
    if (auto* box = qobject_cast<QComboBox*>(widget)) {
        // As the combo box measures itself: the text and what the style puts around it.
        QStyleOptionComboBox option;
        option.initFrom(box);
        option.editable = box->isEditable();
        const QSize text(box->fontMetrics().horizontalAdvance(box->currentText()), box->fontMetrics().height());
        const QSize needed = box->style()->sizeFromContents(QStyle::CT_ComboBox, &option, text, box);
        return cut(box->currentText(), needed.width(), box->width());
    }
    if (auto* tool = qobject_cast<QToolButton*>(widget)) {
        if (tool->toolButtonStyle() == Qt::ToolButtonIconOnly || tool->text().isEmpty())
            return {};
        return cut(tool->text(), tool->sizeHint().width(), tool->width());
    }
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        if (button->text().isEmpty())
            return {};
        const QString wide = cut(button->text(), button->sizeHint().width(), button->width());
        return wide.isEmpty() ? cut(button->text(), button->sizeHint().height(), button->height()) : wide;
    }
    if (auto* bar = qobject_cast<QTabBar*>(widget)) {
        for (int i = 0; i < bar->count(); ++i) {
            // The tab's own margins as the style draws them on both sides of the text.
            const int margins = 2 * bar->style()->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, bar) / 2;
            const QString tab =
                cut(bar->tabText(i), TextWidth(bar->fontMetrics(), bar->tabText(i)) + margins, bar->tabRect(i).width());
            if (!tab.isEmpty())
                return tab;
        }
        return {};
    }
    if (auto* group = qobject_cast<QGroupBox*>(widget)) {
        if (group->title().isEmpty())
            return {};
        return cut(group->title(), group->minimumSizeHint().width(), group->width());
    }
    if (auto* spin = qobject_cast<QAbstractSpinBox*>(widget))
        return cut(spin->text(), spin->minimumSizeHint().height(), spin->height());
    return {};
}

// Every cut text among the visible controls of window.
QStringList CutTexts(QWidget* window)
{
    QApplication::processEvents();
    QStringList found;
    for (QWidget* widget : window->findChildren<QWidget*>())
        if (widget->isVisible()) {
            const QString text = CutText(widget);
            if (!text.isEmpty())
                found << text;
        }
    return found;
}

void ShowPage(TMainForm& form, const char* page, const char* subPage = nullptr)
{
    auto* pages = form.findChild<QTabWidget*>(QStringLiteral("pc_1"));
    pages->setCurrentWidget(form.findChild<QWidget*>(QLatin1String(page)));
    if (subPage != nullptr) {
        auto* subPages = form.findChild<QTabWidget*>(QStringLiteral("pc_2"));
        for (int i = 0; i < subPages->count(); ++i)
            if (subPages->widget(i)->objectName() == QLatin1String(subPage) ||
                subPages->widget(i)->findChild<QWidget*>(QLatin1String(subPage)) != nullptr)
                subPages->setCurrentIndex(i);
    }
}

} // namespace

class LayoutTest : public QObject
{
    Q_OBJECT
  private slots:
    // LAYOUT_FONT_SCALE=1.5: every text half as large again, as a desktop with large fonts has it.
    void initTestCase()
    {
        const double scale = qEnvironmentVariable("LAYOUT_FONT_SCALE", QStringLiteral("1")).toDouble();
        QVERIFY(scale >= 1.0);
        QFont font = QApplication::font();
        font.setPointSizeF(font.pointSizeF() * scale);
        QApplication::setFont(font);
        if (qEnvironmentVariable("LAYOUT_LANGUAGE") == QStringLiteral("en"))
            QVERIFY(app::InstallTranslations(*QCoreApplication::instance(), settings::Language::English));
    }

    // The main window's pages and sub-pages at the starting size, with both sample catalogues.
    void NoTextIsCutOnAnyPage_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("subPage"); // the settings sub-page; empty: none
        QTest::newRow("catalogues") << "tsCatalogs"
                                    << "";
        QTest::newRow("settings_differences") << "tsSettings"
                                              << "tsDiff";
        QTest::newRow("settings_duplicates") << "tsSettings"
                                             << "tsDup";
        QTest::newRow("settings_artist_search") << "tsSettings"
                                                << "tsSearchArt";
        QTest::newRow("settings_misc") << "tsSettings"
                                       << "tsMisc";
        QTest::newRow("settings_test") << "tsSettings"
                                       << "tsTest";
        QTest::newRow("result") << "tsRezult"
                                << "";
    }
    void NoTextIsCutOnAnyPage()
    {
        QFETCH(QString, page);
        QFETCH(QString, subPage);
        FormFixture f;
        TMainForm& form = *f.Form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        apptest::Loader(form).LoadCatalogFile(apptest::MasterPanel(form), Example("master.csv"));
        apptest::Loader(form).LoadCatalogFile(apptest::SlavePanel(form), Example("slave.csv"));
        ShowPage(form, qPrintable(page), subPage.isEmpty() ? nullptr : qPrintable(subPage));
        if (!subPage.isEmpty())
            QVERIFY(form.findChild<QWidget*>(subPage) != nullptr && form.findChild<QWidget*>(subPage)->isVisible());
        const QStringList cut = CutTexts(&form);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
    }

    // The About window and the progress window, as a run shows it.
    void NoTextIsCutInTheSmallWindows_data()
    {
        QTest::addColumn<QString>("window");
        QTest::newRow("about") << "about";
        QTest::newRow("progress") << "progress";
    }
    void NoTextIsCutInTheSmallWindows()
    {
        QFETCH(QString, window);
        FormFixture f;
        f.Form->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.Form.get()));
        QWidget* shown = nullptr;
        TStatusForm progress(f.Form.get());
        if (window == QStringLiteral("about")) {
            shown = &apptest::About(*f.Form);
            shown->show();
        } else {
            search::RunProgress state;
            state.Operation = search::SearchMode::PresentInMaster;
            state.Step = search::RunStep::Pass;
            state.Pass = 2;
            state.MasterPath = "/home/user/master.csv";
            state.SlavePath = "/home/user/slave.csv";
            state.Percent = 75;
            state.Counter = 20001;
            progress.ShowProgress(state);
            shown = &progress;
        }
        QVERIFY(QTest::qWaitForWindowExposed(shown));
        const QStringList cut = CutTexts(shown);
        shown->hide();
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
    }

    // Maximised, the window takes the screen's whole work area, also on a screen larger than
    // the one the window was laid out for; it starts at 703 x 579 unless its controls need more.
    void TheWindowMaximisesAndStartsSmall()
    {
        FormFixture f;
        QCOMPARE(f.Form->size(), f.Form->minimumSize());
        QVERIFY(f.Form->width() >= 703 && f.Form->height() >= 579);
        QVERIFY(f.Form->minimumSize().expandedTo(f.Form->minimumSizeHint()) == f.Form->minimumSize());
        f.Form->resize(1400, 900);
        QCOMPARE(f.Form->size(), QSize(1400, 900));
        f.Form->showMaximized();
        QVERIFY(QTest::qWaitForWindowExposed(f.Form.get()));
        QTRY_COMPARE(f.Form->frameGeometry().size(), f.Form->screen()->availableGeometry().size());
    }
};

QTEST_MAIN(LayoutTest)
#include "test_app_layout.moc"
