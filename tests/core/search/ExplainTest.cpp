// Explanations of result rows: the partner is the one the literal scan meets first, the verdicts
// agree with the engines' results, and the measures are named as they decided; the reconciliation
// follows "present" and "missing" wherever they agree.

#include "core/search/Explain.h"

#include "SearchTestSupport.h"
#include "core/matching/Bitrate.h"
#include "core/matching/Similarity.h"
#include "core/search/Reconcile.h"
#include "core/search/ResultTable.h"
#include "core/search/RunContext.h"
#include "core/search/fast/PassTables.h"
#include "core/search/literal/ListSteps.h"
#include "core/text/Texts.h"
#include "support/SearchDifferential.h"

#include <gtest/gtest.h>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

using namespace orvantis::search;
using orvantis::catalog::CatalogTable;
using orvantis::testing::FixedClock;
using orvantis::testing::GeneratedRequest;
using orvantis::testing::MakeCatalog;
using orvantis::testing::Side;
using orvantis::testing::Utf8;
namespace fast = orvantis::search::fast;
namespace literal = orvantis::search::literal;
namespace matching = orvantis::matching;
namespace texts = orvantis::texts;

namespace {

RunOutcome RunWith(SearchRequest request, SearchMode mode, SearchEngine engine)
{
    request.Mode = mode;
    request.Engine = engine;
    request.Threads = 1;
    request.Clock = FixedClock(1000, 2000);
    SilentObserver silent;
    return RunSearch(request, silent);
}

std::set<int> RowsOf(const RunOutcome& outcome)
{
    std::set<int> rows;
    if (outcome.Status != RunStatus::Completed)
        return rows;
    for (int r = 1; r < outcome.Result.RowCount(); ++r)
        rows.insert(RowNumberOf(outcome.Result.Cell(0, r)));
    return rows;
}

// ---- The reference: the literal engine's scan, written out again ----

struct ReferenceLists
{
    literal::MArr ByArtist;
    literal::MArr ByLength;
    literal::MArr Probes;         // the explained side, unfiltered
    literal::MArr FilteredProbes; // as the operation lists them
};

ReferenceLists BuildReference(const SearchRequest& request, bool missing, bool duplicates)
{
    SilentObserver silent;
    RunContext context(request, silent);
    const orvantis::settings::Options& o = request.Options;
    matching::KeySwitches switches = duplicates
                                         ? matching::MakeKeySwitches(request.Master.Structure, o.IgnoreWordsDup)
                                         : matching::MakeKeySwitches(request.Master.Structure, request.Slave.Structure,
                                                                     missing ? o.IgnoreWordsDiff : o.IgnoreWordsDup);
    switches.Refine = RefineOptionsOf(o);
    const matching::BitrateRules rules = BitrateRulesFrom(o);
    ReferenceLists lists;
    ListInput input = ListInputFor(request.Master, switches, request.IgnoreList);
    input.ReadBitrates = missing && o.Work2Bitr;
    (void)literal::BuildValueList(context, input, lists.ByArtist);
    lists.ByLength = lists.ByArtist;
    literal::SortByKeyLength(lists.ByLength);
    if (duplicates) {
        lists.Probes = lists.FilteredProbes = lists.ByArtist;
        return lists;
    }
    input = ListInputFor(request.Slave, switches, request.IgnoreList);
    input.ReadBitrates = missing && o.Work2Bitr;
    (void)literal::BuildValueList(context, input, lists.Probes);
    input.SlaveFilter = missing ? &rules : nullptr;
    (void)literal::BuildValueList(context, input, lists.FilteredProbes);
    return lists;
}

struct ReferenceAnswer
{
    ExplainKind Kind = ExplainKind::NotListed;
    int PartnerRow = -1;
    int Pass = 0;
    friend bool operator==(const ReferenceAnswer&, const ReferenceAnswer&) = default;
};

void PrintTo(const ReferenceAnswer& a, std::ostream* os)
{
    *os << "kind " << static_cast<int>(a.Kind) << ", partner " << a.PartnerRow << ", pass " << a.Pass;
}

ReferenceAnswer ReferenceExplain(const SearchRequest& request, const ReferenceLists& lists, int row)
{
    const orvantis::settings::Options& o = request.Options;
    const bool missing = request.Mode == SearchMode::MissingInMaster;
    const bool duplicates = request.Mode == SearchMode::MasterDuplicates;
    const bool joined =
        duplicates
            ? matching::MakeKeySwitches(request.Master.Structure, o.IgnoreWordsDup).Joined
            : matching::MakeKeySwitches(request.Master.Structure, request.Slave.Structure, o.IgnoreWordsDup).Joined;
    const bool greedy = missing ? o.DiffGreedMode : o.DupGreedMode;
    const fast::MatchSettings settings{missing ? o.DiffMatchPercent.Value() : o.DupMatchPercent.Value(), false};
    const matching::BitrateRules rules = BitrateRulesFrom(o);
    const literal::TCatValue* probe = nullptr;
    for (const literal::TCatValue& v : lists.Probes)
        if (v.Row == row)
            probe = &v;
    if (probe == nullptr)
        return {};
    const int passes = missing ? fast::MissingPassCount(greedy) : fast::FoundPassCount(greedy);
    std::optional<ReferenceAnswer> kept;
    for (int pass = 1; pass <= passes; ++pass) {
        const fast::PassRule rule =
            missing ? fast::MissingRuleOf(pass, greedy, joined) : fast::FoundRuleOf(pass, joined);
        const literal::MArr& list = pass == 1 ? lists.ByArtist : lists.ByLength;
        literal::BucketCache cache(pass == 1   ? literal::BucketKind::FirstLetter
                                   : pass == 2 ? literal::BucketKind::KeyLength
                                               : literal::BucketKind::Everything,
                                   list);
        const literal::IndexRange range = cache.RangeFor(probe->ArtistKey);
        for (int k = range.First; !range.Empty() && k <= range.Last; ++k) {
            const literal::TCatValue& c = list[static_cast<std::size_t>(k)];
            if (literal::HasEmptyKey(c, joined) || (duplicates && c.Row == probe->Row))
                continue;
            if (!fast::RuleHolds(rule.Artist, settings, probe->ArtistKey, c.ArtistKey) ||
                !fast::RuleHolds(rule.Album, settings, probe->AlbumKey, c.AlbumKey))
                continue;
            if (missing &&
                matching::ApplyMatchRule(rules, c.Bitrate, probe->Bitrate) != matching::MatchVerdict::Found) {
                if (!kept)
                    kept = ReferenceAnswer{ExplainKind::KeptByBitrate, c.Row, pass};
                continue;
            }
            return {ExplainKind::Matched, c.Row, pass};
        }
    }
    if (kept)
        return *kept;
    // The nearest: the best weaker [1] score among the artists of the first letter that reach the floor.
    literal::BucketCache cache(literal::BucketKind::FirstLetter, lists.ByArtist);
    const literal::IndexRange range = cache.RangeFor(probe->ArtistKey);
    int best = -1;
    ReferenceAnswer answer{ExplainKind::NoCandidate, -1, 0};
    for (int k = range.First; !range.Empty() && k <= range.Last; ++k) {
        const literal::TCatValue& c = lists.ByArtist[static_cast<std::size_t>(k)];
        if (duplicates && c.Row == probe->Row)
            continue;
        const int artist = matching::GestaltSimilarity(c.ArtistKey, probe->ArtistKey);
        if (artist < request.NearestFloor)
            continue;
        const int score = joined ? artist : std::min(artist, matching::GestaltSimilarity(c.AlbumKey, probe->AlbumKey));
        if (score >= request.NearestFloor && score > best) {
            best = score;
            answer = {ExplainKind::Nearest, c.Row, 0};
        }
    }
    return answer;
}

const SearchMode ExplainedModes[] = {SearchMode::MissingInMaster, SearchMode::PresentInMaster,
                                     SearchMode::MasterDuplicates};

TEST(Explainer, MeetsThePartnerTheLiteralScanMeetsFirst)
{
    std::set<std::pair<ExplainKind, int>> seen; // the generated pairs reach every kind and pass
    for (int seed = 1; seed <= 60; ++seed) {
        SearchRequest request = GeneratedRequest(static_cast<std::uint32_t>(seed), 4 + seed % 40);
        for (const SearchMode mode : ExplainedModes) {
            request.Mode = mode;
            const bool missing = mode == SearchMode::MissingInMaster;
            const bool duplicates = mode == SearchMode::MasterDuplicates;
            const CatalogTable* table = duplicates ? request.Master.Table.get() : request.Slave.Table.get();
            if (request.Master.Table->RowCount() <= 2 || table->RowCount() <= 2)
                continue;
            const ReferenceLists lists = BuildReference(request, missing, duplicates);
            Explainer explainer(request);
            for (int row = 0; row < table->RowCount(); ++row) {
                const Explanation e = explainer.Explain(row);
                const ReferenceAnswer expected = ReferenceExplain(request, lists, row);
                ASSERT_EQ((ReferenceAnswer{e.Kind, e.PartnerRow, e.Pass}), expected)
                    << "seed " << seed << ", mode " << static_cast<int>(mode) << ", row " << row;
                seen.insert({e.Kind, e.Pass});
            }
        }
    }
    const std::set<std::pair<ExplainKind, int>> all = {{ExplainKind::NotListed, 0},     {ExplainKind::Matched, 1},
                                                       {ExplainKind::Matched, 2},       {ExplainKind::Matched, 3},
                                                       {ExplainKind::KeptByBitrate, 1}, {ExplainKind::Nearest, 0},
                                                       {ExplainKind::NoCandidate, 0}};
    for (const auto& kind : all)
        EXPECT_EQ(seen.count(kind), 1u) << static_cast<int>(kind.first) << " in pass " << kind.second;
}

// A row is in the result of "present" or "duplicates" exactly when it has a partner; a row of the
// result of "missing" never has one, and a row it lists but does not report always has. So also
// with every refinement of the matching on.
TEST(Explainer, AgreesWithTheResultsOfBothEngines)
{
    for (int seed = 100; seed <= 160; ++seed) {
        SearchRequest request = GeneratedRequest(static_cast<std::uint32_t>(seed), 4 + seed % 40);
        const bool refined = seed % 2 == 0;
        orvantis::settings::Options& o = request.Options;
        o.RefineNumbers = o.RefineWordBounds = o.RefineWholeWords = refined;
        o.RefineEntities = o.RefineAliases = o.RefineCredits = refined;
        for (const SearchMode mode : ExplainedModes) {
            request.Mode = mode;
            const bool missing = mode == SearchMode::MissingInMaster;
            const bool duplicates = mode == SearchMode::MasterDuplicates;
            const CatalogTable* table = duplicates ? request.Master.Table.get() : request.Slave.Table.get();
            if (request.Master.Table->RowCount() <= 2 || table->RowCount() <= 2)
                continue;
            std::set<int> listed;
            for (const literal::TCatValue& v : BuildReference(request, missing, duplicates).FilteredProbes)
                listed.insert(v.Row);
            Explainer explainer(request);
            for (const SearchEngine engine : {SearchEngine::Literal, SearchEngine::Fast}) {
                const std::set<int> reported = RowsOf(RunWith(request, mode, engine));
                for (int row = 1; row < table->RowCount(); ++row) {
                    const bool matched = explainer.Explain(row).Kind == ExplainKind::Matched;
                    if (!missing) {
                        ASSERT_EQ(matched, reported.count(row) == 1) << "seed " << seed << ", row " << row;
                    } else if (listed.count(row) == 1) {
                        ASSERT_EQ(matched, reported.count(row) == 0) << "seed " << seed << ", row " << row;
                    }
                }
            }
        }
    }
}

// "artists": a row is explained by a name of the search list exactly when both engines report it,
// and the pass agrees with the reason the row was given (pass 3 is the guess).
TEST(Explainer, NamesTheSearchListEntryOfEveryArtistsRow)
{
    int explained = 0;
    for (int seed = 100; seed <= 160; ++seed) {
        SearchRequest request = GeneratedRequest(static_cast<std::uint32_t>(seed), 4 + seed % 40);
        request.Mode = SearchMode::SearchListArtists;
        if (request.SearchList.empty() || request.Slave.Table->RowCount() <= 2)
            continue;
        Explainer explainer(request);
        for (const SearchEngine engine : {SearchEngine::Literal, SearchEngine::Fast}) {
            const RunOutcome outcome = RunWith(request, SearchMode::SearchListArtists, engine);
            ASSERT_TRUE(outcome.Status == RunStatus::Completed || outcome.Status == RunStatus::NothingFound);
            const CatalogTable& result = outcome.Result;
            std::set<int> reported;
            for (int r = 1; outcome.Status == RunStatus::Completed && r < result.RowCount(); ++r) {
                if (result.Cell(0, r).empty())
                    continue;
                const int row = RowNumberOf(result.Cell(0, r));
                reported.insert(row);
                const Explanation e = explainer.Explain(row);
                ASSERT_EQ(e.Kind, ExplainKind::Matched) << "seed " << seed << ", row " << row;
                ASSERT_TRUE(e.PartnerInList);
                ASSERT_GE(e.PartnerRow, 1);
                ASSERT_LE(e.PartnerRow, static_cast<int>(request.SearchList.size()));
                EXPECT_EQ(e.Pass == 3, result.Cell(result.ColCount() - 1, r) == texts::SearchedGuess)
                    << "seed " << seed << ", row " << row;
                ++explained;
            }
            for (int row = 1; row < request.Slave.Table->RowCount(); ++row) {
                if (reported.count(row) == 0) {
                    ASSERT_NE(explainer.Explain(row).Kind, ExplainKind::Matched) << "seed " << seed << ", row " << row;
                }
            }
        }
    }
    EXPECT_GT(explained, 20); // the generator gives the names something to meet
}

// JudgePair says yes exactly when the engines' rule does, for every rule of the pass tables.
TEST(JudgePair, HoldsExactlyWhenTheEnginesRuleHolds)
{
    const std::vector<std::string> keys = {"#",          "ab",        "abc",        "abcabc",      "beatles",
                                           "thebeatles", "metallica", "metalica",   "ledzeppelin", "ledzeppeliniv",
                                           "caca",       "baca",      "abcdefghij", "abcdefghik",  "abbeyroad"};
    const fast::KeyRule rules[] = {fast::KeyRule::Always,          fast::KeyRule::Similar,
                                   fast::KeyRule::SimilarOrPrefix, fast::KeyRule::SimilarOrContains,
                                   fast::KeyRule::RunsBothWays,    fast::KeyRule::Contains};
    for (const int tolerance : {20, 80, 90, 100})
        for (const fast::KeyRule artist : rules)
            for (const std::string& p : keys)
                for (const std::string& c : keys) {
                    const fast::MatchSettings settings{tolerance, false};
                    const fast::PassRule rule{fast::BucketRule::Everything, artist, fast::KeyRule::Contains};
                    const PairVerdict v = JudgePair(rule, settings, {p, "album"}, {c, "album"});
                    ASSERT_EQ(v.Holds, fast::RuleHolds(artist, settings, p, c))
                        << "rule " << static_cast<int>(artist) << ", T " << tolerance << ", " << p << " / " << c;
                }
}

// ---- Hand-made cases: each pass and measure, each operation ----

struct WhyCase
{
    const char* Name;
    SearchMode Mode;
    int Tolerance;
    bool Greedy;
    std::vector<std::vector<std::string>> Master;
    std::vector<std::vector<std::string>> Slave;
    int Row; // the explained row
    ExplainKind Kind;
    int PartnerRow;
    int Pass;
    MeasureKind Measure; // of the pair
    int Score;
};

const WhyCase WhyCases[] = {
    {"present_exact_key",
     SearchMode::PresentInMaster,
     80,
     false,
     {{"Metallica", "Load"}, {"Kino", "Gruppa"}},
     {{"Kino", "Gruppa"}, {"Opeth", "Damnation"}},
     1,
     ExplainKind::Matched,
     2,
     1,
     MeasureKind::ExactKey,
     100},
    {"present_gestalt",
     SearchMode::PresentInMaster,
     80,
     false,
     {{"Metallica", "Load"}, {"Kino", "Gruppa"}},
     {{"Metalica", "Load"}, {"Opeth", "Damnation"}},
     1,
     ExplainKind::Matched,
     1,
     1,
     MeasureKind::Gestalt,
     94},
    {"present_runs_in_pass_2",
     SearchMode::PresentInMaster,
     100,
     false,
     {{"abcdefghij", "Load"}, {"Kino", "Gruppa"}},
     {{"abcdefghik", "Load"}, {"Opeth", "Damnation"}},
     1,
     ExplainKind::Matched,
     1,
     2,
     MeasureKind::Runs,
     90},
    {"present_contains_in_pass_3",
     SearchMode::PresentInMaster,
     100,
     true,
     {{"Ledzeppelin", "Houses"}, {"Kino", "Gruppa"}},
     {{"Zeppelin", "Houses"}, {"Opeth", "Damnation"}},
     1,
     ExplainKind::Matched,
     1,
     3,
     MeasureKind::Contains,
     -1},
    // [1] 94 for the artists, 89 for the albums: below 90, so only the nearest row.
    {"present_nearest_below_the_tolerance",
     SearchMode::PresentInMaster,
     90,
     false,
     {{"Metallica", "Load"}, {"Kino", "Gruppa"}},
     {{"Metalica", "Loads"}, {"Opeth", "Damnation"}},
     1,
     ExplainKind::Nearest,
     1,
     0,
     MeasureKind::Gestalt,
     89},
    {"missing_starts_with_in_pass_1",
     SearchMode::MissingInMaster,
     100,
     false,
     {{"Ledzeppelin", "Houses"}, {"Kino", "Gruppa"}},
     {{"Ledzep", "Houses"}, {"Opeth", "Damnation"}},
     1,
     ExplainKind::Matched,
     1,
     1,
     MeasureKind::StartsWith,
     -1},
    {"missing_album_contained_in_pass_1",
     SearchMode::MissingInMaster,
     90,
     false,
     {{"Opeth", "Damnation Remastered"}, {"Kino", "Gruppa"}},
     {{"Opeth", "Damnation"}, {"Abba", "Gold"}},
     1,
     ExplainKind::Matched,
     1,
     1,
     MeasureKind::Contains,
     -1},
    {"missing_nearest",
     SearchMode::MissingInMaster,
     90,
     true,
     {{"Abbey", "Abbeyroad"}, {"Kino", "Gruppa"}},
     {{"Abbey", "Abbeyroat"}, {"Opeth", "Damnation"}},
     1,
     ExplainKind::Nearest,
     1,
     0,
     MeasureKind::Gestalt,
     89},
    {"missing_no_candidate",
     SearchMode::MissingInMaster,
     90,
     false,
     {{"Abba", "Gold"}, {"Kino", "Gruppa"}},
     {{"Opeth", "Damnation"}, {"Queen", "Jazz"}},
     1,
     ExplainKind::NoCandidate,
     -1,
     0,
     MeasureKind::None,
     -1},
    {"missing_row_without_artist_takes_no_part",
     SearchMode::MissingInMaster,
     90,
     false,
     {{"Abba", "Gold"}, {"Kino", "Gruppa"}},
     {{"", "Damnation"}, {"Queen", "Jazz"}},
     1,
     ExplainKind::NotListed,
     -1,
     0,
     MeasureKind::None,
     -1},
    {"duplicates_partner_is_another_row",
     SearchMode::MasterDuplicates,
     80,
     false,
     {{"Kino", "Gruppa"}, {"Abba", "Gold"}, {"Kino", "Gruppa"}},
     {},
     3,
     ExplainKind::Matched,
     1,
     1,
     MeasureKind::ExactKey,
     100},
    {"duplicates_single_row_has_none",
     SearchMode::MasterDuplicates,
     80,
     false,
     {{"Kino", "Gruppa"}, {"Abba", "Gold"}, {"Queen", "Jazz"}},
     {},
     2,
     ExplainKind::NoCandidate,
     -1,
     0,
     MeasureKind::None,
     -1},
};

class Why : public testing::TestWithParam<WhyCase>
{};

TEST_P(Why, NamesThePartnerPassAndMeasure)
{
    const WhyCase& c = GetParam();
    SearchRequest request;
    request.Mode = c.Mode;
    request.Master = Side(MakeCatalog(c.Master));
    request.Slave = Side(MakeCatalog(c.Slave.empty() ? c.Master : c.Slave));
    request.Options.DiffMatchPercent = std::to_string(c.Tolerance);
    request.Options.DupMatchPercent = std::to_string(c.Tolerance);
    request.Options.DiffGreedMode = c.Greedy;
    request.Options.DupGreedMode = c.Greedy;
    Explainer explainer(request);
    const Explanation e = explainer.Explain(c.Row);
    EXPECT_EQ(e.Kind, c.Kind);
    EXPECT_EQ(e.PartnerRow, c.PartnerRow);
    EXPECT_EQ(e.Pass, c.Pass);
    if (c.PartnerRow >= 0) {
        EXPECT_EQ(e.Verdict.Measure, c.Measure);
        EXPECT_EQ(e.Verdict.Score, c.Score);
    }
    EXPECT_EQ(e.Tolerance, c.Tolerance);
}

INSTANTIATE_TEST_SUITE_P(Table, Why, testing::ValuesIn(WhyCases),
                         [](const auto& row) { return std::string(row.param.Name); });

// ---- The reconciliation ----

TEST(Reconcile, FollowsPresentAndMissingOfBothEnginesWhereTheyAgree)
{
    int doubtfulOnWeakEvidence = 0;
    for (int seed = 200; seed <= 260; ++seed) {
        SearchRequest request = GeneratedRequest(static_cast<std::uint32_t>(seed), 4 + seed % 40);
        if (request.Master.Table->RowCount() <= 2 || request.Slave.Table->RowCount() <= 2)
            continue;
        const SearchEngine engine = seed % 2 == 0 ? SearchEngine::Fast : SearchEngine::Literal;
        const RunOutcome reconciled = RunWith(request, SearchMode::Reconcile, engine);
        ASSERT_EQ(reconciled.Status, RunStatus::Completed) << "seed " << seed;
        const CatalogTable& result = reconciled.Result;
        const CatalogTable& slave = *request.Slave.Table;
        ASSERT_EQ(result.RowCount(), slave.RowCount()) << "seed " << seed;
        const int status = slave.ColCount();
        ASSERT_EQ(result.ColCount(), status + ReconcileColumnCount);
        for (const SearchEngine other : {SearchEngine::Literal, SearchEngine::Fast}) {
            const std::set<int> present = RowsOf(RunWith(request, SearchMode::PresentInMaster, other));
            const std::set<int> missing = RowsOf(RunWith(request, SearchMode::MissingInMaster, other));
            for (int row = 1; row < slave.RowCount(); ++row) {
                ASSERT_EQ(RowNumberOf(result.Cell(0, row)), row) << "seed " << seed;
                const bool inPresent = present.count(row) == 1;
                const bool inMissing = missing.count(row) == 1;
                const ReconcileStatus expected = inPresent && !inMissing   ? ReconcileStatus::InMaster
                                                 : inMissing && !inPresent ? ReconcileStatus::NotInMaster
                                                                           : ReconcileStatus::Doubtful;
                const auto shown = StatusOfText(result.Cell(status, row));
                const std::string_view measure = result.Cell(status + 4, row);
                const bool partner = RowNumberOf(result.Cell(status + 1, row)) != -1;
                if (expected == ReconcileStatus::InMaster) {
                    ASSERT_TRUE(partner) << "seed " << seed << ", row " << row;
                }
                if (shown == expected)
                    continue;
                ++doubtfulOnWeakEvidence;
                // Agreed rows only ever turn doubtful, and only on weak evidence.
                ASSERT_EQ(shown, ReconcileStatus::Doubtful) << "seed " << seed << ", row " << row;
                if (expected == ReconcileStatus::InMaster) {
                    ASSERT_TRUE(measure == texts::MeasureContains || measure == texts::MeasureStartsWith)
                        << "seed " << seed << ", row " << row;
                } else {
                    ASSERT_TRUE(partner) << "seed " << seed << ", row " << row; // the nearest row
                }
            }
        }
    }
    EXPECT_GT(doubtfulOnWeakEvidence, 0); // the generated pairs hold weak evidence
}

TEST(Reconcile, ShowsEveryStatusWithItsPartner)
{
    SearchRequest request;
    request.Master = Side(MakeCatalog({{"Abba", "Gold"}, {"Kino", "Gruppa krovi"}, {"Opeth", "Damnation"}}));
    request.Slave = Side(MakeCatalog({{"ABBA", "Gold"},
                                      {"Opeth", "Damnation Remastered"},
                                      {"Queen", "Jazz"},
                                      {"Kino", "Gruppa krovy"},
                                      {"Abba", "Gone"}}));
    request.Options.DupMatchPercent = "95";
    request.Options.DiffMatchPercent = "80";
    const RunOutcome outcome = RunWith(request, SearchMode::Reconcile, SearchEngine::Fast);
    ASSERT_EQ(outcome.Status, RunStatus::Completed);
    const CatalogTable& result = outcome.Result;
    const int first = 3; // the Slave table's columns: row numbers, artist, album
    struct Expected
    {
        std::string_view Status, Row, Artist, Album, Measure, Score;
    };
    const Expected rows[] = {
        {texts::StatusInMaster, "1", "Abba", "Gold", texts::MeasureExactKey, "100"},
        // "missing" finds the album inside the longer one; "present" has no such pass without greedy mode.
        {texts::StatusDoubtful, "3", "Opeth", "Damnation", texts::MeasureContains, ""},
        {texts::StatusNotInMaster, "", "", "", "", ""},
        // [1] 91 is below "present"'s 95, but [2] gives 90 both ways in its second pass.
        {texts::StatusInMaster, "2", "Kino", "Gruppa krovi", texts::MeasureRuns, "90"},
        // Both operations call it missing, but a Master row scores the floor: worth a look.
        {texts::StatusDoubtful, "1", "Abba", "Gold", texts::MeasureGestalt, "50"},
    };
    ASSERT_EQ(result.RowCount(), 6);
    EXPECT_EQ(result.Cell(first, 0), texts::ReconcileStatusHeader);
    for (int r = 1; r <= 5; ++r) {
        const Expected& x = rows[r - 1];
        EXPECT_EQ(Utf8(result.Cell(first, r)), Utf8(x.Status)) << r;
        EXPECT_EQ(result.Cell(first + 1, r), x.Row) << r;
        EXPECT_EQ(result.Cell(first + 2, r), x.Artist) << r;
        EXPECT_EQ(result.Cell(first + 3, r), x.Album) << r;
        EXPECT_EQ(Utf8(result.Cell(first + 4, r)), Utf8(x.Measure)) << r;
        EXPECT_EQ(result.Cell(first + 5, r), x.Score) << r;
    }
}

TEST(Reconcile, StopsAsCancelledWithTheHeaderOnly)
{
    SearchRequest request = GeneratedRequest(7, 40);
    request.Mode = SearchMode::Reconcile;
    request.Clock = FixedClock(1000, 2000);
    for (const int at : {1, 3, 1000000}) {
        orvantis::testing::RecordingObserver observer(at);
        const RunOutcome outcome = RunSearch(request, observer);
        if (at == 1000000) {
            EXPECT_NE(outcome.Status, RunStatus::Cancelled);
            continue;
        }
        EXPECT_EQ(outcome.Status, RunStatus::Cancelled) << at;
        EXPECT_EQ(outcome.Result.RowCount(), 2) << at;
        for (const RunProgress& p : observer.Reports)
            EXPECT_EQ(p.Operation, SearchMode::Reconcile);
    }
}

} // namespace
