/*
 * Implements the Windows-1251 helpers. Case-insensitive operations go through the ToUpper/ToLower
 * byte tables. Decoding maps each byte through ToUnicode, so every byte yields exactly one
 * character. Encoding from UTF-8 or UTF-16 first validates the input, then sends each code point
 * through AppendEncoded. AppendEncoded tries an exact byte from the compile-time reverse table,
 * then drops a combining mark, then uses the FoldForCp1251 spelling, and finally falls back to
 * '?'.
 */
#include "core/text/Cp1251.h"

#include "core/text/LatinFolding.h"

#include <algorithm>

namespace orvantis::text {

namespace {

// Reverse table for code points below 0x2200 (every character of the code page lies there).
constexpr std::size_t ReverseSize = 0x2200;

// Inverse of HighHalf, indexed by code point; int16_t holds both bytes 0..255 and the -1 "no byte"
// marker.
struct ReverseTable
{
    std::array<std::int16_t, ReverseSize> Bytes{};
    constexpr ReverseTable()
    {
        for (auto& b : Bytes)
            b = -1;
        for (std::size_t i = 0; i < 0x80; ++i)
            Bytes[i] = static_cast<std::int16_t>(i);
        // Every HighHalf entry is below ReverseSize, and U+0098 maps back to byte 0x98, so each of
        // the 256 bytes has its own reverse entry.
        for (std::size_t i = 0; i < detail::HighHalf.size(); ++i)
            Bytes[detail::HighHalf[i]] = static_cast<std::int16_t>(0x80 + i);
    }
};

constexpr ReverseTable Reverse{};

// The character in the code page, else its folded form, else '?'.
void AppendEncoded(std::string& out, char32_t cp)
{
    // The exact byte is tried first, so a character the code page holds is never replaced by its
    // folded spelling.
    if (const int byte = FromUnicode(cp); byte >= 0) {
        out.push_back(static_cast<char>(static_cast<unsigned char>(byte)));
        return;
    }
    // Marks are dropped silently: "e" followed by U+0301 encodes as plain "e" rather than "e?".
    if (IsCombiningMark(cp))
        return;
    const std::string_view folded = FoldForCp1251(cp);
    if (folded.empty())
        out.push_back('?');
    else
        out.append(folded);
}

} // namespace

int FromUnicode(char32_t codePoint) noexcept
{
    // Code points at or above 0x2200 return -1 without touching the table.
    return codePoint < ReverseSize ? Reverse.Bytes[codePoint] : -1;
}

std::string LowerCase(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        c = ToLower(c);
    return out;
}

std::string UpperCase(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        c = ToUpper(c);
    return out;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) noexcept
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (ToUpper(a[i]) != ToUpper(b[i]))
            return false;
    return true;
}

int CompareIgnoreCase(std::string_view a, std::string_view b) noexcept
{
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        // Bytes are compared as unsigned so that Cyrillic bytes (0x80 and above) order after ASCII
        // instead of being negative.
        const auto x = static_cast<unsigned char>(ToUpper(a[i]));
        const auto y = static_cast<unsigned char>(ToUpper(b[i]));
        if (x != y)
            return x < y ? -1 : 1;
    }
    // With an equal shared prefix, the shorter text orders first: "ab" against "ABC" gives -1.
    if (a.size() == b.size())
        return 0;
    return a.size() < b.size() ? -1 : 1;
}

std::size_t FindIgnoreCase(std::string_view haystack, std::string_view needle, std::size_t from) noexcept
{
    // from equal to the haystack size is accepted, so an empty needle is still found at the very
    // end.
    if (from > haystack.size())
        return std::string_view::npos;
    if (needle.empty())
        return from;
    if (needle.size() > haystack.size())
        return std::string_view::npos;
    const char first = ToUpper(needle[0]);
    // Last possible start index: a haystack of 5 and a needle of 2 give 3, so the inner loop never
    // reads past the end.
    const std::size_t last = haystack.size() - needle.size();
    for (std::size_t i = from; i <= last; ++i) {
        if (ToUpper(haystack[i]) != first)
            continue;
        std::size_t k = 1;
        while (k < needle.size() && ToUpper(haystack[i + k]) == ToUpper(needle[k]))
            ++k;
        if (k == needle.size())
            return i;
    }
    return std::string_view::npos;
}

bool StartsWithIgnoreCase(std::string_view text, std::string_view prefix) noexcept
{
    return text.size() >= prefix.size() && EqualsIgnoreCase(text.substr(0, prefix.size()), prefix);
}

std::string_view TrimBlanks(std::string_view text) noexcept
{
    std::size_t begin = 0;
    std::size_t end = text.size();
    // Only byte 32 counts as a blank; tabs and the no-break byte 0xA0 stay.
    while (begin < end && text[begin] == ' ')
        ++begin;
    while (end > begin && text[end - 1] == ' ')
        --end;
    return text.substr(begin, end - begin);
}

void AppendUtf8(std::string& out, char32_t cp)
{
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

std::string Cp1251ToUtf8(std::string_view text)
{
    std::string out;
    // Bytes of 0x80 and above become two or three UTF-8 bytes, so the output is reserved at one
    // and a half times the input length.
    out.reserve(text.size() + text.size() / 2);
    for (const char c : text)
        AppendUtf8(out, ToUnicode(c));
    return out;
}

std::string Utf8ToCp1251(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        if (lead < 0x80) {
            out.push_back(static_cast<char>(lead));
            ++i;
            continue;
        }
        std::size_t extra = 0;
        char32_t cp = 0;
        char32_t minimum = 0;
        if ((lead & 0xE0) == 0xC0) {
            extra = 1;
            cp = lead & 0x1Fu;
            minimum = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            extra = 2;
            cp = lead & 0x0Fu;
            minimum = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            extra = 3;
            cp = lead & 0x07u;
            minimum = 0x10000;
        } else {
            out.push_back('?'); // stray continuation byte or invalid lead
            ++i;
            continue;
        }
        std::size_t k = 1;
        // Stops at the end of the text or at the first byte that is not a continuation byte,
        // leaving k one past the last consumed byte.
        while (k <= extra && i + k < text.size() && (static_cast<unsigned char>(text[i + k]) & 0xC0) == 0x80) {
            cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3Fu);
            ++k;
        }
        // Too few continuation bytes, an overlong form (C0 80 decodes to 0, below 0x80), a value
        // beyond U+10FFFF or a surrogate each produce a single '?'.
        if (k <= extra || cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            out.push_back('?'); // truncated, overlong or otherwise malformed sequence
            // The byte that broke the sequence is not skipped; it is read again as the next lead
            // byte.
            i += k;
            continue;
        }
        AppendEncoded(out, cp);
        i += k;
    }
    return out;
}

std::string Utf16ToCp1251(std::u16string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i];
        // Only a high surrogate directly followed by a low one is consumed as a pair; a lone
        // surrogate unit goes to AppendEncoded on its own.
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            ++i; // a character outside the BMP: never in the code page
            out.push_back('?');
            continue;
        }
        AppendEncoded(out, unit);
    }
    return out;
}

std::u16string Cp1251ToUtf16(std::string_view text)
{
    std::u16string out;
    out.reserve(text.size());
    for (const char c : text)
        out.push_back(static_cast<char16_t>(ToUnicode(c)));
    return out;
}

} // namespace orvantis::text
