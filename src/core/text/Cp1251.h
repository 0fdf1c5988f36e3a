#pragma once

// Windows-1251 text: the code page table, case tables, case-insensitive compare and search,
// and conversion to and from UTF-8 (used only at the edges: GUI and command line).
// Inside the core every text is Windows-1251 bytes in std::string / std::string_view.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace orvantis::text {

namespace detail {

// Unicode code point of each byte 0x80..0xFF. 0x98 is unassigned; it maps to U+0098 so that
// every byte survives a round trip through UTF-8.
inline constexpr std::array<char16_t, 128> HighHalf = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409, 0x2039, 0x040A,
    0x040C, 0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x0098, 0x2122,
    0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, 0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6,
    0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407, 0x00B0, 0x00B1, 0x0406, 0x0456,
    0x0491, 0x00B5, 0x00B6, 0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457, 0x0410,
    0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417, 0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D,
    0x041E, 0x041F, 0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427, 0x0428, 0x0429, 0x042A,
    0x042B, 0x042C, 0x042D, 0x042E, 0x042F, 0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437,
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F, 0x0440, 0x0441, 0x0442, 0x0443, 0x0444,
    0x0445, 0x0446, 0x0447, 0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,
};

// Upper-case byte -> lower-case byte pairs outside A-Z and А-Я (the other Cyrillic letters of the code page).
inline constexpr std::array<std::array<unsigned char, 2>, 15> OtherCasePairs = {{
    {0x80, 0x90}, // Ђ ђ
    {0x81, 0x83}, // Ѓ ѓ
    {0xA8, 0xB8}, // Ё ё
    {0xAA, 0xBA}, // Є є
    {0xBD, 0xBE}, // Ѕ ѕ
    {0xB2, 0xB3}, // І і
    {0xAF, 0xBF}, // Ї ї
    {0xA3, 0xBC}, // Ј ј
    {0x8A, 0x9A}, // Љ љ
    {0x8C, 0x9C}, // Њ њ
    {0x8E, 0x9E}, // Ћ ћ
    {0x8D, 0x9D}, // Ќ ќ
    {0xA1, 0xA2}, // Ў ў
    {0x8F, 0x9F}, // Џ џ
    {0xA5, 0xB4}, // Ґ ґ
}};

constexpr std::array<unsigned char, 256> MakeLowerTable()
{
    std::array<unsigned char, 256> table{};
    for (int i = 0; i < 256; ++i)
        table[static_cast<std::size_t>(i)] = static_cast<unsigned char>(i);
    for (int i = 'A'; i <= 'Z'; ++i)
        table[static_cast<std::size_t>(i)] = static_cast<unsigned char>(i + 32);
    for (int i = 0xC0; i <= 0xDF; ++i)
        table[static_cast<std::size_t>(i)] = static_cast<unsigned char>(i + 32);
    for (const auto& pair : OtherCasePairs)
        table[pair[0]] = pair[1];
    return table;
}

constexpr std::array<unsigned char, 256> MakeUpperTable()
{
    std::array<unsigned char, 256> table{};
    for (int i = 0; i < 256; ++i)
        table[static_cast<std::size_t>(i)] = static_cast<unsigned char>(i);
    for (int i = 'a'; i <= 'z'; ++i)
        table[static_cast<std::size_t>(i)] = static_cast<unsigned char>(i - 32);
    for (int i = 0xE0; i <= 0xFF; ++i)
        table[static_cast<std::size_t>(i)] = static_cast<unsigned char>(i - 32);
    for (const auto& pair : OtherCasePairs)
        table[pair[1]] = pair[0];
    return table;
}

inline constexpr std::array<unsigned char, 256> LowerTable = MakeLowerTable();
inline constexpr std::array<unsigned char, 256> UpperTable = MakeUpperTable();

// Windows-1251 byte for a code point, or -1 when the code page cannot hold it.
constexpr int FromUnicodeSlow(char32_t codePoint)
{
    if (codePoint < 0x80)
        return static_cast<int>(codePoint);
    for (std::size_t i = 0; i < HighHalf.size(); ++i)
        if (HighHalf[i] == codePoint)
            return static_cast<int>(0x80 + i);
    return -1;
}

template <std::size_t N> struct Utf8Literal
{
    char Data[N]{};
    consteval Utf8Literal(const char (&text)[N]) // NOLINT(google-explicit-constructor)
    {
        for (std::size_t i = 0; i < N; ++i)
            Data[i] = text[i];
    }
};

template <std::size_t N> struct Cp1251Buffer
{
    char Data[N]{};
    std::size_t Size = 0;
};

template <Utf8Literal Source> consteval auto EncodeLiteral()
{
    constexpr std::size_t n = sizeof(Source.Data);
    Cp1251Buffer<n> out;
    std::size_t i = 0;
    while (i + 1 < n) {
        const auto lead = static_cast<unsigned char>(Source.Data[i]);
        char32_t cp = 0;
        std::size_t extra = 0;
        if (lead < 0x80) {
            cp = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            cp = lead & 0x1Fu;
            extra = 1;
        } else if ((lead & 0xF0) == 0xE0) {
            cp = lead & 0x0Fu;
            extra = 2;
        } else {
            throw "literal is not valid UTF-8 or lies outside the Basic Multilingual Plane";
        }
        for (std::size_t k = 1; k <= extra; ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(Source.Data[i + k]) & 0x3Fu);
        i += extra + 1;
        const int byte = FromUnicodeSlow(cp);
        if (byte < 0)
            throw "literal holds a character that Windows-1251 cannot encode";
        out.Data[out.Size++] = static_cast<char>(static_cast<unsigned char>(byte));
    }
    return out;
}

template <Utf8Literal Source> inline constexpr auto EncodedLiteral = EncodeLiteral<Source>();

} // namespace detail

namespace literals {
// "Текст"_w: a UTF-8 source literal as Windows-1251 bytes, converted at compile time.
// A character the code page cannot hold is a compile error.
template <detail::Utf8Literal Source> constexpr std::string_view operator""_w()
{
    return {detail::EncodedLiteral<Source>.Data, detail::EncodedLiteral<Source>.Size};
}
} // namespace literals

// Case mapping over the full Windows-1251 tables (Latin, Russian and the other Cyrillic letters).
constexpr char ToLower(char c) noexcept
{
    return static_cast<char>(detail::LowerTable[static_cast<unsigned char>(c)]);
}
constexpr char ToUpper(char c) noexcept
{
    return static_cast<char>(detail::UpperTable[static_cast<unsigned char>(c)]);
}

std::string LowerCase(std::string_view text);
std::string UpperCase(std::string_view text);

// Case-insensitive comparison: both sides through the upper-case table, then bytes as unsigned.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) noexcept;
int CompareIgnoreCase(std::string_view a, std::string_view b) noexcept; // <0, 0, >0

// Position (0-based) of the first case-insensitive occurrence of needle at or after from;
// std::string_view::npos when there is none. An empty needle is found at from.
std::size_t FindIgnoreCase(std::string_view haystack, std::string_view needle, std::size_t from = 0) noexcept;
inline bool ContainsIgnoreCase(std::string_view haystack, std::string_view needle) noexcept
{
    return FindIgnoreCase(haystack, needle) != std::string_view::npos;
}
bool StartsWithIgnoreCase(std::string_view text, std::string_view prefix) noexcept;

// Blanks (character 32 only) removed at both ends.
std::string_view TrimBlanks(std::string_view text) noexcept;

// Unicode code point of a Windows-1251 byte.
inline char32_t ToUnicode(char c) noexcept
{
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x80 ? char32_t{byte} : char32_t{detail::HighHalf[byte - 0x80u]};
}
// Windows-1251 byte of a code point, or -1 when the code page has no such character.
int FromUnicode(char32_t codePoint) noexcept;

// Appends the UTF-8 form of a code point of the basic plane (below U+10000).
void AppendUtf8(std::string& out, char32_t codePoint);

// Conversions. A character the code page lacks but can spell is folded (an accented Latin letter
// to its base letter or letters, core/text/LatinFolding.h); malformed UTF-8 and the characters
// left become '?'.
std::string Cp1251ToUtf8(std::string_view text);
std::string Utf8ToCp1251(std::string_view text);
// UTF-16 (as in workbooks and Qt) to Windows-1251, '?' for what the code page cannot hold
// (a surrogate pair is one character and one '?').
std::string Utf16ToCp1251(std::u16string_view text);
std::u16string Cp1251ToUtf16(std::string_view text);

} // namespace orvantis::text
