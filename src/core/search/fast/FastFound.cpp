// Albums in Slave that Master also holds, and duplicates inside Master, the fast way: the same
// three passes over two lists or over one. A probe is decided by whether any candidate of its
// passing artist groups (other than itself) has a matching album, so probes are independent.

#include "core/search/Decisions.h"
#include "core/search/Marking.h"
#include "core/search/fast/CandidateIndex.h"
#include "core/search/fast/FastEngine.h"
#include "core/search/fast/PassKernel.h"
#include "core/search/fast/PassTables.h"
#include "core/text/Texts.h"

#include <atomic>
#include <optional>

namespace orvantis::search::fast {

namespace {

// State shared by one run's passes: probes that a decision or a pass settles are marked in Probes
// and skipped by every later pass. Candidates may be the very same list as Probes when Master is
// searched for duplicates.
struct FoundRun
{
    RunContext& Context;
    ProgressBoard& Board;
    Workers& Work;
    KeyPool& Pool;
    EntryList& Probes;
    EntryList& Candidates;
    bool SameList = false; // duplicates: a probe is not its own candidate
    int Tolerance = 80;
    bool Joined = false;
    int Found = 0; // runs on across the passes
    // Indexed by probe entry id once assigned. It stays empty unless containment is on or a user
    // decision lands, and pass 3 writes it only after MatchAndOutput has sized it.
    std::vector<Reason> Reasons;
    // Set by both entry points; RunPass calls it without a null check.
    const PairRefiner* Refiner = nullptr;
    // Null when the request carries no user decisions; MatchAndOutput sets it from DecisionsOf
    // before any pass runs.
    const Decisions* Decided = nullptr;
};

// Keys are turned back into their pooled texts so the shared veto check sees the same strings as
// the literal engine.
bool Vetoed(const FoundRun& run, const Entry& p, const Entry& c)
{
    return search::Vetoed(run.Decided, run.Pool.Text(p.Artist), run.Pool.Text(p.Album), run.Pool.Text(c.Artist),
                          run.Pool.Text(c.Album));
}

// Probes the user marked the same as a candidate are decided before the passes.
void MarkDecidedSame(FoundRun& run)
{
    // Nothing is done when the user recorded no 'same' decisions.
    SameDecisions same(run.Decided);
    if (!same.Active())
        return;
    // Every candidate in the current order is registered before any probe is asked, so each probe
    // is checked against the whole candidate list.
    for (const std::uint32_t id : run.Candidates.Order)
        same.AddCandidate(run.Pool.Text(run.Candidates.Entries[id].Artist),
                          run.Pool.Text(run.Candidates.Entries[id].Album));
    for (const std::uint32_t id : run.Probes.Order) {
        const Entry& p = run.Probes.Entries[id];
        // Probes already marked are left alone; SameList is passed on so Holds knows when probes
        // and candidates are one list.
        if (!run.Probes.Marked(id) && same.Holds(run.Pool.Text(p.Artist), run.Pool.Text(p.Album), run.SameList)) {
            run.Probes.Mark(id);
            // Reasons are sized to the probe entry count only when the first decision lands. When
            // containment already sized them, this assign is skipped and pass 3's reasons are
            // kept.
            if (run.Reasons.empty())
                run.Reasons.assign(run.Probes.Entries.size(), Reason{});
            run.Reasons[id] = {Reason::Decision, 0};
        }
    }
}

// Pass 1, 2 or 3; false when the user stopped the run.
bool RunPass(FoundRun& run, CandidateIndex& candidates, int pass)
{
    // The rule comes from the pass number and the joined structure.
    const PassRule rule = FoundRuleOf(pass, run.Joined);
    Budget setup = run.Work.OwnBudget();
    // The index is built once, at pass 1, and the same object serves passes 2 and 3. Pass 3 only
    // adds the containment preparation.
    if (pass == 1 && !candidates.Build(run.Candidates, &setup))
        return false;
    if (pass == 3 && !candidates.PrepareContainment(&setup))
        return false;
    const PassKernel kernel(rule, {run.Tolerance, false}, run.Pool, candidates);
    const matching::KeyTest artistTest = KeyTestOf(rule.Artist);
    const matching::KeyTest albumTest = KeyTestOf(rule.Album);
    // Unmarked probes are grouped by artist key, so each distinct artist is matched against the
    // index once for all of its probes.
    const ProbeGroups groups =
        GroupProbes(run.Probes, run.Pool.Size(), [&run](std::uint32_t id) { return !run.Probes.Marked(id); });
    // One byte per probe entry id; workers set it, and marking waits until every group is done.
    std::vector<std::uint8_t> matched(run.Probes.Entries.size(), 0);
    // Per-thread scratch is chosen by budget.Thread(), so two slots are available.
    KernelScratch scratch[2];
    // Only feeds the progress counter while workers run; run.Found is updated after the loop.
    std::atomic<long long> found{0};
    const bool done = run.Work.ForEach(
        groups.Keys.size(), 4,
        [&](std::size_t g, Budget& budget) {
            KernelScratch& own = scratch[budget.Thread()];
            if (!kernel.MatchArtist(groups.Keys[g], own, budget))
                return;
            for (const std::uint32_t id : groups.EntriesOf(g)) {
                const Entry& p = run.Probes.Entries[id];
                // The callback returns true to skip a candidate and keep looking, and false at the
                // first acceptable one. Skips cover the probe's own entry, a refiner rejection and
                // a user veto.
                if (!kernel.ForEachMatch(own, p.Album, run.Candidates.Entries, budget, [&](std::uint32_t cid) {
                        if (run.SameList && cid == id) // one entry a row: the same entry
                            return true;
                        if (run.Refiner->Active() && !run.Refiner->Keeps(artistTest, albumTest, cid, id))
                            return true;
                        if (run.Decided != nullptr && Vetoed(run, p, run.Candidates.Entries[cid]))
                            return true;
                        matched[id] = 1;
                        return false;
                    }))
                    return;
                // A probe counts once however many candidates would have matched it.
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
    // Nothing is marked when the user stopped, so a stopped pass changes no probe.
    if (!done)
        return false;
    const int before = run.Found;
    // Marking follows the list order, after the parallel work. Found therefore grows in list
    // order, and marked probes leave the next pass's groups.
    for (const std::uint32_t id : run.Probes.Order) {
        if (matched[id] == 0)
            continue;
        run.Probes.Mark(id);
        ++run.Found;
        if (pass == 3)
            run.Reasons[id] = {Reason::FoundPosition, 0};
    }
    // The counter is touched only when this pass found something.
    if (run.Found != before)
        run.Board.Counter(run.Found);
    return true;
}

// Passes, output of the decided entries, end. `lists` are sorted by length before pass 2.
RunOutcome MatchAndOutput(FoundRun& run, const catalog::CatalogTable& source, const std::vector<EntryList*>& lists)
{
    RunContext& context = run.Context;
    const SearchRequest& request = context.Request();
    const bool greedy = request.Options.DupGreedMode;
    // Containment held to word bounds is safe enough to run without the greedy mode.
    const bool containment = greedy || request.Options.RefineWordBounds;
    // One index lives across all passes because RunPass builds it only at pass 1.
    CandidateIndex candidates(run.Pool); // built when the first pass starts
    constexpr int AllPasses[] = {1, 2, 3};
    // Example: with greedy and RefineWordBounds both off, passes is {1, 2} and pass 3 never runs.
    const std::span<const int> passes(AllPasses, containment ? 3 : 2);
    if (containment) // the only reasons here are pass 3's and the user's
        run.Reasons.assign(run.Probes.Entries.size(), Reason{});
    run.Decided = DecisionsOf(request);
    // Decisions are applied before pass 1, so probes decided 'same' never enter a group.
    MarkDecidedSame(run);
    const auto prepare = [&run, &context, &lists](int pass) {
        if (pass == 1) {
            // Starting at pass 1 resets the running count and tells the counter it restarted.
            run.Found = 0;
            context.SetCounter(0, CounterNote::Restarted);
        }
        if (pass != 2)
            return Prepared::Ready;
        Budget budget = run.Work.OwnBudget();
        // With duplicates only one list is passed, since probes and candidates share it.
        for (EntryList* list : lists) {
            if (!list->SortByKeyLength(run.Pool, &budget)) {
                context.SetBar(0); // as a stopped pass leaves it
                return Prepared::Stopped;
            }
        }
        return Prepared::Ready;
    };
    // Any end other than Done, including a stop during preparation, ends the run as cancelled
    // before output.
    if (RunPasses(context, run.Board, passes, true, prepare,
                  [&](int pass) { return RunPass(run, candidates, pass); }) != PassesEnd::Done)
        return EndBeforeOutput(context, RunStatus::Cancelled);

    context.SetStep(RunStep::Output);
    run.Board.Counter(run.Found);
    context.Repaint();
    // Release happens only when the lists differ; with duplicates it would free the probes still
    // needed for output.
    if (&run.Candidates != &run.Probes)
        run.Candidates.Release(); // the output's copies take its room
    const int written = OutputRows(context, run.Board, run.Probes, run.Reasons, {&source, true, false});

    // The run counts as producing output only if at least one row was written.
    context.EndRun(written > 0);
    if (greedy)
        MarkFoundPositions(context.Result(), request.Slave.ArtistColumn);
    context.FitReasonColumn();
    return context.FinishWithCount(written > 0);
}

} // namespace

RunOutcome RunPresentInMaster(const SearchRequest& request, RunObserver& observer)
{
    if (!BothTablesUsable(request))
        return NotRunOutcome();
    const catalog::CatalogTable* slave = request.Slave.Table.get();

    RunContext context(request, observer);
    ProgressBoard board(context);
    Workers workers(context, request.Threads);
    const settings::Options& options = request.Options;
    const int tolerance = options.DupMatchPercent.Value();
    context.StartResult(*slave);

    matching::KeySwitches switches =
        matching::MakeKeySwitches(request.Master.Structure, request.Slave.Structure, options.IgnoreWordsDup);
    switches.Refine = RefineOptionsOf(options);
    KeyPool pool;
    EntryList masterList;
    EntryList slaveList;
    const ListInput slaveInput = ListInputFor(request.Slave, switches, request.IgnoreList);
    const ListInput masterInput = ListInputFor(request.Master, switches, request.IgnoreList);
    if (auto early = OpenAndBuildLists(context, workers, pool, masterInput, masterList, &slaveInput, &slaveList))
        return std::move(*early);

    const PairRefiner refiner({switches, request.IgnoreList, tolerance}, masterInput, masterList, slaveInput, slaveList,
                              pool);
    // Slave entries are the probes and Master entries the candidates, so each Slave album is
    // searched for in Master.
    FoundRun run{context, board,     workers,         pool, slaveList, masterList,
                 false,   tolerance, switches.Joined, 0,    {},        &refiner};
    return MatchAndOutput(run, *slave, {&slaveList, &masterList});
}

RunOutcome RunMasterDuplicates(const SearchRequest& request, RunObserver& observer)
{
    const catalog::CatalogTable* master = request.Master.Table.get();
    if (master == nullptr || master->RowCount() <= 2)
        return NotRunOutcome();

    RunContext context(request, observer);
    ProgressBoard board(context);
    Workers workers(context, request.Threads);
    const settings::Options& options = request.Options;
    const int tolerance = options.DupMatchPercent.Value();
    context.StartResult(*master);

    matching::KeySwitches switches = matching::MakeKeySwitches(request.Master.Structure, options.IgnoreWordsDup);
    switches.Refine = RefineOptionsOf(options);
    KeyPool pool;
    EntryList values;
    const ListInput input = ListInputFor(request.Master, switches, request.IgnoreList);
    if (auto early = OpenAndBuildLists(context, workers, pool, input, values, nullptr, nullptr))
        return std::move(*early);

    const PairRefiner refiner({switches, request.IgnoreList, tolerance}, input, values, input, values, pool);
    // Master serves as both probes and candidates; SameList keeps a probe from matching its own
    // entry.
    FoundRun run{context, board, workers, pool, values, values, true, tolerance, switches.Joined, 0, {}, &refiner};
    return MatchAndOutput(run, *master, {&values});
}

} // namespace orvantis::search::fast
