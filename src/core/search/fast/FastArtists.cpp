// Search-list names against artist keys, the fast way: the Slave rows of the wanted artists
// (fourth operation) and the tagging of the first operation's result. The names are the probes:
// the workers find every name's matching entries, which are then reported name by name in
// candidate order, as the literal scan meets them, so a stop keeps what a stop there would keep.

#include "core/matching/Bitrate.h"
#include "core/matching/Normalize.h"
#include "core/search/Marking.h"
#include "core/search/ResultTable.h"
#include "core/search/fast/CandidateIndex.h"
#include "core/search/fast/FastEngine.h"
#include "core/search/fast/PassKernel.h"
#include "core/search/fast/PassTables.h"
#include "core/text/Numbers.h"
#include "core/text/Texts.h"

#include <algorithm>
#include <unordered_map>

namespace orvantis::search::fast {

namespace {

// The tagging compares by common runs both ways.
constexpr PassRule TaggingPasses[] = {
    {BucketRule::FirstLetter, KeyRule::NameSimilar, KeyRule::Always},
    {BucketRule::KeyLength, KeyRule::RunsBothWays, KeyRule::Always},
    {BucketRule::Everything, KeyRule::NameInside, KeyRule::Always},
};

// For every name (in list order) its matching entries in list order; "#" names match nothing.
// False when the user stopped the run.
bool MatchNames(Workers& workers, KeyPool& pool, const std::vector<KeyId>& names, EntryList& list, const PassRule& rule,
                const MatchSettings& settings, ProgressBoard* board, std::vector<std::vector<std::uint32_t>>& matches)
{
    CandidateIndex candidates(pool);
    Budget setup = workers.OwnBudget();
    if (!candidates.Build(list, &setup) ||
        (rule.Bucket == BucketRule::Everything && !candidates.PrepareContainment(&setup)))
        return false;
    const PassKernel kernel(rule, settings, pool, candidates);
    const std::vector<std::int32_t> positions = list.Positions();
    const KeyId empty = pool.Intern(matching::EmptyMark);
    matches.assign(names.size(), {});
    KernelScratch scratch[2];
    return workers.ForEach(
        names.size(), 1,
        [&](std::size_t k, Budget& budget) {
            if (names[k] == empty)
                return;
            KernelScratch& own = scratch[budget.Thread()];
            if (!kernel.MatchArtist(names[k], own, budget))
                return;
            std::vector<std::uint32_t>& found = matches[k];
            for (const std::uint32_t local : own.Keys)
                for (const std::uint32_t id : candidates.EntriesOf(local))
                    found.push_back(id);
            std::sort(found.begin(), found.end(),
                      [&positions](std::uint32_t x, std::uint32_t y) { return positions[x] < positions[y]; });
        },
        [&](std::size_t done) {
            if (board != nullptr)
                board->Share(static_cast<long long>(names.size()), static_cast<long long>(done));
        });
}

// The search list's names, normalised by the workers, as pool keys; false when the user stopped
// the run.
bool InternNames(Workers& workers, KeyPool& pool, const std::vector<std::string>& list,
                 const matching::NormalizeSwitches& switches, matching::IgnoreEntries ignore,
                 const Workers::Progress& progress, std::vector<KeyId>& keys)
{
    std::vector<std::string> names(list.size());
    if (!workers.ForEach(
            list.size(), 16,
            [&](std::size_t k, Budget&) { names[k] = matching::NormalizeListEntry(list[k], switches, ignore); },
            progress))
        return false;
    for (const std::string& name : names)
        keys.push_back(pool.Intern(name));
    return true;
}

void AddReasonColumn(catalog::CatalogTable& result)
{
    if (FindColumnByHeader(result, texts::ReasonHeader) == -1) {
        result.SetColCount(result.ColCount() + 1);
        result.SetCell(result.ColCount() - 1, 0, texts::ReasonHeader);
    }
}

// ---- the fourth operation ----

struct ArtistsRun
{
    RunContext& Context;
    ProgressBoard& Board;
    Workers& Work;
    KeyPool& Pool;
    const catalog::CatalogTable& Slave;
    std::vector<KeyId> Names;
    EntryList List;
    int Marked = 0; // entries reported since the last cut
    int NextRow = 1;
};

// A Slave row's key and whether the list drops it, as the workers leave them.
struct PreparedSlaveRow
{
    std::string Key;
    std::uint16_t Bitrate = 0;
    bool Drop = false;
    bool Unusable = false;
};

// Every Slave row prepared by the workers; false when the user stopped the run.
bool PrepareSlaveRows(ArtistsRun& run, const matching::NormalizeSwitches& switches, matching::IgnoreEntries ignore,
                      std::vector<PreparedSlaveRow>& rows)
{
    const SearchRequest& request = run.Context.Request();
    const settings::Options& options = request.Options;
    const int limit = options.MinBitrForSearchArtists.Value();
    const int artistColumn = request.Slave.ArtistColumn;
    const std::string artistNumber = DecimalText(artistColumn);
    const int rowCount = run.Slave.RowCount();
    rows.resize(static_cast<std::size_t>(rowCount));
    return run.Work.ForEach(
        rows.size(), 256,
        [&](std::size_t i, Budget&) {
            const int r = static_cast<int>(i);
            PreparedSlaveRow& row = rows[i];
            if (options.CheckBitrNeedArt) {
                row.Bitrate = matching::ReadBitrate(run.Slave.Cell(request.Slave.BitrateColumn, r));
                row.Drop = SearchListBitrateDrops(options, row.Bitrate, limit);
            }
            row.Key = matching::NormalizeListEntry(run.Slave.Cell(artistColumn, r), switches, ignore);
            row.Unusable = row.Key == matching::EmptyMark || run.Slave.Cell(artistColumn, r) == artistNumber;
        },
        [&](std::size_t done) { run.Context.SetBar(text::PercentOf(rowCount - 1, static_cast<long long>(done))); });
}

// The search keys and the Slave list; false when the user stopped the run.
bool BuildKeys(ArtistsRun& run, const matching::NormalizeSwitches& switches)
{
    const SearchRequest& request = run.Context.Request();
    const matching::IgnoreEntries ignore(request.IgnoreList);
    const auto bar = [&run, n = static_cast<long long>(request.SearchList.size())](std::size_t done) {
        run.Context.SetBar(text::PercentOf(n, static_cast<long long>(done)));
    };
    if (!InternNames(run.Work, run.Pool, request.SearchList, switches, ignore, bar, run.Names))
        return false;
    std::vector<PreparedSlaveRow> rows;
    if (!PrepareSlaveRows(run, switches, ignore, rows))
        return false;
    EntryList& values = run.List;
    values.Reset(rows.size());
    values.Order.resize(rows.size());
    int dropped = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const auto id = static_cast<std::uint32_t>(i);
        Entry& e = values.Entries[i];
        e.Artist = run.Pool.Intern(rows[i].Key);
        if (rows[i].Drop || rows[i].Unusable) {
            values.Mark(id);
            ++dropped;
        }
        if (!rows[i].Unusable)
            values.Rows[i] = static_cast<std::int32_t>(i);
        values.Order[i] = id;
    }
    run.Context.SetBar(100);
    Budget budget = run.Work.OwnBudget();
    return values.DropMarked(dropped, &budget) && (values.Empty() || values.SortByArtistKey(run.Pool, &budget));
}

void Report(ArtistsRun& run, std::uint32_t id, std::string_view tag)
{
    catalog::CatalogTable& result = run.Context.Result();
    CopyGridRow(run.Slave, run.List.Rows[id], run.NextRow, result);
    run.List.Mark(id);
    ++run.Marked;
    result.SetRowCount(result.RowCount() + 1);
    result.SetCell(result.ColCount() - 1, run.NextRow, tag);
    run.Board.Counter(run.NextRow);
    ++run.NextRow;
}

// One pass over the names; false when the user stopped the run.
bool RunPass(ArtistsRun& run, int pass, const MatchSettings& settings, std::string_view tag)
{
    std::vector<std::vector<std::uint32_t>> matches;
    if (!MatchNames(run.Work, run.Pool, run.Names, run.List, ArtistsPasses[pass - 1], settings, &run.Board, matches))
        return false;
    for (const std::vector<std::uint32_t>& found : matches) {
        for (const std::uint32_t id : found)
            if (!run.List.Marked(id))
                Report(run, id, tag);
        if (!found.empty() && run.Work.Poll())
            return false;
    }
    return true;
}

// Prepares a later pass: bar, cut of the reported entries (then, for pass 2, the sort by key length).
Prepared PrepareLaterPass(ArtistsRun& run, int pass)
{
    if (pass == 1)
        return Prepared::Ready;
    run.Context.SetBar(100);
    Budget budget = run.Work.OwnBudget();
    if (!run.List.DropMarked(run.Marked, &budget))
        return Prepared::Stopped;
    run.Marked = 0;
    if (run.List.Empty())
        return Prepared::Empty;
    if (pass == 2 && !run.List.SortByKeyLength(run.Pool, &budget))
        return Prepared::Stopped;
    return Prepared::Ready;
}

// False when the user stopped the run.
bool RunAllPasses(ArtistsRun& run, bool joined, bool greedy, int tolerance)
{
    if (run.List.Empty())
        return true;
    // Pass 2 compares runs of the artist alone, so the joined comparison leaves it out.
    int passes[3] = {1};
    std::size_t count = 1;
    if (!joined)
        passes[count++] = 2;
    if (greedy)
        passes[count++] = 3;
    const auto pass = [&](int n) {
        // Under a joined structure only the beginning of the joined text (the artist) is compared.
        const MatchSettings settings{tolerance, n == 1 && joined};
        return RunPass(run, n, settings, n == 3 ? texts::SearchedGuess : texts::SearchedFound);
    };
    return RunPasses(
               run.Context, run.Board, std::span<const int>(passes, count), false,
               [&run](int n) { return PrepareLaterPass(run, n); }, pass) != PassesEnd::Cancelled;
}

// ---- the tagging of the first operation ----

struct Tagging
{
    Workers& Work;
    KeyPool& Pool;
    catalog::CatalogTable& Result;
    std::vector<KeyId> Names;
    EntryList Entries;
    int Marked = 0;
    std::unordered_map<std::string, int> RowOf; // column-0 text -> first result row showing it
};

void Tag(Tagging& t, std::uint32_t id, std::string_view tag)
{
    const auto it = t.RowOf.find(DecimalText(t.Entries.Rows[id]));
    if (it != t.RowOf.end())
        TagResultRow(t.Result, it->second, tag);
}

// A pass of tags; false when the user stopped the run.
bool TagPass(Tagging& t, const PassRule& rule, const MatchSettings& settings, std::string_view tag, bool mark)
{
    std::vector<std::vector<std::uint32_t>> matches;
    if (!MatchNames(t.Work, t.Pool, t.Names, t.Entries, rule, settings, nullptr, matches))
        return false;
    for (const std::vector<std::uint32_t>& found : matches) {
        for (const std::uint32_t id : found) {
            if (!mark) {
                Tag(t, id, tag);
            } else if (!t.Entries.Marked(id) && t.Entries.Rows[id] != -1) {
                t.Entries.Mark(id);
                ++t.Marked;
                Tag(t, id, tag);
            }
        }
        if (!found.empty() && t.Work.Poll())
            return false;
    }
    return true;
}

// The result's rows as the tagging's entries, by artist key, and the first row showing each
// column-0 text; false when the user stopped the run.
bool ListResultRows(Tagging& t, const matching::NormalizeSwitches& switches, matching::IgnoreEntries ignore,
                    int artistColumn, Budget& budget)
{
    const catalog::CatalogTable& result = t.Result;
    const int rowCount = result.RowCount();
    std::vector<std::string> keys(static_cast<std::size_t>(rowCount));
    if (!t.Work.ForEach(
            keys.size(), 256,
            [&](std::size_t r, Budget&) {
                keys[r] =
                    matching::NormalizeListEntry(result.Cell(artistColumn, static_cast<int>(r)), switches, ignore);
            },
            [](std::size_t) {}))
        return false;
    t.Entries.Reset(keys.size());
    for (std::size_t r = 0; r < keys.size(); ++r) {
        const std::int32_t row = RowNumberOf(result.Cell(0, static_cast<int>(r)));
        t.Entries.Rows[r] = row;
        t.Entries.Entries[r].Artist = t.Pool.Intern(keys[r]);
        t.Entries.Order.push_back(static_cast<std::uint32_t>(r));
        if (keys[r] == matching::EmptyMark || row == -1) { // the header row goes this way
            t.Entries.Mark(static_cast<std::uint32_t>(r));
            ++t.Marked;
        }
    }
    // Column 0 never changes while tagging, so the first row showing a number stays the first.
    for (int r = 0; r < rowCount; ++r)
        t.RowOf.emplace(std::string(result.Cell(0, r)), r);
    if (!t.Entries.DropMarked(t.Marked, &budget) || (!t.Entries.Empty() && !t.Entries.SortByArtistKey(t.Pool, &budget)))
        return false;
    t.Marked = 0;
    return true;
}

// The tagging's passes, each after the cut of the rows the one before tagged.
void TagAllPasses(Tagging& t, bool joinedSlave, bool greedy, int tolerance, Budget& budget)
{
    // Under a joined structure the artist cell holds the whole joined text: compare its beginning.
    if (!TagPass(t, TaggingPasses[0], {tolerance, joinedSlave}, texts::SearchedFound, true))
        return;
    if (!joinedSlave) {
        if (!t.Entries.DropMarked(t.Marked, &budget))
            return;
        t.Marked = 0;
        if (t.Entries.Empty() || !t.Entries.SortByKeyLength(t.Pool, &budget))
            return;
        if (!TagPass(t, TaggingPasses[1], {tolerance, false}, texts::SearchedFound, true))
            return;
    }
    if (greedy) {
        if (!t.Entries.DropMarked(t.Marked, &budget))
            return;
        t.Marked = 0;
        if (t.Entries.Size() >= 2)
            TagPass(t, TaggingPasses[2], {tolerance, false}, texts::SearchedGuess, false);
    }
}

} // namespace

void TagSearchListArtists(RunContext& context, Workers& workers, KeyPool& pool)
{
    const SearchRequest& request = context.Request();
    if (request.SearchList.empty())
        return;
    catalog::CatalogTable& result = context.Result();
    AddReasonColumn(result);
    const bool joinedSlave = matching::IsJoined(request.Slave.Structure);
    const matching::NormalizeSwitches switches{joinedSlave, joinedSlave};
    const matching::IgnoreEntries ignore(request.IgnoreList);
    Tagging t{workers, pool, result, {}, {}, 0, {}};
    if (!InternNames(
            workers, pool, request.SearchList, switches, ignore, [](std::size_t) {}, t.Names))
        return;
    Budget budget = workers.OwnBudget();
    if (!ListResultRows(t, switches, ignore, request.Slave.ArtistColumn, budget))
        return;
    TagAllPasses(t, joinedSlave, request.Options.GreedModeSearchArt, request.Options.SearchMatchPercent.Value(),
                 budget);
}

RunOutcome RunSearchListArtists(const SearchRequest& request, RunObserver& observer)
{
    const catalog::CatalogTable* slave = request.Slave.Table.get();
    if (slave == nullptr || slave->RowCount() <= 2 || request.SearchList.empty())
        return NotRunOutcome();

    RunContext context(request, observer);
    ProgressBoard board(context);
    Workers workers(context, request.Threads);
    const settings::Options& options = request.Options;
    catalog::CatalogTable& result = context.Result();
    catalog::ClearGrid(result);
    result.SetColCount(slave->ColCount());
    AddReasonColumn(result);
    for (int c = 0; c < slave->ColCount(); ++c)
        result.SetCell(c, 0, slave->Cell(c, 0));

    const int tolerance = options.SearchMatchPercent.Value();
    const bool joined = matching::IsJoined(request.Slave.Structure);

    context.Open(RunStep::SlaveValues, {}, request.Slave.Path);

    // The ignore-list and year steps belong to the joined text, whatever the check boxes say.
    KeyPool pool;
    ArtistsRun run{context, board, workers, pool, *slave, {}, {}, 0, 1};
    if (!BuildKeys(run, {joined, joined}))
        return EndWhileBuilding(context, ListState::Cancelled);
    if (!RunAllPasses(run, joined, options.GreedModeSearchArt, tolerance)) {
        context.EndRun(run.NextRow > 1);
        return context.FinishCancelled();
    }

    if (result.RowCount() > 2)
        result.SetRowCount(result.RowCount() - 1);
    context.EndRun(run.NextRow > 1);
    MarkResultRows(result, request.Slave.ArtistColumn);
    context.FitReasonColumn();
    return context.FinishWithCount(run.NextRow > 1);
}

} // namespace orvantis::search::fast
