#pragma once

// The main window: the command strip, the catalogue page (Master above, Slave below), the settings
// page and the result page. It owns the settings record and the result's state, wires the
// controls to the controllers (loading, search, saving) through one keyboard table, and runs
// start-up and shut-down of the workspace.

#include "core/catalog/CatalogTable.h"
#include "core/search/Search.h"
#include "core/settings/Options.h"
#include "core/settings/ProgramFiles.h"
#include "core/text/RegionalFormats.h"
#include "window/UserDialogs.h"

#include <QMainWindow>
#include <QStringList>
#include <memory>
#include <optional>

namespace Ui {
class TMainForm;
}

namespace orvantis::app {
class CatalogLoader;
class CatalogPanel;
class CatalogTableModel;
class CatalogTransfers;
class ControlHints;
class GridCommands;
class GridPane;
class KeyTable;
class ResultSaver;
class ResultState;
class SearchCommand;
class SettingControls;
class TestPage;
} // namespace orvantis::app

class TAboutForm;
class TSettingsPage;

class TMainForm final : public QMainWindow
{
    Q_OBJECT
  public:
    // What the window takes from outside; the defaults are those of the installed program.
    struct Environment
    {
        QString ProgramFolder;                                  // empty: the program file's folder
        std::unique_ptr<orvantis::app::UserDialogs> Dialogs;    // null: real dialogs and boxes
        std::optional<orvantis::text::RegionalFormats> Formats; // none: the user's locale
        QString DataFolder; // installed help; empty: the folder the program was built for
    };

    explicit TMainForm(Environment environment = {}, QWidget* parent = nullptr);
    ~TMainForm() override;

    const QString& ProgramFolder() const noexcept { return m_programFolder; }
    orvantis::app::CatalogPanel& MasterPanel() noexcept { return *m_master; }
    orvantis::app::CatalogPanel& SlavePanel() noexcept { return *m_slave; }
    orvantis::app::CatalogTableModel& ResultModel() noexcept { return *m_resultModel; }
    orvantis::app::ResultState& ResultStatus() noexcept { return *m_result; }
    orvantis::app::CatalogLoader& Loader() noexcept { return *m_loader; }
    orvantis::app::ResultSaver& Saver() noexcept { return *m_saver; }
    orvantis::app::SearchCommand& Search() noexcept { return *m_search; }
    // The keyboard commands of the window; the grid commands add their rows here.
    orvantis::app::KeyTable& Keys() noexcept { return *m_keys; }
    // The grid commands: the result's frame, the commands on the focused table, the transfers into
    // a side, the About window.
    orvantis::app::GridPane& ResultFrame() noexcept { return *m_resultFrame; }
    orvantis::app::GridCommands& TableCommands() noexcept { return *m_gridCommands; }
    orvantis::app::CatalogTransfers& Transfers() noexcept { return *m_transfers; }
    TAboutForm& About() noexcept { return *m_about; }

    // The settings as the controls show them now (paths as the workspace keeps them).
    const orvantis::settings::Options& CurrentOptions();

    // Puts a finished result into RezultGrid; resultRows is what panel 0 of RezultBar shows.
    void ShowResult(orvantis::catalog::CatalogTable table, int resultRows);
    // Files named on the command line: the first opens as Master, the second as Slave, as if
    // chosen in the open dialogs.
    void OpenFiles(const QStringList& paths);
    // The help file F1 opens: help.html in the program folder, else in the data folder; the
    // program folder's path when neither exists.
    QString HelpFile() const;

  protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    void BuildCommands();
    void BuildKeyTable();
    void BuildResultPage();
    void BuildSettingsPage();
    void ConnectSide(orvantis::app::CatalogPanel& side);
    orvantis::app::CatalogPanel* FocusedSide() const;
    std::optional<orvantis::search::SearchRequest> Snapshot();

    void FormCreate();
    void FormDestroy();
    // The grid commands of the three tables, the test page, the About window, the own catalogue,
    // dropped files and copying the result back (TMainFormTables.cpp).
    void BuildTableCommands();
    void ApplyTableSettings();
    void btInfoClick();
    void LoadLists();
    void ReadSettings();
    bool WriteSettings();

    void btSaveClick();
    void ShowHelp();
    void btCalcClick();
    void cbModeChange(int index);
    void ApplyBitrateControls();
    void ApplyGridLook();
    void ApplyGridHints();
    void SumSelectedCells();
    void pc_1Change(int index);
    // Height of the Master half from the page height (less margin), then even column widths.
    void RelayoutPanels(int margin = 35);

    std::unique_ptr<Ui::TMainForm> m_ui;
    std::unique_ptr<orvantis::app::UserDialogs> m_dialogs;
    orvantis::text::RegionalFormats m_formats;
    QString m_programFolder;
    QString m_dataFolder;
    orvantis::settings::ProgramFiles m_files; // where the settings and lists are kept
    orvantis::settings::Options m_options;
    std::unique_ptr<orvantis::app::SettingControls> m_controls; // the window's own setting controls
    orvantis::app::CatalogPanel* m_master = nullptr;
    orvantis::app::CatalogPanel* m_slave = nullptr;
    orvantis::app::CatalogTableModel* m_resultModel = nullptr;
    orvantis::app::ResultState* m_result = nullptr;
    orvantis::app::CatalogLoader* m_loader = nullptr;
    orvantis::app::ResultSaver* m_saver = nullptr;
    orvantis::app::SearchCommand* m_search = nullptr;
    orvantis::app::KeyTable* m_keys = nullptr;
    orvantis::app::ControlHints* m_hints = nullptr;
    orvantis::app::GridPane* m_resultFrame = nullptr;
    orvantis::app::GridCommands* m_gridCommands = nullptr;
    orvantis::app::TestPage* m_testPage = nullptr;
    orvantis::app::CatalogTransfers* m_transfers = nullptr;
    TAboutForm* m_about = nullptr;
    TSettingsPage* m_settingsPage = nullptr;
    bool m_firstShow = true;
    bool m_shutDown = false;
    bool m_closeAfterRun = false;
};
