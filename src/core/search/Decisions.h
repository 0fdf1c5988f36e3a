#pragma once

// The user's verdicts on pairs of rows ("the same album", "another album"), kept in a file beside
// the settings and applied by every operation of both engines. A decision is keyed by the two
// rows' comparison keys, not by row numbers, so it survives reloading, reordering and editing
// elsewhere; it holds for the pair either way round.

#include "core/Result.h"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace orvantis::search {

enum class Verdict : std::uint8_t
{
    Same,      // the pair always matches
    Different, // the pair never matches
};

// Keys are Windows-1251 comparison keys, never empty.
struct Decision
{
    Verdict What = Verdict::Same;
    std::string Artist;
    std::string Album;
    std::string OtherArtist;
    std::string OtherAlbum;
    std::string Rest; // fields after the fifth, as read: written back unchanged
};

class Decisions
{
  public:
    // A later decision on the same pair replaces the earlier one (which leaves the list).
    void Add(Decision decision);
    // Removes the decision at `index` of List(); false when there is none.
    bool Remove(std::size_t index);
    const std::vector<Decision>& List() const noexcept { return m_list; }
    bool Empty() const noexcept { return m_list.empty(); }
    bool HasSame() const noexcept { return m_same > 0; }

    // The verdict on the pair of rows with these keys, either way round.
    std::optional<Verdict> Find(std::string_view artist, std::string_view album, std::string_view otherArtist,
                                std::string_view otherAlbum) const;
    // The decisions of one row's keys: indexes into List(), in list order.
    std::vector<std::size_t> Of(std::string_view artist, std::string_view album) const;

    // Lines of the file that were not understood, written back as they were.
    std::vector<std::string> KeptLines;

  private:
    void Reindex();

    std::vector<Decision> m_list;
    std::unordered_multimap<std::string, std::size_t> m_bySide; // one row's keys -> decisions
    std::size_t m_same = 0;
};

struct LoadedDecisions
{
    Decisions Value;
    int BadLines = 0; // skipped lines (kept for the next save)
};

// The file's text: a header line, then one tab-separated line per decision (verdict, the two keys
// of one row, the two of the other). Windows-1251; a file that starts with the UTF-8 mark is read
// as UTF-8. Blank lines are ignored; a line that is not a decision is counted and kept.
[[nodiscard]] LoadedDecisions ParseDecisions(std::string_view bytes);
// Windows-1251, header first, lines ended by CR LF; kept lines follow the decisions.
[[nodiscard]] std::string DecisionsText(const Decisions& decisions);

// A missing file gives no decisions and no error.
[[nodiscard]] Result<LoadedDecisions> LoadDecisionsFile(const std::filesystem::path& path);
// Written to a temporary file and renamed over the old one: a failure leaves the old file as it was.
[[nodiscard]] Result<Done> SaveDecisionsFile(const std::filesystem::path& path, const Decisions& decisions);

// ---- As the operations apply them ----

// A pair marked different: the candidate visit does not count it as a match. `decisions` may be null.
inline bool Vetoed(const Decisions* decisions, std::string_view artist, std::string_view album,
                   std::string_view otherArtist, std::string_view otherAlbum)
{
    return decisions != nullptr && decisions->Find(artist, album, otherArtist, otherAlbum) == Verdict::Different;
}

// Probes decided before the first pass: those marked the same as a row among the candidates.
class SameDecisions
{
  public:
    // Inactive (nothing holds) without decisions or without a "same" one.
    explicit SameDecisions(const Decisions* decisions) noexcept
        : m_decisions(decisions != nullptr && decisions->HasSame() ? decisions : nullptr)
    {}
    bool Active() const noexcept { return m_decisions != nullptr; }
    // A candidate row's keys (every candidate, once per row).
    void AddCandidate(std::string_view artist, std::string_view album);
    // A "same" decision pairs the probe with a candidate; with one list for both roles, a
    // candidate other than the probe itself.
    bool Holds(std::string_view artist, std::string_view album, bool sameList) const;

  private:
    const Decisions* m_decisions;
    std::unordered_map<std::string, int> m_candidates; // keys -> rows
};

// The one warning about skipped lines (Windows-1251): "... N".
std::string SkippedDecisionLinesWarning(int count);

} // namespace orvantis::search
