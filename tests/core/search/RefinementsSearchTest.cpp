// The matching refinements through whole searches: one table of pairs per family, each pair in
// both directions, in both engines, with its family off and on; and the fast engine against the
// literal one on generated pairs with refinements on.

#include "SearchTestSupport.h"
#include "core/search/Search.h"
#include "support/SearchDifferential.h"

#include <gtest/gtest.h>
#include <random>
#include <string>

using namespace orvantis::search;
using orvantis::testing::FixedClock;
using orvantis::testing::GeneratedRequest;
using orvantis::testing::MakeCatalog;
using orvantis::testing::OutcomeDifference;
using orvantis::testing::Side;
namespace catalog = orvantis::catalog;
namespace matching = orvantis::matching;
namespace text = orvantis::text;

namespace {

// One value per refinement option; TurnOn maps each to its flag in the settings.
enum class Family
{
    Numbers,
    WordBounds,
    WholeWords,
    Entities,
    Aliases,
    Credits,
};

struct PairCase
{
    std::string_view Name;
    Family Of;
    SearchMode Mode; // present: found = reported; missing: found = not reported
    std::string MasterArtist, MasterAlbum, SlaveArtist, SlaveAlbum;
    // Expected verdict with Options as SearchRequest leaves them, checked only in the direction
    // given.
    bool FoundOff;
    // Expected verdict with the family's flag set, which must hold in both directions.
    bool FoundOn;
};

// Sets only the flag for f and leaves the others as they are, so each pair measures its own family
// alone.
void TurnOn(orvantis::settings::Options& o, Family f)
{
    switch (f) {
    case Family::Numbers:
        o.RefineNumbers = true;
        break;
    case Family::WordBounds:
        o.RefineWordBounds = true;
        break;
    case Family::WholeWords:
        o.RefineWholeWords = true;
        break;
    case Family::Entities:
        o.RefineEntities = true;
        break;
    case Family::Aliases:
        o.RefineAliases = true;
        break;
    case Family::Credits:
        o.RefineCredits = true;
        break;
    }
}

// Whether the Slave row of the pair counts as found in Master; filler rows keep both tables long
// enough to run and never match anything.
bool Found(const std::string& masterArtist, const std::string& masterAlbum, const std::string& slaveArtist,
           const std::string& slaveAlbum, SearchMode mode, bool on, Family family, SearchEngine engine)
{
    SearchRequest request;
    request.Mode = mode;
    request.Master = Side(MakeCatalog({{masterArtist, masterAlbum}, {"Qwzx Filler", "Plomb Vrakt"}}));
    request.Slave = Side(MakeCatalog({{slaveArtist, slaveAlbum}, {"Jyffu Other", "Zenq Drub"}}));
    if (on)
        TurnOn(request.Options, family);
    request.Engine = engine;
    // One worker and a fixed clock, so the verdict does not hang on scheduling or real time.
    request.Threads = 1;
    request.Clock = FixedClock(0, 0);
    SilentObserver observer;
    const RunOutcome outcome = RunSearch(request, observer);
    bool reported = false;
    // Result cells hold Windows-1251, so the Slave values are converted before the lookup.
    const std::string album = text::Utf8ToCp1251(slaveAlbum);
    const std::string artist = text::Utf8ToCp1251(slaveArtist);
    // A run ending in any other status, such as NothingFound, leaves reported false: in present
    // mode that reads as not found, in missing mode as found.
    if (outcome.Status == RunStatus::Completed)
        for (int r = 1; r < outcome.Result.RowCount(); ++r)
            reported = reported || (outcome.Result.Cell(1, r) == artist && outcome.Result.Cell(2, r) == album);
    // In missing mode the result lists the Slave rows absent from Master, so the Slave row is
    // found exactly when it is left out.
    return mode == SearchMode::PresentInMaster ? reported : !reported;
}

// Worked row: sequel expects Tha Carter II and III to be reported present with Numbers off and
// turned down with it on, so FoundOff is true and FoundOn false; rows where both are equal pin a
// case the family must leave as it was.
const PairCase PairCases[] = {
    // Numbers decide; the same number written two ways is the same.
    {"sequel", Family::Numbers, SearchMode::PresentInMaster, "Lil Wayne", "Tha Carter II", "Lil Wayne",
     "Tha Carter III", true, false},
    {"other_volume_word", Family::Numbers, SearchMode::PresentInMaster, "Various", "Greatest Hits Vol. 1", "Various",
     "Greatest Hits Volume Two", true, false},
    {"same_volume_spelt_out", Family::Numbers, SearchMode::MissingInMaster, "Various", "Greatest Hits Vol. 1",
     "Various", "Greatest Hits Volume One", false, true},
    // "Ill" is a word: it is not read as 3 (which would turn the pair down for differing numbers) but
    // no longer looks like the numeral once that is written as a digit.
    {"ill_is_no_numeral", Family::Numbers, SearchMode::PresentInMaster, "Sick Boys", "Songs II", "Sick Boys",
     "Songs Ill", true, false},
    {"ill_against_no_number", Family::Numbers, SearchMode::MissingInMaster, "Beastie Boys", "Licensed to Ill",
     "Beastie Boys", "Licensed to Ill (Remastered)", true, true},
    {"digits_and_words", Family::Numbers, SearchMode::MissingInMaster, "De La Soul", "Three Feet High and Rising",
     "De La Soul", "3 Feet High and Rising", false, true},
    {"part_in_brackets", Family::Numbers, SearchMode::PresentInMaster, "Алиса", "Акустика (часть 1)", "Алиса",
     "Акустика (часть 2)", true, false},
    {"russian_ordinal", Family::Numbers, SearchMode::MissingInMaster, "Алиса", "Часть вторая", "Алиса", "Часть 2",
     false, true},
    {"number_only_titles", Family::Numbers, SearchMode::PresentInMaster, "Prince", "1999", "Prince", "1998", false,
     false},
    // Containment and starts-with keep to word bounds.
    {"artist_prefix_inside_word", Family::WordBounds, SearchMode::MissingInMaster, "Dunes of Gold", "Sands", "Dune",
     "Sands", true, false},
    {"title_inside_word", Family::WordBounds, SearchMode::MissingInMaster, "Nightwish", "Nightshade", "Nightwish",
     "Nights", true, false},
    {"russian_prefix_inside_word", Family::WordBounds, SearchMode::MissingInMaster, "Кинопробы", "Ночь", "Кино", "Ночь",
     true, false},
    {"credit_on_word_bounds", Family::WordBounds, SearchMode::PresentInMaster, "The Jimi Hendrix Experience",
     "Are You Experienced", "Jimi Hendrix", "Are You Experienced", false, true},
    {"title_cut_short", Family::WordBounds, SearchMode::MissingInMaster, "The Rolling Stones", "Exile on Main Street",
     "The Rolling Stones", "Exile on Main St.", true, true},
    // Joining words and articles only as whole words.
    {"band_named_the_the", Family::WholeWords, SearchMode::PresentInMaster, "The The", "Soul Mining", "The The",
     "Soul Mining", false, true},
    {"the_inside_a_word", Family::WholeWords, SearchMode::PresentInMaster, "Theatre", "Velvet Darkness", "Atre",
     "Velvet Darkness", true, false},
    {"va_inside_a_word", Family::WholeWords, SearchMode::PresentInMaster, "Vangelis", "Antarctica",
     "Various Artistsngelis", "Antarctica", true, false},
    // Character references.
    {"numeric_reference", Family::Entities, SearchMode::MissingInMaster, "Mot&#246;rhead", "Ace of Spades", "Motörhead",
     "Ace of Spades", false, true},
    {"cyrillic_references", Family::Entities, SearchMode::MissingInMaster, "&#1050;&#1080;&#1085;&#1086;",
     "Группа крови", "Кино", "Группа крови", false, true},
    {"named_reference", Family::Entities, SearchMode::MissingInMaster, "Чиж &amp; Co", "Перекресток", "Чиж & Co",
     "Перекресток", false, true},
    // Bracketed aliases.
    {"latin_alias", Family::Aliases, SearchMode::PresentInMaster, "Кино [Kino]", "Группа крови", "Кино", "Группа крови",
     false, true},
    {"cyrillic_alias", Family::Aliases, SearchMode::PresentInMaster, "DDT (ДДТ)", "Актриса весна", "DDT",
     "Актриса весна", false, true},
    {"brackets_in_front", Family::Aliases, SearchMode::PresentInMaster, "[ВИА] Гагарин", "Снежок", "Гагарин", "Снежок",
     false, false},
    // Credits in another order.
    {"slash_and_ampersand", Family::Credits, SearchMode::PresentInMaster, "Simon & Garfunkel", "Bookends",
     "Garfunkel / Simon", "Bookends", false, true},
    {"featuring_and_comma", Family::Credits, SearchMode::MissingInMaster, "Jay Z feat. Kanye West", "Watch the Throne",
     "Kanye West, Jay Z", "Watch the Throne", false, true},
    {"russian_credit", Family::Credits, SearchMode::PresentInMaster, "Гребенщиков и Курехин", "Подпольная культура",
     "Курехин, Гребенщиков", "Подпольная культура", false, true},
};

class RefinementPairs : public testing::TestWithParam<PairCase>
{};

TEST_P(RefinementPairs, DecideAsTheFamilySaysInBothDirectionsAndEngines)
{
    const PairCase& c = GetParam();
    // Both engines must give each row's verdicts; the message names the engine and setting that
    // failed.
    for (const SearchEngine engine : {SearchEngine::Literal, SearchEngine::Fast}) {
        const char* engineName = engine == SearchEngine::Fast ? "fast" : "literal";
        EXPECT_EQ(Found(c.MasterArtist, c.MasterAlbum, c.SlaveArtist, c.SlaveAlbum, c.Mode, false, c.Of, engine),
                  c.FoundOff)
            << engineName << ", off";
        EXPECT_EQ(Found(c.MasterArtist, c.MasterAlbum, c.SlaveArtist, c.SlaveAlbum, c.Mode, true, c.Of, engine),
                  c.FoundOn)
            << engineName << ", on";
        // Master and Slave are swapped with the family on only: the on verdict is pinned both
        // ways, the off verdict only as written.
        EXPECT_EQ(Found(c.SlaveArtist, c.SlaveAlbum, c.MasterArtist, c.MasterAlbum, c.Mode, true, c.Of, engine),
                  c.FoundOn)
            << engineName << ", on, the other way round";
    }
}

INSTANTIATE_TEST_SUITE_P(Table, RefinementPairs, testing::ValuesIn(PairCases),
                         [](const auto& row) { return std::string(row.param.Name); });

// ---- fast against literal with refinements on ------------------------------------------------

// Cells rewritten with what the refinements act on: numbers, brackets, credits, references,
// articles, abbreviations.
std::shared_ptr<const catalog::CatalogTable> WithRefinementBait(const catalog::CatalogTable& source,
                                                                std::mt19937& random)
{
    // The tails pair up what the families act on: Roman, digit and word numbers, volume and part
    // forms, a Russian ordinal, a year, and St. beside Street.
    static const char* const AlbumTails[] = {" II",        " III",    " 2",    " Two",   " Vol. 1", " Volume One",
                                             " (часть 2)", " вторая", " 1999", " Pt. 3", " St.",    " Street"};
    static const char* const ArtistTails[] = {" [Kino]", " (Aquarium)", " & The Band", " feat. Gold",
                                              " / Tin",  " &amp; Co",   ", Garfunkel", " и Друзья"};
    // Works on a copy, since source is the generated side's shared const table.
    auto table = std::make_shared<catalog::CatalogTable>(source);
    std::uniform_int_distribution<int> percent(0, 99);
    // Starts at row 1, so the header is never rewritten.
    for (int r = 1; r < table->RowCount(); ++r) {
        // Only columns 1 and 2, the artist and album columns Side defaults to, get bait; the bound
        // on ColCount skips a table narrower than that.
        for (int c = 1; c < table->ColCount() && c <= 2; ++c) {
            // Draws run 0 to 99, so 35 of 100 cells are rewritten and the other 65 keep their
            // text.
            if (percent(random) >= 35)
                continue;
            std::string cell(table->Cell(c, r));
            // 15 in 100 rewritten cells also gain a leading article.
            if (percent(random) < 15)
                cell = "The " + cell;
            if (c == 2)
                cell += text::Utf8ToCp1251(AlbumTails[percent(random) % std::size(AlbumTails)]);
            else
                cell += text::Utf8ToCp1251(ArtistTails[percent(random) % std::size(ArtistTails)]);
            table->SetCell(c, r, cell);
        }
    }
    return table;
}

// Takes the request by value, so each run sets its own engine, threads and clock on a copy and
// both runs start from the same request.
RunOutcome RunWith(SearchRequest request, SearchEngine engine, int threads)
{
    request.Engine = engine;
    request.Threads = threads;
    // Both runs read the same clock values, so their elapsed times agree.
    request.Clock = FixedClock(1000, 66432);
    SilentObserver silent;
    return RunSearch(request, silent);
}

TEST(RefinementsDifferential, FastGivesTheLiteralOutcomeWithRefinementsOn)
{
    const SearchMode modes[] = {SearchMode::MissingInMaster, SearchMode::PresentInMaster, SearchMode::MasterDuplicates};
    // Seeds 1 to 120; the second argument of GeneratedRequest cycles 5, 6, ..., 43, then 4 at seed
    // 40.
    for (int seed = 1; seed <= 120; ++seed) {
        // Seeded like the request but drawn from separately, in a fixed order: Master bait, Slave
        // bait, then the option flags, so each seed rebuilds the same case.
        std::mt19937 random(static_cast<std::uint32_t>(seed));
        SearchRequest request = GeneratedRequest(static_cast<std::uint32_t>(seed), 4 + seed % 40);
        request.Master.Table = WithRefinementBait(*request.Master.Table, random);
        request.Slave.Table = WithRefinementBait(*request.Slave.Table, random);
        // Every family on in most cases, a random few in the rest.
        const bool all = seed % 3 != 0;
        // When all is set, the || stops before random() is called, so no flag draws are used;
        // seeds divisible by 3, 40 of the 120, draw each flag from the low bit.
        request.Options.RefineNumbers = all || (random() & 1U) != 0;
        request.Options.RefineWordBounds = all || (random() & 1U) != 0;
        request.Options.RefineWholeWords = all || (random() & 1U) != 0;
        request.Options.RefineEntities = all || (random() & 1U) != 0;
        request.Options.RefineAliases = all || (random() & 1U) != 0;
        request.Options.RefineCredits = all || (random() & 1U) != 0;
        // The same baited tables and options go through all three comparison modes.
        for (const SearchMode mode : modes) {
            request.Mode = mode;
            // The literal engine on one thread is the reference; the fast one runs on 2 threads
            // for odd seeds and 1 for even ones.
            const RunOutcome literal = RunWith(request, SearchEngine::Literal, 1);
            const RunOutcome fast = RunWith(request, SearchEngine::Fast, 1 + seed % 2);
            // An empty difference means the outcomes agree; ASSERT stops at the first seed and
            // mode that differ and names them.
            ASSERT_EQ(OutcomeDifference(literal, fast), "") << "seed " << seed << ", mode " << static_cast<int>(mode);
        }
    }
}

} // namespace
