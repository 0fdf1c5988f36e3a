#pragma once

// Refinements of the matching, each behind its own switch: decisions on top of the defined keys
// and measures that real lists typed by different people need. Off, nothing changes. On, the
// text steps (entities, aliases, credits, number spellings, whole-word replacements) shape the
// keys before the defined orders run, and the pair decisions only ever reject a pair the measures
// accepted: both engines call the same functions, and every bound of the fast engine stays sound.
// All functions are pure and thread-safe; texts are Windows-1251.

#include "core/matching/Normalize.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace orvantis::matching {

struct RefineOptions
{
    bool Numbers = false;    // titles that differ in a number differ; number spellings agree
    bool WordBounds = false; // containment and starts-with only on word bounds
    bool WholeWords = false; // joining-word and article replacements on whole words only
    bool Entities = false;   // HTML character references decoded
    bool Aliases = false;    // an artist cell's bracketed alias left out
    bool Credits = false;    // the names of a credit compared in one order

    bool Any() const noexcept { return Numbers || WordBounds || WholeWords || Entities || Aliases || Credits; }
    static RefineOptions All() noexcept { return {true, true, true, true, true, true}; }
    friend bool operator==(const RefineOptions&, const RefineOptions&) = default;
};

// The families by name as the command line takes them: "numbers", "wordbounds", "wholewords",
// "entities", "aliases", "credits"; also "all" and "none". Nothing for an unknown name.
std::optional<RefineOptions> ParseRefineList(std::string_view commaSeparated);

// "&amp;", "&#8734;", "&#x41;" ... as the characters they stand for (those Windows-1251 lacks
// folded or '?'); a text without a well-formed reference comes back unchanged.
std::string DecodeCharacterReferences(std::string_view text);

// "Кино [Kino]", "DDT (ДДТ)": the part before a closing bracketed part; the text itself when it
// has none or nothing stands before it.
std::string WithoutBracketedAlias(std::string_view artist);

// "B / A", "A feat. B", "A, B", "A & B": the names in alphabetical order joined by " & "; a
// text of one name comes back unchanged.
std::string CreditsInOneOrder(std::string_view artist);

// Number words and Roman numerals that the title reads as numbers, written as digits ("Part Two"
// and "Pt. II" both "Part 2"); the rest unchanged.
std::string NumbersAsDigits(std::string_view title);

// The numbers a title carries, sorted, each once: digits, Roman numerals (upper-case, or after a
// volume/part word), number words and ordinals in English and Russian. A year (1900..2099) counts
// only in a title made of numbers alone ("1999"), so that "Live 1975" and a remaster's year do
// not decide.
std::vector<int> TitleNumbers(std::string_view title);

// Both titles carry numbers and they differ; `why` then gets "2 <> 3".
bool NumbersDiffer(std::string_view titleA, std::string_view titleB, std::string* why = nullptr);
// The same on numbers read beforehand (TitleNumbers of each title).
bool NumberSetsDiffer(std::span<const int> a, std::span<const int> b, std::string* why = nullptr);

// Offsets in a key where a word of the cell began, and the key's length (its last bound); nothing
// when they cannot be told (then word bounds never reject). A cell whose last word ends in a full
// stop ("Exile on Main St.") ends abbreviated: found inside another key, it may end inside a word.
struct KeyBounds
{
    std::vector<int> Starts;
    bool EndsAbbreviated = false;
};
using WordStarts = std::optional<KeyBounds>;

// Bounds as the checks read them: those of a WordStarts, or kept elsewhere (a list that stores
// every row's bounds in one array). Unknown bounds never reject.
struct BoundsView
{
    std::span<const int> Starts;
    bool Known = false;
    bool EndsAbbreviated = false;
};
inline BoundsView ViewOf(const WordStarts& starts) noexcept
{
    return starts ? BoundsView{starts->Starts, true, starts->EndsAbbreviated} : BoundsView{};
}

// The bounds of one key: each blank- or punctuation-separated word of `text` through `normalize`
// on its own; known only when the pieces make up `key` exactly.
template <typename Normalize>
WordStarts WordStartsOf(std::string_view text, std::string_view key, const Normalize& normalize);

// `inner` occurs in `outer` at a place that begins and ends on word bounds of `outer` (a text
// without known bounds: any place; an abbreviated inner text may end anywhere).
bool ContainedOnWordBounds(std::string_view outer, BoundsView outerStarts, std::string_view inner,
                           BoundsView innerStarts);
// `outer` begins with `inner` and `inner` ends on a word bound of `outer`.
bool PrefixOnWordBounds(std::string_view outer, BoundsView outerStarts, std::string_view inner, BoundsView innerStarts);

// The refined form of ContainsEntry / StartsWithEntry: the measure, then the word bounds of the
// longer text (a when equal).
bool ContainsOnBounds(std::string_view a, BoundsView as, std::string_view b, BoundsView bs);
bool StartsWithOnBounds(std::string_view a, BoundsView as, std::string_view b, BoundsView bs);
inline bool ContainsOnBounds(std::string_view a, const WordStarts& as, std::string_view b, const WordStarts& bs)
{
    return ContainsOnBounds(a, ViewOf(as), b, ViewOf(bs));
}
inline bool StartsWithOnBounds(std::string_view a, const WordStarts& as, std::string_view b, const WordStarts& bs)
{
    return StartsWithOnBounds(a, ViewOf(as), b, ViewOf(bs));
}

// The test page's refined verdict on two values, worded ("разные номера: 2 <> 3"); empty when the
// refinements do not turn down what the measures say. `contained` is the measures' containment
// result on the test forms `formA` and `formB` of the values `a` and `b`.
std::string RefinedTestNote(std::string_view a, std::string_view b, std::string_view formA, std::string_view formB,
                            bool contained, const RefineOptions& refine, bool ignore, IgnoreEntries ignoreList);

// ---------------------------------------------------------------------------------------------

namespace detail {
bool IsWordSeparator(char c) noexcept;
}

template <typename Normalize>
WordStarts WordStartsOf(std::string_view text, std::string_view key, const Normalize& normalize)
{
    KeyBounds bounds;
    std::string joined;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && detail::IsWordSeparator(text[i]))
            ++i;
        const std::size_t begin = i;
        // "&" is a word of its own: it becomes a joining word.
        if (text[i] == '&')
            ++i;
        else
            while (i < text.size() && !detail::IsWordSeparator(text[i]) && text[i] != '&')
                ++i;
        if (i == begin)
            break;
        std::string piece = normalize(text.substr(begin, i - begin));
        if (piece.empty() || piece == "#")
            continue;
        bounds.Starts.push_back(static_cast<int>(joined.size()));
        bounds.EndsAbbreviated = i < text.size() && text[i] == '.';
        joined += piece;
    }
    if (joined != key)
        return std::nullopt;
    bounds.Starts.push_back(static_cast<int>(joined.size()));
    return bounds;
}

} // namespace orvantis::matching
