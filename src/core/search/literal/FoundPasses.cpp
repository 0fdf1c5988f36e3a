// The matching passes of "present in Master" and "duplicates in Master".

#include "core/matching/Similarity.h"
#include "core/search/Decisions.h"
#include "core/search/literal/LiteralEngine.h"
#include "core/text/Numbers.h"
#include "core/text/Texts.h"

namespace orvantis::search::literal {

namespace {

// The candidate key is the first argument. Pass 1 uses GestaltSimilarity, or plain equality at
// tolerance 100. Pass 2 needs RunSimilarity with runs of at least 3 to reach 90 in both
// directions. Any other pass number falls through to ContainsEntry.
bool KeysMatch(const FoundPassRun& run, int pass, const std::string& c, const std::string& p)
{
    switch (pass) {
    case 1:
        return run.Tolerance == 100 ? c == p : matching::GestaltSimilarity(c, p) >= run.Tolerance;
    case 2:
        return matching::RunSimilarity(c, p, 3) >= 90 && matching::RunSimilarity(p, c, 3) >= 90;
    default:
        return matching::ContainsEntry(c, p);
    }
}

// This table is indexed by pass - 1, so refinements need pass 1 to 3, whereas KeysMatch treats
// every pass above 2 as Contains.
constexpr matching::KeyTest FoundTests[] = {matching::KeyTest::Similar, matching::KeyTest::RunsBothWays,
                                            matching::KeyTest::Contains};

// The checks run in order: artist keys, album keys (skipped when joined), refinements only when
// some refine switch is on, and the user's vetoes last. Refinements and vetoes are therefore
// looked at only for pairs the plain key tests already accept.
bool Matches(const FoundPassRun& run, int pass, const TCatValue& c, const TCatValue& p)
{
    if (!KeysMatch(run, pass, c.ArtistKey, p.ArtistKey) ||
        !(run.Joined || KeysMatch(run, pass, c.AlbumKey, p.AlbumKey)))
        return false;
    if (run.Refine.Switches.Refine.Any()) {
        const matching::KeyTest test = FoundTests[pass - 1];
        // When joined, the refined album test is Always, in step with the plain test above, which
        // ignores album keys.
        if (!matching::RefinedPairHolds(run.Refine, test, run.Joined ? matching::KeyTest::Always : test,
                                        RowRefOf(*run.CandidateSide, c.Row, c.ArtistKey, c.AlbumKey),
                                        RowRefOf(*run.ProbeSide, p.Row, p.ArtistKey, p.AlbumKey)))
            return false;
    }
    return !Vetoed(DecisionsOf(run.Context.Request()), p.ArtistKey, p.AlbumKey, c.ArtistKey, c.AlbumKey);
}

} // namespace

void MarkDecidedSame(FoundPassRun& run)
{
    // Nothing happens without same-decisions. Candidates with a "#" key are not offered, and
    // probes already marked keep their earlier reason.
    SameDecisions same(DecisionsOf(run.Context.Request()));
    if (!same.Active())
        return;
    for (const TCatValue& c : run.Candidates)
        if (!HasEmptyKey(c, run.Joined))
            same.AddCandidate(c.ArtistKey, c.AlbumKey);
    for (TCatValue& p : run.Probes) {
        if (p.Marked != 1 && same.Holds(p.ArtistKey, p.AlbumKey, run.SameList)) {
            p.Marked = 1;
            p.Reason = texts::MeasureDecision;
        }
    }
}

bool RunFoundPass(FoundPassRun& run, int pass)
{
    RunContext& context = run.Context;
    // Passes 1, 2 and 3 use the first-letter, key-length and whole-list buckets; any other pass
    // number also takes the whole list.
    BucketCache cache(pass == 1   ? BucketKind::FirstLetter
                      : pass == 2 ? BucketKind::KeyLength
                                  : BucketKind::Everything,
                      run.Candidates);
    const int count = static_cast<int>(run.Probes.size());
    for (int i = 0; i < count; ++i) {
        TCatValue& p = run.Probes[static_cast<std::size_t>(i)];
        // Probes decided by MarkDecidedSame or by an earlier pass are skipped. Candidates are
        // never used up, so one candidate can settle many probes.
        if (p.Marked == 1)
            continue;
        const IndexRange range = cache.RangeFor(p.ArtistKey);
        if (range.Empty())
            continue;
        for (int k = range.First; k <= range.Last; ++k) {
            const TCatValue& c = run.Candidates[static_cast<std::size_t>(k)];
            // In the duplicates run a row is never compared with itself.
            if (HasEmptyKey(c, run.Joined) || (run.SameList && c.Row == p.Row))
                continue;
            const bool matched = Matches(run, pass, c, p);
            if (matched) {
                p.Marked = 1;
                ++run.Found;
                context.SetCounter(run.Found);
                // Only pass 3 sets a reason; a match in pass 1 or 2 leaves Reason as it was, for
                // example empty.
                if (pass == 3)
                    p.Reason = texts::FoundPosition;
            }
            // Duplicates let the window breathe after every comparison; the other operation only
            // after one that did not settle the probe.
            if ((!matched || run.SameList) && context.Pump())
                return false;
            if (matched)
                break;
        }
        // Progress moves once per probe, including probes skipped for an empty bucket, which
        // continue before reaching it.
        const int percent = text::PercentOf(count, i);
        context.SetPercent(percent);
        context.SetBar(percent);
        if (context.Pump())
            return false;
    }
    return true;
}

} // namespace orvantis::search::literal
