#pragma once

// The fast engine behind RunSearch: the same operations as the literal engine, the same outcome
// for every request, with the passes run by one kernel over distinct keys. Internal to the
// search module.

#include "core/search/Search.h"
#include "core/search/fast/FastRun.h"
#include "core/search/fast/KeyPool.h"
#include "core/search/fast/Workers.h"

namespace orvantis::search::fast {

RunOutcome RunMissingInMaster(const SearchRequest& request, RunObserver& observer);
RunOutcome RunPresentInMaster(const SearchRequest& request, RunObserver& observer);
RunOutcome RunMasterDuplicates(const SearchRequest& request, RunObserver& observer);
RunOutcome RunSearchListArtists(const SearchRequest& request, RunObserver& observer);

// The search-list check of the first operation on its finished result. A cancel only cuts it short.
void TagSearchListArtists(RunContext& context, Workers& workers, KeyPool& pool);

} // namespace orvantis::search::fast
