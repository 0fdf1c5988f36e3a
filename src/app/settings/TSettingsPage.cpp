/*
 * Builds the settings page from the generated forms, puts each sub-page into a scroll area and
 * appends the decisions tab built in code. It binds the setting controls to the model through
 * SettingBinding, and it wires the list commands and the reactions to switches. List commands edit
 * the model's IgnoreList and SearchList, then refill the list widgets while m_fillingLists stops
 * the program's own selection changes from acting as clicks. Warnings and the file dialog go
 * through callbacks that can be replaced after construction.
 */
#include "settings/TSettingsPage.h"

#include "AppTexts.h"
#include "core/settings/ProgramFiles.h"
#include "core/text/Texts.h"
#include "platform/FilePaths.h"
#include "platform/TextConvert.h"
#include "platform/Translations.h"
#include "settings/DecisionsTab.h"
#include "settings/NumberField.h"
#include "settings/SettingBinding.h"
#include "settings/SettingsModel.h"
#include "settings/UpperCaseValidator.h"
#include "ui_ArtistSearchSettingsTab.h"
#include "ui_DiffSettingsTab.h"
#include "ui_DupSettingsTab.h"
#include "ui_MiscSettingsTab.h"
#include "ui_TSettingsPage.h"
#include "ui_TestSettingsTab.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QTabBar>
#include <QVBoxLayout>
#include <filesystem>

using orvantis::app::CoreText;
using orvantis::app::NumberField;
namespace settings = orvantis::settings;
namespace texts = orvantis::texts;

namespace {

// "TXT - files|*.txt" as Qt writes it: "TXT - files (*.txt)".
QString QtFilter(std::string_view filter)
{
    // A filter without a bar is returned unchanged. With several patterns, "TXT -
    // files|*.txt;*.lst" becomes "TXT - files (*.txt *.lst)".
    const QString text = ToQString(filter);
    const qsizetype bar = text.indexOf(QLatin1Char('|'));
    if (bar < 0)
        return text;
    return text.left(bar) + QStringLiteral(" (") + text.mid(bar + 1).replace(QLatin1Char(';'), QLatin1Char(' ')) +
           QLatin1Char(')');
}

void Fill(QListWidget* list, const std::vector<std::string>& entries)
{
    // Clearing first lets a refill replace the list rather than add to it.
    list->clear();
    QStringList items;
    items.reserve(static_cast<qsizetype>(entries.size()));
    for (const std::string& entry : entries)
        items.append(ToQString(entry));
    list->addItems(items);
}

QString FirstEntry(const std::vector<std::string>& entries)
{
    return entries.empty() ? QString() : ToQString(entries.front());
}

// The sub-page's contents go into a frameless scroll area on the page: at the window's smallest
// size they keep their own height (a squashed number field is unreadable) and scroll instead.
QWidget* Scrolled(QWidget* page)
{
    // The inner widget has no parent until setWidget hands it to the scroll area, which then owns
    // it.
    auto* inside = new QWidget;
    auto* area = new QScrollArea(page);
    area->setFrameShape(QFrame::NoFrame);
    // Resizable lets the inner widget widen with the page while its height still sets the scroll
    // range.
    area->setWidgetResizable(true);
    area->setWidget(inside);
    // With both backgrounds unfilled, the tab page's own background shows through the scroll area.
    area->viewport()->setAutoFillBackground(false);
    inside->setAutoFillBackground(false);
    // The layout is installed on the sub-page, so the area fills it without margins.
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(area);
    return inside;
}

} // namespace

TSettingsPage::TSettingsPage(orvantis::app::SettingsModel& model, QWidget* parent)
    : QWidget(parent), m_ui(std::make_unique<Ui::TSettingsPage>()), m_diff(std::make_unique<Ui::DiffSettingsTab>()),
      m_dup(std::make_unique<Ui::DupSettingsTab>()), m_artists(std::make_unique<Ui::ArtistSearchSettingsTab>()),
      m_misc(std::make_unique<Ui::MiscSettingsTab>()), m_test(std::make_unique<Ui::TestSettingsTab>()), m_model(model)
{
    // The main form goes first because the sub-page widgets (tsDiff and the rest) exist only after
    // its setupUi.
    m_ui->setupUi(this);
    m_diff->setupUi(Scrolled(m_ui->tsDiff));
    m_dup->setupUi(Scrolled(m_ui->tsDup));
    m_artists->setupUi(Scrolled(m_ui->tsSearchArt));
    m_misc->setupUi(Scrolled(m_ui->tsMisc));
    m_test->setupUi(Scrolled(m_ui->tsTest));
    // The decisions tab is built in code and appended after the form's tabs, so it is the last
    // sub-page.
    auto* decisionsPage = new QWidget;
    decisionsPage->setObjectName(QStringLiteral("tsDecisions"));
    m_decisions = new orvantis::app::DecisionsTab;
    (new QVBoxLayout(Scrolled(decisionsPage)))->addWidget(m_decisions);
    m_ui->pc_2->addTab(decisionsPage, orvantis::app::texts::DecisionsTabTitle());
    m_ui->pc_2->setCurrentIndex(0);
    // Each sub-page tab as wide as its caption: "ПОИСК ИСПОЛНИТЕЛЕЙ" does not fit 135 pixels.
    m_ui->pc_2->tabBar()->setExpanding(true);

    // Default callbacks, replaceable through SetWarningSink and SetFileChooser.
    m_warn = [this](const QString& text) { QMessageBox::warning(this, QString(), text); };
    m_chooseFile = [this](const QString& title, const QString& folder, const QString& filter) {
        return QFileDialog::getOpenFileName(this, title, folder, filter);
    };

    // The binding needs m_decisions, which is created above. ApplyBitrateControls runs last so the
    // enables match the model as it is at construction.
    BindSettings();
    ConnectLists();
    ConnectSwitches();
    ApplyBitrateControls();
    RefreshSearchListCaption();
}

TSettingsPage::~TSettingsPage() = default;

void TSettingsPage::SetWarningSink(WarningSink sink)
{
    m_warn = std::move(sink);
}

void TSettingsPage::SetFileChooser(FileChooser chooser)
{
    m_chooseFile = std::move(chooser);
}

void TSettingsPage::SetProgramFolder(const QString& folder)
{
    m_programFolder = folder;
}

QWidget* TSettingsPage::TestPage() const
{
    return m_ui->tsTest;
}

orvantis::app::TestPageControls TSettingsPage::TestPageControls() const
{
    return {{m_test->edTestAlb_1, m_test->edTestAlb_2},
            {m_test->lbCode_1, m_test->lbCode_2},
            {m_test->lbResult_1, m_test->lbResult_2, m_test->lbResult_3},
            m_test->btTest,
            m_test->lbRefined};
}

void TSettingsPage::BindSettings()
{
    using O = settings::Options;
    // The binding is parented to the page and goes with it.
    m_binding = new orvantis::app::SettingBinding(m_model, this);
    m_binding->setObjectName(QStringLiteral("PageSettings"));
    orvantis::app::SettingBinding& bind = *m_binding;
    // Each call pairs one Options member with the control that shows and edits it.
    bind.Bind(&O::IgnoreWordsDiff, m_diff->chbIgnoreTypeDiff);
    bind.Bind(&O::DiffMatchPercent, m_diff->seDiffMatchPercent);
    bind.Bind(&O::Work2Bitr, m_diff->chbWork2Bitr);
    bind.Bind(&O::OgrBitrMin, m_diff->chbOgrBitr);
    bind.Bind(&O::MinBitrate, m_diff->seOgrBitr);
    bind.Bind(&O::BestBitrateInSlave, m_diff->seOgrBitr2);
    bind.Bind(&O::BestBitrateValue, m_diff->seBestBitrate);
    bind.Bind(&O::OgrBitrBest, m_diff->chbOgrBitr2);
    bind.Bind(&O::MinBitrateIfFound, m_diff->seOgrBitrMin);
    bind.Bind(&O::LookFavorites, m_diff->chbLookFavorites);
    bind.Bind(&O::BestBitrate, m_diff->chbBestBitrate);
    bind.Bind(&O::DiffGreedMode, m_diff->chbDiffGreedMode);
    bind.Bind(&O::UnknBitrtWish, m_diff->rgUnknBitrtWish);
    bind.Bind(&O::IgnoreWordsDup, m_dup->chbIgnoreTypeDup);
    bind.Bind(&O::DupMatchPercent, m_dup->seDupMatchPercent);
    bind.Bind(&O::DupGreedMode, m_dup->chbDupGreedMode);
    // The decisions tab supplies its own switch and field.
    bind.Bind(&O::UseDecisions, m_decisions->UseSwitch());
    bind.Bind(&O::NearestFloor, m_decisions->FloorField());
    bind.Bind(&O::SearchMatchPercent, m_artists->seNeedMatchPercent);
    bind.Bind(&O::MinBitrForSearchArtists, m_artists->seNeedBitrValue);
    bind.Bind(&O::SeeNeedArtBitrate, m_artists->chbNeedArtBitr);
    bind.Bind(&O::GreedModeSearchArt, m_artists->chbGreedModeSearchArt);
    bind.Bind(&O::CheckBitrNeedArt, m_artists->chbCheckBitrNeedArt);
    bind.Bind(&O::UnknBitrNeedArt, m_artists->rgUnknBitrNeedArt);
    bind.Bind(&O::FindType, m_misc->chbFind);
    bind.Bind(&O::OpenFile, m_misc->chbOpenFile);
    bind.Bind(&O::CloseQuery, m_misc->chbCloseQuery);
    bind.Bind(&O::AllHintsHide, m_misc->chbDisableHints);
    bind.Bind(&O::GridHintsHide, m_misc->chbDisableGridHints);
    bind.Bind(&O::SimpleGridView, m_misc->chbGridView);
    bind.Bind(&O::AutoSetBitrateCol, m_misc->chbAutoSetNumCols);
    bind.Bind(&O::InterfaceLanguage, m_misc->cbInterfaceLanguage);
    bind.Bind(&O::RefineNumbers, m_misc->chbRefineNumbers);
    bind.Bind(&O::RefineWordBounds, m_misc->chbRefineWordBounds);
    bind.Bind(&O::RefineWholeWords, m_misc->chbRefineWholeWords);
    bind.Bind(&O::RefineEntities, m_misc->chbRefineEntities);
    bind.Bind(&O::RefineAliases, m_misc->chbRefineAliases);
    bind.Bind(&O::RefineCredits, m_misc->chbRefineCredits);
    bind.Bind(&O::Test_IgnoreValues, m_test->cbTest_IgnoreValues);
}

void TSettingsPage::ConnectLists()
{
    // The validators are parented to their fields and are deleted with them.
    m_ui->edAlbTypes->setValidator(new orvantis::app::UpperCaseValidator(m_ui->edAlbTypes));
    m_ui->edAddSearchArt->setValidator(new orvantis::app::UpperCaseValidator(m_ui->edAddSearchArt));

    connect(m_ui->btAddWord, &QPushButton::clicked, this, &TSettingsPage::btAddWordClick);
    connect(m_ui->btDelWord, &QPushButton::clicked, this, &TSettingsPage::btDelWordClick);
    // currentRowChanged also fires when the program fills or selects a row; the handlers check
    // m_fillingLists to tell these apart from clicks.
    connect(m_ui->LB_Ignor, &QListWidget::currentRowChanged, this, &TSettingsPage::LB_IgnorClick);
    connect(m_ui->btAddArt, &QPushButton::clicked, this, &TSettingsPage::btAddArtClick);
    connect(m_ui->btDelArt, &QPushButton::clicked, this, &TSettingsPage::btDelArtClick);
    connect(m_ui->lbSearchArt, &QListWidget::currentRowChanged, this, &TSettingsPage::lbSearchArtClick);
    connect(m_ui->btAddFromFile, &QPushButton::clicked, this, &TSettingsPage::btAddFromFileClick);
}

void TSettingsPage::ConnectSwitches()
{
    connect(&m_model, &orvantis::app::SettingsModel::BitrateSwitchToggled, this, &TSettingsPage::ApplyBitrateControls);
    connect(&m_model, &orvantis::app::SettingsModel::Changed, this, [this](const settings::SettingDescriptor& setting) {
        // Changed is ignored here except for MyCatPath, which can be set from outside the page.
        if (setting.Text == &settings::Options::MyCatPath)
            ShowMyCatPath();
    });
    // Typing writes the model at once. The Changed that follows reaches ShowMyCatPath, which
    // returns because the field already holds that text.
    connect(m_misc->edPathMyCat, &QLineEdit::textChanged, this, &TSettingsPage::edPathMyCatChange);
    connect(m_misc->btPathMyCat, &QToolButton::clicked, this, &TSettingsPage::PathMyCatRequested);
}

void TSettingsPage::ShowMyCatPath()
{
    // A path put in from outside is kept in any case; the field shows it only when the file is there.
    const std::string& path = m_model.Options().MyCatPath;
    // This equality test breaks the loop of field, model and field while the user types.
    if (FromQString(m_misc->edPathMyCat->text()) == path)
        return;
    // A path with no regular file behind it stays in the model but leaves the field empty. The
    // blocker keeps that clearing from writing an empty path back into the model.
    const bool exists = std::filesystem::is_regular_file(settings::PathFromText(path));
    const QSignalBlocker quiet(m_misc->edPathMyCat);
    m_misc->edPathMyCat->setText(exists ? ToQString(path) : QString());
}

void TSettingsPage::ApplyBitrateControls()
{
    const settings::Options& options = m_model.Options();
    // CheckBitrNeedArt enables three controls of the artist search sub-page, and Work2Bitr enables
    // nine controls of the differences sub-page.
    for (QWidget* control : std::initializer_list<QWidget*>{m_artists->chbNeedArtBitr, m_artists->seNeedBitrValue,
                                                            m_artists->rgUnknBitrNeedArt})
        control->setEnabled(options.CheckBitrNeedArt);
    for (QWidget* control : std::initializer_list<QWidget*>{
             m_diff->lb11, m_diff->rgUnknBitrtWish, m_diff->chbOgrBitr, m_diff->chbOgrBitr2, m_diff->chbBestBitrate,
             m_diff->seOgrBitr, m_diff->seOgrBitr2, m_diff->seOgrBitrMin, m_diff->seBestBitrate})
        control->setEnabled(options.Work2Bitr);
}

void TSettingsPage::edPathMyCatChange(const QString& text)
{
    m_model.SetPath(&settings::Options::MyCatPath, FromQString(text));
}

void TSettingsPage::SetMyCatPath(const std::string& path)
{
    {
        // The blocker is scoped so that setText does not call SetPath through edPathMyCatChange.
        // Unlike ShowMyCatPath, the field shows the path even when no file is there.
        const QSignalBlocker quiet(m_misc->edPathMyCat);
        m_misc->edPathMyCat->setText(ToQString(path));
    }
    // The Changed from this call reaches ShowMyCatPath, which returns early because the field
    // already matches.
    m_model.SetPath(&settings::Options::MyCatPath, path);
}

// ---- The two lists ----

void TSettingsPage::ShowLists()
{
    // Row -1 leaves an empty list with no selection.
    ShowIgnoreList(m_model.IgnoreEntries().empty() ? -1 : 0);
    ShowSearchList(m_model.SearchEntries().empty() ? -1 : 0);
}

void TSettingsPage::ShowIgnoreList(int selected)
{
    // The flag stays set across clearing and refilling, so the click handlers do not copy rows
    // into the entry field.
    m_fillingLists = true;
    Fill(m_ui->LB_Ignor, m_model.IgnoreEntries());
    if (m_ui->LB_Ignor->count() > 0)
        m_ui->LB_Ignor->scrollToItem(m_ui->LB_Ignor->item(m_ui->LB_Ignor->count() - 1), QListWidget::PositionAtTop);
    m_ui->LB_Ignor->setCurrentRow(selected);
    m_fillingLists = false;
}

void TSettingsPage::ShowSearchList(int selected)
{
    m_fillingLists = true;
    Fill(m_ui->lbSearchArt, m_model.SearchEntries());
    m_ui->lbSearchArt->setCurrentRow(selected);
    m_fillingLists = false;
}

void TSettingsPage::ShowFirstEntries()
{
    m_ui->edAlbTypes->setText(FirstEntry(m_model.IgnoreEntries()));
    m_ui->edAddSearchArt->setText(FirstEntry(m_model.SearchEntries()));
    RefreshSearchListCaption();
}

void TSettingsPage::RefreshSearchListCaption()
{
    // The caption counts the model's search entries, so it is refreshed after every change to that
    // list.
    m_ui->lbSearchList->setText(CoreText(settings::SearchListCaption(m_model.SearchEntries().size())));
}

void TSettingsPage::Warn(std::string_view cp1251Text)
{
    // Without a sink, warnings are dropped.
    if (m_warn)
        m_warn(CoreText(cp1251Text));
}

void TSettingsPage::btAddWordClick()
{
    const settings::ListEdit edit = m_model.IgnoreWords().Add(FromQString(m_ui->edAlbTypes->text()));
    // A non-empty Message means the entry was not added; the list and the entry field stay as they
    // were.
    if (!edit.Message.empty()) {
        Warn(edit.Message);
        // Focus moves back only for an empty entry, so the user can type one.
        if (edit.Message == texts::EmptyEntryField)
            m_ui->edAlbTypes->setFocus();
        return;
    }
    // The row Add reports as selected, usually the entry just added.
    ShowIgnoreList(edit.Selected);
}

void TSettingsPage::btDelWordClick()
{
    // Remove gets the current row, which is -1 when nothing is selected, and returns the row to
    // select next. The entry field then shows the list's first entry, not the removed one.
    ShowIgnoreList(m_model.IgnoreWords().Remove(m_ui->LB_Ignor->currentRow()));
    m_ui->edAlbTypes->setText(FirstEntry(m_model.IgnoreEntries()));
}

void TSettingsPage::LB_IgnorClick()
{
    const int row = m_ui->LB_Ignor->currentRow();
    // A cleared list reports row -1, so row is checked before item(row) is used.
    if (!m_fillingLists && row >= 0)
        m_ui->edAlbTypes->setText(m_ui->LB_Ignor->item(row)->text());
}

void TSettingsPage::btAddArtClick()
{
    const settings::ListEdit edit = m_model.SearchArtists().Add(FromQString(m_ui->edAddSearchArt->text()));
    if (!edit.Message.empty()) {
        Warn(edit.Message);
        if (edit.Message == texts::EmptyEntryField)
            m_ui->edAddSearchArt->setFocus();
    } else {
        ShowSearchList(edit.Selected);
    }
    // The caption is refreshed after a failed add too.
    RefreshSearchListCaption();
}

void TSettingsPage::btDelArtClick()
{
    ShowSearchList(m_model.SearchArtists().Remove(m_ui->lbSearchArt->currentRow()));
    m_ui->edAddSearchArt->setText(FirstEntry(m_model.SearchEntries()));
    RefreshSearchListCaption();
}

void TSettingsPage::lbSearchArtClick()
{
    const int row = m_ui->lbSearchArt->currentRow();
    if (!m_fillingLists && row >= 0)
        m_ui->edAddSearchArt->setText(m_ui->lbSearchArt->item(row)->text());
}

void TSettingsPage::btAddFromFileClick()
{
    QString folder;
    // The dialog starts in the program folder's parent. If cdUp fails, for example at a drive
    // root, it starts in the program folder itself. With no folder set, the folder stays empty and
    // the dialog picks its own.
    if (!m_programFolder.isEmpty()) {
        QDir parent(m_programFolder);
        folder = parent.cdUp() ? parent.absolutePath() : m_programFolder;
    }
    // With no chooser set, this counts as a cancel.
    const QString path = m_chooseFile ? m_chooseFile(CoreText(texts::AddArtistsFromFileTitle), folder,
                                                     QtFilter(texts::AddArtistsFromFileFilter))
                                      : QString();
    if (path.isEmpty())
        return;
    // AddFromFile returns the number of entries added, or an error whose Detail is shown.
    const orvantis::Result<std::size_t> added = m_model.SearchArtists().AddFromFile(orvantis::app::ToFsPath(path));
    if (!added)
        Warn(added.error().Detail);
    else if (*added > 0)
        ShowSearchList(-1); // the entry field stays as it was
    RefreshSearchListCaption();
}

void TSettingsPage::FocusSearchEntry()
{
    m_ui->edAddSearchArt->setFocus();
}

QLineEdit* TSettingsPage::ArtistField() const
{
    return m_ui->edAddSearchArt;
}

QLineEdit* TSettingsPage::WordField() const
{
    return m_ui->edAlbTypes;
}

QListWidget* TSettingsPage::SearchListBox() const
{
    return m_ui->lbSearchArt;
}

QListWidget* TSettingsPage::IgnoreListBox() const
{
    return m_ui->LB_Ignor;
}
