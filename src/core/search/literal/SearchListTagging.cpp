// The search-list check of the first operation: result rows whose artist is on the search list
// get "Searched!" (similar name) or "Searched?" (name contained) in front of their reason.

#include "core/matching/Normalize.h"
#include "core/matching/Similarity.h"
#include "core/search/ResultTable.h"
#include "core/search/literal/LiteralEngine.h"
#include "core/text/Texts.h"

namespace orvantis::search::literal {

namespace {

// Puts tag in front of the reason of the result row that shows source row `row` in column 0,
// unless the reason already carries a tag.
void TagRow(catalog::CatalogTable& result, int row, std::string_view tag)
{
    const std::string rowText = DecimalText(row);
    for (int r = 0; r < result.RowCount(); ++r) {
        if (result.Cell(0, r) == rowText) {
            TagResultRow(result, r, tag);
            return;
        }
    }
}

struct Tagging
{
    RunContext& Context;
    catalog::CatalogTable& Result;
    std::vector<std::string> Names;
    MArr Entries;
    int Marked = 0;
    int Tolerance = 80;
    bool JoinedSlave = false;
};

// A matching name marks the entry and tags its row; false when the user stopped.
template <typename Matches> bool TagPass(Tagging& t, BucketKind kind, const Matches& matches)
{
    BucketCache cache(kind, t.Entries);
    for (const std::string& name : t.Names) {
        if (name == matching::EmptyMark)
            continue;
        const IndexRange range = cache.RangeFor(name);
        if (range.Empty())
            continue;
        for (int k = range.First; k <= range.Last; ++k) {
            TCatValue& e = t.Entries[static_cast<std::size_t>(k)];
            if (e.ArtistKey == matching::EmptyMark)
                continue;
            if (matches(name, e.ArtistKey) && e.Marked == 0 && e.Row != -1) {
                e.Marked = 1;
                ++t.Marked;
                TagRow(t.Result, e.Row, texts::SearchedFound);
            }
            if (t.Context.Pump())
                return false;
        }
        if (t.Context.Pump())
            return false;
    }
    return true;
}

// Containment: names of five characters or more inside a longer key; entries stay unmarked.
void ContainmentPass(Tagging& t)
{
    for (const std::string& name : t.Names) {
        if (name == matching::EmptyMark)
            continue;
        for (const TCatValue& e : t.Entries) {
            if (e.ArtistKey == matching::EmptyMark)
                continue;
            if (name.size() >= 5 && name.size() <= e.ArtistKey.size() && e.ArtistKey.find(name) != std::string::npos)
                TagRow(t.Result, e.Row, texts::SearchedGuess);
            if (t.Context.Pump())
                return;
        }
        if (t.Context.Pump())
            return;
    }
}

} // namespace

void TagSearchListArtists(RunContext& context)
{
    const SearchRequest& request = context.Request();
    if (request.SearchList.empty())
        return;
    catalog::CatalogTable& result = context.Result();
    if (FindColumnByHeader(result, texts::ReasonHeader) == -1) {
        result.SetColCount(result.ColCount() + 1);
        result.SetCell(result.ColCount() - 1, 0, texts::ReasonHeader);
    }
    const bool joinedSlave = matching::IsJoined(request.Slave.Structure);
    const matching::NormalizeSwitches switches{joinedSlave, joinedSlave};
    const matching::IgnoreEntries ignore(request.IgnoreList);
    Tagging t{context, result, {}, {}, 0, request.Options.SearchMatchPercent.Value(), joinedSlave};

    for (const std::string& entry : request.SearchList) {
        t.Names.push_back(matching::NormalizeListEntry(entry, switches, ignore));
        if (context.Pump())
            return;
    }

    const int artistColumn = request.Slave.ArtistColumn;
    t.Entries.resize(static_cast<std::size_t>(result.RowCount()));
    for (int r = 0; r < result.RowCount(); ++r) {
        TCatValue& e = t.Entries[static_cast<std::size_t>(r)];
        e.Row = RowNumberOf(result.Cell(0, r));
        e.ArtistKey = matching::NormalizeListEntry(result.Cell(artistColumn, r), switches, ignore);
        if (e.ArtistKey == matching::EmptyMark || e.Row == -1) { // the header row goes this way
            e.Marked = 1;
            ++t.Marked;
            continue;
        }
        e.KeyLength = static_cast<std::uint16_t>(e.ArtistKey.size());
        if (context.Pump())
            return;
    }
    DropMarked(t.Entries, t.Marked);
    t.Marked = 0;
    if (!t.Entries.empty())
        SortByArtistKey(t.Entries);

    // Under a joined structure the artist cell holds the whole joined text: compare its beginning.
    const auto similar = [&t](const std::string& name, const std::string& key) {
        const std::string_view x = t.JoinedSlave ? std::string_view(key).substr(0, name.size()) : std::string_view(key);
        return t.Tolerance == 100 ? name == x : matching::GestaltSimilarity(name, x) >= t.Tolerance;
    };
    if (!TagPass(t, BucketKind::FirstLetter, similar))
        return;

    if (!joinedSlave) {
        DropMarked(t.Entries, t.Marked);
        t.Marked = 0;
        if (t.Entries.empty())
            return;
        SortByKeyLength(t.Entries);
        const auto runs = [](const std::string& name, const std::string& key) {
            return matching::RunSimilarity(name, key, 3) >= 90 && matching::RunSimilarity(key, name, 3) >= 90;
        };
        if (!TagPass(t, BucketKind::KeyLength, runs))
            return;
    }

    if (request.Options.GreedModeSearchArt) {
        DropMarked(t.Entries, t.Marked);
        t.Marked = 0;
        if (t.Entries.size() >= 2)
            ContainmentPass(t);
    }
}

} // namespace orvantis::search::literal
