// The main window around the search: the keyboard table and its focus rules, the sum of the
// selected result cells, the side panels, the bitrate controls by operation, the look and hint
// switches, the calculator, files from the command line, Qt's Russian texts and the names that
// screen readers find.

#include "AppTestSupport.h"
#include "catalogue/CatalogLoader.h"
#include "catalogue/CatalogPanel.h"
#include "core/settings/Settings.h"
#include "core/text/Cp1251.h"
#include "grid/CatalogGrid.h"
#include "grid/CatalogTableModel.h"
#include "grid/StatusPanels.h"
#include "platform/Translations.h"
#include "settings/SettingBinding.h"
#include "settings/SettingsModel.h"
#include "window/CollapsibleSplitter.h"
#include "window/HelpCommand.h"
#include "window/Shortcuts.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSpinBox>
#include <QSplitterHandle>
#include <QStyle>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

using namespace orvantis;
using namespace orvantis::text::literals;
using apptest::FormFixture;

namespace {

// Joins the examples folder, fixed at build time through ORVANTIS_EXAMPLES_DIR, with a file name;
// the macro and the "/" literal join into one string literal.
QString Example(const char* name)
{
    return QStringLiteral(ORVANTIS_EXAMPLES_DIR "/") + QLatin1String(name);
}

// Looks a widget up among all the form's descendants by object name and casts it to T, which is
// QWidget unless given. A wrong name or type gives null and a warning that names it, so the log
// shows which name failed before a test dereferences the null pointer.
template <typename T = QWidget> T* Find(TMainForm& form, const QString& name)
{
    T* widget = form.findChild<T*>(name);
    if (widget == nullptr)
        qWarning("no widget %s", qPrintable(name));
    return widget;
}

// Shows the form and waits until its window is active, so key clicks and focus changes reach it;
// QVERIFY here returns from this helper only, while the failure is still recorded for the running
// test.
void ShowAndActivate(TMainForm& form)
{
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
}

// Brings the page holding widget to the front and gives it the focus.
void FocusOn(TMainForm& form, QWidget* widget)
{
    // pc_1 is the outer page control. The page that contains the widget is made current, then the
    // focus is set; QTRY_COMPARE polls until the application's focus widget really is that widget,
    // since the focus can arrive after the page switch is processed. A widget on no page leaves
    // the current page as it was.
    auto* pages = Find<QTabWidget>(form, QStringLiteral("pc_1"));
    for (int i = 0; i < pages->count(); ++i)
        if (pages->widget(i)->isAncestorOf(widget))
            pages->setCurrentIndex(i);
    widget->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), widget);
}

// A result column of numbers and words in rows 1...
catalog::CatalogTable ResultOf(const std::vector<std::string>& cells)
{
    // The table gets three columns and one more row than there are cells; the cells go into column
    // 1 of rows 1 to n, leaving row 0, and NumberHeaderAndRows is applied last. For {"a", "b"}:
    // three rows, "a" at column 1 row 1, "b" at column 1 row 2. SetCell and CellText take the
    // column first, then the row.
    catalog::CatalogTable table;
    table.SetColCount(3);
    table.SetRowCount(static_cast<int>(cells.size()) + 1);
    for (std::size_t i = 0; i < cells.size(); ++i)
        table.SetCell(1, static_cast<int>(i) + 1, cells[i]);
    catalog::NumberHeaderAndRows(table);
    return table;
}

// An empty ignore list file: not a first start, so the lists and their entry fields start empty.
void NoIgnoreList(const QString& folder)
{
    apptest::WriteFile(folder + QStringLiteral("/IgnoreStrings.txt"), "");
}

} // namespace

// QTest runs each private slot as a test; a slot ending in _data fills a table, and the slot of
// the same name without the suffix runs once per row, reading the columns with QFETCH. Each test
// builds its own FormFixture, whose Dialogs object records the messages, questions and open
// requests the form makes, so nothing carries from one test to the next.
class WindowTest : public QObject
{
    Q_OBJECT
  private slots:
    // Ctrl whatever Shift and Alt, and the Russian layout's letters on the same keys.
    void CtrlKeysActWhateverShiftAltAndLayout_data()
    {
        // Columns: the object name of the widget to focus, the key code, the modifiers as an int,
        // the one message expected (empty for none) and the title of the one open dialog expected
        // (empty for none).
        QTest::addColumn<QString>("focus");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("dialog");
        const QString empty = QStringLiteral("Результат - пуст! Сохранение не требуется.");
        // Modifiers are kept as plain ints so that combinations fit the int column; the test casts
        // them back to Qt::KeyboardModifiers.
        const int ctrl = Qt::ControlModifier;
        QTest::newRow("ctrl_s_saves") << "cbMode" << int(Qt::Key_S) << ctrl << empty << "";
        QTest::newRow("ctrl_shift_s_saves")
            << "cbMode" << int(Qt::Key_S) << int(ctrl | Qt::ShiftModifier) << empty << "";
        QTest::newRow("ctrl_alt_s_saves") << "cbMode" << int(Qt::Key_S) << int(ctrl | Qt::AltModifier) << empty << "";
        // A Cyrillic key code rather than a Qt::Key; the test sends it with its text, and the row
        // expects the same save message as Ctrl+S.
        QTest::newRow("ctrl_cyrillic_yeru_saves") << "cbMode" << 0x042B << ctrl << empty << "";
        QTest::newRow("s_alone_does_nothing") << "cbMode" << int(Qt::Key_S) << 0 << ""
                                              << "";
        // Ctrl+O acts by the focused table: nothing in the result table, and an open dialog titled
        // for the Master or Slave file in those tables.
        QTest::newRow("ctrl_o_in_result_does_nothing") << "RezultGrid" << int(Qt::Key_O) << ctrl << ""
                                                       << "";
        QTest::newRow("ctrl_o_in_master") << "MasterGrid" << int(Qt::Key_O) << ctrl << ""
                                          << "Открыть Master - файл";
        QTest::newRow("ctrl_cyrillic_shcha_in_slave") << "SlaveGrid" << 0x0429 << ctrl << ""
                                                      << "Открыть Slave - файл";
        // Ctrl+E in the Master table with no file loaded gives a message, while the same keys in a
        // text field do nothing.
        QTest::newRow("ctrl_e_in_master_without_file")
            << "MasterGrid" << int(Qt::Key_E) << ctrl << "Master-файл не найден!"
            << "";
        QTest::newRow("ctrl_e_in_a_text_field") << "edAlbTypes" << int(Qt::Key_E) << ctrl << ""
                                                << "";
        // F5 works from a text field too; with no Master file loaded, the search stops at its
        // first check with one message.
        QTest::newRow("f5_checks_the_tables") << "edAlbTypes" << int(Qt::Key_F5) << 0 << "Master - файл не загружен!"
                                              << "";
    }
    void CtrlKeysActWhateverShiftAltAndLayout()
    {
        QFETCH(QString, focus);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, message);
        QFETCH(QString, dialog);
        FormFixture f;
        ShowAndActivate(*f.Form);
        // The focus is placed before any key is sent, since rows expect different results for the
        // same key in different widgets.
        FocusOn(*f.Form, Find(*f.Form, focus));
        const auto mods = static_cast<Qt::KeyboardModifiers>(modifiers);
        if (key >= 0x0400 && key < 0x0500) // a Cyrillic letter: QTest needs its text
            QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), static_cast<Qt::Key>(key),
                                QString(QChar(key)), mods);
        else
            QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(key), mods);
        // Compared as whole lists, so a second message, or a message where none is expected, fails
        // the row.
        QCOMPARE(f.Dialogs->MessageTexts(), message.isEmpty() ? QStringList() : QStringList{message});
        QCOMPARE(f.Dialogs->OpenRequests.size(), std::size_t(dialog.isEmpty() ? 0 : 1));
        if (!dialog.isEmpty())
            QCOMPARE(f.Dialogs->OpenRequests[0].Title, dialog);
    }

    void EnterAddsFromTheEntryFieldsAndKeepsTheFocus()
    {
        // An ignore list with one entry makes this a later start, so the ignore list holds LIVE
        // and, by the counts checked below, the artist list starts empty.
        FormFixture f([](const QString& folder) {
            apptest::WriteFile(folder + QStringLiteral("/IgnoreStrings.txt"), "LIVE\r\n");
        });
        ShowAndActivate(*f.Form);
        // Both entry fields go through the same steps: type, Return, check the focus and
        // selection, then the keypad's Enter with the same text.
        for (const char* name : {"edAddSearchArt", "edAlbTypes"}) {
            auto* field = Find<QLineEdit>(*f.Form, QLatin1String(name));
            FocusOn(*f.Form, field);
            field->clear(); // the settings page shows the list's first entry
            QTest::keyClicks(field, QStringLiteral("queen"));
            // Return adds the typed text in capitals to the field's list; the field keeps the
            // focus and its text stays selected, so the next typing replaces it.
            QTest::keyClick(field, Qt::Key_Return);
            QCOMPARE(QApplication::focusWidget(), field);
            QCOMPARE(field->selectedText(), QStringLiteral("QUEEN"));
            QTest::keyClick(field, Qt::Key_Enter); // the keypad's Enter as well: now a duplicate
        }
        // One QUEEN in the artist list; the ignore list holds LIVE and QUEEN. Each field's second
        // add was refused, giving one duplicate message per field, two in all.
        QCOMPARE(Find<QListWidget>(*f.Form, QStringLiteral("lbSearchArt"))->count(), 1);
        QCOMPARE(Find<QListWidget>(*f.Form, QStringLiteral("LB_Ignor"))->count(), 2);
        QCOMPARE(f.Dialogs->MessageTexts(), QStringList(2, QStringLiteral("Такое значение уже имеется в списке!")));
    }

    void DelRemovesListEntriesButOnlyTextInAField()
    {
        // Two entries in each list, so that one Delete leaves one entry to count.
        FormFixture f([](const QString& folder) {
            apptest::WriteFile(folder + QStringLiteral("/Artists.txt"), "ABBA\r\nQUEEN\r\n");
            apptest::WriteFile(folder + QStringLiteral("/IgnoreStrings.txt"), "LIVE\r\nDELUXE\r\n");
        });
        ShowAndActivate(*f.Form);
        auto* words = Find<QLineEdit>(*f.Form, QStringLiteral("edAlbTypes"));
        FocusOn(*f.Form, words);
        words->setText(QStringLiteral("LIVE"));
        words->setCursorPosition(0);
        // With the cursor at 0, Delete removes the character after it, as a line edit does, and
        // the ignore list keeps both entries.
        QTest::keyClick(words, Qt::Key_Delete);
        QCOMPARE(words->text(), QStringLiteral("IVE"));
        QCOMPARE(Find<QListWidget>(*f.Form, QStringLiteral("LB_Ignor"))->count(), 2);

        for (const char* name : {"LB_Ignor", "lbSearchArt"}) {
            auto* list = Find<QListWidget>(*f.Form, QLatin1String(name));
            FocusOn(*f.Form, list);
            // A current row gives Delete an entry to remove.
            list->setCurrentRow(0);
            QTest::keyClick(list, Qt::Key_Delete);
            QCOMPARE(list->count(), 1);
            QTest::keyClick(list, Qt::Key_Delete, Qt::ControlModifier); // Ctrl+Del is not the list's
            QCOMPARE(list->count(), 1);
        }
    }

    void SpaceAndLettersReachTheFocusedControlOnly()
    {
        // NoIgnoreList is the folder setup callback, so the lists and their entry fields start
        // empty.
        FormFixture f(NoIgnoreList);
        ShowAndActivate(*f.Form);
        auto* words = Find<QLineEdit>(*f.Form, QStringLiteral("edAlbTypes"));
        FocusOn(*f.Form, words);
        words->clear();
        // Letters typed into this field come out in capitals, and the space in the middle must
        // reach the field as text rather than act as a window key.
        QTest::keyClicks(words, QStringLiteral("a b"));
        QCOMPARE(words->text(), QStringLiteral("A B")); // Space also stops a run: none goes
        // No message, so the space started or stopped nothing that reports.
        QVERIFY(f.Dialogs->Messages.empty());
        for (const char* name : {"cbMode", "cbSummMode", "cbMasterStructure"}) {
            auto* selector = Find<QComboBox>(*f.Form, QLatin1String(name));
            FocusOn(*f.Form, selector);
            const int before = selector->currentIndex();
            // Each character is sent as raw text with Key_unknown, one Cyrillic and one Latin; a
            // combo box that searched its items by typed text could change its index, and the test
            // expects no change.
            for (const QChar c : QStringLiteral("Пb"))
                QTest::sendKeyEvent(QTest::Click, selector, Qt::Key_unknown, QString(c), Qt::NoModifier);
            QCOMPARE(selector->currentIndex(), before);
        }
    }

    // One Esc, one question, even when the message box takes the focus and the window gets it back
    // only later (as under a window manager).
    void EscAsksOnceAboutAnUnsavedResult_data()
    {
        // The same single question is expected whether the focus starts in a table, a selector or
        // a text field.
        QTest::addColumn<QString>("focus");
        QTest::newRow("in_the_result_table") << "RezultGrid";
        QTest::newRow("in_a_selector") << "cbMode";
        QTest::newRow("in_a_text_field") << "edAlbTypes";
    }
    void EscAsksOnceAboutAnUnsavedResult()
    {
        QFETCH(QString, focus);
        FormFixture f(NoIgnoreList);
        ShowAndActivate(*f.Form);
        // Showing a two-row result gives an unsaved result, which is what makes Esc ask before
        // closing.
        f.Form->ShowResult(ResultOf({"a", "b"}), 2);
        FocusOn(*f.Form, Find(*f.Form, focus));
        // Clears the focus while the question is open, so the window has no focus widget when the
        // answer comes back; a handler that ran again when the focus returned would ask twice.
        f.Dialogs->WhileAsking = [] {
            if (QWidget* focused = QApplication::focusWidget())
                focused->clearFocus();
        };
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape); // no answer: Cancel
        // Exactly one question, and the window stays open after Cancel.
        QCOMPARE(f.Dialogs->Questions.size(), std::size_t{1});
        QVERIFY(f.Form->isVisible());
        f.Dialogs->WhileAsking = {};
        f.Dialogs->QuestionAnswers = {QMessageBox::Yes}; // "close without saving"
        // Sent to the form itself, since the first Esc may have left no focus widget.
        QTest::keyClick(f.Form.get(), Qt::Key_Escape);
        QCOMPARE(f.Dialogs->Questions.size(), std::size_t{2});
        // QTRY_VERIFY waits, as the window may hide only after the event loop runs.
        QTRY_VERIFY(!f.Form->isVisible());
    }

    // Esc in a find panel's field closes the panel and gives the table the focus; the next Esc is
    // the window's again.
    void EscInTheFindFieldClosesOnlyThePanel_data()
    {
        QTest::addColumn<QString>("table");
        QTest::newRow("master") << "MasterGrid";
        QTest::newRow("slave") << "SlaveGrid";
        QTest::newRow("result") << "RezultGrid";
    }
    void EscInTheFindFieldClosesOnlyThePanel()
    {
        QFETCH(QString, table);
        FormFixture f(NoIgnoreList);
        ShowAndActivate(*f.Form);
        // A result is shown so that the final Esc has an unsaved result to ask about.
        f.Form->ShowResult(ResultOf({"a", "b"}), 2);
        auto* grid = Find<app::CatalogGrid>(*f.Form, table);
        FocusOn(*f.Form, grid);
        // Ctrl+F opens the table's find panel and moves the focus into its line edit, which the
        // test then takes from the application's focus widget.
        QTest::keyClick(grid, Qt::Key_F, Qt::ControlModifier);
        auto* field = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        QVERIFY(field != nullptr && field->isVisible());
        QTest::keyClick(field, Qt::Key_Escape);
        QVERIFY(!field->isVisible());
        QCOMPARE(QApplication::focusWidget(), grid);
        QVERIFY(f.Form->isVisible());
        // No question yet: the first Esc was used by the find panel alone.
        QVERIFY(f.Dialogs->Questions.empty());
        f.Dialogs->QuestionAnswers = {QMessageBox::Yes};
        QTest::keyClick(grid, Qt::Key_Escape);
        QTRY_VERIFY(!f.Form->isVisible());
    }

    // Tab and Shift+Tab leave a table that holds data (the arrows move inside it).
    void TabLeavesATable_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<bool>("backwards");
        // Six rows: each of the three tables, forwards and backwards.
        for (const char* table : {"MasterGrid", "SlaveGrid", "RezultGrid"}) {
            QTest::addRow("%s_tab", table) << table << false;
            QTest::addRow("%s_shift_tab", table) << table << true;
        }
    }
    void TabLeavesATable()
    {
        QFETCH(QString, table);
        QFETCH(bool, backwards);
        FormFixture f(NoIgnoreList);
        ShowAndActivate(*f.Form);
        // Twenty rows of "x" in each table, so each holds data and row 3 exists.
        const auto rows = ResultOf(std::vector<std::string>(20, "x"));
        apptest::MasterPanel(*f.Form).Model().SetTable(rows);
        apptest::SlavePanel(*f.Form).Model().SetTable(rows);
        f.Form->ShowResult(rows, 20);
        auto* grid = Find<app::CatalogGrid>(*f.Form, table);
        FocusOn(*f.Form, grid);
        // Row 3 of column 0 is made current so the test can check that leaving the table keeps it.
        grid->setCurrentIndex(grid->model()->index(3, 0));
        QTest::keyClick(grid, backwards ? Qt::Key_Backtab : Qt::Key_Tab,
                        backwards ? Qt::ShiftModifier : Qt::NoModifier);
        QVERIFY(QApplication::focusWidget() != grid);
        // Leaving by Tab does not move the current cell.
        QCOMPARE(grid->currentIndex(), grid->model()->index(3, 0));
        FocusOn(*f.Form, grid);
        // Right moves to column 1 and the focus stays in the table, so the arrows belong to the
        // table while Tab does not.
        QTest::keyClick(grid, Qt::Key_Right);
        QCOMPARE(grid->currentIndex(), grid->model()->index(3, 1));
        QCOMPARE(QApplication::focusWidget(), grid);
    }

    // Ctrl+Tab / Ctrl+PgDn turn to the next page, Ctrl+Shift+Tab / Ctrl+PgUp to the previous one,
    // round at the ends, from wherever the focus is (a sub-page control does not take them).
    void CtrlTabAndCtrlPageKeysTurnThePages_data()
    {
        QTest::addColumn<QString>("focus");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("page"); // from the page that holds the focus
        const int ctrl = Qt::ControlModifier;
        const int ctrlShift = Qt::ControlModifier | Qt::ShiftModifier;
        // By the rows, three pages: the catalogues on page 0, the settings on page 1 and the
        // result on page 2. From page 0 the next page is 1 and the previous wraps to 2; from page
        // 2 the next wraps to 0.
        QTest::newRow("ctrl_tab_in_master") << "MasterGrid" << int(Qt::Key_Tab) << ctrl << 1;
        QTest::newRow("ctrl_pgdn_in_master") << "MasterGrid" << int(Qt::Key_PageDown) << ctrl << 1;
        QTest::newRow("ctrl_shift_tab_in_master") << "MasterGrid" << int(Qt::Key_Backtab) << ctrlShift << 2;
        // Ctrl+Shift with Key_Tab, not Key_Backtab: this key event must also turn to the previous
        // page.
        QTest::newRow("ctrl_shift_tab_as_tab") << "MasterGrid" << int(Qt::Key_Tab) << ctrlShift << 2;
        QTest::newRow("ctrl_pgup_in_master") << "MasterGrid" << int(Qt::Key_PageUp) << ctrl << 2;
        QTest::newRow("ctrl_tab_in_settings") << "edAlbTypes" << int(Qt::Key_Tab) << ctrl << 2;
        QTest::newRow("ctrl_pgup_in_settings") << "edAlbTypes" << int(Qt::Key_PageUp) << ctrl << 0;
        QTest::newRow("ctrl_tab_in_result") << "RezultGrid" << int(Qt::Key_Tab) << ctrl << 0;
        // A selector on page 0 does not keep Ctrl+PgDn for itself.
        QTest::newRow("ctrl_pgdn_in_a_selector") << "cbMode" << int(Qt::Key_PageDown) << ctrl << 1;
    }
    void CtrlTabAndCtrlPageKeysTurnThePages()
    {
        QFETCH(QString, focus);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(int, page);
        FormFixture f(NoIgnoreList);
        ShowAndActivate(*f.Form);
        auto* pages = Find<QTabWidget>(*f.Form, QStringLiteral("pc_1"));
        auto* subPages = Find<QTabWidget>(*f.Form, QStringLiteral("pc_2"));
        // The inner page control's index is saved before the key, to check that the key turned
        // only the outer pages.
        const int subPage = subPages->currentIndex();
        FocusOn(*f.Form, Find(*f.Form, focus));
        QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(key),
                        static_cast<Qt::KeyboardModifiers>(modifiers));
        QCOMPARE(pages->currentIndex(), page);
        QCOMPARE(subPages->currentIndex(), subPage);
        // The focus may end nowhere, on the new page or outside the outer page control, but never
        // on a page that is no longer shown.
        QVERIFY(QApplication::focusWidget() == nullptr ||
                pages->currentWidget()->isAncestorOf(QApplication::focusWidget()) ||
                !pages->isAncestorOf(QApplication::focusWidget()));
    }

    // Help and About show pictures a user reads as help and as information: not the style's help
    // picture (an "expand" sign in some styles), not the message box's "i", and not each other.
    void HelpAndAboutShowPicturesOfTheirOwn()
    {
        FormFixture f;
        // Icons are rendered to 24 by 24 images so that their pixels can be compared; QIcon itself
        // has no equality test.
        const auto image = [](const QIcon& icon) { return icon.pixmap(24, 24).toImage(); };
        const QImage help = image(Find<QToolButton>(*f.Form, QStringLiteral("btHelp"))->icon());
        const QImage about = image(Find<QToolButton>(*f.Form, QStringLiteral("btInfo"))->icon());
        QVERIFY(!help.isNull() && !about.isNull());
        QVERIFY(help != about);
        const QStyle* look = f.Form->style();
        // Each of three standard style pictures must differ from both buttons' pictures.
        for (const auto picture :
             {QStyle::SP_DialogHelpButton, QStyle::SP_MessageBoxInformation, QStyle::SP_MessageBoxQuestion}) {
            const QImage standard = image(look->standardIcon(picture));
            QVERIFY(help != standard);
            QVERIFY(about != standard);
        }
    }

    // Ctrl+Z brings back what the last row or column delete removed, Ctrl+Shift+Z removes it
    // again; a table put in from outside starts a new history.
    void CtrlZUndoesAndCtrlShiftZRedoesADelete_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<bool>("columns");
        for (const char* table : {"MasterGrid", "SlaveGrid", "RezultGrid"}) {
            QTest::addRow("%s_rows", table) << table << false;
            QTest::addRow("%s_columns", table) << table << true;
        }
    }
    void CtrlZUndoesAndCtrlShiftZRedoesADelete()
    {
        QFETCH(QString, table);
        QFETCH(bool, columns);
        FormFixture f(NoIgnoreList);
        ShowAndActivate(*f.Form);
        // Ten rows; column 1 holds "row 1" to "row 10" and column 2 holds "second 1" to "second
        // 10", so a restored cell can be checked by its text.
        std::vector<std::string> cells;
        for (int i = 1; i <= 10; ++i)
            cells.push_back("row " + std::to_string(i));
        catalog::CatalogTable rows = ResultOf(cells);
        for (int r = 1; r <= 10; ++r)
            rows.SetCell(2, r, "second " + std::to_string(r));
        apptest::MasterPanel(*f.Form).Model().SetTable(rows);
        apptest::SlavePanel(*f.Form).Model().SetTable(rows);
        f.Form->ShowResult(rows, 10);
        auto* grid = Find<app::CatalogGrid>(*f.Form, table);
        const auto* model = grid->CatalogModel();
        FocusOn(*f.Form, grid);
        // The shape is the model's (row count, column count), so a delete of rows or of columns
        // changes it.
        const auto shape = [&] { return std::pair(model->Table().RowCount(), model->Table().ColCount()); };
        const auto before = shape();
        // Model rows 2 to 4 of column 0 are selected; Delete removes the selected rows and
        // Ctrl+Delete the selected columns.
        grid->selectionModel()->select(QItemSelection(model->index(2, 0), model->index(4, 0)),
                                       QItemSelectionModel::ClearAndSelect);
        QTest::keyClick(grid, Qt::Key_Delete, columns ? Qt::ControlModifier : Qt::NoModifier);
        const auto after = shape();
        QVERIFY(after != before);
        QTest::keyClick(grid, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(shape(), before);
        // Row 3 and its second column came back with their text, so the undo restored cells, not
        // only the size.
        QCOMPARE(model->Table().CellText(1, 3), std::string("row 3"));
        QCOMPARE(model->Table().CellText(2, 3), std::string("second 3"));
        QTest::keyClick(grid, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(shape(), after);
        QTest::keyClick(grid, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier); // nothing more to redo
        QCOMPARE(shape(), after);
        // Two undos after one redo: the first gives the table back, and the second finds nothing
        // and must leave it as it is.
        QTest::keyClick(grid, Qt::Key_Z, Qt::ControlModifier);
        QTest::keyClick(grid, Qt::Key_Z, Qt::ControlModifier); // nothing more to undo
        QCOMPARE(shape(), before);

        // Ctrl+Z in a text field is the field's own; a new table forgets the deletes.
        QTest::keyClick(grid, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        // After this redo the table again lacks the deleted part, so any change made by the next
        // steps would show in its shape.
        QCOMPARE(shape(), after);
        // In the text field, Ctrl+Z must not undo anything in the table.
        FocusOn(*f.Form, Find(*f.Form, QStringLiteral("edAlbTypes")));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(shape(), after);
        // A table set from outside starts a new history, so the Ctrl+Z after it must find nothing
        // to undo.
        grid->CatalogModel()->SetTable(ResultOf({"new"}));
        const auto fresh = shape();
        FocusOn(*f.Form, grid);
        QTest::keyClick(grid, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(shape(), fresh);
        QCOMPARE(model->Table().CellText(1, 1), std::string("new"));
    }

    // A sort by a header click is taken back by Ctrl+Z like a delete, and made again by Ctrl+Shift+Z.
    void CtrlZUndoesASortOfTheResult()
    {
        FormFixture f(NoIgnoreList);
        ShowAndActivate(*f.Form);
        // Column 1 reads b, c, a from row 1 to row 3 before the sort.
        f.Form->ShowResult(ResultOf({"b", "c", "a"}), 3);
        auto* grid = Find<app::CatalogGrid>(*f.Form, QStringLiteral("RezultGrid"));
        const auto* model = grid->CatalogModel();
        const auto column = [&] {
            return model->Table().CellText(1, 1) + model->Table().CellText(1, 2) + model->Table().CellText(1, 3);
        };
        // A header sort of column 1 with false as the second argument turns it into a, b, c.
        grid->SortByHeader(1, false);
        QCOMPARE(column(), std::string("abc"));
        FocusOn(*f.Form, grid);
        // Ctrl+Z gives back the order before the sort, then Ctrl+Shift+Z sorts again.
        QTest::keyClick(grid, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(column(), std::string("bca"));
        QTest::keyClick(grid, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(column(), std::string("abc"));
    }

    void HomeAndEndGoToTheFirstAndLastRow()
    {
        FormFixture f;
        ShowAndActivate(*f.Form);
        // Fifty cells give model rows 0 to 49, so the table's row 0 header is not a model row.
        f.Form->ShowResult(ResultOf(std::vector<std::string>(50, "x")), 50);
        auto* grid = Find<app::CatalogGrid>(*f.Form, QStringLiteral("RezultGrid"));
        FocusOn(*f.Form, grid);
        grid->setCurrentIndex(grid->model()->index(10, 1));
        // End goes to the last row and keeps column 1; Home goes back to row 0.
        QTest::keyClick(grid, Qt::Key_End);
        QCOMPARE(grid->currentIndex().row(), 49);
        QCOMPARE(grid->currentIndex().column(), 1);
        QTest::keyClick(grid, Qt::Key_Home);
        QCOMPARE(grid->currentIndex().row(), 0);
    }

    void ShortcutsMatchesModifiersAndLayouts()
    {
        using app::Shortcuts;
        // LatinKey gives, for a Cyrillic letter's key code, the Latin key on the same keyboard
        // key; a code that is not such a letter, as F5, comes back unchanged.
        QCOMPARE(Shortcuts::LatinKey(0x0424), int('A')); // Ф
        QCOMPARE(Shortcuts::LatinKey(0x042F), int('Z')); // Я
        QCOMPARE(Shortcuts::LatinKey(0x0421), int('C')); // С
        QCOMPARE(Shortcuts::LatinKey(int(Qt::Key_F5)), int(Qt::Key_F5));
        QWidget window;
        // The shortcuts hang on a bare widget, so Dispatch is tested without the form.
        Shortcuts keys(&window);
        QStringList acted;
        // Each entry holds a key, a modifier rule, an empty field and the action; Space also gets
        // true, which by the checks below lets it act while a run lasts.
        keys.Add({Qt::Key_C, Shortcuts::Modifiers::Ctrl, {}, [&] { acted << QStringLiteral("copy"); }});
        keys.Add({Qt::Key_C, Shortcuts::Modifiers::CtrlAlt, {}, [&] { acted << QStringLiteral("copy back"); }});
        keys.Add({Qt::Key_Delete, Shortcuts::Modifiers::NoCtrl, {}, [&] { acted << QStringLiteral("del"); }});
        keys.Add({Qt::Key_Space, Shortcuts::Modifiers::Any, {}, [&] { acted << QStringLiteral("stop"); }, true});
        bool running = true;
        // The running predicate is read at each dispatch, so flipping the captured bool changes
        // the next press.
        keys.SetRunning([&] { return running; });
        // Sends one key press straight to Dispatch and returns the names of the actions it ran.
        const auto press = [&](int key, Qt::KeyboardModifiers modifiers) {
            acted.clear();
            keys.Dispatch(QKeyEvent(QEvent::KeyPress, key, modifiers));
            return acted;
        };
        QCOMPARE(press(Qt::Key_C, Qt::ControlModifier), QStringList()); // a run lasts: only Space acts
        QCOMPARE(press(Qt::Key_Space, Qt::NoModifier), QStringList{QStringLiteral("stop")});
        running = false;
        // Ctrl+Alt+C runs both entries: the Ctrl rule matches whether or not Alt is held, and the
        // expected list puts "copy" first.
        QCOMPARE(press(Qt::Key_C, Qt::ControlModifier | Qt::AltModifier),
                 (QStringList{QStringLiteral("copy"), QStringLiteral("copy back")}));
        // Ctrl on the Cyrillic key runs the Ctrl entry only, since Alt is not held.
        QCOMPARE(press(0x0421, Qt::ControlModifier), QStringList{QStringLiteral("copy")});
        // Alt without Ctrl matches neither C entry.
        QCOMPARE(press(Qt::Key_C, Qt::AltModifier), QStringList());
        // NoCtrl accepts Shift, then refuses Ctrl in the next press.
        QCOMPARE(press(Qt::Key_Delete, Qt::ShiftModifier), QStringList{QStringLiteral("del")});
        QCOMPARE(press(Qt::Key_Delete, Qt::ControlModifier), QStringList());
    }

    void SumOfSelectedCells_data()
    {
        QTest::addColumn<QStringList>("cells");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("sum");
        QTest::addColumn<QString>("unit");
        // 700 + 700 + 136 = 1536. In mode 1, 1536 megabytes / 1024 = 1,50 Gb; in mode 2, 1536 x
        // 1024 x 1024 = 1610612736 bytes. Converted sums use a comma and two decimals; the plain
        // sum has none.
        const QStringList disc = {QStringLiteral("700"), QStringLiteral("700"), QStringLiteral("136")};
        QTest::newRow("plain") << disc << 0 << "1536"
                               << "1:1";
        QTest::newRow("megabytes_to_gigabytes") << disc << 1 << "1,50"
                                                << "Gb";
        QTest::newRow("megabytes_to_bytes") << disc << 2 << "1610612736,00"
                                            << "b";
        // Mode 4: 1073741824 bytes / 1024^3 = 1,00 Gb; the 0 adds nothing.
        QTest::newRow("bytes_to_gigabytes")
            << QStringList{QStringLiteral("1073741824"), QStringLiteral("0")} << 4 << "1,00"
            << "Gb";
        // A cell with a unit after the number and a title both count as zero, and "2,5" is read
        // with its comma as 2.5, so the sum is 2,5.
        QTest::newRow("units_and_titles_count_zero")
            << QStringList{QStringLiteral("700 Mb"), QStringLiteral("Abbey Road"), QStringLiteral("2,5")} << 0 << "2,5"
            << "1:1";
    }
    void SumOfSelectedCells()
    {
        QFETCH(QStringList, cells);
        QFETCH(int, mode);
        QFETCH(QString, sum);
        QFETCH(QString, unit);
        FormFixture f;
        ShowAndActivate(*f.Form);
        std::vector<std::string> texts;
        for (const QString& cell : cells)
            texts.push_back(cell.toStdString());
        f.Form->ShowResult(ResultOf(texts), static_cast<int>(texts.size()));
        auto* grid = Find<app::CatalogGrid>(*f.Form, QStringLiteral("RezultGrid"));
        auto* summMode = Find<QComboBox>(*f.Form, QStringLiteral("cbSummMode"));
        summMode->setCurrentIndex(mode);
        // QComboBox::setCurrentIndex does not emit activated, which Qt emits only on a user's
        // choice, so the test emits it to run the form's handler.
        emit summMode->activated(mode); // the list closes on the user's pick
        // Selects column 0 of every model row; the form must then update the sum field and the
        // unit label from the selection.
        grid->selectionModel()->select(
            QItemSelection(grid->model()->index(0, 0), grid->model()->index(static_cast<int>(texts.size()) - 1, 0)),
            QItemSelectionModel::ClearAndSelect);
        QCOMPARE(Find<QLineEdit>(*f.Form, QStringLiteral("SummEdit"))->text(), sum);
        QCOMPARE(Find<QLabel>(*f.Form, QStringLiteral("lbMeasure"))->text(), unit);

        // One cell: the current cell alone when nothing more is selected.
        grid->selectionModel()->clearSelection();
        // The current cell is set with no selection; the sum field must still show a value.
        grid->selectionModel()->setCurrentIndex(grid->model()->index(0, 0), QItemSelectionModel::Select);
        QVERIFY(!Find<QLineEdit>(*f.Form, QStringLiteral("SummEdit"))->text().isEmpty());
    }

    void SidePanelSwitchesHideTheirPanelAndSpreadTheColumns()
    {
        FormFixture f;
        ShowAndActivate(*f.Form);
        f.Form->ShowResult(ResultOf({"a", "b"}), 2);
        auto* grid = Find<app::CatalogGrid>(*f.Form, QStringLiteral("RezultGrid"));
        // Page 2 holds the result table whose column widths are checked.
        Find<QTabWidget>(*f.Form, QStringLiteral("pc_1"))->setCurrentIndex(2);
        struct Panel
        {
            const char* Switch;
            const char* Name;
        };
        // Each switch is paired with the panel it hides.
        for (const Panel panel : {Panel{"chbMPanel", "MasterRightPanel"}, Panel{"chbSPanel", "SlaveRightPanel"},
                                  Panel{"chbRPanel", "RezultRightPanel"}}) {
            auto* box = Find<QCheckBox>(*f.Form, QLatin1String(panel.Switch));
            QWidget* side = Find(*f.Form, QLatin1String(panel.Name));
            QVERIFY(box->isChecked()); // shown by default
            QVERIFY(!side->isHidden());
            QCOMPARE(box->toolTip(), QStringLiteral("Показать - скрыть боковую панель"));
            // Column 0 is made wider than the rest, so an even spread shows as columns 0 and 1
            // equal again.
            grid->SetColumnWidth(0, 300); // widened by hand
            box->setChecked(false);
            QVERIFY(side->isHidden());
            // QTRY_COMPARE waits, as the columns may be spread only after the event loop runs.
            QTRY_COMPARE(grid->ColumnWidth(0), grid->ColumnWidth(1)); // spread evenly again
            box->setChecked(true);
            QVERIFY(!side->isHidden());
        }
    }

    // Each setting with a control is bound, once, to the control of its name.
    void EverySettingWithAControlIsBoundToIt()
    {
        FormFixture f;
        // The two bindings are found by object name: one for the settings page, one for the
        // window's own controls.
        const auto* page = f.Form->findChild<app::SettingBinding*>(QStringLiteral("PageSettings"));
        const auto* window = f.Form->findChild<app::SettingBinding*>(QStringLiteral("WindowSettings"));
        QVERIFY(page != nullptr && window != nullptr);
        int bound = 0;
        for (const settings::SettingDescriptor& setting : settings::SettingsTable()) {
            // Settings without a control, and path settings, are not checked here.
            if (setting.Control.empty() || setting.Kind == settings::SettingKind::Path)
                continue;
            // Built from the data and size, so the name need not end in a zero.
            const QString name = QString::fromLatin1(setting.Control.data(), qsizetype(setting.Control.size()));
            QWidget* inPage = page->ControlOf(setting);
            QWidget* inWindow = window->ControlOf(setting);
            // The control must be in exactly one of the two bindings: not both and not neither.
            QVERIFY2((inPage == nullptr) != (inWindow == nullptr), qPrintable(name));
            QCOMPARE((inPage != nullptr ? inPage : inWindow)->objectName(), name);
            ++bound;
        }
        // The bindings hold no more controls than the settings counted, so none is bound twice or
        // without a setting.
        QCOMPARE(page->Count() + window->Count(), bound);
    }

    void SidePanelsFollowTheStoredSwitches()
    {
        FormFixture f([](const QString& folder) {
            // A stored settings file with the Master panel off, the result panel on and SummMode
            // 3.
            apptest::WriteFile(folder + QStringLiteral("/Orvantis.ini"),
                               "[Options]\r\nShowMasterRightPanel=0\r\nShowResultRightPanel=1\r\nSummMode=3\r\n");
        });
        QVERIFY(Find(*f.Form, QStringLiteral("MasterRightPanel"))->isHidden());
        QVERIFY(!Find(*f.Form, QStringLiteral("RezultRightPanel"))->isHidden());
        // SummMode 3 shows "Mb" as the unit.
        QCOMPARE(Find<QLabel>(*f.Form, QStringLiteral("lbMeasure"))->text(), QStringLiteral("Mb"));
        // Closing writes the settings back, and the file must keep the stored values.
        QVERIFY(f.Form->close());
        const QByteArray ini = apptest::ReadFile(f.Path(QStringLiteral("Orvantis.ini")));
        QVERIFY(ini.contains("ShowMasterRightPanel=0"));
        QVERIFY(ini.contains("SummMode=3"));
    }

    // Which bitrate numbers are in use, by operation and the two bitrate switches.
    void BitrateNumbersFollowTheOperationAndSwitches_data()
    {
        // mode is the operation index of cbMode; enabled is the state expected for both bitrate
        // numbers. By the rows: with operation 0 the numbers follow chbWork2Bitr, with 1 and 2
        // they are off, with 3 they follow chbCheckBitrNeedArt.
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("work2Bitr");
        QTest::addColumn<bool>("needArtBitr");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("missing_without_bitrates") << 0 << false << true << false;
        QTest::newRow("missing_with_bitrates") << 0 << true << false << true;
        QTest::newRow("present_never") << 1 << true << true << false;
        QTest::newRow("duplicates_never") << 2 << true << true << false;
        QTest::newRow("artists_by_their_switch") << 3 << false << true << true;
        QTest::newRow("artists_switch_off") << 3 << true << false << false;
    }
    void BitrateNumbersFollowTheOperationAndSwitches()
    {
        QFETCH(int, mode);
        QFETCH(bool, work2Bitr);
        QFETCH(bool, needArtBitr);
        QFETCH(bool, enabled);
        FormFixture f;
        // Both example catalogues are loaded so that the form detects their columns, the bitrate
        // among them.
        QVERIFY(apptest::Loader(*f.Form).LoadCatalogFile(apptest::MasterPanel(*f.Form), Example("master.csv")));
        QVERIFY(apptest::Loader(*f.Form).LoadCatalogFile(apptest::SlavePanel(*f.Form), Example("slave.csv")));
        // The operation set as a stored setting is: shown without cbModeChange.
        apptest::Settings(*f.Form).SetIndex(&settings::Options::ModeOfSearch, mode);
        QCOMPARE(Find<QComboBox>(*f.Form, QStringLiteral("cbMode"))->currentIndex(), mode);
        // The switches' clicks run ApplyBitrateControls.
        auto* work = Find<QCheckBox>(*f.Form, QStringLiteral("chbWork2Bitr"));
        auto* need = Find<QCheckBox>(*f.Form, QStringLiteral("chbCheckBitrNeedArt"));
        // Each switch is set to the opposite state and then to the wanted one: setChecked signals
        // only on a change, so the handler runs whatever the starting state.
        work->setChecked(!work2Bitr);
        work->setChecked(work2Bitr);
        need->setChecked(!needArtBitr);
        need->setChecked(needArtBitr);
        QCOMPARE(Find(*f.Form, QStringLiteral("seMasterBitr"))->isEnabled(), enabled);
        QCOMPARE(Find(*f.Form, QStringLiteral("seSlaveBitr"))->isEnabled(), enabled);
        // chbOgrBitr follows chbWork2Bitr and seNeedBitrValue follows chbCheckBitrNeedArt,
        // whatever the operation.
        QCOMPARE(Find(*f.Form, QStringLiteral("chbOgrBitr"))->isEnabled(), work2Bitr);
        QCOMPARE(Find(*f.Form, QStringLiteral("seNeedBitrValue"))->isEnabled(), needArtBitr);
        // The examples' bitrate is their third column; detection found it.
        if (enabled)
            QCOMPARE(Find<QSpinBox>(*f.Form, QStringLiteral("seSlaveBitr"))->value(), 3);
        // Changing the operation touches only the two numbers.
        Find<QComboBox>(*f.Form, QStringLiteral("cbMode"))->setCurrentIndex(mode == 0 ? 3 : 0);
        // Operation 0 changes to 3, where the expected state is off; any other changes to 0, where
        // it is the state of chbWork2Bitr.
        QCOMPARE(Find(*f.Form, QStringLiteral("seSlaveBitr"))->isEnabled(), mode != 0 && work2Bitr);
    }

    void LookAndCellHintSwitches()
    {
        FormFixture f;
        // One cell with no comment, shown without showing the window.
        f.Form->ShowResult(ResultOf({"Abbey Road"}), 1);
        auto* grid = Find<app::CatalogGrid>(*f.Form, QStringLiteral("RezultGrid"));
        const QModelIndex cell = grid->model()->index(0, 0);
        QVERIFY(!cell.data(Qt::ToolTipRole).isValid()); // no comment, no hint
        // With chbDisableGridHints checked, the cell's hint is its own text.
        Find<QCheckBox>(*f.Form, QStringLiteral("chbDisableGridHints"))->setChecked(true);
        QCOMPARE(cell.data(Qt::ToolTipRole).toString(), QStringLiteral("Abbey Road"));

        QVERIFY(!grid->FlatHeaders());
        // chbGridView sets flat headers on every table, the Master's as well as the result's.
        Find<QCheckBox>(*f.Form, QStringLiteral("chbGridView"))->setChecked(true);
        QVERIFY(grid->FlatHeaders());
        QVERIFY(Find<app::CatalogGrid>(*f.Form, QStringLiteral("MasterGrid"))->FlatHeaders());
    }

    void SplitterButtonFoldsTheMasterHalfAndBringsItBack()
    {
        FormFixture f;
        ShowAndActivate(*f.Form);
        auto* splitter = Find<app::CollapsibleSplitter>(*f.Form, QStringLiteral("spCatalogs"));
        // The first part's size before the fold, which the second click must restore exactly.
        const int before = splitter->sizes().constFirst();
        QVERIFY(before > 0);
        // Handle 1 lies between the first and second parts; a QSplitter never shows handle 0.
        QSplitterHandle* handle = splitter->handle(1);
        QCOMPARE(handle->accessibleName(), QStringLiteral("Свернуть - развернуть"));
        // A click folds the first part to size zero and a second click brings its earlier size
        // back; QTRY_COMPARE allows for sizes set after the event loop runs.
        QTest::mouseClick(handle, Qt::LeftButton);
        QTRY_COMPARE(splitter->sizes().constFirst(), 0);
        QTest::mouseClick(handle, Qt::LeftButton);
        QTRY_COMPARE(splitter->sizes().constFirst(), before);
    }

    void HelpIsLookedForBesideTheProgramThenInTheDataFolder()
    {
        FormFixture f;
        // Two places: help.html in the fixture's folder, taken as the program's folder, and
        // share/help.html below it.
        const QString own = f.Path(QStringLiteral("help.html"));
        const QString installed = f.Path(QStringLiteral("share/help.html"));
        QCOMPARE(apptest::Help(*f.Form).File(), own); // neither: the message names the program folder's file
        QVERIFY(QDir(f.Folder.path()).mkdir(QStringLiteral("share")));
        apptest::WriteFile(installed, "<html></html>");
        // Only the share copy exists, so it is the one found.
        QCOMPARE(apptest::Help(*f.Form).File(), installed);
        apptest::WriteFile(own, "<html></html>");
        // With both present, the file beside the program wins.
        QCOMPARE(apptest::Help(*f.Form).File(), own);
        // The page shipped with the program is Russian and covers the operations and the example.
        const QByteArray page = apptest::ReadFile(QStringLiteral(ORVANTIS_HELP_FILE));
        // The help page shipped with the build, named by ORVANTIS_HELP_FILE, must be marked as
        // Russian and contain each section's title.
        QVERIFY(page.contains("<html lang=\"ru\">"));
        for (const char* part : {"Поиск в Slave - файле отсутствующего в Master - файле",
                                 "Поиск дубликатов в Master - файле", "Игнор-список", "Пример на образцах каталогов"})
            QVERIFY2(page.contains(part), part);
    }

    void CalculatorButtonStartsTheDesktopsCalculator()
    {
        FormFixture f;
        // The tooltip gives the keys; one click must count one calculator start in the fixture's
        // dialogs, with no message.
        auto* calc = Find<QToolButton>(*f.Form, QStringLiteral("btCalc"));
        QCOMPARE(calc->toolTip(), QStringLiteral("Калькулятор [Win+C]"));
        QTest::mouseClick(calc, Qt::LeftButton);
        QCOMPARE(f.Dialogs->CalculatorStarts, 1);
        QVERIFY(f.Dialogs->Messages.empty());
    }

    void FilesFromTheCommandLineOpenAsMasterThenSlave()
    {
        FormFixture f;
        // Three files: the first goes to Master and the second to Slave; by the checks, the third
        // gives no message.
        f.Form->OpenFiles({Example("master.csv"), Example("slave.xls"), Example("slave.csv")});
        // Paths are shown with the platform's separators.
        QCOMPARE(apptest::MasterPanel(*f.Form).ShownPath(), QDir::toNativeSeparators(Example("master.csv")));
        QCOMPARE(apptest::SlavePanel(*f.Form).ShownPath(), QDir::toNativeSeparators(Example("slave.xls")));
        QVERIFY(f.Dialogs->Messages.empty());

        // A second fixture, so its messages and tables start fresh.
        FormFixture missing;
        const QString gone = missing.Path(QStringLiteral("gone.csv"));
        // The file was never created, so opening fails with a message that names the path.
        missing.Form->OpenFiles({gone});
        QCOMPARE(missing.Dialogs->MessageTexts(), QStringList{QStringLiteral("Не могу открыть файл: ") + gone});
        // The Master table keeps its starting two rows after the failed open.
        QCOMPARE(apptest::MasterPanel(*missing.Form).Model().Table().RowCount(), 2);
    }

    void QtsOwnTextsAreRussian()
    {
        // Installs the translations into the running application; translate then looks the strings
        // up in the QPlatformTheme context, which holds Qt's standard button texts.
        QVERIFY(app::InstallRussianQtTexts(*QCoreApplication::instance()));
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "&Yes"), QStringLiteral("&Да"));
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Отмена"));
    }

    void EveryPictureButtonAndFieldHasAName()
    {
        FormFixture f;
        // Collects "objectName:ClassName" for each unnamed control, so a failing compare lists
        // them all.
        QStringList unnamed;
        // The progress window is the main window's child, so it is looked at too.
        {
            // findChildren searches all descendants, not only direct children.
            for (QWidget* widget : f.Form->findChildren<QWidget*>()) {
                const auto* button = qobject_cast<QAbstractButton*>(widget);
                // A button with no text shows only a picture, so its accessible name is all a
                // screen reader has.
                const bool pictureButton = button != nullptr && button->text().isEmpty();
                // A line edit inside a spin box or combo box is that control's own editor and is
                // checked through its owner; spin boxes and combo boxes themselves count as
                // fields.
                const bool field = (qobject_cast<QLineEdit*>(widget) != nullptr &&
                                    qobject_cast<QAbstractSpinBox*>(widget->parentWidget()) == nullptr &&
                                    qobject_cast<QComboBox*>(widget->parentWidget()) == nullptr) ||
                                   qobject_cast<QAbstractSpinBox*>(widget) != nullptr ||
                                   qobject_cast<QComboBox*>(widget) != nullptr;
                const bool qtCorner = widget->inherits("QTableCornerButton"); // the tables' own, switched off
                if ((pictureButton || field) && !qtCorner && widget->accessibleName().isEmpty())
                    unnamed << widget->objectName() + QLatin1Char(':') +
                                   QLatin1String(widget->metaObject()->className());
            }
        }
        // Compared as one joined string so that the failure shows every unnamed control.
        QCOMPARE(unnamed.join(QLatin1Char(' ')), QString());
        auto* search = Find<QToolButton>(*f.Form, QStringLiteral("btSearch"));
        QCOMPARE(search->accessibleName(), QStringLiteral("Запуск поиска [F5]"));
        // The search button's spoken name is its tooltip.
        QCOMPARE(search->accessibleName(), search->toolTip());
    }

    // Twin controls (beside each table, on each side) carry their table's name, so that a screen
    // reader tells them apart; no two controls of the catalogue and result pages share a name.
    void TwinControlsNameTheirTable_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("name");
        // Each row names one control and its expected accessible name; every row also checks all
        // controls of both pages for shared names.
        QTest::newRow("master_delete_rows") << "btDelRowsMaster"
                                            << "Master: Удалить выбранные строки [Del]";
        QTest::newRow("slave_delete_rows") << "btDelRowsSlave"
                                           << "Slave: Удалить выбранные строки [Del]";
        QTest::newRow("result_delete_rows") << "btDelRows"
                                            << "Результат: Удалить выбранные строки [Del]";
        QTest::newRow("result_find_field") << "edRezultFind"
                                           << "Результат: Найти";
        QTest::newRow("master_structure") << "cbMasterStructure"
                                          << "Master: СТРУКТУРА";
        QTest::newRow("slave_structure") << "cbSlaveStructure"
                                         << "Slave: СТРУКТУРА";
        QTest::newRow("one_of_a_kind_keeps_its_name") << "btSearch"
                                                      << "Запуск поиска [F5]";
    }
    void TwinControlsNameTheirTable()
    {
        QFETCH(QString, control);
        QFETCH(QString, name);
        FormFixture f;
        QCOMPARE(Find(*f.Form, control)->accessibleName(), name);
        QStringList twins;
        QHash<QString, QString> seen;
        // Only controls on the catalogue and result pages, tsCatalogs and tsRezult, are compared.
        const QWidget* catalogues = Find(*f.Form, QStringLiteral("tsCatalogs"));
        const QWidget* result = Find(*f.Form, QStringLiteral("tsRezult"));
        for (QWidget* widget : f.Form->findChildren<QWidget*>()) {
            if (!catalogues->isAncestorOf(widget) && !result->isAncestorOf(widget))
                continue;
            // The same four kinds of control as in the naming check; unnamed ones are skipped,
            // since that check covers them.
            const bool named = qobject_cast<QAbstractButton*>(widget) != nullptr ||
                               qobject_cast<QAbstractSpinBox*>(widget) != nullptr ||
                               qobject_cast<QComboBox*>(widget) != nullptr ||
                               qobject_cast<QLineEdit*>(widget) != nullptr;
            const QString spoken = widget->accessibleName();
            if (!named || spoken.isEmpty())
                continue;
            // seen maps each spoken name to the last control met with it; a repeat is recorded as
            // "earlier/later=name".
            if (seen.contains(spoken))
                twins << seen.value(spoken) + QLatin1Char('/') + widget->objectName() + QLatin1Char('=') + spoken;
            seen.insert(spoken, widget->objectName());
        }
        QCOMPARE(twins.join(QLatin1Char(' ')), QString());
    }
};

// QTEST_MAIN supplies main, which creates the QApplication and runs WindowTest; the moc include is
// needed because a Q_OBJECT class is defined in this .cpp file.
QTEST_MAIN(WindowTest)
#include "test_app_window.moc"
