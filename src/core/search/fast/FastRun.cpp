#include "core/search/fast/FastRun.h"

#include "core/matching/Bitrate.h"
#include "core/search/ResultTable.h"
#include "core/text/Numbers.h"
#include "core/text/Texts.h"

#include <algorithm>

namespace orvantis::search::fast {

void ProgressBoard::Pass(int pass)
{
    m_context.SetStep(RunStep::Pass, pass);
}

void ProgressBoard::Share(long long total, long long done)
{
    const int percent = text::PercentOf(total, done);
    m_context.SetPercent(percent);
    m_context.SetBar(percent);
}

void ProgressBoard::Counter(long long n, CounterNote note)
{
    m_context.SetCounter(n, note);
}

void ProgressBoard::OutputShare(long long total, long long done)
{
    const int percent = text::PercentOf(total, done);
    m_context.SetPercent(percent, ShareOf::Output);
    m_context.SetBar(percent);
}

ListState BuildList(RunContext& context, Workers& workers, KeyPool& pool, const ListInput& input, EntryList& list)
{
    const catalog::CatalogTable& table = *input.Table;
    const int rowCount = table.RowCount();
    const std::string artistNumber = DecimalText(input.ArtistColumn);
    const matching::IgnoreEntries ignore =
        input.IgnoreList != nullptr ? matching::IgnoreEntries(*input.IgnoreList) : matching::IgnoreEntries();

    struct PreparedRow
    {
        matching::RowKeys Keys;
        std::uint16_t Bitrate = 0;
        bool Marked = false;
    };
    // Rows are prepared a block at a time, so that the normalised keys held at once are a
    // block's, not the whole table's: a table of many short rows would otherwise need several
    // times its own size just for them.
    constexpr std::size_t Block = 1u << 16;
    const auto total = static_cast<std::size_t>(rowCount);
    std::vector<PreparedRow> rows(std::min(Block, total));
    // A row the list drops at once (no key, the header row, a bitrate filtered out) keeps only
    // its mark; entries are made for the others, in row order. A file of empty lines then costs
    // a bit per line here, not an entry. The room is reserved but only touched as it fills.
    std::vector<std::uint64_t> marked((total + 63) / 64, 0);
    list.Reset(0);
    list.Entries.reserve(total);
    list.Marks.reserve(total);
    int dropped = 0;
    for (std::size_t first = 0; first < total; first += Block) {
        const std::size_t count = std::min(Block, total - first);
        const bool done = workers.ForEach(
            count, 256,
            [&](std::size_t i, Budget&) {
                const int r = static_cast<int>(first + i);
                PreparedRow& row = rows[i];
                if (input.ReadBitrates) {
                    row.Bitrate = matching::ReadBitrate(table.Cell(input.BitrateColumn, r));
                    row.Marked =
                        input.SlaveFilter != nullptr && matching::SlaveRowDropped(*input.SlaveFilter, row.Bitrate);
                }
                row.Keys = matching::BuildRowKeys(table, r, input.ArtistColumn, input.AlbumColumn, input.Structure,
                                                  input.Switches, ignore);
                // The last test drops the numbered header row the readers produce.
                row.Marked = row.Marked || row.Keys.ArtistKey == matching::EmptyMark ||
                             (!input.Switches.Joined && row.Keys.AlbumKey == matching::EmptyMark) ||
                             table.Cell(input.ArtistColumn, r) == artistNumber;
            },
            [&](std::size_t doneRows) {
                context.SetBar(text::PercentOf(rowCount, static_cast<long long>(first + doneRows)));
            });
        if (!done)
            return ListState::Cancelled;

        for (std::size_t i = 0; i < count; ++i) {
            const std::size_t r = first + i;
            PreparedRow& row = rows[i];
            // Every row's keys go into the pool, dropped or not, so that it holds what it always held.
            Entry e;
            e.Artist = pool.Intern(row.Keys.ArtistKey);
            e.Album = pool.Intern(row.Keys.AlbumKey);
            if (row.Marked) {
                marked[r / 64] |= std::uint64_t{1} << (r % 64);
                ++dropped;
            } else {
                list.Add(e, row.Bitrate, false);
            }
            row = PreparedRow{};
            if ((r & 0xFFFF) == 0xFFFF && workers.Poll())
                return ListState::Cancelled;
        }
    }
    // "rows = {}" would keep the block's room: assigning an empty list does not free it.
    rows.clear();
    rows.shrink_to_fit();
    if (input.BarTo100)
        context.SetBar(100);
    if (list.Entries.size() < list.Entries.capacity() / 2) {
        list.Entries.shrink_to_fit();
        list.Marks.shrink_to_fit();
    }
    Budget budget = workers.OwnBudget();
    if (!list.DropMarkedRows(total, marked, dropped, &budget))
        return ListState::Cancelled;
    list.Skipped = std::move(marked); // the rows of the entries follow from it
    if (list.Empty())
        return ListState::Empty;
    return list.SortByArtistKey(pool, &budget) ? ListState::Ready : ListState::Cancelled;
}

RunOutcome EndWhileBuilding(RunContext& context, ListState state)
{
    context.EndRunEarly();
    return state == ListState::Cancelled ? context.FinishCancelled() : context.FinishNothingFound();
}

RunOutcome EndBeforeOutput(RunContext& context, RunStatus status)
{
    context.EndRun(false);
    return status == RunStatus::Cancelled ? context.FinishCancelled() : context.FinishNothingFound();
}

std::optional<RunOutcome> OpenAndBuildLists(RunContext& context, Workers& workers, KeyPool& pool,
                                            const ListInput& master, EntryList& masterList, const ListInput* slave,
                                            EntryList* slaveList)
{
    const SearchRequest& request = context.Request();
    context.Open(RunStep::MasterValues, request.Master.Path, slave != nullptr ? request.Slave.Path : std::string());
    if (const ListState state = BuildList(context, workers, pool, master, masterList); state != ListState::Ready)
        return EndWhileBuilding(context, state);
    if (slave == nullptr)
        return std::nullopt;
    context.SetStep(RunStep::SlaveValues);
    ListInput last = *slave;
    last.BarTo100 = true;
    if (const ListState state = BuildList(context, workers, pool, last, *slaveList); state != ListState::Ready)
        return EndWhileBuilding(context, state);
    return std::nullopt;
}

std::string ReasonText(const Reason& reason, std::uint16_t ownBitrate)
{
    switch (reason.What) {
    case Reason::None:
        break;
    case Reason::UnknownBitrate:
        return std::string(texts::UnknownBitrateReason);
    case Reason::Upgrade:
        return matching::UpgradeNote(reason.MasterBitrate, ownBitrate);
    case Reason::FoundPosition:
        return std::string(texts::FoundPosition);
    }
    return {};
}

int OutputRows(RunContext& context, ProgressBoard& board, EntryList& list, std::vector<Reason>& reasons,
               const OutputStep& step)
{
    catalog::CatalogTable& result = context.Result();
    const auto count = static_cast<long long>(list.Size());
    // Rows are unique in a list, so any sort by row gives the literal quicksort's order (which
    // moves the entries not written too, changing nothing for the others).
    std::vector<std::uint32_t>& order = list.Order;
    if (step.OnlyMarked)
        std::erase_if(order, [&list](std::uint32_t id) { return !list.Marked(id); });
    list.KeepRowsSorted(order, count > 2);
    // Only the rows, and the reasons when there are any, outlive the list: the copies below then
    // take the room the entries had.
    std::vector<Reason> rowReasons;
    std::vector<std::uint16_t> rowBitrates;
    if (!reasons.empty()) {
        rowReasons.reserve(order.size());
        rowBitrates.reserve(order.size());
        for (const std::uint32_t id : order) {
            rowReasons.push_back(reasons[id]);
            rowBitrates.push_back(list.Bitrate(id));
        }
    }
    list.IdsToRows(order);
    std::vector<std::uint32_t> rows = std::move(order);
    list.Release();
    std::vector<Reason>().swap(reasons);

    int cursor = 1;
    for (std::size_t k = 0; k < rows.size(); ++k) {
        CopyGridRow(*step.Source, static_cast<int>(rows[k]), cursor, result);
        if (!rowReasons.empty()) {
            const std::string reason = ReasonText(rowReasons[k], rowBitrates[k]);
            if (!reason.empty())
                result.SetCell(result.ColCount() - 1, cursor, reason);
        }
        result.SetRowCount(result.RowCount() + 1);
        ++cursor;
    }
    // The step does not let the window breathe: only its last texts are ever shown.
    if (step.CountRows && cursor > 1)
        board.Counter(cursor - 1);
    if (count > 0)
        board.OutputShare(count, count - 1);
    if (result.RowCount() > 2)
        result.SetRowCount(result.RowCount() - 1);
    return cursor - 1;
}

} // namespace orvantis::search::fast
