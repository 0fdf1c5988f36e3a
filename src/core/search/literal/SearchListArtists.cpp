// Slave rows of the artists on the search list. Here the names are the probes and the Slave
// rows the candidates; a name reports every row it matches, as soon as it is found.

#include "core/matching/Bitrate.h"
#include "core/matching/Normalize.h"
#include "core/matching/Similarity.h"
#include "core/search/Marking.h"
#include "core/search/ResultTable.h"
#include "core/search/literal/LiteralEngine.h"
#include "core/text/Numbers.h"
#include "core/text/Texts.h"

namespace orvantis::search::literal {

namespace {

// State shared by the passes. Values is the Slave candidate list, and DropMarked shrinks it
// between passes. Marked counts entries reported since the last cut, which is exactly the count
// DropMarked needs. NextRow is the next result row, starting at 1 below the header, so NextRow > 1
// means something was reported.
struct ArtistsRun
{
    RunContext& Context;
    const catalog::CatalogTable& Slave;
    const std::vector<std::string>& Keys;
    MArr Values;
    int Marked = 0; // entries reported since the last cut
    int NextRow = 1;
};

// The Slave list; false when the user stopped the run.
bool BuildSlaveList(ArtistsRun& run, const matching::NormalizeSwitches& switches)
{
    const SearchRequest& request = run.Context.Request();
    const settings::Options& options = request.Options;
    const int limit = options.MinBitrForSearchArtists.Value();
    const int artistColumn = request.Slave.ArtistColumn;
    // A cell equal to the decimal text of the artist column index counts as unusable. With artist
    // column 3, a cell reading "3" is skipped.
    const std::string artistNumber = DecimalText(artistColumn);
    const matching::IgnoreEntries ignore(request.IgnoreList);
    const int rowCount = run.Slave.RowCount();
    // One entry per Slave row, from row 0 on. Each entry is then kept or set apart.
    run.Values.assign(static_cast<std::size_t>(rowCount), TCatValue{});
    int dropped = 0;
    for (int r = 0; r < rowCount; ++r) {
        TCatValue& v = run.Values[static_cast<std::size_t>(r)];
        bool drop = false;
        // Bitrate is read only when CheckBitrNeedArt is on. SearchListBitrateDrops judges it
        // against MinBitrForSearchArtists.
        if (options.CheckBitrNeedArt) {
            v.Bitrate = matching::ReadBitrate(run.Slave.Cell(request.Slave.BitrateColumn, r));
            drop = SearchListBitrateDrops(options, v.Bitrate, limit);
        }
        v.ArtistKey = matching::NormalizeListEntry(run.Slave.Cell(artistColumn, r), switches, ignore);
        const bool unusable = v.ArtistKey == matching::EmptyMark || run.Slave.Cell(artistColumn, r) == artistNumber;
        // Set-apart entries are counted in dropped so that DropMarked cuts exactly them.
        if (drop || unusable) {
            v.Marked = 1;
            ++dropped;
        }
        // Unusable entries keep Row -1 and KeyLength 0 and skip the progress pump. An entry
        // dropped only for its bitrate still gets its Row but is cut anyway.
        if (!unusable) {
            v.Row = r;
            v.KeyLength = static_cast<std::uint16_t>(v.ArtistKey.size());
            if (run.Context.Pump())
                return false;
            run.Context.SetBar(text::PercentOf(rowCount - 1, r));
        }
    }
    run.Context.SetBar(100);
    // The sort by artist key is what the FirstLetter buckets of pass 1 rely on.
    DropMarked(run.Values, dropped);
    if (!run.Values.empty())
        SortByArtistKey(run.Values);
    return true;
}

// Copies the Slave row to result row NextRow, grows the result by one row, and writes the tag into
// the last column, which RunSearchListArtists ensures is the Reason column. Marking the entry
// keeps later keys from reporting it again and lets StartLaterPass cut it.
void Report(ArtistsRun& run, TCatValue& s, std::string_view tag)
{
    catalog::CatalogTable& result = run.Context.Result();
    CopyGridRow(run.Slave, s.Row, run.NextRow, result);
    s.Marked = 1;
    ++run.Marked;
    result.SetRowCount(result.RowCount() + 1);
    result.SetCell(result.ColCount() - 1, run.NextRow, tag);
    run.Context.SetCounter(run.NextRow);
    ++run.NextRow;
}

// One pass over the search keys; false when the user stopped the run.
template <typename Matches> bool RunPass(ArtistsRun& run, BucketKind kind, std::string_view tag, const Matches& matches)
{
    RunContext& context = run.Context;
    // The cache is built once per pass over the current Values. Pass 1 runs after SortByArtistKey
    // and pass 2 after SortByKeyLength.
    BucketCache cache(kind, run.Values);
    const int keyCount = static_cast<int>(run.Keys.size());
    for (int k = 0; k < keyCount; ++k) {
        const std::string& key = run.Keys[static_cast<std::size_t>(k)];
        if (key == matching::EmptyMark)
            continue;
        const IndexRange range = cache.RangeFor(key);
        if (range.Empty())
            continue;
        for (int i = range.First; i <= range.Last; ++i) {
            TCatValue& s = run.Values[static_cast<std::size_t>(i)];
            if (s.ArtistKey == matching::EmptyMark)
                continue;
            // Only unmarked entries are reported, so a row that several keys match appears once.
            // The pump runs after every candidate.
            if (matches(key, s.ArtistKey) && s.Marked == 0)
                Report(run, s, tag);
            if (context.Pump())
                return false;
        }
        const int percent = text::PercentOf(keyCount, k);
        context.SetPercent(percent);
        context.SetBar(percent);
        if (context.Pump())
            return false;
    }
    return true;
}

// Prepares a later pass: bar, step text, cut of the reported entries. False when none are left.
bool StartLaterPass(ArtistsRun& run, int pass)
{
    run.Context.SetBar(100);
    run.Context.SetStep(RunStep::Pass, pass);
    // Cuts the entries reported so far. When none are left, the caller ends with Done, not
    // Cancelled.
    DropMarked(run.Values, run.Marked);
    run.Marked = 0;
    return !run.Values.empty();
}

enum class PassesEnd
{
    Done,
    Cancelled,
};

PassesEnd RunPasses(ArtistsRun& run, bool joined, bool greedy, int tolerance)
{
    RunContext& context = run.Context;
    if (run.Values.empty())
        return PassesEnd::Done;

    context.SetStep(RunStep::Pass, 1);
    context.SetBar(0);
    // Under a joined structure only the beginning of the joined text (the artist) is compared.
    const auto similar = [joined, tolerance](const std::string& name, const std::string& key) {
        // Example: name "abba" against the joined key "abba gold" compares only "abba". substr
        // clamps when the name is longer than the key. Tolerance 100 means exact equality; any
        // lower tolerance uses GestaltSimilarity at or above it.
        const std::string_view x = joined ? std::string_view(key).substr(0, name.size()) : std::string_view(key);
        return tolerance == 100 ? name == x : matching::GestaltSimilarity(name, x) >= tolerance;
    };
    if (!RunPass(run, BucketKind::FirstLetter, texts::SearchedFound, similar))
        return PassesEnd::Cancelled;

    // Pass 2 runs only without a joined structure. SortByKeyLength orders by the text of the
    // length, so 10 comes before 9. RunSimilarity is checked in one direction only, name against
    // key.
    if (!joined) {
        if (!StartLaterPass(run, 2))
            return PassesEnd::Done;
        SortByKeyLength(run.Values);
        context.SetBar(0);
        const auto runs = [](const std::string& name, const std::string& key) {
            return matching::RunSimilarity(name, key, 3) >= 90;
        };
        if (!RunPass(run, BucketKind::KeyLength, texts::SearchedFound, runs))
            return PassesEnd::Cancelled;
    }

    // Pass 3 reports a name of five or more characters found inside a key, such as "queen" in
    // "queen tribute", tagged as a guess. Under a joined structure it follows pass 1 directly.
    if (greedy) {
        if (!StartLaterPass(run, 3))
            return PassesEnd::Done;
        context.SetBar(0);
        const auto contains = [](const std::string& name, const std::string& key) {
            return name.size() >= 5 && name.size() <= key.size() && key.find(name) != std::string::npos;
        };
        if (!RunPass(run, BucketKind::Everything, texts::SearchedGuess, contains))
            return PassesEnd::Cancelled;
    }
    return PassesEnd::Done;
}

} // namespace

RunOutcome RunSearchListArtists(const SearchRequest& request, RunObserver& observer)
{
    const catalog::CatalogTable* slave = request.Slave.Table.get();
    // Nothing runs without a Slave table of more than two rows and a non-empty search list.
    if (slave == nullptr || slave->RowCount() <= 2 || request.SearchList.empty())
        return NotRunOutcome();

    RunContext context(request, observer);
    const settings::Options& options = request.Options;
    catalog::CatalogTable& result = context.Result();
    // The result is rebuilt with Slave's columns, a Reason column added if missing, and Slave's
    // row 0 copied as the header.
    catalog::ClearGrid(result);
    result.SetColCount(slave->ColCount());
    if (FindColumnByHeader(result, texts::ReasonHeader) == -1) {
        result.SetColCount(result.ColCount() + 1);
        result.SetCell(result.ColCount() - 1, 0, texts::ReasonHeader);
    }
    for (int c = 0; c < slave->ColCount(); ++c)
        result.SetCell(c, 0, slave->Cell(c, 0));

    const int tolerance = options.SearchMatchPercent.Value();
    const bool joined = matching::IsJoined(request.Slave.Structure);

    context.Open(RunStep::SlaveValues, {}, request.Slave.Path);

    // The ignore-list and year steps belong to the joined text, whatever the check boxes say.
    const matching::NormalizeSwitches switches{joined, joined};
    const matching::IgnoreEntries ignore(request.IgnoreList);
    std::vector<std::string> keys;
    const int entryCount = static_cast<int>(request.SearchList.size());
    for (int k = 0; k < entryCount; ++k) {
        // Keys use the same switches and ignore list as the Slave keys. An entry that normalizes
        // to EmptyMark stays in place but RunPass skips it.
        keys.push_back(matching::NormalizeListEntry(request.SearchList[static_cast<std::size_t>(k)], switches, ignore));
        if (context.Pump()) {
            context.EndRunEarly();
            return context.FinishCancelled();
        }
        context.SetBar(text::PercentOf(entryCount, k));
    }

    // NextRow starts at 1 so that result row 0 stays the header.
    ArtistsRun run{context, *slave, keys, {}, 0, 1};
    if (!BuildSlaveList(run, switches)) {
        context.EndRunEarly();
        return context.FinishCancelled();
    }
    // A stop during the passes still ends with EndRun(run.NextRow > 1), unlike a stop before them,
    // which ends early.
    if (RunPasses(run, joined, options.GreedModeSearchArt, tolerance) == PassesEnd::Cancelled) {
        context.EndRun(run.NextRow > 1);
        return context.FinishCancelled();
    }

    // The last result row is trimmed only when the result has more than two rows.
    if (result.RowCount() > 2)
        result.SetRowCount(result.RowCount() - 1);
    context.EndRun(run.NextRow > 1);
    MarkResultRows(result, request.Slave.ArtistColumn);
    context.FitReasonColumn();
    return context.FinishWithCount(run.NextRow > 1);
}

} // namespace orvantis::search::literal
