#pragma once

// The one matching pass of the fast engine, for every operation: a pass is a row of a table
// {bucket, artist test, album test}; the kernel decides the artist test once per pair of
// distinct keys (bounds first, the measure only where a bound allows it) and offers the album
// test for the entry pairs inside the artist groups that passed.

#include "core/matching/SimilarityBounds.h"
#include "core/search/fast/CandidateIndex.h"
#include "core/search/fast/EntryList.h"
#include "core/search/fast/KeyPool.h"
#include "core/search/fast/Workers.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace orvantis::search::fast {

// The fixed numbers of the passes.
inline constexpr int RunThreshold = 90;         // RunSimilarity, both passes [2]
inline constexpr int MinRunLength = 3;          // RunSimilarity's shortest counted run
inline constexpr std::size_t MinNameInside = 5; // a search-list name found inside a longer key

enum class BucketRule
{
    FirstLetter, // candidates whose key starts with the probe's first letter (case-insensitively)
    KeyLength,   // candidates whose key has the probe's length
    Everything,  // every candidate
};

// Tests of a probe key p against a candidate key c, in the measures' argument order.
enum class KeyRule
{
    Always,            // the joined comparison's album test
    Similar,           // GestaltSimilarity(c, p) >= T; c = p when T = 100
    SimilarOrPrefix,   // Similar, or StartsWithEntry(c, p)
    SimilarOrContains, // Similar, or ContainsEntry(c, p)
    RunsBothWays,      // RunSimilarity(c, p, 3) >= 90 and RunSimilarity(p, c, 3) >= 90
    Contains,          // ContainsEntry(c, p)
    NameSimilar,       // GestaltSimilarity(p, x) >= T, p = x when T = 100; x = c, or its first |p| bytes
    NameRuns,          // RunSimilarity(p, c, 3) >= 90
    NameInside,        // |p| >= 5, |p| <= |c| and c contains p
};

struct PassRule
{
    BucketRule Bucket;
    KeyRule Artist;
    KeyRule Album;
};

struct MatchSettings
{
    int Tolerance = 90;
    bool NamePrefix = false; // NameSimilar compares with the candidate's first |p| bytes
};

// A thread's working memory for MatchArtist.
struct KernelScratch
{
    std::vector<std::uint32_t> Keys; // local candidate keys whose artist test holds, each once
    bool BucketHasCandidates = false;
    std::vector<std::uint32_t> Seen;
    std::uint32_t Epoch = 0;
};

class PassKernel
{
  public:
    PassKernel(const PassRule& rule, const MatchSettings& settings, const KeyPool& pool,
               const CandidateIndex& candidates);

    // The candidate keys whose artist test holds against the probe key. False when the user
    // stopped the run meanwhile (the scratch is then incomplete).
    bool MatchArtist(KeyId probe, KernelScratch& scratch, Budget& budget) const;
    // The album test of one probe entry against candidate entries.
    class AlbumTest
    {
      public:
        AlbumTest(const PassKernel& kernel, KeyId probe) noexcept;
        bool Holds(KeyId candidate) const noexcept;

      private:
        const PassKernel& m_kernel;
        KeyId m_probe;
        std::string_view m_text;
        matching::GestaltProbe m_bound; // the probe is the measure's second text
    };

    // Visits the candidate entries of the artist groups in the scratch whose album test holds
    // against the probe's album, in no particular order, until visit(entry id) returns false.
    // `entries` are the candidate list's. False when the user stopped the run.
    template <typename Visit>
    bool ForEachMatch(const KernelScratch& scratch, KeyId probeAlbum, const std::vector<Entry>& entries, Budget& budget,
                      const Visit& visit) const;

    const PassRule& Rule() const noexcept { return m_rule; }

  private:
    bool RunsHold(KeyRule rule, std::string_view p, const KeyFeatures& pf, std::string_view c,
                  const KeyFeatures& cf) const noexcept;
    // The steps of MatchArtist: the probe's bucket, then the test of its artist rule.
    std::span<const BucketItem> BucketOf(std::string_view p) const noexcept;
    bool MatchSimilar(KeyId probe, std::span<const BucketItem> bucket, KernelScratch& scratch, Budget& budget) const;
    bool MatchName(KeyId name, std::span<const BucketItem> bucket, KernelScratch& scratch, Budget& budget) const;
    bool ScanSimilar(KeyId probe, std::span<const BucketItem> bucket, KernelScratch& scratch, Budget& budget) const;
    bool ScanRuns(KeyId probe, std::span<const BucketItem> bucket, KernelScratch& scratch, Budget& budget) const;
    bool ScanNames(KeyId name, std::span<const BucketItem> bucket, KernelScratch& scratch, Budget& budget) const;
    bool ScanAll(KeyId probe, std::span<const BucketItem> bucket, KernelScratch& scratch, Budget& budget) const;

    PassRule m_rule;
    MatchSettings m_settings;
    const KeyPool& m_pool;
    const CandidateIndex& m_candidates;
    matching::GestaltFilter m_gestalt;
};

template <typename Visit>
bool PassKernel::ForEachMatch(const KernelScratch& scratch, KeyId probeAlbum, const std::vector<Entry>& entries,
                              Budget& budget, const Visit& visit) const
{
    const AlbumTest album(*this, probeAlbum);
    std::uint32_t spent = 0;
    for (const std::uint32_t local : scratch.Keys) {
        for (const std::uint32_t id : m_candidates.EntriesOf(local)) {
            spent += Budget::MeasureUnits;
            if (album.Holds(entries[id].Album) && !visit(id))
                return budget.Spend(spent);
            if (spent >= 1024) {
                if (!budget.Spend(spent))
                    return false;
                spent = 0;
            }
        }
    }
    return budget.Spend(spent);
}

// The exact test of a rule on two texts, without bounds: the literal engine's rule as it stands.
bool RuleHolds(KeyRule rule, const MatchSettings& settings, std::string_view probe,
               std::string_view candidate) noexcept;

} // namespace orvantis::search::fast
