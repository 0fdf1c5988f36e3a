// Albums in Slave that Master lacks, the fast way: each pass decides every Slave entry from the
// Master artist groups that pass its artist test; the decisions only depend on the two lists, so
// they are computed by the workers and applied in list order afterwards.

#include "core/matching/Bitrate.h"
#include "core/search/Decisions.h"
#include "core/search/Marking.h"
#include "core/search/fast/CandidateIndex.h"
#include "core/search/fast/FastEngine.h"
#include "core/search/fast/PassKernel.h"
#include "core/search/fast/PassTables.h"
#include "core/text/Texts.h"

#include <atomic>
#include <climits>

namespace orvantis::search::fast {

namespace {

// What a pass concluded about one Slave entry.
struct Outcome
{
    enum Kind : std::uint8_t
    {
        Untouched, // no event: the reason stays
        Found,     // a match that counts as found
        Unknown,   // candidates, none matching, bitrate unknown: "Unknown Bitrate"
        Upgrade,   // only upgrades matched: the note of the last one in candidate order
    };
    Kind What = Untouched;
    std::uint16_t MasterBitrate = 0; // of the upgrade, or of the first find in candidate order when that matters
};

struct MissingRun
{
    RunContext& Context;
    ProgressBoard& Board;
    Workers& Work;
    KeyPool& Pool;
    const matching::BitrateRules& Rules;
    int Tolerance = 90;
    bool Greedy = false;
    bool Joined = false;
    EntryList& Master;
    EntryList& Slave;
    CandidateIndex& Candidates;
    std::vector<Reason> Reasons; // by Slave entry id
    int Marked = 0;              // Slave entries marked since the last cut
    // The first find in candidate order is wanted, not any find: pass 1 under the boundary rule.
    bool FirstFindMatters = false;
    const PairRefiner* Refiner = nullptr;
    const Decisions* Decided = nullptr;
};

bool Vetoed(const MissingRun& run, const Entry& s, const Entry& m)
{
    return search::Vetoed(run.Decided, run.Pool.Text(s.Artist), run.Pool.Text(s.Album), run.Pool.Text(m.Artist),
                          run.Pool.Text(m.Album));
}

// Slave entries the user marked the same as a Master row are in Master: cut off before the passes,
// the list sorted again as built. False when the user stopped the run.
bool CutDecidedSame(RunContext& context, Workers& workers, KeyPool& pool, const EntryList& master, EntryList& slave)
{
    SameDecisions same(DecisionsOf(context.Request()));
    if (!same.Active())
        return true;
    for (const std::uint32_t id : master.Order)
        same.AddCandidate(pool.Text(master.Entries[id].Artist), pool.Text(master.Entries[id].Album));
    int decided = 0;
    for (const std::uint32_t id : slave.Order) {
        if (same.Holds(pool.Text(slave.Entries[id].Artist), pool.Text(slave.Entries[id].Album), false)) {
            slave.Mark(id);
            ++decided;
        }
    }
    if (decided == 0)
        return true;
    Budget budget = workers.OwnBudget();
    return slave.DropMarked(decided, &budget) && (slave.Empty() || slave.SortByArtistKey(pool, &budget));
}

PassRule RuleOf(const MissingRun& run, int pass)
{
    return MissingRuleOf(pass, run.Greedy, run.Joined);
}

// Found as soon as one match counts as found (the first in candidate order when that matters);
// otherwise the event the literal scan would leave last: "Unknown Bitrate" for any candidate when
// the rule applies (then nothing can match, or the entry would be found), else the note of the
// last upgrade in candidate order.
Outcome Decide(const MissingRun& run, const PassKernel& kernel, const KernelScratch& scratch,
               const std::vector<std::int32_t>& positions, std::uint32_t sid, Budget& budget)
{
    Outcome outcome;
    std::int32_t lastUpgrade = -1;
    std::int32_t firstFound = INT_MAX;
    const std::uint16_t own = run.Slave.Bitrate(sid);
    const matching::KeyTest artistTest = KeyTestOf(kernel.Rule().Artist);
    const matching::KeyTest albumTest = KeyTestOf(kernel.Rule().Album);
    kernel.ForEachMatch(scratch, run.Slave.Entries[sid].Album, run.Master.Entries, budget, [&](std::uint32_t mid) {
        if (run.Refiner->Active() && !run.Refiner->Keeps(artistTest, albumTest, mid, sid))
            return true;
        if (run.Decided != nullptr && Vetoed(run, run.Slave.Entries[sid], run.Master.Entries[mid]))
            return true;
        const std::uint16_t master = run.Master.Bitrate(mid);
        if (matching::ApplyMatchRule(run.Rules, master, own) == matching::MatchVerdict::Found) {
            if (positions[mid] < firstFound) {
                firstFound = positions[mid];
                outcome = {Outcome::Found, master};
            }
            return run.FirstFindMatters;
        }
        if (outcome.What != Outcome::Found && positions[mid] > lastUpgrade) {
            lastUpgrade = positions[mid];
            outcome = {Outcome::Upgrade, master};
        }
        return true;
    });
    if (outcome.What == Outcome::Found)
        return outcome;
    if (scratch.BucketHasCandidates && matching::UnknownBitrateApplies(run.Rules, own))
        return {Outcome::Unknown, 0};
    return outcome;
}

// The boundary rule kept a Master copy worse than the Slave's: pass 1 words its counter apart.
bool BetterCopyTurnedDown(std::uint16_t master, std::uint16_t own) noexcept
{
    return master != 0 && own != 0 && master < own;
}

// The pass's candidate look-ups: the index is built for pass 1, its containment added for pass 3;
// false when the user stopped the run.
bool PrepareCandidates(MissingRun& run, int pass)
{
    Budget setup = run.Work.OwnBudget();
    if (pass == 1 && !run.Candidates.Build(run.Master, &setup))
        return false;
    return pass != 3 || run.Candidates.PrepareContainment(&setup);
}

// What a pass concluded about one Slave entry, left on it. Each entry is in one group, so the
// threads write apart; the marks of this pass are the only ones on the list (the earlier ones
// were cut off).
void Apply(MissingRun& run, std::uint32_t id, const Outcome& outcome, std::vector<std::uint8_t>& turnedDown,
           std::atomic<long long>& found)
{
    switch (outcome.What) {
    case Outcome::Untouched:
        break;
    case Outcome::Found:
        run.Slave.Mark(id);
        if (run.FirstFindMatters)
            turnedDown[id] = BetterCopyTurnedDown(outcome.MasterBitrate, run.Slave.Bitrate(id)) ? 1 : 0;
        found.fetch_add(1, std::memory_order_relaxed);
        break;
    case Outcome::Unknown:
        run.Reasons[id] = {Reason::UnknownBitrate, 0};
        break;
    case Outcome::Upgrade:
        run.Reasons[id] = {Reason::Upgrade, outcome.MasterBitrate};
        break;
    }
}

// The entries the pass found counted; the counter as the literal scan leaves it, worded by the
// last find.
void CountFound(MissingRun& run, long long remaining, const std::vector<std::uint8_t>& turnedDown)
{
    std::int64_t lastFound = -1;
    for (const std::uint32_t id : run.Slave.Order) {
        if (run.Slave.Marked(id)) {
            ++run.Marked;
            lastFound = id;
        }
    }
    if (lastFound >= 0)
        run.Board.Counter(remaining - run.Marked,
                          !turnedDown.empty() && turnedDown[static_cast<std::size_t>(lastFound)] != 0
                              ? CounterNote::BetterCopyTurnedDown
                              : CounterNote::Plain);
}

// One matching pass over the Slave list; false when the user stopped the run.
bool RunPass(MissingRun& run, int pass)
{
    if (!PrepareCandidates(run, pass))
        return false;
    const PassKernel kernel(RuleOf(run, pass), {run.Tolerance, false}, run.Pool, run.Candidates);
    run.FirstFindMatters = pass == 1 && run.Rules.Work2Bitr && run.Rules.OgrBitrBest;
    // By Slave entry id: the entry's find was a worse Master copy the boundary rule kept.
    std::vector<std::uint8_t> turnedDown(run.FirstFindMatters ? run.Slave.Entries.size() : 0, 0);
    const std::vector<std::int32_t> positions = run.Master.Positions();
    const ProbeGroups groups = GroupProbes(run.Slave, run.Pool.Size(), [](std::uint32_t) { return true; });
    KernelScratch scratch[2];
    std::atomic<long long> found{0};
    const long long remaining = static_cast<long long>(run.Slave.Size());
    run.Board.Counter(remaining);
    const bool done = run.Work.ForEach(
        groups.Keys.size(), 4,
        [&](std::size_t g, Budget& budget) {
            KernelScratch& own = scratch[budget.Thread()];
            if (!kernel.MatchArtist(groups.Keys[g], own, budget))
                return;
            for (const std::uint32_t id : groups.EntriesOf(g))
                Apply(run, id, Decide(run, kernel, own, positions, id, budget), turnedDown, found);
        },
        [&](std::size_t doneGroups) {
            run.Board.Share(static_cast<long long>(groups.Keys.size()), static_cast<long long>(doneGroups));
            if (const long long n = found.load(std::memory_order_relaxed); n > 0)
                run.Board.Counter(remaining - n);
        });
    if (!done)
        return false;
    CountFound(run, remaining, turnedDown);
    return true;
}

// Cuts the found entries off the Slave list.
Prepared CutFound(MissingRun& run)
{
    Budget budget = run.Work.OwnBudget();
    if (!run.Slave.DropMarked(run.Marked, &budget))
        return Prepared::Stopped;
    run.Marked = 0;
    return run.Slave.Empty() ? Prepared::Empty : Prepared::Ready;
}

// Before a later pass: the cut, then (pass 2) both lists sorted by key length.
Prepared PreparePass(MissingRun& run, int pass)
{
    if (pass == 1)
        return Prepared::Ready;
    const Prepared cut = CutFound(run);
    if (cut != Prepared::Ready || pass != 2)
        return cut;
    Budget budget = run.Work.OwnBudget();
    return run.Slave.SortByKeyLength(run.Pool, &budget) && run.Master.SortByKeyLength(run.Pool, &budget)
               ? Prepared::Ready
               : Prepared::Stopped;
}

// The passes, then the cut of what the last one found (those entries are not reported).
PassesEnd RunAllPasses(MissingRun& run, bool greedy)
{
    constexpr int AllPasses[] = {1, 2, 3};
    const std::span<const int> passes(AllPasses, greedy ? 2 : 3);
    const PassesEnd end = RunPasses(
        run.Context, run.Board, passes, true, [&run](int pass) { return PreparePass(run, pass); },
        [&run](int pass) { return RunPass(run, pass); });
    if (end != PassesEnd::Done)
        return end;
    const Prepared cut = CutFound(run);
    return cut == Prepared::Ready   ? PassesEnd::Done
           : cut == Prepared::Empty ? PassesEnd::Emptied
                                    : PassesEnd::Cancelled;
}

} // namespace

RunOutcome RunMissingInMaster(const SearchRequest& request, RunObserver& observer)
{
    if (!BothTablesUsable(request))
        return NotRunOutcome();
    const catalog::CatalogTable* slave = request.Slave.Table.get();

    RunContext context(request, observer);
    ProgressBoard board(context);
    Workers workers(context, request.Threads);
    const settings::Options& options = request.Options;
    const int tolerance = options.DiffMatchPercent.Value();
    const matching::BitrateRules rules = BitrateRulesFrom(options);
    context.StartResult(*slave);

    matching::KeySwitches switches =
        matching::MakeKeySwitches(request.Master.Structure, request.Slave.Structure, options.IgnoreWordsDiff);
    switches.Refine = RefineOptionsOf(options);
    KeyPool pool;
    EntryList masterList;
    EntryList slaveList;
    ListInput masterInput = ListInputFor(request.Master, switches, request.IgnoreList);
    masterInput.ReadBitrates = options.Work2Bitr;
    ListInput slaveInput = ListInputFor(request.Slave, switches, request.IgnoreList);
    slaveInput.ReadBitrates = options.Work2Bitr;
    slaveInput.SlaveFilter = &rules;
    if (auto early = OpenAndBuildLists(context, workers, pool, masterInput, masterList, &slaveInput, &slaveList))
        return std::move(*early);

    if (!CutDecidedSame(context, workers, pool, masterList, slaveList))
        return EndWhileBuilding(context, ListState::Cancelled);
    if (slaveList.Empty())
        return EndWhileBuilding(context, ListState::Empty);

    CandidateIndex candidates(pool); // built when the first pass starts
    const PairRefiner refiner({switches, request.IgnoreList, tolerance}, masterInput, masterList, slaveInput, slaveList,
                              pool);
    MissingRun run{context,         board,      workers,   pool,       rules, tolerance, options.DiffGreedMode,
                   switches.Joined, masterList, slaveList, candidates, {},    0,         false,
                   &refiner};
    run.Decided = DecisionsOf(request);
    // Reasons come only from bitrates.
    if (rules.Work2Bitr)
        run.Reasons.assign(slaveList.Entries.size(), Reason{});
    if (const PassesEnd end = RunAllPasses(run, options.DiffGreedMode); end != PassesEnd::Done)
        return EndBeforeOutput(context, end == PassesEnd::Emptied ? RunStatus::NothingFound : RunStatus::Cancelled);

    context.SetStep(RunStep::Output);
    board.Counter(static_cast<long long>(slaveList.Size()));
    context.Repaint();
    masterList.Release(); // the output's copies take its room
    const int written = OutputRows(context, board, slaveList, run.Reasons, {slave, false, true});

    if (options.LookFavorites && context.Result().RowCount() > 2) {
        context.SetStep(RunStep::TagSearchList);
        TagSearchListArtists(context, workers, pool);
    }

    context.EndRun(written > 0);
    MarkResultRows(context.Result(), request.Slave.ArtistColumn);
    context.FitReasonColumn();
    return context.FinishWithCount(written > 0);
}

} // namespace orvantis::search::fast
