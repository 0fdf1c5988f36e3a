/*
 * Builds the literal engine's value lists from a catalog table, finds the candidate range of a
 * probe key in a sorted list, and copies decided entries into the run's result. BuildValueList
 * makes one entry per row, marks unusable or filtered rows, drops them and sorts the rest by
 * artist key. BucketCache serves the passes from that order. OutputRows writes the remaining
 * entries back in row order and trims the spare row.
 */
#include "core/search/literal/ListSteps.h"

#include "core/matching/Normalize.h"
#include "core/search/ResultTable.h"
#include "core/text/Numbers.h"

#include <utility>

namespace orvantis::search::literal {

ListState BuildValueList(RunContext& context, const ListInput& input, MArr& values)
{
    const catalog::CatalogTable& table = *input.Table;
    const int rowCount = table.RowCount();
    const std::string artistNumber = DecimalText(input.ArtistColumn);
    const matching::IgnoreEntries ignore =
        input.IgnoreList != nullptr ? matching::IgnoreEntries(*input.IgnoreList) : matching::IgnoreEntries();
    // Every row starts as a default entry. Marked entries are removed together by DropMarked,
    // using the dropped count kept below.
    values.assign(static_cast<std::size_t>(rowCount), TCatValue{});
    int dropped = 0;
    for (int r = 0; r < rowCount; ++r) {
        TCatValue& v = values[static_cast<std::size_t>(r)];
        if (input.ReadBitrates) {
            v.Bitrate = matching::ReadBitrate(table.Cell(input.BitrateColumn, r));
            // The Slave filter can mark a row by its bitrate before its keys are built. Such a row
            // is still counted as dropped only once.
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
        // Only usable rows pump the context and move the bar, so runs of dropped rows pass without
        // polling.
        if (!unusable) {
            if (context.Pump())
                return ListState::Cancelled;
            context.SetBar(text::PercentOf(rowCount, r));
        }
    }
    if (input.BarTo100)
        context.SetBar(100);
    DropMarked(values, dropped);
    if (values.empty())
        return ListState::Empty;
    SortByArtistKey(values);
    return ListState::Ready;
}

IndexRange BucketCache::RangeFor(std::string_view probeKey)
{
    // The whole-list kind needs no bucket text: the range is the entire list, or empty when there
    // are no candidates.
    if (m_kind == BucketKind::Everything)
        return m_candidates.empty() ? IndexRange{} : IndexRange{0, static_cast<int>(m_candidates.size()) - 1};
    // The bucket text is the first letter, or the key length as decimal text, so a 7-byte key
    // gives "7". The range is searched again only when this text differs from the previous
    // probe's, which pays off when probes come sorted by the same key.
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

int OutputRows(RunContext& context, MArr& values, const OutputRule& rule)
{
    catalog::CatalogTable& result = context.Result();
    // Two entries or fewer keep their list order.
    if (values.size() > 2)
        SortByRow(values);
    const int count = static_cast<int>(values.size());
    int cursor = 1;
    for (int i = 0; i < count; ++i) {
        const TCatValue& v = values[static_cast<std::size_t>(i)];
        // Entries with row -1 are never written, whatever the rule.
        if ((!rule.OnlyMarked || v.Marked == 1) && v.Row != -1) {
            CopyGridRow(*rule.Source, v.Row, cursor, result);
            if (!v.Reason.empty())
                result.SetCell(result.ColCount() - 1, cursor, v.Reason);
            // Each written row grows the table by one, which keeps one spare row ahead of the
            // cursor; the trim after the loop removes it.
            result.SetRowCount(result.RowCount() + 1);
            ++cursor;
            if (rule.CountRows)
                context.SetCounter(cursor - 1);
        }
        // Progress counts every entry, written or not.
        const int percent = text::PercentOf(count, i);
        context.SetPercent(percent, ShareOf::Output);
        context.SetBar(percent);
    }
    if (result.RowCount() > 2)
        result.SetRowCount(result.RowCount() - 1);
    // The cursor started at 1, so cursor - 1 is the number of rows written.
    return cursor - 1;
}

} // namespace orvantis::search::literal
