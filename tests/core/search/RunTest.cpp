// The run as the progress window sees it: texts and bar, the final message, and the end states
// after the user stops a run at any of its cancel points. These pin the literal engine, whose
// cancel points are those of the operations step by step; the fast engine's are pinned in
// FastEngineTest.cpp.

#include "SearchTestSupport.h"
#include "core/search/Marking.h"
#include "core/search/ProgressTexts.h"
#include "core/search/Search.h"
#include "core/text/Texts.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace orvantis::search;
using orvantis::catalog::CatalogTable;
using orvantis::testing::FixedClock;
using orvantis::testing::MakeCatalog;
using orvantis::testing::RecordingObserver;
using orvantis::testing::Side;
using orvantis::testing::Utf8;
namespace texts = orvantis::texts;

namespace {

using Rows = std::vector<std::vector<std::string>>;

// Five Master rows, with Queen Innuendo twice at 160 and 192, all with plain-number bitrates.
const Rows Master = {
    {"Metallica", "Master of Puppets", "128"}, {"Queen", "Innuendo", "160"}, {"Abba", "Gold", "320"},
    {"Pink Floyd", "Animals", "320"},          {"Queen", "Innuendo", "192"},
};
// Six Slave rows whose bitrates come in several forms, some empty, plus rows absent from Master.
const Rows Slave = {
    {"Metallica", "Master of Puppets", "320 kbps"},
    {"Queen", "Innuendo", "320"},
    {"Abba", "Gold", ""},
    {"Kino", "Gruppa krovi", "VBR"},
    {"Aria", "Geroy asfalta", "96"},
    {"Pink Floyd Tribute", "The Wall", ""},
};

// Every operation runs on these tables with the same options, the search list in capitals, the
// literal engine and a clock reading 1000 then 66432, so every run takes 65432 ms.
SearchRequest Request(SearchMode mode)
{
    SearchRequest request;
    request.Mode = mode;
    request.Master = Side(MakeCatalog(Master));
    request.Master.Path = "m.csv";
    request.Slave = Side(MakeCatalog(Slave));
    request.Slave.Path = "s.csv";
    request.Options.Work2Bitr = true;
    request.Options.OgrBitrBest = true;
    request.Options.DupGreedMode = true;
    request.Options.GreedModeSearchArt = true;
    // The search-list entries for the artist search and the tagging step.
    request.SearchList = {"QUEEN", "FLOYD", "ABBA", "METALLICA"};
    request.Clock = FixedClock(1000, 66432);
    request.Engine = SearchEngine::Literal;
    return request;
}

// 65432 ms reads as 1:05 for the minutes and seconds and 432 for the leftover milliseconds; the
// leading line feed and carriage return join it to the line above, as JoinedMessage does.
std::string Elapsed()
{
    return "\n\r" + Utf8(texts::ElapsedCaption) + " 1:05 [432]";
}

// field points to the ProgressTexts member to compare, the found line unless given; the result is
// true when any recorded report gives that text.
bool Reported(const RecordingObserver& observer, const std::string& utf8Text,
              std::string ProgressTexts::*field = &ProgressTexts::Found)
{
    return std::any_of(observer.Reports.begin(), observer.Reports.end(),
                       [&](const RunProgress& p) { return Utf8(TextsOf(p).*field) == utf8Text; });
}

// The missing run reports list building for both files, three passes, and a counter that drops
// from 5 to 4.
TEST(RunProgressWindow, StartsEndsAndCountsAsTheFirstOperationDoes)
{
    SearchRequest request = Request(SearchMode::MissingInMaster);
    RecordingObserver observer;
    const RunOutcome outcome = RunSearch(request, observer);
    ASSERT_EQ(outcome.Status, RunStatus::Completed);
    ASSERT_FALSE(observer.Reports.empty());
    const ProgressTexts first = TextsOf(observer.Reports.front());
    EXPECT_EQ(Utf8(first.Operation), "Операция: Обработка значений Master-файла");
    EXPECT_EQ(Utf8(first.Master), "Master: m.csv");
    EXPECT_EQ(Utf8(first.Slave), "Slave: s.csv");
    EXPECT_EQ(Utf8(first.Percent), "Выполнено:  0%");
    EXPECT_EQ(Utf8(first.Found), "В результат будет добавлено:  0");
    EXPECT_EQ(observer.Reports.front().BarMax, 100);
    EXPECT_TRUE(Reported(observer, "Операция: Обработка значений Slave-файла", &ProgressTexts::Operation));
    for (const char* pass : {" [1]", " [2]", " [3]"})
        EXPECT_TRUE(Reported(observer,
                             "Операция: Поиск в Slave-файле альбомов, отсутствующих в Master-файле" + std::string(pass),
                             &ProgressTexts::Operation))
            << pass;
    // Queen at 320 against 160 is turned down by the boundary rule: its count has no blank.
    EXPECT_TRUE(Reported(observer, "В результат будет добавлено:  5"));
    EXPECT_TRUE(Reported(observer, "В результат будет добавлено: 4"));
    EXPECT_EQ(Utf8(TextsOf(outcome.LastProgress).Percent), "Выполнено: 100%");
    EXPECT_EQ(outcome.LastProgress.Bar, 100);
    EXPECT_EQ(Utf8(JoinedMessage(outcome.MessageLines)), "Найдено: 4" + Elapsed());
    EXPECT_EQ(outcome.Kind, MessageKind::Information);
    // 66432 - 1000 from the fixed clock.
    EXPECT_EQ(outcome.ElapsedMs, 65432);
    EXPECT_EQ(outcome.RowsFound, 4);
    EXPECT_TRUE(outcome.FitColumnWidths);
    // The last column is the Reason column added after the Slave columns.
    EXPECT_EQ(outcome.FitColumn, outcome.Result.ColCount() - 1);
}

TEST(RunProgressWindow, TextsOfTheOtherOperations)
{
    RecordingObserver present;
    const RunOutcome p = RunSearch(Request(SearchMode::PresentInMaster), present);
    // The present run counts and ends with two blanks after the colon.
    EXPECT_EQ(Utf8(TextsOf(present.Reports.front()).Found), "Найдено:  0");
    EXPECT_EQ(Utf8(TextsOf(p.LastProgress).Percent), "Выполнено:  100%");

    RecordingObserver duplicates;
    const RunOutcome d = RunSearch(Request(SearchMode::MasterDuplicates), duplicates);
    // The label stays empty for the side the operation does not read: Slave for duplicates, Master
    // for the artist search.
    EXPECT_EQ(Utf8(TextsOf(duplicates.Reports.front()).Slave), "Slave: ");
    EXPECT_TRUE(Reported(duplicates, "Найдено: 0")) << "one blank before the first pass";
    EXPECT_TRUE(Reported(duplicates, "Операция: Поиск дубликатов в Master-файле [3]", &ProgressTexts::Operation));
    EXPECT_EQ(Utf8(TextsOf(d.LastProgress).Percent), "Выполнено:  100%");

    RecordingObserver artists;
    const RunOutcome a = RunSearch(Request(SearchMode::SearchListArtists), artists);
    EXPECT_EQ(Utf8(TextsOf(artists.Reports.front()).Master), "Master: ");
    EXPECT_EQ(Utf8(TextsOf(artists.Reports.front()).Operation), "Операция: Обработка значений Slave-файла");
    EXPECT_TRUE(Reported(artists, "Операция: Поиск исполнителей в Slave-файле [1]", &ProgressTexts::Operation));
    EXPECT_EQ(Utf8(TextsOf(a.LastProgress).Percent), "Выполнено: 100%");
}

TEST(RunCancel, WhileTheMasterListIsBuiltLeavesOnlyTheHeader)
{
    // A cancelAt of 1 stops at the very first poll, which comes while the Master values are
    // processed.
    RecordingObserver observer(1);
    const SearchRequest request = Request(SearchMode::MissingInMaster);
    const RunOutcome outcome = RunSearch(request, observer);
    EXPECT_EQ(outcome.Status, RunStatus::Cancelled);
    EXPECT_EQ(outcome.Kind, MessageKind::Warning);
    EXPECT_EQ(Utf8(JoinedMessage(outcome.MessageLines)), "Отменено пользователем!" + Elapsed());
    // Exactly one poll: nothing polls again after the stop.
    EXPECT_EQ(observer.Polls, 1);
    EXPECT_TRUE(outcome.TableTouched);
    // Two rows: the header and an empty spare row below it.
    ASSERT_EQ(outcome.Result.RowCount(), 2);
    // The result's header is the Slave header with a Reason column added.
    std::vector<std::string> header = request.Slave.Table->RowTexts(0);
    header.push_back("Reason");
    EXPECT_EQ(outcome.Result.RowTexts(0), header);
    EXPECT_TRUE(outcome.Result.RowIsEmpty(1));
    EXPECT_EQ(outcome.RowsFound, 0);
    EXPECT_EQ(outcome.LastProgress.Bar, 0);
    EXPECT_EQ(Utf8(TextsOf(outcome.LastProgress).Operation), "Операция: Обработка значений Master-файла");
}

// The list is built with one cancel point per usable row: the five Master rows, then the Slave rows.
TEST(RunCancel, ListBuildingPollsOncePerUsableRow)
{
    // Poll 5 is the last of the five Master rows and poll 6 the first Slave row, as the operation
    // text at the stop shows.
    RecordingObserver lastMaster(5);
    const RunOutcome a = RunSearch(Request(SearchMode::PresentInMaster), lastMaster);
    EXPECT_EQ(Utf8(TextsOf(a.LastProgress).Operation), "Операция: Обработка значений Master-файла");
    RecordingObserver firstSlave(6);
    const RunOutcome b = RunSearch(Request(SearchMode::PresentInMaster), firstSlave);
    EXPECT_EQ(Utf8(TextsOf(b.LastProgress).Operation), "Операция: Обработка значений Slave-файла");
}

// Stopping at any cancel point of the three comparison operations ends with the header and the
// spare row only, a warning, and no further polls.
TEST(RunCancel, AtEveryCancelPointTheComparisonOperationsLeaveOnlyTheHeader)
{
    // The three comparison operations, each first run to the end to count its polls.
    for (const SearchMode mode :
         {SearchMode::MissingInMaster, SearchMode::PresentInMaster, SearchMode::MasterDuplicates}) {
        RecordingObserver full;
        const RunOutcome complete = RunSearch(Request(mode), full);
        ASSERT_EQ(complete.Status, RunStatus::Completed);
        ASSERT_GT(full.Polls, 10);
        // Stops once at each poll number the complete run reached, from the first to the last.
        for (int k = 1; k <= full.Polls; ++k) {
            RecordingObserver observer(k);
            const RunOutcome outcome = RunSearch(Request(mode), observer);
            SCOPED_TRACE("mode " + std::to_string(static_cast<int>(mode)) + ", poll " + std::to_string(k));
            ASSERT_EQ(outcome.Status, RunStatus::Cancelled);
            // The observer keeps answering yes after the stop, so any later poll would raise this
            // count above k.
            EXPECT_EQ(observer.Polls, k);
            EXPECT_EQ(outcome.Kind, MessageKind::Warning);
            EXPECT_EQ(outcome.Result.RowCount(), 2);
            EXPECT_TRUE(outcome.Result.RowIsEmpty(1));
            // No cell colours: the marking does not run after a stop.
            EXPECT_FALSE(outcome.Result.HasColours());
            EXPECT_EQ(outcome.RowsFound, 0);
            EXPECT_EQ(outcome.LastProgress.Bar, 0) << "a stopped run does not complete the bar";
        }
    }
}

// The search-list operation writes rows as it finds them; a stop keeps them, unmarked, followed by
// the spare row, and the status bar counts every row below the header.
TEST(RunCancel, SearchListArtistsKeepsTheRowsFoundSoFar)
{
    RecordingObserver full;
    const RunOutcome complete = RunSearch(Request(SearchMode::SearchListArtists), full);
    ASSERT_EQ(complete.Status, RunStatus::Completed);
    // Each stop must keep a prefix of the complete run's rows.
    for (int k = 1; k <= full.Polls; ++k) {
        RecordingObserver observer(k);
        const RunOutcome outcome = RunSearch(Request(SearchMode::SearchListArtists), observer);
        SCOPED_TRACE("poll " + std::to_string(k));
        ASSERT_EQ(outcome.Status, RunStatus::Cancelled);
        const CatalogTable& result = outcome.Result;
        ASSERT_GE(result.RowCount(), 2);
        EXPECT_TRUE(result.RowIsEmpty(result.RowCount() - 1)) << "the spare row stays";
        EXPECT_FALSE(result.HasColours());
        // Rows between the header and the spare row, each matching the same row of the complete
        // run.
        const int written = result.RowCount() - 2;
        for (int r = 1; r <= written; ++r)
            EXPECT_EQ(result.RowTexts(r), complete.Result.RowTexts(r)) << "row " << r;
        // RowsFound counts every row under the header, the spare included: 3 written rows give 4,
        // and none written gives 0.
        EXPECT_EQ(outcome.RowsFound, written > 0 ? written + 1 : 0);
    }
}

TEST(RunCancel, DuringTheSearchListTaggingOnlyCutsTheTaggingShort)
{
    SearchRequest request = Request(SearchMode::MissingInMaster);
    request.Options.LookFavorites = true;
    RecordingObserver observer;
    // Stops at the first poll after a report whose operation text is the tagging one; the
    // comparison is on raw Windows-1251 text.
    observer.CancelWhen = [](const RunProgress& p) { return TextsOf(p).Operation == texts::OperationTagSearchList; };
    const RunOutcome outcome = RunSearch(request, observer);
    ASSERT_EQ(outcome.Status, RunStatus::Completed);
    EXPECT_EQ(outcome.Kind, MessageKind::Information);
    EXPECT_EQ(Utf8(JoinedMessage(outcome.MessageLines)), "Найдено: 4" + Elapsed());
    // Reason sits in the last column.
    const int last = outcome.Result.ColCount() - 1;
    // The first result row's Reason cell keeps the comparison's text, since tagging was cut short.
    EXPECT_EQ(outcome.Result.Cell(last, 1), "HQ: M 128 => S 320") << "not tagged";
    EXPECT_EQ(outcome.Result.CellColour(1, 1), clAqua) << "the marking still runs";
    EXPECT_EQ(outcome.LastProgress.Bar, 0) << "a stop seen before the end keeps the bar down";
    EXPECT_NE(Utf8(TextsOf(outcome.LastProgress).Percent), "Выполнено: 100%");
}

} // namespace
