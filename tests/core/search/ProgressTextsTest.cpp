/*
 * Pins the texts TextsOf builds from a RunProgress for the progress window, along with the two
 * message helpers. A parameterised table sets operation, step, pass, percent, share, completion,
 * counter and note. It then compares the operation, percent and found lines, whose blanks after
 * the colon differ from one operation and step to another. Separate tests cover the Master and
 * Slave path lines, JoinedMessage, and how RunFailureText words failures to get memory or threads.
 * Expected strings are UTF-8; the texts come back in Windows-1251 and go through Utf8 before the
 * comparison.
 */
#include "core/search/ProgressTexts.h"

#include "SearchTestSupport.h"
#include "core/search/Search.h"
#include "core/text/Cp1251.h"

#include <gtest/gtest.h>
#include <new>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>

using namespace orvantis::search;
using orvantis::testing::Utf8;

namespace {

// One table row: the RunProgress fields to set and the three texts expected back. Name becomes the
// test name suffix, so it has to be unique and made of identifier characters.
struct ProgressCase
{
    std::string_view Name;
    SearchMode Operation;
    RunStep Step;
    int Pass;
    int Percent;
    ShareOf Of;
    bool Completed;
    long long Counter;
    CounterNote Note;
    std::string_view OperationText, PercentText, FoundText; // UTF-8
};

// The wording of each operation as the window has always shown it, blanks included.
const ProgressCase ProgressCases[] = {
    {"missing_list_building", SearchMode::MissingInMaster, RunStep::MasterValues, 0, 0, ShareOf::Pass, false, 0,
     CounterNote::Plain, "Операция: Обработка значений Master-файла", "Выполнено:  0%",
     "В результат будет добавлено:  0"},
    {"missing_pass_after_a_kept_worse_copy", SearchMode::MissingInMaster, RunStep::Pass, 1, 37, ShareOf::Pass, false, 4,
     CounterNote::BetterCopyTurnedDown, "Операция: Поиск в Slave-файле альбомов, отсутствующих в Master-файле [1]",
     "Выполнено:  37%", "В результат будет добавлено: 4"},
    {"missing_output_has_one_blank", SearchMode::MissingInMaster, RunStep::Output, 0, 50, ShareOf::Output, false, 3,
     CounterNote::Plain, "Операция: Вывод в результат", "Выполнено: 50%", "В результат будет добавлено:  3"},
    {"missing_output_before_its_first_share", SearchMode::MissingInMaster, RunStep::Output, 0, 99, ShareOf::Pass, false,
     3, CounterNote::Plain, "Операция: Вывод в результат", "Выполнено:  99%", "В результат будет добавлено:  3"},
    {"missing_tagging_keeps_the_output_share", SearchMode::MissingInMaster, RunStep::TagSearchList, 0, 75,
     ShareOf::Output, false, 3, CounterNote::Plain, "Операция: Поиск исполнителей из поискового списка",
     "Выполнено: 75%", "В результат будет добавлено:  3"},
    {"missing_completed", SearchMode::MissingInMaster, RunStep::Output, 0, 75, ShareOf::Output, true, 3,
     CounterNote::Plain, "Операция: Вывод в результат", "Выполнено: 100%", "В результат будет добавлено:  3"},
    {"present_restarted_counter_keeps_its_blank", SearchMode::PresentInMaster, RunStep::Pass, 1, 0, ShareOf::Pass,
     false, 0, CounterNote::Restarted, "Операция: Поиск в Slave-файле альбомов, имеющихся в Master-файле [1]",
     "Выполнено:  0%", "Найдено:  0"},
    {"present_output_has_two_blanks", SearchMode::PresentInMaster, RunStep::Output, 0, 50, ShareOf::Output, false, 2,
     CounterNote::Plain, "Операция: Вывод в результат", "Выполнено:  50%", "Найдено:  2"},
    {"duplicates_restarted_counter_loses_its_blank", SearchMode::MasterDuplicates, RunStep::Pass, 1, 0, ShareOf::Pass,
     false, 0, CounterNote::Restarted, "Операция: Поиск дубликатов в Master-файле [1]", "Выполнено:  0%", "Найдено: 0"},
    {"duplicates_completed", SearchMode::MasterDuplicates, RunStep::Output, 0, 50, ShareOf::Output, true, 2,
     CounterNote::Plain, "Операция: Вывод в результат", "Выполнено:  100%", "Найдено:  2"},
    {"artists_pass", SearchMode::SearchListArtists, RunStep::Pass, 2, 12, ShareOf::Pass, false, 7, CounterNote::Plain,
     "Операция: Поиск исполнителей в Slave-файле [2]", "Выполнено:  12%", "Найдено:  7"},
    {"artists_completed", SearchMode::SearchListArtists, RunStep::Pass, 3, 12, ShareOf::Pass, true, 7,
     CounterNote::Plain, "Операция: Поиск исполнителей в Slave-файле [3]", "Выполнено: 100%", "Найдено:  7"},
    {"before_the_first_step", SearchMode::MissingInMaster, RunStep::Starting, 0, 0, ShareOf::Pass, false, 0,
     CounterNote::Plain, "Операция: ", "Выполнено:  0%", "Найдено:  0"},
};

class ProgressWording : public testing::TestWithParam<ProgressCase>
{};

TEST_P(ProgressWording, GivesTheWindowsTexts)
{
    const ProgressCase& c = GetParam();
    // Only the row's fields are set; the paths keep their defaults, so the Master and Slave lines
    // are not checked here.
    RunProgress p;
    p.Operation = c.Operation;
    p.Step = c.Step;
    p.Pass = c.Pass;
    p.Percent = c.Percent;
    p.PercentOf = c.Of;
    p.Completed = c.Completed;
    p.Counter = c.Counter;
    p.Note = c.Note;
    // The same numbers can read differently by operation: Output at 50% of the Output share gives
    // one blank in the missing run and two in the present run, and a restarted counter at 0 keeps
    // its blank for present but loses it for duplicates.
    const ProgressTexts t = TextsOf(p);
    EXPECT_EQ(Utf8(t.Operation), c.OperationText);
    EXPECT_EQ(Utf8(t.Percent), c.PercentText);
    EXPECT_EQ(Utf8(t.Found), c.FoundText);
}

// Names each instance after its row, so a failure shows as, say,
// Table/ProgressWording.GivesTheWindowsTexts/missing_completed.
INSTANTIATE_TEST_SUITE_P(Table, ProgressWording, testing::ValuesIn(ProgressCases),
                         [](const auto& row) { return std::string(row.param.Name); });

TEST(ProgressWording, NamesBothFilesWithTheirPaths)
{
    RunProgress p;
    // The path is stored in Windows-1251, so the check also covers Cyrillic surviving into the
    // label and back through Utf8.
    p.MasterPath = orvantis::text::Utf8ToCp1251("Мой каталог.xls");
    const ProgressTexts t = TextsOf(p);
    EXPECT_EQ(Utf8(t.Master), "Master: Мой каталог.xls");
    EXPECT_EQ(Utf8(t.Slave), "Slave: ") << "a side the operation does not read";
}

TEST(MessageLines, JoinWithLineFeedThenCarriageReturn)
{
    // Line feed comes before carriage return; one line gets no separator and an empty list gives
    // an empty string.
    EXPECT_EQ(JoinedMessage({"a", "b"}), "a\n\rb");
    EXPECT_EQ(JoinedMessage({"a"}), "a");
    EXPECT_EQ(JoinedMessage({}), "");
}

} // namespace

namespace {

// Out of memory, or of threads for the workers, is told in the user's words; a fault keeps its own.
TEST(MessageLines, RunFailuresOutOfMemoryInTheUsersWords)
{
    const std::string memory = "Недостаточно памяти для выполнения операции!";
    EXPECT_EQ(Utf8(RunFailureText(std::bad_alloc())), memory);
    // std::thread reports a failure to start a thread with this code, so running out of threads
    // for the workers gets the memory wording.
    EXPECT_EQ(Utf8(RunFailureText(std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again)))),
              memory);
    EXPECT_EQ(Utf8(RunFailureText(std::system_error(std::make_error_code(std::errc::not_enough_memory)))), memory);
    // Any other exception passes its what() text through unchanged, compared here without
    // conversion.
    EXPECT_EQ(RunFailureText(std::runtime_error("fault")), "fault");
    // Another error code keeps the standard library's what(), built from the join prefix and the
    // code's message, so the expectation builds the same exception instead of spelling the text
    // out.
    EXPECT_EQ(RunFailureText(std::system_error(std::make_error_code(std::errc::invalid_argument), "join")),
              std::system_error(std::make_error_code(std::errc::invalid_argument), "join").what());
}

} // namespace
