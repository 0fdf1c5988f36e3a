/*
 * For one probe key, finds the candidate keys of a CandidateIndex that meet a pass's artist rule,
 * and tests one candidate's album key against a fixed probe. MatchArtist resets the scratch, picks
 * the bucket the rule names and hands it to a scan. Each scan tries cheap bounds on stored key
 * features, or on blocks of 64 keys, before the costly similarity measure. It records matches
 * through Add and reports its work to the Budget through a Meter, stopping when the budget
 * refuses. RuleHolds is the plain form of every rule, used where no faster path exists.
 */
#include "core/search/fast/PassKernel.h"

#include "core/matching/Similarity.h"
#include "core/text/Cp1251.h"

#include <algorithm>
#include <bit>

namespace orvantis::search::fast {

namespace {

using matching::ContainsEntry;
using matching::GestaltSimilarity;
using matching::RunSimilarity;
using matching::StartsWithEntry;

// Both orders of the run measure must reach RunThreshold: the candidate against the probe, then
// the probe against the candidate.
bool RunsBoth(std::string_view p, std::string_view c) noexcept
{
    return RunSimilarity(c, p, MinRunLength) >= RunThreshold && RunSimilarity(p, c, MinRunLength) >= RunThreshold;
}

bool Inside(std::string_view p, std::string_view c) noexcept
{
    // The name must be at least MinNameInside bytes long, no longer than the candidate, and must
    // appear in it as an exact byte substring.
    return p.size() >= MinNameInside && p.size() <= c.size() && c.find(p) != std::string_view::npos;
}

// Marks a key as matching once.
void Add(KernelScratch& scratch, std::uint32_t local)
{
    // Seen stores the epoch of the last marking. MatchArtist raises Epoch for every probe, so
    // marks left by earlier probes no longer count and Seen needs no clearing between probes.
    if (scratch.Seen[local] != scratch.Epoch) {
        scratch.Seen[local] = scratch.Epoch;
        scratch.Keys.push_back(local);
    }
}

// Work counted in a loop and handed to the budget in portions.
class Meter
{
  public:
    explicit Meter(Budget& budget) : m_budget(budget) {}
    // Units are handed to the budget only once 1024 or more have gathered. Example: 1000 units,
    // then 30, spend 1030 in one call. Between portions the budget is not asked, so the result is
    // true.
    bool Add(std::uint32_t units)
    {
        m_spent += units;
        if (m_spent < 1024)
            return true;
        const std::uint32_t spent = m_spent;
        m_spent = 0;
        return m_budget.Spend(spent);
    }
    // Hands over what is left, which may be 0 units.
    bool Close() { return m_budget.Spend(m_spent); }

  private:
    Budget& m_budget;
    std::uint32_t m_spent = 0;
};

} // namespace

bool RuleHolds(KeyRule rule, const MatchSettings& settings, std::string_view p, std::string_view c) noexcept
{
    // Evaluates a rule on the two texts directly, with no bounds. At a tolerance of 100 every
    // similar rule requires exact equality instead of running the measure.
    const int t = settings.Tolerance;
    switch (rule) {
    case KeyRule::Always:
        return true;
    case KeyRule::Similar:
        return t == 100 ? c == p : GestaltSimilarity(c, p) >= t;
    case KeyRule::SimilarOrPrefix:
        return RuleHolds(KeyRule::Similar, settings, p, c) || StartsWithEntry(c, p);
    case KeyRule::SimilarOrContains:
        return RuleHolds(KeyRule::Similar, settings, p, c) || ContainsEntry(c, p);
    case KeyRule::RunsBothWays:
        return RunsBoth(p, c);
    case KeyRule::Contains:
        return ContainsEntry(c, p);
    case KeyRule::NameSimilar: {
        // Under NamePrefix only the first |p| bytes of the candidate are compared. Here the name
        // is the measure's first text, which is the reverse of the Similar case.
        const std::string_view x = settings.NamePrefix ? c.substr(0, p.size()) : c;
        return t == 100 ? p == x : GestaltSimilarity(p, x) >= t;
    }
    case KeyRule::NameRuns:
        return RunSimilarity(p, c, MinRunLength) >= RunThreshold;
    case KeyRule::NameInside:
        return Inside(p, c);
    }
    return false;
}

// The Gestalt filter is built once from the tolerance. Each probe's bound and the block lengths
// are derived from it.
PassKernel::PassKernel(const PassRule& rule, const MatchSettings& settings, const KeyPool& pool,
                       const CandidateIndex& candidates)
    : m_rule(rule), m_settings(settings), m_pool(pool), m_candidates(candidates), m_gestalt(settings.Tolerance)
{}

// The bounds of both directions (or of the name's one), then the measure. Texts equal ignoring
// case score 100 whatever the bounds say.
bool PassKernel::RunsHold(KeyRule rule, std::string_view p, const KeyFeatures& pf, std::string_view c,
                          const KeyFeatures& cf) const noexcept
{
    // NameRuns tests only the direction from probe to candidate. RunsBothWays also needs the bound
    // from candidate to probe.
    const bool both = rule == KeyRule::RunsBothWays;
    const bool mayReach =
        matching::RunsMayReach(pf.Pairs, pf.ScanLength, cf.Pairs, cf.ScanLength, RunThreshold) &&
        (!both || matching::RunsMayReach(cf.Pairs, cf.ScanLength, pf.Pairs, pf.ScanLength, RunThreshold));
    if (!mayReach && !(p.size() == c.size() && text::EqualsIgnoreCase(p, c)))
        return false;
    return both ? RunsBoth(p, c) : RunSimilarity(p, c, MinRunLength) >= RunThreshold;
}

PassKernel::AlbumTest::AlbumTest(const PassKernel& kernel, KeyId probe) noexcept
    : m_kernel(kernel), m_probe(probe), m_text(kernel.m_pool.Text(probe)), m_bound(kernel.m_gestalt, m_text)
{}

// The probe text and its Gestalt bound were fixed at construction, so each call costs at most one
// measure for its candidate.
bool PassKernel::AlbumTest::Holds(KeyId candidate) const noexcept
{
    const KeyRule rule = m_kernel.m_rule.Album;
    const int t = m_kernel.m_settings.Tolerance;
    const std::string_view c = m_kernel.m_pool.Text(candidate);
    const KeyFeatures& cf = m_kernel.m_pool.Features(candidate);
    switch (rule) {
    case KeyRule::Always:
        return true;
    case KeyRule::Similar:
    case KeyRule::SimilarOrPrefix:
    case KeyRule::SimilarOrContains: {
        // Equal keys are one pool key; they score 100 (0 when empty or too long to score).
        bool similar = false;
        // At a tolerance of 100 only the probe's own pool key passes. Below 100, an identical key
        // skips the measure: with t = 80 and a 5-byte key, the score is 100 and the pair passes.
        if (t == 100)
            similar = candidate == m_probe;
        else if (candidate == m_probe)
            similar = (c.empty() || c.size() > matching::GestaltFilter::MaxLength ? 0 : 100) >= t;
        else
            similar = m_bound.MayReach(cf.Letters, cf.Length) && GestaltSimilarity(c, m_text) >= t;
        // A similar pair passes at once. Otherwise the prefix or containment fallback of the rule
        // decides.
        if (similar || rule == KeyRule::Similar)
            return similar;
        if (rule == KeyRule::SimilarOrPrefix)
            return StartsWithEntry(c, m_text);
        // The containment bound on letter classes and lengths is checked before the substring
        // search.
        return matching::ContainsMayHold(cf.Letters, cf.Length, m_kernel.m_pool.Features(m_probe).Letters,
                                         m_kernel.m_pool.Features(m_probe).Length) &&
               ContainsEntry(c, m_text);
    }
    case KeyRule::Contains:
        return matching::ContainsMayHold(cf.Letters, cf.Length, m_kernel.m_pool.Features(m_probe).Letters,
                                         m_kernel.m_pool.Features(m_probe).Length) &&
               ContainsEntry(c, m_text);
    case KeyRule::RunsBothWays:
    case KeyRule::NameRuns:
        return m_kernel.RunsHold(rule, m_text, m_kernel.m_pool.Features(m_probe), c, cf);
    case KeyRule::NameSimilar:
    case KeyRule::NameInside:
        // The name rules have no bounded path for albums and go to the plain rule below.
        break;
    }
    return RuleHolds(rule, m_kernel.m_settings, m_text, c);
}

bool PassKernel::ScanSimilar(KeyId probe, std::span<const BucketItem> bucket, KernelScratch& scratch,
                             Budget& budget) const
{
    const std::string_view p = m_pool.Text(probe);
    Meter meter(budget);
    // The filter admits every key, so the whole bucket is added without measuring and no work is
    // spent.
    if (m_gestalt.Everything()) {
        for (const BucketItem& item : bucket)
            Add(scratch, item.Local);
        return meter.Close();
    }
    const matching::GestaltProbe bound(m_gestalt, p);
    if (m_rule.Bucket != BucketRule::FirstLetter) {
        for (const BucketItem& item : bucket) {
            // Outside first-letter buckets each key is checked against the letter-class bound and
            // then measured. Every key costs 1 unit, whether or not it was measured.
            if (bound.MayReach(item.Classes, item.Length) &&
                GestaltSimilarity(m_candidates.Text(item.Local), p) >= m_settings.Tolerance)
                Add(scratch, item.Local);
            if (!meter.Add(1))
                return false;
        }
        return meter.Close();
    }
    // The bucket's blocks, shortest first, 64 keys a test; a longer key than this cannot reach
    // the tolerance.
    const auto longest = static_cast<std::uint32_t>(m_gestalt.LongestA(static_cast<std::uint32_t>(p.size())));
    // The first-letter texts are indexed like the bucket, so one index at serves both texts[at]
    // and bucket[at].
    const std::span<const std::string_view> texts = m_candidates.FirstLetterTexts(p);
    for (const KeyBlock& block : m_candidates.FirstKeyBlocks(p)) {
        if (block.Length > longest)
            break;
        // MayReachBlock gives a bit for each key of the block that may reach the tolerance. The
        // lowest set bit is visited and then cleared. Example: alive = 0b1010 visits First + 1,
        // then First + 3.
        for (std::uint64_t alive = bound.MayReachBlock(block.Has, block.Count, block.Length); alive != 0;
             alive &= alive - 1) {
            const std::uint32_t at = block.First + static_cast<std::uint32_t>(std::countr_zero(alive));
            if (GestaltSimilarity(texts[at], p) >= m_settings.Tolerance)
                Add(scratch, bucket[at].Local);
            if (!meter.Add(Budget::MeasureUnits))
                return false;
        }
        // The block test itself costs about one unit per 8 keys, plus one.
        if (!meter.Add(block.Count / 8 + 1))
            return false;
    }
    return meter.Close();
}

bool PassKernel::ScanRuns(KeyId probe, std::span<const BucketItem> bucket, KernelScratch& scratch, Budget& budget) const
{
    const std::string_view p = m_pool.Text(probe);
    const KeyFeatures& pf = m_pool.Features(probe);
    const bool both = m_rule.Artist == KeyRule::RunsBothWays;
    const auto holds = [&](std::string_view c) {
        return both ? RunsBoth(p, c) : RunSimilarity(p, c, MinRunLength) >= RunThreshold;
    };
    Meter meter(budget);
    if (m_rule.Bucket != BucketRule::KeyLength) {
        for (const BucketItem& item : bucket) {
            const std::string_view c = m_candidates.Text(item.Local);
            // The candidate's features are looked up through its pool key for the bounds in
            // RunsHold.
            if (RunsHold(m_rule.Artist, p, pf, c, m_pool.Features(m_candidates.Key(item.Local))))
                Add(scratch, item.Local);
            if (!meter.Add(1))
                return false;
        }
        return meter.Close();
    }
    // Keys equal ignoring case score 100 whatever the bounds say.
    m_candidates.ForKeysEqualIgnoringCase(p, [&](std::uint32_t local) {
        if (holds(m_candidates.Text(local)))
            Add(scratch, local);
    });
    // The probe's pairs are counted exactly, 64 keys a test; the keys' own pairs (the other
    // direction) only by their classes.
    const matching::RunsProbe bound(p, RunThreshold);
    const std::span<const std::string_view> texts = m_candidates.LengthTexts(p.size());
    for (const KeyBlock& block : m_candidates.LengthBlocks(p.size())) {
        for (std::uint64_t alive = bound.MayReachBlock(block.Has, block.Count, block.Length); alive != 0;
             alive &= alive - 1) {
            const std::uint32_t at = block.First + static_cast<std::uint32_t>(std::countr_zero(alive));
            const BucketItem& item = bucket[at];
            // For RunsBothWays the reverse direction is also checked cheaply before the measure,
            // from the key's pair classes.
            if (both && !matching::RunsMayReach(item.Classes, item.Length, pf.Pairs, pf.ScanLength, RunThreshold))
                continue;
            if (holds(texts[at]))
                Add(scratch, item.Local);
            if (!meter.Add(Budget::MeasureUnits))
                return false;
        }
        if (!meter.Add(block.Count / 8 + 1))
            return false;
    }
    return meter.Close();
}

bool PassKernel::ScanNames(KeyId name, std::span<const BucketItem> bucket, KernelScratch& scratch, Budget& budget) const
{
    const std::string_view p = m_pool.Text(name);
    const std::uint64_t nameLetters = m_pool.Features(name).Letters;
    Meter meter(budget);
    for (const BucketItem& item : bucket) {
        const std::string_view c = m_candidates.Text(item.Local);
        // Under a joined structure only the beginning of the key (the artist) is compared.
        const std::string_view x = m_settings.NamePrefix ? c.substr(0, p.size()) : c;
        // Here the candidate is the measure's second text: its bytes are counted against the name's.
        bool holds = m_gestalt.Everything();
        // The bound is built from the candidate text and tested against the name's letter classes.
        // This is a new bound for each key, because the roles are reversed.
        if (!holds &&
            matching::GestaltProbe(m_gestalt, x).MayReach(nameLetters, static_cast<std::uint32_t>(p.size()))) {
            holds = GestaltSimilarity(p, x) >= m_settings.Tolerance;
            if (!meter.Add(Budget::MeasureUnits))
                return false;
        }
        if (holds)
            Add(scratch, item.Local);
        // Each key costs 2 units, plus MeasureUnits when it was measured.
        if (!meter.Add(2))
            return false;
    }
    return meter.Close();
}

bool PassKernel::ScanAll(KeyId probe, std::span<const BucketItem> bucket, KernelScratch& scratch, Budget& budget) const
{
    const std::string_view p = m_pool.Text(probe);
    Meter meter(budget);
    for (const BucketItem& item : bucket) {
        // The measure runs for every key of the bucket, so each key costs MeasureUnits.
        if (RuleHolds(m_rule.Artist, m_settings, p, m_candidates.Text(item.Local)))
            Add(scratch, item.Local);
        if (!meter.Add(Budget::MeasureUnits))
            return false;
    }
    return meter.Close();
}

std::span<const BucketItem> PassKernel::BucketOf(std::string_view p) const noexcept
{
    // A bucket rule outside this switch gives an empty span, and MatchArtist then reports no
    // candidates.
    switch (m_rule.Bucket) {
    case BucketRule::FirstLetter:
        return m_candidates.FirstLetterBucket(p);
    case BucketRule::KeyLength:
        return m_candidates.LengthBucket(p.size());
    case BucketRule::Everything:
        return m_candidates.AllKeys();
    }
    return {};
}

bool PassKernel::MatchSimilar(KeyId probe, std::span<const BucketItem> bucket, KernelScratch& scratch,
                              Budget& budget) const
{
    if (m_settings.Tolerance == 100) {
        // Equal keys are one pool key, and share the bucket.
        if (const std::int32_t local = m_candidates.LocalOf(probe); local >= 0)
            Add(scratch, static_cast<std::uint32_t>(local));
    } else if (!ScanSimilar(probe, bucket, scratch, budget)) {
        return false;
    }
    // Prefixes share the first letter, so they are in the bucket too.
    const std::string_view p = m_pool.Text(probe);
    // Probes shorter than 3 bytes get no prefix matches. These lookups spend no budget.
    if (m_rule.Artist == KeyRule::SimilarOrPrefix && p.size() >= 3) {
        const auto add = [&scratch](std::uint32_t local) { Add(scratch, local); };
        m_candidates.ForKeysStartingWith(p, add);
        m_candidates.ForKeysPrefixOf(p, 3, add);
    }
    return true;
}

bool PassKernel::MatchName(KeyId name, std::span<const BucketItem> bucket, KernelScratch& scratch, Budget& budget) const
{
    if (m_settings.Tolerance != 100)
        return ScanNames(name, bucket, scratch, budget);
    // At a tolerance of 100 without NamePrefix, only the candidate equal to the name matches.
    if (!m_settings.NamePrefix) {
        if (const std::int32_t local = m_candidates.LocalOf(name); local >= 0)
            Add(scratch, static_cast<std::uint32_t>(local));
    } else {
        // The first |p| bytes equal p only in keys that start with p.
        m_candidates.ForKeysStartingWith(m_pool.Text(name), [&scratch](std::uint32_t local) { Add(scratch, local); });
    }
    return true;
}

bool PassKernel::MatchArtist(KeyId probe, KernelScratch& scratch, Budget& budget) const
{
    scratch.Keys.clear();
    // Seen only grows, and new slots start at 0. Because Epoch is never 0, a zero slot always
    // reads as unmarked.
    if (scratch.Seen.size() < m_candidates.KeyCount())
        scratch.Seen.assign(m_candidates.KeyCount(), 0);
    // When Epoch wraps to 0, Seen is cleared and counting starts again at 1. This stops an old
    // mark from matching a reused epoch.
    if (++scratch.Epoch == 0) {
        std::fill(scratch.Seen.begin(), scratch.Seen.end(), 0);
        scratch.Epoch = 1;
    }
    const std::string_view p = m_pool.Text(probe);
    const std::span<const BucketItem> bucket = BucketOf(p);
    // Callers can tell an empty bucket apart from a bucket with no matches. For an empty bucket
    // the result is true with no keys.
    scratch.BucketHasCandidates = !bucket.empty();
    if (bucket.empty())
        return true;
    const auto add = [&scratch](std::uint32_t local) { Add(scratch, local); };

    switch (m_rule.Artist) {
    case KeyRule::Similar:
    case KeyRule::SimilarOrPrefix:
        return MatchSimilar(probe, bucket, scratch, budget);
    case KeyRule::NameSimilar:
        return MatchName(probe, bucket, scratch, budget);
    case KeyRule::RunsBothWays:
    case KeyRule::NameRuns:
        return ScanRuns(probe, bucket, scratch, budget);
    case KeyRule::Contains:
        // Probes shorter than 3 bytes find no keys but are still charged. The charge is p.size()
        // squared units, for example 36 for a 6-byte probe.
        if (p.size() >= 3) {
            m_candidates.ForKeysContaining(p, add);
            m_candidates.ForKeysInside(p, 3, add);
        }
        return budget.Spend(static_cast<std::uint32_t>(p.size() * p.size()));
    case KeyRule::NameInside:
        if (p.size() >= MinNameInside)
            m_candidates.ForKeysContaining(p, add);
        // The charge is the probe's length, whether or not it was long enough to search.
        return budget.Spend(static_cast<std::uint32_t>(p.size()));
    case KeyRule::Always:
    case KeyRule::SimilarOrContains:
        break;
    }
    // Not an artist rule of any pass: every candidate of the bucket is tested.
    return ScanAll(probe, bucket, scratch, budget);
}

} // namespace orvantis::search::fast
