#include "settings/TSettingsPage.h"

#include "core/settings/ProgramFiles.h"
#include "core/text/Texts.h"
#include "platform/TextConvert.h"
#include "settings/NumberField.h"
#include "settings/RadioGroup.h"
#include "settings/SettingControls.h"
#include "settings/UpperCaseValidator.h"
#include "ui_ArtistSearchSettingsTab.h"
#include "ui_DiffSettingsTab.h"
#include "ui_DupSettingsTab.h"
#include "ui_MiscSettingsTab.h"
#include "ui_TSettingsPage.h"
#include "ui_TestSettingsTab.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QTabBar>
#include <filesystem>

using orvantis::app::NumberField;
namespace settings = orvantis::settings;
namespace texts = orvantis::texts;

namespace {

std::filesystem::path FsPath(const QString& path)
{
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

// "TXT - files|*.txt" as Qt writes it: "TXT - files (*.txt)".
QString QtFilter(std::string_view filter)
{
    const QString text = ToQString(filter);
    const qsizetype bar = text.indexOf(QLatin1Char('|'));
    if (bar < 0)
        return text;
    return text.left(bar) + QStringLiteral(" (") + text.mid(bar + 1).replace(QLatin1Char(';'), QLatin1Char(' ')) +
           QLatin1Char(')');
}

void Fill(QListWidget* list, const std::vector<std::string>& entries)
{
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

} // namespace

TSettingsPage::TSettingsPage(QWidget* parent)
    : QWidget(parent), m_ui(std::make_unique<Ui::TSettingsPage>()), m_diff(std::make_unique<Ui::DiffSettingsTab>()),
      m_dup(std::make_unique<Ui::DupSettingsTab>()), m_artists(std::make_unique<Ui::ArtistSearchSettingsTab>()),
      m_misc(std::make_unique<Ui::MiscSettingsTab>()), m_test(std::make_unique<Ui::TestSettingsTab>())
{
    m_ui->setupUi(this);
    m_diff->setupUi(m_ui->tsDiff);
    m_dup->setupUi(m_ui->tsDup);
    m_artists->setupUi(m_ui->tsSearchArt);
    m_misc->setupUi(m_ui->tsMisc);
    m_test->setupUi(m_ui->tsTest);
    m_ui->pc_2->setCurrentIndex(0);
    m_ui->pc_2->tabBar()->setStyleSheet(QStringLiteral("QTabBar::tab { width: 135px; }"));

    m_warn = [this](const QString& text) { QMessageBox::warning(this, QString(), text); };
    m_chooseFile = [this](const QString& title, const QString& folder, const QString& filter) {
        return QFileDialog::getOpenFileName(this, title, folder, filter);
    };

    m_controls = std::make_unique<orvantis::app::SettingControls>(QList<QWidget*>{this});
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

void TSettingsPage::ConnectLists()
{
    m_ui->edAlbTypes->setValidator(new orvantis::app::UpperCaseValidator(m_ui->edAlbTypes));
    m_ui->edAddSearchArt->setValidator(new orvantis::app::UpperCaseValidator(m_ui->edAddSearchArt));

    connect(m_ui->btAddWord, &QPushButton::clicked, this, &TSettingsPage::btAddWordClick);
    connect(m_ui->btDelWord, &QPushButton::clicked, this, &TSettingsPage::btDelWordClick);
    connect(m_ui->LB_Ignor, &QListWidget::currentRowChanged, this, &TSettingsPage::LB_IgnorClick);
    connect(m_ui->btAddArt, &QPushButton::clicked, this, &TSettingsPage::btAddArtClick);
    connect(m_ui->btDelArt, &QPushButton::clicked, this, &TSettingsPage::btDelArtClick);
    connect(m_ui->lbSearchArt, &QListWidget::currentRowChanged, this, &TSettingsPage::lbSearchArtClick);
    connect(m_ui->btAddFromFile, &QPushButton::clicked, this, &TSettingsPage::btAddFromFileClick);
}

void TSettingsPage::ConnectSwitches()
{
    // toggled, not clicked: a switch set by the program runs its handler too, as at start-up.
    for (QCheckBox* bitrateSwitch : {m_diff->chbWork2Bitr, m_artists->chbCheckBitrNeedArt}) {
        connect(bitrateSwitch, &QCheckBox::toggled, this, [this] {
            ApplyBitrateControls();
            emit BitrateSwitchToggled();
        });
    }
    connect(m_misc->chbAutoSetNumCols, &QCheckBox::toggled, this, [this](bool checked) {
        if (checked)
            emit AutoSetNumColsTurnedOn();
    });
    connect(m_misc->chbFind, &QCheckBox::toggled, this, &TSettingsPage::FindTypeToggled);
    connect(m_misc->chbGridView, &QCheckBox::toggled, this, &TSettingsPage::GridViewToggled);
    connect(m_misc->chbDisableGridHints, &QCheckBox::toggled, this, &TSettingsPage::GridHintsToggled);
    connect(m_misc->chbDisableHints, &QCheckBox::toggled, this, &TSettingsPage::ControlHintsToggled);
    connect(m_misc->edPathMyCat, &QLineEdit::textChanged, this, &TSettingsPage::edPathMyCatChange);
    connect(m_misc->btPathMyCat, &QToolButton::clicked, this, &TSettingsPage::PathMyCatRequested);
}

void TSettingsPage::SetOptions(const settings::Options& o)
{
    // The path is kept in any case; the field shows it only when the file is there. It comes
    // before the switches, as in the settings file.
    const bool exists = std::filesystem::is_regular_file(settings::PathFromText(o.MyCatPath));
    m_misc->edPathMyCat->setText(exists ? ToQString(o.MyCatPath) : QString());
    m_myCatPath = o.MyCatPath;
    m_controls->Show(o);
}

void TSettingsPage::StoreOptions(settings::Options& o) const
{
    m_controls->Take(o);
    o.MyCatPath = m_myCatPath;
}

void TSettingsPage::ApplyBitrateControls()
{
    const bool searchArtists = m_artists->chbCheckBitrNeedArt->isChecked();
    for (QWidget* control : std::initializer_list<QWidget*>{m_artists->chbNeedArtBitr, m_artists->seNeedBitrValue,
                                                            m_artists->rgUnknBitrNeedArt})
        control->setEnabled(searchArtists);
    const bool missing = m_diff->chbWork2Bitr->isChecked();
    for (QWidget* control : std::initializer_list<QWidget*>{
             m_diff->lb11, m_diff->rgUnknBitrtWish, m_diff->chbOgrBitr, m_diff->chbOgrBitr2, m_diff->chbBestBitrate,
             m_diff->seOgrBitr, m_diff->seOgrBitr2, m_diff->seOgrBitrMin, m_diff->seBestBitrate})
        control->setEnabled(missing);
}

void TSettingsPage::edPathMyCatChange(const QString& text)
{
    m_myCatPath = FromQString(text);
    emit MyCatPathChanged(text);
}

void TSettingsPage::SetMyCatPath(const std::string& path)
{
    m_misc->edPathMyCat->setText(ToQString(path));
    m_myCatPath = path;
}

// ---- The two lists ----

void TSettingsPage::SetIgnoreEntries(std::vector<std::string> entries)
{
    m_ignore = settings::IgnoreList(std::move(entries));
    ShowIgnoreList(m_ignore.Entries().empty() ? -1 : 0);
}

void TSettingsPage::SetSearchEntries(std::vector<std::string> entries)
{
    m_search = settings::SearchList(std::move(entries));
    ShowSearchList(m_search.Entries().empty() ? -1 : 0);
}

void TSettingsPage::ShowIgnoreList(int selected)
{
    m_fillingLists = true;
    Fill(m_ui->LB_Ignor, m_ignore.Entries());
    if (m_ui->LB_Ignor->count() > 0)
        m_ui->LB_Ignor->scrollToItem(m_ui->LB_Ignor->item(m_ui->LB_Ignor->count() - 1), QListWidget::PositionAtTop);
    m_ui->LB_Ignor->setCurrentRow(selected);
    m_fillingLists = false;
}

void TSettingsPage::ShowSearchList(int selected)
{
    m_fillingLists = true;
    Fill(m_ui->lbSearchArt, m_search.Entries());
    m_ui->lbSearchArt->setCurrentRow(selected);
    m_fillingLists = false;
}

void TSettingsPage::ShowFirstEntries()
{
    m_ui->edAlbTypes->setText(FirstEntry(m_ignore.Entries()));
    m_ui->edAddSearchArt->setText(FirstEntry(m_search.Entries()));
    RefreshSearchListCaption();
}

void TSettingsPage::RefreshSearchListCaption()
{
    m_ui->lbSearchList->setText(ToQString(settings::SearchListCaption(m_search.Entries().size())));
}

void TSettingsPage::Warn(std::string_view cp1251Text)
{
    if (m_warn)
        m_warn(ToQString(cp1251Text));
}

void TSettingsPage::btAddWordClick()
{
    const settings::ListEdit edit = m_ignore.Add(FromQString(m_ui->edAlbTypes->text()));
    if (!edit.Message.empty()) {
        Warn(edit.Message);
        if (edit.Message == texts::EmptyEntryField)
            m_ui->edAlbTypes->setFocus();
        return;
    }
    ShowIgnoreList(edit.Selected);
}

void TSettingsPage::btDelWordClick()
{
    ShowIgnoreList(m_ignore.Remove(m_ui->LB_Ignor->currentRow()));
    m_ui->edAlbTypes->setText(FirstEntry(m_ignore.Entries()));
}

void TSettingsPage::LB_IgnorClick()
{
    const int row = m_ui->LB_Ignor->currentRow();
    if (!m_fillingLists && row >= 0)
        m_ui->edAlbTypes->setText(m_ui->LB_Ignor->item(row)->text());
}

void TSettingsPage::btAddArtClick()
{
    const settings::ListEdit edit = m_search.Add(FromQString(m_ui->edAddSearchArt->text()));
    if (!edit.Message.empty()) {
        Warn(edit.Message);
        if (edit.Message == texts::EmptyEntryField)
            m_ui->edAddSearchArt->setFocus();
    } else {
        ShowSearchList(edit.Selected);
    }
    RefreshSearchListCaption();
}

void TSettingsPage::btDelArtClick()
{
    ShowSearchList(m_search.Remove(m_ui->lbSearchArt->currentRow()));
    m_ui->edAddSearchArt->setText(FirstEntry(m_search.Entries()));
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
    if (!m_programFolder.isEmpty()) {
        QDir parent(m_programFolder);
        folder = parent.cdUp() ? parent.absolutePath() : m_programFolder;
    }
    const QString path = m_chooseFile ? m_chooseFile(ToQString(texts::AddArtistsFromFileTitle), folder,
                                                     QtFilter(texts::AddArtistsFromFileFilter))
                                      : QString();
    if (path.isEmpty())
        return;
    const orvantis::Result<std::size_t> added = m_search.AddFromFile(FsPath(path));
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
