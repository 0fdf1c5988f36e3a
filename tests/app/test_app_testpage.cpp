// The test page (two values, their code lines, "Тест!" and its three results, values copied from
// a table) and the About window (texts, links, the messenger number on the clipboard, placement).

#include "AppTestSupport.h"
#include "catalogue/CatalogPanel.h"
#include "core/catalog/CatalogTable.h"
#include "core/text/Cp1251.h"
#include "grid/CatalogGrid.h"
#include "grid/CatalogTableModel.h"
#include "window/TAboutForm.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDesktopServices>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QUrl>

using namespace orvantis;
using namespace orvantis::text::literals;
using apptest::FormFixture;

namespace {

// Looks a child widget up by object name. Q_ASSERT checks the result only in debug builds, and a
// release build returns nullptr on a wrong name.
template <typename T> T* Find(TMainForm& form, const char* name)
{
    T* widget = form.findChild<T*>(QLatin1String(name));
    Q_ASSERT(widget != nullptr);
    return widget;
}

QString Text(TMainForm& form, const char* label)
{
    return Find<QLabel>(form, label)->text();
}

// Both values and the ignore-list switch are set before the click, because the results are
// computed when the Test button is pressed.
void RunTest(TMainForm& form, const QString& first, const QString& second, bool ignore)
{
    Find<QLineEdit>(form, "edTestAlb_1")->setText(first);
    Find<QLineEdit>(form, "edTestAlb_2")->setText(second);
    Find<QCheckBox>(form, "cbTest_IgnoreValues")->setChecked(ignore);
    QTest::mouseClick(Find<QPushButton>(form, "btTest"), Qt::LeftButton);
}

} // namespace

class TestPageTest : public QObject
{
    Q_OBJECT
  public slots:
    // QDesktopServices::setUrlHandler calls its handler by method name, so this must be a slot. It
    // records each URL in click order in m_urls.
    void UrlOpened(const QUrl& url) { m_urls.append(url); }

  private slots:
    // Before any run, the first result label ends with a space and the third has no "%" part.
    // After a run the format changes, as TestGivesTheThreeResults expects.
    void StartsWithTheDesignTexts()
    {
        FormFixture f;
        QCOMPARE(Text(*f.Form, "lbCode_1"), QStringLiteral("Code: "));
        QCOMPARE(Text(*f.Form, "lbResult_1"), QStringLiteral("Совпадение [1], % - 0 "));
        QCOMPARE(Text(*f.Form, "lbResult_2"), QStringLiteral("Совпадение [2], % - 0"));
        QCOMPARE(Text(*f.Form, "lbResult_3"), QStringLiteral("Вхождение [3] - не найдено"));
        QCOMPARE(Find<QPushButton>(*f.Form, "btTest")->text(), QStringLiteral("Тест!"));
    }

    // The three expected results are the first and second percentage measures and the "contained"
    // verdict. For example, "The Beatles" against "Beatles" scores 100 on both measures because
    // the leading article is dropped.
    void TestGivesTheThreeResults_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<bool>("ignore");
        QTest::addColumn<QString>("gestalt");
        QTest::addColumn<QString>("run");
        QTest::addColumn<QString>("contained");
        const QString no = QStringLiteral("не найдено");
        const QString yes = QStringLiteral("Найдено!");
        QTest::newRow("both_empty") << QString() << QString() << true << "0"
                                    << "0" << no;
        QTest::newRow("only_blanks_and_punctuation") << QStringLiteral(" ,.! ") << QStringLiteral("Kino") << true << "0"
                                                     << "0" << no;
        QTest::newRow("article_dropped") << QStringLiteral("The Beatles") << QStringLiteral("Beatles") << true << "100"
                                         << "100" << yes;
        QTest::newRow("yo_transliterated_before_unified")
            << QStringLiteral("Ёлка") << QStringLiteral("Елка") << true << "67"
            << "60" << no;
        QTest::newRow("yo_in_a_longer_name")
            << QStringLiteral("Алла Пугачёва") << QStringLiteral("Алла Пугачева") << true << "94"
            << "92" << no;
        // The seeded ignore list holds "DELUXE EDITION" in capitals, yet it removes "Deluxe
        // Edition". So "Gold Deluxe Edition" becomes "Gold" and scores 100, while with the switch
        // off the same pair scores 38 and 23.
        QTest::newRow("ignore_list_word_removed")
            << QStringLiteral("Gold Deluxe Edition") << QStringLiteral("Gold") << true << "100"
            << "100" << yes;
        QTest::newRow("ignore_list_word_kept")
            << QStringLiteral("Gold Deluxe Edition") << QStringLiteral("Gold") << false << "38"
            << "23" << yes;
    }
    void TestGivesTheThreeResults()
    {
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(bool, ignore);
        QFETCH(QString, gestalt);
        QFETCH(QString, run);
        QFETCH(QString, contained);
        // The ignore list is written before the form is built, because the form reads it at start.
        FormFixture f([](const QString& folder) {
            apptest::WriteFile(folder + QStringLiteral("/IgnoreStrings.txt"), "DELUXE EDITION\r\n");
        });
        RunTest(*f.Form, first, second, ignore);
        QCOMPARE(Text(*f.Form, "lbResult_1"), QStringLiteral("Совпадение [1], % - ") + gestalt);
        QCOMPARE(Text(*f.Form, "lbResult_2"), QStringLiteral("Совпадение [2], % - ") + run);
        QCOMPARE(Text(*f.Form, "lbResult_3"), QStringLiteral("Вхождение [3], % - ") + contained);
    }

    // The refinements' verdict beside the measures, only when they turn the measures down.
    void RefinedVerdict_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<bool>("refine");
        QTest::addColumn<QString>("verdict");
        // Each verdict that turns the measures down starts with this prefix and names its reason
        // in brackets. Pairs the refinements accept leave the label empty, as do pairs checked
        // with both refinements switched off.
        const QString down = QStringLiteral("С уточнениями: не совпадают (");
        QTest::newRow("other_number") << QStringLiteral("Rust II") << QStringLiteral("Rust III") << true
                                      << down + QStringLiteral("разные номера: 2 <> 3)");
        QTest::newRow("russian_part") << QStringLiteral("Часть 2") << QStringLiteral("Часть третья") << true
                                      << down + QStringLiteral("разные номера: 2 <> 3)");
        QTest::newRow("inside_a_word") << QStringLiteral("Nightshade") << QStringLiteral("Nights") << true
                                       << down + QStringLiteral("вхождение не по границам слов)");
        QTest::newRow("on_word_bounds") << QStringLiteral("Dune of Gold") << QStringLiteral("Dune") << true
                                        << QString();
        QTest::newRow("same_number") << QStringLiteral("Part Two") << QStringLiteral("Pt. 2") << true << QString();
        QTest::newRow("switched_off") << QStringLiteral("Rust II") << QStringLiteral("Rust III") << false << QString();
    }
    void RefinedVerdict()
    {
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(bool, refine);
        QFETCH(QString, verdict);
        FormFixture f; // a first start: every refinement on
        if (!refine) {
            Find<QCheckBox>(*f.Form, "chbRefineNumbers")->setChecked(false);
            Find<QCheckBox>(*f.Form, "chbRefineWordBounds")->setChecked(false);
        }
        RunTest(*f.Form, first, second, false);
        QCOMPARE(Text(*f.Form, "lbRefined"), verdict);
    }

    void CodeLinesShowTheCharacterCodes()
    {
        FormFixture f;
        auto* value = Find<QLineEdit>(*f.Form, "edTestAlb_1");
        // The code line shows one decimal code per character. The Latin K gives 75 and the three
        // Cyrillic letters give codes above 127.
        value->setText(QStringLiteral("Kино")); // a Latin K
        QCOMPARE(Text(*f.Form, "lbCode_1"), QStringLiteral("Code: #75#232#237#238"));
        // Moving the mouse over a selection shows only its codes; without one nothing changes.
        const auto moveOver = [value] {
            QMouseEvent move(QEvent::MouseMove, QPointF(4, 4), value->mapToGlobal(QPointF(4, 4)), Qt::NoButton,
                             Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(value, &move);
        };
        // The selection covers the second and third characters, so hovering shows only their two
        // codes.
        value->setSelection(1, 2);
        moveOver();
        QCOMPARE(Text(*f.Form, "lbCode_1"), QStringLiteral("Code: #232#237"));
        // With no selection, hovering leaves the label as it was, still showing the last
        // selection's codes.
        value->deselect();
        moveOver();
        QCOMPARE(Text(*f.Form, "lbCode_1"), QStringLiteral("Code: #232#237"));
        // The test shows the codes of the whole texts again.
        QTest::mouseClick(Find<QPushButton>(*f.Form, "btTest"), Qt::LeftButton);
        QCOMPARE(Text(*f.Form, "lbCode_1"), QStringLiteral("Code: #75#232#237#238"));
        // The second value is empty, so its code line is just the prefix.
        QCOMPARE(Text(*f.Form, "lbCode_2"), QStringLiteral("Code: "));
    }

    void ValuesCopiedFromTheFocusedTable()
    {
        FormFixture f;
        f.Form->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.Form.get()));
        // Model row 0 and column 0 show table row 1 and column 1, since the copy of the model's
        // first two cells gives "Кино\tGold". The table's row 0 and its first column of numbers
        // are not shown as cells.
        catalog::CatalogTable table;
        table.SetColCount(3);
        table.SetRowCount(3);
        table.SetRowTexts(1, {"1", "Кино"_w.data(), "Gold"});
        table.SetRowTexts(2, {"2", "ABBA", "Hits"});
        apptest::MasterPanel(*f.Form).Model().SetTable(table);
        app::CatalogGrid* grid = apptest::MasterPanel(*f.Form).Grid();
        // The copy actions take their cells from the focused table, so focus must be in the grid
        // before they are triggered. QTRY waits for the focus event to arrive.
        grid->setFocus();
        QTRY_VERIFY(grid->hasFocus());
        const QAbstractItemModel* model = grid->model();
        grid->selectionModel()->select(QItemSelection(model->index(0, 0), model->index(0, 1)),
                                       QItemSelectionModel::ClearAndSelect);
        Find<QAction>(*f.Form, "Copy2Test1")->trigger();
        // Cells of one row are joined by a tab and rows by CRLF, as the second copy shows. Copying
        // does not refresh the code line, which stays at its empty prefix.
        QCOMPARE(Find<QLineEdit>(*f.Form, "edTestAlb_1")->text(), QStringLiteral("Кино\tGold"));
        QCOMPARE(Text(*f.Form, "lbCode_1"), QStringLiteral("Code: "));

        grid->selectionModel()->select(QItemSelection(model->index(0, 1), model->index(1, 1)),
                                       QItemSelectionModel::ClearAndSelect);
        Find<QAction>(*f.Form, "Copy2Test2")->trigger();
        QCOMPARE(Find<QLineEdit>(*f.Form, "edTestAlb_2")->text(), QStringLiteral("Gold\r\nHits"));
        // Line breaks are no punctuation: they stay in the form, so "GoldHits" is not contained.
        Find<QLineEdit>(*f.Form, "edTestAlb_1")->setText(QStringLiteral("GoldHits"));
        QTest::mouseClick(Find<QPushButton>(*f.Form, "btTest"), Qt::LeftButton);
        QCOMPARE(Text(*f.Form, "lbResult_3"), QStringLiteral("Вхождение [3], % - не найдено"));
    }

    // ---- About window ----

    void AboutShowsItsTextsAndOpensItsLinks()
    {
        FormFixture f;
        TAboutForm& about = apptest::About(*f.Form);
        QCOMPARE(about.windowTitle(), QStringLiteral("О программе"));
        // The About window has a fixed size of 401 by 119. The credits label is checked only for
        // the two year strings it must contain.
        QCOMPARE(about.size(), QSize(401, 119));
        QCOMPARE(about.findChild<QLabel*>(QStringLiteral("L1"))->text(), QStringLiteral("Kelvatra: Orvantis v.2.3b "));
        QCOMPARE(about.findChild<QLabel*>(QStringLiteral("L2"))->text(),
                 QStringLiteral("Программа для сравнения музыкальных каталогов"));
        const QString credits = about.findChild<QLabel*>(QStringLiteral("L5"))->text();
        QVERIFY(credits.contains(QStringLiteral("2005")) && credits.contains(QStringLiteral("2007")));

        // While these handlers are set, https and mailto links go to UrlOpened instead of the
        // desktop. Unsetting them right after the clicks keeps later tests on the platform's own
        // behaviour.
        QDesktopServices::setUrlHandler(QStringLiteral("https"), this, "UrlOpened");
        QDesktopServices::setUrlHandler(QStringLiteral("mailto"), this, "UrlOpened");
        m_urls.clear();
        QTest::mouseClick(about.findChild<QPushButton*>(QStringLiteral("L3")), Qt::LeftButton);
        QTest::mouseClick(about.findChild<QPushButton*>(QStringLiteral("L4")), Qt::LeftButton);
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
        QDesktopServices::unsetUrlHandler(QStringLiteral("mailto"));
        QCOMPARE(m_urls.size(), 2);
        QVERIFY(m_urls[0].toString().endsWith(QStringLiteral("/download.html")));
        QCOMPARE(m_urls[1].scheme(), QStringLiteral("mailto"));
        QVERIFY(m_urls[1].toString().endsWith(QStringLiteral("?Subject=Orvantis_v.2.3b")));
    }

    // Without a launcher on the desktop (the offscreen platform has none) a link says why it does
    // not open, and names what to install.
    void ALinkWithoutALauncherSaysSo()
    {
        FormFixture f;
        TAboutForm& about = apptest::About(*f.Form);
        // With no handler and no launcher, each click produces one warning that names the link, in
        // click order.
        QTest::mouseClick(about.findChild<QPushButton*>(QStringLiteral("L3")), Qt::LeftButton);
        QTest::mouseClick(about.findChild<QPushButton*>(QStringLiteral("L4")), Qt::LeftButton);
        const QStringList shown = f.Dialogs->MessageTexts();
        QCOMPARE(shown.size(), 2);
        QVERIFY(shown[0].contains(QStringLiteral("/download.html")));
        QVERIFY(shown[1].contains(QStringLiteral("mailto:")));
        for (const QString& text : shown)
            QVERIFY(text.contains(QStringLiteral("xdg-utils")));
        QCOMPARE(f.Dialogs->Messages[0].Kind, app::MessageKind::Warning);
    }

    void MessengerNumberGoesToTheClipboardUnlessItIsBusy()
    {
        FormFixture f;
        TAboutForm& about = apptest::About(*f.Form);
        auto* icq = about.findChild<QPushButton*>(QStringLiteral("L6"));
        // Clearing first means a non-empty clipboard afterwards proves the click wrote it. The
        // number copied is the one shown as the button's tooltip.
        QApplication::clipboard()->clear();
        QTest::mouseClick(icq, Qt::LeftButton);
        QVERIFY(!QApplication::clipboard()->text().isEmpty());
        QCOMPARE(QApplication::clipboard()->text(), icq->toolTip());
        QCOMPARE(f.Dialogs->MessageTexts(), QStringList{QStringLiteral("Номер ICQ скопирован в буфер обмена...")});

        // When the clipboard writer fails, the confirmation message is not repeated, so the count
        // stays at the first click's single message.
        about.SetClipboardWriter([](const QString&) { return false; }); // another program holds it
        QTest::mouseClick(icq, Qt::LeftButton);
        QCOMPARE(f.Dialogs->Messages.size(), std::size_t{1});
    }

    void AboutIsCentredOverTheMainWindowEachTime()
    {
        FormFixture f;
        TMainForm& form = *f.Form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        TAboutForm& about = apptest::About(form);
        // The main window is moved to two places so the centring is checked against where the
        // window actually is each time About opens.
        for (const QPoint at : {QPoint(40, 30), QPoint(300, 200)}) {
            form.move(at);
            // Moving a top-level window is asynchronous, so the position is waited for before
            // About opens.
            QTRY_COMPARE(form.pos(), at);
            QPoint shownAt;
            // About opens modally, so the click returns only after it is closed. A zero-delay
            // timer runs inside its event loop, records its position and accepts it. The timer is
            // scheduled anew on each pass.
            QTimer::singleShot(0, &about, [&] {
                shownAt = about.pos();
                about.accept();
            });
            QTest::mouseClick(Find<QToolButton>(form, "btInfo"), Qt::LeftButton);
            const QRect area = form.frameGeometry();
            const QSize own = about.frameGeometry().size();
            // The centre is integer arithmetic on frame geometries. For example, a frame at left
            // 40 and 600 wide with About 400 wide gives x = 40 + 300 - 200 = 140.
            QCOMPARE(shownAt, QPoint(area.left() + area.width() / 2 - own.width() / 2,
                                     area.top() + area.height() / 2 - own.height() / 2));
        }
    }

  private:
    QList<QUrl> m_urls;
};

QTEST_MAIN(TestPageTest)
#include "test_app_testpage.moc"
