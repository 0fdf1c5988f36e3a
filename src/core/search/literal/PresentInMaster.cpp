// Albums in Slave that Master also holds, and duplicates inside Master: the same three passes,
// over two lists or over one.

#include "core/search/Marking.h"
#include "core/search/literal/LiteralEngine.h"
#include "core/text/Texts.h"

namespace orvantis::search::literal {

namespace {

// Ends a run that was stopped during the passes. EndRun gets false before FinishCancelled builds
// the outcome. A stop while the lists are being built ends through EndRunEarly in BuildOrEnd
// instead.
RunOutcome EndWithCancel(RunContext& context)
{
    context.EndRun(false);
    return context.FinishCancelled();
}

// Builds one list; nullopt when it is ready, otherwise the outcome of the early end.
std::optional<RunOutcome> BuildOrEnd(RunContext& context, const ListInput& input, MArr& values)
{
    // Ready returns nullopt so the caller goes on. Cancelled ends early with the cancelled
    // outcome. Empty falls through below.
    switch (BuildValueList(context, input, values)) {
    case ListState::Ready:
        return std::nullopt;
    case ListState::Cancelled:
        context.EndRunEarly();
        return context.FinishCancelled();
    case ListState::Empty:
        break;
    }
    // Reached for an Empty list: the run ends early and reports nothing found rather than a
    // cancel.
    context.EndRunEarly();
    return context.FinishNothingFound();
}

// Passes, output of the decided entries, end. `lists` are sorted by length before pass 2.
RunOutcome MatchAndOutput(FoundPassRun& run, const catalog::CatalogTable& source, const std::vector<MArr*>& lists)
{
    RunContext& context = run.Context;
    const SearchRequest& request = context.Request();
    const bool greedy = request.Options.DupGreedMode;
    // Containment held to word bounds is safe enough to run without the greedy mode.
    const int passes = greedy || request.Options.RefineWordBounds ? 3 : 2;
    MarkDecidedSame(run);
    // passes is 2 when DupGreedMode and RefineWordBounds are both off, and 3 when either is on.
    // Found and the counter are zeroed only at pass 1, so whatever later passes add to run.Found
    // adds up into the count shown at output.
    for (int pass = 1; pass <= passes; ++pass) {
        context.SetStep(RunStep::Pass, pass);
        if (pass == 1) {
            run.Found = 0;
            context.SetCounter(0, CounterNote::Restarted);
        }
        // In RunMasterDuplicates `lists` holds a single pointer, so the one list that serves both
        // sides is sorted once, not twice.
        if (pass == 2)
            for (MArr* list : lists)
                SortByKeyLength(*list);
        context.SetBar(0);
        // A false return means the user stopped the pass, so no rows are written for a partial
        // match.
        if (!RunFoundPass(run, pass))
            return EndWithCancel(context);
        // Only pass 1 forces the bar to 100. Later passes leave it where RunFoundPass left it.
        if (pass == 1)
            context.SetBar(100);
    }

    context.SetStep(RunStep::Output);
    context.SetCounter(run.Found);
    context.Repaint();
    // The count of written rows decides both the EndRun flag and the outcome passed to
    // FinishWithCount.
    const int written = OutputRows(context, run.Probes, {&source, true, false});

    context.EndRun(written > 0);
    // Found positions are marked only in greedy mode, on the column index
    // request.Slave.ArtistColumn.
    if (greedy)
        MarkFoundPositions(context.Result(), request.Slave.ArtistColumn);
    context.FitReasonColumn();
    return context.FinishWithCount(written > 0);
}

} // namespace

RunOutcome RunPresentInMaster(const SearchRequest& request, RunObserver& observer)
{
    const catalog::CatalogTable* master = request.Master.Table.get();
    const catalog::CatalogTable* slave = request.Slave.Table.get();
    // Tables of two rows or fewer return before any RunContext exists, so nothing is opened or
    // started.
    if (master == nullptr || slave == nullptr || master->RowCount() <= 2 || slave->RowCount() <= 2)
        return NotRunOutcome();

    RunContext context(request, observer);
    const settings::Options& options = request.Options;
    const int tolerance = options.DupMatchPercent.Value();
    // The result takes its shape from Slave, the table whose rows are output.
    context.StartResult(*slave);

    context.Open(RunStep::MasterValues, request.Master.Path, request.Slave.Path);

    // One set of switches, built from both structures, serves both lists so that their keys are
    // comparable.
    matching::KeySwitches switches =
        matching::MakeKeySwitches(request.Master.Structure, request.Slave.Structure, options.IgnoreWordsDup);
    switches.Refine = RefineOptionsOf(options);
    MArr masterValues;
    MArr slaveValues;
    // The Master list is built first. Only the Slave input sets BarTo100.
    const ListInput masterInput = ListInputFor(request.Master, switches, request.IgnoreList);
    if (auto early = BuildOrEnd(context, masterInput, masterValues))
        return std::move(*early);
    context.SetStep(RunStep::SlaveValues);
    ListInput slaveInput = ListInputFor(request.Slave, switches, request.IgnoreList);
    slaveInput.BarTo100 = true;
    if (auto early = BuildOrEnd(context, slaveInput, slaveValues))
        return std::move(*early);

    // Slave values come first and Master values second, with false in the third slot. The
    // duplicates run puts its one list in both places with true there.
    FoundPassRun run{context,
                     slaveValues,
                     masterValues,
                     false,
                     tolerance,
                     switches.Joined,
                     0,
                     {switches, request.IgnoreList, tolerance},
                     &slaveInput,
                     &masterInput};
    // Both lists are passed so that each is re-sorted by key length before pass 2.
    return MatchAndOutput(run, *slave, {&slaveValues, &masterValues});
}

RunOutcome RunMasterDuplicates(const SearchRequest& request, RunObserver& observer)
{
    const catalog::CatalogTable* master = request.Master.Table.get();
    if (master == nullptr || master->RowCount() <= 2)
        return NotRunOutcome();

    RunContext context(request, observer);
    const settings::Options& options = request.Options;
    const int tolerance = options.DupMatchPercent.Value();
    context.StartResult(*master);

    // No Slave is involved, so the second path is empty.
    context.Open(RunStep::MasterValues, request.Master.Path, {});

    matching::KeySwitches switches = matching::MakeKeySwitches(request.Master.Structure, options.IgnoreWordsDup);
    switches.Refine = RefineOptionsOf(options);
    MArr values;
    const ListInput input = ListInputFor(request.Master, switches, request.IgnoreList);
    if (auto early = BuildOrEnd(context, input, values))
        return std::move(*early);

    // The same list stands on both sides, with true in the third slot.
    FoundPassRun run{context,   values,          values, true,
                     tolerance, switches.Joined, 0,      {switches, request.IgnoreList, tolerance},
                     &input,    &input};
    return MatchAndOutput(run, *master, {&values});
}

} // namespace orvantis::search::literal
