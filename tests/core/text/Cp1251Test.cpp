#include "core/text/Cp1251.h"

#include <gtest/gtest.h>
#include <string>

namespace text = orvantis::text;
using namespace orvantis::text::literals;

namespace {

struct ConversionCase
{
    std::string_view Name, Utf8, Cp1251;
};

constexpr ConversionCase ToCp1251Cases[] = {
    {"ascii_unchanged", "Abc 123", "Abc 123"},
    {"capital_yo", "Ё", "\xA8"},
    {"small_yo", "ё", "\xB8"},
    {"russian_word", "Ария", "\xC0\xF0\xE8\xFF"},
    {"euro_sign", "€", "\x88"},
    {"numero_sign", "№", "\xB9"},
    {"ukrainian_letters", "ЇїІіЄєҐґ", "\xAF\xBF\xB2\xB3\xAA\xBA\xA5\xB4"},
    {"nbsp", "\u00A0", "\xA0"},
    {"unmappable_becomes_question_mark", "中", "?"},
    {"outside_bmp_is_one_question_mark", "😀", "?"},
    {"o_umlaut_folds_to_o", "Motörhead", "Motorhead"},
    {"accented_letters_fold_to_their_base", "Beyoncé Sigur Rós Mötley Crüe", "Beyonce Sigur Ros Motley Crue"},
    {"stroked_and_ligature_letters", "Øresund ßæŁódź Œuvre", "Oresund ssaeLodz OEuvre"},
    {"vietnamese_stacked_marks", "Sơn Tùng Mỹ", "Son Tung My"},
    {"combining_marks_dropped", "Beyonce\u0301 Mo\u0308tley", "Beyonce Motley"},
    {"dashes_quotes_primes", "a\u2010b\u2212c \u2032x\u2033 \u02BCn", "a-b-c 'x\" 'n"},
    {"typographic_quotes_in_the_code_page_kept", "“a” ‘b’ – —",
     "\x93"
     "a\x94 \x91"
     "b\x92 \x96 \x97"},
    {"fullwidth_forms_to_ascii", "ＡＢＣ１", "ABC1"},
    {"cyrillic_outside_the_code_page_stays_lost", "Қазақ", "?\xE0\xE7\xE0?"},
    {"stray_continuation_byte", "a\x80z", "a?z"},
    {"truncated_sequence", "a\xD0", "a?"},
    {"overlong_slash", "\xC0\xAF", "?"},
};

class ToCp1251 : public testing::TestWithParam<ConversionCase>
{};

TEST_P(ToCp1251, ConvertsExactly)
{
    EXPECT_EQ(text::Utf8ToCp1251(GetParam().Utf8), GetParam().Cp1251);
}

INSTANTIATE_TEST_SUITE_P(Table, ToCp1251, testing::ValuesIn(ToCp1251Cases),
                         [](const auto& row) { return std::string(row.param.Name); });

TEST(Cp1251, Utf16FoldsAsUtf8Does)
{
    for (const ConversionCase& c : ToCp1251Cases) {
        if (c.Name == "stray_continuation_byte" || c.Name == "truncated_sequence" || c.Name == "overlong_slash")
            continue; // malformed UTF-8 has no UTF-16 twin
        std::u16string utf16;
        // Decode the UTF-8 source by hand into UTF-16 (the cases hold no character beyond U+FFFF
        // apart from the emoji, a surrogate pair).
        for (std::size_t i = 0; i < c.Utf8.size();) {
            const auto lead = static_cast<unsigned char>(c.Utf8[i]);
            const int extra = lead < 0x80 ? 0 : lead < 0xE0 ? 1 : lead < 0xF0 ? 2 : 3;
            char32_t cp = extra == 0 ? lead : lead & (0x3F >> extra);
            for (int k = 1; k <= extra; ++k)
                cp = (cp << 6) | (static_cast<unsigned char>(c.Utf8[i + static_cast<std::size_t>(k)]) & 0x3Fu);
            i += static_cast<std::size_t>(extra) + 1;
            if (cp >= 0x10000) {
                utf16.push_back(static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10)));
                utf16.push_back(static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF)));
            } else {
                utf16.push_back(static_cast<char16_t>(cp));
            }
        }
        EXPECT_EQ(text::Utf16ToCp1251(utf16), c.Cp1251) << c.Name;
    }
}

TEST(Cp1251, EveryByteSurvivesARoundTripThroughUtf8AndUtf16)
{
    std::string all;
    for (int b = 0; b < 256; ++b)
        all.push_back(static_cast<char>(b));
    EXPECT_EQ(text::Utf8ToCp1251(text::Cp1251ToUtf8(all)), all);
    EXPECT_EQ(text::Utf16ToCp1251(text::Cp1251ToUtf16(all)), all);
}

TEST(Cp1251, LiteralHelperMatchesRuntimeConversion)
{
    EXPECT_EQ("Не сохранено..."_w, text::Utf8ToCp1251("Не сохранено..."));
    EXPECT_EQ("ЁЖ№"_w, std::string_view("\xA8\xC6\xB9"));
}

TEST(Cp1251, CaseTablesPairExactlySeventyThreeLetters)
{
    int upper = 0;
    for (int b = 0; b < 256; ++b) {
        const char c = static_cast<char>(b);
        const char lower = text::ToLower(c);
        if (lower != c) {
            ++upper;
            EXPECT_EQ(text::ToUpper(lower), c) << "byte " << b;
        }
        // Upper-casing never maps two bytes to one that lower-casing would not restore.
        const char up = text::ToUpper(c);
        if (up != c) {
            EXPECT_EQ(text::ToLower(up), c) << "byte " << b;
        }
    }
    EXPECT_EQ(upper, 73);
}

TEST(Cp1251, CaseMappingCoversCyrillicAndLeavesSymbolsAlone)
{
    EXPECT_EQ(text::LowerCase("ЁЛКА Ђ Ґ Ў ABC"_w), "ёлка ђ ґ ў abc"_w);
    EXPECT_EQ(text::UpperCase("ёлка ї ј џ xyz"_w), "ЁЛКА Ї Ј Џ XYZ"_w);
    EXPECT_EQ(text::LowerCase("№ € « » 1"_w), "№ € « » 1"_w);
}

TEST(Cp1251, CaseInsensitiveCompareAndFind)
{
    EXPECT_TRUE(text::EqualsIgnoreCase("Ёлка"_w, "ЁЛКА"_w));
    EXPECT_FALSE(text::EqualsIgnoreCase("Ёлка"_w, "Елка"_w));
    EXPECT_EQ(text::CompareIgnoreCase("abc", "ABD"), -1);
    EXPECT_EQ(text::CompareIgnoreCase("ABC", "ab"), 1);
    EXPECT_EQ(text::FindIgnoreCase("Deluxe EDITION cd"_w, "edition"), 7u);
    EXPECT_EQ(text::FindIgnoreCase("Альбом CDR"_w, "cd", 3), 7u);
    EXPECT_EQ(text::FindIgnoreCase("abc", "x"), std::string_view::npos);
    EXPECT_TRUE(text::ContainsIgnoreCase("НАЗВАНИЕ АЛЬБОМА"_w, "альбом"_w));
    EXPECT_TRUE(text::StartsWithIgnoreCase("vbr 192", "VBR"));
    EXPECT_EQ(text::TrimBlanks("  a b  "), "a b");
    EXPECT_EQ(text::TrimBlanks("\ta "), "\ta");
}

} // namespace
