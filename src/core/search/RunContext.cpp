/*
 * Implements the run context. Each setter changes one field of the shared RunProgress through Set,
 * which marks the state dirty only when the value really changes. ReportIfChanged then sends the
 * state to the observer once for each batch of changes. Pump and Repaint are the reporting points,
 * and Pump also polls for a cancel and keeps the answer for EndRun. A run lays out its header with
 * StartResult, takes its end time with EndRun or EndRunEarly, and ends with one Finish variant,
 * which moves the result into the outcome. The free functions turn options and sides into the
 * inputs the matching code reads.
 */
#include "core/search/RunContext.h"

#include "core/matching/Normalize.h"
#include "core/search/Decisions.h"
#include "core/search/ResultTable.h"
#include "core/settings/Options.h"
#include "core/text/Numbers.h"
#include "core/text/Texts.h"

#include <charconv>
#include <chrono>
#include <utility>

namespace orvantis::search {

namespace {

std::int64_t SteadyMilliseconds()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

std::string Concat(std::string_view a, std::string_view b)
{
    std::string s;
    s.reserve(a.size() + b.size());
    s.append(a).append(b);
    return s;
}

} // namespace

RunContext::RunContext(const SearchRequest& request, RunObserver& observer)
    : m_request(request), m_observer(observer), m_clock(request.Clock ? request.Clock : TickSource(SteadyMilliseconds))
{
    m_start = m_clock();
    m_progress.Operation = request.Mode;
}

void RunContext::SetStep(RunStep step, int pass)
{
    Set(m_progress.Step, step);
    Set(m_progress.Pass, pass);
}

void RunContext::SetPercent(int percent, ShareOf of)
{
    Set(m_progress.Percent, percent);
    Set(m_progress.PercentOf, of);
}

void RunContext::SetCounter(long long n, CounterNote note)
{
    Set(m_progress.Counter, n);
    Set(m_progress.Note, note);
}

void RunContext::SetBar(int position)
{
    Set(m_progress.Bar, position);
}

void RunContext::ReportIfChanged()
{
    if (m_dirty) {
        m_dirty = false;
        // The flag is cleared as the state is sent, so a repeated Pump without changes sends
        // nothing.
        m_observer.Report(m_progress);
    }
}

void RunContext::Show()
{
    // The state is reported even when nothing changed.
    m_dirty = true;
    ReportIfChanged();
}

void RunContext::Open(RunStep step, std::string_view masterPath, std::string_view slavePath)
{
    SetStep(step);
    // Set compares the strings, so reopening with the same paths does not mark the state dirty.
    Set(m_progress.MasterPath, std::string(masterPath));
    Set(m_progress.SlavePath, std::string(slavePath));
    SetPercent(0);
    SetCounter(0);
    Show();
}

void RunContext::Repaint()
{
    ReportIfChanged();
}

bool RunContext::Pump()
{
    ReportIfChanged();
    // The flag is overwritten on every poll, so EndRun sees only the answer of the last Pump.
    m_cancelSeen = m_observer.CancelRequested();
    return m_cancelSeen;
}

void RunContext::StartResult(const catalog::CatalogTable& source)
{
    // The grid is cleared before the header row is copied; CopyGridRow also brings over the
    // header's comments.
    catalog::ClearGrid(m_result);
    m_result.SetColCount(source.ColCount());
    CopyGridRow(source, 0, 0, m_result);
    // The appended column is the last one, which is where TagResultRow looks for the reason.
    if (FindColumnByHeader(m_result, texts::ReasonHeader) == -1) {
        m_result.SetColCount(m_result.ColCount() + 1);
        m_result.SetCell(m_result.ColCount() - 1, 0, texts::ReasonHeader);
    }
}

void RunContext::EndRunEarly()
{
    SetBar(0);
    m_end = m_clock();
}

void RunContext::EndRun(bool rowsOutput)
{
    Repaint();
    SetBar(0);
    // Completed is set only when the last Pump did not see a cancel.
    if (!m_cancelSeen) {
        Set(m_progress.Completed, true);
        SetBar(100);
    }
    // Header row 0 is not counted: a result of 11 rows gives 10.
    m_rowsFound = rowsOutput ? m_result.RowCount() - 1 : 0;
    // Column fitting is requested only when there is more than one data row.
    m_fitColumns = m_result.RowCount() > 2;
    m_end = m_clock();
}

void RunContext::FitReasonColumn()
{
    m_fitColumn = FindColumnByHeader(m_result, texts::ReasonHeader);
}

RunOutcome RunContext::Finish(RunStatus status, std::string_view text, MessageKind kind)
{
    RunOutcome outcome;
    outcome.Status = status;
    outcome.TableTouched = true;
    outcome.RowsFound = m_rowsFound;
    outcome.ElapsedMs = m_end - m_start;
    outcome.MessageLines.emplace_back(text);
    outcome.MessageLines.push_back(std::string(texts::ElapsedCaption) + " " + FormatElapsed(outcome.ElapsedMs));
    outcome.Kind = kind;
    outcome.FitColumnWidths = m_fitColumns;
    outcome.FitColumn = m_fitColumn;
    // The last changes go out before the state is copied, so LastProgress matches what the
    // observer last received.
    ReportIfChanged();
    outcome.LastProgress = m_progress;
    // The result is moved out, so the context's result must not be read after a Finish call.
    outcome.Result = std::move(m_result);
    return outcome;
}

RunOutcome RunContext::FinishWithCount(bool rowsOutput)
{
    if (!rowsOutput)
        return FinishNothingFound();
    // The count excludes header row 0, the same way as in EndRun.
    return Finish(RunStatus::Completed, Concat(texts::FoundCaption, DecimalText(m_result.RowCount() - 1)),
                  MessageKind::Information);
}

RunOutcome RunContext::FinishCancelled()
{
    return Finish(RunStatus::Cancelled, texts::CancelledByUser, MessageKind::Warning);
}

RunOutcome RunContext::FinishNothingFound()
{
    return Finish(RunStatus::NothingFound, texts::NothingFound, MessageKind::Information);
}

const Decisions* DecisionsOf(const SearchRequest& request) noexcept
{
    // An empty decision set is treated like having none.
    return request.UserDecisions != nullptr && !request.UserDecisions->Empty() ? request.UserDecisions.get() : nullptr;
}

RunOutcome NotRunOutcome()
{
    return RunOutcome{};
}

matching::BitrateRules BitrateRulesFrom(const settings::Options& options)
{
    matching::BitrateRules rules;
    rules.Work2Bitr = options.Work2Bitr;
    rules.OgrBitrMin = options.OgrBitrMin;
    rules.MinBitrate = options.MinBitrate.Value();
    // 1 selects Skip; any other value selects Add.
    rules.Unknown = options.UnknBitrtWish == 1 ? matching::UnknownBitrate::Skip : matching::UnknownBitrate::Add;
    rules.OgrBitrBest = options.OgrBitrBest;
    rules.MinBitrateIfFound = options.MinBitrateIfFound.Value();
    rules.BestBitrateInSlave = options.BestBitrateInSlave.Value();
    rules.BestBitrate = options.BestBitrate;
    rules.BestBitrateValue = options.BestBitrateValue.Value();
    return rules;
}

bool SearchListBitrateDrops(const settings::Options& options, std::uint16_t bitrate, int limit) noexcept
{
    // A bitrate counts as too low only while SeeNeedArtBitrate is on.
    const bool tooLow = options.SeeNeedArtBitrate && bitrate < limit;
    switch (options.UnknBitrNeedArt) {
    case 0: // "Добавлять"
        // Here 0 is kept: for example, with limit 192 and the check on, 128 is dropped and 0 is
        // kept. Case 1 below drops 0 as well.
        return bitrate != 0 && tooLow;
    case 1: // "Не добавлять"
        return bitrate == 0 || tooLow;
    default: // no item selected: no rule applies
        return false;
    }
}

int RowNumberOf(std::string_view text) noexcept
{
    // from_chars does not accept '+', so one leading '+' is stripped first.
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    int value = -1;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must parse: "12a", "" and "+" give -1, while "-3" parses to -3.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size())
        return -1;
    return value;
}

void TagResultRow(catalog::CatalogTable& result, int r, std::string_view tag)
{
    const int last = result.ColCount() - 1;
    // The last column's cell is taken as the reason.
    const std::string_view reason = result.Cell(last, r);
    if (reason.empty()) {
        result.SetCell(last, r, tag);
    } else if (reason.find(texts::SearchedTag) == std::string_view::npos) {
        // The reason is a view into the cell, so the new text is built in its own string before
        // SetCell overwrites the cell.
        std::string tagged(tag);
        tagged.append(texts::TagJoiner).append(reason);
        result.SetCell(last, r, tagged);
    }
}

matching::RefineOptions RefineOptionsOf(const settings::Options& options) noexcept
{
    // These are given by position and must follow the order of the RefineOptions members.
    return {options.RefineNumbers,  options.RefineWordBounds, options.RefineWholeWords,
            options.RefineEntities, options.RefineAliases,    options.RefineCredits};
}

matching::RowRef RowRefOf(const ListInput& input, int row, std::string_view artistKey, std::string_view albumKey)
{
    return {input.Table, row, input.ArtistColumn, input.AlbumColumn, input.Structure, artistKey, albumKey};
}

ListInput ListInputFor(const SideSnapshot& side, const matching::KeySwitches& switches,
                       const std::vector<std::string>& ignoreList)
{
    ListInput input;
    // The table is borrowed, not owned; ReadBitrates and SlaveFilter keep their defaults.
    input.Table = side.Table.get();
    input.ArtistColumn = side.ArtistColumn;
    input.AlbumColumn = side.AlbumColumn;
    input.BitrateColumn = side.BitrateColumn;
    input.Structure = side.Structure;
    input.Switches = switches;
    // Only the list's address is stored, so the list must outlive the input.
    input.IgnoreList = &ignoreList;
    return input;
}

} // namespace orvantis::search
