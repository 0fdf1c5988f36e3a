// Whole small search runs, the fast engine against the literal one: the request (options, both
// catalogues, the search list) comes from the input bytes; any difference in the outcome traps.

#include "FuzzExpect.h"
#include "core/search/Search.h"
#include "support/SearchDifferential.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > 4096) // the literal engine compares every pair of a bucket
        return 0;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    orvantis::search::SearchRequest request = orvantis::testing::RequestFromBytes(bytes);
    orvantis::search::SilentObserver observer;
    request.Engine = orvantis::search::SearchEngine::Literal;
    const orvantis::search::RunOutcome literal = orvantis::search::RunSearch(request, observer);
    request.Engine = orvantis::search::SearchEngine::Fast;
    request.Threads = size % 2 == 0 ? 1 : 2;
    const orvantis::search::RunOutcome fast = orvantis::search::RunSearch(request, observer);
    Expect(orvantis::testing::OutcomeDifference(literal, fast).empty());
    return 0;
}
