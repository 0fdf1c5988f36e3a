#pragma once

// The literal engine's list steps: the value list built row by row, the bucket look-ups of the
// passes, and the output of the decided entries.

#include "core/search/RunContext.h"
#include "core/search/literal/ValueList.h"

#include <string>
#include <string_view>

namespace orvantis::search::literal {

ListState BuildValueList(RunContext& context, const ListInput& input, MArr& values);

// True when an entry cannot take part as a candidate ("#" keys).
inline bool HasEmptyKey(const TCatValue& value, bool joined) noexcept
{
    return value.ArtistKey == "#" || (!joined && value.AlbumKey == "#");
}

// The candidate range of a probe in a bucketed pass, looked up again only when the bucket text
// changes; the first probe of a pass always looks it up.
enum class BucketKind
{
    FirstLetter,
    KeyLength,
    Everything,
};
class BucketCache
{
  public:
    BucketCache(BucketKind kind, const MArr& candidates) : m_kind(kind), m_candidates(candidates) {}
    IndexRange RangeFor(std::string_view probeKey);

  private:
    BucketKind m_kind;
    const MArr& m_candidates;
    bool m_valid = false;
    std::string m_bucket;
    IndexRange m_range;
};

// Writes the entries to the result in list order (sorted back by row when there are more than two),
// Reason in the last column, then drops the spare row. Returns the number of rows written.
struct OutputRule
{
    const catalog::CatalogTable* Source = nullptr;
    bool OnlyMarked = false; // otherwise every entry
    bool CountRows = false;  // the counter follows the rows written
};
int OutputRows(RunContext& context, MArr& values, const OutputRule& rule);

} // namespace orvantis::search::literal
