#pragma once

// The context every operation runs in: timing, the progress window's state, the points where the
// user's input is handled (report + cancel poll), the result header and output, the value-list
// building and the two ways of ending. Internal to the search module.

#include "core/catalog/CatalogTable.h"
#include "core/matching/Bitrate.h"
#include "core/matching/Keys.h"
#include "core/search/ResultTable.h"
#include "core/search/Search.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace orvantis::search {

class RunContext
{
  public:
    // Takes the start time.
    RunContext(const SearchRequest& request, RunObserver& observer);

    const SearchRequest& Request() const noexcept { return m_request; }
    catalog::CatalogTable& Result() noexcept { return m_result; }

    // The progress state; a change is reported at the next Pump or Repaint.
    void SetStep(RunStep step, int pass = 0);
    void SetPercent(int percent, ShareOf of = ShareOf::Pass);
    void SetCounter(long long n, CounterNote note = CounterNote::Plain);
    void SetBar(int position);

    // The state is reported as it stands.
    void Show();
    // The state as a run opens it: its first step, the paths (empty for a side the operation
    // does not read), 0 % and the counter at 0.
    void Open(RunStep step, std::string_view masterPath, std::string_view slavePath);
    // Pending changes are reported; the cancel flag is not polled.
    void Repaint();
    // A cancel point: pending changes are reported and the cancel flag is polled. True when the
    // user asked to stop.
    bool Pump();
    // The flag as the run last saw it.
    bool CancelSeen() const noexcept { return m_cancelSeen; }

    // Result header: the source's columns, a copy of its row 0, "Reason" appended when no
    // header cell reads so.
    void StartResult(const catalog::CatalogTable& source);

    // Bar to 0, end time taken.
    void EndRunEarly();
    // Bar to 0; unless cancelled, completed and bar 100; the row count; end time taken.
    void EndRun(bool rowsOutput);
    // Requests sizing of the "Reason" column when the result has one.
    void FitReasonColumn();

    // The outcome: message lines = text, "Время операции: " + " " + elapsed.
    RunOutcome Finish(RunStatus status, std::string_view text, MessageKind kind);
    // "Найдено: N" with N = result rows, or "Ничего не найдено!" when none were output.
    RunOutcome FinishWithCount(bool rowsOutput);
    RunOutcome FinishCancelled();
    RunOutcome FinishNothingFound();

  private:
    template <typename T> void Set(T& field, const T& value)
    {
        if (field != value) {
            field = value;
            m_dirty = true;
        }
    }
    void ReportIfChanged();

    const SearchRequest& m_request;
    RunObserver& m_observer;
    TickSource m_clock;
    std::int64_t m_start = 0;
    std::int64_t m_end = 0;
    RunProgress m_progress;
    bool m_dirty = false;
    bool m_cancelSeen = false;
    catalog::CatalogTable m_result;
    int m_rowsFound = 0;
    bool m_fitColumns = false;
    int m_fitColumn = -1;
};

// The request's decisions, or null when it has none to apply.
const Decisions* DecisionsOf(const SearchRequest& request) noexcept;

// The outcome of a run that did not start: the previous result stays.
RunOutcome NotRunOutcome();

matching::BitrateRules BitrateRulesFrom(const settings::Options& options);

// The search-list operation's bitrate rules for a Slave row: true = left out.
bool SearchListBitrateDrops(const settings::Options& options, std::uint16_t bitrate, int limit) noexcept;
// The row number in a result row's column 0, or -1 when the text is not a whole number.
int RowNumberOf(std::string_view text) noexcept;
// Puts tag ("Searched!", "Searched?") in front of the reason (last cell) of result row r, unless
// the reason already carries a tag.
void TagResultRow(catalog::CatalogTable& result, int r, std::string_view tag);

// One catalogue side and how its value list is built.
struct ListInput
{
    const catalog::CatalogTable* Table = nullptr;
    int ArtistColumn = 1;
    int AlbumColumn = 1;
    int BitrateColumn = 1;
    matching::CatalogStructure Structure = matching::CatalogStructure::ArtistAlbum;
    matching::KeySwitches Switches;
    const std::vector<std::string>* IgnoreList = nullptr;
    bool ReadBitrates = false;
    const matching::BitrateRules* SlaveFilter = nullptr; // the preparation filter, or none
    bool BarTo100 = false;                               // the second list of a two-table run
};

enum class ListState
{
    Ready,     // built, cut and sorted by artist key
    Cancelled, // the user stopped the run while it was built
    Empty,     // no usable row
};

// A row of a list's side as the refinements read it.
matching::RowRef RowRefOf(const ListInput& input, int row, std::string_view artistKey, std::string_view albumKey);

// The side's table, columns and structure; no bitrates, no filter.
ListInput ListInputFor(const SideSnapshot& side, const matching::KeySwitches& switches,
                       const std::vector<std::string>& ignoreList);

} // namespace orvantis::search
