/*
 * Runs each SearchRequest on a private one-thread pool and hands its outcome back through a
 * QFutureWatcher. The worker calls Report and CancelRequested. Report stores the latest progress
 * under m_mutex and queues at most one DeliverProgressSoon onto the GUI thread, where
 * ProgressChanged is emitted at most once per MinRepaintGapMs. OnRunFinished stops the throttle,
 * takes the result, may emit a last progress, and then emits Finished.
 */
#include "search/SearchRunner.h"

#include "core/text/Cp1251.h"

#include <QtConcurrent/QtConcurrentRun>
#include <exception>
#include <utility>

namespace orvantis::app {

SearchRunner::SearchRunner(QObject* parent) : QObject(parent)
{
    m_pool.setMaxThreadCount(1);
    // The single thread never expires between runs.
    m_pool.setExpiryTimeout(-1);
    m_throttle.setSingleShot(true);
    connect(&m_throttle, &QTimer::timeout, this, &SearchRunner::DeliverProgress);
    connect(&m_watcher, &QFutureWatcher<search::RunOutcome>::finished, this, &SearchRunner::OnRunFinished);
}

SearchRunner::~SearchRunner()
{
    Cancel();
    // Waiting keeps this alive for the task, whose lambda uses *this and writes m_failure.
    if (m_running)
        m_watcher.waitForFinished();
}

void SearchRunner::Start(search::SearchRequest request)
{
    if (m_running)
        return;
    m_running = true;
    // Flags left by the previous run, including a cancel, are reset before the task can read them.
    m_cancel = false;
    m_failure.clear();
    m_firstShown = false;
    {
        const std::lock_guard lock(m_mutex);
        m_dirty = false;
        m_deliveryQueued = false;
    }
    m_watcher.setFuture(QtConcurrent::run(&m_pool, [this, pending = std::move(request)]() mutable {
        // The request (and with it the run's hold on the tables) ends with the run, not with the task.
        const search::SearchRequest snapshot = std::move(pending);
        try {
            return search::RunSearch(snapshot, *this);
        } catch (const std::exception& e) {
            // Read only after the future has finished; out of memory is said in the user's words.
            m_failure = text::Cp1251ToUtf8(search::RunFailureText(e));
        } catch (...) {
            // Exceptions not derived from std::exception still leave a non-empty FailureText, so
            // the command reports them.
            m_failure = "?";
        }
        return search::RunOutcome{};
    }));
}

search::RunOutcome SearchRunner::TakeOutcome()
{
    return std::exchange(m_outcome, search::RunOutcome{});
}

void SearchRunner::Report(const search::RunProgress& progress)
{
    bool post = false;
    {
        const std::lock_guard lock(m_mutex);
        m_latest = progress;
        m_dirty = true;
        // Only the report that finds no delivery queued posts one. For example, 100 reports
        // between two GUI events post a single call.
        post = !std::exchange(m_deliveryQueued, true);
    }
    if (post)
        QMetaObject::invokeMethod(this, &SearchRunner::DeliverProgressSoon, Qt::QueuedConnection);
}

bool SearchRunner::CancelRequested()
{
    if (m_pollHook)
        m_pollHook();
    return m_cancel;
}

void SearchRunner::DeliverProgressSoon()
{
    // The first report of a run is shown at once, and later ones once 50 ms have passed. Otherwise
    // the timer waits out the rest: 20 ms after the last delivery it starts at 30.
    if (!m_firstShown || m_sinceDelivery.elapsed() >= MinRepaintGapMs) {
        DeliverProgress();
        return;
    }
    if (!m_throttle.isActive())
        m_throttle.start(static_cast<int>(MinRepaintGapMs - m_sinceDelivery.elapsed()));
}

void SearchRunner::DeliverProgress()
{
    search::RunProgress progress;
    {
        const std::lock_guard lock(m_mutex);
        m_deliveryQueued = false;
        // A delivery with nothing new since the last one emits nothing, for example a queued call
        // that arrives after OnRunFinished has cleared m_dirty.
        if (!std::exchange(m_dirty, false))
            return;
        progress = m_latest;
    }
    m_firstShown = true;
    m_sinceDelivery.restart();
    emit ProgressChanged(progress);
}

void SearchRunner::OnRunFinished()
{
    m_throttle.stop();
    bool pending = false;
    {
        const std::lock_guard lock(m_mutex);
        pending = std::exchange(m_dirty, false);
        m_deliveryQueued = false;
    }
    // The future has finished here, so takeResult does not block.
    m_outcome = m_watcher.future().takeResult();
    // The window shows the run's last state before it closes; a run that never opened it
    // (too few rows) opens nothing.
    if (m_firstShown || pending)
        emit ProgressChanged(m_outcome.LastProgress);
    // IsRunning is already false in slots of Finished, so they may start another run.
    m_running = false;
    emit Finished();
}

} // namespace orvantis::app
