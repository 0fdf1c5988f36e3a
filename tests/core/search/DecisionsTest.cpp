// The user's decisions: the file read line by line (bad lines counted and kept, the later of two
// decisions on a pair winning), and both engines applying them alike, whatever the rows' order.

#include "core/search/Decisions.h"

#include "SearchTestSupport.h"
#include "core/catalog/CatalogTable.h"
#include "core/search/Explain.h"
#include "core/search/ResultTable.h"
#include "core/search/RunContext.h"
#include "core/text/Texts.h"
#include "support/SearchDifferential.h"
#include "support/TestSupport.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <set>
#include <string>

using namespace orvantis::search;
using orvantis::catalog::CatalogTable;
using orvantis::testing::FixedClock;
using orvantis::testing::GeneratedRequest;
using orvantis::testing::OutcomeDifference;
namespace texts = orvantis::texts;

namespace {

std::string W(std::string_view utf8)
{
    return orvantis::text::Utf8ToCp1251(utf8);
}

struct ParseCase
{
    const char* Name;
    std::string Bytes;
    int Decisions;
    int BadLines;
    const char* FirstArtist; // of the first decision, or ""
};

const ParseCase ParseCases[] = {
    {"header_and_two_lines",
     W("Решение\tИсполнитель\tАльбом\tИсполнитель пары\tАльбом пары\r\nтот "
       "же\tabba\tgold\tabba\tgoldhits\r\nдругой\tkino\tgruppa\tkino\tgruppakrovi\r\n"),
     2, 0, "abba"},
    {"without_header_lf_only", W("другой\tkino\tgruppa\tkino\tgruppakrovi\n"), 1, 0, "kino"},
    {"blank_lines_ignored", W("\r\n   \r\nтот же\ta\tb\tc\td\r\n\r\n"), 1, 0, "a"},
    {"utf8_with_mark",
     "\xEF\xBB\xBF"
     "тот же\tкино\tгруппа\tкино\tгруппакрови\n",
     1, 0, "кино"},
    {"unknown_verdict_is_bad", W("может быть\ta\tb\tc\td\nтот же\ta\tb\tc\td\n"), 1, 1, "a"},
    {"too_few_fields_is_bad", W("тот же\ta\tb\tc\n"), 0, 1, ""},
    {"empty_key_is_bad", W("тот же\ta\t\tc\td\n"), 0, 1, ""},
    {"another_programs_file", "<html><body>\x01\x02</body></html>\n,,,\n", 0, 2, ""},
    {"later_decision_on_a_pair_wins_either_way_round", W("тот же\ta\tb\tc\td\nдругой\tc\td\ta\tb\n"), 1, 0, "c"},
    {"extra_fields_kept", W("тот же\ta\tb\tc\td\tlater\tfields\n"), 1, 0, "a"},
};

class ParseDecisionsTable : public testing::TestWithParam<ParseCase>
{};

TEST_P(ParseDecisionsTable, ReadsLineByLine)
{
    const ParseCase& c = GetParam();
    const LoadedDecisions loaded = ParseDecisions(c.Bytes);
    EXPECT_EQ(static_cast<int>(loaded.Value.List().size()), c.Decisions);
    EXPECT_EQ(loaded.BadLines, c.BadLines);
    EXPECT_EQ(static_cast<int>(loaded.Value.KeptLines.size()), c.BadLines);
    if (c.Decisions > 0) {
        EXPECT_EQ(loaded.Value.List().front().Artist, W(c.FirstArtist));
    }
    // Nothing is lost on the next save: the text written reads back to the same decisions and lines.
    const LoadedDecisions again = ParseDecisions(DecisionsText(loaded.Value));
    EXPECT_EQ(DecisionsText(again.Value), DecisionsText(loaded.Value));
    EXPECT_EQ(again.BadLines, c.BadLines);
}

INSTANTIATE_TEST_SUITE_P(Table, ParseDecisionsTable, testing::ValuesIn(ParseCases),
                         [](const auto& row) { return std::string(row.param.Name); });

TEST(Decisions, LaterWinsAndFindsEitherWayRound)
{
    Decisions d;
    d.Add({Verdict::Same, "a", "b", "c", "d", ""});
    d.Add({Verdict::Same, "x", "y", "c", "d", ""});
    EXPECT_EQ(d.Find("c", "d", "a", "b"), Verdict::Same);
    d.Add({Verdict::Different, "c", "d", "a", "b", ""});
    ASSERT_EQ(d.List().size(), 2u);
    EXPECT_EQ(d.List().back().What, Verdict::Different); // the list shows the later one
    EXPECT_EQ(d.Find("a", "b", "c", "d"), Verdict::Different);
    EXPECT_EQ(d.Find("a", "b", "x", "y"), std::nullopt);
    EXPECT_TRUE(d.Remove(1));
    EXPECT_FALSE(d.Remove(5));
    EXPECT_EQ(d.Find("a", "b", "c", "d"), std::nullopt);
    EXPECT_EQ(d.Find("x", "y", "c", "d"), Verdict::Same);
}

TEST(DecisionsFile, SavesSafelyAndReadsBack)
{
    const orvantis::testing::TempDir dir;
    const std::filesystem::path path = dir.Path() / "Decisions.tsv";
    const orvantis::Result<LoadedDecisions> none = LoadDecisionsFile(path);
    ASSERT_TRUE(none.has_value());
    EXPECT_TRUE(none->Value.Empty());

    LoadedDecisions loaded = ParseDecisions(W("тот же\ta\tb\tc\td\nмусор\n"));
    loaded.Value.Add({Verdict::Different, "e", "f", "g", "h", ""});
    ASSERT_TRUE(SaveDecisionsFile(path, loaded.Value).has_value());
    const orvantis::Result<LoadedDecisions> back = LoadDecisionsFile(path);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->Value.List().size(), 2u);
    EXPECT_EQ(back->BadLines, 1);
    EXPECT_EQ(back->Value.KeptLines.front(), W("мусор"));
    EXPECT_EQ(SkippedDecisionLinesWarning(3), std::string(texts::DecisionLinesSkipped) + " 3");
}

// ---- Applied by the operations ----

RunOutcome RunWith(SearchRequest request, SearchMode mode, SearchEngine engine)
{
    request.Mode = mode;
    request.Engine = engine;
    request.Threads = 1;
    request.Clock = FixedClock(1000, 2000);
    SilentObserver silent;
    return RunSearch(request, silent);
}

std::set<int> RowsWithReason(const RunOutcome& outcome, std::string_view reason)
{
    std::set<int> rows;
    for (int r = 1; outcome.Status == RunStatus::Completed && r < outcome.Result.RowCount(); ++r)
        if (outcome.Result.Cell(outcome.Result.ColCount() - 1, r) == reason)
            rows.insert(RowNumberOf(outcome.Result.Cell(0, r)));
    return rows;
}

std::set<int> RowsOf(const RunOutcome& outcome)
{
    std::set<int> rows;
    for (int r = 1; outcome.Status == RunStatus::Completed && r < outcome.Result.RowCount(); ++r)
        rows.insert(RowNumberOf(outcome.Result.Cell(0, r)));
    return rows;
}

// Decisions made from explanations, as the window makes them: the nearest row of a row "present"
// does not find is the same album; the partner of a row it finds is another album.
std::shared_ptr<Decisions> DecisionsFor(const SearchRequest& request, std::set<int>& same, std::set<int>& different)
{
    auto decisions = std::make_shared<Decisions>();
    SearchRequest present = request;
    present.Mode = SearchMode::PresentInMaster;
    Explainer explainer(present);
    for (int row = 1; row < request.Slave.Table->RowCount(); row += 2) {
        const Explanation e = explainer.Explain(row);
        if (e.PartnerRow < 0)
            continue;
        const bool matched = e.Kind == ExplainKind::Matched;
        decisions->Add({matched ? Verdict::Different : Verdict::Same, e.ArtistKey, e.AlbumKey, e.PartnerArtistKey,
                        e.PartnerAlbumKey, ""});
        (matched ? different : same).insert(row);
    }
    return decisions;
}

std::shared_ptr<const CatalogTable> Reversed(const CatalogTable& table)
{
    auto reversed = std::make_shared<CatalogTable>();
    reversed->SetColCount(table.ColCount());
    reversed->SetRowCount(table.RowCount());
    orvantis::search::CopyGridRow(table, 0, 0, *reversed);
    for (int r = 1; r < table.RowCount(); ++r)
        orvantis::search::CopyGridRow(table, r, table.RowCount() - r, *reversed);
    orvantis::catalog::NumberHeaderAndRows(*reversed);
    return reversed;
}

TEST(DecisionsApplied, AlikeInBothEnginesAndWhateverTheRowOrder)
{
    int decidedSame = 0;
    for (int seed = 300; seed <= 340; ++seed) {
        SearchRequest request = GeneratedRequest(static_cast<std::uint32_t>(seed), 6 + seed % 40);
        if (request.Master.Table->RowCount() <= 2 || request.Slave.Table->RowCount() <= 2)
            continue;
        std::set<int> same;
        std::set<int> different;
        request.UserDecisions = DecisionsFor(request, same, different);
        // Read back from its own text, as after a restart.
        request.UserDecisions =
            std::make_shared<Decisions>(ParseDecisions(DecisionsText(*request.UserDecisions)).Value);
        for (const SearchMode mode : {SearchMode::MissingInMaster, SearchMode::PresentInMaster,
                                      SearchMode::MasterDuplicates, SearchMode::Reconcile}) {
            const RunOutcome literal = RunWith(request, mode, SearchEngine::Literal);
            const RunOutcome fast = RunWith(request, mode, SearchEngine::Fast);
            ASSERT_EQ(OutcomeDifference(literal, fast), "") << "seed " << seed << ", mode " << static_cast<int>(mode);
        }
        const RunOutcome present = RunWith(request, SearchMode::PresentInMaster, SearchEngine::Fast);
        const std::set<int> byDecision = RowsWithReason(present, texts::MeasureDecision);
        const std::set<int> missing = RowsOf(RunWith(request, SearchMode::MissingInMaster, SearchEngine::Fast));
        // "missing" builds its keys with its own ignore switch: the same keys when the switches agree.
        const bool sameKeys = request.Options.IgnoreWordsDiff == request.Options.IgnoreWordsDup;
        for (const int row : same) {
            EXPECT_EQ(byDecision.count(row), 1u) << "seed " << seed << ", row " << row;
            if (sameKeys) {
                EXPECT_EQ(missing.count(row), 0u) << "seed " << seed << ", row " << row;
            }
        }
        decidedSame += static_cast<int>(same.size());
        // A vetoed pair is never the partner again.
        SearchRequest presentRules = request;
        presentRules.Mode = SearchMode::PresentInMaster;
        Explainer explainer(presentRules);
        for (const int row : different) {
            const Explanation e = explainer.Explain(row);
            EXPECT_FALSE(e.Kind == ExplainKind::Matched &&
                         request.UserDecisions->Find(e.ArtistKey, e.AlbumKey, e.PartnerArtistKey, e.PartnerAlbumKey) ==
                             Verdict::Different)
                << "seed " << seed << ", row " << row;
        }
        // The same decisions on both tables turned upside down: the same rows, now numbered from the end.
        SearchRequest reversed = request;
        reversed.Master.Table = Reversed(*request.Master.Table);
        reversed.Slave.Table = Reversed(*request.Slave.Table);
        const int rows = request.Slave.Table->RowCount();
        std::set<int> expected;
        for (const int row : byDecision)
            expected.insert(rows - row);
        EXPECT_EQ(
            RowsWithReason(RunWith(reversed, SearchMode::PresentInMaster, SearchEngine::Fast), texts::MeasureDecision),
            expected)
            << "seed " << seed;
    }
    EXPECT_GT(decidedSame, 0);
}

TEST(DecisionsApplied, NoneLeaveEveryResultAsBefore)
{
    for (int seed = 400; seed <= 420; ++seed) {
        SearchRequest request = GeneratedRequest(static_cast<std::uint32_t>(seed), 6 + seed % 40);
        const RunOutcome without = RunWith(request, request.Mode, SearchEngine::Fast);
        request.UserDecisions = std::make_shared<Decisions>();
        EXPECT_EQ(OutcomeDifference(without, RunWith(request, request.Mode, SearchEngine::Fast)), "") << seed;
        auto unrelated = std::make_shared<Decisions>();
        unrelated->Add({Verdict::Different, "nosuchartist", "nosuchalbum", "another", "album", ""});
        request.UserDecisions = unrelated;
        EXPECT_EQ(OutcomeDifference(without, RunWith(request, request.Mode, SearchEngine::Literal)), "") << seed;
    }
}

} // namespace
