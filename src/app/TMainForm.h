#pragma once

// The main window: the command strip, the catalogue page (Master above, Slave below), the settings
// page and the result page. It wires the controls to the controllers (loading, saving) and runs
// start-up and shut-down of the workspace.

#include "UserDialogs.h"
#include "core/catalog/CatalogTable.h"
#include "core/settings/Options.h"
#include "core/settings/ProgramFiles.h"
#include "core/text/RegionalFormats.h"

#include <QMainWindow>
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
class GridFrame;
class ResultSaver;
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
    };

    explicit TMainForm(Environment environment = {}, QWidget* parent = nullptr);
    ~TMainForm() override;

    const QString& ProgramFolder() const noexcept { return m_programFolder; }
    orvantis::app::CatalogPanel& MasterPanel() noexcept { return *m_master; }
    orvantis::app::CatalogPanel& SlavePanel() noexcept { return *m_slave; }
    orvantis::app::CatalogTableModel& ResultModel() noexcept { return *m_resultModel; }
    orvantis::app::CatalogLoader& Loader() noexcept { return *m_loader; }
    orvantis::app::ResultSaver& Saver() noexcept { return *m_saver; }
    orvantis::app::GridFrame& ResultFrame() noexcept { return *m_resultFrame; }
    orvantis::app::GridCommands& TableCommands() noexcept { return *m_gridCommands; }
    orvantis::app::CatalogTransfers& Transfers() noexcept { return *m_transfers; }
    TAboutForm& About() noexcept { return *m_about; }

    // Puts a finished result into RezultGrid; resultRows is what panel 0 of RezultBar shows.
    void ShowResult(orvantis::catalog::CatalogTable table, int resultRows);

  protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    void BuildCommands();
    void BuildSettingsPage();
    // State of a switch of the settings page (object name), read when a command needs it.
    bool Switch(const char* name) const;
    void ConnectSide(orvantis::app::CatalogPanel& side);
    orvantis::app::CatalogPanel* FocusedSide() const;

    void FormCreate();
    void FormDestroy();
    // The grid commands of the three tables, the test page, the About window, the own catalogue,
    // dropped files and copying the result back (TMainFormTables.cpp).
    void BuildTableCommands();
    void ApplyTableSettings();
    void StoreTableSettings();
    void btInfoClick();
    void LoadLists();
    void ReadSettings();
    bool WriteSettings();

    void btSaveClick();
    void btHelpClick();
    void cbModeChange(int index);
    void pc_1Change(int index);
    // Height of the Master half from the page height (less margin), then even column widths.
    void RelayoutPanels(int margin = 35);

    std::unique_ptr<Ui::TMainForm> m_ui;
    std::unique_ptr<orvantis::app::UserDialogs> m_dialogs;
    orvantis::text::RegionalFormats m_formats;
    QString m_programFolder;
    orvantis::settings::ProgramFiles m_files; // where the settings and lists are kept
    orvantis::settings::Options m_options;
    orvantis::app::CatalogPanel* m_master = nullptr;
    orvantis::app::CatalogPanel* m_slave = nullptr;
    orvantis::app::CatalogTableModel* m_resultModel = nullptr;
    orvantis::app::CatalogLoader* m_loader = nullptr;
    orvantis::app::ResultSaver* m_saver = nullptr;
    orvantis::app::ControlHints* m_hints = nullptr;
    orvantis::app::GridFrame* m_resultFrame = nullptr;
    orvantis::app::GridCommands* m_gridCommands = nullptr;
    orvantis::app::TestPage* m_testPage = nullptr;
    orvantis::app::CatalogTransfers* m_transfers = nullptr;
    TAboutForm* m_about = nullptr;
    TSettingsPage* m_settingsPage = nullptr;
    bool m_firstShow = true;
    bool m_shutDown = false;
};
