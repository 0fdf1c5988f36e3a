// The main window's part that wires the grid commands: the side panels and the context menu of
// the three tables, the search panels, the test page, the About window, the own catalogue,
// dropped files and copying the result back.

#include "RunCommand.h"
#include "catalogue/CatalogPanel.h"
#include "catalogue/CatalogTransfers.h"
#include "catalogue/FileDropTarget.h"
#include "grid/CatalogGrid.h"
#include "grid/CatalogTableModel.h"
#include "grid/GridCommands.h"
#include "grid/GridPane.h"
#include "platform/TextConvert.h"
#include "search/ResultState.h"
#include "settings/TSettingsPage.h"
#include "settings/TestPage.h"
#include "ui_TMainForm.h"
#include "window/TAboutForm.h"
#include "window/TMainForm.h"

#include <QToolButton>

using orvantis::app::CatalogPanel;
using orvantis::app::CatalogTransfers;
using orvantis::app::GridCommands;
using orvantis::app::GridPane;
using orvantis::app::RunCommand;

void TMainForm::BuildTableCommands()
{
    m_resultFrame = new GridPane(orvantis::app::TableKind::Result, m_ui->RezultGrid, m_ui->RezultBar,
                                 m_ui->RezultRightPanel, m_ui->tsRezult);
    // The result's row count lives in its state; the status bar only shows it.
    m_resultFrame->SetRowCountSink([this](int rows) { m_result->SetRows(rows); });
    m_resultFrame->SetPathSource([this] { return m_result->SavedPath(); });
    m_ui->RezultGrid->EnableHeaderSorting(m_formats.DecimalSeparator);
    m_testPage = new orvantis::app::TestPage(
        m_settingsPage->TestPage(),
        [this]() -> const std::vector<std::string>& { return m_settingsPage->IgnoreEntries(); }, this);
    m_gridCommands =
        new GridCommands({m_master->Frame(), m_slave->Frame(), m_resultFrame}, *m_testPage, *m_dialogs, this);
    // The own catalogue's path is the settings page's text (Windows-1251, as the field shows it).
    const CatalogTransfers::MyCatAccess myCat{
        [this] { return ToQString(m_settingsPage->MyCatPath()); },
        [this](const QString& path) { m_settingsPage->SetMyCatPath(FromQString(path)); }};
    m_transfers = new CatalogTransfers(*m_dialogs, *m_loader, myCat, this);

    connect(m_settingsPage, &TSettingsPage::FindTypeToggled, m_gridCommands, &GridCommands::SetSearchWhileTyping);
    connect(m_settingsPage, &TSettingsPage::PathMyCatRequested, this,
            [this] { RunCommand([&] { m_transfers->ChooseMyCat(m_programFolder); }); });
    connect(m_ui->btInfo, &QToolButton::clicked, this, &TMainForm::btInfoClick);

    for (CatalogPanel* side : {m_master, m_slave}) {
        connect(side, &CatalogPanel::LoadMyCatRequested, this,
                [this, side] { RunCommand([&] { m_transfers->LoadMyCat(*side); }); });
        connect(side, &CatalogPanel::CopyFromResultRequested, this, [this, side] {
            RunCommand([&] { m_transfers->CopyResultTo(*side, *m_resultModel, !m_result->HasContent()); });
        });
        connect(side->DropFiles(), &orvantis::app::FileDropTarget::FilesDropped, this,
                [this, side](const QStringList& paths) { RunCommand([&] { m_transfers->DropFiles(*side, paths); }); });
    }
    for (GridPane* frame : {m_master->Frame(), m_slave->Frame(), m_resultFrame})
        connect(frame, &GridPane::FolderWanted, this,
                [this](const QString& folder) { RunCommand([&] { m_dialogs->OpenWithApplication(folder); }); });
}

void TMainForm::ApplyTableSettings()
{
    const orvantis::settings::Options& options = CurrentOptions();
    m_gridCommands->SetSearchWhileTyping(options.FindType);
    m_gridCommands->SetFindPanelsFollowTheme(options.SimpleGridView);
    m_master->DropFiles()->SetActive(true);
    m_slave->DropFiles()->SetActive(true);
}

void TMainForm::btInfoClick()
{
    RunCommand([&] {
        if (m_about == nullptr)
            m_about = new TAboutForm(*m_dialogs, this);
        m_about->exec();
    });
}
