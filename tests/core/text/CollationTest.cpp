#include "core/text/Collation.h"

#include "core/text/Cp1251.h"

#include <gtest/gtest.h>
#include <string>

namespace text = orvantis::text;
using namespace orvantis::text::literals;

namespace {

struct OrderCase
{
    std::string_view Name, Before, After;
};

const OrderCase OrderCases[] = {
    {"latin_ignores_case", "abba", "Beatles"},
    {"cyrillic_ignores_case", "ария"_w, "Браво"_w},
    {"yo_after_ye", "Ель"_w, "ёж"_w},
    {"yo_before_zhe", "Ёлка"_w, "Жуки"_w},
    {"latin_before_cyrillic", "Zz Top", "Агата"_w},
    {"digits_before_letters", "10cc", "ABBA"},
    {"blank_before_letters", "AB C", "ABC"},
    {"prefix_first", "Queen", "Queensryche"},
    {"empty_first", "", " "},
    {"ukrainian_ie_after_ye", "Еньо"_w, "Єва"_w},
    {"ukrainian_i_after_i", "Иван"_w, "Іван"_w},
    {"ghe_upturn_after_ghe", "Гуси"_w, "Ґава"_w},
    {"ya_last", "Юла"_w, "Я"_w},
};

class AlphabeticalOrder : public testing::TestWithParam<OrderCase>
{};

TEST_P(AlphabeticalOrder, OrdersPairs)
{
    EXPECT_LT(text::CompareAlphabetically(GetParam().Before, GetParam().After), 0);
    EXPECT_GT(text::CompareAlphabetically(GetParam().After, GetParam().Before), 0);
}

INSTANTIATE_TEST_SUITE_P(Table, AlphabeticalOrder, testing::ValuesIn(OrderCases),
                         [](const auto& row) { return std::string(row.param.Name); });

TEST(AlphabeticalOrder, EqualExactlyWhenEqualIgnoringCase)
{
    for (int a = 0; a < 256; ++a) {
        for (int b = 0; b < 256; ++b) {
            const std::string x(1, static_cast<char>(a));
            const std::string y(1, static_cast<char>(b));
            ASSERT_EQ(text::CompareAlphabetically(x, y) == 0, text::EqualsIgnoreCase(x, y)) << a << " " << b;
        }
    }
}

} // namespace
