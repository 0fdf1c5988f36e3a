/*
 * Keeps the user's verdicts on pairs of rows in a list, with a multimap from each side's keys to
 * list indexes, reads and writes them as tab-separated text, and answers the operations' questions
 * about them. Add and Remove change the list and then rebuild the whole index, so indexes returned
 * by Of stay valid only until the next change. ParseDecisions feeds each understood line through
 * Add, so a later line on the same pair replaces an earlier one. Lines it cannot read go to
 * KeptLines and are written back after the decisions. SameDecisions must see every candidate
 * through AddCandidate before Holds is asked.
 */
#include "core/search/Decisions.h"

#include "core/io/FileRead.h"
#include "core/io/FileReplace.h"
#include "core/search/ResultTable.h"
#include "core/settings/ProgramFiles.h"
#include "core/text/Cp1251.h"
#include "core/text/Texts.h"

#include <algorithm>

namespace orvantis::search {

namespace {

// A file that starts with this mark is converted from UTF-8 to Windows-1251 before parsing; the
// mark is dropped, and DecisionsText never writes it back.
constexpr std::string_view Utf8Mark = "\xEF\xBB\xBF";

// Joins one row's two keys into a single map key; the tab keeps the artist "ab" with album "c"
// apart from the artist "a" with album "bc".
std::string SideKey(std::string_view artist, std::string_view album)
{
    std::string key(artist);
    key += '\t'; // keys never hold a tab: the file's fields could not
    key += album;
    return key;
}

// Splits on every tab and keeps empty fields: "" gives one empty field, and "a\t" gives "a" and
// "". The views point into line, which ParseLine relies on to find where the sixth field starts.
std::vector<std::string_view> Fields(std::string_view line)
{
    std::vector<std::string_view> fields;
    while (true) {
        const std::size_t tab = line.find('\t');
        fields.push_back(line.substr(0, tab));
        if (tab == std::string_view::npos)
            return fields;
        line.remove_prefix(tab + 1);
    }
}

// A decision needs at least five fields: a known verdict word and four non-empty keys. Everything
// from the sixth field on is kept verbatim in Rest, tabs included, found by its offset into line;
// e.g. verdict\tA\tB\tC\tD\te\tf keeps "e\tf".
std::optional<Decision> ParseLine(std::string_view line)
{
    const std::vector<std::string_view> f = Fields(line);
    if (f.size() < 5)
        return std::nullopt;
    Decision d;
    if (f[0] == texts::DecisionSame)
        d.What = Verdict::Same;
    else if (f[0] == texts::DecisionDifferent)
        d.What = Verdict::Different;
    else
        return std::nullopt;
    for (std::size_t i = 1; i < 5; ++i)
        if (f[i].empty())
            return std::nullopt;
    d.Artist = f[1];
    d.Album = f[2];
    d.OtherArtist = f[3];
    d.OtherAlbum = f[4];
    if (f.size() > 5)
        d.Rest = line.substr(static_cast<std::size_t>(f[5].data() - line.data()));
    return d;
}

} // namespace

// Drops any earlier decision on the same pair in either order, so each pair keeps at most one
// decision. It then appends this one at the end and rebuilds the index, which renumbers every
// entry after a removed one.
void Decisions::Add(Decision decision)
{
    const std::string a = SideKey(decision.Artist, decision.Album);
    const std::string b = SideKey(decision.OtherArtist, decision.OtherAlbum);
    std::erase_if(m_list, [&](const Decision& d) {
        const std::string x = SideKey(d.Artist, d.Album);
        const std::string y = SideKey(d.OtherArtist, d.OtherAlbum);
        return (x == a && y == b) || (x == b && y == a);
    });
    m_list.push_back(std::move(decision));
    Reindex();
}

// Later decisions shift down by one, so indexes taken from Of before the call are stale
// afterwards.
bool Decisions::Remove(std::size_t index)
{
    if (index >= m_list.size())
        return false;
    m_list.erase(m_list.begin() + static_cast<std::ptrdiff_t>(index));
    Reindex();
    return true;
}

// Files each decision under both sides' keys, but only once when both sides hold the same keys, so
// Of lists such a decision a single time. It also recounts the Same verdicts that HasSame reports.
void Decisions::Reindex()
{
    m_bySide.clear();
    m_same = 0;
    for (std::size_t i = 0; i < m_list.size(); ++i) {
        const Decision& d = m_list[i];
        m_bySide.emplace(SideKey(d.Artist, d.Album), i);
        if (d.Artist != d.OtherArtist || d.Album != d.OtherAlbum)
            m_bySide.emplace(SideKey(d.OtherArtist, d.OtherAlbum), i);
        if (d.What == Verdict::Same)
            ++m_same;
    }
}

// The multimap gives no order among equal keys, so the indexes are sorted back into list order.
std::vector<std::size_t> Decisions::Of(std::string_view artist, std::string_view album) const
{
    std::vector<std::size_t> found;
    if (m_list.empty())
        return found;
    const auto [first, last] = m_bySide.equal_range(SideKey(artist, album));
    for (auto it = first; it != last; ++it)
        found.push_back(it->second);
    std::sort(found.begin(), found.end());
    return found;
}

// Looking up only the first side is enough because Reindex files every decision under both of its
// sides; the four-key test then accepts the pair in either order. Add keeps at most one decision
// per pair, so the first hit is the only one.
std::optional<Verdict> Decisions::Find(std::string_view artist, std::string_view album, std::string_view otherArtist,
                                       std::string_view otherAlbum) const
{
    if (m_list.empty())
        return std::nullopt;
    const auto [first, last] = m_bySide.equal_range(SideKey(artist, album));
    for (auto it = first; it != last; ++it) {
        const Decision& d = m_list[it->second];
        if ((d.Artist == artist && d.Album == album && d.OtherArtist == otherArtist && d.OtherAlbum == otherAlbum) ||
            (d.OtherArtist == artist && d.OtherAlbum == album && d.Artist == otherArtist && d.Album == otherAlbum))
            return d.What;
    }
    return std::nullopt;
}

LoadedDecisions ParseDecisions(std::string_view bytes)
{
    LoadedDecisions loaded;
    std::string converted;
    // converted must outlive bytes, which points into it from here on.
    if (bytes.substr(0, Utf8Mark.size()) == Utf8Mark) {
        converted = text::Utf8ToCp1251(bytes.substr(Utf8Mark.size()));
        bytes = converted;
    }
    bool first = true;
    while (!bytes.empty()) {
        const std::size_t end = bytes.find('\n');
        std::string_view line = bytes.substr(0, end);
        bytes.remove_prefix(end == std::string_view::npos ? bytes.size() : end + 1);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        // Only the very first line may be the header; the same text further down counts as a bad
        // line. Lines of spaces and tabs only are skipped without being counted or kept.
        const bool header = first && line == texts::DecisionsHeader;
        first = false;
        if (header || line.find_first_not_of(" \t") == std::string_view::npos)
            continue;
        if (auto d = ParseLine(line)) {
            loaded.Value.Add(std::move(*d)); // a later line on the same pair wins
        } else {
            ++loaded.BadLines;
            loaded.Value.KeptLines.emplace_back(line);
        }
    }
    return loaded;
}

// Kept lines come after every decision, so a bad line moves to the end of the file on the first
// save.
std::string DecisionsText(const Decisions& decisions)
{
    std::string out(texts::DecisionsHeader);
    out += "\r\n";
    for (const Decision& d : decisions.List()) {
        out.append(d.What == Verdict::Same ? texts::DecisionSame : texts::DecisionDifferent);
        for (const std::string* field : {&d.Artist, &d.Album, &d.OtherArtist, &d.OtherAlbum})
            out.append("\t").append(*field);
        if (!d.Rest.empty())
            out.append("\t").append(d.Rest);
        out += "\r\n";
    }
    for (const std::string& line : decisions.KeptLines)
        out.append(line).append("\r\n");
    return out;
}

Result<LoadedDecisions> LoadDecisionsFile(const std::filesystem::path& path)
{
    // An existence check that fails with an error also counts as a missing file, which gives no
    // decisions.
    std::error_code ignored;
    if (!std::filesystem::exists(path, ignored))
        return LoadedDecisions{};
    const std::optional<std::string> bytes = io::ReadRegularFile(path);
    if (!bytes) {
        const std::string shown = settings::TextFromPath(path);
        return Error{ErrorCode::CannotOpen, shown, std::string(texts::CannotOpenFile) + " " + shown};
    }
    return ParseDecisions(*bytes);
}

Result<Done> SaveDecisionsFile(const std::filesystem::path& path, const Decisions& decisions)
{
    return io::ReplaceFileContents(path, DecisionsText(decisions));
}

// Only keys that appear in some decision are counted, which keeps the map to keys that Holds can
// ask about.
void SameDecisions::AddCandidate(std::string_view artist, std::string_view album)
{
    if (m_decisions != nullptr && !m_decisions->Of(artist, album).empty())
        ++m_candidates[SideKey(artist, album)];
}

// True when some Same decision on these keys names other keys that at least one counted candidate
// row has. With one list, a decision pairing the keys with themselves needs a second row: a count
// of 1 minus the probe's own row gives 0 and nothing holds, while a count of 2 holds.
bool SameDecisions::Holds(std::string_view artist, std::string_view album, bool sameList) const
{
    if (m_decisions == nullptr)
        return false;
    const std::string own = SideKey(artist, album);
    for (const std::size_t i : m_decisions->Of(artist, album)) {
        const Decision& d = m_decisions->List()[i];
        if (d.What != Verdict::Same)
            continue;
        // For a decision whose two sides are equal, first is true, and the other side is the
        // probe's own keys.
        const bool first = d.Artist == artist && d.Album == album;
        const std::string other = first ? SideKey(d.OtherArtist, d.OtherAlbum) : SideKey(d.Artist, d.Album);
        const auto it = m_candidates.find(other);
        const int rows = it == m_candidates.end() ? 0 : it->second;
        if (rows - (sameList && other == own ? 1 : 0) > 0)
            return true;
    }
    return false;
}

std::string SkippedDecisionLinesWarning(int count)
{
    return std::string(texts::DecisionLinesSkipped) + " " + DecimalText(count);
}

} // namespace orvantis::search
