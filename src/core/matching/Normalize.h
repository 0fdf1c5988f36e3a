#pragma once

// Turning a cell value (Windows-1251 bytes) into its comparison form: the single steps and the
// five orders in which the system applies them. Every replacement works on substrings, left to
// right, without overlap. A comparison form is never empty: nothing becomes EmptyMark ("#").
// All functions are pure (the ignore list is passed in) and thread-safe; texts of any length.

#include <span>
#include <string>
#include <string_view>

namespace orvantis::matching {

inline constexpr std::string_view EmptyMark = "#";

// Entries of the ignore list, already in list order (longest first). Empty entries are skipped.
using IgnoreEntries = std::span<const std::string>;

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
