/*
 * Drives one search run from the main window. btSearchClick may ask about an unsaved result, takes
 * a snapshot of the settings and both panels, validates it, disables the window's central part and
 * hands the request to the SearchRunner. The runner's progress goes straight to the status form,
 * and its Finished lands in OnFinished, which puts the result table in, updates ResultState, fits
 * columns and shows the final message. m_running keeps a shared copy of the running request from
 * start to end so ResultReplaced can hand it on. Stop requests from the form or from RequestCancel
 * end in OnStop.
 */
#include "search/SearchCommand.h"

#include "AppTexts.h"
#include "RunCommand.h"
#include "catalogue/CatalogPanel.h"
#include "core/text/Texts.h"
#include "grid/CatalogGrid.h"
#include "grid/CatalogTableModel.h"
#include "platform/TextConvert.h"
#include "platform/Translations.h"
#include "platform/UserDialogs.h"
#include "search/ResultState.h"
#include "search/SearchRunner.h"
#include "search/TStatusForm.h"
#include "settings/DecisionsStore.h"
#include "settings/SettingsModel.h"

#include <QApplication>
#include <QMainWindow>
#include <algorithm>

namespace orvantis::app {

SearchCommand::SearchCommand(Window window, QObject* parent)
    : QObject(parent), m_window(std::move(window)), m_runner(new SearchRunner(this)),
      m_status(new TStatusForm(m_window.Main))
{
    // Each delivered report goes to the form directly; its first call of a run is what makes the
    // form visible.
    connect(m_runner, &SearchRunner::ProgressChanged, m_status, &TStatusForm::ShowProgress);
    // The end of a run is handled in OnFinished, called inside RunCommand.
    connect(m_runner, &SearchRunner::Finished, this, [this] { RunCommand([this] { OnFinished(); }); });
    connect(m_status, &TStatusForm::StopRequested, this, &SearchCommand::OnStop);
    connect(m_status, &TStatusForm::MinimiseRequested, this, [this] { m_window.Main->showMinimized(); });
}

SearchCommand::~SearchCommand()
{
    // A command destroyed while the wait cursor is on pops it, so the application's override
    // cursor stack stays balanced.
    if (m_waitCursor)
        QApplication::restoreOverrideCursor();
}

bool SearchCommand::IsRunning() const
{
    return m_runner->IsRunning();
}

void SearchCommand::btSearchClick()
{
    if (IsRunning())
        return;
    const ResultState& state = *m_window.State;
    // The question is asked only when CloseQuery is set, the result is not saved and it has at
    // least one row. Yes abandons this click in favour of saving, and No goes on to the run.
    if (m_window.Settings->Options().CloseQuery && !state.Saved() && state.HasContent()) {
        const auto answer =
            m_window.Dialogs->Question(CoreText(orvantis::texts::QuestionCaption), texts::SearchUnsavedQuestion(),
                                       QMessageBox::Yes | QMessageBox::No);
        if (answer == QMessageBox::Yes) {
            emit SaveWanted();
            return;
        }
    }
    // No operation selected: the click ends silently, with no warning and no RunEnded.
    std::optional<search::SearchRequest> request = Snapshot();
    if (!request)
        return;
    // A failed check shows its warning, may send the user to the search list, and starts nothing.
    if (const auto failure = search::ValidateSearch(request->Mode, request->Master.Table.get(),
                                                    request->Slave.Table.get(), request->SearchList)) {
        m_window.Dialogs->Message(CoreText(failure->Warning), MessageKind::Warning);
        if (failure->Then == search::AfterWarning::FocusSearchListEntry)
            emit SearchListEntryWanted();
        return;
    }
    emit RunStarting();
    SetRunning(true);
    // The copy is taken before the request is moved into the runner, because the move leaves
    // *request unusable.
    m_running = std::make_shared<const search::SearchRequest>(*request); // shares the tables
    m_runner->Start(std::move(*request));
}

std::optional<search::SearchRequest> SearchCommand::Snapshot() const
{
    const settings::Options& options = m_window.Settings->Options();
    // Valid values run from 0 to Reconcile. Anything else, such as -1, counts as no operation.
    if (options.ModeOfSearch < 0 || options.ModeOfSearch > static_cast<int>(search::SearchMode::Reconcile))
        return std::nullopt; // no operation selected
    search::SearchRequest request;
    request.Mode = static_cast<search::SearchMode>(options.ModeOfSearch);
    // Panels are taken in a fixed order but stored by IsMaster, so each snapshot lands on its own
    // side whichever panel is which.
    for (CatalogPanel* side : {m_window.Master, m_window.Slave}) {
        search::SideSnapshot snapshot = search::MakeSideSnapshot(side->Model().Shared(), FromQString(side->ShownPath()),
                                                                 side->Columns(), side->Structure());
        (side->IsMaster() ? request.Master : request.Slave) = std::move(snapshot);
    }
    request.Options = options;
    request.IgnoreList = m_window.Settings->IgnoreEntries();
    request.SearchList = m_window.Settings->SearchEntries();
    // Decisions are shared only when wanted, present and non-empty; otherwise UserDecisions keeps
    // its default.
    if (options.UseDecisions && m_window.Decisions != nullptr && !m_window.Decisions->Value().Empty())
        request.UserDecisions = m_window.Decisions->Shared();
    // Out-of-range floors are pinned, for example 150 becomes 100 and -5 becomes 0.
    request.NearestFloor = std::clamp(options.NearestFloor.Value(), 0, 100);
    return request;
}

void SearchCommand::RequestCancel()
{
    // Closing the form raises its closeEvent, which emits StopRequested and so reaches OnStop
    // exactly once.
    if (m_status->isVisible())
        m_status->close(); // as its close box: StopRequested
    else
        OnStop();
}

void SearchCommand::OnStop()
{
    // The flag is set even without a run; Start clears it again.
    m_runner->Cancel();
    // The runner stays running until Finished, so OnFinished calls SetRunning(false) a second
    // time. The m_waitCursor check makes that second call leave the cursor alone.
    if (IsRunning())
        SetRunning(false); // the window is the user's again while the run winds down
}

void SearchCommand::SetRunning(bool running)
{
    // When Main is not a QMainWindow or has no central widget, nothing is disabled, but the cursor
    // still changes.
    if (auto* main = qobject_cast<QMainWindow*>(m_window.Main); main != nullptr && main->centralWidget() != nullptr)
        main->centralWidget()->setEnabled(!running);
    // Only a real change touches the cursor, so each setOverrideCursor is matched by one restore
    // even when SetRunning(false) comes twice.
    if (running != m_waitCursor) {
        m_waitCursor = running;
        if (running)
            QApplication::setOverrideCursor(Qt::WaitCursor);
        else
            QApplication::restoreOverrideCursor();
    }
}

void SearchCommand::OnFinished()
{
    // The outcome is moved out of the runner, so it is read here only once.
    search::RunOutcome outcome = m_runner->TakeOutcome();
    m_status->EndRun();
    SetRunning(false);
    // A non-empty failure text means the run threw; its outcome is then a default RunOutcome.
    if (!m_runner->FailureText().empty())
        ReportCommandFailure(m_runner->FailureText().c_str());

    // NewResult gives the new row count and marks the result as not saved, so the next search
    // click can ask about it.
    if (outcome.TableTouched) {
        m_window.Result->SetTable(std::move(outcome.Result));
        m_window.State->NewResult(outcome.RowsFound);
        // A full fit is chosen first; otherwise only column FitColumn is fitted, and only when it
        // is 1 or more.
        if (outcome.FitColumnWidths)
            m_window.ResultGrid->FitColumnWidths(outcome.FitColumn);
        else if (outcome.FitColumn >= 1)
            m_window.ResultGrid->FitColumnToContents(outcome.FitColumn);
        // A cancelled run hands on null, because its table is not the result of the request.
        emit ResultReplaced(outcome.Status == search::RunStatus::Cancelled ? nullptr : m_running);
    }
    // The copy is dropped only after listeners had their chance to keep it.
    m_running.reset();
    if (outcome.Status != search::RunStatus::Cancelled && m_window.Main->isMinimized())
        m_window.Main->showNormal();
    // The final message comes before RunEnded.
    if (!outcome.MessageLines.empty())
        m_window.Dialogs->Message(CoreText(search::JoinedMessage(outcome.MessageLines)),
                                  outcome.Kind == search::MessageKind::Warning ? MessageKind::Warning
                                                                               : MessageKind::Information);
    emit RunEnded();
}

} // namespace orvantis::app
