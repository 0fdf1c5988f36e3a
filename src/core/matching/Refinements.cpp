/*
 * Provides the refinement checks layered on top of matching: decoding HTML-style character
 * references into Windows-1251, dropping a trailing bracketed alias from an artist, putting
 * credited names into one order, reading number words and Roman numerals in titles, and testing
 * containment or prefixes on word bounds. Title tokens are runs of letters or digits whose offsets
 * index both the title and its byte-wise lowered copy, since lowering keeps the length.
 * TitleNumbers feeds NumbersDiffer. WordStartsOf produces the bounds that ContainsOnBounds and
 * StartsWithOnBounds consult. RefinedTestNote chains the numbers check and then the word-bounds
 * check for the test page, under a parsed RefineOptions.
 */
#include "core/matching/Refinements.h"

#include "core/matching/Similarity.h"
#include "core/text/Cp1251.h"
#include "core/text/Texts.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>

namespace orvantis::matching {

using namespace text::literals;

namespace detail {

bool IsWordSeparator(char c) noexcept
{
    // The blank, the marks that punctuation removal drops, and the curly quotes, dashes and "№".
    constexpr std::string_view marks = " _-',./\\[]{}()?!#%|<>;:$\"`~+=*@\t^";
    // The cast makes bytes above 127 compare as 128..255; a plain char may be signed, and there
    // they would be negative and never match these codes.
    const auto b = static_cast<unsigned char>(c);
    return marks.find(c) != std::string_view::npos || b == 147 || b == 148 || b == 185 || b == 150 || b == 151 ||
           b == 171 || b == 187 || b == 160;
}

} // namespace detail

namespace {

bool IsDigitByte(char c) noexcept
{
    // Only ASCII digits count, so a token of digits can be read by std::from_chars.
    return c >= '0' && c <= '9';
}

// A letter of Windows-1251 text (Latin or Cyrillic, either case).
bool IsLetterByte(char c) noexcept
{
    const auto b = static_cast<unsigned char>(c);
    // In Windows-1251, 0xC0 and up covers the Cyrillic letters of both cases, and 0xA8 and 0xB8
    // are the two letters outside that block.
    return (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || b >= 0xC0 || b == 0xA8 || b == 0xB8;
}

// Lowering is byte for byte and keeps the length, so token offsets taken from the original text
// also index the lowered copy.
std::string Lowered(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        c = text::ToLower(c);
    return out;
}

// ---- character references -------------------------------------------------------------------

struct NamedReference
{
    std::string_view Name;
    char32_t Code;
};
// Names are compared exactly and case-sensitively against the body between '&' and ';'.
constexpr std::array<NamedReference, 16> NamedReferences = {{
    {"amp", U'&'},
    {"lt", U'<'},
    {"gt", U'>'},
    {"quot", U'"'},
    {"apos", U'\''},
    {"nbsp", U' '},
    {"ndash", U'\u2013'},
    {"mdash", U'\u2014'},
    {"lsquo", U'\u2018'},
    {"rsquo", U'\u2019'},
    {"ldquo", U'\u201C'},
    {"rdquo", U'\u201D'},
    {"hellip", U'\u2026'},
    {"eacute", U'\u00E9'},
    {"ouml", U'\u00F6'},
    {"uuml", U'\u00FC'},
}};

// The reference at text[pos] ('&'): its code and length; nothing when it is not one.
std::optional<std::pair<char32_t, std::size_t>> ReferenceAt(std::string_view text, std::size_t pos)
{
    // The ';' must be at most 10 bytes after the '&', otherwise there is no reference; the length
    // counts both ends, so "&amp;" gives 5.
    const std::size_t semicolon = text.find(';', pos + 1);
    if (semicolon == std::string_view::npos || semicolon - pos > 10)
        return std::nullopt;
    const std::string_view body = text.substr(pos + 1, semicolon - pos - 1);
    const std::size_t length = semicolon - pos + 1;
    // A numeric reference is "&#233;" in decimal or "&#x2014;" in hex; the "x" is skipped because
    // from_chars takes no prefix.
    if (body.size() >= 2 && body[0] == '#') {
        const bool hex = body[1] == 'x' || body[1] == 'X';
        const std::string_view digits = body.substr(hex ? 2 : 1);
        std::uint32_t code = 0;
        const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), code, hex ? 16 : 10);
        // Rejects empty digits, trailing junk such as "&#12a;", zero, and anything above 0xFFFF;
        // an overflowing value shows up as an error code from from_chars.
        if (digits.empty() || error != std::errc() || end != digits.data() + digits.size() || code == 0 ||
            code > 0xFFFF)
            return std::nullopt;
        return std::pair<char32_t, std::size_t>{static_cast<char32_t>(code), length};
    }
    for (const NamedReference& named : NamedReferences)
        if (body == named.Name)
            return std::pair<char32_t, std::size_t>{named.Code, length};
    return std::nullopt;
}

// ---- brackets and credits -------------------------------------------------------------------

std::string_view TrimmedView(std::string_view text)
{
    return text::TrimBlanks(text);
}

// Separators of a credit: whole words and marks between names.
constexpr std::array<std::string_view, 9> CreditWords = {"and", "feat", "feat.", "ft", "ft.", "vs", "vs.", "with", "x"};

// Takes an already lowered word; words with and without the dot are both listed because the
// splitter keeps the dot on the word.
bool IsCreditWord(std::string_view lowered)
{
    if (lowered == "\xE8") // "и"
        return true;
    return std::find(CreditWords.begin(), CreditWords.end(), lowered) != CreditWords.end();
}

// ---- numbers --------------------------------------------------------------------------------

struct NumberWord
{
    std::string_view Word;
    int Value;
};

constexpr std::array<NumberWord, 40> EnglishNumbers = {{
    {"one", 1},        {"two", 2},          {"three", 3},       {"four", 4},        {"five", 5},
    {"six", 6},        {"seven", 7},        {"eight", 8},       {"nine", 9},        {"ten", 10},
    {"eleven", 11},    {"twelve", 12},      {"thirteen", 13},   {"fourteen", 14},   {"fifteen", 15},
    {"sixteen", 16},   {"seventeen", 17},   {"eighteen", 18},   {"nineteen", 19},   {"twenty", 20},
    {"first", 1},      {"second", 2},       {"third", 3},       {"fourth", 4},      {"fifth", 5},
    {"sixth", 6},      {"seventh", 7},      {"eighth", 8},      {"ninth", 9},       {"tenth", 10},
    {"eleventh", 11},  {"twelfth", 12},     {"thirteenth", 13}, {"fourteenth", 14}, {"fifteenth", 15},
    {"sixteenth", 16}, {"seventeenth", 17}, {"eighteenth", 18}, {"nineteenth", 19}, {"twentieth", 20},
}};

// Russian cardinals as written, and ordinal stems that take an adjective ending.
constexpr std::array<NumberWord, 23> RussianCardinals = {{
    {"один"_w, 1},          {"одна"_w, 1},          {"одно"_w, 1},        {"два"_w, 2},          {"две"_w, 2},
    {"три"_w, 3},           {"четыре"_w, 4},        {"пять"_w, 5},        {"шесть"_w, 6},        {"семь"_w, 7},
    {"восемь"_w, 8},        {"девять"_w, 9},        {"десять"_w, 10},     {"одиннадцать"_w, 11}, {"двенадцать"_w, 12},
    {"тринадцать"_w, 13},   {"четырнадцать"_w, 14}, {"пятнадцать"_w, 15}, {"шестнадцать"_w, 16}, {"семнадцать"_w, 17},
    {"восемнадцать"_w, 18}, {"девятнадцать"_w, 19}, {"двадцать"_w, 20},
}};
// A stem matches only with one of the RussianEndings making up the rest of the word; the fourth
// stem appears in both of its spellings.
constexpr std::array<NumberWord, 11> RussianOrdinalStems = {{
    {"перв"_w, 1},
    {"втор"_w, 2},
    {"трет"_w, 3},
    {"четверт"_w, 4},
    {"четвёрт"_w, 4},
    {"пят"_w, 5},
    {"шест"_w, 6},
    {"седьм"_w, 7},
    {"восьм"_w, 8},
    {"девят"_w, 9},
    {"десят"_w, 10},
}};
constexpr std::array<std::string_view, 12> RussianEndings = {
    "ый"_w, "ой"_w, "ий"_w, "ая"_w, "яя"_w, "ое"_w, "ее"_w, "ья"_w, "ье"_w, "ьи"_w, "ые"_w, "ого"_w,
};

// Words after which a Roman numeral is read in any case, and a lone "I" too.
constexpr std::array<std::string_view, 12> VolumeWords = {
    "vol", "volume", "pt", "part", "chapter", "book", "том"_w, "часть"_w, "ч"_w, "глава"_w, "книга"_w, "выпуск"_w,
};

bool IsVolumeWord(std::string_view lowered)
{
    return std::find(VolumeWords.begin(), VolumeWords.end(), lowered) != VolumeWords.end();
}

// The value of a Roman numeral I..XX written with I, V, X; 0 when it is not one.
int RomanValue(std::string_view lowered)
{
    // The longest numeral up to XX, "xviii", has 5 letters; longer words or any letter besides i,
    // v, x give 0 without a lookup.
    if (lowered.size() > 5 || lowered.find_first_not_of("ivx") != std::string_view::npos)
        return 0;
    static constexpr std::array<std::string_view, 20> Numerals = {
        "i",  "ii",  "iii",  "iv",  "v",  "vi",  "vii",  "viii",  "ix",  "x",
        "xi", "xii", "xiii", "xiv", "xv", "xvi", "xvii", "xviii", "xix", "xx",
    };
    // Exact table lookup, so non-canonical forms such as "iiii" or "vx" give 0; "xiv" is found at
    // k = 13 and gives 14.
    for (std::size_t k = 0; k < Numerals.size(); ++k)
        if (Numerals[k] == lowered)
            return static_cast<int>(k) + 1;
    return 0;
}

// Most words of a title are no number: the first letter turns them down before any comparison.
bool SameWord(std::string_view a, std::string_view b) noexcept
{
    // Relies on a being non-empty; the size check runs first, so b[0] is then valid too.
    return a.size() == b.size() && a[0] == b[0] && a == b;
}

// The first match wins: English words, then Russian cardinals, then stems with an ending.
int WordValue(std::string_view lowered)
{
    for (const NumberWord& w : EnglishNumbers)
        if (SameWord(w.Word, lowered))
            return w.Value;
    for (const NumberWord& w : RussianCardinals)
        if (SameWord(w.Word, lowered))
            return w.Value;
    for (const NumberWord& w : RussianOrdinalStems) {
        // The word must be strictly longer than the stem, so an ending is present: "перв" plus
        // "ый" gives 1.
        if (lowered.size() <= w.Word.size() || lowered[0] != w.Word[0] || lowered.substr(0, w.Word.size()) != w.Word)
            continue;
        const std::string_view ending = lowered.substr(w.Word.size());
        if (std::find(RussianEndings.begin(), RussianEndings.end(), ending) != RussianEndings.end())
            return w.Value;
    }
    return 0;
}

// A token of a title: a run of letters or a run of digits.
struct Token
{
    std::size_t Begin = 0;
    std::size_t End = 0;
    bool Digits = false;
};

// A letter run ends at a digit and a digit run at a letter, so "vol2" gives "vol" and "2"; all
// other bytes only separate tokens.
std::vector<Token> TokensOf(std::string_view text)
{
    std::vector<Token> tokens;
    std::size_t i = 0;
    while (i < text.size()) {
        const bool digit = IsDigitByte(text[i]);
        if (!digit && !IsLetterByte(text[i])) {
            ++i;
            continue;
        }
        const std::size_t begin = i;
        while (i < text.size() && (digit ? IsDigitByte(text[i]) : IsLetterByte(text[i])))
            ++i;
        tokens.push_back({begin, i, digit});
    }
    return tokens;
}

bool IsUpperCaseRoman(std::string_view original)
{
    for (const char c : original)
        if (c != 'I' && c != 'V' && c != 'X')
            return false;
    return true;
}

// The value of token k as a number, 0 when it is none; `yearsCount` lets 1900..2099 count.
int TokenValue(std::string_view text, const std::string& lowered, const std::vector<Token>& tokens, std::size_t k,
               bool yearsCount)
{
    const Token& t = tokens[k];
    const std::string_view word(lowered.data() + t.Begin, t.End - t.Begin);
    if (t.Digits) {
        // Runs of more than 6 digits count as no number, which also keeps every parsed value
        // within int.
        if (word.size() > 6)
            return 0;
        int value = 0;
        std::from_chars(word.data(), word.data() + word.size(), value);
        // With yearsCount off, a 4-digit value in 1900..2099 is taken as a year: in "Live 1999"
        // the 1999 does not count.
        if (!yearsCount && word.size() == 4 && value >= 1900 && value <= 2099)
            return 0;
        return value;
    }
    // Only a letter token directly before this one is checked, so "vol. ii" reads as 2, since the
    // dot is not a token.
    const bool afterVolumeWord =
        k > 0 && !tokens[k - 1].Digits &&
        IsVolumeWord(std::string_view(lowered.data() + tokens[k - 1].Begin, tokens[k - 1].End - tokens[k - 1].Begin));
    if (const int roman = RomanValue(word); roman > 0) {
        const std::string_view original = text.substr(t.Begin, t.End - t.Begin);
        // "I" alone is the pronoun unless a volume word stands before it.
        if (afterVolumeWord || (IsUpperCaseRoman(original) && original != "I"))
            return roman;
        return 0;
    }
    return WordValue(word);
}

bool OnlyNumbers(const std::vector<Token>& tokens)
{
    // False when there are no tokens, so an empty title never switches years on.
    return !tokens.empty() && std::all_of(tokens.begin(), tokens.end(), [](const Token& t) { return t.Digits; });
}

std::string JoinNumbers(std::span<const int> numbers)
{
    std::string out;
    for (const int n : numbers) {
        if (!out.empty())
            out += ", ";
        out += std::to_string(n);
    }
    return out;
}

// starts must be sorted ascending for binary_search.
bool OnBound(std::span<const int> starts, int offset)
{
    return std::binary_search(starts.begin(), starts.end(), offset);
}

} // namespace

// Parses either the whole word "all" or "none", or comma-separated names matched exactly, with no
// blanks and case-sensitive; an unknown name yields nothing. Because the loop runs while start <=
// size, an empty list or a trailing comma produces an empty name and fails: "numbers," gives
// nullopt. A repeated name just sets its flag again.
std::optional<RefineOptions> ParseRefineList(std::string_view list)
{
    RefineOptions options;
    if (list == "all")
        return RefineOptions::All();
    if (list == "none")
        return options;
    std::size_t start = 0;
    while (start <= list.size()) {
        const std::size_t comma = std::min(list.find(',', start), list.size());
        const std::string_view name = list.substr(start, comma - start);
        if (name == "numbers")
            options.Numbers = true;
        else if (name == "wordbounds")
            options.WordBounds = true;
        else if (name == "wholewords")
            options.WholeWords = true;
        else if (name == "entities")
            options.Entities = true;
        else if (name == "aliases")
            options.Aliases = true;
        else if (name == "credits")
            options.Credits = true;
        else
            return std::nullopt;
        start = comma + 1;
    }
    return options;
}

std::string DecodeCharacterReferences(std::string_view text)
{
    if (text.find('&') == std::string_view::npos)
        return std::string(text);
    std::string out;
    out.reserve(text.size());
    std::size_t done = 0;
    // A single pass, so output is never scanned again: "&amp;amp;" becomes "&amp;".
    for (std::size_t pos = text.find('&'); pos != std::string_view::npos; pos = text.find('&', pos + 1)) {
        if (pos < done)
            continue;
        const auto reference = ReferenceAt(text, pos);
        if (!reference)
            continue;
        // Copies the text between the previous reference and this one, then appends the referenced
        // character converted to UTF-8 and then to Windows-1251.
        out.append(text, done, pos - done);
        std::string utf8;
        text::AppendUtf8(utf8, reference->first);
        out += text::Utf8ToCp1251(utf8);
        // A '&' with no valid reference after it, as in "AT&T", is left for the final append,
        // which keeps it as text.
        done = pos + reference->second;
    }
    out.append(text, done, std::string_view::npos);
    return out;
}

// Drops a trailing "(...)" or "[...]" when there is text both before it and inside it: "Prince
// (The Artist)" becomes "Prince". Only the trimmed outside part is returned; every path that makes
// no change returns the input untouched.
std::string WithoutBracketedAlias(std::string_view artist)
{
    const std::string_view trimmed = TrimmedView(artist);
    if (trimmed.size() < 3)
        return std::string(artist);
    const char close = trimmed.back();
    const char open = close == ')' ? '(' : close == ']' ? '[' : '\0';
    if (open == '\0')
        return std::string(artist);
    // "[ВИА] Гагарин" has its brackets in front: that is not an alias at the end.
    const std::size_t at = trimmed.rfind(open);
    // rfind takes the last opening bracket, so "A (B) (C)" gives "A (B)"; a mismatched pair such
    // as "A (B]" finds no '[' and stays as it is.
    if (at == std::string_view::npos || at == 0)
        return std::string(artist);
    const std::string_view outside = TrimmedView(trimmed.substr(0, at));
    // The span from at+1 of length size-at-2 leaves out both brackets.
    const std::string_view inside = TrimmedView(trimmed.substr(at + 1, trimmed.size() - at - 2));
    if (outside.empty() || inside.empty())
        return std::string(artist);
    return std::string(outside);
}

// Names are split at the marks and at blank-delimited credit words, sorted case-insensitively and
// joined with " & ": "Beta feat. Alpha" becomes "Alpha & Beta". A word that is itself a credit
// word is never kept inside a name, so "Brand X" yields one name and comes back unchanged.
std::string CreditsInOneOrder(std::string_view artist)
{
    // Names are the runs of words between credit words and the marks "&", "/", ",", "+", ";".
    std::vector<std::string> names;
    std::string current;
    auto flush = [&names, &current]() {
        const std::string_view name = TrimmedView(current);
        if (!name.empty())
            names.emplace_back(name);
        current.clear();
    };
    std::size_t i = 0;
    while (i < artist.size()) {
        const char c = artist[i];
        if (c == '&' || c == '/' || c == ',' || c == '+' || c == ';') {
            flush();
            ++i;
            continue;
        }
        if (c == ' ') {
            // Blanks stay inside a name; flush trims only its two ends.
            current += c;
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < artist.size() && artist[end] != ' ' && artist[end] != '&' && artist[end] != '/' &&
               artist[end] != ',' && artist[end] != '+' && artist[end] != ';')
            ++end;
        const std::string_view word = artist.substr(i, end - i);
        if (IsCreditWord(Lowered(word)))
            flush();
        else
            current += word;
        i = end;
    }
    flush();
    // With fewer than two names there is nothing to order, and the original is kept with its own
    // separators.
    if (names.size() < 2)
        return std::string(artist);
    // The stable sort keeps names that are equal when lowered in their input order, and duplicates
    // are kept.
    std::stable_sort(names.begin(), names.end(),
                     [](const std::string& a, const std::string& b) { return Lowered(a) < Lowered(b); });
    std::string out;
    for (const std::string& name : names) {
        if (!out.empty())
            out += " & ";
        out += name;
    }
    return out;
}

// Number words and Roman numerals become decimal digits, and all other bytes stay: "Part Two"
// becomes "Part 2". Digit tokens are skipped, so years never come into play here.
std::string NumbersAsDigits(std::string_view title)
{
    const std::string lowered = Lowered(title);
    const std::vector<Token> tokens = TokensOf(title);
    std::string out;
    std::size_t done = 0;
    for (std::size_t k = 0; k < tokens.size(); ++k) {
        if (tokens[k].Digits)
            continue;
        const int value = TokenValue(title, lowered, tokens, k, false);
        if (value == 0)
            continue;
        out.append(title, done, tokens[k].Begin - done);
        out += std::to_string(value);
        done = tokens[k].End;
    }
    // done stays 0 only when nothing was replaced, since each replacement ends after its token.
    if (done == 0)
        return std::string(title);
    out.append(title, done, std::string_view::npos);
    return out;
}

std::vector<int> TitleNumbers(std::string_view title)
{
    const std::string lowered = Lowered(title);
    const std::vector<Token> tokens = TokensOf(title);
    // Years count only when every token is digits: "1999" gives {1999}, while "Live in 1999, Part
    // 2" gives {2}.
    const bool yearsCount = OnlyNumbers(tokens);
    std::vector<int> numbers;
    for (std::size_t k = 0; k < tokens.size(); ++k)
        if (const int value = TokenValue(title, lowered, tokens, k, yearsCount); value > 0)
            numbers.push_back(value);
    // Sorted and deduplicated, so the result works as a set: "2, Part II" gives {2}.
    std::sort(numbers.begin(), numbers.end());
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
    return numbers;
}

// Titles differ only when both carry numbers and the sets are unequal: "Vol 1" against "Vol 2"
// sets why to "1 <> 2", and "Part 2" against "Part II" does not differ.
bool NumbersDiffer(std::string_view titleA, std::string_view titleB, std::string* why)
{
    const std::vector<int> a = TitleNumbers(titleA);
    if (a.empty())
        return false;
    return NumberSetsDiffer(a, TitleNumbers(titleB), why);
}

bool NumberSetsDiffer(std::span<const int> a, std::span<const int> b, std::string* why)
{
    // std::equal on sorted, unique spans tests set equality; an empty side means nothing to
    // compare.
    if (a.empty() || b.empty() || std::equal(a.begin(), a.end(), b.begin(), b.end()))
        return false;
    if (why != nullptr)
        *why = JoinNumbers(a) + " <> " + JoinNumbers(b);
    return true;
}

bool ContainedOnWordBounds(std::string_view outer, BoundsView outerStarts, std::string_view inner,
                           BoundsView innerStarts)
{
    // Without known word starts for outer, a plain substring test decides.
    if (!outerStarts.Known)
        return outer.find(inner) != std::string_view::npos;
    const bool anyEnd = innerStarts.Known && innerStarts.EndsAbbreviated;
    const int length = static_cast<int>(inner.size());
    // Each occurrence is tried, overlapping ones included, because pos advances by one. An
    // occurrence must begin on a word start of outer, and it must also end on one unless inner's
    // last word is abbreviated.
    for (std::size_t pos = outer.find(inner); pos != std::string_view::npos; pos = outer.find(inner, pos + 1)) {
        const int at = static_cast<int>(pos);
        if (OnBound(outerStarts.Starts, at) && (anyEnd || OnBound(outerStarts.Starts, at + length)))
            return true;
    }
    return false;
}

bool PrefixOnWordBounds(std::string_view outer, BoundsView outerStarts, std::string_view inner, BoundsView innerStarts)
{
    // Outer must start with inner, and only the end of the prefix is checked against outer's word
    // starts.
    if (outer.substr(0, inner.size()) != inner)
        return false;
    return !outerStarts.Known || (innerStarts.Known && innerStarts.EndsAbbreviated) ||
           OnBound(outerStarts.Starts, static_cast<int>(inner.size()));
}

bool ContainsOnBounds(std::string_view a, BoundsView as, std::string_view b, BoundsView bs)
{
    if (!ContainsEntry(a, b))
        return false;
    // The shorter form is looked for inside the longer one; at equal length, b is looked for
    // inside a.
    return b.size() > a.size() ? ContainedOnWordBounds(b, bs, a, as) : ContainedOnWordBounds(a, as, b, bs);
}

bool StartsWithOnBounds(std::string_view a, BoundsView as, std::string_view b, BoundsView bs)
{
    if (!StartsWithEntry(a, b))
        return false;
    return b.size() > a.size() ? PrefixOnWordBounds(b, bs, a, as) : PrefixOnWordBounds(a, as, b, bs);
}

std::string RefinedTestNote(std::string_view a, std::string_view b, std::string_view formA, std::string_view formB,
                            bool contained, const RefineOptions& refine, bool ignore, IgnoreEntries ignoreList)
{
    std::string why;
    // The numbers check comes first, and its note wins over the word-bounds note.
    if (refine.Numbers && NumbersDiffer(a, b, &why))
        return std::string(texts::RefinedNumbersDiffer) + why;
    // Word bounds are checked only for a pair already found contained, and words are formed with
    // the test page's normalization, so the starts line up with formA and formB.
    if (refine.WordBounds && contained) {
        const auto form = [ignore, ignoreList](std::string_view w) {
            return NormalizeTestValue(w, ignore, ignoreList);
        };
        const WordStarts as = WordStartsOf(a, formA, form);
        const WordStarts bs = WordStartsOf(b, formB, form);
        if (!ContainsOnBounds(formA, as, formB, bs))
            return std::string(texts::RefinedNotOnWordBounds);
    }
    // An empty note means no refinement rejected the pair.
    return {};
}

} // namespace orvantis::matching
