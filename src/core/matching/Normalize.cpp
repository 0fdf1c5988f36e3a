#include "core/matching/Normalize.h"

#include "core/text/Cp1251.h"

#include <array>
#include <cstddef>

namespace orvantis::matching {

namespace {

// Latin text of each Cyrillic letter; an empty entry leaves the byte as it is.
constexpr std::array<std::string_view, 256> MakeTransliterationTable()
{
    constexpr std::array<std::string_view, 32> lower = {
        "a", "b", "v", "g", "d", "e", "zh", "z", "i",  "y", "k", "l",  "m",  "n",  "o",  "p",
        "r", "s", "t", "u", "f", "h", "c",  "ch", "sh", "ch", "'", "y", "'", "e", "yu", "ya",
    };
    constexpr std::array<std::string_view, 32> upper = {
        "A", "B", "V", "G", "D", "E", "Zh", "Z", "I",  "Y", "K", "L",  "M",  "N",  "O",  "P",
        "R", "S", "T", "U", "F", "X", "C",  "Ch", "Sh", "Ch", "'", "Y", "'", "E", "Yu", "Ya",
    };
    std::array<std::string_view, 256> table{};
    for (std::size_t i = 0; i < 32; ++i) {
        table[0xC0 + i] = upper[i];
        table[0xE0 + i] = lower[i];
    }
    table[0xA8] = "Yo"; // Ё
    table[0xB8] = "yo"; // ё
    return table;
}

constexpr std::array<std::string_view, 256> TransliterationTable = MakeTransliterationTable();

constexpr std::array<bool, 256> MakePunctuationSet()
{
    // The 37 characters: blank, tab, ASCII marks, the curly double quotes (147, 148) and № (185).
    constexpr std::string_view ascii = " _-',./\\[]{}()&?!#%|<>;:$\"`~+=*@\t^";
    std::array<bool, 256> set{};
    for (const char c : ascii)
        set[static_cast<unsigned char>(c)] = true;
    set[147] = true;
    set[148] = true;
    set[185] = true;
    return set;
}

constexpr std::array<bool, 256> PunctuationSet = MakePunctuationSet();

constexpr std::array<unsigned char, 256> MakeLookAlikeTable()
{
    std::array<unsigned char, 256> table{};
    for (std::size_t i = 0; i < 256; ++i)
        table[i] = static_cast<unsigned char>(i);
    table[179] = 'i';  // і
    table[190] = 's';  // ѕ
    table[186] = 253;  // є -> э
    table[241] = 'c';  // Cyrillic с -> Latin c
    return table;
}

constexpr std::array<unsigned char, 256> LookAlikeTable = MakeLookAlikeTable();

constexpr bool IsDigit(char c) noexcept
{
    return c >= '0' && c <= '9';
}

void TrimBlanksInPlace(std::string& text)
{
    const std::string_view trimmed = text::TrimBlanks(text);
    if (trimmed.size() == text.size())
        return;
    const auto begin = static_cast<std::size_t>(trimmed.data() - text.data());
    text.erase(begin + trimmed.size());
    text.erase(0, begin);
}

void MarkIfEmpty(std::string& text)
{
    if (text.empty())
        text = std::string(EmptyMark);
}

} // namespace

namespace {

void LowerCaseInPlace(std::string& text) noexcept
{
    for (char& c : text)
        c = text::ToLower(c);
}

void TransliterateInto(std::string_view text, std::string& out)
{
    out.clear();
    for (const char c : text) {
        const std::string_view latin = TransliterationTable[static_cast<unsigned char>(c)];
        if (latin.empty())
            out.push_back(c);
        else
            out.append(latin);
    }
}

void ReplaceKsInPlace(std::string& text) noexcept
{
    std::size_t w = 0;
    for (std::size_t r = 0; r < text.size(); ++r) {
        if (text[r] == 'k' && r + 1 < text.size() && text[r + 1] == 's') {
            text[w++] = 'x';
            ++r;
        } else {
            text[w++] = text[r];
        }
    }
    text.resize(w);
}

void RemoveIgnoreWordsInPlace(std::string& text, IgnoreEntries ignoreList)
{
    if (ignoreList.empty())
        return;
    for (const std::string& entry : ignoreList) {
        if (entry.empty()) // would be found everywhere and never go away
            continue;
        std::size_t pos = text::FindIgnoreCase(text, entry, 0);
        while (pos != std::string_view::npos) {
            text.erase(pos, entry.size());
            pos = text::FindIgnoreCase(text, entry, pos);
        }
    }
    TrimBlanksInPlace(text);
}

void RemoveYearsInPlace(std::string& text) noexcept
{
    if (text.size() <= 4)
        return;
    // "19" + two digits or "2" + three digits, leftmost first, without overlap.
    std::size_t w = 0;
    std::size_t r = 0;
    const std::size_t n = text.size();
    while (r < n) {
        if (r + 4 <= n && IsDigit(text[r + 2]) && IsDigit(text[r + 3]) &&
            ((text[r] == '1' && text[r + 1] == '9') || (text[r] == '2' && IsDigit(text[r + 1])))) {
            r += 4;
            continue;
        }
        text[w++] = text[r++];
    }
    text.resize(w);
}

void ReplaceAllInPlace(std::string& text, std::string_view from, std::string_view to, std::string& scratch)
{
    std::size_t pos = text.find(from);
    if (pos == std::string::npos)
        return;
    scratch.clear();
    std::size_t done = 0;
    while (pos != std::string::npos) {
        scratch.append(text, done, pos - done);
        scratch.append(to);
        done = pos + from.size();
        pos = text.find(from, done);
    }
    scratch.append(text, done, std::string::npos);
    text.swap(scratch);
}

void UnifyJoiningWordsInPlace(std::string& text, std::string& scratch)
{
    TrimBlanksInPlace(text);
    if (text.empty())
        return;
    ReplaceAllInPlace(text, "the", "", scratch);
    ReplaceAllInPlace(text, "and", "qzzq", scratch);
    ReplaceAllInPlace(text, "&", "qzzq", scratch);
    ReplaceAllInPlace(text, "vs", "qzzq", scratch);
    ReplaceAllInPlace(text, "feat", "qzzq", scratch);
    ReplaceAllInPlace(text, "ft", "qzzq", scratch);
    ReplaceAllInPlace(text, "va", "various artists", scratch);
    ReplaceAllInPlace(text, "v/a", "various artists", scratch);
    for (char& c : text) // ё -> е, one byte for one
        if (static_cast<unsigned char>(c) == 0xB8)
            c = static_cast<char>(0xE5);
}

void RemovePunctuationInPlace(std::string& text) noexcept
{
    std::size_t w = 0;
    for (const char c : text)
        if (!PunctuationSet[static_cast<unsigned char>(c)])
            text[w++] = c;
    text.resize(w);
}

void FoldLookAlikeLettersInPlace(std::string& text) noexcept
{
    for (char& c : text)
        c = static_cast<char>(LookAlikeTable[static_cast<unsigned char>(c)]);
}

} // namespace

std::string LowerCaseText(std::string_view text)
{
    std::string out(text);
    LowerCaseInPlace(out);
    return out;
}

std::string TransliterateCyrillic(std::string_view text)
{
    std::string out;
    out.reserve(text.size() + text.size() / 2);
    TransliterateInto(text, out);
    return out;
}

std::string ReplaceKsWithX(std::string_view text)
{
    std::string out(text);
    ReplaceKsInPlace(out);
    return out;
}

std::string RemoveIgnoreWords(std::string_view text, IgnoreEntries ignoreList)
{
    std::string out(text);
    RemoveIgnoreWordsInPlace(out, ignoreList);
    return out;
}

std::string RemoveYears(std::string_view text)
{
    std::string out(text);
    RemoveYearsInPlace(out);
    return out;
}

std::string UnifyJoiningWords(std::string_view text)
{
    std::string out(text);
    std::string scratch;
    UnifyJoiningWordsInPlace(out, scratch);
    return out;
}

std::string RemovePunctuation(std::string_view text)
{
    std::string out(text);
    RemovePunctuationInPlace(out);
    return out;
}

std::string FoldLookAlikeLetters(std::string_view text)
{
    std::string out(text);
    FoldLookAlikeLettersInPlace(out);
    return out;
}

std::string CharCodeString(std::string_view text)
{
    std::string out;
    out.reserve(text.size() * 4);
    for (const char c : text) {
        out.push_back('#');
        out.append(std::to_string(static_cast<unsigned char>(c)));
    }
    return out;
}

namespace {

// The shared tail of the search orders: transliteration, "ks", punctuation, look-alikes.
// `text` holds the input; the result is left in `text`.
void TransliterateAndStrip(std::string& text, std::string& scratch)
{
    TransliterateInto(text, scratch);
    text.swap(scratch);
    ReplaceKsInPlace(text);
    RemovePunctuationInPlace(text);
    FoldLookAlikeLettersInPlace(text);
}

struct Buffers
{
    std::string Text;
    std::string Scratch;

    explicit Buffers(std::string_view input) : Text(input)
    {
        // Transliteration at most doubles a text; joining words grow it a little more.
        Scratch.reserve(2 * input.size() + 16);
    }
};

} // namespace

std::string NormalizeArtist(std::string_view text)
{
    Buffers b(text);
    LowerCaseInPlace(b.Text);
    UnifyJoiningWordsInPlace(b.Text, b.Scratch);
    TransliterateAndStrip(b.Text, b.Scratch);
    MarkIfEmpty(b.Text);
    return std::move(b.Text);
}

std::string NormalizeAlbum(std::string_view text, NormalizeSwitches switches, IgnoreEntries ignoreList)
{
    Buffers b(text);
    LowerCaseInPlace(b.Text);
    if (switches.Years)
        RemoveYearsInPlace(b.Text);
    if (switches.Ignore)
        RemoveIgnoreWordsInPlace(b.Text, ignoreList);
    UnifyJoiningWordsInPlace(b.Text, b.Scratch);
    TransliterateAndStrip(b.Text, b.Scratch);
    MarkIfEmpty(b.Text);
    return std::move(b.Text);
}

std::string NormalizeJoined(std::string_view text, NormalizeSwitches switches, IgnoreEntries ignoreList)
{
    Buffers b(text);
    LowerCaseInPlace(b.Text);
    UnifyJoiningWordsInPlace(b.Text, b.Scratch);
    TransliterateAndStrip(b.Text, b.Scratch);
    if (switches.Years)
        RemoveYearsInPlace(b.Text);
    if (switches.Ignore)
        RemoveIgnoreWordsInPlace(b.Text, ignoreList);
    MarkIfEmpty(b.Text);
    return std::move(b.Text);
}

std::string NormalizeListEntry(std::string_view text, NormalizeSwitches switches, IgnoreEntries ignoreList)
{
    Buffers b(text);
    LowerCaseInPlace(b.Text);
    if (switches.Ignore)
        RemoveIgnoreWordsInPlace(b.Text, ignoreList);
    if (switches.Years)
        RemoveYearsInPlace(b.Text);
    UnifyJoiningWordsInPlace(b.Text, b.Scratch);
    TransliterateAndStrip(b.Text, b.Scratch);
    MarkIfEmpty(b.Text);
    return std::move(b.Text);
}

std::string NormalizeTestValue(std::string_view text, bool ignore, IgnoreEntries ignoreList)
{
    Buffers b(text);
    LowerCaseInPlace(b.Text);
    TransliterateInto(b.Text, b.Scratch);
    b.Text.swap(b.Scratch);
    ReplaceKsInPlace(b.Text);
    if (ignore)
        RemoveIgnoreWordsInPlace(b.Text, ignoreList);
    RemoveYearsInPlace(b.Text);
    UnifyJoiningWordsInPlace(b.Text, b.Scratch);
    RemovePunctuationInPlace(b.Text);
    FoldLookAlikeLettersInPlace(b.Text);
    MarkIfEmpty(b.Text);
    return std::move(b.Text);
}

} // namespace orvantis::matching
