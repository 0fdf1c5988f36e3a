#include "TMainForm.h"

#include "AppTexts.h"
#include "CatalogGrid.h"
#include "CatalogLoader.h"
#include "CatalogPanel.h"
#include "CatalogTableModel.h"
#include "ControlHints.h"
#include "RefuseTyping.h"
#include "ResultSaver.h"
#include "RunCommand.h"
#include "StatusPanels.h"
#include "TAboutForm.h"
#include "core/settings/Settings.h"
#include "core/settings/WordLists.h"
#include "core/text/Texts.h"
#include "platform/FilePaths.h"
#include "platform/RegionalSettings.h"
#include "platform/TextConvert.h"
#include "settings/TSettingsPage.h"
#include "ui_TMainForm.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QShortcut>
#include <QSignalBlocker>
#include <QStyle>
#include <QTabBar>

using orvantis::app::CatalogPanel;
using orvantis::app::CatalogSide;
using orvantis::app::MessageKind;
using orvantis::app::RefuseTyping;
using orvantis::app::RunCommand;
namespace apptexts = orvantis::app::texts;
namespace coretexts = orvantis::texts;

namespace {

// Path settings are Windows-1251 text in the settings file.
QString PathSetting(const std::string& text)
{
    return orvantis::app::FromFsPath(orvantis::settings::PathFromText(text));
}

std::string PathSettingText(const QString& path)
{
    return orvantis::settings::TextFromPath(orvantis::app::ToFsPath(path));
}

} // namespace

TMainForm::TMainForm(Environment environment, QWidget* parent)
    : QMainWindow(parent), m_ui(std::make_unique<Ui::TMainForm>()), m_dialogs(std::move(environment.Dialogs)),
      m_programFolder(environment.ProgramFolder)
{
    if (!m_dialogs)
        m_dialogs = std::make_unique<orvantis::app::QtDialogs>(this);
    m_formats = environment.Formats ? *environment.Formats : orvantis::app::RegionalFormatsOf(QLocale());
    if (m_programFolder.isEmpty())
        m_programFolder = QCoreApplication::applicationDirPath();
    while (m_programFolder.size() > 1 && m_programFolder.endsWith(QLatin1Char('/')))
        m_programFolder.chop(1);
    m_files = orvantis::settings::LocateProgramFiles(orvantis::app::ToFsPath(m_programFolder));
    FormCreate();
}

TMainForm::~TMainForm() = default;

void TMainForm::FormCreate()
{
    m_ui->setupUi(this);
    setWindowTitle(ToQString(coretexts::MainWindowCaption));

    BuildSettingsPage();
    const CatalogPanel::SettingsProbe probe{[this] { return Switch("chbAutoSetNumCols"); },
                                            [this] { return Switch("chbWork2Bitr"); }};
    m_master = new CatalogPanel(CatalogSide::Master, probe, m_ui->spCatalogs);
    m_slave = new CatalogPanel(CatalogSide::Slave, probe, m_ui->spCatalogs);
    m_master->setMinimumHeight(100);
    m_ui->spCatalogs->addWidget(m_master);
    m_ui->spCatalogs->addWidget(m_slave);

    m_resultModel = new orvantis::app::CatalogTableModel(this);
    m_ui->RezultGrid->SetCatalogModel(m_resultModel);
    m_loader = new orvantis::app::CatalogLoader(*m_dialogs, m_formats, this);
    m_saver = new orvantis::app::ResultSaver(*m_dialogs, *m_resultModel, *m_ui->RezultBar, m_formats, this);
    m_saver->ProgramFolder = m_programFolder;

    m_hints = new orvantis::app::ControlHints(this);
    m_ui->pc_1->tabBar()->setStyleSheet(QStringLiteral("QTabBar::tab { width: 230px; }"));
    BuildCommands();
    ConnectSide(*m_master);
    ConnectSide(*m_slave);
    BuildTableCommands();

    // Lists first, then the settings (which may run handlers that need the lists).
    LoadLists();
    ReadSettings();

    m_ui->pc_1->setCurrentWidget(m_ui->tsCatalogs);
    connect(m_ui->pc_1, &QTabWidget::currentChanged, this, &TMainForm::pc_1Change);
    m_hints->SetShown(!Switch("chbDisableHints"));
    m_ui->RezultBar->SetText(0, QStringLiteral("0"));
    m_saver->MarkNotSaved();
    m_master->Bar()->SetText(0, QStringLiteral("0"));
    m_slave->Bar()->SetText(0, QStringLiteral("0"));
    cbModeChange(m_ui->cbMode->currentIndex());
    ApplyTableSettings();
    m_settingsPage->ShowFirstEntries();
    m_about = new TAboutForm(*m_dialogs, this);
}

void TMainForm::BuildSettingsPage()
{
    m_settingsPage = new TSettingsPage(m_ui->tsSettings);
    m_ui->layoutSettings->addWidget(m_settingsPage);
    m_settingsPage->SetProgramFolder(m_programFolder);
    m_settingsPage->SetWarningSink([this](const QString& text) { m_dialogs->Message(text, MessageKind::Warning); });
    m_settingsPage->SetFileChooser([this](const QString& title, const QString& folder, const QString& filter) {
        return m_dialogs->ChooseFileToOpen(title, folder, filter);
    });
    // Connected before the settings are read: a stored switch acts like a click.
    connect(m_settingsPage, &TSettingsPage::AutoSetNumColsTurnedOn, this, [this] {
        RunCommand([&] {
            m_master->AutoSetColumnNumbers();
            m_slave->AutoSetColumnNumbers();
        });
    });
    connect(m_settingsPage, &TSettingsPage::BitrateSwitchToggled, this,
            [this] { cbModeChange(m_ui->cbMode->currentIndex()); });
    connect(m_settingsPage, &TSettingsPage::ControlHintsToggled, this, [this](bool hidden) {
        if (m_hints != nullptr)
            m_hints->SetShown(!hidden);
    });
}

bool TMainForm::Switch(const char* name) const
{
    const auto* box = m_settingsPage->findChild<QCheckBox*>(QLatin1String(name));
    Q_ASSERT(box != nullptr);
    return box != nullptr && box->isChecked();
}

void TMainForm::pc_1Change(int index)
{
    if (m_ui->pc_1->widget(index) == m_ui->tsSettings)
        m_settingsPage->ShowFirstEntries();
    else
        m_settingsPage->RefreshSearchListCaption();
}

void TMainForm::BuildCommands()
{
    QStyle* look = style();
    m_ui->btSearch->setIcon(look->standardIcon(QStyle::SP_MediaPlay));
    m_ui->btSave->setIcon(look->standardIcon(QStyle::SP_DialogSaveButton));
    m_ui->btHelp->setIcon(look->standardIcon(QStyle::SP_DialogHelpButton));
    m_ui->btInfo->setIcon(look->standardIcon(QStyle::SP_MessageBoxInformation));
    m_ui->btExit->setIcon(look->standardIcon(QStyle::SP_DialogCloseButton));
    RefuseTyping(m_ui->cbMode);

    connect(m_ui->btSave, &QToolButton::clicked, this, &TMainForm::btSaveClick);
    connect(m_ui->btHelp, &QToolButton::clicked, this, &TMainForm::btHelpClick);
    connect(m_ui->btExit, &QToolButton::clicked, this, &TMainForm::close);
    connect(m_ui->cbMode, &QComboBox::currentIndexChanged, this, &TMainForm::cbModeChange);

    const auto shortcut = [this](const QKeySequence& keys, auto&& action) {
        auto* s = new QShortcut(keys, this);
        s->setContext(Qt::WindowShortcut);
        connect(s, &QShortcut::activated, this, std::forward<decltype(action)>(action));
    };
    shortcut(QKeySequence(Qt::Key_Escape), [this] { close(); });
    shortcut(QKeySequence(Qt::Key_F1), [this] { btHelpClick(); });
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_S), [this] { btSaveClick(); });
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_O), [this] {
        if (CatalogPanel* side = FocusedSide())
            RunCommand([&] { m_loader->OpenFile(*side); });
    });
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_E), [this] {
        if (CatalogPanel* side = FocusedSide())
            RunCommand([&] { m_loader->ViewFile(*side); });
    });
}

void TMainForm::ConnectSide(CatalogPanel& side)
{
    connect(&side, &CatalogPanel::OpenRequested, this,
            [this, &side] { RunCommand([&] { m_loader->OpenFile(side); }); });
    connect(&side, &CatalogPanel::ViewRequested, this,
            [this, &side] { RunCommand([&] { m_loader->ViewFile(side); }); });
    connect(&side, &CatalogPanel::SheetChosen, this,
            [this, &side](int index) { RunCommand([&] { m_loader->SheetChange(side, index); }); });
}

CatalogPanel* TMainForm::FocusedSide() const
{
    if (m_master->Grid()->hasFocus())
        return m_master;
    if (m_slave->Grid()->hasFocus())
        return m_slave;
    return nullptr;
}

void TMainForm::ShowResult(orvantis::catalog::CatalogTable table, int resultRows)
{
    m_resultModel->SetTable(std::move(table));
    m_ui->RezultBar->SetText(0, QString::number(resultRows));
    m_ui->RezultGrid->FitColumnWidths();
}

void TMainForm::LoadLists()
{
    m_settingsPage->SetSearchEntries(orvantis::settings::LoadSearchListFile(m_files.SearchListFile()));
    m_settingsPage->SetIgnoreEntries(orvantis::settings::LoadIgnoreListFile(m_files.IgnoreListFile()));
}

void TMainForm::ReadSettings()
{
    m_options = orvantis::settings::ReadSettings(m_files.SettingsFile(), m_files.ProgramFolderText());
    m_master->SetFilePath(PathSetting(m_options.LastPathMaster));
    m_slave->SetFilePath(PathSetting(m_options.LastPathSlave));
    m_saver->LastPathToSave = PathSetting(m_options.LastPathToSave);
    // An index outside the list leaves the selector without an entry.
    const int mode = m_options.ModeOfSearch;
    const QSignalBlocker quiet(m_ui->cbMode);
    m_ui->cbMode->setCurrentIndex(mode >= 0 && mode < m_ui->cbMode->count() ? mode : -1);
    m_settingsPage->SetOptions(m_options);
}

bool TMainForm::WriteSettings()
{
    m_settingsPage->StoreOptions(m_options);
    m_options.ModeOfSearch = m_ui->cbMode->currentIndex();
    m_options.LastPathMaster = PathSettingText(m_master->FilePath());
    m_options.LastPathSlave = PathSettingText(m_slave->FilePath());
    m_options.LastPathToSave = PathSettingText(m_saver->LastPathToSave);
    StoreTableSettings();
    const std::filesystem::path file = m_files.SettingsFile();
    const auto written = orvantis::settings::WriteSettings(m_options, file);
    if (written)
        return true;
    const QString text = written.error().Detail.empty() ? ToQString(coretexts::CannotWriteFile) + QLatin1Char(' ') +
                                                              orvantis::app::FromFsPath(file)
                                                        : ToQString(written.error().Detail);
    m_dialogs->Message(text, MessageKind::Error);
    return false;
}

void TMainForm::FormDestroy()
{
    if (m_shutDown)
        return;
    m_shutDown = true;
    // A settings file that cannot be written is reported; the program still closes.
    WriteSettings();
    // Lists and temporary files: a failure is ignored and ends the rest of this step.
    const auto listsSaved =
        orvantis::settings::SaveLists(m_settingsPage->IgnoreEntries(), m_settingsPage->SearchEntries(),
                                      m_files.IgnoreListFile(), m_files.SearchListFile());
    if (listsSaved)
        orvantis::settings::DeleteTemporaryFiles(m_files);
}

void TMainForm::closeEvent(QCloseEvent* event)
{
    if (m_shutDown) {
        event->accept();
        return;
    }
    bool mayClose = true;
    RunCommand([&] {
        mayClose = m_saver->MayClose(Switch("chbCloseQuery"), Switch("chbOpenFile"),
                                     [this] { m_ui->pc_1->setCurrentWidget(m_ui->tsRezult); });
    });
    if (!mayClose) {
        event->ignore();
        return;
    }
    RunCommand([&] { FormDestroy(); });
    event->accept();
}

void TMainForm::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    RelayoutPanels();
}

void TMainForm::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (m_firstShow) {
        m_firstShow = false;
        RelayoutPanels(20);
    }
}

void TMainForm::RelayoutPanels(int margin)
{
    const int upper = (m_ui->pc_1->height() - m_ui->pc_1->tabBar()->height() - margin) / 2;
    const int rest = m_ui->spCatalogs->height() - m_ui->spCatalogs->handleWidth() - upper;
    m_ui->spCatalogs->setSizes({upper, std::max(0, rest)});
    m_master->Grid()->FitColumnWidths();
    m_slave->Grid()->FitColumnWidths();
    m_ui->RezultGrid->FitColumnWidths();
}

void TMainForm::btSaveClick()
{
    RunCommand([&] { m_saver->SaveResult(Switch("chbOpenFile")); });
}

void TMainForm::btHelpClick()
{
    RunCommand([&] {
        const QString path = m_programFolder + QStringLiteral("/help.html");
        if (QFileInfo(path).isFile())
            m_dialogs->OpenWithApplication(path);
        else
            m_dialogs->Message(apptexts::HelpNotFound(QDir::toNativeSeparators(path)), MessageKind::Warning);
    });
}

void TMainForm::cbModeChange(int index)
{
    const bool inUse = index == 0 && Switch("chbWork2Bitr");
    m_master->SetBitrateInUse(inUse);
    m_slave->SetBitrateInUse(inUse);
}
