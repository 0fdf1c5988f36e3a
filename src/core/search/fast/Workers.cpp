/*
 * Runs the items of a ForEach on the run's thread and, when two threads are allowed and there is
 * more than one chunk, on one helper thread as well. Both threads claim chunks from the atomic
 * counter in Round and share only the stop flag and the done count. Only the run's thread polls:
 * it reports progress, pumps the context and may set the stop flag. The helper only reads that
 * flag. ForEach drains on its own thread, waits for the helper while still polling, and then
 * rethrows any exception the helper stored.
 */
#include "core/search/fast/Workers.h"

#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>

namespace orvantis::search::fast {

bool Budget::Stopped() const noexcept
{
    return m_workers.m_stop.load(std::memory_order_relaxed);
}

// Spend calls this once a quantum is used up. The counter restarts, the run's thread polls the
// observer, and the helper only reads the stop flag.
bool Budget::Refill()
{
    m_spent = 0;
    if (m_runThread)
        return !m_workers.PollFromRunThread();
    return !Stopped();
}

// Once the run is stopped, this returns at once without reporting progress or pumping again.
bool Workers::PollFromRunThread()
{
    if (m_stop.load(std::memory_order_relaxed))
        return true;
    if (m_progress != nullptr)
        (*m_progress)(m_done.load(std::memory_order_relaxed));
    if (m_context.Pump())
        m_stop.store(true, std::memory_order_relaxed);
    return m_stop.load(std::memory_order_relaxed);
}

// The items of one ForEach, claimed a chunk at a time by either thread.
struct Workers::Round
{
    const Work& Items;
    std::size_t Count;
    std::size_t Chunk;
    std::atomic<std::size_t> Next{0};
};

// The helper thread of one ForEach and how the run's thread learns that it has ended.
struct Workers::Helper
{
    std::mutex Mutex;
    std::condition_variable Finished;
    bool Done = true;
    std::exception_ptr Error;
    std::thread Thread;
};

bool Workers::ForEach(std::size_t count, std::size_t chunk, const Work& work, const Progress& progress)
{
    // The flags are reset for each ForEach, so a stop left over from an earlier round does not end
    // this one.
    m_stop = false;
    m_done = 0;
    m_progress = &progress;
    // A chunk of 0 counts as 1, so each claim moves the counter forward.
    Round round{work, count, chunk == 0 ? 1 : chunk};
    Helper helper;
    // A helper is started only when the run's thread cannot take everything in one chunk. For
    // example, with count 10 and chunk 10 the run's thread does all the work alone.
    if (m_threads > 1 && count > round.Chunk)
        StartHelper(round, helper);

    try {
        Budget budget(*this, true);
        Drain(round, budget, true);
    } catch (...) {
        // Setting the stop flag makes the helper leave at its next check, so the join does not
        // wait for the rest of the round.
        m_stop = true;
        if (helper.Thread.joinable())
            helper.Thread.join();
        m_progress = nullptr;
        throw;
    }
    if (helper.Thread.joinable())
        JoinHelper(helper);
    m_progress = nullptr;
    if (helper.Error)
        std::rethrow_exception(helper.Error);
    return !m_stop.load();
}

void Workers::Drain(Round& round, Budget& budget, bool runThread)
{
    for (;;) {
        // The counter can run past Count. A first index at or beyond Count ends the loop, and the
        // last chunk is clipped. For example, Count 10 and Chunk 4 give [0,4), [4,8) and [8,10).
        const std::size_t first = round.Next.fetch_add(round.Chunk, std::memory_order_relaxed);
        if (first >= round.Count || m_stop.load(std::memory_order_relaxed))
            return;
        const std::size_t last = first + round.Chunk < round.Count ? first + round.Chunk : round.Count;
        for (std::size_t i = first; i < last; ++i) {
            round.Items(i, budget);
            if (m_stop.load(std::memory_order_relaxed))
                return;
        }
        // The items of a chunk cut short by a stop are never added to the done count.
        m_done.fetch_add(last - first, std::memory_order_relaxed);
        if (runThread && PollFromRunThread())
            return;
    }
}

void Workers::StartHelper(Round& round, Helper& helper)
{
    helper.Done = false;
    helper.Thread = std::thread([this, &round, &helper] {
        try {
            Budget budget(*this, false);
            Drain(round, budget, false);
        } catch (...) {
            helper.Error = std::current_exception();
            // Storing the error and stopping makes the run's thread end its claims; ForEach
            // rethrows the error after the join.
            m_stop = true;
        }
        const std::lock_guard<std::mutex> lock(helper.Mutex);
        helper.Done = true;
        helper.Finished.notify_one();
    });
}

void Workers::JoinHelper(Helper& helper)
{
    // Waiting for the helper's last chunk, the run stays responsive.
    std::unique_lock<std::mutex> lock(helper.Mutex);
    // The wait runs in 2 ms slices. The mutex is released during each poll so that the helper can
    // take it to set Done.
    while (!helper.Finished.wait_for(lock, std::chrono::milliseconds(2), [&helper] { return helper.Done; })) {
        lock.unlock();
        PollFromRunThread();
        lock.lock();
    }
    lock.unlock();
    helper.Thread.join();
}

} // namespace orvantis::search::fast
