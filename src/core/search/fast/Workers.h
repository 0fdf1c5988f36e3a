#pragma once

// Independent work items shared between the run's thread and at most one helper thread. Only the
// run's thread talks to the observer (through the context): after each of its chunks and after a
// quantum of work inside a long item it reports progress and polls the cancel flag. The helper
// only reads that decision. With one thread the poll points depend on the work alone, so a run is
// repeatable poll for poll.

#include "core/search/RunContext.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>

namespace orvantis::search::fast {

class Workers;

// A thread's view of the run while it works on an item.
class Budget
{
  public:
    // Long loops report what they did (a filtered pair = 1, a measure = MeasureUnits); false
    // means stop now: the user asked, and the item's result will not be used.
    bool Spend(std::uint32_t units)
    {
        m_spent += units;
        return m_spent < Quantum || Refill();
    }
    bool Stopped() const noexcept;
    // 0 on the run's thread, 1 on the helper: an index for per-thread working memory.
    int Thread() const noexcept { return m_runThread ? 0 : 1; }

    static constexpr std::uint32_t MeasureUnits = 16;
    static constexpr std::uint32_t Quantum = 1u << 16;

  private:
    friend class Workers;
    Budget(Workers& workers, bool runThread) : m_workers(workers), m_runThread(runThread) {}
    bool Refill();

    Workers& m_workers;
    bool m_runThread;
    std::uint32_t m_spent = 0;
};

class Workers
{
  public:
    // threads < 1 counts as 1; more than 2 gives 2 (one helper).
    Workers(RunContext& context, int threads) : m_context(context), m_threads(threads >= 2 ? 2 : 1) {}

    using Work = std::function<void(std::size_t item, Budget& budget)>;
    using Progress = std::function<void(std::size_t done)>;

    // work(i) for every i in [0, count), claimed `chunk` items at a time; progress(done items)
    // before every poll. False when the user stopped the run: items may be left undone.
    bool ForEach(std::size_t count, std::size_t chunk, const Work& work, const Progress& progress);

    // One poll outside ForEach (progress first reported); true when the user asked to stop.
    bool Poll() { return m_context.Pump(); }
    // A budget for work done on the run's thread outside ForEach.
    Budget OwnBudget() { return Budget(*this, true); }

  private:
    friend class Budget;
    struct Round;
    struct Helper;
    bool PollFromRunThread();
    // Claims chunks of the round until none are left or the run is stopped.
    void Drain(Round& round, Budget& budget, bool runThread);
    void StartHelper(Round& round, Helper& helper);
    void JoinHelper(Helper& helper); // polling while it finishes

    RunContext& m_context;
    int m_threads;
    std::atomic<bool> m_stop{false};
    std::atomic<std::size_t> m_done{0};
    const Progress* m_progress = nullptr;
};

} // namespace orvantis::search::fast
