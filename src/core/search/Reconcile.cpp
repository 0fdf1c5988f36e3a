/*
 * Reconciles Slave against Master. It runs "present" and then "missing" as sub-runs through a
 * Relay and turns each sub-run's result into a flag per Slave row number. The two flags give each
 * row its agreed status. Explainers then find partners: first for the rows "present" reported,
 * then for the rest that are still unmatched. Workers write each partner into a shared vector at
 * its row's index. A last sweep copies every Slave row, adds the partner columns and lets Weighed
 * mark weak agreements doubtful. A cancel at any point leaves only a fresh header in the result.
 */
#include "core/search/Reconcile.h"

#include "core/search/Explain.h"
#include "core/search/ResultTable.h"
#include "core/search/RunContext.h"
#include "core/text/Numbers.h"
#include "core/text/Texts.h"

#include <memory>
#include <vector>

namespace orvantis::search {

namespace {

// Shows the two runs' progress as the reconciliation's and passes the user's stop on.
class Relay final : public RunObserver
{
  public:
    explicit Relay(RunObserver& target) : m_target(target) {}
    void Report(const RunProgress& progress) override
    {
        RunProgress p = progress;
        // The sub-run's state is relabelled, so a Pass step shows the Reconcile wording in the
        // window.
        p.Operation = SearchMode::Reconcile;
        m_target.Report(p);
    }
    // The stop is forwarded, so a cancel during either sub-run ends that sub-run and is seen as
    // Cancelled here.
    bool CancelRequested() override { return m_target.CancelRequested(); }

  private:
    RunObserver& m_target;
};

// The Slave rows that an operation reports; nothing when the user stopped it.
std::optional<std::vector<std::uint8_t>> ReportedRows(const SearchRequest& request, SearchMode mode, Relay& relay)
{
    SearchRequest sub = request;
    sub.Mode = mode;
    sub.Options.LookFavorites = false; // tags only: the rows stay the same
    // Of the sub-run's outcome, only its status and the row numbers in column 0 of its result are
    // used.
    const RunOutcome outcome = RunSearch(sub, relay);
    if (outcome.Status == RunStatus::Cancelled)
        return std::nullopt;
    // Indexed by Slave row number; slot 0, the header row, stays 0.
    std::vector<std::uint8_t> rows(static_cast<std::size_t>(request.Slave.Table->RowCount()), 0);
    // Any status other than Completed or Cancelled, such as nothing found, counts as no row
    // reported.
    if (outcome.Status != RunStatus::Completed)
        return rows;
    // Row 0 of the result is its header. A text that is not a number (-1), or a number outside the
    // Slave table, is skipped.
    for (int r = 1; r < outcome.Result.RowCount(); ++r) {
        const int row = RowNumberOf(outcome.Result.Cell(0, r));
        if (row > 0 && static_cast<std::size_t>(row) < rows.size())
            rows[static_cast<std::size_t>(row)] = 1;
    }
    return rows;
}

void WriteHeader(catalog::CatalogTable& result, int first)
{
    // This order fixes the offsets WritePartner uses: status at first, then row, artist, album,
    // measure and score at first+1 to first+5.
    const std::string_view headers[ReconcileColumnCount] = {texts::ReconcileStatusHeader,  texts::ReconcileRowHeader,
                                                            texts::ReconcileArtistHeader,  texts::ReconcileAlbumHeader,
                                                            texts::ReconcileMeasureHeader, texts::ReconcileScoreHeader};
    for (int c = 0; c < ReconcileColumnCount; ++c)
        result.SetCell(first + c, 0, headers[c]);
}

// What the result shows of a row's explanation: all of them are kept between the sweeps, so only that.
struct Partner
{
    // -1 means no partner, and only the status cell is then written; a Score of -1 leaves the
    // score cell unwritten.
    int Row = -1;
    MeasureKind Measure = MeasureKind::None;
    int Score = -1;
    bool Matched = false;
    bool Nearest = false;
};

Partner PartnerOf(const Explanation& e) noexcept
{
    // The fields are copied out, so nothing refers back to the Explanation or to its explainer
    // once that explainer is gone.
    return {e.PartnerRow, e.Verdict.Measure, e.Verdict.Score, e.Kind == ExplainKind::Matched,
            e.Kind == ExplainKind::Nearest};
}

// Where both operations agree, weak evidence still asks for a look, without turning the row into
// the opposite status: a pair met only by containment or a starts-with test, and a row missing
// from Master beside a row that scores at least the floor.
ReconcileStatus Weighed(ReconcileStatus agreed, const Partner& partner) noexcept
{
    // For example, an InMaster row whose partner was met by Contains becomes Doubtful, and so does
    // a NotInMaster row with a Nearest partner. A Doubtful row stays Doubtful.
    const bool weakMatch = partner.Measure == MeasureKind::Contains || partner.Measure == MeasureKind::StartsWith;
    if ((agreed == ReconcileStatus::InMaster && weakMatch) ||
        (agreed == ReconcileStatus::NotInMaster && partner.Nearest))
        return ReconcileStatus::Doubtful;
    return agreed;
}

// Status, the partner's row and its artist and album cells as Master shows them, measure, score.
void WritePartner(catalog::CatalogTable& result, int first, int r, ReconcileStatus status, const Partner& partner,
                  const SideSnapshot& master)
{
    result.SetCell(first, r, StatusText(status));
    // Without a partner row, the five columns after the status are not written.
    if (partner.Row < 0)
        return;
    const catalog::CatalogTable& table = *master.Table;
    result.SetCell(first + 1, r, DecimalText(partner.Row));
    result.SetCell(first + 2, r, table.Cell(master.ArtistColumn, partner.Row));
    result.SetCell(first + 3, r, table.Cell(master.AlbumColumn, partner.Row));
    result.SetCell(first + 4, r, MeasureName(partner.Measure));
    if (partner.Score >= 0)
        result.SetCell(first + 5, r, DecimalText(partner.Score));
}

} // namespace

std::string_view StatusText(ReconcileStatus status) noexcept
{
    // Doubtful, and any value the cases do not list, map to StatusDoubtful.
    switch (status) {
    case ReconcileStatus::InMaster:
        return texts::StatusInMaster;
    case ReconcileStatus::NotInMaster:
        return texts::StatusNotInMaster;
    case ReconcileStatus::Doubtful:
        break;
    }
    return texts::StatusDoubtful;
}

std::optional<ReconcileStatus> StatusOfText(std::string_view text) noexcept
{
    // The text must equal one of the three status texts exactly; the first that matches wins.
    for (const ReconcileStatus s : {ReconcileStatus::InMaster, ReconcileStatus::NotInMaster, ReconcileStatus::Doubtful})
        if (text == StatusText(s))
            return s;
    return std::nullopt;
}

RunOutcome RunReconcile(const SearchRequest& request, RunObserver& observer)
{
    const catalog::CatalogTable* master = request.Master.Table.get();
    const catalog::CatalogTable* slave = request.Slave.Table.get();
    // RowCount includes header row 0, so a count of 2 or less means fewer than two data rows.
    if (master == nullptr || slave == nullptr || master->RowCount() <= 2 || slave->RowCount() <= 2)
        return NotRunOutcome();

    RunContext context(request, observer);
    Relay relay(observer);
    const auto present = ReportedRows(request, SearchMode::PresentInMaster, relay);
    // "missing" runs only when "present" was not cancelled; otherwise both count as stopped.
    const auto missing = present ? ReportedRows(request, SearchMode::MissingInMaster, relay) : std::nullopt;
    const int first = slave->ColCount();
    const auto startResult = [&context, slave, first] {
        context.StartResult(*slave);
        context.Result().SetColCount(first + ReconcileColumnCount);
        WriteHeader(context.Result(), first);
    };
    // The header is written before the cancel check, so a cancelled run still returns a
    // header-only result.
    startResult();
    if (!missing) {
        // EndRunEarly takes the end time without marking the run completed.
        context.EndRunEarly();
        return context.FinishCancelled();
    }

    // These copies are the rules the explainers apply, one per operation.
    SearchRequest presentRules = request;
    presentRules.Mode = SearchMode::PresentInMaster;
    SearchRequest missingRules = request;
    missingRules.Mode = SearchMode::MissingInMaster;

    catalog::CatalogTable& result = context.Result();
    // Data rows are 1..rows; row 0 of Slave is its header.
    const int rows = slave->RowCount() - 1;
    context.SetStep(RunStep::Output);
    context.SetCounter(rows);
    // Size rows+1, so the vector is indexed by row number and slot 0 is unused.
    std::vector<ReconcileStatus> statuses(static_cast<std::size_t>(rows) + 1, ReconcileStatus::Doubtful);
    for (int row = 1; row <= rows; ++row) {
        const bool inPresent = (*present)[static_cast<std::size_t>(row)] != 0;
        const bool inMissing = (*missing)[static_cast<std::size_t>(row)] != 0;
        // Present only gives InMaster, missing only gives NotInMaster, and both or neither gives
        // Doubtful.
        statuses[static_cast<std::size_t>(row)] = inPresent && !inMissing   ? ReconcileStatus::InMaster
                                                  : !inPresent && inMissing ? ReconcileStatus::NotInMaster
                                                                            : ReconcileStatus::Doubtful;
    }
    // Three sweeps over the rows: the partners by "present", then by "missing" for the rows
    // "present" does not meet, then the output. One explainer at a time: each holds its own lists.
    const long long work = 3LL * rows;
    const auto share = [&context, rows, work](int sweep, std::size_t done) {
        // The three sweeps share one scale: with 1000 rows, sweep 1 with 500 done passes 1500 of
        // 3000 to PercentOf.
        const int percent = text::PercentOf(work, static_cast<long long>(sweep) * rows + static_cast<long long>(done));
        context.SetPercent(percent, ShareOf::Output);
        context.SetBar(percent);
    };
    const auto stopped = [&context, &share](int sweep, int row) {
        // Only every 1024th output row reports and polls for a cancel; with rows starting at 1,
        // the first poll is at row 1024.
        if (row % 1024 != 0)
            return false;
        share(sweep, static_cast<std::size_t>(row));
        return context.Pump();
    };
    // The rows of a sweep are explained by the workers, each into its own place.
    fast::Workers workers(context, request.Threads);
    const auto explainAll = [&](Explainer& explainer, const std::vector<int>& sweep, int number,
                                std::vector<Partner>& partners) {
        // The sweep holds distinct rows, so each task writes its own slot of partners. A false
        // result from ForEach leads to cancel().
        return workers.ForEach(
            sweep.size(), 64,
            [&](std::size_t k, fast::Budget& budget) {
                partners[static_cast<std::size_t>(sweep[k])] = PartnerOf(explainer.Explain(sweep[k], budget));
            },
            [&](std::size_t done) { share(number, done); });
    };
    const auto cancel = [&context, &startResult] {
        // Any partial output is dropped by restarting the result. EndRun(false) then reports no
        // rows found.
        startResult();
        context.EndRun(false);
        return context.FinishCancelled();
    };
    std::vector<Partner> partners(static_cast<std::size_t>(rows) + 1);
    std::vector<int> sweep;
    {
        Explainer byPresent(presentRules, request.NearestFloor);
        for (int row = 1; row <= rows; ++row)
            if ((*present)[static_cast<std::size_t>(row)] != 0)
                sweep.push_back(row);
        // The explainer reorders the sweep. Partners are still stored by row number, so the output
        // keeps Slave order.
        sweep = byPresent.InArtistOrder(std::move(sweep));
        if (!explainAll(byPresent, sweep, 0, partners))
            return cancel();
    }
    sweep.clear();
    for (int row = 1; row <= rows; ++row) // the rows "present" leaves out
        if (statuses[static_cast<std::size_t>(row)] != ReconcileStatus::InMaster &&
            !partners[static_cast<std::size_t>(row)].Matched)
            sweep.push_back(row);
    // The second explainer is built only when some row still needs a partner.
    if (!sweep.empty()) {
        Explainer byMissing(missingRules, request.NearestFloor);
        sweep = byMissing.InArtistOrder(std::move(sweep));
        if (!explainAll(byMissing, sweep, 1, partners))
            return cancel();
    }
    // Swapping with an empty vector releases the sweep's memory before the output sweep.
    std::vector<int>().swap(sweep);
    // One header row, then one result row per Slave data row, at the same row number.
    result.SetRowCount(rows + 1);
    for (int row = 1; row <= rows; ++row) {
        CopyGridRow(*slave, row, row, result);
        const Partner& partner = partners[static_cast<std::size_t>(row)];
        WritePartner(result, first, row, Weighed(statuses[static_cast<std::size_t>(row)], partner), partner,
                     request.Master);
        // Sweep index 2 places the output sweep in the last third of the bar.
        if (stopped(2, row))
            return cancel();
    }
    // EndRun(true) makes the count all result rows but the header, and FinishWithCount reports
    // that count.
    context.EndRun(true);
    return context.FinishWithCount(true);
}

} // namespace orvantis::search
