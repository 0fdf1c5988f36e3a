#pragma once

// A search run: the request (a snapshot of the tables, column numbers, structures, settings and
// lists taken when the user starts the search), the observer that shows its progress and answers
// whether the user asked to stop, and the outcome (result table, status, final message).
// A run is synchronous and deterministic for a given request and clock: its outcome never depends
// on timing. The fast engine may share its matching with one helper thread of its own, which it
// joins before it returns; the observer is only ever called from the run's thread. A run never
// sleeps and never touches anything outside the request, the observer and its own outcome.

#include "core/catalog/CatalogTable.h"
#include "core/catalog/ColumnDetection.h"
#include "core/matching/Keys.h"
#include "core/settings/Options.h"

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvantis::search {

class Decisions;

// In the order the window lists the operations.
enum class SearchMode
{
    MissingInMaster = 0,
    PresentInMaster = 1,
    MasterDuplicates = 2,
    SearchListArtists = 3,
    Reconcile = 4, // every Slave row with its status against Master, from the first two operations
};

// One catalogue side as the run sees it.
struct SideSnapshot
{
    // Never null in a request built by the GUI or the CLI; a null table counts as not loaded.
    std::shared_ptr<const catalog::CatalogTable> Table;
    std::string Path;     // Windows-1251, as the side's status bar shows it
    int ArtistColumn = 1; // the spin fields' values (1 = first data column, 0 = none)
    int AlbumColumn = 1;
    int BitrateColumn = 1;
    matching::CatalogStructure Structure = matching::CatalogStructure::ArtistAlbum;
};

// A loaded side as a run sees it, built the same way by the window and the command line: the
// table shared, not copied (null becomes an empty table, which counts as not loaded); path as the
// side's status bar shows it (Windows-1251); the three column numbers' values; structure as the
// selector's index 0..4 (anything else gives the first structure).
[[nodiscard]] SideSnapshot MakeSideSnapshot(std::shared_ptr<const catalog::CatalogTable> table, std::string path,
                                            const catalog::SideColumns& columns, int structure);

// Milliseconds from an arbitrary origin; only differences are used.
using TickSource = std::function<std::int64_t()>;

// Which implementation runs the operation. Both give the same rows, order, reasons, colours,
// counts and messages for every request; the literal one follows the operations step by step
// (every probe against its whole bucket) and serves as the reference.
enum class SearchEngine
{
    Fast,
    Literal,
};

struct SearchRequest
{
    SearchMode Mode = SearchMode::MissingInMaster;
    SideSnapshot Master;
    SideSnapshot Slave;
    settings::Options Options;           // the controls' values when the run starts
    std::vector<std::string> IgnoreList; // longest first, as the list box holds it
    std::vector<std::string> SearchList; // in list-box order
    TickSource Clock;                    // empty: a steady clock
    SearchEngine Engine = SearchEngine::Fast;
    // Fast engine: threads that share the matching, the run's own included (1 = no helper thread).
    // Only the run's thread calls the observer, whatever the number.
    int Threads = 2;
    // The user's verdicts on pairs; null or empty: none (every result as without them).
    std::shared_ptr<const Decisions> UserDecisions;
    // The reconciliation: the lowest score, per cent, of a nearest Master row worth showing.
    int NearestFloor = 50;
};

// The step a run is in; ProgressTexts (ProgressTexts.h) words it.
enum class RunStep : std::uint8_t
{
    Starting,      // before the first step
    MasterValues,  // the Master list is built
    SlaveValues,   // the Slave list is built (with the search list's names in the fourth operation)
    Pass,          // matching pass RunProgress::Pass
    Output,        // the result is written
    TagSearchList, // the first operation's result is tagged with the search list's artists
};

// What the percentage is a share of.
enum class ShareOf : std::uint8_t
{
    Pass,   // the current step (a pass, or the run's start)
    Output, // the output of the rows
};

// How the counter came to its value; a few of these are worded apart.
enum class CounterNote : std::uint8_t
{
    Plain,
    Restarted,            // set back to 0 as the passes start
    BetterCopyTurnedDown, // the last find was a Master copy worse than the Slave's, kept by the boundary rule
};

// A run's state as numbers: the step, the share done, a counter and the bar. Paths are
// Windows-1251, as the sides' status bars show them; empty for a side the operation does not read.
struct RunProgress
{
    SearchMode Operation = SearchMode::MissingInMaster;
    RunStep Step = RunStep::Starting;
    int Pass = 0; // 1..3 while Step is Pass
    std::string MasterPath;
    std::string SlavePath;
    int Percent = 0; // 0..100 (a little over 100 is possible at the end of a pass)
    ShareOf PercentOf = ShareOf::Pass;
    bool Completed = false; // the run completed: the share shows the operation's completion
    long long Counter = 0;  // entries found, or (first operation) entries still to be added
    CounterNote Note = CounterNote::Plain;
    int Bar = 0;
    int BarMax = 100;

    friend bool operator==(const RunProgress&, const RunProgress&) = default;
};

// Implemented by the GUI runner, the CLI and tests. Both calls come from the run's thread.
class RunObserver
{
  public:
    virtual ~RunObserver() = default;
    // The window's state has changed since the last report; must not block.
    virtual void Report(const RunProgress& progress) = 0;
    // Polled where the run would let the window handle the user's input; true ends the run
    // (or, during the search-list tagging of the first operation, only the tagging).
    virtual bool CancelRequested() = 0;
};

// An observer that shows nothing and never cancels.
class SilentObserver final : public RunObserver
{
  public:
    void Report(const RunProgress&) override {}
    bool CancelRequested() override { return false; }
};

enum class RunStatus
{
    Completed,    // rows were reported ("Найдено: N")
    NothingFound, // "Ничего не найдено!"
    Cancelled,    // "Отменено пользователем!"
    NotRun,       // a table has fewer than two data rows (or the search list is empty): nothing touched
};

enum class MessageKind
{
    Information,
    Warning,
};

struct RunOutcome
{
    RunStatus Status = RunStatus::NotRun;
    // The new result table; meaningful only when TableTouched. After a cancel or an empty list it
    // holds the header row and one empty row; otherwise the header row and the reported rows, with
    // the "Reason" column last and the colours of the marking.
    catalog::CatalogTable Result;
    bool TableTouched = false; // false: the previous result stays as it was (and nothing is shown)
    int RowsFound = 0;         // the result's row count as the window's status bar shows it
    // The final message's lines: the text, then "Время операции: " + " " + elapsed. Empty when
    // the run did not start.
    std::vector<std::string> MessageLines;
    MessageKind Kind = MessageKind::Information;
    std::int64_t ElapsedMs = 0;
    bool FitColumnWidths = false; // spread the result's columns evenly (more than two rows)
    int FitColumn = -1;           // the "Reason" column to size to its widest cell, or -1
    RunProgress LastProgress;     // the progress state when the run ended
};

// The user's message (Windows-1251) for an exception a run ended with: running out of memory, or
// of threads for its workers, is "Недостаточно памяти для выполнения операции!"; anything else
// (a fault) its own text.
[[nodiscard]] std::string RunFailureText(const std::exception& failure);

// The lines as one message box shows them: joined with line feed + carriage return.
[[nodiscard]] std::string JoinedMessage(const std::vector<std::string>& lines);

// The matching refinements the settings ask for (the searches' and the test page's).
[[nodiscard]] matching::RefineOptions RefineOptionsOf(const settings::Options& options) noexcept;

// Runs the operation of request.Mode to its end, a cancel, or an early stop. Never throws for
// bad data; the tables of the request are only read.
[[nodiscard]] RunOutcome RunSearch(const SearchRequest& request, RunObserver& observer);

// The start checks of the search command, in their order.
enum class AfterWarning
{
    Nothing,
    FocusSearchListEntry, // switch to the settings page and focus the search list's entry field
};
struct ValidationFailure
{
    std::string_view Warning; // Windows-1251
    AfterWarning Then = AfterWarning::Nothing;
};
// A table counts as not loaded in its empty shape (two columns and two rows). Nothing = the run may start.
[[nodiscard]] std::optional<ValidationFailure> ValidateSearch(SearchMode mode, const catalog::CatalogTable* master,
                                                              const catalog::CatalogTable* slave,
                                                              const std::vector<std::string>& searchList);

// "m:ss [ms]" as the final messages show elapsed time: 65432 -> "1:05 [432]".
std::string FormatElapsed(std::int64_t milliseconds);

} // namespace orvantis::search
