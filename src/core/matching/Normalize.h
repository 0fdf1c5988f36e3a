#pragma once

// Turning a cell value (Windows-1251 bytes) into its comparison form: the single steps and the
// five orders in which the system applies them. Every replacement works on substrings, left to
// right, without overlap. A comparison form is never empty: nothing becomes EmptyMark ("#").
// All functions are pure (the ignore list is passed in) and thread-safe; texts of any length.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace orvantis::matching {

inline constexpr std::string_view EmptyMark = "#";

// Where the entries of a long ignore list can occur: by their first byte or first two bytes
// (lowered), the entries in list order. A text is only tried against the entries whose first bytes
// it holds, so a run does not pay for every entry on every cell.
class IgnoreIndex
{
  public:
    explicit IgnoreIndex(std::span<const std::string> entries);

    // Entries (ascending) of one byte, and of two or more starting with the pair.
    std::span<const std::uint32_t> OfByte(unsigned char byte) const noexcept;
    std::span<const std::uint32_t> OfPair(unsigned char first, unsigned char second) const noexcept;

    // Lists this long get an index; shorter ones are cheaper to walk.
    static constexpr std::size_t MinEntries = 256;

  private:
    std::vector<std::uint32_t> m_byteStart; // 257
    std::vector<std::uint32_t> m_pairStart; // 65537
    std::vector<std::uint32_t> m_items;     // the byte lists, then the pair lists
};

// Entries of the ignore list, already in list order (longest first). Empty entries are skipped.
// A view like a span of the list, with the list's index when one was built for it.
class IgnoreEntries
{
  public:
    IgnoreEntries() = default;
    IgnoreEntries(std::span<const std::string> entries, const IgnoreIndex* index = nullptr) noexcept
        : m_entries(entries), m_index(index)
    {}
    IgnoreEntries(const std::vector<std::string>& entries) noexcept : m_entries(entries) {}

    auto begin() const noexcept { return m_entries.begin(); }
    auto end() const noexcept { return m_entries.end(); }
    bool empty() const noexcept { return m_entries.empty(); }
    std::size_t size() const noexcept { return m_entries.size(); }
    const std::string& operator[](std::size_t i) const noexcept { return m_entries[i]; }
    const IgnoreIndex* Index() const noexcept { return m_index; }

  private:
    std::span<const std::string> m_entries;
    const IgnoreIndex* m_index = nullptr;
};

// An index for the list when it is long enough to pay off (null otherwise). The list must outlive it.
std::unique_ptr<IgnoreIndex> IndexIgnoreList(std::span<const std::string> entries);

std::string LowerCaseText(std::string_view text);
std::string TransliterateCyrillic(std::string_view text);
std::string ReplaceKsWithX(std::string_view text);
std::string RemoveIgnoreWords(std::string_view text, IgnoreEntries ignoreList);
std::string RemoveYears(std::string_view text);
std::string UnifyJoiningWords(std::string_view text);
// The same replacements on whole words only: "band" keeps its "and", "the the" keeps its words.
std::string UnifyJoiningWholeWords(std::string_view text);
std::string RemovePunctuation(std::string_view text);
std::string FoldLookAlikeLetters(std::string_view text);
// "#" + decimal code of every byte, concatenated ("ab" -> "#97#98").
std::string CharCodeString(std::string_view text);

// The switchable steps of an order: [Y] RemoveYears, [I] RemoveIgnoreWords.
struct NormalizeSwitches
{
    bool Years = false;
    bool Ignore = false;
    // The joining-word and article replacements only on whole words (a refinement; off in the
    // defined orders).
    bool WholeWords = false;
};

std::string NormalizeArtist(std::string_view text, bool wholeWords = false);
std::string NormalizeAlbum(std::string_view text, NormalizeSwitches switches, IgnoreEntries ignoreList);
std::string NormalizeJoined(std::string_view text, NormalizeSwitches switches, IgnoreEntries ignoreList);
std::string NormalizeListEntry(std::string_view text, NormalizeSwitches switches, IgnoreEntries ignoreList);
// The test page's order; its year step always runs, the ignore step when `ignore` is set.
std::string NormalizeTestValue(std::string_view text, bool ignore, IgnoreEntries ignoreList);

} // namespace orvantis::matching
