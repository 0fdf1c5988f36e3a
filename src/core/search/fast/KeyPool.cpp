/*
 * Gives each distinct comparison key one id, copies its bytes once into blocks that are only
 * appended to, and computes its features at that moment. Intern and Find share one open-addressing
 * table of id + 1 slots, searched by linear probing from the key's hash. GrowSlots rebuilds that
 * table from the stored hashes before it would pass half full.
 */
#include "core/search/fast/KeyPool.h"

#include "core/matching/SimilarityBounds.h"

#include <algorithm>
#include <cstring>
#include <functional>

namespace orvantis::search::fast {

namespace {

// The bytes in each block; a key longer than this gets a block of exactly its own size.
constexpr std::size_t BlockSize = std::size_t{1} << 20;

} // namespace

KeyFeatures FeaturesOf(std::string_view key) noexcept
{
    const matching::ClassCounts pairs = matching::PairCounts(key);
    return {matching::LetterClasses(key), pairs.Classes, static_cast<std::uint32_t>(key.size()), pairs.Length};
}

std::string_view KeyPool::Store(std::string_view key)
{
    static constexpr char Nothing[] = "";
    if (key.empty())
        return std::string_view(Nothing); // empty, with a real address: the measures may copy from it
    // A key that does not fit in the current block opens a new block. The rest of the old block
    // stays unused, and keys already stored never move.
    if (key.size() > m_blockFree) {
        const std::size_t size = std::max(BlockSize, key.size());
        m_blocks.push_back(std::make_unique<char[]>(size));
        m_blockEnd = m_blocks.back().get();
        m_blockFree = size;
    }
    char* at = m_blockEnd;
    std::memcpy(at, key.data(), key.size());
    m_blockEnd += key.size();
    m_blockFree -= key.size();
    return {at, key.size()};
}

void KeyPool::GrowSlots()
{
    // The table starts at 1024 slots and doubles, so its size stays a power of two and hash & mask
    // picks a slot. Example: the first Intern grows it from 0 to 1024 slots, and the 513th key (2
    // * 513 > 1024) grows it to 2048.
    std::vector<KeyId> slots(m_slots.empty() ? 1024 : m_slots.size() * 2, 0);
    const std::size_t mask = slots.size() - 1;
    for (KeyId id = 0; id < m_texts.size(); ++id) {
        std::size_t at = m_hashes[id] & mask;
        while (slots[at] != 0)
            at = (at + 1) & mask;
        slots[at] = id + 1;
    }
    m_slots = std::move(slots);
}

KeyId KeyPool::Intern(std::string_view key)
{
    // At most half full, so that a probe ends soon.
    if (2 * (m_texts.size() + 1) > m_slots.size())
        GrowSlots();
    const std::size_t hash = std::hash<std::string_view>{}(key);
    const std::size_t mask = m_slots.size() - 1;
    std::size_t at = hash & mask;
    for (; m_slots[at] != 0; at = (at + 1) & mask) {
        const KeyId id = m_slots[at] - 1;
        // The stored hash is compared first, so the slots of most other keys are passed without
        // comparing bytes.
        if (m_hashes[id] == hash && m_texts[id] == key)
            return id;
    }
    const auto id = static_cast<KeyId>(m_texts.size());
    const std::string_view stored = Store(key);
    m_texts.push_back(stored);
    m_hashes.push_back(hash);
    m_features.push_back(FeaturesOf(stored));
    m_slots[at] = id + 1;
    return id;
}

std::optional<KeyId> KeyPool::Find(std::string_view key) const noexcept
{
    if (m_slots.empty())
        return std::nullopt;
    const std::size_t hash = std::hash<std::string_view>{}(key);
    const std::size_t mask = m_slots.size() - 1;
    // An empty slot ends the probe. Since Intern never empties a slot, a key that is absent here
    // was never interned.
    for (std::size_t at = hash & mask; m_slots[at] != 0; at = (at + 1) & mask) {
        const KeyId id = m_slots[at] - 1;
        if (m_hashes[id] == hash && m_texts[id] == key)
            return id;
    }
    return std::nullopt;
}

} // namespace orvantis::search::fast
