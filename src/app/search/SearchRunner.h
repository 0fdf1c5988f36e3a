#pragma once

// Runs one search at a time off the user-interface thread. The run reads only its request (the
// tables are shared, not copied); its progress reaches the GUI thread as a queued, coalesced
// signal; a cancel is an atomic flag the run polls at its cancel points. The runner outlives
// every run it starts: its destructor cancels a run still going and waits for it.

#include "core/search/Search.h"

#include <QElapsedTimer>
#include <QFutureWatcher>
#include <QObject>
#include <QThreadPool>
#include <QTimer>
#include <atomic>
#include <functional>
#include <mutex>
#include <string>

namespace orvantis::app {

class SearchRunner final : public QObject, private search::RunObserver
{
    Q_OBJECT
  public:
    // Progress is shown at most this often, and at least this often while it changes.
    static constexpr int MinRepaintGapMs = 50;

    explicit SearchRunner(QObject* parent = nullptr);
    ~SearchRunner() override;
    SearchRunner(const SearchRunner&) = delete;
    SearchRunner& operator=(const SearchRunner&) = delete;

    // False while a run is going (from Start until Finished has been emitted).
    bool IsRunning() const noexcept { return m_running; }
    // Starts request on a worker thread; ignored while a run is going.
    void Start(search::SearchRequest request);
    // Asks the run to stop at its next cancel point; safe at any time.
    void Cancel() noexcept { m_cancel = true; }
    bool CancelPending() const noexcept { return m_cancel; }

    // The outcome of the run that has just finished (valid in a slot of Finished; moved out).
    search::RunOutcome TakeOutcome();
    // Why the last run failed with an exception; empty when it did not.
    const std::string& FailureText() const noexcept { return m_failure; }

    // Called on the run's thread at every cancel point before the flag is read. Tests hold the
    // run there to make a cancel deterministic; empty in the program.
    void SetPollHook(std::function<void()> hook) { m_pollHook = std::move(hook); }

  signals:
    // GUI thread; the first report of a run is delivered at once (the run opens its window).
    void ProgressChanged(const orvantis::search::RunProgress& progress);
    // GUI thread, after the last ProgressChanged of the run. A run that failed with an exception
    // (a bug or exhaustion) finishes as not run, with the failure text in FailureText().
    void Finished();

  private:
    void Report(const search::RunProgress& progress) override;
    bool CancelRequested() override;
    void DeliverProgressSoon();
    void DeliverProgress();
    void OnRunFinished();

    std::atomic<bool> m_cancel{false};
    bool m_running = false;
    std::function<void()> m_pollHook;
    std::string m_failure;

    std::mutex m_mutex; // guards the three below
    search::RunProgress m_latest;
    bool m_dirty = false;
    bool m_deliveryQueued = false;

    bool m_firstShown = false;
    QElapsedTimer m_sinceDelivery;
    QTimer m_throttle; // single shot: the rest of the minimum gap
    // One thread kept for every run: the memory a run frees stays with the allocator of that
    // thread and serves the next run, instead of each run growing the process anew.
    QThreadPool m_pool;
    QFutureWatcher<search::RunOutcome> m_watcher;
    search::RunOutcome m_outcome;
};

} // namespace orvantis::app
