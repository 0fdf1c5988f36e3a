#pragma once

// Wing "search": this command, the runner on its worker thread, the progress window, and the
// result's state and saving.
//
// The search command of the main window (the search button and F5): the question about an unsaved
// result, the start checks, the run on a worker with its progress window, and the end of the run
// (result table, status, final message). One run at a time; the window's central part is disabled
// while it lasts.

#include "core/search/Search.h"

#include <QObject>
#include <memory>
#include <optional>

class QWidget;
class TStatusForm;

namespace orvantis::app {

class CatalogGrid;
class CatalogPanel;
class CatalogTableModel;
class DecisionsStore;
class ResultState;
class SearchRunner;
class SettingsModel;
class UserDialogs;

class SearchCommand final : public QObject
{
    Q_OBJECT
  public:
    // What the command uses of the window.
    struct Window
    {
        QWidget* Main = nullptr; // its central widget is disabled during a run
        UserDialogs* Dialogs = nullptr;
        ResultState* State = nullptr;
        CatalogTableModel* Result = nullptr;
        CatalogGrid* ResultGrid = nullptr;
        // A run's operation, settings and lists (CloseQuery: the question about an unsaved result).
        const SettingsModel* Settings = nullptr;
        CatalogPanel* Master = nullptr; // the two sides' tables, columns and structures
        CatalogPanel* Slave = nullptr;
        // The user's decisions a run applies when the settings say so; null: none.
        const DecisionsStore* Decisions = nullptr;
    };

    SearchCommand(Window window, QObject* parent = nullptr);
    ~SearchCommand() override;

    // btSearchClick. Does nothing while a run lasts.
    void btSearchClick();
    // The Stop action (Stop, the progress window's close box, Space in the main window): the run
    // stops at its next cancel point; the window is usable at once. Nothing visible without a run.
    void RequestCancel();
    bool IsRunning() const;

    SearchRunner& Runner() noexcept { return *m_runner; }
    TStatusForm& StatusForm() noexcept { return *m_status; }

  signals:
    // The user wants the unsaved result saved first: result page to the front, then the save command.
    void SaveWanted();
    // A run is about to start: the catalogue page to the front.
    void RunStarting();
    // The search list is empty: settings page, focus in the artist field.
    void SearchListEntryWanted();
    // After the final message of a run has been closed (also for a run that did not start).
    void RunEnded();
    // A run put its table into the result: the request it ran (null for a cancelled run, whose
    // table is not its result). Emitted before the final message.
    void ResultReplaced(std::shared_ptr<const orvantis::search::SearchRequest> request);

  private:
    // The snapshot of the window for a run; nothing when no operation is selected.
    std::optional<search::SearchRequest> Snapshot() const;
    void OnStop();
    void OnFinished();
    void SetRunning(bool running);

    Window m_window;
    SearchRunner* m_runner = nullptr;
    TStatusForm* m_status = nullptr;
    std::shared_ptr<const search::SearchRequest> m_running; // the request of the run going on
    bool m_waitCursor = false;
};

} // namespace orvantis::app
