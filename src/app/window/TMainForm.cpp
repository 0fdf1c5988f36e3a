#include "window/TMainForm.h"

#include "AppTexts.h"
#include "RunCommand.h"
#include "catalogue/CatalogLoader.h"
#include "catalogue/CatalogPanel.h"
#include "catalogue/CatalogTransfers.h"
#include "core/catalog/CellSum.h"
#include "core/settings/Settings.h"
#include "core/settings/WordLists.h"
#include "core/text/Texts.h"
#include "grid/CatalogGrid.h"
#include "grid/CatalogTableModel.h"
#include "grid/GridCommands.h"
#include "grid/StatusPanels.h"
#include "platform/FilePaths.h"
#include "platform/RegionalSettings.h"
#include "platform/TextConvert.h"
#include "search/ResultSaver.h"
#include "search/ResultState.h"
#include "search/SearchCommand.h"
#include "settings/SettingControls.h"
#include "settings/TSettingsPage.h"
#include "ui_TMainForm.h"
#include "window/AccessibleNames.h"
#include "window/CollapsibleSplitter.h"
#include "window/ControlHints.h"
#include "window/KeyTable.h"
#include "window/RefuseTyping.h"
#include "window/TAboutForm.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QStyle>
#include <QTabBar>

#ifndef ORVANTIS_DATA_DIR
#define ORVANTIS_DATA_DIR ""
#endif

using orvantis::app::CatalogPanel;
using orvantis::app::CatalogSide;
using orvantis::app::KeyTable;
using orvantis::app::MessageKind;
using orvantis::app::RefuseTyping;
using orvantis::app::RunCommand;
namespace apptexts = orvantis::app::texts;
namespace coretexts = orvantis::texts;
namespace search = orvantis::search;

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
      m_programFolder(environment.ProgramFolder), m_dataFolder(environment.DataFolder)
{
    if (!m_dialogs)
        m_dialogs = std::make_unique<orvantis::app::QtDialogs>(this);
    m_formats = environment.Formats ? *environment.Formats : orvantis::app::RegionalFormatsOf(QLocale());
    if (m_programFolder.isEmpty())
        m_programFolder = QCoreApplication::applicationDirPath();
    while (m_programFolder.size() > 1 && m_programFolder.endsWith(QLatin1Char('/')))
        m_programFolder.chop(1);
    if (m_dataFolder.isEmpty())
        m_dataFolder = QStringLiteral(ORVANTIS_DATA_DIR);
    m_files = orvantis::settings::LocateProgramFiles(orvantis::app::ToFsPath(m_programFolder));
    FormCreate();
}

TMainForm::~TMainForm() = default;

void TMainForm::FormCreate()
{
    m_ui->setupUi(this);
    setWindowTitle(ToQString(coretexts::MainWindowCaption));

    BuildSettingsPage();
    const CatalogPanel::SettingsProbe probe{[this] { return CurrentOptions().AutoSetBitrateCol; },
                                            [this] { return CurrentOptions().Work2Bitr; }};
    m_master = new CatalogPanel(CatalogSide::Master, probe, m_ui->spCatalogs);
    m_slave = new CatalogPanel(CatalogSide::Slave, probe, m_ui->spCatalogs);
    m_master->setMinimumHeight(100);
    m_ui->spCatalogs->addWidget(m_master);
    m_ui->spCatalogs->addWidget(m_slave);
    m_ui->spCatalogs->setCollapsible(0, true);

    m_result = new orvantis::app::ResultState(this);
    m_resultModel = new orvantis::app::CatalogTableModel(this);
    m_ui->RezultGrid->SetCatalogModel(m_resultModel);
    m_loader = new orvantis::app::CatalogLoader(*m_dialogs, m_formats, this);
    m_saver = new orvantis::app::ResultSaver(*m_dialogs, *m_resultModel, *m_result, m_formats, this);
    m_saver->ProgramFolder = m_programFolder;

    m_hints = new orvantis::app::ControlHints(this);
    m_ui->pc_1->tabBar()->setStyleSheet(QStringLiteral("QTabBar::tab { width: 230px; }"));
    BuildCommands();
    BuildResultPage();
    ConnectSide(*m_master);
    ConnectSide(*m_slave);
    BuildTableCommands();
    m_controls =
        std::make_unique<orvantis::app::SettingControls>(QList<QWidget*>{m_ui->P1, m_ui->P3, m_master, m_slave});
    BuildKeyTable();

    // Lists first, then the settings (which may run handlers that need the lists).
    LoadLists();
    ReadSettings();

    m_ui->pc_1->setCurrentWidget(m_ui->tsCatalogs);
    connect(m_ui->pc_1, &QTabWidget::currentChanged, this, &TMainForm::pc_1Change);
    m_hints->SetShown(!CurrentOptions().AllHintsHide);
    ApplyGridHints();
    m_result->SetRows(0);
    m_result->MarkNotSaved();
    m_master->Bar()->SetText(0, QStringLiteral("0"));
    m_slave->Bar()->SetText(0, QStringLiteral("0"));
    ApplyBitrateControls();
    ApplyGridLook();
    m_ui->lbMeasure->setText(ToQString(orvantis::catalog::SumUnit(m_ui->cbSummMode->currentIndex())));
    m_master->RightPanel()->setVisible(m_master->PanelSwitch()->isChecked());
    m_slave->RightPanel()->setVisible(m_slave->PanelSwitch()->isChecked());
    m_ui->RezultRightPanel->setVisible(m_ui->chbRPanel->isChecked());
    ApplyTableSettings();
    m_settingsPage->ShowFirstEntries();
    m_about = new TAboutForm(*m_dialogs, this);
    orvantis::app::NameControlsForAccessibility(this);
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
    connect(m_settingsPage, &TSettingsPage::BitrateSwitchToggled, this, [this] { ApplyBitrateControls(); });
    connect(m_settingsPage, &TSettingsPage::ControlHintsToggled, this, [this](bool hidden) {
        if (m_hints != nullptr)
            m_hints->SetShown(!hidden);
    });
    connect(m_settingsPage, &TSettingsPage::GridViewToggled, this, [this] { ApplyGridLook(); });
    connect(m_settingsPage, &TSettingsPage::GridHintsToggled, this, [this] { ApplyGridHints(); });
}

const orvantis::settings::Options& TMainForm::CurrentOptions()
{
    if (m_settingsPage != nullptr)
        m_settingsPage->StoreOptions(m_options);
    if (m_controls)
        m_controls->Take(m_options);
    return m_options;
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

    orvantis::app::SearchCommand::Window window;
    window.Main = this;
    window.Dialogs = m_dialogs.get();
    window.State = m_result;
    window.Result = m_resultModel;
    window.ResultGrid = m_ui->RezultGrid;
    window.AskBeforeSearch = [this] { return CurrentOptions().CloseQuery; };
    window.SaveFromResultPage = [this] {
        m_ui->pc_1->setCurrentWidget(m_ui->tsRezult);
        btSaveClick();
    };
    window.ShowCataloguePage = [this] { m_ui->pc_1->setCurrentWidget(m_ui->tsCatalogs); };
    window.ShowSearchListEntry = [this] {
        m_ui->pc_1->setCurrentWidget(m_ui->tsSettings);
        m_settingsPage->FocusSearchEntry();
    };
    window.Snapshot = [this] { return Snapshot(); };
    m_search = new orvantis::app::SearchCommand(std::move(window), this);
    connect(m_search, &orvantis::app::SearchCommand::RunEnded, this, [this] {
        SumSelectedCells();
        if (std::exchange(m_closeAfterRun, false))
            close();
    });

    connect(m_ui->btSearch, &QToolButton::clicked, this, [this] { RunCommand([&] { m_search->btSearchClick(); }); });
    connect(m_ui->btSave, &QToolButton::clicked, this, &TMainForm::btSaveClick);
    connect(m_ui->btHelp, &QToolButton::clicked, this, &TMainForm::ShowHelp);
    connect(m_ui->btExit, &QToolButton::clicked, this, &TMainForm::close);
    connect(m_ui->cbMode, &QComboBox::currentIndexChanged, this, &TMainForm::cbModeChange);
}

void TMainForm::BuildKeyTable()
{
    using Modifiers = KeyTable::Modifiers;
    m_keys = new KeyTable(this);
    m_keys->SetRunning([this] { return m_search->IsRunning(); });
    const auto focused = [](const QWidget* widget) { return [widget] { return widget->hasFocus(); }; };
    const auto enterAdds = [](QLineEdit* field, auto add) {
        return [field, add] {
            RunCommand(add);
            field->setFocus();
            field->selectAll();
        };
    };
    TSettingsPage& page = *m_settingsPage;
    // In the order the window looks at a key; rows of the grid commands go where the comments say.
    m_keys->Add({Qt::Key_F1, Modifiers::Any, {}, [this] { ShowHelp(); }});
    m_keys->Add({Qt::Key_Escape, Modifiers::Any, {}, [this] { close(); }, true});
    m_keys->Add({Qt::Key_Return, Modifiers::Any, focused(page.ArtistField()),
                 enterAdds(page.ArtistField(), [&page] { page.btAddArtClick(); })});
    m_keys->Add({Qt::Key_Return, Modifiers::Any, focused(page.WordField()),
                 enterAdds(page.WordField(), [&page] { page.btAddWordClick(); })});
    // Del without Ctrl: the grid commands' row (the focused table's selected rows) comes first.
    m_keys->Add(
        {Qt::Key_Delete, Modifiers::NoCtrl, {}, [this] { RunCommand([&] { m_gridCommands->DelSelectedClick(); }); }});
    m_keys->Add({Qt::Key_Delete, Modifiers::NoCtrl, focused(page.IgnoreListBox()),
                 [&page] { RunCommand([&] { page.btDelWordClick(); }); }});
    m_keys->Add({Qt::Key_Delete, Modifiers::NoCtrl, focused(page.SearchListBox()),
                 [&page] { RunCommand([&] { page.btDelArtClick(); }); }});
    m_keys->Add(
        {Qt::Key_Delete, Modifiers::Ctrl, {}, [this] { RunCommand([&] { m_gridCommands->DelSelectedColsClick(); }); }});
    m_keys->Add(
        {Qt::Key_F, Modifiers::Ctrl, {}, [this] { RunCommand([&] { m_gridCommands->ToggleFindPanelOfFocused(); }); }});
    m_keys->Add({Qt::Key_E, Modifiers::Ctrl, [this] { return FocusedSide() != nullptr; },
                 [this] { RunCommand([&] { m_loader->ViewFile(*FocusedSide()); }); }});
    m_keys->Add({Qt::Key_R, Modifiers::Ctrl, {}, [this] {
                     RunCommand([&] { m_gridCommands->ToggleColumnWidthsOfFocused(); });
                 }});
    m_keys->Add({Qt::Key_C, Modifiers::Ctrl, [this] { return m_gridCommands->FocusedPane() != nullptr; },
                 [this] { RunCommand([&] { m_gridCommands->Copy2ClpBrdClick(); }); }});
    m_keys->Add({Qt::Key_F5, Modifiers::Any, {}, [this] { RunCommand([&] { m_search->btSearchClick(); }); }});
    m_keys->Add({Qt::Key_Space, Modifiers::Any, {}, [this] { m_search->RequestCancel(); }, true});
    m_keys->Add({Qt::Key_C, Modifiers::CtrlAlt, [this] { return FocusedSide() != nullptr; },
                 [this] {
                     RunCommand(
                         [&] { m_transfers->CopyResultTo(*FocusedSide(), *m_resultModel, !m_result->HasContent()); });
                 }});
    m_keys->Add({Qt::Key_S, Modifiers::Ctrl, {}, [this] { btSaveClick(); }});
    m_keys->Add({Qt::Key_O, Modifiers::Ctrl, [this] { return FocusedSide() != nullptr; },
                 [this] { RunCommand([&] { m_loader->OpenFile(*FocusedSide()); }); }});
}

void TMainForm::BuildResultPage()
{
    m_ui->btCalc->setIcon(style()->standardIcon(QStyle::SP_ComputerIcon));
    RefuseTyping(m_ui->cbSummMode);
    connect(m_ui->btCalc, &QToolButton::clicked, this, &TMainForm::btCalcClick);
    connect(m_ui->cbSummMode, &QComboBox::currentIndexChanged, this,
            [this](int index) { m_ui->lbMeasure->setText(ToQString(orvantis::catalog::SumUnit(index))); });
    connect(m_ui->cbSummMode, &QComboBox::activated, this, [this] { SumSelectedCells(); });
    connect(m_ui->RezultGrid->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { SumSelectedCells(); });
    connect(m_result, &orvantis::app::ResultState::Changed, this, [this] {
        m_ui->RezultBar->SetText(0, QString::number(m_result->Rows()));
        m_ui->RezultBar->SetText(1, m_result->Saved() ? m_result->SavedPath() : ToQString(coretexts::NotSaved));
    });

    // A side panel switch shows or hides its panel and spreads the columns again.
    const auto panelSwitch = [this](QCheckBox* box, QWidget* panel) {
        connect(box, &QCheckBox::toggled, this, [this, panel](bool shown) {
            panel->setVisible(shown);
            RelayoutPanels();
        });
    };
    panelSwitch(m_master->PanelSwitch(), m_master->RightPanel());
    panelSwitch(m_slave->PanelSwitch(), m_slave->RightPanel());
    panelSwitch(m_ui->chbRPanel, m_ui->RezultRightPanel);
}

void TMainForm::ConnectSide(CatalogPanel& side)
{
    connect(&side, &CatalogPanel::OpenRequested, this,
            [this, &side] { RunCommand([&] { m_loader->OpenFile(side); }); });
    connect(&side, &CatalogPanel::ViewRequested, this,
            [this, &side] { RunCommand([&] { m_loader->ViewFile(side); }); });
    connect(&side, &CatalogPanel::SheetChosen, this,
            [this, &side](int index) { RunCommand([&] { m_loader->SheetChange(side, index); }); });
    connect(&side, &CatalogPanel::ShownSheetClicked, this,
            [this, &side] { RunCommand([&] { m_loader->ShownSheetClicked(side); }); });
}

CatalogPanel* TMainForm::FocusedSide() const
{
    if (m_master->Grid()->hasFocus())
        return m_master;
    if (m_slave->Grid()->hasFocus())
        return m_slave;
    return nullptr;
}

std::optional<search::SearchRequest> TMainForm::Snapshot()
{
    const int mode = m_ui->cbMode->currentIndex();
    if (mode < 0 || mode > static_cast<int>(search::SearchMode::SearchListArtists))
        return std::nullopt; // no operation selected
    search::SearchRequest request;
    request.Mode = static_cast<search::SearchMode>(mode);
    for (CatalogPanel* side : {m_master, m_slave}) {
        search::SideSnapshot snapshot = search::MakeSideSnapshot(side->Model().Shared(), FromQString(side->ShownPath()),
                                                                 side->Columns(), side->Structure());
        (side->IsMaster() ? request.Master : request.Slave) = std::move(snapshot);
    }
    request.Options = CurrentOptions();
    request.IgnoreList = m_settingsPage->IgnoreEntries();
    request.SearchList = m_settingsPage->SearchEntries();
    return request;
}

void TMainForm::ShowResult(orvantis::catalog::CatalogTable table, int resultRows)
{
    m_resultModel->SetTable(std::move(table));
    m_result->SetRows(resultRows);
    m_ui->RezultGrid->FitColumnWidths();
}

void TMainForm::OpenFiles(const QStringList& paths)
{
    CatalogPanel* sides[] = {m_master, m_slave};
    for (qsizetype i = 0; i < std::min<qsizetype>(paths.size(), 2); ++i) {
        const QString path = QFileInfo(paths[i]).absoluteFilePath();
        RunCommand([&] { m_loader->LoadCatalogFile(*sides[i], path); });
    }
}

void TMainForm::LoadLists()
{
    m_settingsPage->SetSearchEntries(orvantis::settings::LoadSearchListFile(m_files.SearchListFile()));
    // A first start (no file yet) begins with the default list; exit writes it out.
    m_settingsPage->SetIgnoreEntries(orvantis::settings::LoadIgnoreListOrDefault(m_files.IgnoreListFile()));
}

void TMainForm::ReadSettings()
{
    m_options = orvantis::settings::ReadSettings(m_files.SettingsFile(), m_files.ProgramFolderText());
    m_master->SetFilePath(PathSetting(m_options.LastPathMaster));
    m_slave->SetFilePath(PathSetting(m_options.LastPathSlave));
    m_saver->LastPathToSave = PathSetting(m_options.LastPathToSave);
    const orvantis::settings::Options read = m_options;
    m_controls->Show(read);
    m_settingsPage->SetOptions(read);
}

bool TMainForm::WriteSettings()
{
    CurrentOptions();
    m_options.LastPathMaster = PathSettingText(m_master->FilePath());
    m_options.LastPathSlave = PathSettingText(m_slave->FilePath());
    m_options.LastPathToSave = PathSettingText(m_saver->LastPathToSave);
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
    if (m_search->IsRunning()) {
        // The run stops first; the window closes (or asks about the result) when it has ended.
        m_closeAfterRun = true;
        m_search->RequestCancel();
        event->ignore();
        return;
    }
    bool mayClose = true;
    RunCommand([&] {
        const orvantis::settings::Options& options = CurrentOptions();
        mayClose = m_saver->MayClose(options.CloseQuery, options.OpenFile,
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
    RunCommand([&] { m_saver->SaveResult(CurrentOptions().OpenFile); });
}

QString TMainForm::HelpFile() const
{
    const QString own = m_programFolder + QStringLiteral("/help.html");
    if (QFileInfo(own).isFile() || m_dataFolder.isEmpty())
        return own;
    const QString installed = m_dataFolder + QStringLiteral("/help.html");
    return QFileInfo(installed).isFile() ? installed : own;
}

void TMainForm::ShowHelp()
{
    RunCommand([&] {
        const QString path = HelpFile();
        if (QFileInfo(path).isFile())
            m_dialogs->OpenWithApplication(path);
        else
            m_dialogs->Message(apptexts::HelpNotFound(QDir::toNativeSeparators(path)), MessageKind::Warning);
    });
}

void TMainForm::btCalcClick()
{
    RunCommand([&] { m_dialogs->StartCalculator(); });
}

void TMainForm::cbModeChange(int index)
{
    const bool inUse = index == static_cast<int>(search::SearchMode::MissingInMaster) && CurrentOptions().Work2Bitr;
    m_master->SetBitrateInUse(inUse);
    m_slave->SetBitrateInUse(inUse);
}

void TMainForm::ApplyBitrateControls()
{
    const orvantis::settings::Options& options = CurrentOptions();
    const bool detect = options.AutoSetBitrateCol;
    switch (static_cast<search::SearchMode>(m_ui->cbMode->currentIndex())) {
    case search::SearchMode::MissingInMaster:
        if (detect && options.Work2Bitr) {
            m_master->DetectBitrateNumber();
            m_slave->DetectBitrateNumber();
        }
        m_master->SetBitrateInUse(options.Work2Bitr);
        m_slave->SetBitrateInUse(options.Work2Bitr);
        break;
    case search::SearchMode::SearchListArtists:
        if (detect && options.CheckBitrNeedArt)
            m_slave->DetectBitrateNumber(); // the Master number is left alone
        m_master->SetBitrateInUse(options.CheckBitrNeedArt);
        m_slave->SetBitrateInUse(options.CheckBitrNeedArt);
        break;
    default: // the two operations without bitrates, and no operation selected
        m_master->SetBitrateInUse(false);
        m_slave->SetBitrateInUse(false);
        break;
    }
    m_settingsPage->ApplyBitrateControls();
}

void TMainForm::ApplyGridLook()
{
    // Flat headers for the classic look; the style's own (shaded) headers otherwise.
    for (orvantis::app::CatalogGrid* grid : {m_master->Grid(), m_slave->Grid(), m_ui->RezultGrid})
        grid->SetFlatHeaders(CurrentOptions().SimpleGridView);
}

void TMainForm::ApplyGridHints()
{
    // Checked: a cell's hint is its full text and comments stay quiet; otherwise comments pop up.
    const bool cellTexts = CurrentOptions().GridHintsHide;
    for (orvantis::app::CatalogTableModel* model : {&m_master->Model(), &m_slave->Model(), m_resultModel})
        model->SetCellTextHints(cellTexts);
}

void TMainForm::SumSelectedCells()
{
    std::vector<orvantis::catalog::CellBlock> blocks;
    const QItemSelectionModel* selection = m_ui->RezultGrid->selectionModel();
    for (const QItemSelectionRange& range : selection->selection())
        blocks.push_back({range.left() + 1, range.right() + 1, range.top() + 1, range.bottom() + 1});
    const QModelIndex current = selection->currentIndex();
    if (blocks.empty() && current.isValid())
        blocks.push_back({current.column() + 1, current.column() + 1, current.row() + 1, current.row() + 1});
    const int mode = m_ui->cbSummMode->currentIndex();
    const orvantis::catalog::ShownSum shown =
        orvantis::catalog::SumSelectedCells(m_resultModel->Table(), blocks, mode, m_formats);
    m_ui->SummEdit->setText(ToQString(shown.Text));
    m_ui->lbMeasure->setText(ToQString(shown.Unit));
}
