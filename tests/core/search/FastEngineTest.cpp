// The fast engine against the literal one, outcome for outcome, on generated catalogue pairs.
// ORVANTIS_DIFFERENTIAL_CASES and ORVANTIS_DIFFERENTIAL_ROWS raise the number and size of the
// pairs (the benchmark script runs it so at larger sizes).

#include "SearchTestSupport.h"
#include "core/search/ProgressTexts.h"
#include "core/search/Search.h"
#include "core/text/Texts.h"
#include "support/SearchDifferential.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <random>
#include <string>

using namespace orvantis::search;
using orvantis::catalog::CatalogTable;
using orvantis::testing::FixedClock;
using orvantis::testing::GeneratedRequest;
using orvantis::testing::OutcomeDifference;
using orvantis::testing::RecordingObserver;
using orvantis::testing::Utf8;
namespace texts = orvantis::texts;

namespace {

int EnvironmentNumber(const char* name, int fallback)
{
    const char* value = std::getenv(name);
    return value != nullptr && std::atoi(value) > 0 ? std::atoi(value) : fallback;
}

RunOutcome RunWith(SearchRequest request, SearchEngine engine, int threads, RunObserver* observer = nullptr)
{
    request.Engine = engine;
    request.Threads = threads;
    request.Clock = FixedClock(1000, 66432);
    SilentObserver silent;
    return RunSearch(request, observer != nullptr ? *observer : silent);
}

const SearchMode Modes[] = {SearchMode::MissingInMaster, SearchMode::PresentInMaster, SearchMode::MasterDuplicates,
                            SearchMode::SearchListArtists};

TEST(FastEngine, GivesTheLiteralOutcomeOnGeneratedPairs)
{
    const int cases = EnvironmentNumber("ORVANTIS_DIFFERENTIAL_CASES", 150);
    const int rows = EnvironmentNumber("ORVANTIS_DIFFERENTIAL_ROWS", 40);
    for (int seed = 1; seed <= cases; ++seed) {
        SearchRequest request = GeneratedRequest(static_cast<std::uint32_t>(seed), 4 + seed % rows);
        for (const SearchMode mode : Modes) {
            request.Mode = mode;
            const RunOutcome literal = RunWith(request, SearchEngine::Literal, 1);
            const RunOutcome fast = RunWith(request, SearchEngine::Fast, 1 + seed % 2);
            ASSERT_EQ(OutcomeDifference(literal, fast), "") << "seed " << seed << ", mode " << static_cast<int>(mode);
        }
    }
}

// The fast engine prepares a long side's rows a block at a time: rows on both sides of the block
// edges, dropped rows among them, come out as the literal engine has them.
TEST(FastEngine, GivesTheLiteralOutcomeOnASideOfSeveralBlocks)
{
    const std::vector<std::vector<std::string>> looks = {
        {"Кино", "Группа крови", "320"}, {"Queen", "Innuendo", "192"}, {"", "Без исполнителя", "256"},
        {"ДДТ", "Актриса весна", "128"}, {"Muse", "", "320"},          {"Kino", "Gruppa krovi", "64"},
        {"Сплин", "Гранатовый альбом"},  {"Queeen", "Inuendo", "320"},
    };
    std::vector<std::vector<std::string>> slaveRows;
    for (int r = 0; r < 70'000; ++r)
        slaveRows.push_back(looks[static_cast<std::size_t>(r * 7 + r / 3) % looks.size()]);
    SearchRequest request;
    request.Master = orvantis::testing::Side(orvantis::testing::MakeCatalog(
        {{"Кино", "Группа крови", "128"}, {"Queen", "Innuendo", "320"}, {"Сплин", "Гранатовый альбом", "320"}}));
    request.Slave = orvantis::testing::Side(orvantis::testing::MakeCatalog(slaveRows));
    request.Options.Work2Bitr = true;
    for (const SearchMode mode : {SearchMode::MissingInMaster, SearchMode::PresentInMaster}) {
        request.Mode = mode;
        const RunOutcome literal = RunWith(request, SearchEngine::Literal, 1);
        ASSERT_GT(literal.RowsFound, 3'000) << "rows found in both blocks, mode " << static_cast<int>(mode);
        for (const int threads : {1, 2})
            ASSERT_EQ(OutcomeDifference(literal, RunWith(request, SearchEngine::Fast, threads)), "")
                << "mode " << static_cast<int>(mode) << ", threads " << threads;
    }
}

// A stopped run ends as a stop at some cancel point of the literal engine ends: the comparison
// operations with the header row and the spare row only; the search-list operation with the
// rows found so far (a beginning of the full result) and the spare row; a stop during the
// search-list tagging of the first operation with the full result, some rows left untagged.
void ExpectStoppedAsALiteralStop(const SearchRequest& request, const RunOutcome& full, const RunOutcome& stopped)
{
    const std::string cancelled = Utf8(texts::CancelledByUser) + "\n\r" + Utf8(texts::ElapsedCaption) + " 1:05 [432]";
    if (stopped.Status != RunStatus::Cancelled) {
        ASSERT_EQ(request.Mode, SearchMode::MissingInMaster) << "only the tagging is cut short without a cancel";
        ASSERT_EQ(stopped.Status, full.Status);
        ASSERT_EQ(stopped.MessageLines, full.MessageLines);
        ASSERT_EQ(stopped.Result.RowCount(), full.Result.RowCount());
        SearchRequest untaggedRequest = request;
        untaggedRequest.Options.LookFavorites = false;
        const RunOutcome untagged = RunWith(untaggedRequest, SearchEngine::Literal, 1);
        const int last = full.Result.ColCount() - 1;
        for (int r = 1; r < full.Result.RowCount(); ++r) {
            const std::string_view reason = stopped.Result.Cell(last, r);
            EXPECT_TRUE(reason == full.Result.Cell(last, r) || reason == untagged.Result.Cell(last, r)) << r;
        }
        return;
    }
    EXPECT_EQ(Utf8(JoinedMessage(stopped.MessageLines)), cancelled);
    EXPECT_EQ(stopped.Kind, MessageKind::Warning);
    EXPECT_FALSE(stopped.Result.HasColours());
    EXPECT_EQ(stopped.LastProgress.Bar, 0) << "a stopped run does not complete the bar";
    const CatalogTable& result = stopped.Result;
    ASSERT_GE(result.RowCount(), 2);
    EXPECT_TRUE(result.RowIsEmpty(result.RowCount() - 1)) << "the spare row stays";
    if (request.Mode != SearchMode::SearchListArtists) {
        EXPECT_EQ(result.RowCount(), 2);
        EXPECT_EQ(stopped.RowsFound, 0);
        return;
    }
    const int written = result.RowCount() - 2;
    ASSERT_LE(written, full.Result.RowCount() - 1);
    for (int r = 0; r <= written; ++r)
        EXPECT_EQ(result.RowTexts(r), full.Result.RowTexts(r)) << "row " << r;
    EXPECT_EQ(stopped.RowsFound, written > 0 ? written + 1 : 0);
}

SearchRequest StopRequest(std::uint32_t seed, SearchMode mode)
{
    SearchRequest request = GeneratedRequest(seed, 30);
    request.Mode = mode;
    request.Options.LookFavorites = true;
    request.Options.DiffGreedMode = false;
    return request;
}

// On one thread the cancel points depend on the work alone: stop at every one of them.
TEST(FastEngineStop, AtEveryCancelPointEndsAsALiteralStopThere)
{
    for (std::uint32_t seed = 1; seed <= 6; ++seed) {
        for (const SearchMode mode : Modes) {
            const SearchRequest request = StopRequest(seed, mode);
            RecordingObserver counting;
            const RunOutcome full = RunWith(request, SearchEngine::Fast, 1, &counting);
            if (full.Status == RunStatus::NotRun)
                continue;
            for (int k = 1; k <= counting.Polls; ++k) {
                SCOPED_TRACE("seed " + std::to_string(seed) + ", mode " + std::to_string(static_cast<int>(mode)) +
                             ", poll " + std::to_string(k));
                RecordingObserver observer(k);
                const RunOutcome stopped = RunWith(request, SearchEngine::Fast, 1, &observer);
                EXPECT_EQ(observer.Polls, k) << "no poll after the stop";
                ExpectStoppedAsALiteralStop(request, full, stopped);
            }
        }
    }
}

// With the helper thread the cancel points vary with timing: stop at random ones.
TEST(FastEngineStop, AtRandomMomentsWithTwoThreadsEndsAsALiteralStop)
{
    std::mt19937 random(99);
    for (std::uint32_t seed = 7; seed <= 30; ++seed) {
        for (const SearchMode mode : Modes) {
            const SearchRequest request = StopRequest(seed, mode);
            RecordingObserver counting;
            const RunOutcome full = RunWith(request, SearchEngine::Fast, 2, &counting);
            if (full.Status == RunStatus::NotRun || counting.Polls == 0)
                continue;
            RecordingObserver observer(1 + static_cast<int>(random() % static_cast<unsigned>(counting.Polls)));
            const RunOutcome stopped = RunWith(request, SearchEngine::Fast, 2, &observer);
            SCOPED_TRACE("seed " + std::to_string(seed) + ", mode " + std::to_string(static_cast<int>(mode)));
            if (stopped.Status == RunStatus::Cancelled || mode == SearchMode::MissingInMaster)
                ExpectStoppedAsALiteralStop(request, full, stopped);
            else
                EXPECT_EQ(OutcomeDifference(full, stopped), "") << "the run ended before that poll";
        }
    }
}

// Within a pass the share of the work done only grows.
TEST(FastEngineProgress, MovesForwardWithinEveryPass)
{
    for (std::uint32_t seed = 1; seed <= 20; ++seed) {
        for (const SearchMode mode : Modes) {
            SearchRequest request = GeneratedRequest(seed, 200);
            request.Mode = mode;
            RecordingObserver observer;
            RunWith(request, SearchEngine::Fast, 1 + seed % 2, &observer);
            for (std::size_t i = 1; i < observer.Reports.size(); ++i) {
                const RunProgress& before = observer.Reports[i - 1];
                const RunProgress& now = observer.Reports[i];
                const std::string operation = TextsOf(now).Operation;
                if (operation == TextsOf(before).Operation && operation.find(" [") != std::string::npos) {
                    ASSERT_GE(now.Bar, before.Bar) << Utf8(operation);
                }
            }
        }
    }
}

} // namespace
