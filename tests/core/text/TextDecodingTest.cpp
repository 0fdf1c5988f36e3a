// Recognising a text file's encoding and turning UTF text into Windows-1251.

#include "core/text/TextDecoding.h"

#include "core/text/Cp1251.h"

#include <gtest/gtest.h>
#include <string>

namespace {

namespace text = orvantis::text;
using text::TextEncoding;

struct GuessCase
{
    std::string_view Name;
    std::string_view Head;
    TextEncoding Encoding;
    std::size_t BomSize;
};

using namespace std::string_view_literals;

const GuessCase GuessCases[] = {
    {"no_mark", "Artist;Album\r\n", TextEncoding::Cp1251, 0},
    {"utf8_mark", "\xEF\xBB\xBF\xD0\x9A\xD0\xB8\xD0\xBD\xD0\xBE;x", TextEncoding::Utf8, 3},
    {"utf8_mark_then_ascii",
     "\xEF\xBB\xBF"
     "a;b",
     TextEncoding::Utf8, 3},
    {"utf8_mark_then_some_bad_bytes", "\xEF\xBB\xBF\xD0\x9A\xD0\xB8\xFF", TextEncoding::Utf8, 3},
    // "п»ї" followed by Windows-1251 words: the mark is a coincidence.
    {"false_utf8_mark", "\xEF\xBB\xBF\xCA\xE8\xED\xEE;\xC0\xEB\xFC\xE1\xEE\xEC", TextEncoding::Cp1251, 0},
    {"utf16le_mark",
     "\xFF\xFE"
     "a\0;\0\x1A\x04"sv,
     TextEncoding::Utf16Le, 2},
    {"utf16be_mark", "\xFE\xFF\0a\0;\x04\x1A"sv, TextEncoding::Utf16Be, 2},
    // "яю" then Windows-1251 text: read as UTF-16 it would be CJK and private-use characters.
    {"false_utf16le_mark", "\xFF\xFE\xEA\xE8\xED\xEE;abc", TextEncoding::Cp1251, 0},
    {"utf16_mark_alone", "\xFF\xFE", TextEncoding::Cp1251, 0},
};

class ByteOrderMark : public testing::TestWithParam<GuessCase>
{};

TEST_P(ByteOrderMark, IsBelievedOnlyWhenTheTextFollows)
{
    const text::EncodingGuess guess = text::GuessFromByteOrderMark(GetParam().Head);
    EXPECT_EQ(guess.Encoding, GetParam().Encoding);
    EXPECT_EQ(guess.BomSize, GetParam().BomSize);
}

INSTANTIATE_TEST_SUITE_P(Table, ByteOrderMark, testing::ValuesIn(GuessCases),
                         [](const auto& row) { return std::string(row.param.Name); });

struct ScanCase
{
    std::string_view Name;
    std::string_view Text;
    bool Utf8;
};

const ScanCase ScanCases[] = {
    {"ascii_only_stays_cp1251", "Pink Floyd;Animals\r\n", false},
    {"cyrillic_utf8", "Кино;Звезда по имени Солнце", true},
    {"cp1251_cyrillic", "\xCA\xE8\xED\xEE;\xC7\xE2\xE5\xE7\xE4\xE0", false},
    // "Сё" in Windows-1251 is also a valid two-byte UTF-8 sequence; the next letter is not.
    {"cp1251_that_starts_like_utf8", "\xD1\xB8\xEB", false},
    {"overlong_slash", "\xC0\xAF", false},
    {"surrogate_half", "\xED\xA0\x80", false},
    {"truncated_at_end", "Кино\xD0", false},
    {"four_byte_character", "\xF0\x9F\x8E\xB5 music", true},
};

class Utf8Scan : public testing::TestWithParam<ScanCase>
{};

TEST_P(Utf8Scan, TellsUtf8TextFromEverythingElse)
{
    // Fed byte by byte, so that every sequence is split between blocks.
    text::Utf8Scan scan;
    for (const char c : GetParam().Text)
        scan.Feed(std::string_view(&c, 1));
    scan.Finish();
    EXPECT_EQ(scan.IsUtf8Text(), GetParam().Utf8);
}

INSTANTIATE_TEST_SUITE_P(Table, Utf8Scan, testing::ValuesIn(ScanCases),
                         [](const auto& row) { return std::string(row.param.Name); });

struct DecodeCase
{
    std::string_view Name;
    TextEncoding Encoding;
    std::string_view Bytes;
    std::string_view Utf8; // the expected Windows-1251 text, written in UTF-8
    std::size_t Lost;
};

const DecodeCase DecodeCases[] = {
    {"utf8_cyrillic_and_signs", TextEncoding::Utf8, "Ёлка — «№5» €", "Ёлка — «№5» €", 0},
    {"utf8_unmappable", TextEncoding::Utf8, "東京 ö", "?? o", 2},
    {"utf8_folded_letters_are_not_lost", TextEncoding::Utf8, "Motörhead ß Łódź e\u0301", "Motorhead ss Lodz e", 0},
    {"utf16le_folded_letters", TextEncoding::Utf16Le, "\xF6\0\xDF\0\x4E\x30"sv, "oss?", 1},
    {"utf8_stray_continuation", TextEncoding::Utf8, "a\x80z", "a?z", 1},
    {"utf8_cut_sequence_then_ascii", TextEncoding::Utf8,
     "\xD0"
     "a",
     "?a", 1},
    {"utf8_truncated_at_end", TextEncoding::Utf8, "ab\xE2\x82", "ab?", 1},
    {"utf8_overlong", TextEncoding::Utf8, "\xC0\xAF", "?", 1},
    {"utf8_line_ends_kept", TextEncoding::Utf8, "a\r\nb\x1A", "a\r\nb\x1A", 0},
    {"utf16le", TextEncoding::Utf16Le, "\x1A\x04\x38\x04\x3D\x04\x3E\x04;\0"sv, "Кино;", 0},
    {"utf16be", TextEncoding::Utf16Be, "\x04\x1A\x04\x38\0\n"sv, "Ки\n", 0},
    {"utf16_pair_beyond_basic_plane", TextEncoding::Utf16Le,
     "\x3C\xD8\xB5\xDF"
     "a\0"sv,
     "?a", 1},
    {"utf16_lone_low_surrogate", TextEncoding::Utf16Le,
     "\x00\xDC"
     "a\0"sv,
     "?a", 1},
    {"utf16_lone_high_surrogate", TextEncoding::Utf16Le,
     "\x3C\xD8"
     "a\0"sv,
     "?a", 1},
    {"utf16_odd_byte_at_end", TextEncoding::Utf16Le, "a\0b"sv, "a?", 1},
};

class Decoder : public testing::TestWithParam<DecodeCase>
{};

TEST_P(Decoder, ConvertsWholeAndInPiecesAlike)
{
    const DecodeCase& c = GetParam();
    std::size_t lost = 0;
    const std::string whole = text::DecodeToCp1251(c.Bytes, c.Encoding, lost);
    EXPECT_EQ(text::Cp1251ToUtf8(whole), c.Utf8);
    EXPECT_EQ(lost, c.Lost);

    text::Cp1251Decoder decoder(c.Encoding);
    std::string pieces;
    for (const char byte : c.Bytes)
        decoder.Decode(std::string_view(&byte, 1), pieces);
    decoder.Finish(pieces);
    EXPECT_EQ(pieces, whole);
    EXPECT_EQ(decoder.Lost(), c.Lost);
}

INSTANTIATE_TEST_SUITE_P(Table, Decoder, testing::ValuesIn(DecodeCases),
                         [](const auto& row) { return std::string(row.param.Name); });

TEST(Decoder, EveryWindows1251CharacterSurvivesTheTripThroughUtf8)
{
    std::string all;
    for (int b = 1; b < 256; ++b)
        all.push_back(static_cast<char>(b));
    const std::string utf8 = text::Cp1251ToUtf8(all);
    std::size_t lost = 0;
    const std::string back = text::DecodeToCp1251(utf8, TextEncoding::Utf8, lost);
    // A byte whose character does not map back (none, as the table stands) would come back as '?'.
    std::string expected = all;
    for (char& c : expected)
        if (text::FromUnicode(text::ToUnicode(c)) != static_cast<unsigned char>(c))
            c = '?';
    EXPECT_EQ(back, expected);
}

} // namespace
