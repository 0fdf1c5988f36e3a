#include "core/search/fast/KeyPool.h"

#include <array>

namespace orvantis::search::fast {

namespace {

constexpr std::array<std::uint8_t, 256> LetterClasses = [] {
    std::array<std::uint8_t, 256> table{};
    for (int c = 0; c < 256; ++c) {
        if (c >= 'a' && c <= 'z')
            table[static_cast<std::size_t>(c)] = static_cast<std::uint8_t>(c - 'a');
        else if (c >= 'A' && c <= 'Z')
            table[static_cast<std::size_t>(c)] = static_cast<std::uint8_t>(c - 'A');
        else if (c >= '0' && c <= '9')
            table[static_cast<std::size_t>(c)] = static_cast<std::uint8_t>(26 + c - '0');
        else
            table[static_cast<std::size_t>(c)] = static_cast<std::uint8_t>(36 + c % 28);
    }
    return table;
}();

} // namespace

int LetterClass(unsigned char byte) noexcept
{
    return LetterClasses[byte];
}

int PairClass(unsigned char first, unsigned char second) noexcept
{
    const unsigned mixed = (static_cast<unsigned>(first) * 0x9E3Du) ^ (static_cast<unsigned>(second) * 0x5BD1u);
    return static_cast<int>((mixed ^ (mixed >> 7)) & 63u);
}

KeyFeatures FeaturesOf(std::string_view key) noexcept
{
    KeyFeatures f;
    f.Length = static_cast<std::uint32_t>(key.size());
    int previous = -1;
    for (const char c : key) {
        const auto byte = static_cast<unsigned char>(c);
        f.Letters |= std::uint64_t{1} << LetterClass(byte);
        if (byte == ' ')
            continue;
        ++f.ScanLength;
        const unsigned char folded = AsciiFold(byte);
        if (previous >= 0)
            f.Pairs |= std::uint64_t{1} << PairClass(static_cast<unsigned char>(previous), folded);
        previous = folded;
    }
    return f;
}

KeyId KeyPool::Intern(std::string_view key)
{
    if (const auto it = m_ids.find(key); it != m_ids.end())
        return it->second;
    const auto id = static_cast<KeyId>(m_features.size());
    const std::string& stored = m_texts.emplace_back(key);
    m_features.push_back(FeaturesOf(stored));
    m_ids.emplace(std::string_view(stored), id);
    return id;
}

} // namespace orvantis::search::fast
