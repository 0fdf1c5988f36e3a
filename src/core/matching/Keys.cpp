/*
 * Builds the comparison keys of catalogue rows and decides whether a pair that the plain tests
 * accepted still holds under the refinements. CellsOf reads a row's artist and album cells and
 * refines them. KeysOfCells turns them into separate artist and album keys, or into one joined key
 * whenever either side's structure is joined. Titles and word bounds are rebuilt from the same
 * refined cells, so they line up with the keys. RefinedPairHolds checks word bounds, only when a
 * containment test is involved, then title numbers; one form rebuilds everything from a RowRef,
 * the other reads kept facts through BoundsSource.
 */
#include "core/matching/Keys.h"

#include "core/matching/Similarity.h"

#include <optional>

namespace orvantis::matching {

namespace {

int Index(CatalogStructure s) noexcept
{
    // Follows the enum's numbering 0..4; for example, ArtistYearAlbum gives 1 and the two joined
    // structures give 3 and 4.
    return static_cast<int>(s);
}

// The cells as the refinements shape them before the defined orders run.
std::string RefinedArtist(std::string_view cell, const RefineOptions& refine)
{
    // Decoding comes first, so the alias and credit steps work on the decoded text, not on
    // character references.
    std::string text = refine.Entities ? DecodeCharacterReferences(cell) : std::string(cell);
    if (refine.Aliases)
        text = WithoutBracketedAlias(text);
    if (refine.Credits)
        text = CreditsInOneOrder(text);
    return text;
}

std::string RefinedAlbum(std::string_view cell, const RefineOptions& refine)
{
    std::string text = refine.Entities ? DecodeCharacterReferences(cell) : std::string(cell);
    if (refine.Numbers)
        text = NumbersAsDigits(text);
    return text;
}

// Owned copies of one row's refined cells, so the keys, the title and the word bounds can all be
// derived from a single read.
struct Cells
{
    std::string Artist;
    std::string Album;
};

Cells CellsOf(const catalog::CatalogTable& table, int row, int artistCol, int albumCol, const RefineOptions& refine)
{
    // Column 0 holds the row numbers; as a column number it means "no column".
    const std::string_view artist = artistCol > 0 ? table.Cell(artistCol, row) : std::string_view();
    const std::string_view album = albumCol > 0 ? table.Cell(albumCol, row) : std::string_view();
    // With every refinement off, the cells are copied as they stand and neither refine function
    // runs.
    if (!refine.Any())
        return {std::string(artist), std::string(album)};
    return {RefinedArtist(artist, refine), RefinedAlbum(album, refine)};
}

bool Similar(const RefineRun& run, std::string_view c, std::string_view p)
{
    // At tolerance 100 only exact equality passes; at 90 a gestalt score of 90 or more passes.
    return run.Tolerance == 100 ? c == p : GestaltSimilarity(c, p) >= run.Tolerance;
}

// The test once more with word bounds; the bounds are fetched only when a containment test needs them.
template <typename CBounds, typename PBounds>
bool KeyTestOnBounds(const RefineRun& run, KeyTest test, std::string_view c, std::string_view p, const CBounds& cStarts,
                     const PBounds& pStarts)
{
    // The bounds arrive as callables, so a pair that passes Similar through the short-circuit
    // never builds them.
    switch (test) {
    case KeyTest::SimilarOrPrefix:
        return Similar(run, c, p) || StartsWithOnBounds(c, cStarts(), p, pStarts());
    case KeyTest::SimilarOrContains:
        return Similar(run, c, p) || ContainsOnBounds(c, cStarts(), p, pStarts());
    case KeyTest::Contains:
        // Equal keys meet on the bounds of any text: no bounds are needed.
        if (c == p)
            return ContainsEntry(c, p);
        return ContainsOnBounds(c, cStarts(), p, pStarts());
    // These tests have no word-bound form and pass here, which leaves the verdict to the plain
    // tests.
    case KeyTest::Always:
    case KeyTest::Similar:
    case KeyTest::RunsBothWays:
        break;
    }
    return true;
}

// Only these three tests read word bounds; when neither key uses one, RefinedPairHolds skips the
// bounds entirely.
bool UsesContainment(KeyTest test) noexcept
{
    return test == KeyTest::SimilarOrPrefix || test == KeyTest::SimilarOrContains || test == KeyTest::Contains;
}

} // namespace

KeySwitches MakeKeySwitches(CatalogStructure master, CatalogStructure slave, bool ignore) noexcept
{
    KeySwitches s;
    // If either side is joined, both sides compare joined keys. This keeps the two sides' keys of
    // the same kind.
    s.Joined = IsJoined(master) || IsJoined(slave);
    s.AlbumYears = HasAlbumYear(master) || HasAlbumYear(slave);
    // True for every structure except ArtistAlbum. For example, master ArtistAlbum with slave
    // ArtistAlbumYear gives JoinedYears and AlbumYears true and Joined false.
    s.JoinedYears = Index(master) >= 1 || Index(slave) >= 1;
    s.Ignore = ignore;
    return s;
}

KeySwitches MakeKeySwitches(CatalogStructure only, bool ignore) noexcept
{
    // A one-table run compares a table with itself, so the same structure stands for both sides.
    return MakeKeySwitches(only, only, ignore);
}

namespace {

// Without a join, each cell gets its own order. With a join, a joined side's artist cell already
// holds the whole text; otherwise the artist and album cells are appended with no separator and
// normalized as one.
RowKeys KeysOfCells(const Cells& cells, CatalogStructure sideStructure, const KeySwitches& switches,
                    IgnoreEntries ignoreList)
{
    const std::string_view artist = cells.Artist;
    const std::string_view album = cells.Album;
    const bool wholeWords = switches.Refine.WholeWords;
    RowKeys keys;
    if (!switches.Joined) {
        keys.ArtistKey = NormalizeArtist(artist, wholeWords);
        keys.AlbumKey = NormalizeAlbum(album, {switches.AlbumYears, switches.Ignore, wholeWords}, ignoreList);
        return keys;
    }
    // A joined comparison always clears years from the joined key.
    const NormalizeSwitches joinedSwitches{true, switches.Ignore, wholeWords};
    if (IsJoined(sideStructure)) {
        keys.ArtistKey = NormalizeJoined(artist, joinedSwitches, ignoreList);
    } else {
        std::string joined;
        joined.reserve(artist.size() + album.size());
        joined.append(artist).append(album);
        keys.ArtistKey = NormalizeJoined(joined, joinedSwitches, ignoreList);
    }
    // Every row of a joined comparison gets the empty mark as its album key, so album keys never
    // tell rows apart.
    keys.AlbumKey = std::string(EmptyMark);
    return keys;
}

// The title of RowTitle, from the row's refined cells.
std::string TitleOfCells(const Cells& cells, CatalogStructure structure, const KeySwitches& switches)
{
    // Picks the text the numbers are read from. Without a join it is the album cell; on a joined
    // side it is the artist cell; otherwise it is both cells with a blank between them.
    if (!switches.Joined)
        return cells.Album;
    if (IsJoined(structure))
        return cells.Artist;
    return cells.Artist + " " + cells.Album;
}

// The bounds of the artist key of a comparison that is not joined, from the refined cell.
WordStarts ArtistStarts(std::string_view artist, std::string_view key, const KeySwitches& switches)
{
    const bool wholeWords = switches.Refine.WholeWords;
    // The words of the refined cell go through the same artist order that made the key, so each
    // word can be placed on the key.
    return WordStartsOf(artist, key, [wholeWords](std::string_view w) { return NormalizeArtist(w, wholeWords); });
}

// The bounds of the album key of a comparison that is not joined, from the refined cell.
WordStarts AlbumStarts(std::string_view cell, std::string_view key, const KeySwitches& switches,
                       IgnoreEntries ignoreList)
{
    // Years and ignore-list entries go first, as in the album order, since they may span words.
    const NormalizeSwitches albumSwitches{switches.AlbumYears, switches.Ignore, switches.Refine.WholeWords};
    // This works on a copy of the cell, which is not yet lowered; the ignore entries are removed
    // through the case-insensitive RemoveIgnoreWords.
    std::string album(cell);
    if (albumSwitches.Years)
        album = RemoveYears(album);
    if (albumSwitches.Ignore)
        album = RemoveIgnoreWords(album, ignoreList);
    return WordStartsOf(album, key, [&](std::string_view w) { return NormalizeAlbum(w, albumSwitches, ignoreList); });
}

// The bounds of the joined key, from the row's refined cells.
WordStarts JoinedStarts(const Cells& cells, std::string_view key, CatalogStructure structure,
                        const KeySwitches& switches, IgnoreEntries ignoreList)
{
    const NormalizeSwitches joinedSwitches{true, switches.Ignore, switches.Refine.WholeWords};
    // The same text TitleOfCells builds: the artist cell on a joined side, otherwise both cells
    // joined by a blank.
    const std::string text = IsJoined(structure) ? cells.Artist : cells.Artist + " " + cells.Album;
    return WordStartsOf(text, key, [&](std::string_view w) { return NormalizeJoined(w, joinedSwitches, ignoreList); });
}

} // namespace

RowKeys BuildRowKeys(const catalog::CatalogTable& table, int row, int artistCol, int albumCol,
                     CatalogStructure sideStructure, const KeySwitches& switches, IgnoreEntries ignoreList)
{
    // Refining and normalizing run in one pass over the row's cells; nothing is kept beyond the
    // returned keys.
    return KeysOfCells(CellsOf(table, row, artistCol, albumCol, switches.Refine), sideStructure, switches, ignoreList);
}

RowKeys BuildRowKeys(const catalog::CatalogTable& table, int row, int artistCol, int albumCol,
                     CatalogStructure sideStructure, const KeySwitches& switches, IgnoreEntries ignoreList,
                     std::vector<int>& titleNumbers)
{
    const Cells cells = CellsOf(table, row, artistCol, albumCol, switches.Refine);
    // Whatever titleNumbers held before is replaced. The title comes from the same refined cells
    // as the keys, so both agree.
    titleNumbers = TitleNumbers(TitleOfCells(cells, sideStructure, switches));
    return KeysOfCells(cells, sideStructure, switches, ignoreList);
}

std::string RowTitle(const RowRef& row, const KeySwitches& switches)
{
    if (!switches.Joined) // the album cell alone: the artist's steps would be spent for nothing
        return RefinedAlbum(row.AlbumColumn > 0 ? row.Table->Cell(row.AlbumColumn, row.Row) : std::string_view(),
                            switches.Refine);
    // A joined title needs both cells, so the full CellsOf runs.
    return TitleOfCells(CellsOf(*row.Table, row.Row, row.ArtistColumn, row.AlbumColumn, switches.Refine), row.Structure,
                        switches);
}

// Both cells are read once. In a joined comparison only Artist is filled and Album stays
// default-constructed.
RowWordStarts BuildRowWordStarts(const RowRef& row, const KeySwitches& switches, IgnoreEntries ignoreList)
{
    const Cells cells = CellsOf(*row.Table, row.Row, row.ArtistColumn, row.AlbumColumn, switches.Refine);
    RowWordStarts starts;
    if (switches.Joined) {
        starts.Artist = JoinedStarts(cells, row.ArtistKey, row.Structure, switches, ignoreList);
        return starts;
    }
    starts.Artist = ArtistStarts(cells.Artist, row.ArtistKey, switches);
    starts.Album = AlbumStarts(cells.Album, row.AlbumKey, switches, ignoreList);
    return starts;
}

// Without a join, only the asked-for key's cell is read and refined, which skips the other cell's
// refinement steps.
WordStarts BuildKeyWordStarts(const RowRef& row, bool artist, const KeySwitches& switches, IgnoreEntries ignoreList)
{
    if (switches.Joined) {
        if (!artist)
            return std::nullopt; // the joined comparison has no album key
        return JoinedStarts(CellsOf(*row.Table, row.Row, row.ArtistColumn, row.AlbumColumn, switches.Refine),
                            row.ArtistKey, row.Structure, switches, ignoreList);
    }
    if (artist)
        return ArtistStarts(
            RefinedArtist(row.ArtistColumn > 0 ? row.Table->Cell(row.ArtistColumn, row.Row) : std::string_view(),
                          switches.Refine),
            row.ArtistKey, switches);
    return AlbumStarts(
        RefinedAlbum(row.AlbumColumn > 0 ? row.Table->Cell(row.AlbumColumn, row.Row) : std::string_view(),
                     switches.Refine),
        row.AlbumKey, switches, ignoreList);
}

namespace {

// The word-bounds part of both forms of RefinedPairHolds; `bounds(candidate, artist)` gives a
// key's bounds.
template <typename Bounds>
bool BoundsHold(const RefineRun& run, KeyTest artist, KeyTest album, std::string_view cArtist, std::string_view cAlbum,
                std::string_view pArtist, std::string_view pAlbum, const Bounds& bounds, std::string* why)
{
    // The artist check runs first. The first failure sets why and returns, so the album bounds are
    // never built for a pair that fails on its artist.
    if (!KeyTestOnBounds(
            run, artist, cArtist, pArtist, [&] { return bounds(true, true); }, [&] { return bounds(false, true); })) {
        if (why != nullptr)
            *why = "artist";
        return false;
    }
    if (!KeyTestOnBounds(
            run, album, cAlbum, pAlbum, [&] { return bounds(true, false); }, [&] { return bounds(false, false); })) {
        if (why != nullptr)
            *why = "album";
        return false;
    }
    return true;
}

} // namespace

bool RefinedPairHolds(const RefineRun& run, KeyTest artist, KeyTest album, const RowRef& candidate, const RowRef& probe,
                      std::string* why)
{
    const RefineOptions& refine = run.Switches.Refine;
    // When word bounds are off or no test uses containment, the check goes straight to the
    // numbers.
    if (refine.WordBounds && (UsesContainment(artist) || UsesContainment(album))) {
        // Lazy caches: each row's RowWordStarts is built at most once per call and serves both of
        // its keys.
        std::optional<RowWordStarts> c;
        std::optional<RowWordStarts> p;
        const auto bounds = [&](bool ofCandidate, bool ofArtist) {
            std::optional<RowWordStarts>& starts = ofCandidate ? c : p;
            if (!starts)
                starts = BuildRowWordStarts(ofCandidate ? candidate : probe, run.Switches, run.Ignore);
            // The lambda hands back a view into the cached RowWordStarts, which lives until this
            // call returns.
            return ViewOf(ofArtist ? starts->Artist : starts->Album);
        };
        if (!BoundsHold(run, artist, album, candidate.ArtistKey, candidate.AlbumKey, probe.ArtistKey, probe.AlbumKey,
                        bounds, why))
            return false;
    }
    // Both titles are rebuilt from the cells; NumbersDiffer receives why, so a turn-down on
    // numbers can carry its own reason.
    if (refine.Numbers && NumbersDiffer(RowTitle(candidate, run.Switches), RowTitle(probe, run.Switches), why))
        return false;
    return true;
}

bool RefinedPairHolds(const RefineRun& run, KeyTest artist, KeyTest album, const RowFactsRef& candidate,
                      const RowFactsRef& probe, std::string* why)
{
    const RefineOptions& refine = run.Switches.Refine;
    if (refine.WordBounds && (UsesContainment(artist) || UsesContainment(album))) {
        const auto bounds = [&](bool ofCandidate, bool ofArtist) {
            // This relies on Bounds being set on both rows whenever word bounds are on and a test
            // uses containment.
            const BoundsSource& source = *(ofCandidate ? candidate : probe).Bounds;
            return ofArtist ? source.Artist() : source.Album();
        };
        if (!BoundsHold(run, artist, album, candidate.ArtistKey, candidate.AlbumKey, probe.ArtistKey, probe.AlbumKey,
                        bounds, why))
            return false;
    }
    // This compares the kept number sets instead of rebuilding titles, and passes why just as the
    // RowRef form does.
    return !(refine.Numbers && NumberSetsDiffer(candidate.Numbers, probe.Numbers, why));
}

} // namespace orvantis::matching
