// Albums in Slave that Master also holds, and duplicates inside Master: the same three passes,
// over two lists or over one.

#include "core/search/Marking.h"
#include "core/search/Operations.h"
#include "core/text/Texts.h"

namespace orvantis::search::detail {

namespace {

// Closes the run with EndRun(false) before reporting the cancel; used once the lists are built,
// unlike the early end in BuildOrEnd.
RunOutcome EndWithCancel(RunFrame& frame)
{
    frame.EndRun(false);
    return frame.FinishCancelled();
}

// Builds one list; nullopt when it is ready, otherwise the outcome of the early end.
std::optional<RunOutcome> BuildOrEnd(RunFrame& frame, const ListInput& input, MArr& values)
{
    // Both Cancelled and Empty end the run early; an empty list reports that nothing was found
    // rather than a cancel.
    switch (BuildValueList(frame, input, values)) {
    case ListState::Ready:
        return std::nullopt;
    case ListState::Cancelled:
        frame.EndRunEarly();
        return frame.FinishCancelled();
    case ListState::Empty:
        break;
    }
    frame.EndRunEarly();
    return frame.FinishNothingFound();
}

// Passes, output of the decided entries, end. `lists` are sorted by length before pass 2.
RunOutcome MatchAndOutput(FoundPassRun& run, const catalog::CatalogTable& source, const std::vector<MArr*>& lists)
{
    RunFrame& frame = run.Frame;
    const SearchRequest& request = frame.Request();
    const bool greedy = request.Options.DupGreedMode;
    // DupGreedMode adds a third pass, and the same flag later turns found-position rows money
    // green.
    const int passes = greedy ? 3 : 2;
    for (int pass = 1; pass <= passes; ++pass) {
        frame.SetStep(RunStep::Pass, pass);
        // Found is zeroed only here, so passes 2 and 3 add to the count that pass 1 started.
        if (pass == 1) {
            run.Found = 0;
            frame.SetCounter(0, CounterNote::Restarted);
        }
        // The lists are sorted once, before pass 2; pass 3 keeps that order.
        if (pass == 2)
            for (MArr* list : lists)
                SortByKeyLength(*list);
        frame.SetBar(0);
        // A false return means the pass was cancelled.
        if (!RunFoundPass(run, pass))
            return EndWithCancel(frame);
        // Only pass 1 sets the bar to full itself; the later passes leave it where RunFoundPass
        // left it.
        if (pass == 1)
            frame.SetBar(100);
    }

    frame.SetStep(RunStep::Output);
    frame.SetCounter(run.Found);
    frame.Repaint();
    // The rows are taken from source: Slave for the present search, Master for duplicates.
    const int written = OutputRows(frame, run.Probes, {&source, true, false});

    // The run counts as having a result only if at least one row was written; colouring and
    // fitting the Reason column come after EndRun.
    frame.EndRun(written > 0);
    if (greedy)
        MarkFoundPositions(frame.Result(), request.Slave.ArtistColumn);
    frame.FitReasonColumn();
    return frame.FinishWithCount(written > 0);
}

} // namespace

RunOutcome RunPresentInMaster(const SearchRequest& request, RunObserver& observer)
{
    const catalog::CatalogTable* master = request.Master.Table.get();
    const catalog::CatalogTable* slave = request.Slave.Table.get();
    // Each table needs more than two rows, otherwise nothing runs and NotRunOutcome is returned.
    if (master == nullptr || slave == nullptr || master->RowCount() <= 2 || slave->RowCount() <= 2)
        return NotRunOutcome();

    RunFrame frame(request, observer);
    const settings::Options& options = request.Options;
    const int tolerance = options.DupMatchPercent.Value();
    frame.StartResult(*slave);

    frame.Open(RunStep::MasterValues, request.Master.Path, request.Slave.Path);

    // The switches come from both structures, so the two lists are built with the same key rules
    // and compare alike.
    const matching::KeySwitches switches =
        matching::MakeKeySwitches(request.Master.Structure, request.Slave.Structure, options.IgnoreWordsDup);
    MArr masterValues;
    MArr slaveValues;
    const ListInput masterInput = ListInputFor(request.Master, switches, request.IgnoreList);
    if (auto early = BuildOrEnd(frame, masterInput, masterValues))
        return std::move(*early);
    frame.SetStep(RunStep::SlaveValues);
    ListInput slaveInput = ListInputFor(request.Slave, switches, request.IgnoreList);
    // Only the second list, the last one built, carries the bar to 100.
    slaveInput.BarTo100 = true;
    if (auto early = BuildOrEnd(frame, slaveInput, slaveValues))
        return std::move(*early);

    // Slave's list comes first and Master's second; the flag is false here, while the duplicate
    // search passes true with one list in both places.
    FoundPassRun run{frame, slaveValues, masterValues, false, tolerance, switches.Joined, 0};
    return MatchAndOutput(run, *slave, {&slaveValues, &masterValues});
}

RunOutcome RunMasterDuplicates(const SearchRequest& request, RunObserver& observer)
{
    const catalog::CatalogTable* master = request.Master.Table.get();
    if (master == nullptr || master->RowCount() <= 2)
        return NotRunOutcome();

    RunFrame frame(request, observer);
    const settings::Options& options = request.Options;
    const int tolerance = options.DupMatchPercent.Value();
    frame.StartResult(*master);

    frame.Open(RunStep::MasterValues, request.Master.Path, {});

    const matching::KeySwitches switches = matching::MakeKeySwitches(request.Master.Structure, options.IgnoreWordsDup);
    MArr values;
    const ListInput input = ListInputFor(request.Master, switches, request.IgnoreList);
    if (auto early = BuildOrEnd(frame, input, values))
        return std::move(*early);

    // One list fills both sides, so Master is compared against itself.
    FoundPassRun run{frame, values, values, true, tolerance, switches.Joined, 0};
    // Only one pointer is passed, so pass 2 sorts the shared list once.
    return MatchAndOutput(run, *master, {&values});
}

} // namespace orvantis::search::detail
