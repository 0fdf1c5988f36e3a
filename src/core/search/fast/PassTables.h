#pragma once

// The pass tables of the comparing operations, shared by the fast engine and the explanation of
// its results, so that both read one rule for a pass.

#include "core/search/fast/PassKernel.h"

namespace orvantis::search::fast {

// {bucket, artist test, album test} of the three passes of "present" and "duplicates".
inline constexpr PassRule FoundPasses[] = {
    {BucketRule::FirstLetter, KeyRule::Similar, KeyRule::Similar},
    {BucketRule::KeyLength, KeyRule::RunsBothWays, KeyRule::RunsBothWays},
    {BucketRule::Everything, KeyRule::Contains, KeyRule::Contains},
};

// {bucket, artist test, album test} of the three passes of "missing".
inline constexpr PassRule MissingPasses[] = {
    {BucketRule::FirstLetter, KeyRule::SimilarOrPrefix, KeyRule::SimilarOrContains},
    {BucketRule::KeyLength, KeyRule::RunsBothWays, KeyRule::RunsBothWays},
    {BucketRule::Everything, KeyRule::Contains, KeyRule::Contains},
};

// {bucket, artist test} of the three passes of "artists" (names have no album).
inline constexpr PassRule ArtistsPasses[] = {
    {BucketRule::FirstLetter, KeyRule::NameSimilar, KeyRule::Always},
    {BucketRule::KeyLength, KeyRule::NameRuns, KeyRule::Always},
    {BucketRule::Everything, KeyRule::NameInside, KeyRule::Always},
};

// Pass 1..3 of "present" and "duplicates"; the joined comparison drops the album test.
constexpr PassRule FoundRuleOf(int pass, bool joined) noexcept
{
    PassRule rule = FoundPasses[pass - 1];
    if (joined)
        rule.Album = KeyRule::Always;
    return rule;
}

// Pass 1..3 of "missing"; greedy mode drops the prefix test, the joined comparison the album test.
constexpr PassRule MissingRuleOf(int pass, bool greedy, bool joined) noexcept
{
    PassRule rule = MissingPasses[pass - 1];
    if (pass == 1 && greedy)
        rule.Artist = KeyRule::Similar;
    if (joined)
        rule.Album = KeyRule::Always;
    return rule;
}

// How many passes the operations run.
constexpr int FoundPassCount(bool greedy) noexcept
{
    return greedy ? 3 : 2;
}
constexpr int MissingPassCount(bool greedy) noexcept
{
    return greedy ? 2 : 3;
}

} // namespace orvantis::search::fast
