// The settings page on its own: the two lists and their commands, the number fields, the switch
// rules, and the binding to the settings record.

#include "core/settings/Settings.h"
#include "platform/TextConvert.h"
#include "settings/NumberField.h"
#include "settings/SettingsModel.h"
#include "settings/TSettingsPage.h"

#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using orvantis::app::NumberField;
using orvantis::app::SettingsModel;
namespace settings = orvantis::settings;

namespace {

// A page whose warnings and file dialogs are recorded and answered by the test.
struct PageFixture
{
    // Declared before Page, so the model is built first and destroyed after the page that is built
    // over it.
    SettingsModel Model;
    std::unique_ptr<TSettingsPage> Page = std::make_unique<TSettingsPage>(Model);
    QStringList Warnings;
    // Returned by every file request; an empty value stands for a cancelled dialog, as the file
    // test uses it at its end.
    QString FileAnswer;
    QStringList DialogRequests; // title | folder | filter

    // Routes the page's warnings and file dialogs into the fixture, then shows and activates the
    // page, because some checks depend on focus (leaving a number field clamps it). An inactive
    // page only logs a warning, so the other checks still run.
    PageFixture()
    {
        Page->SetWarningSink([this](const QString& text) { Warnings.append(text); });
        Page->SetFileChooser([this](const QString& title, const QString& folder, const QString& filter) {
            DialogRequests.append(title + QLatin1Char('|') + folder + QLatin1Char('|') + filter);
            return FileAnswer;
        });
        Page->show();
        Page->activateWindow();
        if (!QTest::qWaitForWindowActive(Page.get()))
            qWarning("the page did not become active; focus checks may fail");
    }

    // A control missing under that name stops the test binary through qFatal, so a renamed widget
    // fails loudly instead of crashing on null.
    template <typename T> T* Find(const char* name) const
    {
        T* widget = Page->findChild<T*>(QLatin1String(name));
        if (widget == nullptr)
            qFatal("no widget %s", name);
        return widget;
    }
    // Item texts of the named list box, from top to bottom.
    QStringList Items(const char* list) const
    {
        QStringList items;
        auto* box = Find<QListWidget>(list);
        for (int i = 0; i < box->count(); ++i)
            items.append(box->item(i)->text());
        return items;
    }
    // Sends mouse events to the button, as a user's click would, rather than calling click().
    void Click(const char* button) const { QTest::mouseClick(Find<QPushButton>(button), Qt::LeftButton); }
    void Type(const char* field, const QString& text) const
    {
        auto* edit = Find<QLineEdit>(field);
        // Clearing first leaves the field holding only the typed text; an empty text leaves it
        // blank.
        edit->clear();
        // Key by key with its text, so that Cyrillic letters are typed too.
        for (const QChar c : text)
            QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
    QString Caption() const { return Find<QLabel>("lbSearchList")->text(); }
};

// Converts UTF-8 literals, so Cyrillic expectations compare equal to the QString texts of the
// widgets.
QStringList Strings(std::initializer_list<const char*> texts)
{
    QStringList list;
    for (const char* text : texts)
        list.append(QString::fromUtf8(text));
    return list;
}

void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // On failure, QVERIFY records it and returns from this helper only; the calling test carries
    // on.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

class SettingsPageTest : public QObject
{
    Q_OBJECT
  private slots:
    // The loaded list holds an empty entry and two entries of equal length. The expectations pin
    // that the empty one is not shown, and they pin the order the length sort gives.
    void IgnoreListAddsInCapitalsSortsByLengthAndDeletes()
    {
        PageFixture f;
        std::vector<std::string> loaded = {"CD", "DELUXE EDITION", "Live", "", "EP"};
        settings::SortByLength(loaded); // as loaded from the file
        f.Model.IgnoreWords() = settings::IgnoreList(loaded);
        f.Page->ShowLists();
        QCOMPARE(f.Items("LB_Ignor"), (Strings({"DELUXE EDITION", "Live", "EP", "CD"})));

        f.Type("edAlbTypes", QStringLiteral("remastered"));
        // The field turns letters into capitals as they are typed.
        QCOMPARE(f.Find<QLineEdit>("edAlbTypes")->text(), QStringLiteral("REMASTERED"));
        f.Click("btAddWord");
        // The new entry is placed by length and becomes the current row; the order of the
        // two-letter entries after sorting again is pinned as well.
        QCOMPARE(f.Items("LB_Ignor"), (Strings({"DELUXE EDITION", "REMASTERED", "Live", "CD", "EP"})));
        QCOMPARE(f.Find<QListWidget>("LB_Ignor")->currentRow(), 1);
        QVERIFY(f.Warnings.isEmpty());

        // LIVE is refused as a duplicate of Live, so the check ignores case. The empty field gives
        // the second warning, and neither attempt adds an entry.
        f.Type("edAlbTypes", QStringLiteral("live"));
        f.Click("btAddWord");
        f.Type("edAlbTypes", QString());
        f.Click("btAddWord");
        QCOMPARE(f.Warnings, (QStringList{QStringLiteral("Такое значение уже имеется в списке!"),
                                          QStringLiteral("В текстовом поле не задано значение!")}));
        QCOMPARE(f.Items("LB_Ignor").size(), 5);

        // Clicking an entry shows it (in the capitals of the field); deleting selects the first
        // entry and shows it.
        auto* list = f.Find<QListWidget>("LB_Ignor");
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(2)).center());
        QCOMPARE(f.Find<QLineEdit>("edAlbTypes")->text(), QStringLiteral("LIVE"));
        QCOMPARE(list->item(2)->text(), QStringLiteral("Live"));
        f.Click("btDelWord");
        QCOMPARE(f.Items("LB_Ignor"), (Strings({"DELUXE EDITION", "REMASTERED", "CD", "EP"})));
        QCOMPARE(list->currentRow(), 0);
        QCOMPARE(f.Find<QLineEdit>("edAlbTypes")->text(), QStringLiteral("DELUXE EDITION"));
        // The model's entries follow the list's order after the deletion.
        QCOMPARE(f.Model.IgnoreEntries(), (std::vector<std::string>{"DELUXE EDITION", "REMASTERED", "CD", "EP"}));
    }

    void SearchListKeepsOrderAndCaptionCounts()
    {
        PageFixture f;
        f.Model.SearchArtists() = settings::SearchList({"ABBA", "Queen"});
        f.Page->ShowLists();
        f.Page->ShowFirstEntries();
        // The number in brackets counts the artists in the list.
        QCOMPARE(f.Caption(), QStringLiteral("Поисковый список [2]"));
        QCOMPARE(f.Find<QLineEdit>("edAddSearchArt")->text(), QStringLiteral("ABBA"));

        // Lower-case Cyrillic letters are capitalised too.
        f.Type("edAddSearchArt", QStringLiteral("кино"));
        QCOMPARE(f.Find<QLineEdit>("edAddSearchArt")->text(), QStringLiteral("КИНО"));
        f.Click("btAddArt"); // Enter in the field is the main window's key (tested with the window)
        f.Type("edAddSearchArt", QStringLiteral("metallica"));
        f.Click("btAddArt");
        // The new entry is placed in order and selected (row 1); Queen, loaded from the model,
        // keeps its lower-case letters.
        QCOMPARE(f.Items("lbSearchArt"), (Strings({"ABBA", "METALLICA", "Queen", "КИНО"})));
        QCOMPARE(f.Find<QListWidget>("lbSearchArt")->currentRow(), 1);
        QCOMPARE(f.Caption(), QStringLiteral("Поисковый список [4]"));

        // QUEEN differs from Queen only in case and is refused.
        f.Type("edAddSearchArt", QStringLiteral("QUEEN"));
        f.Click("btAddArt");
        QCOMPARE(f.Warnings, QStringList{QStringLiteral("Такое значение уже имеется в списке!")});

        // Deleting row 0 four times empties the list, and the empty list clears the field and sets
        // the count to 0.
        for (int i = 0; i < 4; ++i) {
            f.Find<QListWidget>("lbSearchArt")->setCurrentRow(0);
            f.Click("btDelArt");
        }
        QCOMPARE(f.Items("lbSearchArt"), QStringList{});
        QCOMPARE(f.Find<QLineEdit>("edAddSearchArt")->text(), QString());
        QCOMPARE(f.Caption(), QStringLiteral("Поисковый список [0]"));
    }

    void AddFromFileMergesAndRefusesOtherFiles()
    {
        PageFixture f;
        QTemporaryDir dir;
        // The program folder is a subfolder of dir; the dialog request below must offer dir
        // itself.
        f.Page->SetProgramFolder(dir.filePath(QStringLiteral("program")));
        f.Model.SearchArtists() = settings::SearchList({"C"});
        f.Page->ShowLists();
        // The file's lines merge into the list: a repeats A apart from case and is dropped, b
        // keeps its lower case, and nothing ends up selected.
        WriteFile(dir.filePath(QStringLiteral("list.TXT")), "b\r\nA\r\na\r\n");
        f.FileAnswer = dir.filePath(QStringLiteral("list.TXT"));
        f.Click("btAddFromFile");
        QCOMPARE(f.DialogRequests, QStringList{QStringLiteral("Добавление списка исполнителей из файла|") + dir.path() +
                                               QStringLiteral("|TXT - files (*.txt)")});
        QCOMPARE(f.Items("lbSearchArt"), (Strings({"A", "b", "C"})));
        QCOMPARE(f.Find<QListWidget>("lbSearchArt")->currentRow(), -1);
        QCOMPARE(f.Caption(), QStringLiteral("Поисковый список [3]"));

        // A file with another extension is refused with a warning and the list stays as it was;
        // the upper-case .TXT above was accepted.
        WriteFile(dir.filePath(QStringLiteral("list.csv")), "X\r\n");
        f.FileAnswer = dir.filePath(QStringLiteral("list.csv"));
        f.Click("btAddFromFile");
        QCOMPARE(f.Warnings, QStringList{QStringLiteral("Не могу загрузить исполнителей из списка!")});
        QCOMPARE(f.Items("lbSearchArt").size(), 3);

        f.FileAnswer.clear(); // cancelled
        f.Click("btAddFromFile");
        // A cancelled dialog adds no warning.
        QCOMPARE(f.Warnings.size(), 1);
    }

    void NumberFieldKeepsItsTextUntilLeft()
    {
        PageFixture f;
        auto* percent = f.Find<NumberField>("seDiffMatchPercent");
        // The ranges are 20 to 100 for the percent field and 1 to 1000 for the bitrate field.
        QCOMPARE((std::pair{percent->Minimum(), percent->Maximum()}), (std::pair{20, 100}));
        auto* gain = f.Find<NumberField>("seBestBitrate");
        QCOMPARE((std::pair{gain->Minimum(), gain->Maximum()}), (std::pair{1, 1000}));

        settings::Options options = settings::DefaultOptions("/p");
        options.DiffMatchPercent = "5";
        // A loaded value below the minimum is shown, and kept in the model, without clamping.
        f.Model.Load(options);
        QCOMPARE(percent->Text(), QStringLiteral("5"));
        QCOMPARE(f.Model.Options().DiffMatchPercent.Text(), std::string("5"));

        percent->setFocus();
        QTest::keyClicks(percent, QStringLiteral("0"));
        QCOMPARE(percent->Text(), QStringLiteral("50")); // typing appends to the text as shown
        percent->SetText(QStringLiteral("250"));
        QCOMPARE(percent->Text(), QStringLiteral("250"));
        f.Find<QLineEdit>("edAlbTypes")->setFocus(); // leaving the field clamps
        // Clamping waits until focus leaves the field: 250 then becomes the maximum of 100.
        QCOMPARE(percent->Text(), QStringLiteral("100"));
        percent->SetText(QStringLiteral("abc"));
        percent->Clamp();
        // Text that is no number clamps to the minimum, and a digit run too long for any integer
        // clamps to the maximum.
        QCOMPARE(percent->Text(), QStringLiteral("20"));
        percent->SetText(QStringLiteral("99999999999999999999"));
        percent->Clamp();
        QCOMPARE(percent->Text(), QStringLiteral("100"));
    }

    void UpgradeRulesStayExclusive()
    {
        PageFixture f;
        auto* boundary = f.Find<QCheckBox>("chbOgrBitr2");
        auto* gain = f.Find<QCheckBox>("chbBestBitrate");
        settings::Options options = settings::DefaultOptions("/p");
        options.Work2Bitr = true;
        options.OgrBitrBest = true;
        options.BestBitrate = true; // as if the file held both: the later one wins
        f.Model.Load(options);
        // Clicking either box checks it and unchecks the other.
        QCOMPARE((std::pair{boundary->isChecked(), gain->isChecked()}), (std::pair{false, true}));
        QTest::mouseClick(boundary, Qt::LeftButton);
        QCOMPARE((std::pair{boundary->isChecked(), gain->isChecked()}), (std::pair{true, false}));
        QTest::mouseClick(gain, Qt::LeftButton);
        QCOMPARE((std::pair{boundary->isChecked(), gain->isChecked()}), (std::pair{false, true}));
    }

    void BitrateSwitchesEnableTheirControls()
    {
        PageFixture f;
        QSignalSpy toggled(&f.Model, &SettingsModel::BitrateSwitchToggled);
        // These controls are disabled until chbWork2Bitr is checked; the artists' controls also
        // need chbCheckBitrNeedArt.
        const char* const missing[] = {"chbOgrBitr",    "chbOgrBitr2", "chbBestBitrate",
                                       "seOgrBitr",     "seOgrBitr2",  "seOgrBitrMin",
                                       "seBestBitrate", "lb11",        "rgUnknBitrtWish"};
        const char* const artists[] = {"chbNeedArtBitr", "seNeedBitrValue", "rgUnknBitrNeedArt"};
        for (const char* name : missing)
            QVERIFY2(!f.Find<QWidget>(name)->isEnabled(), name);
        f.Find<QCheckBox>("chbWork2Bitr")->setChecked(true);
        for (const char* name : missing)
            QVERIFY2(f.Find<QWidget>(name)->isEnabled(), name);
        for (const char* name : artists)
            QVERIFY2(!f.Find<QWidget>(name)->isEnabled(), name);
        f.Find<QCheckBox>("chbCheckBitrNeedArt")->setChecked(true);
        for (const char* name : artists)
            QVERIFY2(f.Find<QWidget>(name)->isEnabled(), name);
        // BitrateSwitchToggled is emitted once for each of the two switches set.
        QCOMPARE(toggled.count(), 2);
    }

    void OptionsGoInAndComeBackUnchanged()
    {
        PageFixture f;
        QTemporaryDir dir;
        QSignalSpy autoSet(&f.Model, &SettingsModel::AutoSetNumColsTurnedOn);

        // A first run: the defaults replace the design values and run the handlers.
        const settings::Options defaults = settings::DefaultOptions("/p");
        // Loading the defaults emits AutoSetNumColsTurnedOn once.
        f.Model.Load(defaults);
        QCOMPARE(autoSet.count(), 1);
        QCOMPARE(f.Find<NumberField>("seNeedBitrValue")->Text(), QStringLiteral("128"));
        QVERIFY(f.Find<QCheckBox>("cbTest_IgnoreValues")->isChecked());
        QVERIFY(f.Find<QRadioButton>("rgUnknBitrNeedArt_0")->isChecked());
        QCOMPARE(f.Find<QLineEdit>("edPathMyCat")->text(), QString()); // "/p" is no file

        settings::Options changed = defaults;
        changed.IgnoreWordsDup = false;
        changed.SearchMatchPercent = "33";
        changed.MinBitrForSearchArtists = "2000";
        changed.GreedModeSearchArt = true;
        changed.Test_IgnoreValues = false;
        changed.UnknBitrNeedArt = 1;
        changed.UnknBitrtWish = 1;
        changed.DiffGreedMode = true;
        changed.AllHintsHide = false;
        const QString catalogue = dir.filePath(QStringLiteral("my.csv"));
        // The path field shows a catalogue only when the path names an existing file, so one is
        // written first.
        WriteFile(catalogue, "a,b\r\n");
        changed.MyCatPath = FromQString(catalogue);
        f.Model.Load(changed);
        QCOMPARE(f.Find<QLineEdit>("edPathMyCat")->text(), catalogue);
        QCOMPARE(f.Find<NumberField>("seNeedBitrValue")->Text(), QStringLiteral("2000"));
        QVERIFY(f.Find<QRadioButton>("rgUnknBitrtWish_1")->isChecked());

        // Shown by the controls, the settings come back as they went in.
        const settings::Options back = f.Model.Options();
        // Comparing the stored text of both records checks every stored option at once, not field
        // by field.
        settings::IniFile a;
        settings::IniFile b;
        settings::StoreSettings(changed, a);
        settings::StoreSettings(back, b);
        QCOMPARE(QByteArray::fromStdString(b.Text()), QByteArray::fromStdString(a.Text()));
        QCOMPARE((std::pair{back.DiffGreedMode, back.UnknBitrtWish}), (std::pair{true, 1}));

        // A path that names no file is kept although the field stays empty; typing replaces it.
        changed.MyCatPath = "/no/such/file.xls";
        f.Model.Load(changed);
        QCOMPARE(f.Find<QLineEdit>("edPathMyCat")->text(), QString());
        QCOMPARE(f.Model.Options().MyCatPath, std::string("/no/such/file.xls"));
        f.Type("edPathMyCat", QStringLiteral("/x.txt"));
        QCOMPARE(f.Model.Options().MyCatPath, std::string("/x.txt"));
    }

    // What a user changes in a control is in the model at once.
    void ControlsWriteIntoTheModel()
    {
        PageFixture f;
        settings::Options options = settings::DefaultOptions("/p");
        options.Work2Bitr = true; // enables the radio group
        f.Model.Load(options);
        f.Find<QCheckBox>("chbIgnoreTypeDiff")->click();
        QVERIFY(!f.Model.Options().IgnoreWordsDiff);
        f.Find<QRadioButton>("rgUnknBitrtWish_1")->click();
        QCOMPARE(f.Model.Options().UnknBitrtWish, 1);
        auto* percent = f.Find<NumberField>("seDiffMatchPercent");
        // The field shows 90 by default, so typing 5 gives 905. The model takes this raw text and
        // its value, above the maximum, before any clamp.
        QTest::keyClicks(percent, QStringLiteral("5"));
        QCOMPARE(f.Model.Options().DiffMatchPercent.Text(), std::string("905"));
        QCOMPARE(f.Model.Options().DiffMatchPercent.Value(), 905);
        percent->Clamp(); // as leaving the field does: the model follows
        QCOMPARE(f.Model.Options().DiffMatchPercent.Text(), std::string("100"));
    }

    void SubPagesInOrder()
    {
        PageFixture f;
        auto* tabs = f.Find<QTabWidget>("pc_2");
        QStringList titles;
        for (int i = 0; i < tabs->count(); ++i)
            titles.append(tabs->tabText(i));
        // The leading blank of the second title is part of the expected text.
        QCOMPARE(titles, (QStringList{QStringLiteral("РАЗЛИЧИЯ"), QStringLiteral(" ДУБЛИКАТЫ"),
                                      QStringLiteral("ПОИСК ИСПОЛНИТЕЛЕЙ"), QStringLiteral("РАЗНОЕ"),
                                      QStringLiteral("ТЕСТ"), QStringLiteral("РЕШЕНИЯ")}));
        // The test page is the fifth tab.
        QCOMPARE(f.Page->TestPage(), tabs->widget(4));
    }
};

// Builds the application object the widgets need and runs each private slot as a test.
QTEST_MAIN(SettingsPageTest)
#include "test_app_settings.moc"
