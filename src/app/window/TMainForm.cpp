/*
 * The main window. The constructor fills in any environment values left empty, and FormCreate then
 * builds the parts in an order where later parts take pointers to earlier ones. After that it
 * reads the settings and puts the controls into their start state. Most user commands are wrapped
 * in RunCommand. Closing is staged: a running search is cancelled first and the close is repeated
 * when it ends. Next the saver may veto the close, and FormDestroy then writes the settings and
 * lists, guarded by m_shutDown.
 */
#include "window/TMainForm.h"

#include "AppTexts.h"
#include "RunCommand.h"
#include "catalogue/CatalogLoader.h"
#include "catalogue/CatalogPanel.h"
#include "catalogue/CatalogTransfers.h"
#include "catalogue/FileDropTarget.h"
#include "core/settings/Settings.h"
#include "core/text/Texts.h"
#include "grid/CatalogGrid.h"
#include "grid/CatalogTableModel.h"
#include "grid/GridCommands.h"
#include "grid/GridPane.h"
#include "grid/StatusPanels.h"
#include "platform/FilePaths.h"
#include "platform/RefuseTyping.h"
#include "platform/RegionalSettings.h"
#include "platform/TextConvert.h"
#include "platform/Translations.h"
#include "search/ResultSaver.h"
#include "search/ResultState.h"
#include "search/SearchCommand.h"
#include "search/WhyPane.h"
#include "settings/DecisionsStore.h"
#include "settings/DecisionsTab.h"
#include "settings/SettingBinding.h"
#include "settings/SettingsModel.h"
#include "settings/TSettingsPage.h"
#include "settings/TestPage.h"
#include "ui_TMainForm.h"
#include "window/AccessibleNames.h"
#include "window/BitrateRule.h"
#include "window/CollapsibleSplitter.h"
#include "window/ControlHints.h"
#include "window/HelpCommand.h"
#include "window/KeyBindings.h"
#include "window/PanelLayout.h"
#include "window/ResultSums.h"
#include "window/TAboutForm.h"
#include "window/TableLook.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileInfo>
#include <QIcon>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QTabBar>

#ifndef ORVANTIS_DATA_DIR
// Without a build-time definition the default data folder is an empty string.
#define ORVANTIS_DATA_DIR ""
#endif

using orvantis::app::CatalogPanel;
using orvantis::app::CatalogSide;
using orvantis::app::CoreText;
using orvantis::app::MessageKind;
using orvantis::app::RefuseTyping;
using orvantis::app::RunCommand;
using orvantis::settings::Options;
namespace coretexts = orvantis::texts;

namespace {

// A sign in a filled circle, where the desktop's icon theme has no picture of its own: the style's
// help picture reads as "expand" and its information picture as help.
QIcon SignIcon(const QString& sign, const QColor& colour)
{
    // Draws the same sign at 16, 24, 32 and 48 pixels, so the icon has a sharp picture at each
    // common size.
    QIcon icon;
    for (const int side : {16, 24, 32, 48}) {
        QPixmap picture(side, side);
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour);
        // The half-pixel inset keeps the antialiased edge of the circle inside the pixmap.
        painter.drawEllipse(QRectF(0.5, 0.5, side - 1.0, side - 1.0));
        QFont font = painter.font();
        font.setBold(true);
        // The glyph is three quarters of the side in integer pixels: 16 gives 12 and 48 gives 36.
        font.setPixelSize(side * 3 / 4);
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(picture.rect(), Qt::AlignCenter, sign);
        // Painting is ended before the pixmap is added to the icon.
        painter.end();
        icon.addPixmap(picture);
    }
    return icon;
}

} // namespace

TMainForm::TMainForm(Environment environment, QWidget* parent)
    : QMainWindow(parent), m_ui(std::make_unique<Ui::TMainForm>()), m_dialogs(std::move(environment.Dialogs)),
      m_programFolder(environment.ProgramFolder), m_dataFolder(environment.DataFolder)
{
    // Without injected dialogs, Qt's own dialogs parented to this window are used.
    if (!m_dialogs)
        m_dialogs = std::make_unique<orvantis::app::QtDialogs>(this);
    // Falls back to the regional formats of the default QLocale.
    m_formats = environment.Formats ? *environment.Formats : orvantis::app::RegionalFormatsOf(QLocale());
    if (m_programFolder.isEmpty())
        m_programFolder = QCoreApplication::applicationDirPath();
    // Strips trailing slashes but keeps a lone "/": "/opt/app//" becomes "/opt/app".
    while (m_programFolder.size() > 1 && m_programFolder.endsWith(QLatin1Char('/')))
        m_programFolder.chop(1);
    if (m_dataFolder.isEmpty())
        m_dataFolder = QStringLiteral(ORVANTIS_DATA_DIR);
    // The settings model is created before FormCreate, because nearly every part built there takes
    // a reference to it.
    m_settings = new orvantis::app::SettingsModel(
        orvantis::settings::LocateProgramFiles(orvantis::app::ToFsPath(m_programFolder)), this);
    m_settings->setObjectName(QStringLiteral("Settings"));
    FormCreate();
}

TMainForm::~TMainForm() = default;

void TMainForm::FormCreate()
{
    // setupUi must come first; every m_ui control used by the Build steps exists only after it.
    m_ui->setupUi(this);
    setWindowTitle(ToQString(coretexts::MainWindowCaption));

    m_hints = new orvantis::app::ControlHints(this);
    BuildSettingsPage();
    BuildSides();
    // 230 pixels a page tab, more where large fonts need it.
    m_ui->pc_1->tabBar()->setStyleSheet(QStringLiteral("QTabBar::tab { min-width: 230px; }"));
    BuildCommands();
    BuildSearch();
    BuildResultPage();
    // These handlers read m_transfers only when a signal fires, and BuildTableCommands creates it
    // a few steps later.
    ConnectSide(*m_master);
    ConnectSide(*m_slave);
    BuildTableCommands();
    BindWindowSettings();
    BuildShortcuts();

    // The settings are read only after every part and binding exists, because reading can emit
    // signals whose handlers use them.
    ReadSettings();
    ApplyStartState();
    FitMinimumSize();
    // The window starts at its minimum size, which FitMinimumSize has just set.
    resize(minimumSize());
}

void TMainForm::FitMinimumSize()
{
    // 703 x 579, larger where the controls need more to show their whole texts (large fonts); no
    // upper bound, so that the window maximises. A window smaller than that grows to it.
    const QSize least = minimumSizeHint().expandedTo(QSize(703, 579));
    // Setting the minimum only when it differs stops the LayoutRequest handling in event() from
    // setting it again and again.
    if (least != minimumSize())
        setMinimumSize(least);
}

void TMainForm::BuildSettingsPage()
{
    m_settingsPage = new TSettingsPage(*m_settings, m_ui->tsSettings);
    m_ui->layoutSettings->addWidget(m_settingsPage);
    m_settingsPage->SetProgramFolder(m_programFolder);
    // The page's warnings and file choices go through m_dialogs, so injected dialogs replace them
    // too.
    m_settingsPage->SetWarningSink([this](const QString& text) { m_dialogs->Message(text, MessageKind::Warning); });
    m_settingsPage->SetFileChooser([this](const QString& title, const QString& folder, const QString& filter) {
        return m_dialogs->ChooseFileToOpen(title, folder, filter);
    });
    // Connected before the settings are read: a stored switch acts like a click.
    connect(m_settings, &orvantis::app::SettingsModel::AutoSetNumColsTurnedOn, this, [this] {
        // Both sides renumber their columns whenever the option is switched on.
        RunCommand([&] {
            m_master->AutoSetColumnNumbers();
            m_slave->AutoSetColumnNumbers();
        });
    });
    connect(m_settings, &orvantis::app::SettingsModel::ControlHintsToggled, this,
            [this](bool hidden) { m_hints->SetShown(!hidden); });
}

void TMainForm::BuildSides()
{
    m_master = new CatalogPanel(CatalogSide::Master, *m_settings, m_ui->spCatalogs);
    m_slave = new CatalogPanel(CatalogSide::Slave, *m_settings, m_ui->spCatalogs);
    m_master->setMinimumHeight(100);
    m_ui->spCatalogs->addWidget(m_master);
    m_ui->spCatalogs->addWidget(m_slave);
    // Only the master, at splitter index 0, is set collapsible here; it also keeps at least 100
    // pixels of height.
    m_ui->spCatalogs->setCollapsible(0, true);

    m_result = new orvantis::app::ResultState(this);
    m_result->setObjectName(QStringLiteral("ResultState"));
    m_resultModel = new orvantis::app::CatalogTableModel(this);
    m_resultModel->setObjectName(QStringLiteral("ResultModel"));
    m_ui->RezultGrid->SetCatalogModel(m_resultModel);
    m_ui->RezultGrid->setAccessibleName(QCoreApplication::translate("TMainForm", "Результат сравнения"));
    m_loader = new orvantis::app::CatalogLoader(*m_dialogs, m_formats, this);
    m_loader->setObjectName(QStringLiteral("Loader"));
    // The saver keeps references to the result model and state, and writes whatever they hold when
    // saving.
    m_saver = new orvantis::app::ResultSaver(*m_dialogs, *m_resultModel, *m_result, m_formats, this);
    m_saver->setObjectName(QStringLiteral("Saver"));
    m_saver->ProgramFolder = m_programFolder;
    // Beside the settings file, where the command line looks for them too.
    m_decisions = new orvantis::app::DecisionsStore(
        m_settings->Files().FilesFolder / orvantis::app::ToFsPath(ToQString(coretexts::DecisionsFileName)), this);
    m_decisions->setObjectName(QStringLiteral("Decisions"));
}

// The settings the window's own controls show: the operation, the sum's measure, the side panels.
void TMainForm::BindWindowSettings()
{
    auto* binding = new orvantis::app::SettingBinding(*m_settings, this);
    binding->setObjectName(QStringLiteral("WindowSettings"));
    // Each option is paired with the control that shows it; the side switches come from the panels
    // themselves.
    binding->Bind(&Options::ModeOfSearch, m_ui->cbMode);
    binding->Bind(&Options::SummMode, m_ui->cbSummMode);
    binding->Bind(&Options::ShowMasterRightPanel, m_master->PanelSwitch());
    binding->Bind(&Options::ShowSlaveRightPanel, m_slave->PanelSwitch());
    binding->Bind(&Options::ShowResultRightPanel, m_ui->chbRPanel);
}

void TMainForm::BuildCommands()
{
    QStyle* look = style();
    m_ui->btSearch->setIcon(look->standardIcon(QStyle::SP_MediaPlay));
    m_ui->btSave->setIcon(look->standardIcon(QStyle::SP_DialogSaveButton));
    // The desktop theme's icon is preferred; the drawn sign in a circle is used only where the
    // theme lacks it.
    m_ui->btHelp->setIcon(
        QIcon::fromTheme(QStringLiteral("help-contents"), SignIcon(QStringLiteral("?"), QColor(0x2A, 0x6E, 0xBB))));
    m_ui->btInfo->setIcon(
        QIcon::fromTheme(QStringLiteral("help-about"), SignIcon(QStringLiteral("i"), QColor(0x3B, 0x8E, 0x3B))));
    m_ui->btExit->setIcon(look->standardIcon(QStyle::SP_DialogCloseButton));
    RefuseTyping(m_ui->cbMode);

    m_help = new orvantis::app::HelpCommand(*m_dialogs, m_programFolder, m_dataFolder, this);
    // The bitrate rule is given both sides and the settings page, and is told of every change of
    // the operation combo.
    m_bitrates = new orvantis::app::BitrateRule(*m_settings, *m_master, *m_slave, *m_settingsPage, this);
    connect(m_ui->btSave, &QToolButton::clicked, this, &TMainForm::btSaveClick);
    connect(m_ui->btHelp, &QToolButton::clicked, m_help, &orvantis::app::HelpCommand::Show);
    connect(m_ui->btInfo, &QToolButton::clicked, this, &TMainForm::btInfoClick);
    // Exit goes through close(), so closeEvent's run and unsaved-result checks apply to it as
    // well.
    connect(m_ui->btExit, &QToolButton::clicked, this, &TMainForm::close);
    connect(m_ui->cbMode, &QComboBox::currentIndexChanged, m_bitrates, &orvantis::app::BitrateRule::OperationChanged);
}

void TMainForm::BuildSearch()
{
    orvantis::app::SearchCommand::Window window;
    window.Main = this;
    window.Dialogs = m_dialogs.get();
    window.State = m_result;
    window.Result = m_resultModel;
    window.ResultGrid = m_ui->RezultGrid;
    window.Settings = m_settings;
    window.Master = m_master;
    window.Slave = m_slave;
    window.Decisions = m_decisions;
    m_search = new orvantis::app::SearchCommand(window, this);
    m_search->setObjectName(QStringLiteral("SearchCommand"));
    using orvantis::app::SearchCommand;
    // A save asked for by the search switches to the result page before saving.
    connect(m_search, &SearchCommand::SaveWanted, this, [this] {
        m_ui->pc_1->setCurrentWidget(m_ui->tsRezult);
        btSaveClick();
    });
    connect(m_search, &SearchCommand::RunStarting, this, [this] { m_ui->pc_1->setCurrentWidget(m_ui->tsCatalogs); });
    connect(m_search, &SearchCommand::SearchListEntryWanted, this, [this] {
        m_ui->pc_1->setCurrentWidget(m_ui->tsSettings);
        m_settingsPage->FocusSearchEntry();
    });
    // When a run ends, the sum is recomputed for the new result. If closeEvent deferred a close
    // during the run, the flag is cleared and close() is called again; this time closeEvent asks
    // the saver.
    connect(m_search, &SearchCommand::RunEnded, this, [this] {
        m_sums->SumSelectedCells();
        if (std::exchange(m_closeAfterRun, false))
            close();
    });
    connect(m_ui->btSearch, &QToolButton::clicked, this, [this] { RunCommand([&] { m_search->btSearchClick(); }); });
}

void TMainForm::BuildResultPage()
{
    // The braced controls must follow the field order of ResultSums::Controls: grid, mode, sum,
    // unit, calculator.
    m_sums = new orvantis::app::ResultSums(
        {m_ui->RezultGrid, m_ui->cbSummMode, m_ui->SummEdit, m_ui->lbMeasure, m_ui->btCalc}, *m_resultModel,
        *m_settings, *m_dialogs, m_formats, this);
    // Status panel 0 shows the row count and panel 1 shows the saved path, or the "not saved" text
    // while there is none.
    connect(m_result, &orvantis::app::ResultState::Changed, this, [this] {
        m_ui->RezultBar->SetText(0, QString::number(m_result->Rows()));
        m_ui->RezultBar->SetText(1, m_result->SavedPath().isEmpty() ? CoreText(coretexts::NotSaved)
                                                                    : m_result->SavedPath());
    });
    // The grids and the models are listed in the same order, master, slave, result, so each grid
    // is paired with its own model.
    m_look = new orvantis::app::TableLook(*m_settings, {m_master->Grid(), m_slave->Grid(), m_ui->RezultGrid},
                                          {&m_master->Model(), &m_slave->Model(), m_resultModel}, this);
    m_layout = new orvantis::app::PanelLayout(m_ui->pc_1, m_ui->spCatalogs, m_master->Grid(), m_slave->Grid(),
                                              m_ui->RezultGrid, this);
    m_layout->AddPanelSwitch(m_master->PanelSwitch(), m_master->RightPanel());
    m_layout->AddPanelSwitch(m_slave->PanelSwitch(), m_slave->RightPanel());
    m_layout->AddPanelSwitch(m_ui->chbRPanel, m_ui->RezultRightPanel);
    BuildWhyPane();
}

void TMainForm::BuildWhyPane()
{
    m_resultModel->SetStatusLook(true);
    m_why = new orvantis::app::WhyPane(m_ui->RezultGrid, m_resultModel, m_ui->tsRezult);
    // The WhyPane goes directly above the result's status bar in the result page's layout.
    m_ui->layoutRezult->insertWidget(m_ui->layoutRezult->indexOf(m_ui->RezultBar), m_why);
    connect(m_search, &orvantis::app::SearchCommand::ResultReplaced, m_why, &orvantis::app::WhyPane::SetResult);
    // An empty string from Add means the decision was stored, and the note then confirms it,
    // worded by whether the verdict is Same. A failure text appears both in the note and in an
    // error box.
    connect(m_why, &orvantis::app::WhyPane::DecisionWanted, this, [this](const orvantis::search::Decision& decision) {
        const QString failure = m_decisions->Add(decision);
        m_why->ShowNote(failure.isEmpty()
                            ? orvantis::app::texts::DecisionSaved(decision.What == orvantis::search::Verdict::Same)
                            : failure);
        if (!failure.isEmpty())
            m_dialogs->Message(failure, MessageKind::Error);
    });
    // The settings page's decisions tab works on the same store that the WhyPane adds to.
    m_settingsPage->Decisions()->SetStore(
        m_decisions, [this](const QString& text) { m_dialogs->Message(text, MessageKind::Error); });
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
    connect(&side, &CatalogPanel::LoadMyCatRequested, this,
            [this, &side] { RunCommand([&] { m_transfers->LoadMyCat(side); }); });
    connect(&side, &CatalogPanel::CopyFromResultRequested, this, [this, &side] {
        // The transfer is told whether the result is empty, taken as the negation of HasContent.
        RunCommand([&] { m_transfers->CopyResultTo(side, *m_resultModel, !m_result->HasContent()); });
    });
    connect(side.DropFiles(), &orvantis::app::FileDropTarget::FilesDropped, this,
            [this, &side](const QStringList& paths) { RunCommand([&] { m_transfers->DropFiles(side, paths); }); });
}

// The grid commands of the three tables, the test page and the own catalogue.
void TMainForm::BuildTableCommands()
{
    using orvantis::app::GridPane;
    m_resultFrame = new GridPane(orvantis::app::TableKind::Result, m_ui->RezultGrid, m_ui->RezultBar,
                                 m_ui->RezultRightPanel, m_ui->tsRezult);
    // The result's row count lives in its state; the status bar only shows it.
    m_resultFrame->SetRowCountSink([this](int rows) { m_result->SetRows(rows); });
    m_resultFrame->SetPathSource([this] { return m_result->SavedPath(); });
    // Header sorting is given the regional decimal separator.
    m_ui->RezultGrid->EnableHeaderSorting(m_formats.DecimalSeparator);
    m_testPage = new orvantis::app::TestPage(m_settingsPage->TestPageControls(), *m_settings, this);
    m_gridCommands =
        new orvantis::app::GridCommands({m_master->Frame(), m_slave->Frame(), m_resultFrame}, *m_dialogs, this);
    connect(m_gridCommands, &orvantis::app::GridCommands::TestValueWanted, m_testPage,
            &orvantis::app::TestPage::CopyToValue);
    // The decision commands are added to the shared grid popup, and the predicate limits them to
    // when the menu is open over the result pane.
    m_why->AddDecisionCommands(m_gridCommands->Popup(), [this] { return m_gridCommands->MenuPane() == m_resultFrame; });
    m_gridCommands->setObjectName(QStringLiteral("TableCommands"));
    // The own catalogue's path is a setting (Windows-1251, as the field shows it).
    const orvantis::app::CatalogTransfers::MyCatAccess myCat{
        [this] { return ToQString(m_settings->Options().MyCatPath); },
        [this](const QString& path) { m_settingsPage->SetMyCatPath(FromQString(path)); }};
    m_transfers = new orvantis::app::CatalogTransfers(*m_dialogs, *m_loader, myCat, this);
    m_transfers->setObjectName(QStringLiteral("Transfers"));

    connect(m_settings, &orvantis::app::SettingsModel::FindTypeToggled, m_gridCommands,
            &orvantis::app::GridCommands::SetSearchWhileTyping);
    connect(m_settingsPage, &TSettingsPage::PathMyCatRequested, this,
            [this] { RunCommand([&] { m_transfers->ChooseMyCat(m_programFolder); }); });
    // A folder asked for by any of the three tables is opened through the dialogs'
    // OpenWithApplication.
    for (GridPane* frame : {m_master->Frame(), m_slave->Frame(), m_resultFrame})
        connect(frame, &GridPane::FolderWanted, this,
                [this](const QString& folder) { RunCommand([&] { m_dialogs->OpenWithApplication(folder); }); });
}

void TMainForm::BuildShortcuts()
{
    m_keys = new orvantis::app::Shortcuts(this);
    m_keys->setObjectName(QStringLiteral("Shortcuts"));
    // While this returns true, only rows marked WhileRunning act.
    m_keys->SetRunning([this] { return m_search->IsRunning(); });
    orvantis::app::WindowParts parts;
    parts.Page = m_settingsPage;
    parts.Master = m_master;
    parts.Slave = m_slave;
    parts.Grid = m_gridCommands;
    parts.Loader = m_loader;
    parts.Search = m_search;
    parts.Transfers = m_transfers;
    parts.Result = m_resultModel;
    parts.State = m_result;
    parts.Help = m_help;
    parts.Pages = m_ui->pc_1;
    parts.Close = [this] { close(); };
    parts.Save = [this] { btSaveClick(); };
    // The key table is built from the collected parts, and its Close and Save go through close()
    // and btSaveClick like the buttons.
    orvantis::app::AddKeyBindings(*m_keys, orvantis::app::MainWindowActions(parts));
}

void TMainForm::ReadSettings()
{
    // Lists first, then the settings (which may run handlers that need the lists).
    m_settings->ReadLists();
    m_settingsPage->ShowLists();
    m_settings->ReadSettings();
    // The last-used paths are restored only after ReadSettings has loaded them.
    m_master->SetFilePath(m_settings->PathOf(&Options::LastPathMaster));
    m_slave->SetFilePath(m_settings->PathOf(&Options::LastPathSlave));
    m_saver->LastPathToSave = m_settings->PathOf(&Options::LastPathToSave);
    // A damaged file: one warning; its unreadable lines are kept for the next save.
    if (const QString warning = m_decisions->Load(); !warning.isEmpty())
        m_dialogs->Message(warning, MessageKind::Warning);
}

void TMainForm::ApplyStartState()
{
    const Options& options = m_settings->Options();
    // The start page is selected before currentChanged is connected, so pc_1Change does not run
    // for it.
    m_ui->pc_1->setCurrentWidget(m_ui->tsCatalogs);
    connect(m_ui->pc_1, &QTabWidget::currentChanged, this, &TMainForm::pc_1Change);
    m_hints->SetShown(!options.AllHintsHide);
    m_look->ApplyCellHints();
    // The result starts with zero rows and marked not saved, and both side bars show 0.
    m_result->SetRows(0);
    m_result->MarkNotSaved();
    m_master->Bar()->SetText(0, QStringLiteral("0"));
    m_slave->Bar()->SetText(0, QStringLiteral("0"));
    m_bitrates->Apply();
    m_look->ApplyHeaders();
    m_sums->ShowUnit();
    m_master->RightPanel()->setVisible(options.ShowMasterRightPanel);
    m_slave->RightPanel()->setVisible(options.ShowSlaveRightPanel);
    m_ui->RezultRightPanel->setVisible(options.ShowResultRightPanel);
    m_gridCommands->SetSearchWhileTyping(options.FindType);
    m_gridCommands->SetFindPanelsFollowTheme(options.SimpleGridView);
    m_master->DropFiles()->SetActive(true);
    m_slave->DropFiles()->SetActive(true);
    m_settingsPage->ShowFirstEntries();
    // The About form is created hidden here; btInfoClick re-creates it if it is missing.
    m_about = new TAboutForm(*m_dialogs, this);
    // Accessible names are assigned last, once every control exists.
    orvantis::app::NameControlsForAccessibility(this);
}

void TMainForm::pc_1Change(int index)
{
    // Entering the settings page shows the lists' first entries; going to any other page refreshes
    // the search list's caption.
    if (m_ui->pc_1->widget(index) == m_ui->tsSettings)
        m_settingsPage->ShowFirstEntries();
    else
        m_settingsPage->RefreshSearchListCaption();
}

void TMainForm::ShowResult(orvantis::catalog::CatalogTable table, int resultRows)
{
    m_resultModel->SetTable(std::move(table));
    // A result shown from outside a run has no run behind it, so the WhyPane is cleared.
    m_why->SetResult(nullptr); // not a run of this window: nothing to explain it by
    m_result->NewResult(resultRows);
    m_ui->RezultGrid->FitColumnWidths();
}

void TMainForm::OpenFiles(const QStringList& paths)
{
    CatalogPanel* sides[] = {m_master, m_slave};
    // At most two paths are used: the first goes to the master and the second to the slave, and
    // any more are ignored. Relative paths become absolute against the current directory.
    for (qsizetype i = 0; i < std::min<qsizetype>(paths.size(), 2); ++i) {
        const QString path = QFileInfo(paths[i]).absoluteFilePath();
        RunCommand([&] { m_loader->LoadCatalogFile(*sides[i], path); });
    }
}

bool TMainForm::WriteSettings()
{
    m_settings->SetPathOf(&Options::LastPathMaster, m_master->FilePath());
    m_settings->SetPathOf(&Options::LastPathSlave, m_slave->FilePath());
    m_settings->SetPathOf(&Options::LastPathToSave, m_saver->LastPathToSave);
    // The last-used paths are stored into the settings just before writing, so they are always
    // part of the file.
    const auto written = m_settings->WriteSettings();
    if (written)
        return true;
    // With no detail in the error, the message names the settings file; otherwise the detail text
    // is shown alone.
    const QString text = written.error().Detail.empty()
                             ? CoreText(coretexts::CannotWriteFile) + QLatin1Char(' ') +
                                   orvantis::app::FromFsPath(m_settings->Files().SettingsFile())
                             : CoreText(written.error().Detail);
    m_dialogs->Message(text, MessageKind::Error);
    return false;
}

void TMainForm::FormDestroy()
{
    // m_shutDown makes the shutdown run once; afterwards closeEvent accepts at once.
    if (m_shutDown)
        return;
    m_shutDown = true;
    // A settings file that cannot be written is reported; the program still closes.
    WriteSettings();
    m_settings->WriteListsAndCleanUp();
}

void TMainForm::closeEvent(QCloseEvent* event)
{
    if (m_shutDown) {
        event->accept();
        return;
    }
    // Cancelling only requests the stop; the close is ignored now and repeated by the RunEnded
    // handler.
    if (m_search->IsRunning()) {
        // The run stops first; the window closes (or asks about the result) when it has ended.
        m_closeAfterRun = true;
        m_search->RequestCancel();
        event->ignore();
        return;
    }
    bool mayClose = true;
    RunCommand([&] {
        const Options& options = m_settings->Options();
        // The saver decides from CloseQuery and OpenFile, and may switch to the result page before
        // asking about it.
        mayClose = m_saver->MayClose(options.CloseQuery, options.OpenFile,
                                     [this] { m_ui->pc_1->setCurrentWidget(m_ui->tsRezult); });
    });
    if (!mayClose) {
        event->ignore();
        return;
    }
    // Writing happens only once the close is certain, and the close is accepted even if writing
    // failed.
    RunCommand([&] { FormDestroy(); });
    event->accept();
}

bool TMainForm::event(QEvent* event)
{
    // The base class handles the event first. m_layout stays null until BuildResultPage, so
    // LayoutRequests during construction are skipped and FitMinimumSize runs explicitly at the end
    // of FormCreate instead.
    const bool handled = QMainWindow::event(event);
    // The controls' sizes change when they are polished, their texts change or the fonts do.
    if (event->type() == QEvent::LayoutRequest && m_layout != nullptr)
        FitMinimumSize();
    return handled;
}

void TMainForm::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    // Each resize rearranges the panels once the layout exists.
    if (m_layout != nullptr)
        m_layout->Relayout();
}

void TMainForm::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // Only the first showing passes 20 to Relayout; later sizes go through resizeEvent.
    if (m_firstShow) {
        m_firstShow = false;
        m_layout->Relayout(20);
    }
}

void TMainForm::btSaveClick()
{
    RunCommand([&] { m_saver->SaveResult(m_settings->Options().OpenFile); });
}

void TMainForm::btInfoClick()
{
    RunCommand([&] {
        // The About form is re-created if it is missing, then shown modally; exec returns when it
        // closes.
        if (m_about == nullptr)
            m_about = new TAboutForm(*m_dialogs, this);
        m_about->exec();
    });
}
