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

bool Budget::Refill()
{
    m_spent = 0;
    if (m_runThread)
        return !m_workers.PollFromRunThread();
    return !Stopped();
}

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

bool Workers::ForEach(std::size_t count, std::size_t chunk, const Work& work, const Progress& progress)
{
    if (chunk == 0)
        chunk = 1;
    m_stop = false;
    m_done = 0;
    m_progress = &progress;
    std::atomic<std::size_t> next{0};

    // Claims chunks until none are left or the run is stopped; false when it stopped.
    const auto drain = [&](Budget& budget, bool runThread) {
        for (;;) {
            const std::size_t first = next.fetch_add(chunk, std::memory_order_relaxed);
            if (first >= count || m_stop.load(std::memory_order_relaxed))
                return;
            const std::size_t last = first + chunk < count ? first + chunk : count;
            for (std::size_t i = first; i < last; ++i) {
                work(i, budget);
                if (m_stop.load(std::memory_order_relaxed))
                    return;
            }
            m_done.fetch_add(last - first, std::memory_order_relaxed);
            if (runThread && PollFromRunThread())
                return;
        }
    };

    std::mutex mutex;
    std::condition_variable finished;
    bool helperDone = true;
    std::exception_ptr helperError;
    std::thread helper;
    if (m_threads > 1 && count > chunk) {
        helperDone = false;
        helper = std::thread([&] {
            try {
                Budget budget(*this, false);
                drain(budget, false);
            } catch (...) {
                helperError = std::current_exception();
                m_stop = true;
            }
            const std::lock_guard<std::mutex> lock(mutex);
            helperDone = true;
            finished.notify_one();
        });
    }

    try {
        Budget budget(*this, true);
        drain(budget, true);
    } catch (...) {
        m_stop = true;
        if (helper.joinable())
            helper.join();
        m_progress = nullptr;
        throw;
    }
    if (helper.joinable()) {
        // Waiting for the helper's last chunk, the run stays responsive.
        std::unique_lock<std::mutex> lock(mutex);
        while (!finished.wait_for(lock, std::chrono::milliseconds(2), [&] { return helperDone; })) {
            lock.unlock();
            PollFromRunThread();
            lock.lock();
        }
        lock.unlock();
        helper.join();
    }
    m_progress = nullptr;
    if (helperError)
        std::rethrow_exception(helperError);
    return !m_stop.load();
}

} // namespace orvantis::search::fast
