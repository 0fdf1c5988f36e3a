// Albums in Slave that Master lacks: a Slave row is reported unless some Master row has a similar
// artist and album (or joined text), or Master holds it only in markedly worse quality.

#include "core/matching/Similarity.h"
#include "core/search/Decisions.h"
#include "core/search/Marking.h"
#include "core/search/literal/LiteralEngine.h"
#include "core/text/Numbers.h"
#include "core/text/Texts.h"

namespace orvantis::search::literal {

namespace {

using matching::ContainsEntry;
using matching::GestaltSimilarity;
using matching::RunSimilarity;
using matching::StartsWithEntry;

// This state is shared by RunPass and CutFound: Master entries are the candidates and Slave
// entries the probes. Marked counts the Slave entries marked since the last cut, so that
// DropMarked can remove exactly that many.
struct MissingRun
{
    RunContext& Context;
    const matching::BitrateRules& Rules;
    int Tolerance = 90;
    bool Greedy = false;
    bool Joined = false;
    MArr& Master;
    MArr& Slave;
    int Marked = 0; // Slave entries marked since the last cut
    matching::RefineRun Refine;
    ListInput MasterSide;
    ListInput SlaveSide;
};

// The Master key comes first and the Slave key second. Outside greedy mode, pass 1 also accepts a
// Master artist that starts with the Slave artist entry. Pass 2 needs runs of 3 or more scoring 90
// in both directions. Pass 3 and above test containment.
bool ArtistMatches(const MissingRun& run, int pass, const TCatValue& m, const TCatValue& s)
{
    switch (pass) {
    case 1: {
        const bool similar = run.Tolerance == 100 ? m.ArtistKey == s.ArtistKey
                                                  : GestaltSimilarity(m.ArtistKey, s.ArtistKey) >= run.Tolerance;
        return similar || (!run.Greedy && StartsWithEntry(m.ArtistKey, s.ArtistKey));
    }
    case 2:
        return RunSimilarity(m.ArtistKey, s.ArtistKey, 3) >= 90 && RunSimilarity(s.ArtistKey, m.ArtistKey, 3) >= 90;
    default:
        return ContainsEntry(m.ArtistKey, s.ArtistKey);
    }
}

bool AlbumMatches(const MissingRun& run, int pass, const TCatValue& m, const TCatValue& s)
{
    // Joined lists carry no separate album key, so any artist match passes. In pass 1, containment
    // is allowed beside similarity even in greedy mode, unlike the artist test.
    if (run.Joined)
        return true;
    switch (pass) {
    case 1: {
        const bool similar = run.Tolerance == 100 ? m.AlbumKey == s.AlbumKey
                                                  : GestaltSimilarity(m.AlbumKey, s.AlbumKey) >= run.Tolerance;
        return similar || ContainsEntry(m.AlbumKey, s.AlbumKey);
    }
    case 2:
        return RunSimilarity(m.AlbumKey, s.AlbumKey, 3) >= 90 && RunSimilarity(s.AlbumKey, m.AlbumKey, 3) >= 90;
    default:
        return ContainsEntry(m.AlbumKey, s.AlbumKey);
    }
}

// The plain tests held: do the refinements keep the pair?
bool RefinementsKeep(const MissingRun& run, int pass, const TCatValue& m, const TCatValue& s)
{
    if (!run.Refine.Switches.Refine.Any())
        return true;
    using matching::KeyTest;
    // These tests mirror the plain ones: greedy mode drops the prefix part of pass 1, and joined
    // lists use Always for the album.
    const KeyTest artist = pass == 1   ? (run.Greedy ? KeyTest::Similar : KeyTest::SimilarOrPrefix)
                           : pass == 2 ? KeyTest::RunsBothWays
                                       : KeyTest::Contains;
    const KeyTest album = run.Joined  ? KeyTest::Always
                          : pass == 1 ? KeyTest::SimilarOrContains
                          : pass == 2 ? KeyTest::RunsBothWays
                                      : KeyTest::Contains;
    return matching::RefinedPairHolds(run.Refine, artist, album,
                                      RowRefOf(run.MasterSide, m.Row, m.ArtistKey, m.AlbumKey),
                                      RowRefOf(run.SlaveSide, s.Row, s.ArtistKey, s.AlbumKey));
}

// The boundary rule was asked and turned a better Slave copy down (pass [1] shows its counter
// without the blank then).
bool BoundaryRuleRejected(const matching::BitrateRules& rules, const TCatValue& m, const TCatValue& s)
{
    // Both bitrates must be known (nonzero) and the Master copy lower, with both Work2Bitr and
    // OgrBitrBest set.
    return rules.Work2Bitr && m.Bitrate != 0 && s.Bitrate != 0 && m.Bitrate < s.Bitrate && rules.OgrBitrBest;
}

// One matching pass over the Slave list; false when the user stopped the run.
bool RunPass(MissingRun& run, int pass)
{
    RunContext& context = run.Context;
    // The counter starts at the list size and drops by one for each Slave entry found in this
    // pass.
    int remaining = static_cast<int>(run.Slave.size());
    context.SetCounter(remaining);
    BucketCache cache(pass == 1   ? BucketKind::FirstLetter
                      : pass == 2 ? BucketKind::KeyLength
                                  : BucketKind::Everything,
                      run.Master);
    const int count = static_cast<int>(run.Slave.size());
    for (int i = 0; i < count; ++i) {
        TCatValue& s = run.Slave[static_cast<std::size_t>(i)];
        // Master is sorted by artist key for pass 1 and by key length for pass 2, so each bucket
        // is one contiguous range.
        const IndexRange range = cache.RangeFor(s.ArtistKey);
        if (range.Empty())
            continue;
        for (int k = range.First; k <= range.Last; ++k) {
            const TCatValue& m = run.Master[static_cast<std::size_t>(k)];
            if (HasEmptyKey(m, run.Joined))
                continue;
            if (ArtistMatches(run, pass, m, s) && AlbumMatches(run, pass, m, s) && RefinementsKeep(run, pass, m, s) &&
                !Vetoed(DecisionsOf(context.Request()), s.ArtistKey, s.AlbumKey, m.ArtistKey, m.AlbumKey)) {
                // A pair that passes every test decides the Slave entry only when the bitrate rule
                // returns Found. Otherwise the entry gets an upgrade note and the scan goes on, so
                // a later Master entry can still settle it.
                if (matching::ApplyMatchRule(run.Rules, m.Bitrate, s.Bitrate) == matching::MatchVerdict::Found) {
                    s.Marked = 1;
                    ++run.Marked;
                    --remaining;
                    // Only pass 1 can flag a better Slave copy turned down by the boundary rule.
                    context.SetCounter(remaining, pass == 1 && BoundaryRuleRejected(run.Rules, m, s)
                                                      ? CounterNote::BetterCopyTurnedDown
                                                      : CounterNote::Plain);
                    break;
                }
                // Each later pair can overwrite Reason, with an upgrade note or the
                // unknown-bitrate reason, so the note left is the one from the last pair that set
                // it.
                s.Reason = matching::UpgradeNote(m.Bitrate, s.Bitrate);
            } else if (matching::UnknownBitrateApplies(run.Rules, s.Bitrate)) {
                s.Reason = texts::UnknownBitrateReason;
            }
            // The context is pumped after every Master entry that did not settle the Slave entry,
            // since a match breaks out of the loop first.
            if (context.Pump())
                return false;
        }
        const int percent = pass == 1 ? text::PercentOf(count - 1, i) : text::PercentOf(count, i);
        context.SetPercent(percent);
        context.SetBar(percent);
        if (context.Pump())
            return false;
    }
    return true;
}

// Cuts the found entries off the Slave list; false when it is then empty.
bool CutFound(MissingRun& run)
{
    // The entries marked in the finished pass are removed and the count reset, so the next pass
    // sees only entries still missing.
    DropMarked(run.Slave, run.Marked);
    run.Marked = 0;
    return !run.Slave.empty();
}

} // namespace

RunOutcome RunMissingInMaster(const SearchRequest& request, RunObserver& observer)
{
    const catalog::CatalogTable* master = request.Master.Table.get();
    const catalog::CatalogTable* slave = request.Slave.Table.get();
    // A table of two rows or fewer counts as empty, and the run does not start.
    if (master == nullptr || slave == nullptr || master->RowCount() <= 2 || slave->RowCount() <= 2)
        return NotRunOutcome();

    RunContext context(request, observer);
    const settings::Options& options = request.Options;
    const int tolerance = options.DiffMatchPercent.Value();
    const matching::BitrateRules rules = BitrateRulesFrom(options);
    context.StartResult(*slave);

    context.Open(RunStep::MasterValues, request.Master.Path, request.Slave.Path);

    matching::KeySwitches switches =
        matching::MakeKeySwitches(request.Master.Structure, request.Slave.Structure, options.IgnoreWordsDiff);
    switches.Refine = RefineOptionsOf(options);
    MArr masterValues;
    MArr slaveValues;
    // Master is read with bitrates but without a Slave filter. The Slave side below gets the
    // bitrate filter and takes the bar to 100.
    ListInput input = ListInputFor(request.Master, switches, request.IgnoreList);
    input.ReadBitrates = options.Work2Bitr;
    for (int side = 0; side < 2; ++side) {
        if (side == 1) {
            context.SetStep(RunStep::SlaveValues);
            input = ListInputFor(request.Slave, switches, request.IgnoreList);
            input.ReadBitrates = options.Work2Bitr;
            input.SlaveFilter = &rules;
            input.BarTo100 = true;
        }
        // A cancel and an empty list both end the run early, but finish differently: as cancelled
        // or as nothing found.
        switch (BuildValueList(context, input, side == 0 ? masterValues : slaveValues)) {
        case ListState::Ready:
            break;
        case ListState::Cancelled:
            context.EndRunEarly();
            return context.FinishCancelled();
        case ListState::Empty:
            context.EndRunEarly();
            return context.FinishNothingFound();
        }
    }

    // Slave rows the user marked the same as a Master row are in Master: off the list before the passes.
    if (SameDecisions same(DecisionsOf(request)); same.Active()) {
        // Every Master entry is offered here, "#" keys included, unlike MarkDecidedSame, which
        // leaves them out.
        for (const TCatValue& m : masterValues)
            same.AddCandidate(m.ArtistKey, m.AlbumKey);
        int decided = 0;
        for (TCatValue& s : slaveValues)
            if (same.Holds(s.ArtistKey, s.AlbumKey, false)) {
                s.Marked = 1;
                ++decided;
            }
        if (decided > 0) {
            DropMarked(slaveValues, decided);
            if (slaveValues.empty()) {
                context.EndRunEarly();
                return context.FinishNothingFound();
            }
            // The list is sorted again by artist key after the drop, as pass 1's first-letter
            // buckets need.
            SortByArtistKey(slaveValues);
        }
    }

    // MasterSide and SlaveSide are fresh list inputs, because input above was replaced for the
    // Slave side and carries its filter and bar settings.
    MissingRun run{context,
                   rules,
                   tolerance,
                   options.DiffGreedMode,
                   switches.Joined,
                   masterValues,
                   slaveValues,
                   0,
                   {switches, request.IgnoreList, tolerance},
                   ListInputFor(request.Master, switches, request.IgnoreList),
                   ListInputFor(request.Slave, switches, request.IgnoreList)};
    // Greedy mode runs passes 1 and 2 only.
    const int passes = options.DiffGreedMode ? 2 : 3;
    for (int pass = 1; pass <= passes; ++pass) {
        context.SetStep(RunStep::Pass, pass);
        if (pass > 1) {
            // Before passes 2 and 3, the entries found so far are cut; an empty list then ends the
            // run with nothing found.
            if (!CutFound(run)) {
                context.EndRun(false);
                return context.FinishNothingFound();
            }
            if (pass == 2) {
                // Pass 2's key-length buckets need both lists sorted by key length. Pass 3 keeps
                // that order, since it scans the whole Master list.
                SortByKeyLength(slaveValues);
                SortByKeyLength(masterValues);
            }
        }
        context.SetBar(0);
        if (!RunPass(run, pass)) {
            context.EndRun(false);
            return context.FinishCancelled();
        }
        if (pass == 1)
            context.SetBar(100);
    }
    // The entries found by the last pass are not reported.
    if (!CutFound(run)) {
        context.EndRun(false);
        return context.FinishNothingFound();
    }

    context.SetStep(RunStep::Output);
    context.SetCounter(static_cast<long long>(slaveValues.size()));
    context.Repaint();
    // Every remaining Slave entry is written, marked or not, with the counter following the rows
    // written.
    const int written = OutputRows(context, slaveValues, {slave, false, true});

    // Tagging runs only when the search-list option is on and the result holds more than two rows.
    if (options.LookFavorites && context.Result().RowCount() > 2) {
        context.SetStep(RunStep::TagSearchList);
        TagSearchListArtists(context);
    }

    // The run ends as found only if some row was written. Rows are then marked by the Slave artist
    // column and the reason column is fitted.
    context.EndRun(written > 0);
    MarkResultRows(context.Result(), request.Slave.ArtistColumn);
    context.FitReasonColumn();
    return context.FinishWithCount(written > 0);
}

} // namespace orvantis::search::literal
