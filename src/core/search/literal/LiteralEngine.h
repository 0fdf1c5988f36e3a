#pragma once

// The literal engine: the four operations followed step by step as they were first written, every
// probe against its whole bucket, with the plain quicksort deciding the order of ties. It is the
// plain reference that every optimisation is checked against (SearchEngine::Literal), not the
// engine users run; keep it simple rather than fast. Internal to the search module; callers use
// RunSearch.

#include "core/search/RunContext.h"
#include "core/search/Search.h"
#include "core/search/literal/ListSteps.h"

namespace orvantis::search::literal {

RunOutcome RunMissingInMaster(const SearchRequest& request, RunObserver& observer);
RunOutcome RunPresentInMaster(const SearchRequest& request, RunObserver& observer);
RunOutcome RunMasterDuplicates(const SearchRequest& request, RunObserver& observer);
RunOutcome RunSearchListArtists(const SearchRequest& request, RunObserver& observer);

// The three passes shared by the second and third operations: probes are decided at their first
// matching candidate (Marked = 1, Reason "Found Position!" in pass 3); candidates are never used
// up. With one list for both roles a probe is not compared with itself.
struct FoundPassRun
{
    RunContext& Context;
    MArr& Probes;
    const MArr& Candidates;
    bool SameList = false; // duplicates: pump after every comparison, skip the probe's own row
    int Tolerance = 80;
    bool Joined = false;
    int Found = 0; // runs on across the passes
    // Refinements (RefineRun.Switches.Refine all off: none): the rows of both lists' sides.
    matching::RefineRun Refine;
    const ListInput* ProbeSide = nullptr;
    const ListInput* CandidateSide = nullptr;
};
// Probes marked the same as a candidate by the user are decided before the passes, with the
// decision as their reason.
void MarkDecidedSame(FoundPassRun& run);
// Pass 1, 2 or 3; false when the user stopped the run.
bool RunFoundPass(FoundPassRun& run, int pass);

// Tags result rows whose artist is on the search list ("Searched!", "Searched?"). A cancel only
// cuts the tagging short.
void TagSearchListArtists(RunContext& context);

} // namespace orvantis::search::literal
