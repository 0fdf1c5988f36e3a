#include "core/matching/Normalize.h"

#include "core/text/Cp1251.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

namespace orvantis::matching {

namespace {

// What each byte becomes: itself, or the Latin text of a Cyrillic letter (one or two bytes).
struct Latin
{
    std::array<char, 2> Text;
    std::uint8_t Length;
};

constexpr std::array<Latin, 256> MakeTransliterationTable()
{
    constexpr std::array<std::string_view, 32> lower = {
        "a", "b", "v", "g", "d", "e", "zh", "z",  "i",  "y",  "k", "l", "m", "n", "o",  "p",
        "r", "s", "t", "u", "f", "h", "c",  "ch", "sh", "ch", "'", "y", "'", "e", "yu", "ya",
    };
    constexpr std::array<std::string_view, 32> upper = {
        "A", "B", "V", "G", "D", "E", "Zh", "Z",  "I",  "Y",  "K", "L", "M", "N", "O",  "P",
        "R", "S", "T", "U", "F", "X", "C",  "Ch", "Sh", "Ch", "'", "Y", "'", "E", "Yu", "Ya",
    };
    std::array<Latin, 256> table{};
    for (std::size_t i = 0; i < 256; ++i)
        table[i] = {{static_cast<char>(static_cast<unsigned char>(i)), '\0'}, 1};
    auto set = [&table](std::size_t byte, std::string_view latin) {
        table[byte] = {{latin[0], latin.size() > 1 ? latin[1] : '\0'}, static_cast<std::uint8_t>(latin.size())};
    };
    for (std::size_t i = 0; i < 32; ++i) {
        set(0xC0 + i, upper[i]);
        set(0xE0 + i, lower[i]);
    }
    set(0xA8, "Yo"); // Ё
    set(0xB8, "yo"); // ё
    return table;
}

constexpr std::array<Latin, 256> TransliterationTable = MakeTransliterationTable();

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
    table[179] = 'i'; // і
    table[190] = 's'; // ѕ
    table[186] = 253; // є -> э
    table[241] = 'c'; // Cyrillic с -> Latin c
    return table;
}

constexpr std::array<unsigned char, 256> LookAlikeTable = MakeLookAlikeTable();

constexpr bool IsDigit(char c) noexcept
{
    return static_cast<unsigned char>(c - '0') < 10;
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
    // Every byte writes two and moves on by its length; at most two bytes come out of one.
    out.resize(2 * text.size() + 1);
    char* w = out.data();
    for (const char c : text) {
        const Latin& latin = TransliterationTable[static_cast<unsigned char>(c)];
        w[0] = latin.Text[0];
        w[1] = latin.Text[1];
        w += latin.Length;
    }
    out.resize(static_cast<std::size_t>(w - out.data()));
}

void ReplaceKsInPlace(std::string& text) noexcept
{
    std::size_t r = text.find("ks");
    if (r == std::string::npos)
        return;
    std::size_t w = r;
    while (r < text.size()) {
        if (text[r] == 'k' && r + 1 < text.size() && text[r + 1] == 's') {
            text[w++] = 'x';
            r += 2;
        } else {
            text[w++] = text[r++];
        }
    }
    text.resize(w);
}

void RemoveIgnoreWordsInPlace(std::string& text, IgnoreEntries ignoreList)
{
    if (ignoreList.empty())
        return;
    for (const std::string& entry : ignoreList) {
        // Empty: would be found everywhere and never go away. Longer than the text: cannot be in
        // it (most of a long list, for a short title).
        if (entry.empty() || entry.size() > text.size())
            continue;
        std::size_t pos = text::FindIgnoreCase(text, entry, 0);
        while (pos != std::string_view::npos) {
            text.erase(pos, entry.size());
            pos = text::FindIgnoreCase(text, entry, pos);
        }
    }
    TrimBlanksInPlace(text);
}

// Removing the entries of an indexed list from a lowered text: the entries are tried in list
// order, as by the walk below, but only those whose first bytes the text holds. Removing bytes
// never brings a byte in, but it can join two bytes into a new pair, whose later entries then
// join the walk. Entries the text does not hold are found nowhere by the walk either, so both
// give the same text.
void RemoveIndexedFromLowered(std::string& text, IgnoreEntries ignoreList)
{
    const IgnoreIndex& index = *ignoreList.Index();
    struct Cursor
    {
        const std::uint32_t* At;
        const std::uint32_t* End;
    };
    const auto later = [](const Cursor& x, const Cursor& y) { return *x.At > *y.At; };
    thread_local std::vector<std::uint32_t> seenPairs(65536, 0);
    thread_local std::uint32_t epoch = 0;
    if (++epoch == 0) {
        std::fill(seenPairs.begin(), seenPairs.end(), 0);
        epoch = 1;
    }
    std::vector<Cursor> heap;
    std::uint32_t current = 0;
    bool started = false;
    const auto add = [&](std::span<const std::uint32_t> entries) {
        // Only entries after the one being removed are still to come.
        const std::uint32_t* from = entries.data();
        if (started)
            from = std::upper_bound(entries.data(), entries.data() + entries.size(), current);
        if (from != entries.data() + entries.size()) {
            heap.push_back({from, entries.data() + entries.size()});
            std::push_heap(heap.begin(), heap.end(), later);
        }
    };
    const auto addPair = [&](unsigned char first, unsigned char second) {
        const std::size_t key = std::size_t{first} << 8 | second;
        if (seenPairs[key] != epoch) {
            seenPairs[key] = epoch;
            add(index.OfPair(first, second));
        }
    };
    const auto addPairsOfText = [&] {
        for (std::size_t k = 0; k + 1 < text.size(); ++k)
            addPair(static_cast<unsigned char>(text[k]), static_cast<unsigned char>(text[k + 1]));
    };
    std::array<bool, 256> bytes{};
    for (const char c : text)
        bytes[static_cast<unsigned char>(c)] = true;
    for (int b = 0; b < 256; ++b)
        if (bytes[static_cast<std::size_t>(b)])
            add(index.OfByte(static_cast<unsigned char>(b)));
    addPairsOfText();
    started = true;

    std::array<char, 64> lowered;
    while (!heap.empty()) {
        std::pop_heap(heap.begin(), heap.end(), later);
        Cursor& top = heap.back();
        current = *top.At;
        if (++top.At == top.End)
            heap.pop_back();
        else
            std::push_heap(heap.begin(), heap.end(), later);
        const std::string& entry = ignoreList[current];
        if (entry.empty() || entry.size() > text.size())
            continue;
        if (entry.size() > lowered.size()) {
            const std::size_t before = text.size();
            RemoveIgnoreWordsInPlace(text, std::span<const std::string>(&entry, 1));
            if (text.size() != before)
                addPairsOfText();
            continue;
        }
        for (std::size_t k = 0; k < entry.size(); ++k)
            lowered[k] = text::ToLower(entry[k]);
        const std::string_view needle(lowered.data(), entry.size());
        for (std::size_t pos = text.find(needle); pos != std::string::npos; pos = text.find(needle, pos)) {
            text.erase(pos, needle.size());
            if (pos > 0 && pos < text.size())
                addPair(static_cast<unsigned char>(text[pos - 1]), static_cast<unsigned char>(text[pos]));
        }
    }
    TrimBlanksInPlace(text);
}

// The same for a text without upper-case letters (inside the orders, after LowerCaseText): each
// entry is lowered once and found byte for byte, which finds exactly what the case-insensitive
// search finds, since every case class of the code page is one lower/upper pair.
void RemoveIgnoreWordsFromLowered(std::string& text, IgnoreEntries ignoreList)
{
    if (ignoreList.empty())
        return;
    if (ignoreList.Index() != nullptr) {
        RemoveIndexedFromLowered(text, ignoreList);
        return;
    }
    std::array<char, 64> lowered;
    for (const std::string& entry : ignoreList) {
        if (entry.empty() || entry.size() > text.size())
            continue;
        if (entry.size() > lowered.size()) {
            RemoveIgnoreWordsInPlace(text, std::span<const std::string>(&entry, 1));
            continue;
        }
        for (std::size_t k = 0; k < entry.size(); ++k)
            lowered[k] = text::ToLower(entry[k]);
        const std::string_view needle(lowered.data(), entry.size());
        for (std::size_t pos = text.find(needle); pos != std::string::npos; pos = text.find(needle, pos))
            text.erase(pos, needle.size());
    }
    TrimBlanksInPlace(text);
}

// "19" + two digits or "2" + three digits at p (four bytes readable).
bool YearAt(const char* p) noexcept
{
    return IsDigit(p[2]) && IsDigit(p[3]) && ((p[0] == '1' && p[1] == '9') || (p[0] == '2' && IsDigit(p[1])));
}

void RemoveYearsInPlace(std::string& text) noexcept
{
    const std::size_t n = text.size();
    if (n <= 4)
        return;
    // Leftmost matches first, without overlap; nothing is written before the first one.
    char* p = text.data();
    std::size_t r = 0;
    while (r + 4 <= n && !YearAt(p + r))
        ++r;
    if (r + 4 > n)
        return;
    std::size_t w = r;
    while (r < n) {
        if (r + 4 <= n && YearAt(p + r)) {
            r += 4;
            continue;
        }
        p[w++] = p[r++];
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

// A letter or digit of lowered Windows-1251 text: what a word is made of.
constexpr bool IsWordByte(char c) noexcept
{
    const auto b = static_cast<unsigned char>(c);
    return (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9') || b >= 0xC0 || b == 0xB8 || b == 0xB3 || b == 0xBA ||
           b == 0xBF || b == 0xBE;
}

// `from` replaced where it stands as a whole word (no word byte on either side).
void ReplaceWholeWordsInPlace(std::string& text, std::string_view from, std::string_view to, std::string& scratch)
{
    scratch.clear();
    std::size_t done = 0;
    bool replaced = false;
    for (std::size_t pos = text.find(from); pos != std::string::npos; pos = text.find(from, pos + 1)) {
        const std::size_t end = pos + from.size();
        if (pos < done || (pos > 0 && IsWordByte(text[pos - 1])) || (end < text.size() && IsWordByte(text[end])))
            continue;
        scratch.append(text, done, pos - done);
        scratch.append(to);
        done = end;
        replaced = true;
    }
    if (!replaced)
        return;
    scratch.append(text, done, std::string::npos);
    text.swap(scratch);
}

bool HasWordByte(std::string_view text) noexcept
{
    for (const char c : text)
        if (IsWordByte(c))
            return true;
    return false;
}

// The articles and joining words made one: wherever they occur, as always, or only where they
// stand as whole words ("Band" keeps its "and").
void UnifyJoining(std::string& text, std::string& scratch, bool wholeWords)
{
    TrimBlanksInPlace(text);
    if (text.empty())
        return;
    const auto replace = [&scratch, wholeWords](std::string& t, std::string_view from, std::string_view to) {
        if (wholeWords)
            ReplaceWholeWordsInPlace(t, from, to, scratch);
        else
            ReplaceAllInPlace(t, from, to, scratch);
    };
    if (wholeWords) {
        // A name made only of articles ("The The") keeps them: without them nothing is left to compare.
        std::string withoutArticles = text;
        replace(withoutArticles, "the", "");
        if (HasWordByte(withoutArticles))
            text.swap(withoutArticles);
    } else {
        replace(text, "the", "");
    }
    replace(text, "and", "qzzq");
    ReplaceAllInPlace(text, "&", "qzzq", scratch); // a word of its own wherever it stands
    replace(text, "vs", "qzzq");
    replace(text, "feat", "qzzq");
    replace(text, "ft", "qzzq");
    replace(text, "va", "various artists");
    replace(text, "v/a", "various artists");
    for (char& c : text) // ё -> е, one byte for one
        if (static_cast<unsigned char>(c) == 0xB8)
            c = static_cast<char>(0xE5);
}

void UnifyJoiningWordsInPlace(std::string& text, std::string& scratch)
{
    UnifyJoining(text, scratch, false);
}

void UnifyJoiningWholeWordsInPlace(std::string& text, std::string& scratch)
{
    UnifyJoining(text, scratch, true);
}

void Unify(std::string& text, std::string& scratch, bool wholeWords)
{
    if (wholeWords)
        UnifyJoiningWholeWordsInPlace(text, scratch);
    else
        UnifyJoiningWordsInPlace(text, scratch);
}

void RemovePunctuationInPlace(std::string& text) noexcept
{
    std::size_t w = 0;
    for (const char c : text) {
        text[w] = c;
        w += PunctuationSet[static_cast<unsigned char>(c)] ? 0 : 1;
    }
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

IgnoreIndex::IgnoreIndex(std::span<const std::string> entries) : m_byteStart(257, 0), m_pairStart(65537, 0)
{
    // Counting sort by key: a byte (0..255) or 256 + a pair; entries stay in list order.
    const auto keyOf = [](const std::string& e) -> std::size_t {
        const auto first = static_cast<unsigned char>(text::ToLower(e[0]));
        if (e.size() == 1)
            return first;
        return 256 + (std::size_t{first} << 8 | static_cast<unsigned char>(text::ToLower(e[1])));
    };
    std::vector<std::uint32_t> count(256 + 65536 + 1, 0);
    for (const std::string& e : entries)
        if (!e.empty())
            ++count[keyOf(e) + 1];
    for (std::size_t k = 1; k < count.size(); ++k)
        count[k] += count[k - 1];
    for (std::size_t b = 0; b <= 256; ++b)
        m_byteStart[b] = count[b];
    for (std::size_t p = 0; p <= 65536; ++p)
        m_pairStart[p] = count[256 + p];
    m_items.resize(count.back());
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (!entries[i].empty())
            m_items[count[keyOf(entries[i])]++] = static_cast<std::uint32_t>(i);
}

std::span<const std::uint32_t> IgnoreIndex::OfByte(unsigned char byte) const noexcept
{
    return {m_items.data() + m_byteStart[byte], m_byteStart[byte + 1u] - m_byteStart[byte]};
}

std::span<const std::uint32_t> IgnoreIndex::OfPair(unsigned char first, unsigned char second) const noexcept
{
    const std::size_t key = std::size_t{first} << 8 | second;
    return {m_items.data() + m_pairStart[key], m_pairStart[key + 1] - m_pairStart[key]};
}

std::unique_ptr<IgnoreIndex> IndexIgnoreList(std::span<const std::string> entries)
{
    if (entries.size() < IgnoreIndex::MinEntries || entries.size() > UINT32_MAX)
        return nullptr;
    return std::make_unique<IgnoreIndex>(entries);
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

std::string UnifyJoiningWholeWords(std::string_view text)
{
    std::string out(text);
    std::string scratch;
    UnifyJoiningWholeWordsInPlace(out, scratch);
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

std::string NormalizeArtist(std::string_view text, bool wholeWords)
{
    Buffers b(text);
    LowerCaseInPlace(b.Text);
    Unify(b.Text, b.Scratch, wholeWords);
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
        RemoveIgnoreWordsFromLowered(b.Text, ignoreList);
    Unify(b.Text, b.Scratch, switches.WholeWords);
    TransliterateAndStrip(b.Text, b.Scratch);
    MarkIfEmpty(b.Text);
    return std::move(b.Text);
}

std::string NormalizeJoined(std::string_view text, NormalizeSwitches switches, IgnoreEntries ignoreList)
{
    Buffers b(text);
    LowerCaseInPlace(b.Text);
    Unify(b.Text, b.Scratch, switches.WholeWords);
    TransliterateAndStrip(b.Text, b.Scratch);
    if (switches.Years)
        RemoveYearsInPlace(b.Text);
    if (switches.Ignore)
        RemoveIgnoreWordsFromLowered(b.Text, ignoreList);
    MarkIfEmpty(b.Text);
    return std::move(b.Text);
}

std::string NormalizeListEntry(std::string_view text, NormalizeSwitches switches, IgnoreEntries ignoreList)
{
    Buffers b(text);
    LowerCaseInPlace(b.Text);
    if (switches.Ignore)
        RemoveIgnoreWordsFromLowered(b.Text, ignoreList);
    if (switches.Years)
        RemoveYearsInPlace(b.Text);
    Unify(b.Text, b.Scratch, switches.WholeWords);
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
        RemoveIgnoreWordsFromLowered(b.Text, ignoreList);
    RemoveYearsInPlace(b.Text);
    UnifyJoiningWordsInPlace(b.Text, b.Scratch);
    RemovePunctuationInPlace(b.Text);
    FoldLookAlikeLettersInPlace(b.Text);
    MarkIfEmpty(b.Text);
    return std::move(b.Text);
}

} // namespace orvantis::matching
