// The fast engine against the literal one, outcome for outcome, on generated catalogue pairs.
// ORVANTIS_DIFFERENTIAL_CASES and ORVANTIS_DIFFERENTIAL_ROWS raise the number and size of the
// pairs (the benchmark script runs it so at larger sizes).

#include "SearchTestSupport.h"
#include "core/search/Search.h"
#include "support/SearchDifferential.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

using namespace orvantis::search;
using orvantis::testing::FixedClock;
using orvantis::testing::GeneratedRequest;
using orvantis::testing::OutcomeDifference;

namespace {

int EnvironmentNumber(const char* name, int fallback)
{
    const char* value = std::getenv(name);
    return value != nullptr && std::atoi(value) > 0 ? std::atoi(value) : fallback;
}

RunOutcome RunWith(SearchRequest request, SearchEngine engine, int threads)
{
    request.Engine = engine;
    request.Threads = threads;
    request.Clock = FixedClock(1000, 66432);
    SilentObserver observer;
    return RunSearch(request, observer);
}

const SearchMode Modes[] = {SearchMode::MissingInMaster, SearchMode::PresentInMaster, SearchMode::MasterDuplicates,
                            SearchMode::SearchListArtists};

TEST(FastEngine, GivesTheLiteralOutcomeOnGeneratedPairs)
{
    const int cases = EnvironmentNumber("ORVANTIS_DIFFERENTIAL_CASES", 150);
    const int rows = EnvironmentNumber("ORVANTIS_DIFFERENTIAL_ROWS", 40);
    for (int seed = 1; seed <= cases; ++seed) {
        SearchRequest request = GeneratedRequest(static_cast<std::uint32_t>(seed), 4 + seed % rows);
        for (const SearchMode mode : Modes) {
            request.Mode = mode;
            const RunOutcome literal = RunWith(request, SearchEngine::Literal, 1);
            const RunOutcome fast = RunWith(request, SearchEngine::Fast, 1 + seed % 2);
            ASSERT_EQ(OutcomeDifference(literal, fast), "") << "seed " << seed << ", mode " << static_cast<int>(mode);
        }
    }
}

} // namespace
