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
        p.Operation = SearchMode::Reconcile;
        m_target.Report(p);
    }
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
    const RunOutcome outcome = RunSearch(sub, relay);
    if (outcome.Status == RunStatus::Cancelled)
        return std::nullopt;
    std::vector<std::uint8_t> rows(static_cast<std::size_t>(request.Slave.Table->RowCount()), 0);
    if (outcome.Status != RunStatus::Completed)
        return rows;
    for (int r = 1; r < outcome.Result.RowCount(); ++r) {
        const int row = RowNumberOf(outcome.Result.Cell(0, r));
        if (row > 0 && static_cast<std::size_t>(row) < rows.size())
            rows[static_cast<std::size_t>(row)] = 1;
    }
    return rows;
}

void WriteHeader(catalog::CatalogTable& result, int first)
{
    const std::string_view headers[ReconcileColumnCount] = {texts::ReconcileStatusHeader,  texts::ReconcileRowHeader,
                                                            texts::ReconcileArtistHeader,  texts::ReconcileAlbumHeader,
                                                            texts::ReconcileMeasureHeader, texts::ReconcileScoreHeader};
    for (int c = 0; c < ReconcileColumnCount; ++c)
        result.SetCell(first + c, 0, headers[c]);
}

// Status, the partner's row and its artist and album cells as Master shows them, measure, score.
void WritePartner(catalog::CatalogTable& result, int first, int r, ReconcileStatus status, const Explanation& e,
                  const SideSnapshot& master)
{
    result.SetCell(first, r, StatusText(status));
    if (e.PartnerRow < 0)
        return;
    const catalog::CatalogTable& table = *master.Table;
    result.SetCell(first + 1, r, DecimalText(e.PartnerRow));
    result.SetCell(first + 2, r, table.Cell(master.ArtistColumn, e.PartnerRow));
    result.SetCell(first + 3, r, table.Cell(master.AlbumColumn, e.PartnerRow));
    result.SetCell(first + 4, r, MeasureName(e.Verdict.Measure));
    if (e.Verdict.Score >= 0)
        result.SetCell(first + 5, r, DecimalText(e.Verdict.Score));
}

} // namespace

std::string_view StatusText(ReconcileStatus status) noexcept
{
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
    for (const ReconcileStatus s : {ReconcileStatus::InMaster, ReconcileStatus::NotInMaster, ReconcileStatus::Doubtful})
        if (text == StatusText(s))
            return s;
    return std::nullopt;
}

RunOutcome RunReconcile(const SearchRequest& request, RunObserver& observer)
{
    const catalog::CatalogTable* master = request.Master.Table.get();
    const catalog::CatalogTable* slave = request.Slave.Table.get();
    if (master == nullptr || slave == nullptr || master->RowCount() <= 2 || slave->RowCount() <= 2)
        return NotRunOutcome();

    RunContext context(request, observer);
    Relay relay(observer);
    const auto present = ReportedRows(request, SearchMode::PresentInMaster, relay);
    const auto missing = present ? ReportedRows(request, SearchMode::MissingInMaster, relay) : std::nullopt;
    const int first = slave->ColCount();
    const auto startResult = [&context, slave, first] {
        context.StartResult(*slave);
        context.Result().SetColCount(first + ReconcileColumnCount);
        WriteHeader(context.Result(), first);
    };
    startResult();
    if (!missing) {
        context.EndRunEarly();
        return context.FinishCancelled();
    }

    SearchRequest presentRules = request;
    presentRules.Mode = SearchMode::PresentInMaster;
    SearchRequest missingRules = request;
    missingRules.Mode = SearchMode::MissingInMaster;
    Explainer byPresent(presentRules, request.NearestFloor);
    std::unique_ptr<Explainer> byMissing; // only for rows that "present" leaves out

    catalog::CatalogTable& result = context.Result();
    const int rows = slave->RowCount() - 1;
    result.SetRowCount(rows + 1);
    context.SetStep(RunStep::Output);
    context.SetCounter(rows);
    for (int row = 1; row <= rows; ++row) {
        const bool inPresent = (*present)[static_cast<std::size_t>(row)] != 0;
        const bool inMissing = (*missing)[static_cast<std::size_t>(row)] != 0;
        ReconcileStatus status = inPresent && !inMissing   ? ReconcileStatus::InMaster
                                 : !inPresent && inMissing ? ReconcileStatus::NotInMaster
                                                           : ReconcileStatus::Doubtful;
        Explanation e;
        if (inPresent) {
            e = byPresent.Explain(row);
        }
        if (status != ReconcileStatus::InMaster && e.Kind != ExplainKind::Matched) {
            if (!byMissing)
                byMissing = std::make_unique<Explainer>(missingRules, request.NearestFloor);
            e = byMissing->Explain(row);
        }
        // Where both operations agree, weak evidence still asks for a look, without turning the
        // row into the opposite status: a pair met only by containment or a starts-with test, and
        // a row missing from Master beside a row that scores at least the floor.
        const bool weakMatch =
            e.Verdict.Measure == MeasureKind::Contains || e.Verdict.Measure == MeasureKind::StartsWith;
        if ((status == ReconcileStatus::InMaster && weakMatch) ||
            (status == ReconcileStatus::NotInMaster && e.Kind == ExplainKind::Nearest))
            status = ReconcileStatus::Doubtful;
        CopyGridRow(*slave, row, row, result);
        WritePartner(result, first, row, status, e, request.Master);
        if (row % 1024 == 0) {
            const int percent = text::PercentOf(rows, row);
            context.SetPercent(percent, ShareOf::Output);
            context.SetBar(percent);
            if (context.Pump()) {
                startResult();
                context.EndRun(false);
                return context.FinishCancelled();
            }
        }
    }
    context.EndRun(true);
    return context.FinishWithCount(true);
}

} // namespace orvantis::search
