// Albums in Slave that Master lacks, the fast way: each pass decides every Slave entry from the
// Master artist groups that pass its artist test; the decisions only depend on the two lists, so
// they are computed by the workers and applied in list order afterwards.

#include "core/matching/Bitrate.h"
#include "core/search/Marking.h"
#include "core/search/fast/CandidateIndex.h"
#include "core/search/fast/FastEngine.h"
#include "core/search/fast/PassKernel.h"
#include "core/text/Texts.h"

#include <atomic>
#include <climits>

namespace orvantis::search::fast {

namespace {

// {bucket, artist test, album test} of the three passes; greedy mode drops the prefix test, the
// joined comparison the album test.
constexpr PassRule MissingPasses[] = {
    {BucketRule::FirstLetter, KeyRule::SimilarOrPrefix, KeyRule::SimilarOrContains},
    {BucketRule::KeyLength, KeyRule::RunsBothWays, KeyRule::RunsBothWays},
    {BucketRule::Everything, KeyRule::Contains, KeyRule::Contains},
};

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
    RunFrame& Frame;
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
};

PassRule RuleOf(const MissingRun& run, int pass)
{
    PassRule rule = MissingPasses[pass - 1];
    if (pass == 1 && run.Greedy)
        rule.Artist = KeyRule::Similar;
    if (run.Joined)
        rule.Album = KeyRule::Always;
    return rule;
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
    kernel.ForEachMatch(scratch, run.Slave.Entries[sid].Album, run.Master.Entries, budget, [&](std::uint32_t mid) {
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

// One matching pass over the Slave list; false when the user stopped the run.
bool RunPass(MissingRun& run, int pass)
{
    Budget setup = run.Work.OwnBudget();
    if (pass == 1 && !run.Candidates.Build(run.Master, &setup))
        return false;
    if (pass == 3 && !run.Candidates.PrepareContainment(&setup))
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
            // Each entry is in one group, so the threads write apart; the marks of this pass are
            // the only ones on the list (the earlier ones were cut off).
            for (const std::uint32_t id : groups.EntriesOf(g)) {
                const Outcome outcome = Decide(run, kernel, own, positions, id, budget);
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
        },
        [&](std::size_t doneGroups) {
            run.Board.Share(static_cast<long long>(groups.Keys.size()), static_cast<long long>(doneGroups));
            if (const long long n = found.load(std::memory_order_relaxed); n > 0)
                run.Board.Counter(remaining - n);
        });
    if (!done)
        return false;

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
    return true;
}

enum class Cut
{
    Ready,
    Empty,
    Stopped,
};

// Cuts the found entries off the Slave list.
Cut CutFound(MissingRun& run)
{
    Budget budget = run.Work.OwnBudget();
    if (!run.Slave.DropMarked(run.Marked, &budget))
        return Cut::Stopped;
    run.Marked = 0;
    return run.Slave.Empty() ? Cut::Empty : Cut::Ready;
}

} // namespace

RunOutcome RunMissingInMaster(const SearchRequest& request, RunObserver& observer)
{
    if (!BothTablesUsable(request))
        return detail::NotRunOutcome();
    const catalog::CatalogTable* slave = request.Slave.Table.get();

    RunFrame frame(request, observer);
    ProgressBoard board(frame);
    Workers workers(frame, request.Threads);
    const settings::Options& options = request.Options;
    const int tolerance = options.DiffMatchPercent.Value();
    const matching::BitrateRules rules = detail::BitrateRulesFrom(options);
    frame.StartResult(*slave);

    frame.Open(RunStep::MasterValues, request.Master.Path, request.Slave.Path);

    const matching::KeySwitches switches =
        matching::MakeKeySwitches(request.Master.Structure, request.Slave.Structure, options.IgnoreWordsDiff);
    KeyPool pool;
    EntryList masterList;
    EntryList slaveList;
    ListInput input = detail::ListInputFor(request.Master, switches, request.IgnoreList);
    input.ReadBitrates = options.Work2Bitr;
    for (int side = 0; side < 2; ++side) {
        if (side == 1) {
            frame.SetStep(RunStep::SlaveValues);
            input = detail::ListInputFor(request.Slave, switches, request.IgnoreList);
            input.ReadBitrates = options.Work2Bitr;
            input.SlaveFilter = &rules;
            input.BarTo100 = true;
        }
        switch (BuildList(frame, workers, pool, input, side == 0 ? masterList : slaveList)) {
        case ListState::Ready:
            break;
        case ListState::Cancelled:
            frame.EndRunEarly();
            return frame.FinishCancelled();
        case ListState::Empty:
            frame.EndRunEarly();
            return frame.FinishNothingFound();
        }
    }

    CandidateIndex candidates(pool); // built when the first pass starts
    MissingRun run{frame,           board,      workers,   pool,       rules, tolerance, options.DiffGreedMode,
                   switches.Joined, masterList, slaveList, candidates, {},    0};
    // Reasons come only from bitrates.
    if (rules.Work2Bitr)
        run.Reasons.assign(slaveList.Entries.size(), Reason{});
    const int passes = options.DiffGreedMode ? 2 : 3;
    for (int pass = 1; pass <= passes; ++pass) {
        board.Pass(pass);
        if (pass > 1) {
            const Cut cut = CutFound(run);
            Budget budget = workers.OwnBudget();
            if (cut == Cut::Empty) {
                frame.EndRun(false);
                return frame.FinishNothingFound();
            }
            if (cut == Cut::Stopped || (pass == 2 && !(slaveList.SortByKeyLength(pool, &budget) &&
                                                       masterList.SortByKeyLength(pool, &budget)))) {
                frame.EndRun(false);
                return frame.FinishCancelled();
            }
        }
        frame.SetBar(0);
        if (!RunPass(run, pass)) {
            frame.EndRun(false);
            return frame.FinishCancelled();
        }
        if (pass == 1)
            frame.SetBar(100);
    }
    // The entries found by the last pass are not reported.
    switch (CutFound(run)) {
    case Cut::Ready:
        break;
    case Cut::Empty:
        frame.EndRun(false);
        return frame.FinishNothingFound();
    case Cut::Stopped:
        frame.EndRun(false);
        return frame.FinishCancelled();
    }

    frame.SetStep(RunStep::Output);
    board.Counter(static_cast<long long>(slaveList.Size()));
    frame.Repaint();
    masterList.Release(); // the output's copies take its room
    const int written = OutputRows(frame, board, slaveList, run.Reasons, {slave, false, true});

    if (options.LookFavorites && frame.Result().RowCount() > 2) {
        frame.SetStep(RunStep::TagSearchList);
        TagSearchListArtists(frame, workers, pool);
    }

    frame.EndRun(written > 0);
    MarkResultRows(frame.Result(), request.Slave.ArtistColumn);
    frame.FitReasonColumn();
    return frame.FinishWithCount(written > 0);
}

} // namespace orvantis::search::fast
