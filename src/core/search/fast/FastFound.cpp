// Albums in Slave that Master also holds, and duplicates inside Master, the fast way: the same
// three passes over two lists or over one. A probe is decided by whether any candidate of its
// passing artist groups (other than itself) has a matching album, so probes are independent.

#include "core/search/Marking.h"
#include "core/search/fast/CandidateIndex.h"
#include "core/search/fast/FastEngine.h"
#include "core/search/fast/PassKernel.h"
#include "core/text/Texts.h"

#include <atomic>
#include <optional>

namespace orvantis::search::fast {

namespace {

// {bucket, artist test, album test} of the three passes; the joined comparison drops the album test.
constexpr PassRule FoundPasses[] = {
    {BucketRule::FirstLetter, KeyRule::Similar, KeyRule::Similar},
    {BucketRule::KeyLength, KeyRule::RunsBothWays, KeyRule::RunsBothWays},
    {BucketRule::Everything, KeyRule::Contains, KeyRule::Contains},
};

struct FoundRun
{
    RunFrame& Frame;
    ProgressBoard& Board;
    Workers& Work;
    KeyPool& Pool;
    EntryList& Probes;
    EntryList& Candidates;
    bool SameList = false; // duplicates: a probe is not its own candidate
    int Tolerance = 80;
    bool Joined = false;
    int Found = 0; // runs on across the passes
    std::vector<Reason> Reasons;
};

// Pass 1, 2 or 3; false when the user stopped the run.
bool RunPass(FoundRun& run, CandidateIndex& candidates, int pass)
{
    PassRule rule = FoundPasses[pass - 1];
    if (run.Joined)
        rule.Album = KeyRule::Always;
    Budget setup = run.Work.OwnBudget();
    if (pass == 1 && !candidates.Build(run.Candidates, &setup))
        return false;
    if (pass == 3 && !candidates.PrepareContainment(&setup))
        return false;
    const PassKernel kernel(rule, {run.Tolerance, false}, run.Pool, candidates);
    const ProbeGroups groups =
        GroupProbes(run.Probes, run.Pool.Size(), [&run](std::uint32_t id) { return !run.Probes.Marked(id); });
    std::vector<std::uint8_t> matched(run.Probes.Entries.size(), 0);
    KernelScratch scratch[2];
    std::atomic<long long> found{0};
    const bool done = run.Work.ForEach(
        groups.Keys.size(), 4,
        [&](std::size_t g, Budget& budget) {
            KernelScratch& own = scratch[budget.Thread()];
            if (!kernel.MatchArtist(groups.Keys[g], own, budget))
                return;
            for (const std::uint32_t id : groups.EntriesOf(g)) {
                const Entry& p = run.Probes.Entries[id];
                if (!kernel.ForEachMatch(own, p.Album, run.Candidates.Entries, budget, [&](std::uint32_t cid) {
                        if (run.SameList && cid == id) // one entry a row: the same entry
                            return true;
                        matched[id] = 1;
                        return false;
                    }))
                    return;
                if (matched[id] != 0)
                    found.fetch_add(1, std::memory_order_relaxed);
            }
        },
        [&](std::size_t doneGroups) {
            run.Board.Share(static_cast<long long>(groups.Keys.size()), static_cast<long long>(doneGroups));
            // The counter moves with the finds only, as the window shows it.
            if (const long long n = found.load(std::memory_order_relaxed); n > 0)
                run.Board.Counter(run.Found + n);
        });
    if (!done)
        return false;
    const int before = run.Found;
    for (const std::uint32_t id : run.Probes.Order) {
        if (matched[id] == 0)
            continue;
        run.Probes.Mark(id);
        ++run.Found;
        if (pass == 3)
            run.Reasons[id] = {Reason::FoundPosition, 0};
    }
    if (run.Found != before)
        run.Board.Counter(run.Found);
    return true;
}

// Builds one list; nothing when it is ready, otherwise the outcome of the early end.
std::optional<RunOutcome> BuildOrEnd(RunFrame& frame, Workers& workers, KeyPool& pool, const ListInput& input,
                                     EntryList& list)
{
    switch (BuildList(frame, workers, pool, input, list)) {
    case ListState::Ready:
        return std::nullopt;
    case ListState::Cancelled:
        frame.EndRunEarly();
        return frame.FinishCancelled();
    case ListState::Empty:
        break;
    }
    frame.EndRunEarly();
    return frame.FinishNothingFound();
}

// Passes, output of the decided entries, end. `lists` are sorted by length before pass 2.
RunOutcome MatchAndOutput(FoundRun& run, const catalog::CatalogTable& source, const std::vector<EntryList*>& lists)
{
    RunFrame& frame = run.Frame;
    const SearchRequest& request = frame.Request();
    const bool greedy = request.Options.DupGreedMode;
    CandidateIndex candidates(run.Pool); // built when the first pass starts
    const int passes = greedy ? 3 : 2;
    if (passes == 3) // the only reason here is pass 3's
        run.Reasons.assign(run.Probes.Entries.size(), Reason{});
    for (int pass = 1; pass <= passes; ++pass) {
        run.Board.Pass(pass);
        if (pass == 1) {
            run.Found = 0;
            frame.SetCounter(0, CounterNote::Restarted);
        }
        bool sorted = true;
        if (pass == 2) {
            Budget budget = run.Work.OwnBudget();
            for (EntryList* list : lists)
                sorted = sorted && list->SortByKeyLength(run.Pool, &budget);
        }
        frame.SetBar(0);
        if (!sorted || !RunPass(run, candidates, pass)) {
            frame.EndRun(false);
            return frame.FinishCancelled();
        }
        if (pass == 1)
            frame.SetBar(100);
    }

    frame.SetStep(RunStep::Output);
    run.Board.Counter(run.Found);
    frame.Repaint();
    if (&run.Candidates != &run.Probes)
        run.Candidates.Release(); // the output's copies take its room
    const int written = OutputRows(frame, run.Board, run.Probes, run.Reasons, {&source, true, false});

    frame.EndRun(written > 0);
    if (greedy)
        MarkFoundPositions(frame.Result(), request.Slave.ArtistColumn);
    frame.FitReasonColumn();
    return frame.FinishWithCount(written > 0);
}

} // namespace

RunOutcome RunPresentInMaster(const SearchRequest& request, RunObserver& observer)
{
    if (!BothTablesUsable(request))
        return detail::NotRunOutcome();
    const catalog::CatalogTable* slave = request.Slave.Table.get();

    RunFrame frame(request, observer);
    ProgressBoard board(frame);
    Workers workers(frame, request.Threads);
    const settings::Options& options = request.Options;
    const int tolerance = options.DupMatchPercent.Value();
    frame.StartResult(*slave);

    frame.Open(RunStep::MasterValues, request.Master.Path, request.Slave.Path);

    const matching::KeySwitches switches =
        matching::MakeKeySwitches(request.Master.Structure, request.Slave.Structure, options.IgnoreWordsDup);
    KeyPool pool;
    EntryList masterList;
    EntryList slaveList;
    if (auto early = BuildOrEnd(frame, workers, pool,
                                detail::ListInputFor(request.Master, switches, request.IgnoreList), masterList))
        return std::move(*early);
    frame.SetStep(RunStep::SlaveValues);
    ListInput slaveInput = detail::ListInputFor(request.Slave, switches, request.IgnoreList);
    slaveInput.BarTo100 = true;
    if (auto early = BuildOrEnd(frame, workers, pool, slaveInput, slaveList))
        return std::move(*early);

    FoundRun run{frame, board, workers, pool, slaveList, masterList, false, tolerance, switches.Joined, 0, {}};
    return MatchAndOutput(run, *slave, {&slaveList, &masterList});
}

RunOutcome RunMasterDuplicates(const SearchRequest& request, RunObserver& observer)
{
    const catalog::CatalogTable* master = request.Master.Table.get();
    if (master == nullptr || master->RowCount() <= 2)
        return detail::NotRunOutcome();

    RunFrame frame(request, observer);
    ProgressBoard board(frame);
    Workers workers(frame, request.Threads);
    const settings::Options& options = request.Options;
    const int tolerance = options.DupMatchPercent.Value();
    frame.StartResult(*master);

    frame.Open(RunStep::MasterValues, request.Master.Path, {});

    const matching::KeySwitches switches = matching::MakeKeySwitches(request.Master.Structure, options.IgnoreWordsDup);
    KeyPool pool;
    EntryList values;
    if (auto early = BuildOrEnd(frame, workers, pool,
                                detail::ListInputFor(request.Master, switches, request.IgnoreList), values))
        return std::move(*early);

    FoundRun run{frame, board, workers, pool, values, values, true, tolerance, switches.Joined, 0, {}};
    return MatchAndOutput(run, *master, {&values});
}

} // namespace orvantis::search::fast
