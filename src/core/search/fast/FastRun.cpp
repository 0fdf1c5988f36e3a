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

namespace {

// A row's keys and whether the list drops it at once, as the workers leave them.
struct PreparedRow
{
    matching::RowKeys Keys;
    std::vector<int> TitleNumbers; // when the numbers refinement reads them
    std::uint16_t Bitrate = 0;
    bool Marked = false;
};

// Rows are prepared a block at a time, so that the normalised keys held at once are a block's,
// not the whole table's: a table of many short rows would otherwise need several times its own
// size just for them.
constexpr std::size_t RowBlock = 1u << 16;

// One list in the making.
struct ListBuild
{
    RunContext& Context;
    Workers& Work;
    KeyPool& Pool;
    const ListInput& Input;
    EntryList& List;
    const catalog::CatalogTable& Table;
    std::string ArtistNumber;
    matching::IgnoreEntries Ignore;
    std::size_t Total; // rows
    std::vector<PreparedRow> Rows;
    // A row the list drops at once (no key, the header row, a bitrate filtered out) keeps only
    // its mark; entries are made for the others, in row order. A file of empty lines then costs
    // a bit per line here, not an entry.
    std::vector<std::uint64_t> Marked;
    int Dropped = 0;
    bool Numbers = false; // the numbers refinement reads each row's title numbers
};

void PrepareRow(const ListBuild& b, int r, PreparedRow& row)
{
    const ListInput& input = b.Input;
    if (input.ReadBitrates) {
        row.Bitrate = matching::ReadBitrate(b.Table.Cell(input.BitrateColumn, r));
        row.Marked = input.SlaveFilter != nullptr && matching::SlaveRowDropped(*input.SlaveFilter, row.Bitrate);
    }
    if (b.Numbers)
        row.Keys = matching::BuildRowKeys(b.Table, r, input.ArtistColumn, input.AlbumColumn, input.Structure,
                                          input.Switches, b.Ignore, row.TitleNumbers);
    else
        row.Keys = matching::BuildRowKeys(b.Table, r, input.ArtistColumn, input.AlbumColumn, input.Structure,
                                          input.Switches, b.Ignore);
    // The last test drops the numbered header row the readers produce.
    row.Marked = row.Marked || row.Keys.ArtistKey == matching::EmptyMark ||
                 (!input.Switches.Joined && row.Keys.AlbumKey == matching::EmptyMark) ||
                 b.Table.Cell(input.ArtistColumn, r) == b.ArtistNumber;
}

// Rows [first, first + count) prepared by the workers; false when the user stopped the run.
bool PrepareBlock(ListBuild& b, std::size_t first, std::size_t count)
{
    const int rowCount = b.Table.RowCount();
    return b.Work.ForEach(
        count, 256, [&b, first](std::size_t i, Budget&) { PrepareRow(b, static_cast<int>(first + i), b.Rows[i]); },
        [&b, first, rowCount](std::size_t doneRows) {
            b.Context.SetBar(text::PercentOf(rowCount, static_cast<long long>(first + doneRows)));
        });
}

// The prepared rows into the pool and the list, in row order; false when the user stopped the run.
bool AddBlock(ListBuild& b, std::size_t first, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t r = first + i;
        PreparedRow& row = b.Rows[i];
        // Every row's keys go into the pool, dropped or not, so that it holds what it always held.
        Entry e;
        e.Artist = b.Pool.Intern(row.Keys.ArtistKey);
        e.Album = b.Pool.Intern(row.Keys.AlbumKey);
        if (row.Marked) {
            b.Marked[r / 64] |= std::uint64_t{1} << (r % 64);
            ++b.Dropped;
        } else {
            b.List.Add(e, row.Bitrate, false);
            if (b.Numbers)
                b.List.TitleNumbers.Add(row.TitleNumbers);
        }
        row = PreparedRow{};
        if ((r & 0xFFF) == 0xFFF && b.Work.Poll())
            return false;
    }
    return true;
}

// The dropped rows cut off and the list sorted by artist key.
ListState FinishList(ListBuild& b)
{
    // "rows = {}" would keep the block's room: assigning an empty list does not free it.
    b.Rows.clear();
    b.Rows.shrink_to_fit();
    if (b.Input.BarTo100)
        b.Context.SetBar(100);
    EntryList& list = b.List;
    if (list.Entries.size() < list.Entries.capacity() / 2) {
        list.Entries.shrink_to_fit();
        list.Marks.shrink_to_fit();
    }
    Budget budget = b.Work.OwnBudget();
    if (!list.DropMarkedRows(b.Total, b.Marked, b.Dropped, &budget))
        return ListState::Cancelled;
    list.Skipped = std::move(b.Marked); // the rows of the entries follow from it
    if (list.Empty())
        return ListState::Empty;
    return list.SortByArtistKey(b.Pool, &budget) ? ListState::Ready : ListState::Cancelled;
}

} // namespace

ListState BuildList(RunContext& context, Workers& workers, KeyPool& pool, const ListInput& input, EntryList& list)
{
    const catalog::CatalogTable& table = *input.Table;
    const auto total = static_cast<std::size_t>(table.RowCount());
    const std::unique_ptr<matching::IgnoreIndex> ignoreIndex =
        input.IgnoreList != nullptr ? matching::IndexIgnoreList(*input.IgnoreList) : nullptr;
    ListBuild b{context,
                workers,
                pool,
                input,
                list,
                table,
                DecimalText(input.ArtistColumn),
                input.IgnoreList != nullptr ? matching::IgnoreEntries(*input.IgnoreList, ignoreIndex.get())
                                            : matching::IgnoreEntries(),
                total,
                std::vector<PreparedRow>(std::min(RowBlock, total)),
                std::vector<std::uint64_t>((total + 63) / 64, 0)};
    b.Numbers = input.Switches.Refine.Numbers;
    // The room is reserved but only touched as it fills.
    list.Reset(0);
    list.Entries.reserve(total);
    list.Marks.reserve(total);
    for (std::size_t first = 0; first < total; first += RowBlock) {
        const std::size_t count = std::min(RowBlock, total - first);
        if (!PrepareBlock(b, first, count) || !AddBlock(b, first, count))
            return ListState::Cancelled;
    }
    return FinishList(b);
}

// A row's word bounds as the refiner keeps them, made at the first check that needs them.
class PairRefiner::LazyBounds final : public matching::BoundsSource
{
  public:
    LazyBounds(const PairRefiner& refiner, const Side& side, std::uint32_t id)
        : m_refiner(refiner), m_side(side), m_id(id)
    {}
    matching::BoundsView Artist() const override { return m_refiner.BoundsOf(m_side, m_id, true); }
    matching::BoundsView Album() const override { return m_refiner.BoundsOf(m_side, m_id, false); }

  private:
    const PairRefiner& m_refiner;
    const Side& m_side;
    std::uint32_t m_id;
};

PairRefiner::PairRefiner(const matching::RefineRun& run, const ListInput& candidateSide, const EntryList& candidates,
                         const ListInput& probeSide, const EntryList& probes, const KeyPool& pool)
    : m_run(run),
      m_pool(pool), m_candidates{candidateSide, candidates, {}, {}, {}}, m_probes{probeSide, probes, {}, {}, {}}
{
    if (!Active())
        return;
    const bool numbers =
        !m_run.Switches.Refine.Numbers || (candidates.TitleNumbers.Size() == candidates.Entries.size() &&
                                           probes.TitleNumbers.Size() == probes.Entries.size());
    const bool same = &probes == &candidates;
    m_candidates.Rows = RowsById(candidates);
    if (!same)
        m_probes.Rows = RowsById(probes);
    if (!numbers)
        return; // a list made otherwise: every check reads the cells
    m_keptFacts = true;
    if (!m_run.Switches.Refine.WordBounds)
        return;
    for (Side* side : {&m_candidates, &m_probes}) {
        if (side == &m_probes && same)
            break;
        side->BoundsCount = side->List.Entries.size();
        side->ArtistBounds = std::make_unique<std::atomic<const int*>[]>(side->BoundsCount);
        side->AlbumBounds = std::make_unique<std::atomic<const int*>[]>(side->BoundsCount);
    }
}

PairRefiner::~PairRefiner()
{
    for (Side* side : {&m_candidates, &m_probes})
        for (std::atomic<const int*>* bounds : {side->ArtistBounds.get(), side->AlbumBounds.get()})
            if (bounds != nullptr)
                for (std::size_t id = 0; id < side->BoundsCount; ++id)
                    delete[] bounds[id].load(std::memory_order_relaxed);
}

const PairRefiner::Side& PairRefiner::Probes() const noexcept
{
    // Duplicates: one list on both sides, its rows and bounds kept once.
    return &m_probes.List == &m_candidates.List ? m_candidates : m_probes;
}

std::vector<std::int32_t> PairRefiner::RowsById(const EntryList& list)
{
    if (!list.RowsFollowIds())
        return list.Rows;
    std::vector<std::int32_t> rows(list.Entries.size(), -1);
    std::size_t id = 0;
    for (std::size_t r = 0; id < rows.size(); ++r) {
        const bool skipped = r / 64 < list.Skipped.size() && (list.Skipped[r / 64] >> (r % 64) & 1U) != 0;
        if (!skipped)
            rows[id++] = static_cast<std::int32_t>(r);
    }
    return rows;
}

namespace {

// A key's bounds in one block of ints: its flags (1: known, 2: ends abbreviated), their count,
// the starts.
std::unique_ptr<int[]> Packed(const matching::WordStarts& bounds)
{
    const int count = bounds ? static_cast<int>(bounds->Starts.size()) : 0;
    auto packed = std::make_unique<int[]>(static_cast<std::size_t>(count) + 2);
    packed[0] = bounds ? 1 | (bounds->EndsAbbreviated ? 2 : 0) : 0;
    packed[1] = count;
    if (bounds)
        std::copy(bounds->Starts.begin(), bounds->Starts.end(), packed.get() + 2);
    return packed;
}

matching::BoundsView Unpacked(const int* packed) noexcept
{
    return {{packed + 2, static_cast<std::size_t>(packed[1])}, (packed[0] & 1) != 0, (packed[0] & 2) != 0};
}

} // namespace

matching::BoundsView PairRefiner::BoundsOf(const Side& side, std::uint32_t id, bool artist) const
{
    std::atomic<const int*>& slot = (artist ? side.ArtistBounds : side.AlbumBounds)[id];
    const int* known = slot.load(std::memory_order_acquire);
    if (known != nullptr)
        return Unpacked(known);
    const Entry& e = side.List.Entries[id];
    std::unique_ptr<int[]> made = Packed(
        matching::BuildKeyWordStarts(RowRefOf(side.Input, side.Rows[id], m_pool.Text(e.Artist), m_pool.Text(e.Album)),
                                     artist, m_run.Switches, m_run.Ignore));
    // Two threads may make the same bounds; the first kept wins.
    if (slot.compare_exchange_strong(known, made.get(), std::memory_order_acq_rel, std::memory_order_acquire))
        return Unpacked(made.release());
    return Unpacked(known);
}

bool PairRefiner::Keeps(matching::KeyTest artist, matching::KeyTest album, std::uint32_t cid, std::uint32_t pid) const
{
    const Side& probes = Probes();
    const Entry& c = m_candidates.List.Entries[cid];
    const Entry& p = probes.List.Entries[pid];
    if (m_keptFacts) {
        const bool numbers = m_run.Switches.Refine.Numbers;
        const LazyBounds cBounds(*this, m_candidates, cid);
        const LazyBounds pBounds(*this, probes, pid);
        return matching::RefinedPairHolds(
            m_run, artist, album,
            {m_pool.Text(c.Artist), m_pool.Text(c.Album),
             numbers ? m_candidates.List.TitleNumbers.Of(cid) : std::span<const int>(), &cBounds},
            {m_pool.Text(p.Artist), m_pool.Text(p.Album),
             numbers ? probes.List.TitleNumbers.Of(pid) : std::span<const int>(), &pBounds});
    }
    return matching::RefinedPairHolds(
        m_run, artist, album,
        RowRefOf(m_candidates.Input, m_candidates.Rows[cid], m_pool.Text(c.Artist), m_pool.Text(c.Album)),
        RowRefOf(probes.Input, probes.Rows[pid], m_pool.Text(p.Artist), m_pool.Text(p.Album)));
}

matching::KeyTest KeyTestOf(KeyRule rule) noexcept
{
    switch (rule) {
    case KeyRule::Always:
        return matching::KeyTest::Always;
    case KeyRule::SimilarOrPrefix:
        return matching::KeyTest::SimilarOrPrefix;
    case KeyRule::SimilarOrContains:
        return matching::KeyTest::SimilarOrContains;
    case KeyRule::RunsBothWays:
        return matching::KeyTest::RunsBothWays;
    case KeyRule::Contains:
        return matching::KeyTest::Contains;
    default:
        return matching::KeyTest::Similar;
    }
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
    case Reason::Decision:
        return std::string(texts::MeasureDecision);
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
