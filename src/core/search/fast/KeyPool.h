#pragma once

// The distinct comparison keys of a fast run, each stored once, with the features that the
// bounds read. Keys are interned by their bytes, so two entries have equal keys exactly when
// their ids are equal. Not thread-safe while keys are added; read-only use is safe from any thread.

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace orvantis::search::fast {

using KeyId = std::uint32_t;

// What the bounds read of a key (see core/matching/SimilarityBounds.h).
struct KeyFeatures
{
    std::uint64_t Letters = 0;    // LetterClass of every byte
    std::uint64_t Pairs = 0;      // PairClass of every adjacent pair of the folded text without blanks
    std::uint32_t Length = 0;     // bytes
    std::uint32_t ScanLength = 0; // bytes other than blanks
};

KeyFeatures FeaturesOf(std::string_view key) noexcept;

class KeyPool
{
  public:
    KeyPool() = default;
    KeyPool(const KeyPool&) = delete;
    KeyPool& operator=(const KeyPool&) = delete;

    KeyId Intern(std::string_view key);
    // The id of a key already interned; nothing for another. Safe while nobody interns.
    std::optional<KeyId> Find(std::string_view key) const noexcept;
    std::string_view Text(KeyId id) const noexcept { return m_texts[id]; }
    const KeyFeatures& Features(KeyId id) const noexcept { return m_features[id]; }
    std::size_t Size() const noexcept { return m_features.size(); }

  private:
    // The bytes of keys live in large blocks that never move, so the views stay valid, and a
    // pool of millions of keys is freed in a few steps: a stopped run ends at once.
    std::string_view Store(std::string_view key);
    void GrowSlots();

    std::vector<std::unique_ptr<char[]>> m_blocks;
    std::size_t m_blockFree = 0;
    char* m_blockEnd = nullptr;
    std::vector<std::string_view> m_texts;
    std::vector<KeyFeatures> m_features;
    std::vector<std::size_t> m_hashes;
    std::vector<KeyId> m_slots; // open addressing: id + 1, 0 for a free slot; a power of two long
};

} // namespace orvantis::search::fast
