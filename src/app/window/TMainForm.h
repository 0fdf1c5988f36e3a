#pragma once

// Wing "window": the main window and what it wires together besides the other wings: shortcuts,
// help, the result's sums, the tables' look, the panel layout, the bitrate rule, dialogs and About.
//
// The main window: the command strip, the catalogue page (Master above, Slave below), the settings
// page and the result page. It builds them, owns the settings model and the result's state, wires
// the controls to the controllers (loading, search, saving, grid commands, shortcuts, sums, table
// look, layout) and runs start-up and shut-down of the workspace.

#include "core/catalog/CatalogTable.h"
#include "core/text/RegionalFormats.h"
#include "platform/UserDialogs.h"

#include <QMainWindow>
#include <QStringList>
#include <memory>
#include <optional>

namespace Ui {
class TMainForm;
}

namespace orvantis::app {
class BitrateRule;
class CatalogLoader;
class CatalogPanel;
class CatalogTableModel;
class CatalogTransfers;
class ControlHints;
class DecisionsStore;
class GridCommands;
class GridPane;
class HelpCommand;
class PanelLayout;
class ResultSaver;
class ResultState;
class ResultSums;
class SearchCommand;
class SettingBinding;
class SettingsModel;
class Shortcuts;
class TableLook;
class TestPage;
class WhyPane;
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

    // Puts a finished result into RezultGrid; resultRows is what panel 0 of RezultBar shows.
    void ShowResult(orvantis::catalog::CatalogTable table, int resultRows);
    // Files named on the command line: the first opens as Master, the second as Slave, as if
    // chosen in the open dialogs.
    void OpenFiles(const QStringList& paths);

  protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    void FormCreate();
    void BuildSides();
    void BuildSettingsPage();
    void BindWindowSettings();
    void BuildCommands();
    void BuildSearch();
    void BuildResultPage();
    void BuildWhyPane();
    void BuildTableCommands();
    void ConnectSide(orvantis::app::CatalogPanel& side);
    void BuildShortcuts();
    void ReadSettings();
    void ApplyStartState();
    void FitMinimumSize();

    void FormDestroy();
    bool WriteSettings();
    void btSaveClick();
    void btInfoClick();
    void pc_1Change(int index);

    std::unique_ptr<Ui::TMainForm> m_ui;
    std::unique_ptr<orvantis::app::UserDialogs> m_dialogs;
    orvantis::text::RegionalFormats m_formats;
    QString m_programFolder;
    QString m_dataFolder;
    orvantis::app::SettingsModel* m_settings = nullptr; // the options, the lists, where they are kept
    orvantis::app::CatalogPanel* m_master = nullptr;
    orvantis::app::CatalogPanel* m_slave = nullptr;
    orvantis::app::CatalogTableModel* m_resultModel = nullptr;
    orvantis::app::ResultState* m_result = nullptr;
    orvantis::app::CatalogLoader* m_loader = nullptr;
    orvantis::app::ResultSaver* m_saver = nullptr;
    orvantis::app::SearchCommand* m_search = nullptr;
    orvantis::app::Shortcuts* m_keys = nullptr;
    orvantis::app::ControlHints* m_hints = nullptr;
    orvantis::app::HelpCommand* m_help = nullptr;
    orvantis::app::ResultSums* m_sums = nullptr;
    orvantis::app::TableLook* m_look = nullptr;
    orvantis::app::PanelLayout* m_layout = nullptr;
    orvantis::app::BitrateRule* m_bitrates = nullptr;
    orvantis::app::GridPane* m_resultFrame = nullptr;
    orvantis::app::GridCommands* m_gridCommands = nullptr;
    orvantis::app::TestPage* m_testPage = nullptr;
    orvantis::app::CatalogTransfers* m_transfers = nullptr;
    orvantis::app::DecisionsStore* m_decisions = nullptr;
    orvantis::app::WhyPane* m_why = nullptr;
    TAboutForm* m_about = nullptr;
    TSettingsPage* m_settingsPage = nullptr;
    bool m_firstShow = true;
    bool m_shutDown = false;
    bool m_closeAfterRun = false;
};
