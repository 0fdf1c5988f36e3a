#include "core/text/Collation.h"

#include "core/text/Cp1251.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace orvantis::text {

namespace {

// Upper-case Cyrillic letters of the code page in alphabetical order.
constexpr std::array<unsigned char, 47> CyrillicOrder = {
    0xC0, 0xC1, 0xC2, 0xC3, 0xA5, 0x81, 0xC4, 0x80, 0xC5, 0xA8, 0xAA, 0xC6, // А Б В Г Ґ Ѓ Д Ђ Е Ё Є Ж
    0xC7, 0xBD, 0xC8, 0xB2, 0xAF, 0xC9, 0xA3, 0xCA, 0xCB, 0x8A, 0xCC, 0xCD, // З Ѕ И І Ї Й Ј К Л Љ М Н
    0x8C, 0xCE, 0xCF, 0xD0, 0xD1, 0xD2, 0x8E, 0x8D, 0xD3, 0xA1, 0xD4, 0xD5, // Њ О П Р С Т Ћ Ќ У Ў Ф Х
    0xD6, 0xD7, 0x8F, 0xD8, 0xD9, 0xDA, 0xDB, 0xDC, 0xDD, 0xDE, 0xDF,       // Ц Ч Џ Ш Щ Ъ Ы Ь Э Ю Я
};

constexpr std::uint16_t PunctuationWeight = 0x000; // + byte
constexpr std::uint16_t DigitWeight = 0x100;
constexpr std::uint16_t LatinWeight = 0x200;
constexpr std::uint16_t CyrillicWeight = 0x300;

constexpr std::array<std::uint16_t, 256> MakeWeights()
{
    std::array<std::uint16_t, 256> weights{};
    for (int byte = 0; byte < 256; ++byte) {
        const auto upper = static_cast<unsigned char>(ToUpper(static_cast<char>(byte)));
        std::uint16_t weight = static_cast<std::uint16_t>(PunctuationWeight + upper);
        if (upper >= '0' && upper <= '9')
            weight = static_cast<std::uint16_t>(DigitWeight + (upper - '0'));
        else if (upper >= 'A' && upper <= 'Z')
            weight = static_cast<std::uint16_t>(LatinWeight + (upper - 'A'));
        for (std::size_t i = 0; i < CyrillicOrder.size(); ++i)
            if (CyrillicOrder[i] == upper)
                weight = static_cast<std::uint16_t>(CyrillicWeight + i);
        weights[static_cast<std::size_t>(byte)] = weight;
    }
    return weights;
}

constexpr std::array<std::uint16_t, 256> Weights = MakeWeights();

// Every letter with a lower-case partner must have its place in the alphabet.
constexpr bool EveryCyrillicLetterPlaced()
{
    for (int byte = 0x80; byte < 256; ++byte) {
        const char c = static_cast<char>(byte);
        if (ToLower(c) != c && Weights[static_cast<std::size_t>(byte)] < CyrillicWeight)
            return false;
    }
    return true;
}
static_assert(EveryCyrillicLetterPlaced());

} // namespace

int CompareAlphabetically(std::string_view a, std::string_view b) noexcept
{
    const std::size_t common = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < common; ++i) {
        const std::uint16_t wa = Weights[static_cast<unsigned char>(a[i])];
        const std::uint16_t wb = Weights[static_cast<unsigned char>(b[i])];
        if (wa != wb)
            return wa < wb ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

} // namespace orvantis::text
