#include "core/search/fast/PassKernel.h"

#include "core/matching/Similarity.h"

#include <algorithm>

namespace orvantis::search::fast {

namespace {

using matching::ContainsEntry;
using matching::GestaltSimilarity;
using matching::RunSimilarity;
using matching::StartsWithEntry;

bool RunsBoth(std::string_view p, std::string_view c) noexcept
{
    return RunSimilarity(c, p, MinRunLength) >= RunThreshold && RunSimilarity(p, c, MinRunLength) >= RunThreshold;
}

bool Inside(std::string_view p, std::string_view c) noexcept
{
    return p.size() >= MinNameInside && p.size() <= c.size() && c.find(p) != std::string_view::npos;
}

// Marks a key as matching once.
void Add(KernelScratch& scratch, std::uint32_t local)
{
    if (scratch.Seen[local] != scratch.Epoch) {
        scratch.Seen[local] = scratch.Epoch;
        scratch.Keys.push_back(local);
    }
}

} // namespace

bool RuleHolds(KeyRule rule, const MatchSettings& settings, std::string_view p, std::string_view c) noexcept
{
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

PassKernel::PassKernel(const PassRule& rule, const MatchSettings& settings, const KeyPool& pool,
                       const CandidateIndex& candidates)
    : m_rule(rule), m_settings(settings), m_pool(pool), m_candidates(candidates), m_gestalt(settings.Tolerance)
{}

bool PassKernel::SimilarHolds(std::string_view p, const KeyFeatures& pf, std::string_view c,
                              const KeyFeatures& cf) const noexcept
{
    if (m_settings.Tolerance == 100)
        return c == p;
    return m_gestalt.MayReach(cf, pf) && GestaltSimilarity(c, p) >= m_settings.Tolerance;
}

bool PassKernel::Test(KeyRule rule, KeyId probe, KeyId candidate) const noexcept
{
    const std::string_view p = m_pool.Text(probe);
    const std::string_view c = m_pool.Text(candidate);
    const KeyFeatures& pf = m_pool.Features(probe);
    const KeyFeatures& cf = m_pool.Features(candidate);
    switch (rule) {
    case KeyRule::Similar:
        return SimilarHolds(p, pf, c, cf);
    case KeyRule::SimilarOrPrefix:
        return SimilarHolds(p, pf, c, cf) || StartsWithEntry(c, p);
    case KeyRule::SimilarOrContains:
        return SimilarHolds(p, pf, c, cf) || ContainsEntry(c, p);
    case KeyRule::RunsBothWays:
        return RunsMayReach(c, cf, p, pf, RunThreshold) && RunsMayReach(p, pf, c, cf, RunThreshold) && RunsBoth(p, c);
    case KeyRule::NameRuns:
        return RunsMayReach(p, pf, c, cf, RunThreshold) && RunSimilarity(p, c, MinRunLength) >= RunThreshold;
    case KeyRule::Always:
    case KeyRule::Contains:
    case KeyRule::NameSimilar:
    case KeyRule::NameInside:
        break;
    }
    return RuleHolds(rule, m_settings, p, c);
}

bool PassKernel::AlbumHolds(KeyId probe, KeyId candidate) const noexcept
{
    return m_rule.Album == KeyRule::Always || Test(m_rule.Album, probe, candidate);
}

bool PassKernel::ScanBucket(KeyId probe, std::span<const std::uint32_t> bucket, KernelScratch& scratch,
                            Budget& budget) const
{
    const KeyRule rule = m_rule.Artist;
    const std::string_view p = m_pool.Text(probe);
    const KeyFeatures& pf = m_pool.Features(probe);
    const bool gestalt = rule == KeyRule::Similar || rule == KeyRule::SimilarOrPrefix;
    // Buckets by first letter are sorted by length: a longer candidate cannot reach the tolerance.
    const std::size_t longest = gestalt && m_rule.Bucket == BucketRule::FirstLetter
                                    ? static_cast<std::size_t>(m_gestalt.LongestA(static_cast<int>(pf.Length)))
                                    : SIZE_MAX;
    std::uint32_t spent = 0;
    for (const std::uint32_t local : bucket) {
        const KeyFeatures& cf = m_candidates.Features(local);
        if (gestalt && cf.Length > longest)
            break;
        ++spent;
        bool holds = false;
        if (gestalt && m_gestalt.Everything()) {
            holds = true;
        } else if (gestalt) {
            if (m_gestalt.MayReach(cf, pf)) {
                spent += Budget::MeasureUnits;
                holds = GestaltSimilarity(m_candidates.Text(local), p) >= m_settings.Tolerance;
            }
        } else if (rule == KeyRule::RunsBothWays || rule == KeyRule::NameRuns) {
            const std::string_view c = m_candidates.Text(local);
            if (RunsMayReach(p, pf, c, cf, RunThreshold) &&
                (rule == KeyRule::NameRuns || RunsMayReach(c, cf, p, pf, RunThreshold))) {
                spent += Budget::MeasureUnits;
                holds = rule == KeyRule::NameRuns ? RunSimilarity(p, c, MinRunLength) >= RunThreshold : RunsBoth(p, c);
            }
        } else {
            spent += Budget::MeasureUnits;
            holds = RuleHolds(rule, m_settings, p, m_candidates.Text(local));
        }
        if (holds)
            Add(scratch, local);
        if (spent >= 1024) {
            if (!budget.Spend(spent))
                return false;
            spent = 0;
        }
    }
    return budget.Spend(spent);
}

bool PassKernel::ScanNames(KeyId name, std::span<const std::uint32_t> bucket, KernelScratch& scratch,
                           Budget& budget) const
{
    const std::string_view p = m_pool.Text(name);
    const KeyFeatures& pf = m_pool.Features(name);
    std::uint32_t spent = 0;
    for (const std::uint32_t local : bucket) {
        const std::string_view c = m_candidates.Text(local);
        // Under a joined structure only the beginning of the key (the artist) is compared.
        const bool cut = m_settings.NamePrefix && c.size() > p.size();
        const std::string_view x = cut ? c.substr(0, p.size()) : c;
        const KeyFeatures xf = cut ? FeaturesOf(x) : m_candidates.Features(local);
        spent += cut ? 2u : 1u;
        bool holds = m_gestalt.Everything();
        if (!holds && m_gestalt.MayReach(pf, xf)) {
            spent += Budget::MeasureUnits;
            holds = GestaltSimilarity(p, x) >= m_settings.Tolerance;
        }
        if (holds)
            Add(scratch, local);
        if (spent >= 1024) {
            if (!budget.Spend(spent))
                return false;
            spent = 0;
        }
    }
    return budget.Spend(spent);
}

bool PassKernel::MatchArtist(KeyId probe, KernelScratch& scratch, Budget& budget) const
{
    scratch.Keys.clear();
    if (scratch.Seen.size() < m_candidates.KeyCount())
        scratch.Seen.assign(m_candidates.KeyCount(), 0);
    if (++scratch.Epoch == 0) {
        std::fill(scratch.Seen.begin(), scratch.Seen.end(), 0);
        scratch.Epoch = 1;
    }
    const std::string_view p = m_pool.Text(probe);
    std::span<const std::uint32_t> bucket;
    switch (m_rule.Bucket) {
    case BucketRule::FirstLetter:
        bucket = m_candidates.FirstLetterBucket(p);
        break;
    case BucketRule::KeyLength:
        bucket = m_candidates.LengthBucket(p.size());
        break;
    case BucketRule::Everything:
        bucket = m_candidates.AllKeys();
        break;
    }
    scratch.BucketHasCandidates = !bucket.empty();
    if (!scratch.BucketHasCandidates)
        return true;
    const int t = m_settings.Tolerance;
    const auto add = [&scratch](std::uint32_t local) { Add(scratch, local); };

    switch (m_rule.Artist) {
    case KeyRule::Similar:
    case KeyRule::SimilarOrPrefix:
        if (t == 100) {
            // Equal keys are one pool key, and share the bucket.
            if (const std::int32_t local = m_candidates.LocalOf(probe); local >= 0)
                Add(scratch, static_cast<std::uint32_t>(local));
        } else if (!ScanBucket(probe, bucket, scratch, budget)) {
            return false;
        }
        // Prefixes share the first letter, so they are in the bucket too.
        if (m_rule.Artist == KeyRule::SimilarOrPrefix && p.size() >= 3) {
            m_candidates.ForKeysStartingWith(p, add);
            m_candidates.ForKeysPrefixOf(p, 3, add);
        }
        return true;
    case KeyRule::NameSimilar:
        if (t == 100 && !m_settings.NamePrefix) {
            if (const std::int32_t local = m_candidates.LocalOf(probe); local >= 0)
                Add(scratch, static_cast<std::uint32_t>(local));
            return true;
        }
        if (t == 100) {
            // The first |p| bytes equal p only in keys that start with p.
            m_candidates.ForKeysStartingWith(p, add);
            return true;
        }
        return ScanNames(probe, bucket, scratch, budget);
    case KeyRule::RunsBothWays:
    case KeyRule::NameRuns:
        return ScanBucket(probe, bucket, scratch, budget);
    case KeyRule::Contains:
        if (p.size() >= 3) {
            m_candidates.ForKeysContaining(p, add);
            m_candidates.ForKeysInside(p, 3, add);
        }
        return budget.Spend(static_cast<std::uint32_t>(p.size() * p.size()));
    case KeyRule::NameInside:
        if (p.size() >= MinNameInside)
            m_candidates.ForKeysContaining(p, add);
        return budget.Spend(static_cast<std::uint32_t>(p.size()));
    case KeyRule::Always:
    case KeyRule::SimilarOrContains:
        break;
    }
    // Not an artist rule of any pass: test every candidate of the bucket.
    return ScanBucket(probe, bucket, scratch, budget);
}

} // namespace orvantis::search::fast
