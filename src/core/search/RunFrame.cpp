#include "core/search/RunFrame.h"

#include "core/matching/Normalize.h"
#include "core/search/ResultTable.h"
#include "core/settings/Options.h"
#include "core/text/Numbers.h"
#include "core/text/Texts.h"

#include <charconv>
#include <chrono>
#include <utility>

namespace orvantis::search::detail {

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

RunFrame::RunFrame(const SearchRequest& request, RunObserver& observer)
    : m_request(request), m_observer(observer), m_clock(request.Clock ? request.Clock : TickSource(SteadyMilliseconds))
{
    m_start = m_clock();
    m_progress.Operation = request.Mode;
}

void RunFrame::SetStep(RunStep step, int pass)
{
    Set(m_progress.Step, step);
    Set(m_progress.Pass, pass);
}

void RunFrame::SetPercent(int percent, ShareOf of)
{
    Set(m_progress.Percent, percent);
    Set(m_progress.PercentOf, of);
}

void RunFrame::SetCounter(long long n, CounterNote note)
{
    Set(m_progress.Counter, n);
    Set(m_progress.Note, note);
}

void RunFrame::SetBar(int position)
{
    Set(m_progress.Bar, position);
}

void RunFrame::ReportIfChanged()
{
    if (m_dirty) {
        m_dirty = false;
        m_observer.Report(m_progress);
    }
}

void RunFrame::Show()
{
    m_dirty = true;
    ReportIfChanged();
}

void RunFrame::Open(RunStep step, std::string_view masterPath, std::string_view slavePath)
{
    SetStep(step);
    Set(m_progress.MasterPath, std::string(masterPath));
    Set(m_progress.SlavePath, std::string(slavePath));
    SetPercent(0);
    SetCounter(0);
    Show();
}

void RunFrame::Repaint()
{
    ReportIfChanged();
}

bool RunFrame::Pump()
{
    ReportIfChanged();
    m_cancelSeen = m_observer.CancelRequested();
    return m_cancelSeen;
}

void RunFrame::StartResult(const catalog::CatalogTable& source)
{
    catalog::ClearGrid(m_result);
    m_result.SetColCount(source.ColCount());
    CopyGridRow(source, 0, 0, m_result);
    if (FindColumnByHeader(m_result, texts::ReasonHeader) == -1) {
        m_result.SetColCount(m_result.ColCount() + 1);
        m_result.SetCell(m_result.ColCount() - 1, 0, texts::ReasonHeader);
    }
}

void RunFrame::EndRunEarly()
{
    SetBar(0);
    m_end = m_clock();
}

void RunFrame::EndRun(bool rowsOutput)
{
    Repaint();
    SetBar(0);
    if (!m_cancelSeen) {
        Set(m_progress.Completed, true);
        SetBar(100);
    }
    m_rowsFound = rowsOutput ? m_result.RowCount() - 1 : 0;
    m_fitColumns = m_result.RowCount() > 2;
    m_end = m_clock();
}

void RunFrame::FitReasonColumn()
{
    m_fitColumn = FindColumnByHeader(m_result, texts::ReasonHeader);
}

RunOutcome RunFrame::Finish(RunStatus status, std::string_view text, MessageKind kind)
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
    ReportIfChanged();
    outcome.LastProgress = m_progress;
    outcome.Result = std::move(m_result);
    return outcome;
}

RunOutcome RunFrame::FinishWithCount(bool rowsOutput)
{
    if (!rowsOutput)
        return FinishNothingFound();
    return Finish(RunStatus::Completed, Concat(texts::FoundCaption, DecimalText(m_result.RowCount() - 1)),
                  MessageKind::Information);
}

RunOutcome RunFrame::FinishCancelled()
{
    return Finish(RunStatus::Cancelled, texts::CancelledByUser, MessageKind::Warning);
}

RunOutcome RunFrame::FinishNothingFound()
{
    return Finish(RunStatus::NothingFound, texts::NothingFound, MessageKind::Information);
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
    const bool tooLow = options.SeeNeedArtBitrate && bitrate < limit;
    switch (options.UnknBitrNeedArt) {
    case 0: // "Добавлять"
        return bitrate != 0 && tooLow;
    case 1: // "Не добавлять"
        return bitrate == 0 || tooLow;
    default: // no item selected: no rule applies
        return false;
    }
}

int RowNumberOf(std::string_view text) noexcept
{
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    int value = -1;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size())
        return -1;
    return value;
}

void TagResultRow(catalog::CatalogTable& result, int r, std::string_view tag)
{
    const int last = result.ColCount() - 1;
    const std::string_view reason = result.Cell(last, r);
    if (reason.empty()) {
        result.SetCell(last, r, tag);
    } else if (reason.find(texts::SearchedTag) == std::string_view::npos) {
        std::string tagged(tag);
        tagged.append(texts::TagJoiner).append(reason);
        result.SetCell(last, r, tagged);
    }
}

ListInput ListInputFor(const SideSnapshot& side, const matching::KeySwitches& switches,
                       const std::vector<std::string>& ignoreList)
{
    ListInput input;
    input.Table = side.Table.get();
    input.ArtistColumn = side.ArtistColumn;
    input.AlbumColumn = side.AlbumColumn;
    input.BitrateColumn = side.BitrateColumn;
    input.Structure = side.Structure;
    input.Switches = switches;
    input.IgnoreList = &ignoreList;
    return input;
}

ListState BuildValueList(RunFrame& frame, const ListInput& input, MArr& values)
{
    const catalog::CatalogTable& table = *input.Table;
    const int rowCount = table.RowCount();
    const std::string artistNumber = DecimalText(input.ArtistColumn);
    const matching::IgnoreEntries ignore =
        input.IgnoreList != nullptr ? matching::IgnoreEntries(*input.IgnoreList) : matching::IgnoreEntries();
    values.assign(static_cast<std::size_t>(rowCount), TCatValue{});
    int dropped = 0;
    for (int r = 0; r < rowCount; ++r) {
        TCatValue& v = values[static_cast<std::size_t>(r)];
        if (input.ReadBitrates) {
            v.Bitrate = matching::ReadBitrate(table.Cell(input.BitrateColumn, r));
            if (input.SlaveFilter != nullptr && matching::SlaveRowDropped(*input.SlaveFilter, v.Bitrate))
                v.Marked = 1;
        }
        matching::RowKeys keys = matching::BuildRowKeys(table, r, input.ArtistColumn, input.AlbumColumn,
                                                        input.Structure, input.Switches, ignore);
        v.ArtistKey = std::move(keys.ArtistKey);
        v.AlbumKey = std::move(keys.AlbumKey);
        v.Row = r;
        v.KeyLength = static_cast<std::uint16_t>(v.ArtistKey.size());
        // The last test drops the numbered header row the readers produce.
        const bool unusable = v.ArtistKey == matching::EmptyMark ||
                              (!input.Switches.Joined && v.AlbumKey == matching::EmptyMark) ||
                              table.Cell(input.ArtistColumn, r) == artistNumber;
        if (unusable)
            v.Marked = 1;
        if (v.Marked == 1)
            ++dropped;
        if (!unusable) {
            if (frame.Pump())
                return ListState::Cancelled;
            frame.SetBar(text::PercentOf(rowCount, r));
        }
    }
    if (input.BarTo100)
        frame.SetBar(100);
    DropMarked(values, dropped);
    if (values.empty())
        return ListState::Empty;
    SortByArtistKey(values);
    return ListState::Ready;
}

IndexRange BucketCache::RangeFor(std::string_view probeKey)
{
    if (m_kind == BucketKind::Everything)
        return m_candidates.empty() ? IndexRange{} : IndexRange{0, static_cast<int>(m_candidates.size()) - 1};
    std::string bucket = m_kind == BucketKind::FirstLetter ? FirstLetterOf(probeKey)
                                                           : DecimalText(static_cast<long long>(probeKey.size()));
    if (!m_valid || bucket != m_bucket) {
        m_range = m_kind == BucketKind::FirstLetter ? FirstLetterRange(m_candidates, bucket)
                                                    : KeyLengthRange(m_candidates, bucket);
        m_bucket = std::move(bucket);
        m_valid = true;
    }
    return m_range;
}

int OutputRows(RunFrame& frame, MArr& values, const OutputRule& rule)
{
    catalog::CatalogTable& result = frame.Result();
    if (values.size() > 2)
        SortByRow(values);
    const int count = static_cast<int>(values.size());
    int cursor = 1;
    for (int i = 0; i < count; ++i) {
        const TCatValue& v = values[static_cast<std::size_t>(i)];
        if ((!rule.OnlyMarked || v.Marked == 1) && v.Row != -1) {
            CopyGridRow(*rule.Source, v.Row, cursor, result);
            if (!v.Reason.empty())
                result.SetCell(result.ColCount() - 1, cursor, v.Reason);
            result.SetRowCount(result.RowCount() + 1);
            ++cursor;
            if (rule.CountRows)
                frame.SetCounter(cursor - 1);
        }
        const int percent = text::PercentOf(count, i);
        frame.SetPercent(percent, ShareOf::Output);
        frame.SetBar(percent);
    }
    if (result.RowCount() > 2)
        result.SetRowCount(result.RowCount() - 1);
    return cursor - 1;
}

} // namespace orvantis::search::detail
