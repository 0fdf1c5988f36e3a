#pragma once

// The distinct comparison keys of a fast run, each stored once, with the features that the
// bounds read. Keys are interned by their bytes, so two entries have equal keys exactly when
// their ids are equal. Not thread-safe while keys are added; read-only use is safe from any thread.

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>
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
    std::string_view Text(KeyId id) const noexcept { return m_texts[id]; }
    const KeyFeatures& Features(KeyId id) const noexcept { return m_features[id]; }
    std::size_t Size() const noexcept { return m_features.size(); }

  private:
    std::deque<std::string> m_texts; // a deque never moves its elements: the views below stay valid
    std::vector<KeyFeatures> m_features;
    std::unordered_map<std::string_view, KeyId> m_ids;
};

} // namespace orvantis::search::fast
