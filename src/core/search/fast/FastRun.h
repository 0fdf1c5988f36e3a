#pragma once

// What the fast operations share around the pass kernel: the value lists, the probes grouped by
// key, the reasons, the output and the texts of the progress window. Internal to the engine.

#include "core/search/RunContext.h"
#include "core/search/fast/EntryList.h"
#include "core/search/fast/KeyPool.h"
#include "core/search/fast/PassKernel.h"
#include "core/search/fast/Workers.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace orvantis::search::fast {

// The progress of one operation as the fast steps count it: shares of items done become the
// percentage and the bar.
class ProgressBoard
{
  public:
    explicit ProgressBoard(RunContext& context) : m_context(context) {}

    void Pass(int pass);
    void Share(long long total, long long done); // the percentage and the bar of a pass
    void Counter(long long n, CounterNote note = CounterNote::Plain);
    void OutputShare(long long total, long long done);

  private:
    RunContext& m_context;
};

// Both tables hold more than their header and one data row: a two-table run may start.
inline bool BothTablesUsable(const SearchRequest& request) noexcept
{
    const catalog::CatalogTable* master = request.Master.Table.get();
    const catalog::CatalogTable* slave = request.Slave.Table.get();
    return master != nullptr && slave != nullptr && master->RowCount() > 2 && slave->RowCount() > 2;
}

// The list of one catalogue side, built as the literal engine builds it (the same rows dropped,
// the same keys, the same order); the keys are computed by the workers.
ListState BuildList(RunContext& context, Workers& workers, KeyPool& pool, const ListInput& input, EntryList& list);

// The outcome of a run stopped while its lists were built (cancelled, or nothing usable): the
// bar down, nothing completed.
RunOutcome EndWhileBuilding(RunContext& context, ListState state);
// The outcome of a run stopped between its lists and its output: Cancelled or NothingFound.
RunOutcome EndBeforeOutput(RunContext& context, RunStatus status);

// The opening of a comparison: the progress opened at the Master list, the Master list built,
// then (when `slave` is given) the Slave list, whose bar ends full. Nothing when the lists are
// ready, otherwise the run's outcome.
[[nodiscard]] std::optional<RunOutcome> OpenAndBuildLists(RunContext& context, Workers& workers, KeyPool& pool,
                                                          const ListInput& master, EntryList& masterList,
                                                          const ListInput* slave, EntryList* slaveList);

// The pass loop of every operation. Each pass: its step, then prepare(pass) (a cut of the decided
// entries, a sort before pass 2, ...), the bar from 0, then run(pass) (false: the user stopped).
enum class Prepared
{
    Ready,
    Empty,   // nothing left to look for: the passes end
    Stopped, // the user stopped the run
};
enum class PassesEnd
{
    Done,
    Emptied,
    Cancelled,
};
template <typename Prepare, typename Run>
PassesEnd RunPasses(RunContext& context, ProgressBoard& board, std::span<const int> passes, bool fullBarAfterPass1,
                    const Prepare& prepare, const Run& run)
{
    for (const int pass : passes) {
        board.Pass(pass);
        switch (prepare(pass)) {
        case Prepared::Ready:
            break;
        case Prepared::Empty:
            return PassesEnd::Emptied;
        case Prepared::Stopped:
            return PassesEnd::Cancelled;
        }
        context.SetBar(0);
        if (!run(pass))
            return PassesEnd::Cancelled;
        if (pass == 1 && fullBarAfterPass1)
            context.SetBar(100);
    }
    return PassesEnd::Done;
}

// The listed entries whose ids pass `take`, grouped by artist key (groups in order of first
// appearance, entries in list order).
struct ProbeGroups
{
    std::vector<KeyId> Keys;
    std::vector<std::uint32_t> Start; // entries of group g at [Start[g], Start[g + 1])
    std::vector<std::uint32_t> Entries;
    std::span<const std::uint32_t> EntriesOf(std::size_t g) const noexcept
    {
        return {Entries.data() + Start[g], Start[g + 1] - Start[g]};
    }
};
template <typename Take> ProbeGroups GroupProbes(const EntryList& list, std::size_t poolSize, const Take& take)
{
    // Two walks over the list (count, then place) instead of copies of it: on a long list
    // every per-entry array is a good part of the run's memory.
    ProbeGroups groups;
    std::vector<std::int32_t> groupOf(poolSize, -1);
    std::vector<std::uint32_t> counts;
    for (const std::uint32_t id : list.Order) {
        if (!take(id))
            continue;
        const Entry& e = list.Entries[id];
        if (groupOf[e.Artist] < 0) {
            groupOf[e.Artist] = static_cast<std::int32_t>(groups.Keys.size());
            groups.Keys.push_back(e.Artist);
            counts.push_back(0);
        }
        ++counts[static_cast<std::size_t>(groupOf[e.Artist])];
    }
    groups.Start.assign(groups.Keys.size() + 1, 0);
    for (std::size_t g = 0; g < groups.Keys.size(); ++g)
        groups.Start[g + 1] = groups.Start[g] + counts[g];
    groups.Entries.resize(groups.Start.back());
    std::vector<std::uint32_t>& fill = counts; // reused: where each group's next entry goes
    std::copy(groups.Start.begin(), groups.Start.end() - 1, fill.begin());
    for (const std::uint32_t id : list.Order) {
        const Entry& e = list.Entries[id];
        if (take(id))
            groups.Entries[fill[static_cast<std::size_t>(groupOf[e.Artist])]++] = id;
    }
    return groups;
}

// A reason as the passes leave it on an entry; its text is made only for the rows output.
struct Reason
{
    enum Kind : std::uint8_t
    {
        None,
        UnknownBitrate,
        Upgrade, // "HQ: M <MasterBitrate> => S <the entry's bitrate>"
        FoundPosition,
        Decision, // the user marked the pair the same
    };
    Kind What = None;
    std::uint16_t MasterBitrate = 0;
};
std::string ReasonText(const Reason& reason, std::uint16_t ownBitrate);
// The reason of an entry; none for every entry while `reasons` is empty (no bitrate rule made any).
inline Reason ReasonOf(const std::vector<Reason>& reasons, std::uint32_t id) noexcept
{
    return reasons.empty() ? Reason{} : reasons[id];
}

// The refinements' view of a candidate list and a probe list: the source row of every entry id,
// so that a pair the kernel accepted can be put to the refinements as the literal engine puts it.
class PairRefiner
{
  public:
    PairRefiner(const matching::RefineRun& run, const ListInput& candidateSide, const EntryList& candidates,
                const ListInput& probeSide, const EntryList& probes, const KeyPool& pool);
    ~PairRefiner();
    PairRefiner(const PairRefiner&) = delete;
    PairRefiner& operator=(const PairRefiner&) = delete;

    bool Active() const noexcept { return m_run.Switches.Refine.Any(); }
    // The kernel's tests held for candidate entry cid and probe entry pid: does the pair stay?
    // Safe from several threads at once.
    bool Keeps(matching::KeyTest artist, matching::KeyTest album, std::uint32_t cid, std::uint32_t pid) const;

  private:
    class LazyBounds;
    struct Side
    {
        const ListInput& Input;
        const EntryList& List;
        std::vector<std::int32_t> Rows; // the source row of every entry id
        // The word bounds of every entry's artist and album key once a check needed them, packed
        // (see BoundsOf): the pair checks compare what each row gives once, not its cells again
        // for every pair.
        std::unique_ptr<std::atomic<const int*>[]> ArtistBounds;
        std::unique_ptr<std::atomic<const int*>[]> AlbumBounds;
        std::size_t BoundsCount = 0; // the list may be released before the refiner goes
    };
    static std::vector<std::int32_t> RowsById(const EntryList& list);
    const Side& Probes() const noexcept;
    matching::BoundsView BoundsOf(const Side& side, std::uint32_t id, bool artist) const;

    matching::RefineRun m_run;
    const KeyPool& m_pool;
    Side m_candidates;
    Side m_probes;
    bool m_keptFacts = false; // the lists keep their entries' title numbers (when read)
};

// The matching layer's name of a kernel rule.
matching::KeyTest KeyTestOf(KeyRule rule) noexcept;

// The output step: the entries (only the marked ones when asked) in list order, sorted back by
// row when there are more than two, copied into the result with their reasons; the window's
// texts as the step leaves them. Returns the number of rows written. The list and the reasons
// are used up: their memory is given back before the rows are copied.
struct OutputStep
{
    const catalog::CatalogTable* Source = nullptr;
    bool OnlyMarked = false;
    bool CountRows = false; // the counter follows the rows written
};
int OutputRows(RunContext& context, ProgressBoard& board, EntryList& list, std::vector<Reason>& reasons,
               const OutputStep& step);

} // namespace orvantis::search::fast
